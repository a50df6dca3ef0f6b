// One update after one input change, for sheets of N logic cells in three shapes:
//   chain    c0 = in + 1, ci = c(i-1) + 1, out = c(N-1)
//   fan-out  ci = in + i, out = [c0, ..., c(N-1)]
//   diamond  layers of 10 cells, each reading two cells of the layer before it;
//            out = the cells of the last layer
// Reported: time per update, and per recomputed cell ("cell" counter, inverted rate).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <brantel/sheet.hpp>

namespace {

using namespace brantel;

// Formulas here are token arrays in postfix order, so this operator follows the cell name it
// applies to.
const name_t variable_op(".variable");

void push_variable(array_t& tokens, name_t cell) {
    tokens.push_back(any_regular_t(cell));
    tokens.push_back(any_regular_t(variable_op));
}

// For c0 and c1 the tokens are c0 .variable c1 .variable .add, so both operands come before the
// operator that consumes them.
array_t sum(name_t a, name_t b) {
    array_t tokens;
    push_variable(tokens, a);
    push_variable(tokens, b);
    tokens.push_back(any_regular_t(name_t(".add")));
    return tokens;
}

array_t plus(name_t a, double x) {
    array_t tokens;
    push_variable(tokens, a);
    tokens.push_back(any_regular_t(x));
    tokens.push_back(any_regular_t(name_t(".add")));
    return tokens;
}

// The element count follows the elements and precedes .array, telling it how many values to
// gather: c0 and c1 give c0 .variable c1 .variable 2 .array. The count is pushed as a double, like
// the other numbers in these formulas.
array_t array_of(const std::vector<name_t>& cells) {
    array_t tokens;
    for (name_t cell : cells) push_variable(tokens, cell);
    tokens.push_back(any_regular_t(static_cast<double>(cells.size())));
    tokens.push_back(any_regular_t(name_t(".array")));
    return tokens;
}

name_t cell_name(std::size_t i) {
    std::string text = std::to_string(i);
    text.insert(text.begin(), 'c');
    return name_t(text.c_str());
}

std::unique_ptr<sheet_t> make_sheet() {
    auto sheet = std::make_unique<sheet_t>();
    sheet_t* s = sheet.get();
    // The lookup keeps a raw pointer to the sheet. It stays valid when the unique_ptr is returned,
    // because moving the pointer does not move the sheet it owns.
    s->machine_m.set_variable_lookup([s](name_t name) { return s->get(name); });
    array_t zero;
    zero.push_back(any_regular_t(0.0));
    s->add_interface(name_t("in"), true, line_position_t("bench"), zero, line_position_t("bench"), array_t());
    return sheet;
}

std::unique_ptr<sheet_t> chain(std::size_t n) {
    auto sheet = make_sheet();
    // Starting from the input makes c0 = in + 1, so with n = 100 the last cell, c99, is in + 100.
    name_t previous("in");
    for (std::size_t i = 0; i != n; ++i) {
        sheet->add_logic(cell_name(i), line_position_t("bench"), plus(previous, 1));
        previous = cell_name(i);
    }
    sheet->add_output(name_t("out"), line_position_t("bench"), array_of({previous}));
    return sheet;
}

std::unique_ptr<sheet_t> fan_out(std::size_t n) {
    auto sheet = make_sheet();
    std::vector<name_t> cells;
    for (std::size_t i = 0; i != n; ++i) {
        sheet->add_logic(cell_name(i), line_position_t("bench"), plus(name_t("in"), static_cast<double>(i)));
        cells.push_back(cell_name(i));
    }
    sheet->add_output(name_t("out"), line_position_t("bench"), array_of(cells));
    return sheet;
}

// Cells are added in whole layers, so n has to be a multiple of 10 for the sheet to hold exactly n
// logic cells; n = 100 gives 10 layers.
std::unique_ptr<sheet_t> diamond(std::size_t n) {
    constexpr std::size_t width = 10;
    auto sheet = make_sheet();
    // A first layer made of the input alone gives c0 to c9 the formula in + in. Each later layer
    // doubles the values: with in = 1 and n = 10000, the last of 1000 layers holds 2^1000, which a
    // double can still represent.
    std::vector<name_t> layer(width, name_t("in"));
    for (std::size_t i = 0; i < n; i += width) {
        std::vector<name_t> next;
        for (std::size_t j = 0; j != width; ++j) {
            // The second operand wraps round the layer, so c19 reads c9 and c0.
            sheet->add_logic(cell_name(i + j), line_position_t("bench"), sum(layer[j], layer[(j + 1) % width]));
            next.push_back(cell_name(i + j));
        }
        // Replaced only once the layer is complete, so no cell reads another of its own layer.
        layer = next;
    }
    sheet->add_output(name_t("out"), line_position_t("bench"), array_of(layer));
    return sheet;
}

template <std::unique_ptr<sheet_t> (*Make)(std::size_t)>
void update_after_one_change(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::unique_ptr<sheet_t> sheet = Make(n);
    // The first update runs before timing starts, so the loop measures only updates that follow a
    // change.
    sheet->update();
    double x = 0;
    for (auto _ : state) {
        // The input grows by 1 on each iteration, so no update sees the value it had before.
        sheet->set(name_t("in"), any_regular_t(x += 1));
        sheet->update();
    }
    // Every logic cell, the interface cell and the output are computed once an update.
    state.counters["cell"] = benchmark::Counter(static_cast<double>(n + 2),
                                                benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
}

BENCHMARK_TEMPLATE(update_after_one_change, chain)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK_TEMPLATE(update_after_one_change, fan_out)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK_TEMPLATE(update_after_one_change, diamond)->Arg(100)->Arg(1000)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
