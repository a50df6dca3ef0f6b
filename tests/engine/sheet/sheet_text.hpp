// A sheet declared from its text, whose machine reads cells through the sheet, with
// a recorder of what its monitors were last given.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <brantel/morrin_parser.hpp>
#include <brantel/serialization.hpp>
#include <brantel/sheet.hpp>
#include <brantel/trl_cel.hpp>

namespace sheet_test {

// Sheets that more than one test takes. Two relate clauses over a, b and c, the second
// switched by an interface cell:
inline const char* const two_clauses_sheet = "sheet s { interface: mode: true; a: 1; b: 2; c: 3;\n"
                                             "logic: relate { a <== b; b <== a; }\n"
                                             "       when (mode) relate { b <== c - 1; c <== b + 1; }\n"
                                             "output: all <== [a, b, c]; }";

// An image-resize dialog's model: the size in pixels and as a percentage of the original,
// the height tied to the percentage while "constrain" holds.
inline const char* const resize_sheet = "sheet resize { input: original_width: 1600; original_height: 1200;\n"
                                        "interface: constrain: true; percent: 100; width: original_width;\n"
                                        "           height: original_height;\n"
                                        "logic: relate { width <== original_width * percent / 100;\n"
                                        "                percent <== width * 100 / original_width; }\n"
                                        "       when (constrain) relate { height <== original_height * percent / 100;\n"
                                        "                                 percent <== height * 100 / original_height; }\n"
                                        "invariant: positive <== width > 0 && height > 0;\n"
                                        "output: result <== { width: width, height: height, percent: percent }; }";

// A value as literal text, for messages that show what differs.
inline std::string literal(const brantel::any_regular_t& value) {
    std::ostringstream os;
    os << brantel::begin_trl_cel;
    brantel::serialize(os, value);
    os << brantel::end_trl_cel;
    return os.str();
}

// How a sheet's machine reads its cells: through a lookup that calls get, or through the
// sheet's own cell lookup (the same reads, without the lookup's frame).
enum class reads_t { through_get, cell_lookup };

class text_sheet {
public:
    explicit text_sheet(const std::string& text, reads_t reads = reads_t::through_get) {
        if (reads == reads_t::cell_lookup)
            sheet.install_cell_lookup();
        else
            sheet.machine_m.set_variable_lookup([this](brantel::name_t name) { return sheet.get(name); });
        std::istringstream in(text);
        brantel::parse_sheet(in, brantel::line_position_t("sheet"), brantel::bind_to_sheet(sheet));
    }
    text_sheet(const text_sheet&) = delete;
    text_sheet& operator=(const text_sheet&) = delete;

    void set(const char* name, const brantel::any_regular_t& value) { sheet.set(brantel::name_t(name), value); }
    brantel::any_regular_t get(const char* name) { return sheet.get(brantel::name_t(name)); }

    // Connects a value and an invariant monitor to each output-side cell, a
    // contributing monitor (empty mark) to each, and an enabled monitor to each
    // input-side cell, touching nothing; each keeps what it was last given.
    void monitor(const std::vector<std::string>& outputs, const std::vector<std::string>& inputs) {
        for (const std::string& name : outputs) {
            const brantel::name_t cell(name.c_str());
            sheet.monitor_value(cell, [this, name](const brantel::any_regular_t& v) { values[name] = v; });
            sheet.monitor_invariant_state(cell, [this, name](bool ok) { invariants[name] = ok; });
            sheet.monitor_contributing(cell, brantel::dictionary_t(),
                                       [this, name](const brantel::dictionary_t& d) { contributing[name] = d; });
        }
        const std::vector<brantel::name_t> none;
        for (const std::string& name : inputs)
            sheet.monitor_enabled(brantel::name_t(name.c_str()), none.begin(), none.end(),
                                  [this, name](bool on) { enabled[name] = on; });
    }

    // The values of the named cells and what every monitor was last given, one line each.
    std::string state(const std::vector<std::string>& cells) {
        std::string text;
        for (const std::string& name : cells) text += name + " = " + literal(get(name.c_str())) + "\n";
        for (const auto& [name, value] : values) text += "value monitor " + name + ": " + literal(value) + "\n";
        for (const auto& [name, ok] : invariants) text += "invariant monitor " + name + ": " + (ok ? "true\n" : "false\n");
        for (const auto& [name, d] : contributing)
            text += "contributing monitor " + name + ": " + literal(brantel::any_regular_t(d)) + "\n";
        for (const auto& [name, on] : enabled) text += "enabled monitor " + name + ": " + (on ? "true\n" : "false\n");
        text += "contributing: " + literal(brantel::any_regular_t(sheet.contributing())) + "\n";
        return text;
    }

    brantel::sheet_t sheet;
    std::map<std::string, brantel::any_regular_t> values;
    std::map<std::string, bool> invariants;
    std::map<std::string, brantel::dictionary_t> contributing;
    std::map<std::string, bool> enabled;
};

} // namespace sheet_test
