#ifndef QELMORRINVESP_MODIFIERS_H
#define QELMORRINVESP_MODIFIERS_H

#include <qelmorrinvesp/Export.h>

#include <brantel/any_regular.hpp>

namespace brantel {

/// Modifier keys held with a key, as bits combined by bitwise or. Shift, option and
/// control each take two bits.
enum modifiers_t : unsigned {
    modifiers_none = 0x00,
    modifiers_shift = 0x03,
    modifiers_option = 0x0C,
    modifiers_control = 0x30,
    modifiers_caps_lock = 0x40, // reported by the toolkit; no modifier name sets it
    modifiers_command = 0x80,
};

constexpr modifiers_t operator|(modifiers_t a, modifiers_t b) {
    return static_cast<modifiers_t>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr modifiers_t operator&(modifiers_t a, modifiers_t b) {
    return static_cast<modifiers_t>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr modifiers_t& operator|=(modifiers_t& a, modifiers_t b) { return a = a | b; }

/// The modifier bits that a widget parameter names: a modifier name, or an array of
/// names whose bits are joined. A value of another kind raises brantel::bad_cast; a
/// name outside the table raises std::invalid_argument "unknown modifier: " + name.
QELMORRINVESP_API modifiers_t value_to_modifiers(const any_regular_t& value);

} // namespace brantel

#endif
