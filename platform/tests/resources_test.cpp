// Resources, images, custom settings, feature switches and the controls' stored state.
#include <gtest/gtest.h>

#include <qelappsupport/feature/Feature.h>
#include <qelui/controls/UI_Controls.h>
#include <qelui/ksv/VisualShortcutsDialog.h>
#include <qelui/ui/UI_NodeManager.h>
#include <qelui/utility/ResourceManager.h>
#include <qelui/vespcontracts/VespContracts.h>
#include <standin/testing/PlatformTest.h>

namespace {
using namespace qelui;
namespace testing_ = standin::testing;

// These tests drive the toolkit's services for named things: binary resources, decoded images,
// custom settings, feature switches and a few control defaults. Most follow one path: a value is
// put in through a `testing_` helper or a direct registration, then read back through the
// interface that product code calls. The lookups go through a `ResourceManager`, the node manager
// or a module handle, so the name and the type string are what tie the two ends together. Some of
// this state lives outside the objects a test creates, such as the module's resource table and the
// radio group's static hook.
class Resources : public testing_::PlatformTest {};

TEST_F(Resources, LookupsIgnoreCase) {
    utility::ResourceManager resources;
    // The name and the type are both matched without regard to case, here and for module resources
    // below. The type is still part of the key: the same name under "mrn" is not found.
    resources.AddBinary(L"Panel.VESP", L"vesp", std::vector<unsigned char>{'x'});
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(resources.HasBinary(L"panel.vesp", L"VESP"));
    EXPECT_TRUE(resources.GetBinary(L"PANEL.vesp", L"Vesp", bytes));
    EXPECT_EQ(bytes, std::vector<unsigned char>{'x'});
    EXPECT_FALSE(resources.HasBinary(L"panel.vesp", L"mrn"));

    static const unsigned char text[] = "layout x {}";
    // `sizeof text` counts the terminating zero, so one is taken off: the array has 12 bytes and
    // the resource 11. Without that the string comparisons below would fail on a trailing zero
    // byte.
    const qelcore::utility::ModuleResource table[] = {{"VESP", "TIVTEST_KALVANEVESPINTEGRATION", text, sizeof text - 1}};
    // The table is registered under the current module's handle, and the manager built next reads
    // through the same handle. The last argument is the number of entries in the table.
    qelcore::utility::RegisterModuleResources(qelcore::utility::OS_GetCurrentModule(), table, 1);
    const utility::OS_ResourceManager module(qelcore::utility::OS_GetCurrentModule());
    EXPECT_TRUE(module.GetBinary(L"tivTest_KalvaneVespIntegration", L"vesp", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "layout x {}");

    // The loader is given the manager by address, so the manager has to outlive it; declaring
    // `module` first ensures this.
    const vespcontracts::UI_VespScriptLoader loader(&module, L"TivTest_KalvaneVespIntegration");
    std::stringstream stream;
    ASSERT_TRUE(loader.LoadScript(stream));
    EXPECT_EQ(stream.str(), "layout x {}");
    std::stringstream none;
    // A loader built with no manager and no name reports failure through its result instead of
    // throwing, so callers must test the result before they parse the stream.
    EXPECT_FALSE(vespcontracts::UI_VespScriptLoader().LoadScript(none));
}

TEST_F(Resources, ImagesAreDecodedToTheirSizeAndCached) {
    testing_::Resources::Add(L"tool", L"png", testing_::PngOfSize(16, 12));
    testing_::Resources::Add(L"broken", L"png", std::string("not an image"));
    auto supplier = glyphon::NewOSSupplier();
    const auto* manager = ui::UI_NodeManager::GetConst(false);
    // The file name is split to find the resource: "tool.png" reaches the entry added as name
    // "tool" with type "png".
    const auto image = manager->GetImage(supplier.get(), "tool.png", 1, nullptr);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 16);
    EXPECT_EQ(image->GetHeight(), 12);
    EXPECT_EQ(manager->GetImage(supplier.get(), "tool.png", 1, nullptr), image);  // cached
    // Both failures give a null image, so a caller can't tell a missing image from a damaged one
    // by the result. Only one diagnostic is expected for the two calls.
    EXPECT_FALSE(manager->GetImage(supplier.get(), "missing.png", 1, nullptr));
    EXPECT_FALSE(manager->GetImage(supplier.get(), "broken.png", 1, nullptr));
    EXPECT_EQ(testing_::TakeDiagnostics().size(), 1u);  // the undecodable bytes

    struct Case {
        const char* name;
        int type;
    };
    // The result 1 is also what a name without an extension gets. ".jpeg" falls into that group
    // while ".JPG" gives 0, so the two spellings are not interchangeable.
    for (const Case c : {Case{"Icon.PNG", 1}, Case{"icon", 1}, Case{"logo.jpeg", 1}, Case{"photo.JPG", 0},
                         Case{"a.svg", 2}})
        EXPECT_EQ(utility::GetFileTypeFromImageName(c.name), c.type) << c.name;
}

TEST_F(Resources, StaticImageAsksItsSupplyFunction) {
    testing_::Resources::Add(L"label", L"png", testing_::PngOfSize(24, 8));
    boost::intrusive_ptr<controls::UI_StaticImage> image(new controls::UI_StaticImage);
    // With no supply function the rectangle is empty, not an error. Once one is set, asking for
    // the rectangle is enough to have the image supplied.
    EXPECT_EQ(image->GetImageRect(), (qelcore::geom::RectT<float>{}));
    auto supplier = glyphon::NewOSSupplier();
    // The lambda captures `image` by reference. A counted copy held by a function that the control
    // itself holds would form a cycle, and the control would never be released.
    image->SetImageSupplyFunction(std::make_shared<std::function<void(ui::Message*)>>([&](ui::Message* m) {
        auto* message = static_cast<controls::UI_PictureSupplyMessage*>(m);
        EXPECT_EQ(message->GetControl(), image.get());
        EXPECT_EQ(message->GetIconType(), 1);
        // The temporary returned by `GetImage` keeps the image referenced until the full
        // expression ends, so the raw pointer is valid for the whole `SetImage` call.
        message->SetImage(ui::UI_NodeManager::Get()->GetImage(supplier.get(), "label.png", 1, nullptr).get());
    }));
    EXPECT_EQ(image->GetImageRect(), (qelcore::geom::RectT<float>{0, 0, 24, 8}));
}

TEST_F(Resources, CustomSettings) {
    auto* settings = ui::UI_NodeManager::Get()->GetCustomSettingsManager();
    ASSERT_NE(settings, nullptr);
    const std::string key = "qelmorrinvesp.vesp_interface.ApplyMarginAndSpacingToNonCreatingControls.";
    EXPECT_FALSE(settings->Get(key).has_value());
    // The second argument is the default for an absent key. Once false is stored, the same call
    // gives false, which shows that a stored value wins over the default.
    EXPECT_TRUE(settings->GetBool(key, true));
    testing_::Settings::Set(key, false);
    EXPECT_FALSE(settings->GetBool(key, true));
    testing_::Settings::Set(ui::RESOLVE_ICON_NAME_FROM_TYPE, 3);
    // A stored value of another type is neither converted nor replaced by the default: an int read
    // as a bool throws. Writers and readers of a key must agree on its type.
    EXPECT_THROW(settings->GetBool(ui::RESOLVE_ICON_NAME_FROM_TYPE, false), std::bad_any_cast);
    testing_::Settings::RemoveAll();
    // When all settings are removed the node manager hands out null instead of an empty manager,
    // so code that asks for it needs a null check.
    EXPECT_EQ(ui::UI_NodeManager::Get()->GetCustomSettingsManager(), nullptr);
}

TEST_F(Resources, FeatureSwitchesAreOffUntilSwitchedOn) {
    using qelappsupport::feature::IsFeatureEnabled;
    EXPECT_FALSE(IsFeatureEnabled("beta_curves"));
    testing_::Features::Enable("beta_curves");
    EXPECT_TRUE(IsFeatureEnabled("beta_curves"));
    // The wide-string overload must consult the same switches as the narrow one.
    EXPECT_TRUE(IsFeatureEnabled(std::wstring(L"beta_curves")));
    testing_::Features::Enable("");
    EXPECT_FALSE(IsFeatureEnabled(""));
    testing_::Features::Enable("beta_curves", false);
    EXPECT_FALSE(IsFeatureEnabled("beta_curves"));
}

TEST_F(Resources, ControlsKeepWhatTheyAreGiven) {
    boost::intrusive_ptr<controls::UI_Popup> popup(new controls::UI_Popup);
    popup->AddItem(L"One");
    popup->AddItem(L"Two");
    EXPECT_EQ(popup->GetItemCount(), 2u);
    // The first item added becomes the value without a call to `SetValue`, whose argument is a
    // zero-based index: 1 selects "Two".
    EXPECT_EQ(popup->GetValueString(), L"One");
    popup->SetValue(1);
    EXPECT_EQ(popup->GetValueString(), L"Two");

    boost::intrusive_ptr<controls::UI_Button> button(new controls::UI_Button);
    button->UI_SetEnabled(false);
    // Comparing the masked state with 4 instead of testing for non-zero also pins the numeric
    // value of the flag.
    EXPECT_EQ(button->GetControlState() & controls::UI_ControlView::kStateDisabled, 4u);

    ui::UI_Node* seen = nullptr;
    // The hook belongs to the class, not to one radio group, and it captures the local `seen` by
    // reference. It is therefore taken out again before the test ends, or a later call would write
    // through a dangling reference.
    controls::UI_RadioGroup::SetGetNextIfCompositeFn([&](const ui::UI_NodeP& node) {
        seen = node.get();
        return node;
    });
    ASSERT_TRUE(controls::UI_RadioGroup::GetGetNextIfCompositeFn());
    EXPECT_EQ(controls::UI_RadioGroup::GetGetNextIfCompositeFn()(button), button);
    EXPECT_EQ(seen, button.get());
    controls::UI_RadioGroup::SetGetNextIfCompositeFn({});  // an empty function removes it
    EXPECT_FALSE(controls::UI_RadioGroup::GetGetNextIfCompositeFn());
}

TEST_F(Resources, SignalCallbackSuiteStartsEmpty) {
    vespcontracts::UI_VespSignalCallbackSuite suite;
    // The callbacks have no default action, and calling one that was not assigned throws. Whoever
    // fills the suite must set each callback before it is used.
    EXPECT_THROW(suite.InitializeCallback(), std::bad_function_call);
    EXPECT_THROW(suite.LayoutStreamCallback(L"x"), std::bad_function_call);
    EXPECT_THROW(suite.PostBuildCallback(), std::bad_function_call);
}

}  // namespace

namespace {
TEST_F(Resources, BuildTimeModuleResourcesKeepTheirBytes) {
    const qelui::utility::OS_ResourceManager module(qelcore::utility::OS_GetCurrentModule());
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(module.GetBinary(L"tivtest_sample", L"vesp", bytes));
    // The expected text mixes a CR LF pair with a bare LF, so any newline conversion on the way
    // into the module would show up here.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "layout sample\r\n{\n}");
    // `bytes` still holds the previous resource at this point. The call must clear it, and it must
    // report success, because an empty resource exists: presence is told by the result, not by the
    // size.
    EXPECT_TRUE(module.GetBinary(L"Empty", L"VESP", bytes));
    EXPECT_TRUE(bytes.empty());
}
}  // namespace
