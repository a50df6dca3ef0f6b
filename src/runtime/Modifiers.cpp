/*
 * Translates modifier keys between three forms: brantel names, brantel modifier bits and the
 * toolkit's one-byte key flags. Names are turned into bits through one constant table, and a value
 * may hold a single name or an array of them, whose bits are joined. A second constant table links
 * bits and flags and is walked in both directions, so the two conversions stay in step when a row
 * changes.
 */
#include <qelmorrinvesp/Modifiers.h>

#include <brantel/array.hpp>
#include <brantel/name.hpp>

#include <stdexcept>
#include <string>

namespace brantel {
namespace {

struct modifier_name_t {
    static_name_t name;
    modifiers_t bits;
};

// Several names may map to the same bits, and a joined name such as "optcmd" carries the bits of
// both keys. Caps lock has no row here, although the flag table below knows it.
const modifier_name_t modifier_names[] = {
    {static_name_t("option"), modifiers_option},
    {static_name_t("command"), modifiers_command},
    {static_name_t("control"), modifiers_control},
    {static_name_t("shift"), modifiers_shift},
    {static_name_t("cmd"), modifiers_command},
    {static_name_t("ctl"), modifiers_control},
    {static_name_t("ctlcmd"), modifiers_control | modifiers_command},
    {static_name_t("opt"), modifiers_option},
    {static_name_t("optcmd"), modifiers_option | modifiers_command},
    {static_name_t("optctl"), modifiers_option | modifiers_control},
    {static_name_t("optctlcmd"), modifiers_option | modifiers_control | modifiers_command},
};

modifiers_t name_to_modifiers(name_t name) {
    for (const modifier_name_t& row : modifier_names) {
        if (row.name == name) return row.bits;
    }
    // An unknown name throws instead of counting as no modifier, so one bad element makes a whole
    // array fail.
    throw std::invalid_argument(std::string("unknown modifier: ") + name.c_str());
}

} // namespace

// Whatever is not a name must be an array of names. An empty array gives modifiers_none, and a
// repeated name changes nothing because the bits are joined with OR: "shift" and "optcmd" together
// give shift, option and command.
modifiers_t value_to_modifiers(const any_regular_t& value) {
    if (value.is<name_t>()) return name_to_modifiers(value.cast<name_t>());
    modifiers_t bits = modifiers_none;
    for (const any_regular_t& element : value.cast<array_t>()) {
        bits |= name_to_modifiers(element.cast<name_t>());
    }
    return bits;
}

} // namespace brantel

namespace qelmorrinvesp {
namespace {

// The toolkit's modifier-key flags and the modifier bits each stands for.
struct modifier_flag_t {
    std::uint8_t flag;
    brantel::modifiers_t modifiers;
};
const modifier_flag_t modifier_flags[] = {
    {0x01, brantel::modifiers_control},
    {0x02, brantel::modifiers_shift},
    {0x04, brantel::modifiers_command},
    {0x08, brantel::modifiers_caps_lock},
    {0x10, brantel::modifiers_option},
};

} // namespace

// Flags without a row are dropped. For example 0x05 matches the rows 0x01 and 0x04 and gives
// control and command.
brantel::modifiers_t ModKeyFlagsToModifiers(std::uint8_t flags) {
    brantel::modifiers_t result = brantel::modifiers_none;
    for (const modifier_flag_t& row : modifier_flags)
        if (flags & row.flag) result |= row.modifiers;
    return result;
}

std::uint8_t ModifiersToModKeyFlags(std::uint32_t modifiers) {
    std::uint8_t result = 0;
    for (const modifier_flag_t& row : modifier_flags)
        if (modifiers & row.modifiers) result = static_cast<std::uint8_t>(result | row.flag); // flags of one byte
    return result;
}

} // namespace qelmorrinvesp
