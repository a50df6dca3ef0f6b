/*
 * Turns the parameter dictionaries of layout elements into button states, image sets and unit
 * lists, and words the errors for values of the wrong type. ParseButtonStateSet lays parameters
 * over a set of defaults and passes images through ParseImageParameter, which leaves the filling
 * of missing states to ParseImageStateSet. ParseUnits uses the element's own parameters as the
 * base of each listed unit. The remaining functions pick a button state or compare two
 * dictionaries without changing them.
 */
#include <qelmorrinvesp/UI_VespParameterParsers.h>

#include <brantel/array.hpp>
#include <brantel/string.hpp>

#include <stdexcept>

namespace qelmorrinvesp {

parameter_type_error::parameter_type_error(brantel::name_t key, const brantel::type_info_t& wanted,
                                           const brantel::type_info_t& found)
    : message_m(std::string("\"") + key.c_str() + "\" must be " + DescribeParameterType(wanted) + ", not " +
                DescribeParameterType(found)) {}

parameter_type_error::parameter_type_error(brantel::name_t key, brantel::name_t cell, const char* cause)
    : message_m(std::string("the cell \"") + cell.c_str() + "\" of \"" + key.c_str() +
                "\" holds a value the element cannot show (" + cause + ")") {}

// The first keyword stays: later calls return early, so handlers further out cannot add a second
// prefix.
void parameter_type_error::set_keyword(brantel::name_t keyword) {
    if (has_keyword_m) return;
    has_keyword_m = true;
    message_m = std::string(keyword.c_str()) + ": " + message_m;
}

std::string DescribeParameterType(const brantel::type_info_t& type) {
    using brantel::type_info;
    if (type == type_info<double>()) return "a number";
    if (type == type_info<brantel::string_t>()) return "a string";
    if (type == type_info<brantel::name_t>()) return "a name";
    if (type == type_info<bool>()) return "a bool";
    if (type == type_info<brantel::array_t>()) return "an array";
    if (type == type_info<brantel::dictionary_t>()) return "a dictionary";
    if (type == type_info<brantel::empty_t>()) return "empty";
    return brantel::type_name(type);
}

namespace {

using brantel::static_name_t;

const static_name_t key_name("name");
const static_name_t key_image("image");
const static_name_t key_alt("alt");
const static_name_t key_bind("bind");
const static_name_t key_bind_output("bind_output");
const static_name_t key_action("action");
const static_name_t key_value("value");
const static_name_t key_modifiers("modifiers");
const static_name_t key_modifier_set("modifier_set");
const static_name_t key_units("units");

const static_name_t state_normal("normal");
const static_name_t state_rollover("rollover");
const static_name_t state_down("down");
const static_name_t state_down_rollover("down_rollover");
const static_name_t state_dark_normal("dark_normal");
const static_name_t state_dark_rollover("dark_rollover");
const static_name_t state_dark_down("dark_down");
const static_name_t state_dark_down_rollover("dark_down_rollover");

// A state without a text of its own takes the text of the state it falls back to, in
// the order of the rows, so that a fallback may be a state resolved just before.
struct fallback_t {
    brantel::name_t state;
    brantel::name_t from;
};
const fallback_t light_fallbacks[] = {
    {state_rollover, state_normal},
    {state_down, state_normal},
    {state_down_rollover, state_down},
};
// When "dark_normal" has a text of its own.
const fallback_t dark_fallbacks[] = {
    {state_dark_rollover, state_dark_normal},
    {state_dark_down, state_dark_normal},
    {state_dark_down_rollover, state_dark_down},
};
// Otherwise the dark states follow the light ones.
const fallback_t dark_from_light_fallbacks[] = {
    {state_dark_normal, state_normal},
    {state_dark_rollover, state_rollover},
    {state_dark_down, state_down},
    {state_dark_down_rollover, state_dark_down},
};

bool HasText(const brantel::dictionary_t& set, brantel::name_t state) {
    brantel::string_t text;
    return brantel::get_value(set, state, text);
}

// A state filled by one row counts as having text for the rows after it. With only "normal" = a
// and "down" = b, "rollover" becomes a and "down_rollover" becomes b; the four dark states then
// follow as a, a, b and b.
template <std::size_t N>
void ApplyFallbacks(brantel::dictionary_t& set, const fallback_t (&rows)[N]) {
    for (const fallback_t& row : rows) {
        if (HasText(set, row.state)) continue;
        brantel::string_t text;
        brantel::get_value(set, row.from, text);
        set[row.state] = brantel::any_regular_t(std::move(text));
    }
}

} // namespace

// Works on a copy of the defaults and assigns it at the end, so an exception on the way leaves
// result as it was, and result may be the same object as defaults.
ButtonStateEntry& ParseButtonStateSet(ButtonStateEntry& result, const brantel::dictionary_t& parameters,
                                      const ButtonStateEntry& defaults) {
    ButtonStateEntry state(defaults);
    brantel::get_value(parameters, key_name, state.name);
    ParseImageParameter(parameters, state.image_states);
    brantel::get_value(parameters, key_alt, state.alt);
    brantel::get_value(parameters, key_bind, state.bind);
    brantel::get_value(parameters, key_bind_output, state.bind_output);
    brantel::get_value(parameters, key_action, state.action);
    brantel::get_value(parameters, key_value, state.value);
    brantel::any_regular_t modifiers;
    // "modifier_set" is read only when "modifiers" yields nothing. The bits are added to those of
    // the defaults: 1 from the defaults and 2 from here give 3, so parameters cannot clear a
    // default modifier.
    if (brantel::get_value(parameters, key_modifiers, modifiers) ||
        brantel::get_value(parameters, key_modifier_set, modifiers))
        state.modifier_set |= brantel::value_to_modifiers(modifiers);
    result = std::move(state);
    return result;
}

// The first state is the default, so the order of the list matters; an empty list throws instead
// of giving end().
ButtonStateList::iterator GetDefaultButtonState(ButtonStateList& states) {
    if (states.empty()) throw std::runtime_error("No default state specified for button");
    return states.begin();
}

ButtonStateList::const_iterator GetDefaultButtonState(const ButtonStateList& states) {
    return GetDefaultButtonState(const_cast<ButtonStateList&>(states));
}

// Returns the first state whose modifiers include each pressed modifier that is relevant. With
// relevant 3 and current 6, wanted is 2, so a state with 2 or 3 matches. With no relevant bit
// pressed, wanted is 0 and the first state matches, whatever its modifiers; an empty list gives
// end().
ButtonStateList::iterator FindButtonStateForModifiers(ButtonStateList& states, std::uint32_t relevant,
                                                      std::uint32_t current) {
    const std::uint32_t wanted = relevant & current;
    for (auto i = states.begin(); i != states.end(); ++i)
        if ((i->modifier_set & wanted) == wanted) return i;
    return states.end();
}

ButtonStateList::const_iterator FindButtonStateForModifiers(const ButtonStateList& states, std::uint32_t relevant,
                                                            std::uint32_t current) {
    return FindButtonStateForModifiers(const_cast<ButtonStateList&>(states), relevant, current);
}

bool ParseImageParameter(const brantel::dictionary_t& parameters, brantel::dictionary_t& image_states) {
    const auto image = parameters.find(key_image);
    if (image == parameters.end()) return false;
    brantel::dictionary_t images;
    // A dictionary replaces the whole set, while a single value replaces just "normal" and leaves
    // the other states in place.
    if (image->second.cast(images)) image_states = std::move(images);
    else image_states[state_normal] = image->second;
    return ParseImageStateSet(image_states);
}

bool ParseImageStateSet(brantel::dictionary_t& image_states) {
    if (!HasText(image_states, state_normal)) return false;
    ApplyFallbacks(image_states, light_fallbacks);
    if (HasText(image_states, state_dark_normal)) ApplyFallbacks(image_states, dark_fallbacks);
    else ApplyFallbacks(image_states, dark_from_light_fallbacks);
    return true;
}

namespace {

// A unit shows value × factor: a factor of 0 would show every value as the offset and
// divide by zero on the way back.
void CheckScale(const qelmorrinvesp::TrlStdEditNumberUnitInfo& unit) {
    if (unit.scale_factor == 0.0)
        throw std::logic_error("unit '" + unit.name + "': the scale factor must not be 0");
}

} // namespace

void ParseUnits(const brantel::dictionary_t& parameters, UnitList& units) {
    // Without a list the base itself becomes the unit. With one it only supplies defaults and its
    // own scale factor goes unchecked, since each listed unit is checked after it has been merged
    // with the base.
    const qelmorrinvesp::TrlStdEditNumberUnitInfo base = brantel::unit_from_dictionary(parameters, qelmorrinvesp::TrlStdEditNumberUnitInfo());
    const auto list = parameters.find(key_units);
    if (list == parameters.end()) {
        CheckScale(base);
        units.push_back(base);
        return;
    }
    const brantel::array_t& elements = list->second.cast<brantel::array_t>();
    std::int32_t index = 0;
    for (const brantel::any_regular_t& element : elements) {
        qelmorrinvesp::TrlStdEditNumberUnitInfo unit = brantel::unit_from_dictionary(element.cast<brantel::dictionary_t>(), base);
        CheckScale(unit);
        unit.index = index;
        // Units with the same bind share the slot of the first of them: starting from an empty
        // list, the binds a, b, a get the indexes 0, 1, 2 and the slots 0, 1, 0.
        unit.value_slot = index;
        for (const qelmorrinvesp::TrlStdEditNumberUnitInfo& earlier : units) {
            if (earlier.bind == unit.bind) {
                unit.value_slot = earlier.value_slot;
                break;
            }
        }
        units.push_back(std::move(unit));
        ++index;
    }
}

// Keys found in just one dictionary are ignored: {x: 1, y: 2} against {x: 1, z: 3} gives false,
// and so do two dictionaries without a common key.
bool AnyCommonKeyDiffers(const brantel::dictionary_t& a, const brantel::dictionary_t& b) {
    for (const auto& entry : a) {
        const auto other = b.find(entry.first);
        if (other != b.end() && other->second != entry.second) return true;
    }
    return false;
}

// Here a key of b that is missing from a counts as a mismatch, unlike above; extra keys in a do
// not, and an empty b is always contained.
bool DictionaryContains(const brantel::dictionary_t& a, const brantel::dictionary_t& b) {
    for (const auto& entry : b) {
        const auto other = a.find(entry.first);
        if (other == a.end() || other->second != entry.second) return false;
    }
    return true;
}

} // namespace qelmorrinvesp
