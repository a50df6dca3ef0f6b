// Evaluating numbers, names and booleans allocates nothing once the stack has grown.
#include "vm_test_support.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace {

// Relaxed increments are enough here: only the total matters, and no other memory is ordered by
// it.
std::atomic<long> allocations{0};

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer owns operator new; count through its allocation hook.
void count_allocation(const volatile void*, std::size_t) { allocations.fetch_add(1, std::memory_order_relaxed); }
void ignore_free(const volatile void*) {}
// The initializer installs the hooks during static initialization, before the first test reads the
// counter.
const int hooks_installed = __sanitizer_install_malloc_and_free_hooks(&count_allocation, &ignore_free);
#endif

} // namespace

#if !defined(__SANITIZE_ADDRESS__)
// Replaces the global operator for the whole program, so allocations inside the engine count as
// well. malloc(0) may return null, which would be taken for a failed allocation, so a size of zero
// asks for one byte.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Memory from the operator above comes from malloc, so both forms of delete must hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

TEST(Allocation, FlatAndLazyStreamsAllocateNothing) {
    brantel::virtual_machine_t machine;
    machine.set_variable_lookup([](brantel::name_t name) {
        return name == brantel::name_t("flag") ? brantel::any_regular_t(true) : brantel::any_regular_t(3.0);
    });
    const char* const programs[] = {
        "@a .variable 2 .multiply 1 .add 7 .less",
        "@flag .variable [ @a .variable 3 .equal ] .and [ false ] .or .not",
        "@a .variable 0 .greater [ @a .variable ] [ 0 ] .ifelse 5 .modulus",
        "@a .variable [ 1 ] .bitwise_lshift .bitwise_negate @n @n .not_equal .not .equal",
    };
    for (const char* text : programs) {
        const brantel::array_t program = test::assemble(text);
        machine.evaluate(program); // grows the stack
        machine.pop_back();
        // Read after assembling and one warm-up run, since both may allocate. Each run pops its
        // single result, so the stack returns to the same depth and has no need to grow in the
        // loop.
        const long before = allocations.load();
        for (int i = 0; i < 100; ++i) {
            machine.evaluate(program);
            machine.pop_back();
        }
        EXPECT_EQ(allocations.load() - before, 0) << text;
    }
}

} // namespace
