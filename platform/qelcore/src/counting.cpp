// Reference counts, GUIDs from a counter and the recycling allocator.
#include <qelcore/allocator/MemoryRecycler.h>
#include <qelcore/utility/Guid.h>
#include <qelcore/utility/RefCounted.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "qelcore_standin.h"

namespace qelcore {
namespace {
std::atomic<std::size_t> liveObjects{0};
std::atomic<std::uint64_t> guidCounter{0};
std::atomic<std::size_t> outstandingBlocks{0};
}  // namespace

namespace utility {

RefCountedObject::RefCountedObject() { ++liveObjects; }
// A copy is a new live object whose own count starts at zero, whatever the source's count is.
RefCountedObject::RefCountedObject(const RefCountedObject&) : RefCountedObject() {}
RefCountedObject::~RefCountedObject() { --liveObjects; }

void RefCountedObject::AddUseCount() const { ++count_; }

void RefCountedObject::ReleaseUseCount() const {
    // The result of the atomic decrement is kept in a local, so just one releasing thread sees
    // zero, and the member is not read again once the object may be deleted.
    const int left = --count_;
    if (left == 0) {
        LastUseReleased();
    } else if (left < 0) {
        standin::Diagnose("ReleaseUseCount below zero");
        count_ = 0;
    }
}

void RefCountedObject::LastUseReleased() const { delete this; }
std::size_t RefCountedObject::LiveCount() { return liveObjects.load(); }

RefCountedObjectWithWeakPtr::RefCountedObjectWithWeakPtr() : block_(std::make_shared<detail::WeakBlock>()) {}
// The copy gets its own block; sharing one would expire its weak references when the source dies.
RefCountedObjectWithWeakPtr::RefCountedObjectWithWeakPtr(const RefCountedObjectWithWeakPtr& other)
    : RefCountedObject(other), block_(std::make_shared<detail::WeakBlock>()) {}
// Covers objects destroyed without a final release, such as ones on the stack.
RefCountedObjectWithWeakPtr::~RefCountedObjectWithWeakPtr() { block_->alive = false; }

void RefCountedObjectWithWeakPtr::LastUseReleased() const {
    block_->alive = false;  // weak references expire before the destructor runs
    delete this;
}

Guid Guid::CreateUnique() { return Guid(++guidCounter); }

std::wstring Guid::AsString() const {
    wchar_t text[40];
    // Serial 1 gives "{00000001-0000-4000-8000-000000000001}": 38 characters, which fit the buffer
    // with their terminator.
    std::swprintf(text, 40, L"{%08llX-0000-4000-8000-%012llX}", static_cast<unsigned long long>(serial_ & 0xFFFFFFFFu),
                  static_cast<unsigned long long>(serial_ & 0xFFFFFFFFFFFFull));
    return text;
}

}  // namespace utility

namespace allocator {

void* MemoryRecycler::Allocate(std::size_t bytes) {
    // malloc may answer null for zero bytes, which would look like exhaustion, so at least one
    // byte is requested.
    void* block = std::malloc(bytes ? bytes : 1);
    if (!block) throw std::bad_alloc();
    ++outstandingBlocks;
    return block;
}

void MemoryRecycler::Recycle(void* block, std::size_t) {
    if (!block) return;
    --outstandingBlocks;
    std::free(block);
}

std::size_t MemoryRecycler::OutstandingBlocks() { return outstandingBlocks.load(); }

}  // namespace allocator

namespace standin::detail {
// Only the GUID serials restart. The other two counts follow objects and blocks that may still
// exist, and their later release would take a zeroed unsigned count below zero.
void ResetCounters() { guidCounter = 0; }
}  // namespace standin::detail
}  // namespace qelcore
