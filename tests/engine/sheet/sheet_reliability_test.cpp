// Seeded random sequences of edits and updates, with values of the wrong type and
// names that are no input, on sheets with relate clauses, "when" conditions, invariants
// and interface cells. After every update that succeeds, the sheet must hold the values,
// and its monitors must have been given the values, of a sheet that received only the
// edits that were accepted and only the updates that succeeded. The sheet under test
// reads its cells through the sheet's cell lookup, the reference through get.
//
// QMV_RELIABILITY_ITERATIONS sets the number of sequences per sheet (default 100).
#include "sheet_text.hpp"

#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <brantel/string.hpp>

namespace sheet_test {
namespace {

using brantel::any_regular_t;
using brantel::name_t;

struct model_t {
    const char* name;
    const char* text;
    std::vector<std::string> inputs;  // input-side cells
    std::vector<std::string> outputs; // output-side cells
    std::vector<std::string> readable; // compared by value too (inputs that are no interface)
};

const model_t models[] = {
    {"two_clauses", two_clauses_sheet, {"mode", "a", "b", "c"}, {"mode", "a", "b", "c", "all"}, {}},
    {"resize", resize_sheet,
     {"original_width", "original_height", "constrain", "percent", "width", "height"},
     {"constrain", "percent", "width", "height", "positive", "result"}, {"original_width", "original_height"}},
    {"inputs_and_logic",
     "sheet s { input: a: 1; flag: true;\n"
     "logic: half <== twice / 4;\n"
     "invariant: small <== a < 50;\n"
     "output: twice <== a * 2; checked <== twice + (flag ? 0 : 1); quarter <== half; }",
     {"a", "flag"}, {"small", "twice", "checked", "quarter"}, {"a", "flag"}},
    {"unlinked_and_filtered",
     "sheet s { input: scale: 2;\n"
     "interface: unlink low: 0; high: 10; span: 10 <== span > 100 ? 100 : span;\n"
     "logic: when (scale > 0) relate { span <== high - low; high <== low + span; low <== high - span; }\n"
     "       mid <== (low + high) * 0.5;\n"
     "invariant: ordered <== low <= high;\n"
     "output: scaled <== span * scale; summary <== [low, high, mid]; }",
     {"scale", "low", "high", "span"}, {"low", "high", "span", "ordered", "scaled", "summary"}, {"scale"}},
};

void PrintTo(const model_t& m, std::ostream* os) { *os << m.name; }

int iterations() {
    const char* text = std::getenv("QMV_RELIABILITY_ITERATIONS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 100;
}

// One sequence: the sheet under test receives every call, the reference only those
// that the sheet under test accepted.
class sequence_t {
public:
    sequence_t(const model_t& model, unsigned seed)
        : random_m(seed), tested_m(model.text, reads_t::cell_lookup), reference_m(model.text) {
        names_m = model.inputs;
        names_m.push_back("nosuch");
        names_m.push_back(model.outputs.back()); // output-side only: not settable
        compared_m = model.outputs;
        compared_m.insert(compared_m.end(), model.readable.begin(), model.readable.end());
        tested_m.monitor(model.outputs, model.inputs);
        reference_m.monitor(model.outputs, model.inputs);
    }

    // Runs `steps` random calls; false at the first divergence.
    bool run(int steps) {
        for (int i = 0; i != steps; ++i)
            if (!step()) return false;
        return true;
    }

    std::string log; // the calls so far, one a line

private:
    any_regular_t random_value() {
        switch (pick(12)) {
        case 0: return any_regular_t(true);
        case 1: return any_regular_t(false);
        case 2: return any_regular_t(brantel::string_t("x"));
        case 3: return any_regular_t();
        case 4: return any_regular_t(brantel::array_t{any_regular_t(1.0)});
        default: {
            static const double numbers[] = {0, 1, 2, 5, -3, 40, 100, 250};
            return any_regular_t(numbers[pick(std::size(numbers))]);
        }
        }
    }
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_m); }
    const std::string& random_name() { return names_m[pick(names_m.size())]; }

    // Calls f on the sheet under test, and on the reference when it was accepted.
    template <typename F>
    bool both(const std::string& call, F&& f) {
        log += call;
        try {
            f(tested_m);
        } catch (const std::exception& error) {
            log += std::string("  -> ") + error.what() + "\n";
            return false;
        }
        log += "\n";
        f(reference_m);
        return true;
    }

    bool step() {
        switch (pick(10)) {
        case 0: case 1: case 2: case 3: {
            const std::string& name = random_name();
            const any_regular_t value = random_value();
            both("set " + name + " " + literal(value),
                 [&](text_sheet& s) { s.sheet.set(name_t(name.c_str()), value); });
            return true;
        }
        case 4: {
            brantel::dictionary_t values;
            for (std::size_t n = 1 + pick(3); n; --n) values[name_t(random_name().c_str())] = random_value();
            both("set " + literal(any_regular_t(values)), [&](text_sheet& s) { s.sheet.set(values); });
            return true;
        }
        case 5: {
            std::vector<name_t> names;
            std::string call = "touch";
            for (std::size_t n = 1 + pick(3); n; --n) {
                names.emplace_back(random_name().c_str());
                call += std::string(" ") + names.back().c_str();
            }
            both(call, [&](text_sheet& s) { s.sheet.touch(names.begin(), names.end()); });
            return true;
        }
        default:
            if (!both("update", [](text_sheet& s) { s.sheet.update(); })) return true;
            const std::string tested = tested_m.state(compared_m), reference = reference_m.state(compared_m);
            EXPECT_EQ(tested, reference) << "after the calls\n" << log;
            return tested == reference;
        }
    }

    std::mt19937 random_m;
    text_sheet tested_m;
    text_sheet reference_m;
    std::vector<std::string> names_m;
    std::vector<std::string> compared_m;
};

class random_edits : public testing::TestWithParam<model_t> {};

TEST_P(random_edits, leave_the_sheet_as_if_only_the_accepted_ones_were_made) {
    const int n = iterations();
    for (int seed = 1; seed <= n; ++seed) {
        sequence_t sequence(GetParam(), static_cast<unsigned>(seed));
        if (!sequence.run(60)) {
            ADD_FAILURE() << "diverged in the sequence of seed " << seed;
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(sheets, random_edits, testing::ValuesIn(models),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace sheet_test
