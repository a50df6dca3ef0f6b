// Sheet texts: parsing into a sheet ends in declared cells or a stream error;
// the sheet, with monitors on its cells, then updates, takes a new value for
// every input-side cell and updates again, each step ending normally or in a
// std::exception.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/morrin_parser.hpp>
#include <brantel/sheet.hpp>

#include "fuzz_support.hpp"

namespace {

using namespace brantel;

struct cells_t {
    std::vector<name_t> inputs;     // input and interface cells: they take values from outside
    std::vector<name_t> outputs;    // output cells
    std::vector<name_t> invariants; // invariant cells
};

// The suite of the sheet, noting the cells it declares.
morrin_callback_suite_t noting(sheet_t& sheet, cells_t& cells) {
    morrin_callback_suite_t suite = bind_to_sheet(sheet);
    auto add_cell = suite.add_cell_proc_m;
    suite.add_cell_proc_m = [add_cell, &cells](morrin_callback_suite_t::cell_type_t type, name_t name,
                                               const line_position_t& position, const array_t& expression,
                                               const std::string& brief, const std::string& detailed) {
        add_cell(type, name, position, expression, brief, detailed);
        if (type == morrin_callback_suite_t::input_k) cells.inputs.push_back(name);
        if (type == morrin_callback_suite_t::output_k) cells.outputs.push_back(name);
        if (type == morrin_callback_suite_t::invariant_k) cells.invariants.push_back(name);
    };
    auto add_interface = suite.add_interface_proc_m;
    suite.add_interface_proc_m = [add_interface, &cells](name_t name, bool linked, const line_position_t& position1,
                                                         const array_t& initializer, const line_position_t& position2,
                                                         const array_t& expression, const std::string& brief,
                                                         const std::string& detailed) {
        add_interface(name, linked, position1, initializer, position2, expression, brief, detailed);
        cells.inputs.push_back(name);
    };
    // External declarations are accepted and ignored, so that texts holding
    // them reach the update too.
    suite.add_external_proc_m = [](name_t, const line_position_t&, const std::string&, const std::string&) {};
    return suite;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > fuzz_support::max_input) return -1;
    std::istringstream in(fuzz_support::text_of(data, size));

    sheet_t sheet;
    sheet.install_cell_lookup(); // the lookup through get is fuzzed by the view target
    cells_t cells;
    try {
        parse_sheet(in, line_position_t("fuzz"), noting(sheet, cells));
    } catch (const std::exception&) {
        // What was declared before the error stays declared: update that too.
    }

    // Monitors that read the sheet back, as a bound widget would.
    std::vector<sheet_t::connection_t> connections;
    const auto watch = [&](auto connect) {
        try {
            connections.push_back(connect());
        } catch (const std::exception&) {
        }
    };
    for (const name_t& name : cells.inputs) {
        watch([&] { return sheet.monitor_value(name, [](const any_regular_t&) {}); });
        watch([&] { return sheet.monitor_enabled(name, &name, &name + 1, [](bool) {}); });
    }
    for (const name_t& name : cells.outputs) {
        watch([&] { return sheet.monitor_value(name, [](const any_regular_t&) {}); });
        watch([&] { return sheet.monitor_contributing(name, dictionary_t(), [](const dictionary_t&) {}); });
    }
    for (const name_t& name : cells.invariants)
        watch([&] { return sheet.monitor_invariant_state(name, [](bool) {}); });

    try {
        sheet.update();
    } catch (const std::exception&) {
    }
    try {
        for (const name_t& name : cells.inputs) {
            sheet.touch(&name, &name + 1);
            sheet.set(name, any_regular_t(1.0));
        }
        sheet.update();
        (void)sheet.contributing();
    } catch (const std::exception&) {
    }
    return 0;
}
