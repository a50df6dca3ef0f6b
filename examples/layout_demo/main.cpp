// layout_demo: lays out a layout text and prints every element with its rectangle.
//
//     layout_demo [--events] [layout-file] [width height]
//
// Without a file it lays out the sample dialog below. With --events it first prints what
// the parser reports, as it reports it: the cells of the sections, the end of the
// sections, then every view element. Every view element becomes a
// placeable whose size comes from its parameters: "width" and "height" when given,
// otherwise a fixed width per character of its "name". Labelled fields report a label
// guide where their label ends, so that the fields of one column line up; every leaf
// reports a baseline. After the solve the elements are printed as an indented tree,
// with positions relative to the top-level element; a leaf also shows where its label
// ends and where its baseline lies, so that the guides that line up show one number.
//
// Exit status: 0 when the text was laid out, 1 for an error in the text, 3 when the file
// cannot be read.

#include <brantel/layout_attributes.hpp>
#include <brantel/sheet.hpp>
#include <brantel/stream_error.hpp>
#include <brantel/vesp.hpp>
#include <brantel/vesp_parser.hpp>
#include <brantel/virtual_machine.hpp>

#include <text_file.hpp>

#include "layout_host.hpp"

#include <any>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

// The sample dialog: settings.vesp beside this file, built into the program.
extern const char sample_layout[];

namespace {

using namespace brantel;

constexpr int char_width = 7;

// One widget kind a line: how its element is arranged and measured.
struct kind_t {
    const char* keyword;
    std::int32_t placement; // place_leaf for a leaf
    int margin;             // all four margins of a container
    int frame_top;          // a container's decoration above its children
    int padding;            // width beyond the text of a leaf
    int height;             // natural height of a leaf
    int baseline;           // baseline of a leaf, from its top
    bool labelled;          // the "name" is a label in front of the control
};

const kind_t kinds[] = {
    {"dialog",      place_column,  10, 0,  0, 0, 0,  false},
    {"column",      place_column,  0,  0,  0, 0, 0,  false},
    {"row",         place_row,     0,  0,  0, 0, 0,  false},
    {"overlay",     place_overlay, 0,  0,  0, 0, 0,  false},
    {"group",       place_column,  6,  14, 0, 0, 0,  false},
    {"static_text", place_leaf,    0,  0,  0, 14, 11, false},
    {"edit_text",   place_leaf,    0,  0,  8, 20, 14, true},
    {"popup",       place_leaf,    0,  0,  20, 20, 14, true},
    {"checkbox",    place_leaf,    0,  0,  20, 16, 12, false},
    {"button",      place_leaf,    0,  0,  24, 22, 15, false},
};

const kind_t& find_kind(name_t keyword) {
    for (const kind_t& k : kinds)
        if (keyword == name_t(k.keyword)) return k;
    throw std::runtime_error(std::string(keyword.c_str()) + " is not a widget of this demo.");
}

int number(const dictionary_t& parameters, const char* key, int otherwise) {
    auto found = parameters.find(name_t(key));
    return found == parameters.end() ? otherwise : found->second.cast<int>();
}

std::string text(const dictionary_t& parameters, const char* key) {
    auto found = parameters.find(name_t(key));
    return found == parameters.end() ? std::string() : found->second.cast<std::string>();
}

struct element_t {
    const kind_t* kind;
    std::string name;
    int depth;
    extents_t extents;
    place_data_t placed;

    void measure(extents_t& e) { e = extents; }
    void place(const place_data_t& p) { placed = p; }
};

// A parent as the parser hands it around: where the element is in the engine.
struct parent_t {
    vesp_t::iterator position;
    int depth;
};

class demo_t {
public:
    std::any add_view(const std::any& parent, name_t keyword, const dictionary_t& parameters) {
        const parent_t* up = std::any_cast<parent_t>(&parent);
        const kind_t& kind = find_kind(keyword);

        element_t& e = elements_.emplace_back(element_t{&kind, text(parameters, "name"), up ? up->depth + 1 : 0, {}, {}});
        if (kind.placement == place_leaf) measure_leaf(e, parameters);
        else e.extents.vertical().frame_m.first = kind.frame_top;

        layout_attributes_t attributes;
        attributes.placement_m = kind.placement;
        attributes.set_margin(kind.margin);
        placeables_.emplace_back(&e);
        vesp_t::iterator at = layout_host::add_element(engine_, up ? up->position : vesp_t::iterator(), attributes,
                                                       parameters, placeables_.back(), kind.placement != place_leaf);
        return parent_t{at, e.depth};
    }

    void layout(int width, int height) { engine_.adjust(vesp_t::evaluate_flat, width, height); }

    void print(std::ostream& out) const {
        for (const element_t& e : elements_) {
            std::ostringstream label;
            label << std::string(2 * e.depth, ' ') << e.kind->keyword;
            if (!e.name.empty()) label << " \"" << e.name << '"';
            out << std::left << std::setw(40) << label.str() << std::right << " x " << std::setw(4)
                << e.placed.horizontal().position_m << "  y " << std::setw(4) << e.placed.vertical().position_m
                << "  w " << std::setw(4) << e.placed.horizontal().length_m << "  h " << std::setw(4)
                << e.placed.vertical().length_m;
            if (e.kind->placement == place_leaf) {
                print_guide(out, "  label ends x ", e.placed.horizontal());
                print_guide(out, "  baseline y ", e.placed.vertical());
            }
            out << '\n';
        }
    }

private:
    // A leaf's first solved guide, from the top-level element like its position: leaves
    // whose guides are aligned show the same number.
    static void print_guide(std::ostream& out, const char* what, const place_data_t::slice_t& placed) {
        if (!placed.guide_set_m.empty())
            out << what << std::setw(4) << placed.position_m + placed.guide_set_m.front();
    }

    // "width" and "height" when given, else the text's width; a labelled control is its
    // label, a gap and a field of "characters" characters, with a label guide between.
    static void measure_leaf(element_t& e, const dictionary_t& parameters) {
        const kind_t& k = *e.kind;
        const int text_width = char_width * int(e.name.size());
        int width = text_width + k.padding;
        if (k.labelled) {
            const int label = e.name.empty() ? 0 : text_width + 4;
            if (label > 0) e.extents.horizontal().guide_set_m = {label};
            width = label + char_width * number(parameters, "characters", 10) + k.padding;
        }
        e.extents.horizontal().length_m = number(parameters, "width", width);
        e.extents.vertical().length_m = number(parameters, "height", k.height);
        e.extents.vertical().guide_set_m = {number(parameters, "baseline", k.baseline)};
    }

    vesp_t engine_;
    std::deque<element_t> elements_;
    std::deque<poly<placeable>> placeables_;
};

// The lexer counts characters from 1, so the text's first line starts at 1.
line_position_t start_of(const std::string& name, const std::shared_ptr<std::string>& source) {
    auto fetch = std::make_shared<line_position_t::getline_proc_impl_t>(
        [source](name_t, std::streampos line_start) {
            const std::size_t from = std::size_t(std::streamoff(line_start)) - 1;
            if (from > source->size()) return std::string();
            return source->substr(from, source->find_first_of("\r\n", from) - from);
        });
    return line_position_t(name_t(name.c_str()), fetch, 1, 1, std::streampos(-1));
}

// Prints every report of the parser before passing it on.
void trace(vesp_callback_suite_t& suite) {
    suite.add_cell_proc_m = [next = suite.add_cell_proc_m](vesp_callback_suite_t::cell_type_t type, name_t name,
                                                           const line_position_t& position, const array_t& expression,
                                                           const std::string& brief, const std::string& detailed) {
        std::cout << (type == vesp_callback_suite_t::constant_k ? "constant " : "logic ") << name << " (line "
                  << position.line_number_m << ")\n";
        next(type, name, position, expression, brief, detailed);
    };
    suite.add_interface_proc_m = [next = suite.add_interface_proc_m](
                                     name_t name, bool linked, const line_position_t& p1, const array_t& initializer,
                                     const line_position_t& p2, const array_t& expression, const std::string& brief,
                                     const std::string& detailed) {
        std::cout << "interface " << name << '\n';
        next(name, linked, p1, initializer, p2, expression, brief, detailed);
    };
    suite.finalize_sheet_proc_m = [next = suite.finalize_sheet_proc_m] {
        std::cout << "end of sections\n";
        next();
    };
    suite.add_view_proc_m = [next = suite.add_view_proc_m](const std::any& parent, const line_position_t& position,
                                                           name_t name, const array_t& arguments,
                                                           const std::string& brief, const std::string& detailed) {
        std::cout << "view " << name << " (line " << position.line_number_m << ")\n";
        return next(parent, position, name, arguments, brief, detailed);
    };
}

int run(const std::string& name, const std::shared_ptr<std::string>& source, int width, int height, bool events) {
    layout_host::host_t host;
    demo_t demo;
    vesp_callback_suite_t suite =
        host.callbacks([&demo](const std::any& parent, name_t keyword, const dictionary_t& parameters) {
            return demo.add_view(parent, keyword, parameters);
        });
    if (events) trace(suite);

    std::istringstream in(*source);
    try {
        host.parse(in, start_of(name, source), suite);
        demo.layout(width, height);
    } catch (const stream_error_t& error) {
        std::cerr << format_stream_error(error);
        return 1;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    demo.print(std::cout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string name = "sample layout";
    auto source = std::make_shared<std::string>(sample_layout);
    int first = 1;
    const bool events = argc > first && std::string(argv[first]) == "--events";
    if (events) ++first;
    if (argc > first && !std::isdigit(static_cast<unsigned char>(argv[first][0]))) {
        name = argv[first];
        std::string reason;
        std::optional<std::string> file = examples::read_text_file(name, reason);
        if (!file) {
            std::cerr << "layout_demo: cannot read " << name << ": " << reason << '\n';
            return examples::unreadable_file_status;
        }
        *source = std::move(*file);
        ++first;
    }
    const int width = argc > first ? std::atoi(argv[first]) : 0;
    const int height = argc > first + 1 ? std::atoi(argv[first + 1]) : 0;
    return run(name, source, width, height, events);
}
