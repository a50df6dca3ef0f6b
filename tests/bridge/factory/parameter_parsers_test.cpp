// The shared readers of widget parameters: button states, image states, unit lists,
// the dictionary comparisons and the toolkit's modifier flags.
#include <qelmorrinvesp/UI_VespParameterParsers.h>

#include "values.hpp"
#include "messages.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace holders_test;
using brantel::dictionary_t;
using qelmorrinvesp::ButtonStateEntry;
using qelmorrinvesp::ButtonStateList;

// Expected lists in the tests follow this order: four light states, then their dark counterparts
// four places later. Reordering the names would break every such list.
const char* const kStates[] = {"normal",     "rollover",      "down",      "down_rollover",
                               "dark_normal", "dark_rollover", "dark_down", "dark_down_rollover"};

// The eight states of a set, "<none>" where a state holds no text.
std::vector<std::string> States(const dictionary_t& set) {
    std::vector<std::string> out;
    for (const char* s : kStates) out.push_back(TextAt(set, s));
    return out;
}

TEST(ImageStates, CompletionFallsBackStateByState) {
    struct Case {
        const char* name;
        dictionary_t given;
        bool complete;
        std::vector<std::string> states; // in the order of kStates
    };
    // A missing light state follows normal, except that down_rollover follows down, not rollover.
    // A missing dark state follows dark_normal when that was given, otherwise its light
    // counterpart. With n, r and k given for normal, rollover and dark_normal, dark_rollover is
    // therefore k, not r; without k it is r.
    const Case cases[] = {
        {"normal alone", Dict({{"normal", Text("a")}}), true, {"a", "a", "a", "a", "a", "a", "a", "a"}},
        {"down given", Dict({{"normal", Text("n")}, {"down", Text("d")}}), true,
         {"n", "n", "d", "d", "n", "n", "d", "d"}},
        {"dark normal given", Dict({{"normal", Text("n")}, {"rollover", Text("r")}, {"dark_normal", Text("k")}}), true,
         {"n", "r", "n", "n", "k", "k", "k", "k"}},
        {"dark follows light", Dict({{"normal", Text("n")}, {"rollover", Text("r")}, {"down", Text("d")}}), true,
         {"n", "r", "d", "d", "n", "r", "d", "d"}},
        {"a number is no text", Dict({{"normal", Text("n")}, {"rollover", Number(5)}}), true,
         {"n", "n", "n", "n", "n", "n", "n", "n"}},
        {"no normal", Dict({{"rollover", Text("r")}}), false,
         {"<none>", "r", "<none>", "<none>", "<none>", "<none>", "<none>", "<none>"}},
        {"normal a name", Dict({{"normal", Name("n")}}), false,
         {"<none>", "<none>", "<none>", "<none>", "<none>", "<none>", "<none>", "<none>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsing fills the set in place, so it works on a copy and the given set remains for the
        // comparison below.
        dictionary_t set = c.given;
        EXPECT_EQ(qelmorrinvesp::ParseImageStateSet(set), c.complete);
        EXPECT_EQ(States(set), c.states);
        if (!c.complete) {
            EXPECT_EQ(set, c.given);
        }
    }
}

TEST(ImageStates, ImageParameterReplacesOrFillsNormal) {
    dictionary_t set = Dict({{"normal", Text("old")}, {"down", Text("d")}});
    // Without an image key the call reports false and must not touch the set, not even to complete
    // it.
    EXPECT_FALSE(qelmorrinvesp::ParseImageParameter(Dict({{"other", Text("x")}}), set));
    EXPECT_EQ(set, Dict({{"normal", Text("old")}, {"down", Text("d")}}));

    // A text takes the place of normal alone and the set is then completed: down keeps its d and
    // passes it on to down_rollover and the two dark down states, while the rest become a.
    EXPECT_TRUE(qelmorrinvesp::ParseImageParameter(Dict({{"image", Text("a")}}), set));
    EXPECT_EQ(States(set), (std::vector<std::string>{"a", "a", "d", "d", "a", "a", "d", "d"}));

    // A dictionary drops what the set held.
    EXPECT_TRUE(qelmorrinvesp::ParseImageParameter(Dict({{"image", any_regular_t(Dict({{"normal", Text("b")}}))}}), set));
    EXPECT_EQ(States(set), (std::vector<std::string>{"b", "b", "b", "b", "b", "b", "b", "b"}));

    // A name goes under "normal" as it is; the set is then not complete.
    dictionary_t named;
    EXPECT_FALSE(qelmorrinvesp::ParseImageParameter(Dict({{"image", Name("n")}}), named));
    EXPECT_EQ(named, Dict({{"normal", Name("n")}}));
}

// Starts from a fresh entry, so the returned state depends on the parameters and defaults alone.
ButtonStateEntry Parse(const dictionary_t& parameters, const ButtonStateEntry& defaults = {}) {
    ButtonStateEntry result;
    return qelmorrinvesp::ParseButtonStateSet(result, parameters, defaults);
}

TEST(ButtonStates, ItemsInheritTheButtonsOwnState) {
    int fired = 0;
    ButtonStateEntry own_defaults;
    // The callback is supplied through the defaults, not through a parameter. It has to pass
    // through the button's own state into the item, which the counter confirms at the end.
    own_defaults.fire = [&](const any_regular_t&, const dictionary_t&) { ++fired; };
    const ButtonStateEntry own = Parse(Dict({{"name", Text("OK")},
                                             {"image", Text("a")},
                                             {"alt", Text("tip")},
                                             {"bind", Name("cell")},
                                             {"action", Name("ok")},
                                             {"value", Number(1)},
                                             {"modifiers", Name("command")}}),
                                       own_defaults);

    // A name where a text is wanted, or a text where a name is wanted, counts as absent, so the
    // item keeps the inherited name and action. The value takes whatever type it is given, so the
    // text v replaces the number 1.
    const ButtonStateEntry item = Parse(Dict({{"image", Text("b")},
                                              {"name", Name("not a text")},
                                              {"action", Text("not a name")},
                                              {"value", Text("v")},
                                              {"modifiers", Name("shift")}}),
                                        own);
    EXPECT_EQ(item.name, "OK");
    EXPECT_EQ(item.alt, "tip");
    EXPECT_EQ(item.bind, brantel::name_t("cell"));
    EXPECT_EQ(item.action, brantel::name_t("ok"));
    EXPECT_EQ(item.value, Text("v"));
    // Modifiers add to the inherited ones instead of replacing them. Shift and option together
    // give 0x0F below, so the 0x80 in this result can only come from the button's command.
    EXPECT_EQ(item.modifier_set, 0x83u);
    // The button's own set was already completed with a in all eight states. The item's b
    // therefore replaces normal only, and the other states no longer follow it.
    EXPECT_EQ(States(item.image_states), (std::vector<std::string>{"b", "a", "a", "a", "a", "a", "a", "a"}));
    ASSERT_TRUE(item.fire);
    item.fire(any_regular_t(), dictionary_t());
    EXPECT_EQ(fired, 1);

    // "modifier_set" counts only without "modifiers".
    EXPECT_EQ(Parse(Dict({{"modifier_set", any_regular_t(Array({Name("shift"), Name("option")}))}})).modifier_set, 0x0Fu);
    EXPECT_EQ(Parse(Dict({{"modifiers", Name("control")}, {"modifier_set", Name("shift")}})).modifier_set, 0x30u);
}

TEST(ButtonStates, ABadModifierLeavesTheResultAlone) {
    ButtonStateEntry result = Parse(Dict({{"name", Text("kept")}}));
    // Built from the same parameters as result, this entry records what result must still hold
    // after both failing calls.
    const ButtonStateEntry fresh = Parse(Dict({{"name", Text("kept")}}));
    // The new name is valid in itself, yet it must not reach result, because the bad modifier in
    // the same dictionary makes the whole call fail.
    EXPECT_EQ(test::message_of<std::invalid_argument>([&] {
                  qelmorrinvesp::ParseButtonStateSet(result, Dict({{"name", Text("new")}, {"modifiers", Name("hyper")}}),
                                                     {});
              }),
              "unknown modifier: hyper");
    // A number has the wrong type for a modifier and raises bad_cast, unlike a name that is merely
    // unknown.
    EXPECT_THROW(qelmorrinvesp::ParseButtonStateSet(result, Dict({{"modifiers", Number(3)}}), {}), brantel::bad_cast);
    EXPECT_EQ(result.name, fresh.name);
    EXPECT_EQ(result.modifier_set, fresh.modifier_set);
    EXPECT_EQ(result.image_states, fresh.image_states);
}

TEST(ButtonStates, DefaultAndModifierSelection) {
    ButtonStateList none;
    EXPECT_EQ(test::message_of<std::runtime_error>([&] { qelmorrinvesp::GetDefaultButtonState(none); }),
              "No default state specified for button");

    ButtonStateList states(3);
    states[0].modifier_set = 0;
    states[1].modifier_set = brantel::modifiers_command;
    states[2].modifier_set = brantel::modifiers_shift;
    const std::uint32_t relevant = brantel::modifiers_command | brantel::modifiers_shift;
    struct Case {
        std::uint32_t relevant, current;
        int found; // index, or -1 for the end
    };
    // Modifiers outside the relevant set are ignored, and the remainder must match a state
    // exactly. Command and shift held together match no state when both are relevant, but if only
    // shift is relevant the remainder is shift and state 2 is found.
    const Case cases[] = {
        {relevant, 0, 0},
        {relevant, brantel::modifiers_option, 0}, // not relevant to the button
        {relevant, brantel::modifiers_command, 1},
        {relevant, brantel::modifiers_shift, 2},
        {relevant, brantel::modifiers_command | brantel::modifiers_shift, -1},
        {brantel::modifiers_shift, brantel::modifiers_command | brantel::modifiers_shift, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.relevant << " " << c.current);
        const auto found = qelmorrinvesp::FindButtonStateForModifiers(states, c.relevant, c.current);
        // The end iterator is tested first because it stands for no match, and its distance from
        // the start would read as index 3.
        EXPECT_EQ(found == states.end() ? -1 : found - states.begin(), c.found);
    }
    EXPECT_EQ(qelmorrinvesp::GetDefaultButtonState(states), states.begin());
}

TEST(Units, TopLevelKeysAreTheDefaultsOfEveryUnit) {
    qelmorrinvesp::UnitList units;
    qelmorrinvesp::ParseUnits(Dict({{"name", Text("px")}, {"decimal_places", Number(2)}}), units);
    // Without a units key the dictionary itself describes the single unit.
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0].name, "px");
    EXPECT_EQ(units[0].decimal_places, 2);
    EXPECT_EQ(units[0].index, 0);
    EXPECT_EQ(units[0].value_slot, 0);
    EXPECT_EQ(units[0].min_value, std::numeric_limits<double>::min()); // the smallest positive double, as kept

    units.clear();
    // An empty dictionary still yields one unit, whereas the empty units array further down yields
    // none: the presence of the key decides, not whether there is anything to read.
    qelmorrinvesp::ParseUnits(dictionary_t(), units);
    EXPECT_EQ(units.size(), 1u);

    units.clear();
    qelmorrinvesp::ParseUnits(Dict({{"units", any_regular_t(brantel::array_t())}}), units);
    EXPECT_TRUE(units.empty());
}

TEST(Units, UnitsOfOneCellShareAnIndex) {
    // A null bind leaves the key out altogether, so the unit can inherit a bind from the top
    // level.
    const auto unit = [](const char* name, const char* bind) {
        dictionary_t d = Dict({{"name", Text(name)}});
        if (bind) d[brantel::name_t("bind")] = Name(bind);
        return any_regular_t(d);
    };
    struct Case {
        const char* name;
        dictionary_t parameters;
        std::vector<int> shared;
    };
    // Units bound to the same cell get the same value slot, while index remains the position in
    // the list: in a b a the third unit has index 2 but slot 0. Units without any bind share slot
    // 0 too, and an inherited a counts like one written in the unit.
    const Case cases[] = {
        {"a b a", Dict({{"units", any_regular_t(Array({unit("1", "a"), unit("2", "b"), unit("3", "a")}))}}), {0, 1, 0}},
        {"no bind anywhere", Dict({{"units", any_regular_t(Array({unit("1", nullptr), unit("2", nullptr)}))}}), {0, 0}},
        {"bind inherited", Dict({{"bind", Name("a")}, {"units", any_regular_t(Array({unit("1", nullptr), unit("2", "b"), unit("3", "a")}))}}),
         {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qelmorrinvesp::UnitList units;
        qelmorrinvesp::ParseUnits(c.parameters, units);
        // Stops the test on a size mismatch, as the loop would otherwise read past the end of the
        // expected slots.
        ASSERT_EQ(units.size(), c.shared.size());
        for (std::size_t i = 0; i < units.size(); ++i) {
            EXPECT_EQ(units[i].index, static_cast<int>(i));
            EXPECT_EQ(units[i].value_slot, c.shared[i]);
            // The units are named 1, 2, 3 in order, so a name that differs from its position plus
            // one reveals a reordering.
            EXPECT_EQ(units[i].name, std::to_string(i + 1));
        }
    }
}

TEST(Units, StructuralMismatchesRaiseBadCast) {
    qelmorrinvesp::UnitList units;
    const std::string text =
        test::message_of<brantel::bad_cast>([&] { qelmorrinvesp::ParseUnits(Dict({{"units", Text("px")}}), units); });
    EXPECT_NE(text.find("vector"), std::string::npos) << text;
    EXPECT_TRUE(units.empty());
    // The empty dictionary is a valid first unit, so the failure comes at the second element,
    // after one unit has been stored.
    EXPECT_THROW(qelmorrinvesp::ParseUnits(Dict({{"units", any_regular_t(Array({any_regular_t(Dict({})), Number(1)}))}}), units),
                 brantel::bad_cast);
    EXPECT_EQ(units.size(), 1u); // the unit read before the bad element stays
}

TEST(Units, AScaleFactorOfZeroIsRefusedNamingTheUnit) {
    // The first element of the scale array is the factor, which is the one varied here.
    const auto scale = [](double factor) { return any_regular_t(Array({Number(factor), Number(0)})); };
    struct Case {
        const char* name;
        dictionary_t parameters;
        std::string unit;
    };
    // The message names the unit being built, not the place where the zero was written: in the
    // last case the zero stands at the top level, but the error names the entry that inherits it.
    // The quotes belong to the searched text.
    const Case cases[] = {
        {"top-level unit", Dict({{"name", Text("pct")}, {"scale", scale(0)}}), "'pct'"},
        {"second entry", Dict({{"units", any_regular_t(Array({any_regular_t(Dict({{"name", Text("px")}})),
                                                              any_regular_t(Dict({{"name", Text("mm")}, {"scale", scale(0)}}))}))}}),
         "'mm'"},
        {"inherited by every entry", Dict({{"scale", scale(0)}, {"units", any_regular_t(Array({any_regular_t(Dict({{"name", Text("in")}}))}))}}),
         "'in'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qelmorrinvesp::UnitList units;
        const std::string text = test::message_of<std::logic_error>([&] { qelmorrinvesp::ParseUnits(c.parameters, units); });
        EXPECT_NE(text.find(c.unit), std::string::npos) << text;
        EXPECT_NE(text.find("scale factor"), std::string::npos) << text;
    }
    qelmorrinvesp::UnitList units;
    qelmorrinvesp::ParseUnits(Dict({{"scale", scale(-2)}}), units); // any other factor is accepted
    EXPECT_EQ(units.at(0).scale_factor, -2);
}

TEST(DictionaryComparisons, CommonKeysAndContainment) {
    const dictionary_t empty;
    const dictionary_t a = Dict({{"x", Number(1)}, {"y", Text("t")}});
    struct Case {
        const char* name;
        dictionary_t left, right;
        bool differs, contains;
    };
    // The two functions are not opposites: with no common key nothing differs, yet nothing is
    // contained either. Containment needs every key of the right side in the left with an equal
    // value, so an empty right side is contained even in an empty left. Type counts as well: the
    // text t and the name t differ.
    const Case cases[] = {
        {"both empty", empty, empty, false, true},
        {"left empty", empty, a, false, false},
        {"right empty", a, empty, false, true},
        {"equal", a, a, false, true},
        {"subset", a, Dict({{"x", Number(1)}}), false, true},
        {"no common key", a, Dict({{"z", Number(1)}}), false, false},
        {"value differs", a, Dict({{"x", Number(2)}}), true, false},
        {"type differs", a, Dict({{"y", Name("t")}}), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qelmorrinvesp::AnyCommonKeyDiffers(c.left, c.right), c.differs);
        EXPECT_EQ(qelmorrinvesp::DictionaryContains(c.left, c.right), c.contains);
    }
}

} // namespace
