#ifndef QELMORRINVESP_UI_VESPPARAMETERPARSERS_H
#define QELMORRINVESP_UI_VESPPARAMETERPARSERS_H

// Readers of widget parameters that several adapters share: the states of a button, the
// images of a control's interaction states and the unit list of a numeric edit; two
// comparisons of dictionaries and the toolkit's modifier-key flags as modifier bits.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/Modifiers.h>
#include <qelmorrinvesp/NumberFormat.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/name.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qelmorrinvesp {

/// A parameter of a layout element that holds a value of another type than its key takes,
/// or names a cell whose value the element cannot show: a brantel::bad_cast whose text names
/// the key (and the types, or the cell), and the element's keyword once the widget factory
/// has added it: `static_text: "name" must be a string, not a number`.
class QELMORRINVESP_API parameter_type_error : public brantel::bad_cast {
public:
    parameter_type_error(brantel::name_t key, const brantel::type_info_t& wanted, const brantel::type_info_t& found);
    /// The cell that the key names holds a value the element cannot show; `cause` is the
    /// text of the failed cast: `slider: the cell "v" of "bind" holds a value the element
    /// cannot show (bad_cast: string -> double)`.
    parameter_type_error(brantel::name_t key, brantel::name_t cell, const char* cause);
    /// Puts the element's keyword before the text (once).
    void set_keyword(brantel::name_t keyword);
    const char* what() const noexcept override { return message_m.c_str(); }

private:
    std::string message_m;
    bool has_keyword_m = false;
};

/// A type named for a layout author: "a number", "a string", "a name", "a bool", "an
/// array", "a dictionary", "empty", else the type's own name.
QELMORRINVESP_API std::string DescribeParameterType(const brantel::type_info_t& type);

/// The value of the key as a T: null when the key is missing, parameter_type_error when it
/// holds another type.
template <class T>
const T* ParameterAs(const brantel::dictionary_t& parameters, brantel::name_t key) {
    const auto found = parameters.find(key);
    if (found == parameters.end()) return nullptr;
    if (found->second.type_info() != brantel::type_info<T>())
        throw parameter_type_error(key, brantel::type_info<T>(), found->second.type_info());
    return &found->second.template cast<T>();
}

/// One state of a button.
struct ButtonStateEntry {
    using fire_function_t = std::function<void(const brantel::any_regular_t& value, const brantel::dictionary_t& contributing)>;

    std::string name;                  // the caption
    brantel::dictionary_t image_states; // state name -> image name
    std::string alt;                   // the tooltip
    std::uint32_t modifier_set = 0;    // brantel::modifiers_t bits that select the state
    fire_function_t fire;              // installed by the button's factory
    brantel::name_t action;
    brantel::name_t bind;
    brantel::name_t bind_output;
    brantel::any_regular_t value;
    brantel::dictionary_t contributing; // the contributing values of the bound cell, at run time
};

/// A button's states; the first is its default state.
using ButtonStateList = std::vector<ButtonStateEntry>;

/// `result` becomes `defaults` read over by the button keys of `parameters` ("name",
/// "image", "alt", "bind", "bind_output", "action", "value", and "modifiers" or else
/// "modifier_set", whose bits are added to the inherited ones). Keys holding another
/// type than theirs are passed over. An unknown modifier name raises
/// std::invalid_argument, a modifier value that is neither a name nor an array of names
/// brantel::bad_cast. Returns `result`.
QELMORRINVESP_API ButtonStateEntry& ParseButtonStateSet(ButtonStateEntry& result, const brantel::dictionary_t& parameters,
                                                        const ButtonStateEntry& defaults);

/// The default state: the first. std::runtime_error when there is none.
QELMORRINVESP_API ButtonStateList::iterator GetDefaultButtonState(ButtonStateList& states);
QELMORRINVESP_API ButtonStateList::const_iterator GetDefaultButtonState(const ButtonStateList& states);

/// The first state whose modifier set holds every bit of `relevant & current`, or the
/// end of the list when none does.
QELMORRINVESP_API ButtonStateList::iterator FindButtonStateForModifiers(ButtonStateList& states,
                                                                        std::uint32_t relevant, std::uint32_t current);
QELMORRINVESP_API ButtonStateList::const_iterator FindButtonStateForModifiers(const ButtonStateList& states,
                                                                              std::uint32_t relevant,
                                                                              std::uint32_t current);

/// Reads "image" into an image-state set: a dictionary replaces the set, any other value
/// is stored under "normal". Returns whether the set is then complete
/// (ParseImageStateSet); false, and the set unchanged, without "image".
QELMORRINVESP_API bool ParseImageParameter(const brantel::dictionary_t& parameters, brantel::dictionary_t& image_states);

/// Completes an image-state set: every one of the eight states that holds no text gets
/// the text of the state it falls back to. False, and nothing changed, when "normal"
/// holds no text.
QELMORRINVESP_API bool ParseImageStateSet(brantel::dictionary_t& image_states);

/// The unit list of a numeric edit.
using UnitList = std::vector<qelmorrinvesp::TrlStdEditNumberUnitInfo>;

/// Appends the units of `parameters` to `units`: the elements of "units" read over the
/// unit keys at the top level, or without "units" that top-level unit alone. Units bound
/// to one cell share the index of the first of them. brantel::bad_cast when "units" is
/// not an array or an element of it not a dictionary.
QELMORRINVESP_API void ParseUnits(const brantel::dictionary_t& parameters, UnitList& units);

/// True when a key of `a` is also a key of `b` with another value.
QELMORRINVESP_API bool AnyCommonKeyDiffers(const brantel::dictionary_t& a, const brantel::dictionary_t& b);

/// True when every entry of `b` is in `a` with an equal value.
QELMORRINVESP_API bool DictionaryContains(const brantel::dictionary_t& a, const brantel::dictionary_t& b);

} // namespace qelmorrinvesp

#endif
