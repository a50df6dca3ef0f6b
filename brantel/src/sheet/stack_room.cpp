// The reserve at the end of a thread's stack, found once per thread.
#include "stack_room.hpp"

#if defined(__linux__)
#include <pthread.h>
#endif

namespace brantel {

namespace {

struct stack_bounds_t {
    std::uintptr_t low = 0;  // the lowest address a frame may take
    std::uintptr_t high = 0; // 0: not known
};

stack_bounds_t find_stack_bounds() {
    stack_bounds_t bounds;
#if defined(__linux__)
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return bounds;
    void* address = nullptr;
    std::size_t size = 0;
    if (pthread_attr_getstack(&attributes, &address, &size) == 0 && size != 0) {
        const std::uintptr_t reserve = size >= (std::uintptr_t(4) << 20) ? std::uintptr_t(1) << 20 : size / 4;
        bounds.low = reinterpret_cast<std::uintptr_t>(address) + reserve;
        bounds.high = reinterpret_cast<std::uintptr_t>(address) + size;
    }
    pthread_attr_destroy(&attributes);
#endif
    return bounds;
}

} // namespace

void stack_room_t::start(std::uintptr_t frame) {
    thread_local const stack_bounds_t bounds = find_stack_bounds();
    // A frame outside the thread's own stack runs on a stack of another kind (a fiber's).
    if (bounds.high != 0 && frame >= bounds.low && frame < bounds.high)
        floor_m = bounds.low;
    else
        floor_m = frame > fallback_budget ? frame - fallback_budget : 0;
}

} // namespace brantel
