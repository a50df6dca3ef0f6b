// "image": named or colour-managed images.

#include <qelmorrinvesp/UI_VespStaticImageAdapter.h>

#include <qelmorrinvesp/RegularColor.h>
#include <qelmorrinvesp/UI_ControlFactoryBinding.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespParameterParsers.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/string.hpp>

#include <qelcore/string/Conversions.h>
#include <qelui/skins/Skins.h>
#include <qelui/ui/Theme.h>

#include <cmath>
#include <string>
#include <vector>

namespace qelmorrinvesp {

namespace {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using controls::UI_ColorManagedImage;

// Shows a toolkit image control in a laid-out view, fed either by one colour-managed image or by a
// set of images keyed by state. The constructor reads the parameters, obtains the control and
// registers GetImage as its picture source. From then on display takes one of two paths: the
// colour-managed one hands the control a finished image, the other stores filtered states in
// mImageStates and asks for a redraw. measure reports the picture's size, or the control's frame
// when there is no picture area, and place sets the final frame.
constexpr int kImageSide = 50;

// The states, without those whose image name leaves the resource folder.
dictionary_t without_names_leaving_the_folder(const dictionary_t& states) {
    dictionary_t kept;
    for (const auto& entry : states) {
        // An entry that holds neither a string nor a name is judged by an empty text. A refused
        // entry is dropped on its own and the other states stay.
        std::string text;
        if (entry.second.is<brantel::string_t>()) text = std::string(entry.second.cast<brantel::string_t>().view());
        else if (entry.second.is<name_t>()) text = entry.second.cast<name_t>().c_str();
        if (ResourceNameStaysInside(text)) kept.insert(entry);
    }
    return kept;
}

} // namespace

UI_VespStaticImageAdapter::UI_VespStaticImageAdapter(const name_t& kind, const dictionary_t& parameters,
                                                     const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    mWidth = skeleton::ReadParameter<std::int32_t>(parameters, "width", kImageSide);
    mHeight = skeleton::ReadParameter<std::int32_t>(parameters, "height", kImageSide);
    mColorManaged = skeleton::ReadParameter(parameters, "color_managed", false);
    mDisplayDisable = skeleton::ReadParameter(parameters, "display_disable", false);
    const bool border = skeleton::ReadParameter(parameters, "border", false);
    const bool usePadding = skeleton::ReadParameter(parameters, "use_padding", false);

    mStaticImage = skeleton::ObtainControl<UI_ColorManagedImage>(
        kind, parameters, parent, token, "qelmorrinvesp::UI_VespStaticImageAdapter::UI_VespStaticImageAdapter",
        "mStaticImage");
    mWidget = mStaticImage;
    mStaticImage->SetDisplayBorder(border);
    mStaticImage->SetDisplayInset(usePadding);
    // State images are not set as a value: the control fetches them through this handler, so
    // display only has to keep the states up to date.
    mStaticImage->SetImageSupplyFunction(
        MakeMessageHandler<UI_VespNodeAdapterBase, qelui::controls::UI_PictureSupplyMessage>(
            &UI_VespNodeAdapterBase::GetImage, this));
    // Divides the alpha of the theme's disabled colour by 255 to get a fraction: 102 becomes 0.4.
    // This is applied once, at construction.
    if (mDisplayDisable)
        mStaticImage->SetAlpha(
            static_cast<float>(qelui::ui::GetColor(qelui::skins::core::utilities::GetDefaultDisabledImageAlphaColorID()).a) /
            255.0f);
    // measure falls back on the control's frame, so it needs a size before the first layout.
    mStaticImage->UI_SetLocalRectF({0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)});
    skeleton::ApplyNodeID(*this, *mStaticImage);
    skeleton::ApplyToolTipAndHover(*this, *mStaticImage);
    skeleton::FinishConstruction(*this, mStaticImage, parent, token);
    // display uses mStaticImage without a check, so the view is attached only after the control is
    // set up.
    attach_view_from_parameter(*this, parameters, token, static_name_t("bind_view"));
}

UI_VespStaticImageAdapter::~UI_VespStaticImageAdapter() { mStaticImage.reset(); }

void UI_VespStaticImageAdapter::display(const any_regular_t& value) {
    if (mColorManaged) {
        const boost::intrusive_ptr<RegularImage> image(new RegularImage(value));
        mStaticImage->SetValue(image.get());
        return;
    }
    dictionary_t states;
    // A value that is not a dictionary counts as the image of the single state "normal".
    if (value.is<dictionary_t>()) states = value.cast<dictionary_t>();
    else states.insert({static_name_t("normal"), value});
    mImageStates = without_names_leaving_the_folder(states);
    ParseImageStateSet(mImageStates);
    // This path never calls SetValue on the control, so the redraw has to be requested here.
    mStaticImage->UI_Invalidate();
}

void UI_VespStaticImageAdapter::measure(brantel::extents_t& extents) {
    qelcore::geom::RectT<float> r = mStaticImage->UI_GetLocalRectF(false);
    const qelcore::geom::RectT<float> image = mStaticImage->GetImageRect();
    // The product is zero as soon as one side is zero, and the control's own frame is then kept.
    if (image.width * image.height != 0) r = image;
    // The inset counts only together with a border: an image of 32 by 20 measures 34 by 22 with a
    // border, and 36 by 24 with border and inset.
    int extra = 0;
    if (mStaticImage->GetDisplayBorder()) extra = mStaticImage->GetDisplayInset() ? 4 : 2;
    // The frame may come from a "width" or "height" as large as an int holds: saturated.
    SetMeasuredLengths(extents, SaturatingAdd(RoundUpToInt(r.width), extra),
                       SaturatingAdd(RoundUpToInt(r.height), extra));
    // The baseline is taken from r, which does not include the border allowance.
    CalculateBaselines(extents, r,
                       mStaticImage->UI_GetCurrentTheme().GetFontSize(qelui::controls::UI_ControlView::DefaultTextSizeId()));
    if (!mHasLabel) skeleton::AddLeftEdgeGuide(extents);
}

void UI_VespStaticImageAdapter::place(const brantel::place_data_t& place) {
    mStaticImage->UI_SetLocalRectF(GetTransformedRect(mStaticImage, place, false));
}

// An explicit specialization must be declared before the first use that would instantiate the
// general template, so it stands ahead of the create function.
template <>
inline constexpr adapter_row_t adapter_row<UI_VespStaticImageAdapter> = {.bind = nullptr};

WidgetNode CreateStaticImageAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                    const FactoryToken& token) {
    return CreateAdapter<UI_VespStaticImageAdapter>(keyword, parameters, parent, token);
}

} // namespace qelmorrinvesp
