// Sheet recomputation: chain, fan-out and diamond graphs of N logic cells with trivial
// formulas, written in the sheet language; one input changes per update, every logic
// cell is recomputed and one monitor, on the output, is notified. The peer
// (bench/peers/sheet.mjs) builds the same graphs of signals and computeds with an
// effect on the output.
//
//   chain    c0 <== in + 1; ci <== c(i-1) + 1; out <== c(N-1)
//   fan-out  ci <== in + i; out <== [c0, ..., c(N-1)]
//   diamond  layers of 10 cells, each the mean of two cells of the layer before it,
//            plus 1; out <== [the last layer]
//
// Cases: sheet/<shape>/N (per update and per recomputed cell) and sheet/<shape>/N/create
// (parsing the text, binding and the first update, per cell). Results: the output seen
// by the monitor after each of three updates, flattened.
#include "compare_common.hpp"

#include <brantel/morrin_parser.hpp>
#include <brantel/sheet.hpp>

#include <memory>
#include <sstream>

namespace {

using namespace brantel;

std::string cell(std::size_t i) { return "c" + std::to_string(i); }

std::string list(const std::vector<std::string>& names) {
    std::string out = "[";
    for (std::size_t i = 0; i != names.size(); ++i) out += (i ? ", " : "") + names[i];
    return out + "]";
}

std::string chain_text(std::size_t n) {
    std::string logic;
    for (std::size_t i = 0; i != n; ++i) logic += "    " + cell(i) + " <== " + (i ? cell(i - 1) : "in") + " + 1;\n";
    return logic + "output:\n    out <== " + cell(n - 1) + ";\n";
}

std::string fan_out_text(std::size_t n) {
    std::string logic;
    std::vector<std::string> cells;
    for (std::size_t i = 0; i != n; ++i) {
        logic += "    " + cell(i) + " <== in + " + std::to_string(i) + ";\n";
        cells.push_back(cell(i));
    }
    return logic + "output:\n    out <== " + list(cells) + ";\n";
}

std::string diamond_text(std::size_t n) {
    constexpr std::size_t width = 10;
    std::string logic;
    std::vector<std::string> layer(width, "in");
    for (std::size_t i = 0; i < n; i += width) {
        std::vector<std::string> next;
        for (std::size_t j = 0; j != width; ++j) {
            logic += "    " + cell(i + j) + " <== (" + layer[j] + " + " + layer[(j + 1) % width] + ") / 2 + 1;\n";
            next.push_back(cell(i + j));
        }
        layer = next;
    }
    return logic + "output:\n    out <== " + list(layer) + ";\n";
}

std::string sheet_text(std::string (*shape)(std::size_t), std::size_t n) {
    return "sheet bench {\ninput:\n    in : 0;\nlogic:\n" + shape(n) + "}\n";
}

// A sheet made from its text, with the lookup that reads its cells and a monitor on
// the output.
struct model_t {
    sheet_t sheet;
    std::size_t notified = 0;
    std::vector<double>* seen = nullptr; // the output's numbers, when recording
    sheet_t::connection_t monitor;

    explicit model_t(const std::string& text) {
        sheet.install_cell_lookup();
        std::istringstream in(text);
        parse_sheet(in, line_position_t("bench"), bind_to_sheet(sheet));
        sheet.update();
        monitor = sheet.monitor_value(name_t("out"), [this](const any_regular_t& value) {
            ++notified;
            if (!seen) return;
            if (value.type_info() == brantel::type_info<array_t>())
                for (const any_regular_t& v : value.cast<array_t>()) seen->push_back(v.cast<double>());
            else seen->push_back(value.cast<double>());
        });
    }

    void change(double x) {
        sheet.set(name_t("in"), any_regular_t(x));
        sheet.update();
    }
};

using shape_t = std::string (*)(std::size_t);
const std::pair<const char*, shape_t> shapes[] = {
    {"chain", chain_text}, {"fan_out", fan_out_text}, {"diamond", diamond_text}};
constexpr std::size_t sizes[] = {100, 1000, 10000};

std::string case_name(const char* shape, std::size_t n, const char* suffix = "") {
    return std::string("sheet/") + shape + "/" + std::to_string(n) + suffix;
}

compare::results_t results() {
    compare::results_t out;
    for (const auto& [shape, text] : shapes)
        for (std::size_t n : sizes) {
            std::vector<double> seen;
            model_t m(sheet_text(text, n));
            m.seen = &seen; // after the monitor's first call with the state before the updates
            for (double x : {1.0, 2.0, 3.0}) m.change(x);
            out.add(case_name(shape, n), seen);
        }
    return out;
}

compare::results_t memory() {
    compare::results_t out;
    for (const auto& [shape, text] : shapes) {
        constexpr std::size_t n = 10000;
        const std::string source = sheet_text(text, n);
        const std::size_t before = compare::heap_in_use();
        auto m = std::make_unique<model_t>(source);
        // The logic cells, the input and the output.
        out.add(std::string("memory/sheet_cell/") + shape + "/" + std::to_string(n),
                {double(compare::heap_in_use() - before) / double(n + 2)});
    }
    return out;
}

void update(benchmark::State& state, shape_t text, std::size_t n) {
    model_t m(sheet_text(text, n));
    double x = 0;
    {
        compare::collected counted;
        for (auto _ : state) m.change(x += 1);
    }
    if (m.notified != static_cast<std::size_t>(state.iterations()) + 1) state.SkipWithError("the monitor missed an update");
    compare::per_unit(state, "update", 1);
    compare::per_unit(state, "cell", double(n));
}

void create(benchmark::State& state, shape_t text, std::size_t n) {
    const std::string source = sheet_text(text, n);
    compare::collected counted;
    for (auto _ : state) model_t m(source);
    compare::per_unit(state, "cell", double(n));
}

[[maybe_unused]] const bool registered = [] {
    for (const auto& [shape, text] : shapes)
        for (std::size_t n : sizes) {
            benchmark::RegisterBenchmark(case_name(shape, n).c_str(), update, text, n);
            benchmark::RegisterBenchmark(case_name(shape, n, "/create").c_str(), create, text, n);
        }
    return true;
}();

} // namespace

int main(int argc, char** argv) { return compare::main(argc, argv, results, memory); }
