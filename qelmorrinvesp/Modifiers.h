#ifndef QELMORRINVESP_MODIFIERS_H
#define QELMORRINVESP_MODIFIERS_H

#include <qelmorrinvesp/Export.h>

#include <brantel/any_regular.hpp>

#include <cstdint>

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

namespace qelmorrinvesp {

/// The toolkit's modifier-key flags of an event (control 0x01, shift 0x02, command 0x04,
/// caps lock 0x08, option 0x10) as modifier bits; other flags give none.
QELMORRINVESP_API brantel::modifiers_t ModKeyFlagsToModifiers(std::uint8_t flags);
/// The same function under the name the key-handler path knows it by.
inline constexpr auto& ModifierFlagsToKeyFlags = ModKeyFlagsToModifiers;
/// Modifier bits as the toolkit's flags: a flag is set when any bit of its group is.
QELMORRINVESP_API std::uint8_t ModifiersToModKeyFlags(std::uint32_t modifiers);

} // namespace qelmorrinvesp

#endif
