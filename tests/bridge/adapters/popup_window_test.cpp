// "popup_window" in a view: the nested view it builds from "vesp_source" (its sheets, its
// release with the enclosing view, the names it refuses), the picture its cell chooses and
// the border and arrow parameters.

#include "control_fixture.hpp"
#include "find_node.hpp"

#include <qelmorrinvesp/UI_QELVespRoot.h>
#include <qelmorrinvesp/UI_VespDialog.h>
#include <qelmorrinvesp/UI_VespManager.h>
#include <qelmorrinvesp/UI_VespPopupWindowAdapter.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>
#include <qelmorrinvesp/controls/UI_PopupWindow.h>

#include <brantel/string.hpp>

#include <qelui/controls/UI_Checkbox.h>

#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gmock/gmock.h>

#include <map>
#include <string>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using qelmorrinvesp::controls::UI_PopupWindow;
using ::testing::HasSubstr;

// Builds views with a real nested layout. Resources come from the map below, so a test decides by
// its entries which names exist.
class PopupWindowView : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        recorder.builtIn.insert({"popup_window", "checkbox", "subview_root"});
        // An unknown name yields an empty block instead of an exception, and the widget treats
        // that as a resource that cannot be found. The provider is kept as a member because a
        // token made by hand needs it too.
        provider = [this](brantel::name_t name) {
            const auto found = resources.find(name.c_str());
            brantel::vector<unsigned char> bytes;
            if (found != resources.end())
                bytes = brantel::vector<unsigned char>(found->second.begin(), found->second.end());
            return bytes;
        };
        Facade().SetResourceProvider(provider);
        resources["nested.vesp"] =
            "layout n { view subview_root(identifier: 'nested') { checkbox(identifier: 'inner', bind: @flag); } }";
        // The two pictures differ in size, so the width of the image is enough to tell which one
        // is shown.
        standin::testing::Resources::Add(L"sun", L"png", standin::testing::PngOfSize(16, 16));
        standin::testing::Resources::Add(L"moon", L"png", standin::testing::PngOfSize(24, 24));
    }
    UI_PopupWindow& Button() {
        auto* button = Typed<UI_PopupWindow>(L"pw");
        if (!button) throw std::logic_error("no popup window");
        return *button;
    }
    std::map<std::string, std::string> resources;
    qelmorrinvesp::ResourceProvider provider;
};

TEST_F(PopupWindowView, TheNestedViewSharesTheSheetsAndGoesWithTheEnclosingView) {
    auto* root = BuildControls("sheet s { interface: flag: false; }",
                               "popup_window(identifier: 'pw', vesp_source: 'nested.vesp');");
    auto* content = dynamic_cast<qelmorrinvesp::UI_VespSubView*>(Button().GetContent().get());
    ASSERT_NE(content, nullptr);
    EXPECT_TRUE(content->GetDrawOutline());
    auto* inner = dynamic_cast<qelui::controls::UI_Checkbox*>(find_id(*content, "inner"));
    ASSERT_NE(inner, nullptr);
    // The popup has to be open before the click inside it; otherwise the check that an edit closes
    // it would prove nothing.
    Button().DoPopupMenu();
    ASSERT_TRUE(Button().IsOpen());
    standin::testing::Events::Click(*inner);
    EXPECT_EQ(Cell("flag"), any_regular_t(true));
    EXPECT_FALSE(Button().IsOpen()) << "an edit inside closes the popup";

    // One more made over the view, as its factory would: the view owns it and releases it.
    qelmorrinvesp::FactoryToken token = Token();
    // This adapter is made without the view's factory, so the token is given its provider here;
    // the nested layout is loaded through it during construction.
    token.mResourceProvider = provider;
    auto* adapter = new qelmorrinvesp::UI_VespPopupWindowAdapter(
        brantel::name_t("popup_window"), Parameters("{vesp_source: 'nested.vesp'}"), qelmorrinvesp::WidgetNode(), token);
    token.mViewHolder.InsertAdapter(adapter);
    ASSERT_NE(adapter->GetNestedRoot(), nullptr);
    // The identifier is copied out now because the adapter, and with it the nested root, is gone
    // after the release below, when the lookup is repeated.
    const std::wstring nested = Manager().GetViewHolderOfRoot(adapter->GetNestedRoot())->GetIdentifier();
    EXPECT_NE(nested, L"view");
    // The nested view works on the very sheet of the enclosing view, not on a copy, which is why
    // the click on the inner checkbox could change "flag".
    EXPECT_EQ(Manager().GetViewHolder(nested)->GetMorrinSheet(), model);

    Release(root);
    EXPECT_EQ(Manager().GetViewHolder(nested), nullptr) << "the nested view goes with the enclosing one";
    EXPECT_EQ(Manager().GetViewHolder(L"view"), nullptr);
}

TEST_F(PopupWindowView, ASourceMustBeAPlainResourceThatExists) {
    // The first four are turned down for the form of the name, before any lookup. missing.vesp has
    // an acceptable form and fails because the provider returns no bytes for it.
    for (const char* name : {"../x", "a/b", "/etc/x", "..", "missing.vesp"}) {
        const std::string error =
            BuildError("sheet s { }", std::string("layout l { view surface() { popup_window(vesp_source: '") + name +
                                          "'); } }");
        EXPECT_FALSE(error.empty()) << name;
        EXPECT_THAT(error, HasSubstr(std::string(name) == "missing.vesp" ? "No way of finding a resource"
                                                                          : "plain resource name"))
            << name;
    }
    // Without a source the build succeeds, and the content is an empty area of 40 by 40.
    BuildControls("sheet s { }", "popup_window(identifier: 'pw');");
    EXPECT_EQ(Button().GetContent()->UI_GetLocalRectF().width, 40);
    EXPECT_EQ(Button().GetContent()->UI_GetLocalRectF().height, 40);
}

TEST_F(PopupWindowView, TheCellChoosesThePicture) {
    BuildControls("sheet s { interface: face: 'sun'; }", "popup_window(identifier: 'pw', bind: @face, show_border: false);");
    EXPECT_FALSE(Button().GetDrawDivider());
    EXPECT_TRUE(Button().ShouldDrawPopupArrow());
    ASSERT_NE(Button().GetImage(), nullptr);
    EXPECT_EQ(Button().GetImage()->GetWidth(), 16);
    // The picture takes 16 of the 36; the other 20 belong to the parts around it, among them the
    // arrow.
    EXPECT_EQ(Rect(L"pw")[2], 36);
    // The cell may hold a text, a name or a dictionary of states. The steps below alternate
    // between moon and sun, so each form has to change the picture to pass.
    Set("face", any_regular_t(brantel::name_t("moon")));
    EXPECT_EQ(Button().GetImage()->GetWidth(), 24);
    brantel::dictionary_t states;
    states.insert({brantel::name_t("normal"), any_regular_t(brantel::string_t("sun"))});
    Set("face", any_regular_t(states));
    EXPECT_EQ(Button().GetImage()->GetWidth(), 16);

    BuildControls("sheet s { }", "popup_window(identifier: 'pw', show_border: false, show_popup_indicator: false);");
    // The arrow was there in the view above, where the parameter was left out, so it is on unless
    // turned off.
    EXPECT_FALSE(Button().ShouldDrawPopupArrow());
}

} // namespace
} // namespace bridge_test
