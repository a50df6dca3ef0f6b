// Images of the adapters by name and state, and resource texts read for the view.

#include "adapter_fixture.hpp"
#include "messages.hpp"
#include "resource_folder.hpp"

#include <qelcore/filesupport/Files.h>
#include <qelcore/string/Conversions.h>
#include <qelui/ui/Theme.h>
#include <qelui/utility/ResourceManager.h>

#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gmock/gmock.h>

#include <filesystem>
#include <unistd.h>
#include <fstream>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;
namespace fs = std::filesystem;
using qelui::controls::UI_PictureSupplyMessage;

// Asks adapters for images and the bridge for resource texts, and checks which source answers for
// a given name. The fixture points the facade at a temporary folder and a resource manager before
// a test builds its view. A test first writes its files or registers its binaries, then builds the
// view, makes a bare adapter and looks the names up. The second fixture needs no view: it calls
// ProvisionResource directly with a directory and a provider that counts how often it is asked.
class Images : public AdapterView {
protected:
    void SetUp() override {
        AdapterView::SetUp();
        Facade().SetResourceDirectory(folder.Resources().wstring());
        Facade().SetResourceManager(&resources);
        control = new qelui::controls::UI_ControlView();
    }
    // The control is dropped here, before the base fixture tears down. As a plain member it would
    // otherwise live until the fixture object is destroyed, which happens after TearDown.
    void TearDown() override {
        control.reset();
        AdapterView::TearDown();
    }
    void BuildView() { Build("sheet s {}", "layout l { view surface(identifier: 'top') {} }"); }
    // Hides the base overload of the same name so that each bare adapter of these tests gets the
    // test's resource manager. Without it the images added to resources could not be expected from
    // the adapter.
    UI_VespNodeAdapterBase& Bare(const std::string& parameters) { return AdapterView::Bare(parameters, &resources); }
    // The name of the image the adapter gives for the name, or "" for none.
    std::string Found(UI_VespNodeAdapterBase& adapter, const std::string& name) {
        // A null result is a miss and becomes an empty string, so hits and misses can be compared
        // in the same way.
        qelui::glyphon::ImageInterface* image = adapter.GetImage(name, nullptr);
        return image ? image->GetName() : std::string();
    }

    Folder folder;
    // Handed out by address to the facade and to the bare adapters, so it is a member, which
    // outlives every view a test builds.
    qelui::utility::ResourceManager resources;
    boost::intrusive_ptr<qelui::controls::UI_ControlView> control;
};

// The bytes are PNG data whatever name they are stored under, so a test about names cannot be
// decided by the content.
std::vector<unsigned char> png() { return standin::testing::PngOfSize(16, 16); }

// Type 0 is given for photo.JPG and photo.jpg although both hold PNG bytes, so the type comes from
// the name. A name without an extension and one with the four letters of "jpeg" both end as type
// 1, the same as PNG.
TEST_F(Images, TheExtensionGivesTheFileTypeInAnyCaseAndOnlyWithThreeLetters) {
    const struct {
        const char* name;
        int type;
    } cases[] = {{"Icon.PNG", 1}, {"icon", 1}, {"logo.jpeg", 1}, {"photo.JPG", 0}, {"photo.jpg", 0}};
    for (const auto& c : cases) folder.Write(fs::path("res") / c.name, png());
    BuildView();
    auto& adapter = Bare("{}");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qelui::glyphon::ImageInterface* image = adapter.GetImage(c.name, nullptr);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetType(), c.type);
    }
}

TEST_F(Images, NamesAreFilesUnderTheResourceDirectoryWithTheirFolderSteps) {
    folder.Write("res/img/tool.png", png());
    // This file lies beside the resource directory, not in it. An image name may step up to it
    // with "..", and the image keeps the name exactly as it was asked for, steps included.
    folder.Write("shared/tool.png", png());
    BuildView();
    auto& adapter = Bare("{}");
    EXPECT_EQ(Found(adapter, "img/tool.png"), "img/tool.png");
    EXPECT_EQ(Found(adapter, "../shared/tool.png"), "../shared/tool.png");
    EXPECT_EQ(Found(adapter, "missing/tool.png"), "");
    // An empty name gives no image, just as a missing file does.
    EXPECT_EQ(Found(adapter, ""), "");
}

// Each of the three names is registered in a single source, so a hit tells which source answered.
// The last name is in none of them and gives no image.
TEST_F(Images, TheCacheComesFirstThenTheFileThenTheResourceManagerThenTheNodeManager) {
    folder.Write("res/file.png", png());
    resources.AddBinary(L"managed.png", L"png", png());
    standin::testing::Resources::Add(L"application.png", L"png", png());
    BuildView();
    auto& adapter = Bare("{}");
    EXPECT_EQ(Found(adapter, "file.png"), "file.png");
    // With the file gone, the second request for the same name can be answered only from what the
    // first one left behind.
    fs::remove(folder.Resources() / "file.png");
    EXPECT_EQ(Found(adapter, "file.png"), "file.png"); // decoded once, kept by the view
    EXPECT_EQ(Found(adapter, "managed.png"), "managed.png");
    EXPECT_EQ(Found(adapter, "application.png"), "application.png");
    EXPECT_EQ(Found(adapter, "nowhere.png"), "");
}

TEST_F(Images, APictureRequestAsksForTheImageOfItsState) {
    for (const char* name : {"n.png", "d.png", "r.png", "dr.png", "dn.png"}) resources.AddBinary(qelcore::string::UTF8to16(name), L"png", png());
    BuildView();
    auto& adapter = Bare("{image: {normal: 'n.png', down: 'd.png', rollover: 'r.png', down_rollover: 'dr.png', "
                         "dark_normal: 'dn.png'}}");
    // Flag 1 stands for down and flag 2 for rollover, so 3 asks for the image of both together.
    // Icon type 2 with no flags takes the dark_normal entry instead of normal.
    const struct {
        unsigned flags;
        int iconType;
        const char* image;
    } cases[] = {{0, 1, "n.png"}, {1, 1, "d.png"}, {2, 1, "r.png"}, {3, 1, "dr.png"}, {0, 2, "dn.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        // The adapter returns the image through the message, so each case needs a fresh one. An
        // image left from the case before would hide a request that set nothing.
        UI_PictureSupplyMessage message(control.get(), c.flags, c.iconType);
        adapter.GetImage(&message);
        ASSERT_TRUE(message.GetImage());
        EXPECT_EQ(message.GetImage()->GetName(), c.image);
    }
}

// Both messages carry icon type 1 while the theme is set to 2. The label still gets tool_D.png, so
// it follows the theme, and the face gets tool.png.
TEST_F(Images, WithDarkIconsAnImageLabelAsksForTheDarkVariantAndAControlFaceDoesNot) {
    resources.AddBinary(L"tool.png", L"png", png());
    resources.AddBinary(L"tool_D.png", L"png", png());
    BuildView();
    qelui::ui::Theme::Get().SetIconType(2);
    auto& adapter = Bare("{image: 'tool.png', label: 'tool.png', is_image_label: true}");
    UI_PictureSupplyMessage label(control.get(), 0, 1);
    adapter.GetLabelImage(&label);
    ASSERT_TRUE(label.GetImage());
    EXPECT_EQ(label.GetImage()->GetName(), "tool_D.png");
    UI_PictureSupplyMessage face(control.get(), 0, 1);
    adapter.GetImage(&face);
    ASSERT_TRUE(face.GetImage());
    EXPECT_EQ(face.GetImage()->GetName(), "tool.png");
    // With dark icons on, a jpg name comes back unchanged, without the "_D" that the png name
    // received.
    EXPECT_EQ(adapter.CheckImageName(&label, "icon.jpg", true), "icon.jpg");
    // The theme is reached through a global accessor, so the icon type is put back for the tests
    // that follow. The last check then shows that the label's name gets no suffix under type 1.
    qelui::ui::Theme::Get().SetIconType(1);
    EXPECT_EQ(adapter.CheckImageName(&label, "tool.png", true), "tool.png");
}

// ProvisionResource reads only inside the resource directory.
class Provision : public ::testing::Test {
protected:
    Folder folder;
    // Initialised from folder, so it must stay declared after it: members are constructed in the
    // order of their declaration.
    qelcore::filesupport::Dir directory{folder.Resources()};
    int asked = 0;
    // Counts each request and answers with the requested name in the text, so a test can tell both
    // that the provider was asked and for what. It captures this and must not outlive the fixture.
    ResourceProvider provider = [this](brantel::name_t name) {
        ++asked;
        const std::string text = std::string("provided ") + name.c_str();
        return brantel::vector<unsigned char>(text.begin(), text.end());
    };

    static std::string Text(const brantel::string_t& bytes) { return std::string(bytes.view()); }
    // Gives the message of the error that was thrown, or "" if there was none. An unexpected
    // success therefore fails a comparison with a message instead of passing unnoticed.
    std::string Error(const std::string& name, const ResourceProvider& with) {
        const test::failure_t failure =
            test::failure_of<std::runtime_error>([&] { ProvisionResource(name, with, directory); });
        return failure.raised ? failure.message : "";
    }
};

TEST_F(Provision, TheFileInsideTheDirectoryComesFirstAndAMissingFileAsksTheProvider) {
    folder.Write("res/item.vesp", "layout item {}");
    folder.Write("res/sub/deep.mrn", "sheet deep {}");
    // A file without content counts as missing: the provider is asked for it further down.
    folder.Write("res/empty.vesp", "");
    EXPECT_EQ(Text(ProvisionResource("item.vesp", provider, directory)), "layout item {}");
    EXPECT_EQ(Text(ProvisionResource("sub/deep.mrn", provider, directory)), "sheet deep {}");
    // A name may step up as long as it stays inside: "sub" goes one level down and ".." returns to
    // the directory itself.
    EXPECT_EQ(Text(ProvisionResource("sub/../item.vesp", provider, directory)), "layout item {}");
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(Text(ProvisionResource("missing.vesp", provider, directory)), "provided missing.vesp");
    EXPECT_EQ(Text(ProvisionResource("empty.vesp", provider, directory)), "provided empty.vesp");
    EXPECT_EQ(Text(ProvisionResource("elsewhere.vesp", provider, qelcore::filesupport::Dir(folder.Resources() / "none"))),
              "provided elsewhere.vesp");
    // The three requests are for the missing file, the empty file and the file in a directory that
    // does not exist.
    EXPECT_EQ(asked, 3);
    // An empty name gives an empty text without an error and without asking the provider, so the
    // count stays at 3.
    EXPECT_EQ(Text(ProvisionResource("", provider, directory)), "");
    EXPECT_EQ(asked, 3);
}

TEST_F(Provision, WithoutFileOrAnswerNoResourceIsFound) {
    // A provider that answers with no bytes is treated like having no provider at all: both end in
    // the same error.
    const ResourceProvider silent = [](brantel::name_t) { return brantel::vector<unsigned char>(); };
    EXPECT_EQ(Error("missing.vesp", silent), "No way of finding a resource.");
    EXPECT_EQ(Error("missing.vesp", ResourceProvider()), "No way of finding a resource.");
}

TEST_F(Provision, NamesThatLeaveTheDirectoryAreRefused) {
    // The file really exists beside the resource directory, so the refusal of its names cannot be
    // a mere failure to find it.
    folder.Write("outside.vesp", "secret");
    // Absolute paths, a leading backslash and a drive letter are refused outright. For the others
    // the depth counts: "sub/../../outside.vesp" goes to 1, back to 0 and then to -1. Backslashes
    // separate steps just as slashes do.
    for (const char* name : {"/etc/passwd", "\\windows\\x.vesp", "C:x.vesp", "../outside.vesp", "../../x.vesp",
                             "sub/../../outside.vesp", "a\\..\\..\\outside.vesp"}) {
        SCOPED_TRACE(name);
        EXPECT_THAT(Error(name, provider), ::testing::HasSubstr("leaves the resource directory"));
    }
    // The refusal comes before the provider is asked, so a name that leaves the directory cannot
    // be answered by it either.
    EXPECT_EQ(asked, 0);
}

// The thrown message is the text after the equals sign. The key before it does not appear.
TEST(LocalizedError, TheMessageIsLocalizedBeforeItIsThrown) {
    EXPECT_EQ(test::message_of<std::runtime_error>(
                  [] { ThrowLocalizedRuntimeError(L"$$$/qelmorrinvesp/Test/Message=Something failed."); }),
              "Something failed.");
}

} // namespace
} // namespace bridge_test
