// The colour swatch in a view: what it shows, what a pick writes, colour-managed values,
// its border, its enabling, and a value it cannot show.

#include "control_fixture.hpp"

#include <qelmorrinvesp/RegularColor.h>
#include <qelmorrinvesp/UI_VespSwatchAdapter.h>

#include <qelui/controls/UI_Swatch.h>
#include <qelui/glyphon/ColorManagement.h>

#include <brantel/string.hpp>

#include <gmock/gmock.h>

#include <random>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using brantel::dictionary_t;
using qelmorrinvesp::RegularApplicationData;
using qelmorrinvesp::RegularColor;
using qelui::controls::UI_Swatch;
using qelui::glyphon::ColorF;
using ::testing::HasSubstr;

// Builds the form in which a pick writes a colour: the keys r, g and b as doubles and no alpha.
any_regular_t colour(double r, double g, double b) {
    dictionary_t d;
    d.insert({brantel::name_t("r"), any_regular_t(r)});
    d.insert({brantel::name_t("g"), any_regular_t(g)});
    d.insert({brantel::name_t("b"), any_regular_t(b)});
    return any_regular_t(d);
}

// Reads one number from a colour dictionary, for values that carry more keys than the three
// components.
double component(const any_regular_t& value, const char* key) {
    return brantel::get_value(value.cast<dictionary_t>(), brantel::name_t(key)).cast<double>();
}

class SwatchView : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        recorder.builtIn.insert("swatch");
    }
    // Throws instead of returning null, so the calls chained to it need no check.
    UI_Swatch& Swatch(const std::wstring& identifier = L"sw") {
        auto* swatch = Typed<UI_Swatch>(identifier);
        if (!swatch) throw std::logic_error("no swatch");
        return *swatch;
    }
    // Asks the held colour for its components as a painter would. With colour management this runs
    // the host's callback, so the result may change while the value stays the same.
    ColorF Shown(const std::wstring& identifier = L"sw") {
        return Swatch(identifier).GetValue()->GetColor(qelui::glyphon::ColorDestinationProfile());
    }
    // Acts as a user choosing a colour in the picker. The colour is a plain one with alpha 1, not
    // one made from a sheet value, and the pointer keeps it alive during the call.
    void Pick(float r, float g, float b, const std::wstring& identifier = L"sw") {
        boost::intrusive_ptr<qelui::glyphon::AbstractColor> picked(new qelui::glyphon::UnManagedRGBA(r, g, b, 1));
        Swatch(identifier).SimulatePick(picked.get());
    }
};

TEST_F(SwatchView, WithoutAValueItShowsWhiteAndAPickWritesTheComponents) {
    // The swatch is bound for writing only, and the cell holds a number. White is therefore the
    // control's own starting colour, and the pick has no dictionary whose keys it would have to
    // keep.
    BuildControls("sheet s { interface: c: 0; }", "swatch(identifier: 'sw', bind_controller: @c);");
    EXPECT_EQ(Shown(), (ColorF{1, 1, 1, 1}));
    // Quarters and halves are exact both as float and as double, so the written components can be
    // compared for equality.
    Pick(0.25f, 0.5f, 0.75f);
    const any_regular_t written = Cell("c");
    EXPECT_EQ(written, colour(0.25, 0.5, 0.75));
    EXPECT_EQ(Swatch().GetSwatchCursor(), 17);
}

TEST_F(SwatchView, APickKeepsTheOtherKeysAndTheActionFollowsTheSetterWithTheSameValue) {
    std::vector<std::pair<std::string, any_regular_t>> seen;  // the action and the cell at that time
    // The handler reads the cell while the action is being sent. If the action came before the
    // setter, the cell would still hold the old dictionary and the comparison would fail.
    Facade().SetActionHandler([&](brantel::name_t action, const any_regular_t& value) {
        seen.emplace_back(action.c_str(), value);
        EXPECT_EQ(Cell("c"), value);  // the setter ran first
    });
    BuildControls("sheet s { interface: c: {r: 1, g: 0, b: 0, a: 0.5, tag: 'ink'}; }",
                  "swatch(identifier: 'sw', bind: @c, action: @picked);");
    EXPECT_EQ(Shown(), (ColorF{1, 0, 0, 1}));  // "a" is not shown
    // The pick has alpha 1, but only r, g and b are replaced: "a" stays 0.5 and "tag" stays 'ink'.
    Pick(0, 0.5f, 1);
    const any_regular_t written = Cell("c");
    EXPECT_EQ(component(written, "r"), 0);
    EXPECT_EQ(component(written, "b"), 1);
    EXPECT_EQ(component(written, "a"), 0.5);
    EXPECT_EQ(brantel::get_value(written.cast<dictionary_t>(), brantel::name_t("tag")).cast<brantel::string_t>().view(), "ink");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, "picked");
    EXPECT_EQ(seen[0].second, written);
}

TEST_F(SwatchView, TheValueShownIsNotSetAgain) {
    BuildControls("sheet s { interface: c: {r: 0, g: 0, b: 0}; }", "swatch(identifier: 'sw', bind: @c);");
    // Taken after the build, so the value set while binding is not counted.
    const int sets = Swatch().GetSetValueCount();
    Set("c", colour(0, 0, 0));
    EXPECT_EQ(Swatch().GetSetValueCount(), sets);
    Pick(0.5f, 0.5f, 0.5f);  // written and echoed by the sheet: the same value, not set again
    EXPECT_EQ(Swatch().GetSetValueCount(), sets);
    // A different colour must still get through, which shows that the unchanged counts above come
    // from comparing values and not from a dead binding.
    Set("c", colour(0, 1, 0));
    EXPECT_EQ(Swatch().GetSetValueCount(), sets + 1);
    EXPECT_EQ(Shown(), (ColorF{0, 1, 0, 1}));
}

// Values a swatch cannot show, and what it must have kept through them.
TEST_F(SwatchView, AValueItCannotShowIsRefusedAndTheLastGoodOneStays) {
    // The extra key "note" tells which value the swatch kept: a pick carries the other keys of the
    // last good value along, even when two colours look alike.
    const char* const sheet = "sheet s { interface: c: {r: 0, g: 0, b: 1, note: 'first'}; }";
    // One value is no dictionary at all, one lacks a component, and one has a component of the
    // wrong type.
    const std::vector<std::pair<std::string, any_regular_t>> bad = {
        {"a number", any_regular_t(3.0)},
        {"g missing", any_regular_t(dictionary_t{{brantel::name_t("r"), any_regular_t(1.0)},
                                                 {brantel::name_t("b"), any_regular_t(1.0)}})},
        {"g a text", any_regular_t(dictionary_t{{brantel::name_t("r"), any_regular_t(1.0)},
                                                {brantel::name_t("g"), any_regular_t(brantel::string_t("x"))},
                                                {brantel::name_t("b"), any_regular_t(1.0)}})},
    };
    // The fixed seed makes each run draw the same mix, so a failing round can be repeated.
    std::mt19937 random(37);
    for (int round = 0; round < 12; ++round) {
        // View "view" gets a seeded mix of good and bad values; "fresh" the good ones only.
        std::vector<any_regular_t> good;
        any_regular_t last;
        BuildControls(sheet, "swatch(identifier: 'sw', bind: @c);");
        for (int step = 0; step < 6; ++step) {
            if (random() % 2) {
                const auto& [what, value] = bad[random() % bad.size()];
                // Writing an equal value gives no notification, so nothing would throw and the
                // expectation below would fail. The step is skipped.
                if (value == last) continue;  // the sheet reports no change
                EXPECT_ANY_THROW(Set("c", value)) << what;
                // The swatch refused the value, but the sheet holds it, so it is what the next
                // write is compared with.
                last = value;
            } else {
                // Components are multiples of a quarter, so the conversion to float and back loses
                // nothing.
                dictionary_t d = colour((random() % 5) / 4.0, (random() % 5) / 4.0, 0).cast<dictionary_t>();
                // The step number makes each good value differ from the one before even if the
                // colours are equal, so the sheet reports it as a change.
                d[brantel::name_t("note")] = any_regular_t(brantel::string_t("step " + std::to_string(step)));
                good.emplace_back(d);
                Set("c", good.back());
                last = good.back();
            }
        }
        const ColorF shown = Shown();
        // The last write may have been a bad one, so the cell may hold something that is not a
        // colour. The pick must still build on the last good value and keep its "note".
        Pick(0.5f, 0.25f, 0.75f);
        const any_regular_t written = Cell("c");
        Release(recorder.roots.back().get());

        BuildControls(sheet, "swatch(identifier: 'sw', bind: @c);");
        // Replays the good values alone. If a bad one had left a trace in the first view, the
        // colour shown or the value picked would differ here. In a round without a good value both
        // views stay at the blue of the sheet with the note 'first'.
        for (const auto& value : good) Set("c", value);
        EXPECT_EQ(Shown(), shown) << "round " << round;
        Pick(0.5f, 0.25f, 0.75f);
        EXPECT_EQ(Cell("c"), written) << "round " << round;
        Release(recorder.roots.back().get());
    }
}

class ColourManagedSwatch : public SwatchView {
protected:
    void SetUp() override {
        SwatchView::SetUp();
        // The host's colour management: a name "spot" is orange, anything else grey.
        qelui::glyphon::SetColorManagementCallback([this](const qelui::glyphon::ColorDestinationProfile* profile,
                                                          const qelui::glyphon::ImageDestinationProfile*,
                                                          const qelui::glyphon::OpaqueApplicationData& data,
                                                          qelui::glyphon::ManagedResult& result) {
            ASSERT_TRUE(profile);
            settings.push_back(profile->setting);
            const auto& value = dynamic_cast<const RegularApplicationData&>(data).GetValue();
            result.argb = value == any_regular_t(brantel::name_t("spot")) ? argb : std::array<std::uint8_t, 4>{255, 128, 128, 128};
        });
    }
    std::array<std::uint8_t, 4> argb{51, 255, 102, 0};
    std::vector<int> settings;
};

TEST_F(ColourManagedSwatch, TheValueTravelsUnchangedAndTheBytesBecomeFloats) {
    BuildControls("sheet s { interface: c: @spot; }", "swatch(identifier: 'sw', bind: @c, color_managed: true);");
    // The value held must be the name from the sheet itself, although a name has no components and
    // could not be shown without the host.
    const auto* managed = dynamic_cast<const RegularColor*>(Swatch().GetValue());
    ASSERT_TRUE(managed);
    EXPECT_EQ(managed->GetValue(), any_regular_t(brantel::name_t("spot")));
    // Alpha, red, green, blue bytes come back as red, green, blue, alpha floats.
    const struct {
        std::array<std::uint8_t, 4> argb;
        ColorF expected;
    } cases[] = {{{51, 255, 102, 0}, {1, 0.4f, 0, 0.2f}}, {{255, 0, 0, 0}, {0, 0, 0, 1}}, {{0, 255, 255, 255}, {1, 1, 1, 0}}};
    // Each byte is divided by 255: alpha 51 gives 0.2 and green 102 gives 0.4. The other two cases
    // take the ends of the range and show that alpha moves from first to last place.
    for (const auto& c : cases) {
        argb = c.argb;
        const ColorF shown = Shown();
        EXPECT_FLOAT_EQ(shown.r, c.expected.r);
        EXPECT_FLOAT_EQ(shown.g, c.expected.g);
        EXPECT_FLOAT_EQ(shown.b, c.expected.b);
        EXPECT_FLOAT_EQ(shown.a, c.expected.a);
    }
    EXPECT_THAT(settings, ::testing::Each(4));  // the profile's third field, set for the host
}

TEST_F(ColourManagedSwatch, APickOnAValueThatIsNoDictionaryWritesTheComponents) {
    BuildControls("sheet s { interface: c: @spot; }", "swatch(identifier: 'sw', bind: @c, color_managed: true);");
    // The held value is a name, so there are no other keys to keep and the cell gets a new
    // dictionary with just the three components.
    Pick(0.25f, 0.5f, 1);
    EXPECT_EQ(Cell("c"), colour(0.25, 0.5, 1));
    // After a pick the cell can hold a name again. The swatch must take it as a managed value once
    // more, and the next pick must again start from an empty dictionary.
    Set("c", any_regular_t(brantel::name_t("spot")));
    const auto* managed = dynamic_cast<const RegularColor*>(Swatch().GetValue());
    ASSERT_TRUE(managed);
    EXPECT_EQ(managed->GetValue(), any_regular_t(brantel::name_t("spot")));
    Pick(1, 1, 1);
    EXPECT_EQ(Cell("c"), colour(1, 1, 1));
}

TEST_F(SwatchView, TheBorderFollowsItsParameterOrItsCell) {
    struct Case {
        const char* border;
        bool shown;
        UI_Swatch::BorderState state;
    };
    // The name after @ is a cell if the sheet has one of that name and otherwise the state itself.
    // "edge" is such a cell, so its content decides; the other two names are used directly.
    const Case cases[] = {
        {"", false, UI_Swatch::kBorderNormal},
        {", border: @border_highlighted", true, UI_Swatch::kBorderHighlighted},
        {", border: @border_normal", true, UI_Swatch::kBorderNormal},
        {", border: @edge", true, UI_Swatch::kBorderNormal},  // a cell holding border_normal
    };
    for (const Case& c : cases) {
        BuildControls("sheet s { interface: edge: @border_normal; }", std::string("swatch(identifier: 'sw'") + c.border + ");");
        EXPECT_EQ(Swatch().GetDisplayBorder(), c.shown) << c.border;
        EXPECT_EQ(Swatch().GetBorderState(), c.state) << c.border;
        Release(recorder.roots.back().get());
    }
    BuildControls("sheet s { interface: edge: @border_normal; }", "swatch(identifier: 'sw', border: @edge);");
    // A border bound to a cell follows later changes as well, not just the value at build time.
    Set("edge", any_regular_t(brantel::name_t("border_highlighted")));
    EXPECT_EQ(Swatch().GetBorderState(), UI_Swatch::kBorderHighlighted);
    // The value true is neither a cell nor a name, so the build fails with a cast error.
    EXPECT_THAT(BuildError("sheet s { }", "layout l { view surface() { swatch(border: true); } }", L"other"),
                HasSubstr("bad_cast"));
}

// c is disabled while "on" is false and poisoned while it equals "banned".
const char* const kGuardedColour =
    "sheet s { interface: on: true; c: {r: 1, g: 1, b: 1}; banned: 0; output: result <== on ? c : 0; "
    "invariant: allowed <== c != banned; }";

TEST_F(SwatchView, ItIsEnabledOnlyWhileTheCellIsEnabledAndItsInvariantHolds) {
    // Two swatches share one cell, one bound with "bind" and one with "bind_view", so each step
    // shows which of them reacts.
    BuildControls(kGuardedColour, "swatch(identifier: 'sw', bind: @c); swatch(identifier: 'view', bind_view: @c);");
    EXPECT_TRUE(Swatch().UI_IsEnabled());
    // The cell "c" starts as white, so this makes "banned" equal to it and the invariant fails.
    Set("banned", colour(1, 1, 1));
    EXPECT_FALSE(Swatch().UI_IsEnabled());
    EXPECT_TRUE(Swatch(L"view").UI_IsEnabled());  // only "bind" follows the invariant
    // With "on" false the output no longer uses "c", which disables the cell. Enabling now depends
    // on two conditions, and the steps below lift them one at a time to show that either alone
    // keeps the swatch disabled.
    Set("on", any_regular_t(false));
    Set("banned", any_regular_t(0.0));  // the invariant holds again, the cell is still disabled
    EXPECT_FALSE(Swatch().UI_IsEnabled());
    Set("banned", colour(1, 1, 1));
    Set("on", any_regular_t(true));  // the cell is enabled again, the invariant still fails
    EXPECT_FALSE(Swatch().UI_IsEnabled());
    // Both conditions hold only now, so the swatch must come back.
    Set("banned", any_regular_t(0.0));
    EXPECT_TRUE(Swatch().UI_IsEnabled());
}

TEST_F(SwatchView, ABindThatHoldsNoNameFollowsNoInvariant) {
    // The text 'c' names no cell: neither the invariant nor the binding is connected (the
    // empty name would be a cell the sheet does not have).
    BuildControls(kGuardedColour, "swatch(identifier: 'sw', bind: 'c');");
    // The invariant fails for "c" now. A swatch that followed it would be disabled, as in the test
    // above.
    Set("banned", colour(1, 1, 1));
    EXPECT_TRUE(Swatch().UI_IsEnabled());
}

TEST_F(SwatchView, ASwatchBoundToALayoutCellFollowsThatCell) {
    // The third argument puts the cell into the layout's own sheet, while the model sheet stays
    // empty. The binding has to find it there for showing and for writing.
    BuildControls("sheet s { }", "swatch(identifier: 'sw', bind: @c);", "interface: c: {r: 1, g: 0, b: 0};");
    EXPECT_EQ(Shown(), (ColorF{1, 0, 0, 1}));
    EXPECT_TRUE(Swatch().UI_IsEnabled());
    Pick(0, 0, 1);
    any_regular_t written;
    // Reads the cell once: the monitor is called with the current value while it is being
    // connected and is cut off in the same statement, before "written" goes out of scope.
    LayoutSheet().monitor_value(brantel::name_t("c"), [&](const any_regular_t& v) { written = v; }).disconnect();
    EXPECT_EQ(written, colour(0, 0, 1));
}

TEST_F(SwatchView, ItMeasuresItsSizeAndPlacesItsLabelBeforeIt) {
    // One swatch has a label and no size, the other a size and no label, so size and label are
    // checked apart.
    BuildControls("sheet s { }", "swatch(identifier: 'sw', name: 'Ink:'); swatch(identifier: 'big', width: 40, height: 30);");
    EXPECT_EQ(Rect(L"big")[2], 40);
    EXPECT_EQ(Rect(L"big")[3], 30);
    EXPECT_EQ(Rect(L"sw")[3], 21);
    // The label is a control of its own, found under the swatch's identifier with "_label" added.
    const auto label = Control(L"sw_label");
    ASSERT_TRUE(label);
    EXPECT_EQ(dynamic_cast<qelui::controls::UI_StaticText&>(*label).GetValue(), L"Ink:");
    // The swatch must not start before the label's right edge; a gap between them is allowed.
    EXPECT_GE(Rect(L"sw")[0], Rect(L"sw_label")[0] + Rect(L"sw_label")[2]);
}

} // namespace
} // namespace bridge_test
