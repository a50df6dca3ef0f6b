#ifndef QELMORRINVESP_UI_VESPVALUETYPES_H
#define QELMORRINVESP_UI_VESPVALUETYPES_H

// Value types that cells hold because of the bridge's adapters, beside the value model's
// own: what a scroll bar reports (a pair of floats), what a lock button reports (the
// toolkit's button value), and the pointers in which key handlers name what they belong
// to. Each is kept in the value itself and owns nothing; its type record is that of an
// unnamed type (a pointer's record is named "pointer" and carries the pointed-to type).

#include <brantel/any_regular.hpp>

#include <qelui/controls/UI_Controls.h>
#include <qelui/ui/UI_Node.h>

#include <type_traits>
#include <utility>

namespace qelmorrinvesp {

/// A scroll bar's value: its position and its page size.
using FloatPair = std::pair<float, float>;

using ButtonValue = qelui::controls::ButtonValue;

/// What a key handler of a host widget belongs to.
using NodePointer = qelui::ui::UI_Node*;
/// What a key handler of a button belongs to.
using ButtonPointer = qelui::controls::UI_Button*;

namespace implementation {
template <class T>
constexpr bool fits_a_value = sizeof(T) <= 8 && std::is_nothrow_move_constructible_v<T> &&
                              std::is_trivially_destructible_v<T> && std::is_copy_constructible_v<T>;
} // namespace implementation

static_assert(implementation::fits_a_value<FloatPair>);
static_assert(implementation::fits_a_value<ButtonValue> && sizeof(ButtonValue) == 4);
static_assert(implementation::fits_a_value<NodePointer> && implementation::fits_a_value<ButtonPointer>);

} // namespace qelmorrinvesp

#endif
