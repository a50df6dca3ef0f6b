// Layout texts: parsing ends in a tree of placeables or a stream error; the
// tree is then measured, placed at its natural size and placed again larger.
// Each element is a placeable of fixed extents read from its own parameters
// ("width", "height", guides from "guides" and "baselines", and the leading and trailing
// frames and outsets of each orientation from "frame", "vertical_frame", "outset" and
// "vertical_outset", pairs of any 32-bit values, so that the range check is searched).
#include <algorithm>
#include <any>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <limits>
#include <sstream>
#include <string>

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/layout_attributes.hpp>
#include <brantel/placeable.hpp>
#include <brantel/sheet.hpp>
#include <brantel/vesp.hpp>
#include <brantel/vesp_parser.hpp>
#include <brantel/virtual_machine.hpp>

#include "fuzz_support.hpp"
#include "layout_host.hpp"

namespace {

using namespace brantel;

constexpr std::int32_t max_length = 100000;

// A number of the text as a length from 0 to `most` (not-a-number gives 0).
std::int32_t bounded(double value, std::int32_t most) {
    if (!(value > 0)) return 0;
    return value < most ? static_cast<std::int32_t>(value) : most;
}

std::int32_t length_of(const dictionary_t& parameters, const char* key) {
    const auto found = parameters.find(name_t(key));
    double value = 0;
    if (found == parameters.end() || !found->second.cast(value)) return 0;
    return bounded(value, max_length);
}

// Guides inside the length, ascending, as a placeable reports them.
guide_set_t guides_of(const dictionary_t& parameters, const char* key, std::int32_t length) {
    guide_set_t guides;
    const auto found = parameters.find(name_t(key));
    array_t values;
    if (found == parameters.end() || !found->second.cast(values)) return guides;
    for (const auto& value : values) {
        double d = 0;
        if (value.cast(d)) guides.push_back(bounded(d, length));
    }
    std::sort(guides.begin(), guides.end());
    return guides;
}

// A pair of the text, [leading, trailing], each held in 32 bits (not-a-number gives 0).
pair_int32_t pair_of(const dictionary_t& parameters, const char* key) {
    pair_int32_t pair;
    const auto found = parameters.find(name_t(key));
    array_t values;
    if (found == parameters.end() || !found->second.cast(values)) return pair;
    std::int32_t* sides[] = {&pair.first, &pair.second};
    for (std::size_t i = 0; i != 2 && i != values.size(); ++i) {
        double d = 0;
        if (!values[i].cast(d) || !(d == d)) continue;
        *sides[i] = static_cast<std::int32_t>(std::clamp<double>(d, std::numeric_limits<std::int32_t>::min(),
                                                                std::numeric_limits<std::int32_t>::max()));
    }
    return pair;
}

std::int32_t larger(std::int32_t length, std::int32_t more) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t(length) + more, max_length * 4));
}

struct element_t {
    extents_t extents;
    place_data_t placed;
    void measure(extents_t& result) { result = extents; }
    void place(const place_data_t& place_data) { placed = place_data; }
};

struct view_t {
    vesp_t engine;
    std::deque<element_t> elements;
    std::deque<poly<placeable>> placeables; // the engine keeps pointers to these

    std::any add(const std::any& parent, const dictionary_t& parameters) {
        element_t& element = elements.emplace_back();
        auto& horizontal = element.extents.horizontal();
        auto& vertical = element.extents.vertical();
        horizontal.length_m = length_of(parameters, "width");
        vertical.length_m = length_of(parameters, "height");
        horizontal.guide_set_m = guides_of(parameters, "guides", horizontal.length_m);
        vertical.guide_set_m = guides_of(parameters, "baselines", vertical.length_m);
        horizontal.frame_m = pair_of(parameters, "frame");
        vertical.frame_m = pair_of(parameters, "vertical_frame");
        horizontal.outset_m = pair_of(parameters, "outset");
        vertical.outset_m = pair_of(parameters, "vertical_outset");
        poly<placeable>& holder = placeables.emplace_back(&element);
        const auto* under = std::any_cast<vesp_t::iterator>(&parent);
        const vesp_t::iterator node =
            layout_host::add_element(engine, under ? *under : vesp_t::iterator(), {}, parameters, holder);
        return node->geometry_m.placement_m != place_leaf ? std::any(node) : parent;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > fuzz_support::max_input) return -1;
    std::istringstream in(fuzz_support::text_of(data, size));

    layout_host::host_t host;
    sheet_t& sheet = host.sheet;
    sheet.machine_m.set_variable_lookup([&sheet](name_t name) { return find_layout_constant(sheet, name); });
    view_t view;
    const add_view_t add_view = [&view](const std::any& parent, name_t, const dictionary_t& parameters) {
        return view.add(parent, parameters);
    };
    try {
        host.parse(in, line_position_t("fuzz"), add_view);
    } catch (const std::exception&) {
        // The elements made before the error stay in the tree: lay those out too.
    }
    if (view.elements.empty()) return 0;

    for (const auto options : {vesp_t::evaluate_nested, vesp_t::evaluate_flat}) {
        try {
            const auto natural = view.engine.adjust(options, 0, 0);
            view.engine.evaluate(options, larger(natural.first, 37), larger(natural.second, 53));
        } catch (const std::exception&) {
        }
    }
    return 0;
}
