// Whether a computation that calls itself once a step may take one more step on this
// thread's stack. Private to the engine's sources.
#pragma once

#include <cstdint>

namespace brantel {

// The address of the calling frame.
#if defined(__GNUC__) || defined(__clang__)
#define BRANTEL_FRAME_ADDRESS() reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0))
#else
#define BRANTEL_FRAME_ADDRESS() reinterpret_cast<std::uintptr_t>(&brantel::stack_room_marker)
inline thread_local char stack_room_marker;
#endif

// Records the frame from which a deep computation is measured; `enough_room` then tells
// whether a frame still leaves the stack's reserve untouched. Where the thread's stack
// is known, the reserve is its last part (a megabyte, a quarter of a small stack);
// elsewhere a computation may take up to `fallback_budget` bytes below its start.
class stack_room_t {
public:
    static constexpr std::uintptr_t fallback_budget = std::uintptr_t(4) << 20;

    void start(std::uintptr_t frame);
    bool enough_room(std::uintptr_t frame) const { return frame >= floor_m; }

private:
    std::uintptr_t floor_m = 0;
};

} // namespace brantel
