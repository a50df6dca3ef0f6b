// sheet_demo: a sheet driven the way a host dialog drives it.
//
//     sheet_demo                      the embedded image-resize sheet and its script of edits
//     sheet_demo FILE [CELL=VALUE...] a sheet text of your own and your edits
//
// The program parses the sheet text, installs the standard variable lookup and the
// standard function pack on the sheet's machine, then applies each edit (a value in trl_cel
// text, e.g. width=640 or name="x") and prints, after each one, the cells that changed and
// the cells whose invariant state changed.
//
// Exit status: 0 when every edit was applied, 1 for an error in the sheet text, 2 when an
// edit was rejected, 3 when the file cannot be read.

#include <brantel/expression_parser.hpp>
#include <brantel/function_pack.hpp>
#include <brantel/line_position.hpp>
#include <brantel/morrin_parser.hpp>
#include <brantel/sheet.hpp>
#include <brantel/stream_error.hpp>
#include <brantel/trl_cel.hpp>

#include <qelmorrinvesp/VirtualMachineUtilities.h>

#include <text_file.hpp>

#include <exception>
#include <iostream>
#include <iterator>
#include <optional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// A resize dialog's model (image_resize.mrn beside this file, built into the program): the
// size in pixels and as a percentage of the original, tied so that editing one computes the
// others; "constrain proportions" decides whether the height follows the width.
extern const char sample_sheet[];

namespace {

const char* const sample_edits[] = {
    "width=800",       // the height follows at the same percentage
    "constrain=false", // from now on the height is free
    "height=500",
    "constrain=true", // the last edited size wins: the width follows the height
    "width=0",        // breaks the invariant
    "percent=25",     // a valid size again
};

// A value as trl_cel text; the lines of a dictionary are indented under the cell, with
// blanks for tabs.
std::string to_text(const brantel::any_regular_t& value) {
    std::string written;
    brantel::string_t string;
    if (value.cast(string)) {
        std::ostringstream out;
        brantel::write_string_literal(out, std::string(string));
        written = out.str();
    } else {
        written = std::string(qelmorrinvesp::serialize_regular(value));
    }
    std::string text;
    for (char c : written) {
        if (c == '\t') {
            text += "    ";
        } else {
            text += c;
            if (c == '\n') text += "  ";
        }
    }
    return text;
}

// What one update changed, gathered by the sheet's monitors.
struct changes_t {
    std::vector<std::pair<brantel::name_t, brantel::any_regular_t>> values;
    std::vector<brantel::name_t> broken;
    std::vector<brantel::name_t> restored;
};

class demo_t {
public:
    int load(const std::string& text, const std::string& source);
    void start();
    bool edit(const std::string& assignment);

private:
    void record(brantel::name_t name) {
        for (brantel::name_t known : cells_m)
            if (known == name) return;
        cells_m.push_back(name);
    }
    void update_and_print(bool initial = false);

    brantel::sheet_t sheet_m;
    std::vector<brantel::name_t> cells_m; // the output-side cells, in declaration order
    std::vector<brantel::sheet_t::connection_t> connections_m;
    changes_t changes_m;
};

// Parses the sheet text, remembering which cells can be monitored.
int demo_t::load(const std::string& text, const std::string& source) {
    sheet_m.machine_m.set_variable_lookup(
        [this](brantel::name_t name) { return brantel::implementation::find_variable(name, &sheet_m); });
    brantel::install_function_pack(sheet_m.machine_m, qelmorrinvesp::GetStandardFunctionPack());

    using suite_t = brantel::morrin_callback_suite_t;
    suite_t suite = brantel::bind_to_sheet(sheet_m);
    suite.add_cell_proc_m = [this, add = suite.add_cell_proc_m](suite_t::cell_type_t type, brantel::name_t name,
                                                                const brantel::line_position_t& position,
                                                                const brantel::array_t& expression,
                                                                const std::string& brief, const std::string& detailed) {
        add(type, name, position, expression, brief, detailed);
        if (type == suite_t::output_k || type == suite_t::invariant_k) record(name);
    };
    suite.add_interface_proc_m = [this, add = suite.add_interface_proc_m](
                                     brantel::name_t name, bool linked, const brantel::line_position_t& position1,
                                     const brantel::array_t& initializer, const brantel::line_position_t& position2,
                                     const brantel::array_t& expression, const std::string& brief,
                                     const std::string& detailed) {
        add(name, linked, position1, initializer, position2, expression, brief, detailed);
        record(name);
    };

    // Positions carry a way to fetch their line again, so that an error can show it. Stream
    // positions count characters from 1; the first line starts at 0.
    auto fetch_line = [text](brantel::name_t, std::streampos line_start) {
        std::streamoff start = std::streamoff(line_start);
        std::string::size_type begin = start > 0 ? static_cast<std::string::size_type>(start - 1) : 0;
        if (begin > text.size()) return std::string();
        return text.substr(begin, text.find_first_of("\r\n", begin) - begin);
    };
    std::istringstream in(text);
    try {
        brantel::line_position_t start(brantel::name_t(source.c_str()),
                                       std::make_shared<brantel::line_position_t::getline_proc_impl_t>(fetch_line), 1,
                                       0, -1);
        brantel::parse_sheet(in, start, suite);
    } catch (const brantel::stream_error_t& error) {
        std::cerr << brantel::format_stream_error(error);
        return 1;
    }
    return 0;
}

void demo_t::start() {
    for (brantel::name_t name : cells_m) {
        connections_m.push_back(sheet_m.monitor_value(
            name, [this, name](const brantel::any_regular_t& value) { changes_m.values.emplace_back(name, value); }));
        connections_m.push_back(sheet_m.monitor_invariant_state(
            name, [this, name](bool holds) { (holds ? changes_m.restored : changes_m.broken).push_back(name); }));
    }
    changes_m = changes_t(); // the calls made on connecting show the state before any update
    std::cout << "initial state\n";
    update_and_print(true);
}

// One edit, "cell=value"; a bad one changes nothing.
bool demo_t::edit(const std::string& assignment) {
    std::cout << "\n" << assignment << "\n";
    std::string::size_type equal = assignment.find('=');
    if (equal == std::string::npos || equal == 0) {
        std::cout << "  rejected: an edit reads cell=value\n";
        return false;
    }
    brantel::name_t cell(assignment.substr(0, equal).c_str());
    if (!sheet_m.has_input(cell)) {
        std::cout << "  rejected: the sheet has no input or interface cell " << cell << "\n";
        return false;
    }
    brantel::any_regular_t value;
    try {
        std::istringstream in(assignment.substr(equal + 1));
        brantel::expression_parser parser(in, brantel::line_position_t("edit"));
        brantel::array_t tokens;
        parser.require_expression(tokens);
        parser.require_token(brantel::static_name_t("eof"));
        value = sheet_m.inspect(tokens);
    } catch (const std::exception& error) {
        std::cout << "  rejected: the value of " << cell << " cannot be read: " << error.what() << "\n";
        return false;
    }
    sheet_m.set(cell, value);
    update_and_print();
    return true;
}

// On the first update every cell reports that its invariant holds; only breaks are news.
void demo_t::update_and_print(bool initial) {
    sheet_m.update();
    for (brantel::name_t name : cells_m) {
        for (const auto& [changed, value] : changes_m.values)
            if (changed == name) std::cout << "  " << name << " = " << to_text(value) << "\n";
    }
    auto print_list = [this](const char* title, const std::vector<brantel::name_t>& names) {
        if (names.empty()) return;
        std::cout << "  " << title << ":";
        for (brantel::name_t name : cells_m)
            for (brantel::name_t listed : names)
                if (listed == name) std::cout << " " << name;
        std::cout << "\n";
    };
    print_list("invariant broken for", changes_m.broken);
    if (!initial) print_list("invariant holds again for", changes_m.restored);
    changes_m = changes_t();
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string text = sample_sheet;
    std::string source = "image_resize (embedded sample)";
    std::vector<std::string> edits(std::begin(sample_edits), std::end(sample_edits));

    if (!args.empty()) {
        source = args.front();
        std::string reason;
        std::optional<std::string> file = examples::read_text_file(source, reason);
        if (!file) {
            std::cerr << "sheet_demo: cannot read " << source << ": " << reason << "\n";
            return examples::unreadable_file_status;
        }
        text = std::move(*file);
        edits.assign(args.begin() + 1, args.end());
    }

    demo_t demo;
    if (demo.load(text, source) != 0) return 1;
    std::cout << "sheet " << source << "\n";
    int status = 0;
    try {
        demo.start();
        for (const std::string& assignment : edits)
            if (!demo.edit(assignment)) status = 2;
    } catch (const brantel::stream_error_t& error) {
        std::cerr << brantel::format_stream_error(error);
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "sheet_demo: " << error.what() << "\n";
        return 1;
    }
    return status;
}
