/*
 * Checks that initializing the module registers its skins in the set V4, that each skin class has
 * a single instance, and that the skins take their colours from the theme. Registration maps the
 * type name of a control class to the name of a skin, while the colour cases reach the skin
 * objects through SkinSingleton and do not need the set.
 */
#include <qelmorrinvesp/ModuleInfo.h>
#include <qelmorrinvesp/Skins.h>

#include <qelcore/utility/ImmutableString.h>
#include <qelui/skins/Skins.h>
#include <qelui/ui/Theme.h>

#include <standin/testing/PlatformTest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using qelcore::utility::ImmutableString;
using qelui::glyphon::ColorRGBA;
using qelui::skins::core::SkinManager;
using qelui::ui::DefaultThemeColor;
using qelui::ui::Theme;
using namespace qelmorrinvesp::skins;

class ModuleSkins : public standin::testing::PlatformTest {};

struct SkinCase {
    const char* controlTypeName; // the run-time type name of the control class
    const char* skinName;
};

// The keys are mangled type names in the Itanium C++ ABI form, where each number is the length of
// the identifier after it, as in 8controls. Renaming or moving a control class changes its key.
// Two of the controls belong to qelui and two to the module.
const SkinCase kRegisteredSkins[] = {
    {"N13qelmorrinvesp8controls22UI_AngleAltitudePickerE", "qelmorrinvesp::V4AngleAltitudePickerSkin"},
    {"N5qelui8controls12UI_ClickViewE", "qelmorrinvesp::V4ClickViewSkin"},
    {"N13qelmorrinvesp8controls15UI_ModeSwitcherE", "qelmorrinvesp::V4ModeSwitcherSkin"},
    {"N5qelui8controls17UI_ReferencePointE", "qelmorrinvesp::V4ReferencePointSkin"},
};

TEST_F(ModuleSkins, InitializeAddsTheFourSkinsToTheSetV4) {
    qelmorrinvesp::ModuleInfo* module = qelmorrinvesp::ModuleInfo::Get();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(qelmorrinvesp::ModuleInfo::Get(), module);
    // The set can be retrieved before anything is registered and is then empty. This must run
    // before Initialize, or the count of 4 below would prove nothing.
    EXPECT_EQ(SkinManager::RetrieveSet("V4")->Size(), 0u);

    module->Initialize();
    const auto set = SkinManager::RetrieveSet("V4");
    EXPECT_EQ(set->Size(), 4u);
    for (const SkinCase& c : kRegisteredSkins) {
        SCOPED_TRACE(c.controlTypeName);
        // Making the expected name a std::string turns this into a comparison of text rather than
        // of addresses.
        EXPECT_EQ(set->GetSkin(ImmutableString::Create(c.controlTypeName)), std::string(c.skinName));
    }

    // Registering again leaves the same set.
    static_cast<qelui::ui::ModuleInfo*>(module)->Initialize();
    // The second call went through the base class. A count of 4 instead of 8 shows that it reaches
    // the same registration and adds no entry twice.
    EXPECT_EQ(set->Size(), 4u);
    EXPECT_EQ(SkinManager::RetrieveSet("V4"), set);
}

TEST_F(ModuleSkins, EachSkinHasOneInstance) {
    auto* picker = core::SkinSingleton<v4::V4AngleAltitudePickerSkin>::Get();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(core::SkinSingleton<v4::V4AngleAltitudePickerSkin>::Get(), picker);
    EXPECT_NE(core::SkinSingleton<v4::V4ClickViewSkin>::Get(), nullptr);
    EXPECT_NE(core::SkinSingleton<v4::V4ModeSwitcherSkin>::Get(), nullptr);
    EXPECT_NE(core::SkinSingleton<v4::V4ReferencePointSkin>::Get(), nullptr);
}

// One colour query with its expected theme number; the query is a function so that getters with
// and without a state argument fit in one table.
struct ColorCase {
    const char* what;
    std::function<ColorRGBA(const Theme&)> color;
    int themeColor; // 0: the transparent colour
};

// States are bits that can be combined. The case "square disabled" passes 4 | 1 = 5 and still
// expects the disabled colour, so disabled wins over the other bit.
const unsigned kDisabled = 4;
const unsigned kDownRollover = 1 | 2;

// The lambdas capture the skin pointers by value because the locals are gone when the caller runs
// them. The skin instances themselves must outlive this function.
std::vector<ColorCase> SkinColors() {
    const auto* picker = core::SkinSingleton<v4::V4AngleAltitudePickerSkin>::Get();
    const auto* click = core::SkinSingleton<v4::V4ClickViewSkin>::Get();
    const auto* modes = core::SkinSingleton<v4::V4ModeSwitcherSkin>::Get();
    const auto* point = core::SkinSingleton<v4::V4ReferencePointSkin>::Get();
    return {
        {"picker rim", [=](const Theme& t) { return picker->GetRimColor(t); }, 4000005},
        {"picker top", [=](const Theme& t) { return picker->GetTopColor(t); }, 4000020},
        {"picker bottom", [=](const Theme& t) { return picker->GetBottomColor(t); }, 4000020},
        {"click highlight", [=](const Theme& t) { return click->GetHighlightColor(t); }, 4000007},
        {"gripper", [=](const Theme& t) { return modes->GetGripperColor(t, kDownRollover); }, 4000005},
        {"gripper disabled", [=](const Theme& t) { return modes->GetGripperColor(t, kDisabled); }, 4000022},
        {"gripper highlight", [=](const Theme& t) { return modes->GetGripperHighlightColor(t, 0); }, 0},
        {"drop indicator", [=](const Theme& t) { return modes->GetDropIndicatorColor(t); }, 4000007},
        {"square", [=](const Theme& t) { return point->GetSquareColor(t, kDownRollover); }, 4000020},
        {"square disabled", [=](const Theme& t) { return point->GetSquareColor(t, kDisabled | 1); }, 4000012},
        {"outline", [=](const Theme& t) { return point->GetOutlineColor(t, 0); }, 4000020},
        {"outline disabled", [=](const Theme& t) { return point->GetOutlineColor(t, kDisabled); }, 4000012},
        {"selection", [=](const Theme& t) { return point->GetSelectionColor(t); }, 4000013},
    };
}

TEST_F(ModuleSkins, ColoursComeFromTheTheme) {
    Theme theme;
    for (const ColorCase& c : SkinColors()) {
        SCOPED_TRACE(c.what);
        // A theme in which nothing was set answers with the default colour of each number. The
        // extra parentheses are needed because the preprocessor would take the commas inside the
        // braces as separators of macro arguments.
        EXPECT_EQ(c.color(theme), (c.themeColor ? DefaultThemeColor(c.themeColor) : ColorRGBA{0, 0, 0, 0}));
    }
    // A colour the theme sets is the one the skin answers.
    theme.SetColor(4000013, ColorRGBA{1, 2, 3, 4});
    EXPECT_EQ(core::SkinSingleton<v4::V4ReferencePointSkin>::Get()->GetSelectionColor(theme), (ColorRGBA{1, 2, 3, 4}));
}

} // namespace
