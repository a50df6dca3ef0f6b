#pragma once
// The recycling allocator of the core library and an STL allocator over it.
#include <cstddef>
#include <new>

namespace qelcore::allocator {

class MemoryRecycler {
public:
    static void* Allocate(std::size_t bytes);
    static void Recycle(void* block, std::size_t bytes);
    // Blocks handed out and not yet recycled.
    static std::size_t OutstandingBlocks();
};

template <class T>
class STLAllocator {
public:
    using value_type = T;
    STLAllocator() noexcept = default;
    template <class U>
    STLAllocator(const STLAllocator<U>&) noexcept {}  // NOLINT

    T* allocate(std::size_t n) { return static_cast<T*>(MemoryRecycler::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { MemoryRecycler::Recycle(p, n * sizeof(T)); }

    template <class U>
    friend bool operator==(const STLAllocator&, const STLAllocator<U>&) noexcept { return true; }
};

}  // namespace qelcore::allocator
