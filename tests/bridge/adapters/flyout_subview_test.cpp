// The flyout sub-view in a view: the nested layout it reads by resource name, the sheets
// the nested view shares, its release with the enclosing view, and names that would leave
// the resource folder.

#include "control_fixture.hpp"
#include "find_node.hpp"

#include <qelmorrinvesp/UI_VespDialog.h>
#include <qelmorrinvesp/adaptors/UI_VespFlyoutSubViewAdapter.h>
#include <qelmorrinvesp/controls/UI_FlyoutSubView.h>

#include <qelui/controls/UI_Checkbox.h>

#include <standin/testing/Pointer.h>
#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using qelmorrinvesp::controls::UI_FlyoutSubView;
using ::testing::HasSubstr;

// The checkbox binds @flag, but this text declares no such cell. The name has to resolve in the
// sheet of the view around the flyout, which is how the first test sees an edit cross from one
// view to the other.
const char* const kNested =
    "layout n { view subview_root(identifier: 'nested') { checkbox(identifier: 'inner', bind: @flag); } }";

// Resources come from an in-memory map, and each name the provider is asked for is logged in
// asked. This lets a test tell a name refused before any reading from one that was looked up and
// not found.
class FlyoutSubViewView : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        recorder.builtIn.insert({"flyout_subview", "checkbox", "subview_root"});
        // The nested layouts by resource name.
        Facade().SetResourceProvider(Provider());
        // Filling the map after the provider is installed works because the provider looks into it
        // at call time. A test may add further resources later in the same way, as the one with
        // broken.vesp does.
        resources["nested.vesp"] = kNested;
    }
    // Looks the control up anew on each call, so it needs a built view with a flyout named 'fly'.
    // A missing control, or one of another class, throws here instead of being dereferenced as
    // null.
    UI_FlyoutSubView& Button() {
        auto* button = Typed<UI_FlyoutSubView>(L"fly");
        if (!button) throw std::logic_error("no flyout");
        return *button;
    }
    // The returned function captures the fixture itself, so it must not be called after the
    // fixture is gone. An unknown name yields empty bytes rather than an exception, and it is then
    // up to the build to report the failure.
    qelmorrinvesp::ResourceProvider Provider() {
        return [this](brantel::name_t name) {
            // Logged before the lookup, so names that are not in the map are recorded too.
            asked.push_back(name.c_str());
            const auto found = resources.find(name.c_str());
            brantel::vector<unsigned char> bytes;
            if (found != resources.end())
                bytes = brantel::vector<unsigned char>(found->second.begin(), found->second.end());
            return bytes;
        };
    }
    std::map<std::string, std::string> resources;
    std::vector<std::string> asked;
};

TEST_F(FlyoutSubViewView, TheNestedViewSharesTheSheetsAndGoesWithTheEnclosingView) {
    auto* root = BuildControls("sheet s { interface: flag: false; }",
                               "checkbox(identifier: 'outer', bind: @flag); "
                               "flyout_subview(identifier: 'fly', vesp_source: 'nested.vesp', alt: 'More');");
    EXPECT_EQ(Button().UI_GetToolTip(), L"More");
    EXPECT_FALSE(Button().GetStandalone());  // "standalone" left out: the attached look

    // The content is in the popup, without its outline; the popup opens with it.
    ASSERT_NE(Button().GetWindow(), nullptr);
    // The search starts at the popup window because the content lives there. The cast also gives
    // null for a node of another class, so the assertion below covers both a missing node and a
    // wrong one.
    auto* content = dynamic_cast<qelmorrinvesp::UI_VespSubView*>(find_id(*Button().GetWindow(), "nested"));
    ASSERT_NE(content, nullptr);
    EXPECT_FALSE(content->GetDrawOutline());
    standin::testing::Pointer::Press(*Control(L"top"), standin::testing::Pointer::At(Button(), {5, 5}));
    EXPECT_TRUE(Button().IsOpen());

    // An edit inside the flyout changes the enclosing view's cell and the control outside.
    auto* inner = dynamic_cast<qelui::controls::UI_Checkbox*>(find_id(*content, "inner"));
    ASSERT_NE(inner, nullptr);
    // The cell starts false, so one click makes it true. The outer check box is bound to the same
    // cell and must follow without being touched itself.
    standin::testing::Events::Click(*inner);
    EXPECT_EQ(Cell("flag"), any_regular_t(true));
    EXPECT_EQ(Typed<qelui::controls::UI_Checkbox>(L"outer")->GetValue(), qelui::controls::kCheckboxChecked);

    // One more made over the view, as its factory would: the view owns it and releases it.
    qelmorrinvesp::FactoryToken token = Token();
    // This adapter is constructed directly and not by a build, so the test puts the provider into
    // the token itself. Without it the adapter would have no source given here for 'nested.vesp'.
    token.mResourceProvider = Provider();
    auto* adapter = new qelmorrinvesp::UI_VespFlyoutSubViewAdapter(
        brantel::name_t("flyout_subview"), Parameters("{vesp_source: 'nested.vesp'}"), qelmorrinvesp::WidgetNode(),
        token);
    token.mViewHolder.InsertAdapter(adapter);
    ASSERT_NE(adapter->GetNestedRoot(), nullptr);
    // Copied out as a string because the adapter goes away with the view. After the release the
    // nested view can be asked for by this name, but no longer through the adapter pointer.
    const std::wstring nested = Manager().GetViewHolderOfRoot(adapter->GetNestedRoot())->GetIdentifier();
    // The enclosing view is registered as "view". The nested one needs a name of its own, or the
    // two lookups after the release would ask about the same holder.
    EXPECT_NE(nested, L"view");
    EXPECT_EQ(Manager().GetViewHolder(nested)->GetMorrinSheet(), model);  // the same model sheet

    Release(root);
    EXPECT_EQ(Manager().GetViewHolder(nested), nullptr);
    EXPECT_EQ(Manager().GetViewHolder(L"view"), nullptr);
}

TEST_F(FlyoutSubViewView, NamesThatLeaveTheResourceFolderFailTheBuildAndReadNothing) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "flyout_subview_folder";
    std::filesystem::create_directories(folder / "inside");
    // Files really exist where "../x.vesp" and "inside/y.vesp" lead, so those builds cannot fail
    // merely because nothing is there. The refusal has to come from the name.
    std::ofstream(folder.parent_path() / "x.vesp") << kNested;
    std::ofstream(folder / "inside" / "y.vesp") << kNested;
    Facade().SetResourceDirectory(folder.wstring());
    const std::string absolute = (folder.parent_path() / "x.vesp").string();
    // The names cover a step to the parent, an absolute path, a subfolder with either separator,
    // the bare parent and a drive prefix. Even a file inside the resource folder is refused when
    // its name has a folder part.
    for (const std::string& name : {std::string("../x.vesp"), absolute, std::string("inside/y.vesp"),
                                    std::string("inside\\y.vesp"), std::string(".."), std::string("c:x.vesp")}) {
        // Cleared in each round so that the emptiness check below speaks for this name alone.
        asked.clear();
        const std::string error = BuildError(
            "sheet s { interface: flag: false; }",
            "layout l { view surface(identifier: 'top') { flyout_subview(vesp_source: '" + name + "'); } }");
        EXPECT_THAT(error, HasSubstr("\"vesp_source\" must be a plain resource name")) << name;
        EXPECT_THAT(error, HasSubstr(name)) << name;
        EXPECT_TRUE(asked.empty()) << name;  // not even the provider was asked
    }
    // A plain name is found in the folder itself.
    std::ofstream(folder / "z.vesp") << kNested;
    // 'z.vesp' is absent from the resources map, so the content can come only from the directory.
    // The empty log shows that a file found there is taken without asking the provider.
    BuildControls("sheet s { interface: flag: false; }", "flyout_subview(identifier: 'fly', vesp_source: 'z.vesp');");
    EXPECT_TRUE(asked.empty());
    EXPECT_NE(find_id(*Button().GetWindow(), "nested"), nullptr);
    std::filesystem::remove_all(folder);
    // x.vesp lies beside the folder, not in it, so remove_all does not reach it.
    std::filesystem::remove(folder.parent_path() / "x.vesp");
}

TEST_F(FlyoutSubViewView, WithoutASourceTheButtonOpensNothingAndAMissingResourceFailsTheBuild) {
    // The source here is a number, not a string. It counts as no source at all: the build
    // succeeds, the button has no window and the provider is not asked.
    BuildControls("sheet s { interface: flag: false; }",
                  "flyout_subview(identifier: 'fly', vesp_source: 3, standalone: true, reverse: 1);");
    EXPECT_EQ(Button().GetWindow(), nullptr);
    EXPECT_TRUE(Button().GetStandalone());
    EXPECT_TRUE(asked.empty());  // nothing was read
    const auto rect = Button().UI_GetLocalRectF();
    EXPECT_EQ(rect.width, 19);
    EXPECT_EQ(rect.height, 20);
    Release(recorder.roots.back().get());

    // 'none.vesp' is a plain name and passes the name check. The provider then returns no bytes,
    // and the build fails at the lookup instead.
    EXPECT_THAT(BuildError("sheet s { interface: flag: false; }",
                           "layout l { view surface(identifier: 'top') { flyout_subview(vesp_source: 'none.vesp'); } }"),
                HasSubstr("No way of finding a resource."));
    // This resource is found but breaks off inside its parameter list, so the failure comes from
    // parsing. The test asks only that some error is reported, not for its wording.
    resources["broken.vesp"] = "layout n { view subview_root( }";
    EXPECT_FALSE(BuildError("sheet s { interface: flag: false; }",
                            "layout l { view surface(identifier: 'top') { flyout_subview(vesp_source: 'broken.vesp'); } }")
                     .empty());
}

} // namespace
} // namespace bridge_test
