/*
 * Checks how modifier names become bit masks, and how the toolkit's key flags convert to such
 * masks and back. The name cases pass a value to value_to_modifiers, either a single name or an
 * array built by Names, and the failing ones compare the exception type and mostly the full
 * message. The flag cases call the toolkit functions directly and share nothing with the name
 * cases but the kind of mask.
 */
#include <qelmorrinvesp/Modifiers.h>

#include <brantel/array.hpp>
#include <brantel/name.hpp>
#include <brantel/string.hpp>

#include <gtest/gtest.h>

#include "messages.hpp"

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <string>
#include <vector>

namespace {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::name_t;
using brantel::value_to_modifiers;

// An empty list gives an empty array, which is valid input and converts to 0.
any_regular_t Names(const std::vector<const char*>& names) {
    array_t array;
    for (const char* n : names) array.push_back(any_regular_t(name_t(n)));
    return any_regular_t(std::move(array));
}

struct NameCase {
    const char* name;
    unsigned bits;
};

// Joined names carry the union of their parts: optctlcmd is 12 + 48 + 128 = 188.
const NameCase kModifierNames[] = {
    {"option", 12}, {"command", 128}, {"control", 48},  {"shift", 3},
    {"cmd", 128},   {"ctl", 48},      {"ctlcmd", 176},  {"opt", 12},
    {"optcmd", 140}, {"optctl", 60},  {"optctlcmd", 188},
};

TEST(ModifierNames, EachNameGivesItsBits) {
    for (const NameCase& c : kModifierNames) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(value_to_modifiers(any_regular_t(name_t(c.name))), c.bits);
    }
}

TEST(ModifierNames, ArraysJoinTheBitsOfTheirNames) {
    EXPECT_EQ(value_to_modifiers(Names({"shift", "cmd"})), 131u);
    // The bits are joined with OR, not added: opt (12) is already inside optctl (60), so with
    // shift (3) the result is 63, where a sum would give 75.
    EXPECT_EQ(value_to_modifiers(Names({"opt", "optctl", "shift"})), 63u);
    EXPECT_EQ(value_to_modifiers(Names({})), 0u);
}

std::string BadCastMessage(const any_regular_t& value) {
    return test::message_of<brantel::bad_cast>([&] { value_to_modifiers(value); });
}

TEST(ModifierNames, OtherValuesRaiseBadCast) {
    EXPECT_EQ(BadCastMessage(any_regular_t(2.0)),
              "bad_cast: double -> vector:version_1:brantel<any_regular_t:version_1:brantel>");
    EXPECT_EQ(BadCastMessage(any_regular_t(brantel::string_t("shift"))),
              "bad_cast: string_t:version_1:brantel -> "
              "vector:version_1:brantel<any_regular_t:version_1:brantel>");
    // The valid name in front does not save the call. The failed cast is now that of the element,
    // so the message names name_t as its target and not the vector.
    array_t mixed;
    mixed.push_back(any_regular_t(name_t("shift")));
    mixed.push_back(any_regular_t(true));
    EXPECT_EQ(BadCastMessage(any_regular_t(std::move(mixed))),
              "bad_cast: bool -> name_t:version_1:brantel");
}

TEST(ModifierNames, UnknownNamesRaiseInvalidArgument) {
    // Names are case-sensitive, and the empty name is an error although the empty array is not.
    for (const char* name : {"Shift", "alt", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(test::message_of<std::invalid_argument>([&] { value_to_modifiers(any_regular_t(name_t(name))); }),
                  std::string("unknown modifier: ") + name);
    }
    EXPECT_THROW(value_to_modifiers(Names({"cmd", "meta"})), std::invalid_argument);
}

// The toolkit's key flags: each flag gives its bits; both names of the conversion are the
// one function.
TEST(ModifierFlags, EachFlagGivesItsBitsUnderBothNames) {
    EXPECT_EQ(&qelmorrinvesp::ModifierFlagsToKeyFlags, &qelmorrinvesp::ModKeyFlagsToModifiers);
    // Combined flags give combined bits: 0x12 is 0x02 | 0x10, so 0x03 | 0x0C = 0x0F. The three
    // high bits, 0xE0, give nothing.
    const std::pair<unsigned, unsigned> cases[] = {
        {0x00, 0x00}, {0x01, 0x30}, {0x02, 0x03}, {0x04, 0x80}, {0x08, 0x40},
        {0x10, 0x0C}, {0x1F, 0xFF}, {0xE0, 0x00}, {0x12, 0x0F},
    };
    for (const auto& [flags, bits] : cases) {
        const auto flag = static_cast<std::uint8_t>(flags);
        EXPECT_EQ(static_cast<unsigned>(qelmorrinvesp::ModifierFlagsToKeyFlags(flag)), bits) << "flags " << flags;
        // Only the five low flags survive the round trip, hence the mask: 0xE0 comes back as 0.
        EXPECT_EQ(qelmorrinvesp::ModifiersToModKeyFlags(bits), flags & 0x1F) << "flags " << flags;
    }
}

} // namespace
