// The module's page in the UI playground: registration, set-up and the sample layout.
#include "host_fixture.hpp"

#include <HastelVespCanvas/Playground.h>

#include <qelmorrinvesp/UI_VespManager.h>

#include <qelui/controls/UI_AccordionSection.h>
#include <qelui/controls/UI_Checkbox.h>
#include <qelui/controls/UI_ControlView.h>
#include <qelui/controls/UI_RadioButton.h>
#include <qelui/controls/UI_TextEdit.h>
#include <qelui/uiplayground/Playground.h>
#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <string>

namespace widgetset_test {
namespace {

using qelmorrinvesp::uiplayground::KalvanePlayground_VespLayoutSection;
using qelmorrinvesp::uiplayground::KalvanePlayground_VespSection;

// Builds the module's playground page and looks at the controls its layout makes. A section is a
// reference-counted object that has no view until SetupView builds one; after that the tests find
// the controls by identifier with FindNode. The shared host fixture supplies the toolkit, and its
// node manager has already run the module initializers when a test begins.
class Playground : public HostTest {};

TEST_F(Playground, TheModuleInitializerRegistersTheSamplePage) {
    // The fixture's node manager ran the module initializers.
    const auto model = qelui::uiplayground::SectionRegistry::Get().BuildModel();
    // The registry holds this module's page alone, so index 0 below is that page.
    ASSERT_EQ(model->GetSections().size(), 1u);
    const auto& section = model->GetSections()[0];
    EXPECT_NE(dynamic_cast<KalvanePlayground_VespLayoutSection*>(section.get()), nullptr);
    EXPECT_EQ(section->GetComponentName(), "qelmorrinvesp Layout Sample");
    EXPECT_EQ(section->GetKeywords(), "vesp layout");
    const auto order = standin::testing::Core::InitializerOrder();
    // The initializer order is searched for the name, not compared as a whole, so other modules
    // may run before or after.
    EXPECT_NE(std::find(order.begin(), order.end(), "qelmorrinvesp::uiplayground::playgroundview"), order.end());
    standin::testing::TakeDiagnostics();  // the playground it depends on is not in this process
}

TEST_F(Playground, SettingThePageUpTwiceLeavesOneContainerAndOneLiveView) {
    const boost::intrusive_ptr<KalvanePlayground_VespLayoutSection> section(new KalvanePlayground_VespLayoutSection);
    EXPECT_EQ(section->GetComponentName(), "qelmorrinvesp Layout Sample");
    section->SetupView();
    ASSERT_NE(section->GetRoot(), nullptr);
    // A weak pointer, so that watching the first view does not keep it alive.
    const qelui::ui::UI_NodeWeakP firstTitle(standin::testing::FindNode("title"));
    // Without this check a title that was never found would also count as expired below.
    ASSERT_FALSE(firstTitle.expired());
    section->SetupView();
    EXPECT_TRUE(firstTitle.expired());  // the first view was released
    // The second set-up replaces the content instead of adding to it: one child remains, and it is
    // the container.
    ASSERT_EQ(section->ChildSize(), 1u);
    EXPECT_EQ(section->ChildGet(0).get(), section->GetContainer());
    EXPECT_NE(standin::testing::FindNode("title"), nullptr);
    // The page takes the size the layout gave the sample view.
    const auto view = section->GetRoot()->GetContainerNode();
    EXPECT_EQ(section->UI_GetLocalRectF(), view->UI_GetLocalRectF());
    EXPECT_EQ(section->GetContainer()->UI_GetLocalRectF(), view->UI_GetLocalRectF());
    // Three empty rectangles would also be equal; a width above 0 rules that out.
    EXPECT_GT(view->UI_GetLocalRectF().width, 0);
}

TEST_F(Playground, OnlyTheRowsOfTheStandardConstantsShow) {
    const boost::intrusive_ptr<KalvanePlayground_VespLayoutSection> section(new KalvanePlayground_VespLayoutSection);
    section->SetupView();
    // Of the architecture, system and beta rows one each remains; FindNode gives null for the
    // others.
    for (const char* shown : {"arch_x64", "os_win", "beta_off"}) EXPECT_NE(standin::testing::FindNode(shown), nullptr) << shown;
    for (const char* hidden : {"arch_arm64", "arch_arm", "arch_x86", "arch_unknown", "os_mac", "os_unknown", "beta_on"})
        EXPECT_EQ(standin::testing::FindNode(hidden), nullptr) << hidden;
    const bool on = standin::testing::FindNode("lumafirst_on") != nullptr;
    const bool off = standin::testing::FindNode("lumafirst_off") != nullptr;
    // The test does not fix this setting, so either row is right, but not both and not neither.
    EXPECT_NE(on, off);
}

// The variants the groups show reach their controls.
TEST_F(Playground, TheGroupsShowTheirVariants) {
    const boost::intrusive_ptr<KalvanePlayground_VespLayoutSection> section(new KalvanePlayground_VespLayoutSection);
    section->SetupView();
    const auto node = [](const char* identifier) {
        qelui::ui::UI_Node* found = standin::testing::FindNode(identifier);
        // ADD_FAILURE does not leave the function, so the caller still gets null; the pointer form
        // of dynamic_cast passes it on to the assertion that follows.
        if (!found) ADD_FAILURE() << "no control " << identifier;
        return found;
    };
    qelui::ui::UI_Node* group = node("radio_group");
    for (const char* radio : {"radio_first", "radio_second", "radio_error"}) {
        auto* button = dynamic_cast<qelui::controls::UI_RadioButton*>(node(radio));
        ASSERT_NE(button, nullptr) << radio;
        EXPECT_EQ(button->UI_GetParentContainer(), group) << radio;
        // The comparison supplies the expected value: true for radio_error alone.
        EXPECT_EQ(button->GetError(), std::string(radio) == "radio_error") << radio;
    }
    auto* toggle = dynamic_cast<qelui::controls::UI_Checkbox*>(node("checkbox_switch"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->GetIsOnOffToggle());
    EXPECT_FALSE(dynamic_cast<qelui::controls::UI_Checkbox&>(*node("checkbox_plain")).GetIsOnOffToggle());
    for (const char* edit : {"edit_single", "edit_multi"})
        EXPECT_FALSE(dynamic_cast<qelui::controls::UI_TextEdit&>(*node(edit)).GetPlaceholderText().empty()) << edit;
    EXPECT_GT(node("edit_multi")->UI_GetLocalRectF().height, node("edit_single")->UI_GetLocalRectF().height);
    for (const char* accordion : {"section_first", "section_second", "section_third", "section_fourth"}) {
        auto* part = dynamic_cast<qelui::controls::UI_AccordionSection*>(node(accordion));
        ASSERT_NE(part, nullptr) << accordion;
        // Of the four sections the first alone starts open.
        EXPECT_EQ(part->IsOpen(), std::string(accordion) == "section_first") << accordion;
    }
}

TEST_F(Playground, TheDocumentationLinkOpensTheRecordedAddress) {
    const boost::intrusive_ptr<KalvanePlayground_VespLayoutSection> section(new KalvanePlayground_VespLayoutSection);
    section->SetupView();
    // Discards addresses opened earlier, so the list below holds what this click opened.
    standin::testing::Core::TakeOpenedURLs();
    qelui::ui::UI_Node* link = standin::testing::FindNode("ID_Documentation_Button");
    ASSERT_NE(link, nullptr);
    ASSERT_TRUE(standin::testing::Events::Click(*link));
    // The whole list is compared, so a second opening by the same click would fail.
    EXPECT_EQ(standin::testing::Core::TakeOpenedURLs(),
              (std::vector<std::wstring>{qelmorrinvesp::uiplayground::LayoutDocumentationAddress()}));
}

TEST_F(Playground, APageNeverSetUpReleasesNothingAndAMissingResourceIsTheCoreLibrarysError) {
    { const boost::intrusive_ptr<KalvanePlayground_VespSection> idle(new KalvanePlayground_VespSection("anything")); }
    const boost::intrusive_ptr<KalvanePlayground_VespSection> missing(new KalvanePlayground_VespSection("no_such_layout"));
    // Construction does not look for the resource: the name is kept, and the error comes with
    // SetupView.
    EXPECT_EQ(missing->GetComponentName(), "no_such_layout");
    try {
        missing->SetupView();
        ADD_FAILURE() << "a missing resource must raise";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Unable to access resource.");
    }
}

} // namespace
} // namespace widgetset_test
