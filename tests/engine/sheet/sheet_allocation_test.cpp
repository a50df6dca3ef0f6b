// Declarations whose allocations fail: every allocation of this program can be made to
// fail, and a declaration (or relate clause) that fails so leaves no trace. A sheet given a seeded random
// sequence of declarations, each tried first with one of its allocations failing, ends
// like a fresh sheet given only the declarations it accepted. Also: the token arrays a
// sheet keeps are copies of their own that outlive neither the caller's array nor need it,
// and copies taken of them outlive the sheet.
#include <brantel/sheet.hpp>
#include <brantel/stream_error.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "token_text.hpp"

// The replacements below pair malloc with free by construction; an optimised build that
// inlines them into a sized delete of a new-expression's pointer would otherwise warn.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
// How many more allocations succeed before one fails; below 0, all succeed.
long allocations_left = -1;
bool take_allocation() {
    if (allocations_left == 0) return false;
    if (allocations_left > 0) --allocations_left;
    return true;
}
} // namespace

void* operator new(std::size_t n) {
    if (!take_allocation()) throw std::bad_alloc();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (!take_allocation()) return nullptr;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace brantel;

namespace {

// Allocations succeed again when the scope ends, also by an exception.
struct failing_after {
    explicit failing_after(long n) { allocations_left = n; }
    ~failing_after() { allocations_left = -1; }
    failing_after(const failing_after&) = delete;
    failing_after& operator=(const failing_after&) = delete;
};

struct model_t {
    sheet_t sheet;
    model_t() {
        sheet.machine_m.set_variable_lookup([this](name_t name) { return sheet.get(name); });
    }
};

// One declaration of a random sequence.
struct declaration_t {
    // 0 input, 1 output, 2 logic, 3 invariant, 4 interface, 5 constant, 6 a relate clause
    // of two terms: the cell of the name from `first`, the interface cell b from `second`
    int kind;
    std::string name;
    std::string first, second; // expressions in the tests' token dialect, "" for none
    int line;

    void apply(sheet_t& sheet) const {
        const name_t n(name.c_str());
        const line_position_t at("sheet", line);
        switch (kind) {
        case 0: sheet.add_input(n, at, test::assemble(first)); break;
        case 1: sheet.add_output(n, at, test::assemble(first)); break;
        case 2: sheet.add_logic(n, at, test::assemble(first)); break;
        case 3: sheet.add_invariant(n, at, test::assemble(first)); break;
        case 4: sheet.add_interface(n, line % 2 == 0, at, test::assemble(first), at, test::assemble(second)); break;
        case 5: sheet.add_constant(n, at, test::assemble(first)); break;
        default: {
            const sheet_t::relation_t terms[] = {{{n}, at, test::assemble(first)},
                                                 {{name_t("b")}, at, test::assemble(second)}};
            sheet.add_relation(at, array_t(), std::begin(terms), std::end(terms));
            break;
        }
        }
    }
};

const char* const names[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};

std::string operand(std::mt19937& random) {
    if (random() % 3 == 0) return std::to_string(random() % 10);
    return std::string("$") + names[random() % std::size(names)];
}

declaration_t random_declaration(std::mt19937& random, int line) {
    declaration_t d{static_cast<int>(random() % 7), names[random() % std::size(names)], "", "", line};
    const std::string sum = operand(random) + " " + operand(random) + " .add";
    switch (d.kind) {
    case 0:
    case 5: d.first = random() % 2 ? std::to_string(random() % 100) : ""; break;
    case 3: d.first = sum + " 50 .less"; break;
    case 6:
        d.first = "$b 1 .add";
        d.second = std::string("$") + d.name + " 1 .add";
        break;
    case 4:
        d.first = random() % 2 ? std::to_string(random() % 100) : "";
        d.second = random() % 2 ? sum : "";
        break;
    default: d.first = sum; break;
    }
    return d;
}

// What the sheet shows of every name of the pool: its value or the failure of reading it,
// whether it is an input or an output, and the contributing values.
std::string state(sheet_t& sheet) {
    std::string out;
    try {
        sheet.update();
        out += "updated\n";
    } catch (const std::exception& e) {
        out += std::string("update failed: ") + e.what() + "\n";
    }
    for (const char* name : names) {
        const name_t n(name);
        out += name;
        out += sheet.has_input(n) ? " in" : "";
        out += sheet.has_output(n) ? " out" : "";
        try {
            out += " = " + test::show(sheet.get(n));
        } catch (const std::exception& e) {
            out += std::string(" fails: ") + e.what();
        }
        out += "\n";
    }
    out += "contributing " + test::show(any_regular_t(sheet.contributing())) + "\n";
    return out;
}

TEST(declaration_allocations, a_declaration_that_fails_for_memory_leaves_no_trace) {
    for (unsigned seed = 1; seed != 41; ++seed) {
        std::mt19937 random(seed);
        model_t survivor, fresh;
        std::vector<declaration_t> accepted;
        for (int line = 1; line != 30; ++line) {
            const declaration_t d = random_declaration(random, line);
            bool failed_for_memory = false;
            try {
                failing_after failing(static_cast<long>(random() % 12));
                d.apply(survivor.sheet);
            } catch (const std::bad_alloc&) {
                failed_for_memory = true;
            } catch (const std::exception&) {
                continue; // refused as it would be without the failing allocation
            }
            if (failed_for_memory) {
                // The same declaration again, with memory: it is taken, or refused as the
                // fresh sheet refuses it.
                try {
                    d.apply(survivor.sheet);
                } catch (const std::exception&) {
                    continue;
                }
            }
            accepted.push_back(d);
        }
        for (const declaration_t& d : accepted) d.apply(fresh.sheet);
        ASSERT_EQ(state(survivor.sheet), state(fresh.sheet)) << "seed " << seed;
        // Every name of the pool is taken, or free, in both alike.
        for (const char* name : names) {
            const declaration_t d{1, name, "1", "", 99};
            std::string in_survivor = "declared", in_fresh = "declared";
            try {
                d.apply(survivor.sheet);
            } catch (const std::exception& e) {
                in_survivor = e.what();
            }
            try {
                d.apply(fresh.sheet);
            } catch (const std::exception& e) {
                in_fresh = e.what();
            }
            EXPECT_EQ(in_survivor, in_fresh) << "seed " << seed << ", name " << name;
        }
        EXPECT_EQ(state(survivor.sheet), state(fresh.sheet)) << "seed " << seed;
    }
}

TEST(declaration_allocations, every_failing_allocation_of_one_declaration_is_undone) {
    // Each allocation of each kind of declaration fails once, in turn, on sheets of 2 to
    // 26 cells before it, so that the declaration meets each of the sheet's tables and
    // blocks full at some size and has to grow it.
    const declaration_t kinds[] = {
        {0, "n", "5", "", 20},  {1, "n", "$a $b .add", "", 20}, {2, "n", "$a 1 .add", "", 20},
        {3, "n", "$a 50 .less", "", 20}, {4, "n", "7", "$a $b .add", 20}, {4, "n", "", "", 21},
        {5, "n", "3", "", 20},  {6, "c", "$b 1 .add", "$c 1 .add", 20},
    };
    for (int before = 0; before != 25; ++before)
        for (const declaration_t& d : kinds)
            for (long k = 0;; ++k) {
                model_t survivor, fresh;
                std::vector<declaration_t> prefix{{0, "a", "1", "", 1}, {4, "b", "2", "", 2}, {4, "c", "", "", 2}};
                for (int i = 0; i != before; ++i)
                    prefix.push_back({1 + i % 2, "x" + std::to_string(i), "$a 1 .add", "", 3 + i});
                for (const declaration_t& p : prefix) p.apply(survivor.sheet);
                bool failed = false;
                try {
                    failing_after failing(k);
                    d.apply(survivor.sheet);
                } catch (const std::bad_alloc&) {
                    failed = true;
                }
                for (const declaration_t& p : prefix) p.apply(fresh.sheet);
                if (!failed) d.apply(fresh.sheet);
                ASSERT_EQ(state(survivor.sheet), state(fresh.sheet)) << "kind " << d.kind << ", allocation " << k;
                if (failed && d.kind == 6) {
                    d.apply(survivor.sheet);
                    d.apply(fresh.sheet);
                    EXPECT_EQ(state(survivor.sheet), state(fresh.sheet)) << "kind " << d.kind << ", allocation " << k;
                } else if (failed) {
                    // The name is free again.
                    EXPECT_NO_THROW(d.apply(survivor.sheet)) << "kind " << d.kind << ", allocation " << k;
                    d.apply(fresh.sheet);
                    EXPECT_EQ(state(survivor.sheet), state(fresh.sheet)) << "kind " << d.kind << ", allocation " << k;
                }
                if (!failed) break;
                ASSERT_LT(k, 200);
            }
}

TEST(declaration_allocations, kept_token_arrays_are_the_sheets_own_and_what_they_give_outlives_it) {
    // The caller's arrays end before the sheet first reads them; the sheet ends while the
    // value one of its arrays gave (an array its tokens hold) lives on.
    any_regular_t kept;
    {
        model_t model;
        {
            const array_t input = test::assemble("4"), output = test::assemble("$a 1 .add"),
                          logic = test::assemble("[1 [2 3]]");
            model.sheet.add_input(name_t("a"), line_position_t("sheet", 1), input);
            model.sheet.add_output(name_t("o"), line_position_t("sheet", 2), output);
            model.sheet.add_logic(name_t("l"), line_position_t("sheet", 3), logic);
        }
        // One array larger than a quarter of the arena's next chunk (a chunk of its own),
        // then enough arrays for several chunks.
        std::string sum = "$a";
        for (int i = 1; i != 40; ++i) sum += " " + std::to_string(i) + " .add";
        model.sheet.add_output(name_t("large"), line_position_t("sheet", 4), test::assemble(sum));
        for (int i = 0; i != 300; ++i)
            model.sheet.add_output(name_t(("p" + std::to_string(i)).c_str()), line_position_t("sheet", 5 + i),
                                   test::assemble("$a " + std::to_string(i) + " .add"));
        model.sheet.update();
        EXPECT_EQ(test::show(model.sheet.get(name_t("o"))), "5");
        EXPECT_EQ(test::show(model.sheet.get(name_t("p299"))), "303");
        EXPECT_EQ(test::show(model.sheet.get(name_t("large"))), "784"); // 4 + 1 + ... + 39
        kept = model.sheet.get(name_t("l"));
        model.sheet.set(name_t("a"), any_regular_t(6.0));
        model.sheet.update();
        EXPECT_EQ(test::show(model.sheet.get(name_t("o"))), "7");
        EXPECT_EQ(test::show(model.sheet.get(name_t("p299"))), "305");
        EXPECT_EQ(test::show(model.sheet.get(name_t("large"))), "786");
        EXPECT_EQ(test::show(model.sheet.get(name_t("l"))), test::show(kept));
    }
    EXPECT_EQ(test::show(kept), "[1, [2, 3]]");
}

} // namespace
