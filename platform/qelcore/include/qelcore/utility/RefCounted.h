#pragma once
// Reference-counted objects. An object dies when its last counted use is released;
// objects with weak pointers expire their weak references at that moment.
#include <atomic>
#include <cstddef>
#include <memory>

#include <boost/intrusive_ptr.hpp>

namespace qelcore::utility {

class RefCountedObject {
public:
    RefCountedObject();
    RefCountedObject(const RefCountedObject&);
    RefCountedObject& operator=(const RefCountedObject&) { return *this; }  // counts are not copied
    virtual ~RefCountedObject();

    // Virtual so that a class may take part in the counting; an override calls these.
    virtual void AddUseCount() const;
    virtual void ReleaseUseCount() const;  // deletes the object when the count reaches zero
    int GetUseCount() const { return count_.load(); }

    // Objects of this kind alive in the process (for leak checks).
    static std::size_t LiveCount();

protected:
    virtual void LastUseReleased() const;

private:
    mutable std::atomic<int> count_{0};
};

inline void intrusive_ptr_add_ref(const RefCountedObject* object) { object->AddUseCount(); }
inline void intrusive_ptr_release(const RefCountedObject* object) { object->ReleaseUseCount(); }

namespace detail {
struct WeakBlock {
    bool alive = true;
};
}  // namespace detail

class RefCountedObjectWithWeakPtr : public RefCountedObject {
public:
    RefCountedObjectWithWeakPtr();
    RefCountedObjectWithWeakPtr(const RefCountedObjectWithWeakPtr&);
    RefCountedObjectWithWeakPtr& operator=(const RefCountedObjectWithWeakPtr&) { return *this; }
    ~RefCountedObjectWithWeakPtr() override;

    const std::shared_ptr<detail::WeakBlock>& GetWeakBlock() const { return block_; }

protected:
    void LastUseReleased() const override;

private:
    std::shared_ptr<detail::WeakBlock> block_;
};

// A weak reference to an object counted with weak pointers.
template <class T>
class WeakPtr {
public:
    WeakPtr() = default;
    WeakPtr(T* object) : object_(object), block_(object ? object->GetWeakBlock() : nullptr) {}  // NOLINT
    WeakPtr(const boost::intrusive_ptr<T>& object) : WeakPtr(object.get()) {}                  // NOLINT
    template <class U>
    WeakPtr(const WeakPtr<U>& other) : object_(other.object_), block_(other.block_) {}  // NOLINT

    bool expired() const { return !block_ || !block_->alive; }
    // The object with one more counted use, or null when it has died.
    boost::intrusive_ptr<T> lock() const { return expired() ? nullptr : boost::intrusive_ptr<T>(object_); }
    // The object without a counted use, or null when it has died.
    T* get() const { return expired() ? nullptr : object_; }

    friend bool operator==(const WeakPtr& a, const WeakPtr& b) { return a.get() == b.get(); }

private:
    template <class U>
    friend class WeakPtr;
    T* object_ = nullptr;
    std::shared_ptr<detail::WeakBlock> block_;
};

}  // namespace qelcore::utility
