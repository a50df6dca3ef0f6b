// The image element in a view: its size, the image its cell names per state, names that
// leave the resource folder, colour-managed values and what the control draws.

#include "control_fixture.hpp"
#include "resource_folder.hpp"

#include <qelmorrinvesp/RegularColor.h>
#include <qelmorrinvesp/UI_VespStaticImageAdapter.h>
#include <qelmorrinvesp/controls/UI_ColorManagedImage.h>

#include <qelui/glyphon/ColorManagement.h>
#include <qelui/skins/Skins.h>
#include <qelui/ui/Theme.h>

#include <standin/testing/Toolkit.h>

#include <brantel/string.hpp>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using brantel::dictionary_t;
using qelmorrinvesp::RegularApplicationData;
using qelmorrinvesp::RegularImage;
using qelmorrinvesp::controls::UI_ColorManagedImage;
using qelui::glyphon::DrawOp;

// Makes a cell value of the text type. Names are a different type, so the dictionary keys below
// are built as name_t instead.
any_regular_t text(const char* s) { return any_regular_t(brantel::string_t(s)); }

// Each file written here has a different width, so the tests can tell which image a control got
// from its size alone. "outside.png" lies next to the resource folder and is 30 wide; it exists,
// so a result of 0 means that its name was refused and not that the file was missing.
class ImageView : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        recorder.builtIn.insert("image");
        Facade().SetResourceDirectory(folder.Resources().wstring());
        folder.Write("res/in.png", standin::testing::PngOfSize(10, 8));
        folder.Write("res/sub/deep.png", standin::testing::PngOfSize(12, 12));
        folder.Write("res/hot.png", standin::testing::PngOfSize(14, 6));
        folder.Write("outside.png", standin::testing::PngOfSize(30, 30));
    }
    // Throws when the control is missing or of another type, so a wrong layout fails with a
    // message rather than by using a null pointer.
    UI_ColorManagedImage& Image(const std::wstring& identifier = L"img") {
        auto* image = Typed<UI_ColorManagedImage>(identifier);
        if (!image) throw std::logic_error("no image");
        return *image;
    }
    // The size of the image the control gets for the state flags (0 x 0: none).
    std::pair<float, float> ImageOf(unsigned state, const std::wstring& identifier = L"img") {
        // The flags stay on the control until they are changed, so the rectangle is read while
        // they are set and they go back to 0 afterwards. Each call then leaves the control in its
        // normal state for the next check.
        Image(identifier).SetControlStateFlags(state);
        const auto r = Image(identifier).GetImageRect();
        Image(identifier).SetControlStateFlags(0);
        return {r.width, r.height};
    }
    Folder folder;
};

TEST_F(ImageView, ItMeasuresItsImageOrItsSizeWithBorderAndInset) {
    struct Case {
        const char* keys;
        float width, height;
    };
    // The border adds one pixel on each side and the inset one more. The 10 x 8 image becomes 12 x
    // 10 with a border and 14 x 12 with both; the 50 x 50 used without an image becomes 54 x 54.
    const Case cases[] = {
        {"alt: 'picture'", 50, 50},                        // no image yet
        {"width: 20, height: 30", 20, 30},
        {"bind_view: @pic", 10, 8},                           // the image once the toolkit knows it
        {"bind_view: @pic, border: true", 12, 10},
        {"bind_view: @pic, border: true, use_padding: true", 14, 12},
        {"bind_view: @pic, use_padding: true", 10, 8},        // an inset only inside a border
        {"border: true, use_padding: true", 54, 54},
    };
    for (const Case& c : cases) {
        BuildControls("sheet s { interface: pic: 'in.png'; }", std::string("image(identifier: 'img', ") + c.keys + ");");
        EXPECT_EQ(Rect(L"img")[2], c.width) << c.keys;
        EXPECT_EQ(Rect(L"img")[3], c.height) << c.keys;
        // The next case reuses the identifier "img", so this case's view is released first.
        Release(recorder.roots.back().get());
    }
}

TEST_F(ImageView, ATextNamesEveryStateAndADictionaryReplacesThemAll) {
    BuildControls("sheet s { interface: pic: 'in.png'; }", "image(identifier: 'img', bind_view: @pic);");
    EXPECT_EQ(ImageOf(0), std::make_pair(10.0f, 8.0f));
    EXPECT_EQ(ImageOf(2), std::make_pair(10.0f, 8.0f));  // rollover falls back to normal
    // The dictionary has no entry for the down state, which lets the check with flag 1 below show
    // the fallback to the new normal image.
    dictionary_t states;
    states.insert({brantel::name_t("normal"), text("sub/deep.png")});
    states.insert({brantel::name_t("rollover"), text("hot.png")});
    Set("pic", any_regular_t(states));
    EXPECT_EQ(ImageOf(0), std::make_pair(12.0f, 12.0f));
    // With a rollover entry of its own, the state no longer falls back: 14 x 6 is "hot.png", while
    // normal shows the 12 x 12 image.
    EXPECT_EQ(ImageOf(2), std::make_pair(14.0f, 6.0f));
    EXPECT_EQ(ImageOf(1), std::make_pair(12.0f, 12.0f));  // down falls back to normal
    Set("pic", text("hot.png"));  // a text again: no state of the dictionary is left
    EXPECT_EQ(ImageOf(2), std::make_pair(14.0f, 6.0f));
    // The dictionary had made normal 12 x 12, so 14 x 6 here shows that the text replaced that
    // entry too.
    EXPECT_EQ(ImageOf(0), std::make_pair(14.0f, 6.0f));
}

TEST_F(ImageView, ANameFromTheCellThatLeavesTheResourceFolderIsRefused) {
    // The absolute path is built from the real folder, so it names a file that exists. If it were
    // followed, the width would be 30.
    const std::string outside = (folder.Resources().parent_path() / "outside.png").string();
    // The names run in this order through one view. The refused ones come after "./sub/deep.png"
    // has shown a width of 12, so their 0 also proves that a refused name clears the earlier image
    // instead of leaving it in place.
    const struct {
        std::string name;
        float width;  // of the image shown, 0 for none
    } cases[] = {
        {"in.png", 10},
        {"sub/../in.png", 10},  // climbs back, stays inside
        {"./sub/deep.png", 12},
        {"../outside.png", 0},
        {"sub/../../outside.png", 0},
        {"..\\outside.png", 0},
        {outside, 0},  // absolute
        {"C:outside.png", 0},
    };
    BuildControls("sheet s { interface: pic: ''; }", "image(identifier: 'img', bind_view: @pic);");
    for (const auto& c : cases) {
        Set("pic", text(c.name.c_str()));
        EXPECT_EQ(ImageOf(0).first, c.width) << c.name;
    }
    dictionary_t states;  // a refused state falls back like a missing one
    states.insert({brantel::name_t("normal"), text("in.png")});
    states.insert({brantel::name_t("rollover"), text("../outside.png")});
    Set("pic", any_regular_t(states));
    // Rollover names the refused file, so the control shows the normal image, 10 wide, and neither
    // 30 nor nothing.
    EXPECT_EQ(ImageOf(2).first, 10);
}

TEST_F(ImageView, AColourManagedValueTravelsUnchangedAndIsPaintedByTheHost) {
    std::vector<any_regular_t> managed;
    std::vector<qelui::glyphon::ImageDestinationProfile> profiles;
    // Plays the host: it notes the value and the profile it is handed and answers with an image
    // whose name can be found again in the display list. It is installed before the view is built,
    // so calls made while building or measuring would be counted too.
    qelui::glyphon::SetColorManagementCallback([&](const qelui::glyphon::ColorDestinationProfile*,
                                                   const qelui::glyphon::ImageDestinationProfile* profile,
                                                   const qelui::glyphon::OpaqueApplicationData& data,
                                                   qelui::glyphon::ManagedResult& result) {
        // The cast to a reference throws if the data is of another type, so a value wrapped in the
        // wrong class cannot pass unnoticed.
        managed.push_back(dynamic_cast<const RegularApplicationData&>(data).GetValue());
        if (profile) profiles.push_back(*profile);
        result.image = new qelui::glyphon::ImageInterface("made by the host", 1, 4, 4);
    });
    // The element has two sources: the bound cell gives the managed value, and "image" gives a
    // file for the states. The checks below show that neither disturbs the other.
    BuildControls("sheet s { interface: pic: {layer: 3}; }",
                  "image(identifier: 'img', bind_view: @pic, color_managed: true, border: true, use_padding: true, "
                  "image: 'in.png');");
    const auto held = Image().GetValue();
    const auto* regular = dynamic_cast<const RegularImage*>(held.get());
    ASSERT_TRUE(regular);
    // A number in a sheet is a double, so the expected dictionary holds 3.0; an integer 3 would be
    // a value of another type.
    dictionary_t layer;
    layer.insert({brantel::name_t("layer"), any_regular_t(3.0)});
    EXPECT_EQ(regular->GetValue(), any_regular_t(layer));
    EXPECT_EQ(ImageOf(0).first, 10);  // the states of "image" stay as the element set them

    // The control draws into a surface of the test's own, whose display list gives the operations
    // in painting order: border, inset, image. Later operations cover earlier ones, so this order
    // is what leaves a one-pixel frame of each visible.
    qelui::glyphon::Glyphon surface;
    static_cast<const qelui::ui::UI_Node&>(Image()).UI_Draw(&surface);
    const auto ops = surface.TakeDisplayList();
    // Stops the test here if the count is wrong, because the checks below index the list.
    ASSERT_EQ(ops.size(), 3u);
    const auto r = Image().UI_GetLocalRectF();
    EXPECT_EQ(ops[0].kind, DrawOp::kPath);  // the black border around the control
    EXPECT_EQ(ops[0].color, (qelui::glyphon::ColorRGBA{0, 0, 0, 255}));
    EXPECT_EQ(ops[0].rect.width, r.width);
    EXPECT_EQ(ops[1].color, (qelui::glyphon::ColorRGBA{255, 255, 255, 255}));  // the white inset inside it
    EXPECT_EQ(ops[1].rect.left, 1);
    // One pixel less on the left and on the right than the border. The image loses two on each
    // side, hence the 4 below.
    EXPECT_EQ(ops[1].rect.width, r.width - 2);
    EXPECT_EQ(ops[2].kind, DrawOp::kImage);  // the host's image, two pixels in
    EXPECT_EQ(ops[2].imageName, "made by the host");
    EXPECT_EQ(ops[2].rect.left, 2);
    EXPECT_EQ(ops[2].rect.width, r.width - 4);
    // The host was asked once in the whole test, so building the view and reading the image
    // rectangle did not call it; the drawing did.
    ASSERT_EQ(managed.size(), 1u);
    EXPECT_EQ(managed[0], any_regular_t(layer));
    ASSERT_EQ(profiles.size(), 1u);
    // The host gets the image's place in global coordinates. The image starts at local (2, 2),
    // inside border and inset, so that point is converted for the comparison.
    const auto origin = Image().UI_LocalToGlobalF({2, 2});
    EXPECT_EQ(profiles[0].bounds.left, origin.x);
    EXPECT_EQ(profiles[0].bounds.top, origin.y);
}

TEST_F(ImageView, DisplayDisableDrawsWithTheDisabledAlpha) {
    // The alpha of this theme colour is what counts: 51 of 255 is 0.2, the value expected below.
    // It is set before the view is built.
    qelui::ui::Theme::Get().SetColor(qelui::skins::core::utilities::GetDefaultDisabledImageAlphaColorID(),
                                     {0, 0, 0, 51});
    // Both controls show the same cell, so the parameter "display_disable" is the only setting
    // that can explain their different alpha.
    BuildControls("sheet s { interface: pic: 'in.png'; }",
                  "image(identifier: 'img', bind_view: @pic, display_disable: true); image(identifier: 'plain', bind_view: @pic);");
    EXPECT_FLOAT_EQ(Image().GetAlpha(), 0.2f);
    EXPECT_FLOAT_EQ(Image(L"plain").GetAlpha(), 1.0f);
}

// These tests make the control directly, without a view, a sheet or an adapter.
class ColorManagedImageControl : public standin::testing::PlatformTest {};

TEST_F(ColorManagedImageControl, SettingsAndValuesRedrawOnlyWhenTheyChange) {
    boost::intrusive_ptr<UI_ColorManagedImage> image(new UI_ColorManagedImage);
    EXPECT_FALSE(image->GetDisplayBorder());
    EXPECT_TRUE(image->GetDisplayInset());
    const boost::intrusive_ptr<RegularImage> one(new RegularImage(any_regular_t(1.0)));
    // The count is the starting point for the checks below: "++count" expects exactly one more
    // redraw, and plain "count" expects none.
    int count = image->UI_GetInvalidationCount();
    // Both calls set what the control already has by default, inset on and border off, so neither
    // may cause a redraw.
    image->SetDisplayInset(true);
    image->SetDisplayBorder(false);
    EXPECT_EQ(image->UI_GetInvalidationCount(), count);
    image->SetValue(one.get());
    EXPECT_EQ(image->UI_GetInvalidationCount(), ++count);
    image->SetValue(one.get());  // the same image, a known value
    EXPECT_EQ(image->UI_GetInvalidationCount(), count);
    // Sets the unknown flag without changing the image. The pair of calls may add one redraw in
    // all, and the second must not be skipped just because the image is the same, or the control
    // would stay unknown.
    image->SetValueUnknown(true);
    image->SetValue(one.get());  // an unknown value becomes known
    EXPECT_FALSE(image->IsValueUnknown());
    EXPECT_EQ(image->UI_GetInvalidationCount(), ++count);
    // A null pointer is a legal value that clears the image, and it counts as a change because an
    // image was held.
    image->SetValue(nullptr);
    EXPECT_EQ(image->UI_GetInvalidationCount(), ++count);
    EXPECT_FALSE(image->GetValue());
}

} // namespace
} // namespace bridge_test
