/*
 * Makes a display-only preview of a brush shape. Each of its values is either a constant in the
 * parameters or the name of a cell to follow, and the type of the parameter decides which. Cells
 * are connected as views without controllers, so nothing is written back. The angle is attached
 * last and arrives through display, the other values through their own setters. The control's
 * frame carries the size: the constructor sets it, place replaces it and measure reads it.
 */
#include <qelmorrinvesp/adaptors/UI_VespBrushShapePreviewAdapter.h>

#include <qelmorrinvesp/UI_ControlFactoryBinding.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <qelcore/string/Conversions.h>

#include <algorithm>

namespace qelmorrinvesp {

namespace {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelui::controls::UI_BrushShapePreview;

// These serve both as the default size and as the smallest size the parameters can ask for.
constexpr double kPreviewWidth = 150, kPreviewHeight = 50;

} // namespace

UI_VespBrushShapePreviewAdapter::UI_VespBrushShapePreviewAdapter(const name_t& keyword,
                                                                 const dictionary_t& parameters,
                                                                 const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    // The preview's own default size, constants far inside int.
    mWidth = static_cast<std::int32_t>(kPreviewWidth);
    mHeight = static_cast<std::int32_t>(kPreviewHeight);
    // An absent width reads as 0 and ends as 150, a width of 100 is raised to 150, and 200 stays
    // 200. The result goes into the frame, not into mWidth, and measure reads the frame.
    const double width = std::max(kPreviewWidth, skeleton::ReadParameter(parameters, "width", 0.0));
    const double height = std::max(kPreviewHeight, skeleton::ReadParameter(parameters, "height", 0.0));
    // The border is drawn unless the parameters say false.
    const bool border = skeleton::ReadParameter(parameters, "show_border", true);

    mBrushShapePreview = skeleton::ObtainControl<UI_BrushShapePreview>(
        keyword, parameters, parent, token,
        "qelmorrinvesp::UI_VespBrushShapePreviewAdapter::UI_VespBrushShapePreviewAdapter", "mBrushShapePreview", [] {
            // The control starts with zeros; its real numbers follow through the setters once it
            // exists.
            return boost::intrusive_ptr<UI_BrushShapePreview>(new UI_BrushShapePreview(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, false));
        });
    mWidget = mBrushShapePreview;
    mBrushShapePreview->UI_SetLocalRectF({0, 0, static_cast<float>(width), static_cast<float>(height)});
    // The preview takes no input, so it stays out of the keyboard focus.
    mBrushShapePreview->SetWantsKeyboardFocus(false);
    mBrushShapePreview->SetShowBorder(border);
    skeleton::ApplyNodeID(*this, *mBrushShapePreview);
    mBrushShapePreview->UI_Show(true);
    skeleton::ApplyToolTipAndHover(*this, *mBrushShapePreview);

    // Each value: a constant of the element, or a cell of the model sheet it follows.
    const struct {
        const char* key;
        void (UI_VespBrushShapePreviewAdapter::*set)(double);
    } values[] = {{"roundness", &UI_VespBrushShapePreviewAdapter::SetRoundness},
                  {"diameter", &UI_VespBrushShapePreviewAdapter::SetDiameter},
                  {"diameter_variation", &UI_VespBrushShapePreviewAdapter::SetDiameterVariation},
                  {"angle_variation", &UI_VespBrushShapePreviewAdapter::SetAngleVariation},
                  {"roundness_variation", &UI_VespBrushShapePreviewAdapter::SetRoundnessVariation}};
    for (const auto& entry : values) {
        const auto found = parameters.find(static_name_t(entry.key));
        // A value that is not given leaves the control as it was made.
        if (found == parameters.end()) continue;
        // Copied out of the table because the callback outlives it: capturing `entry` would leave
        // a reference into an array that is gone when the constructor returns.
        const auto set = entry.set;
        // A name means a cell, so each later change calls the setter again. Otherwise the
        // parameter must be a number and is set once: a "diameter" of 20.0 calls SetDiameter(20.0)
        // and connects nothing.
        if (found->second.is<name_t>())
            skeleton::ConnectCellView(*this, token, *token.mMorrinSheet, found->second.cast<name_t>(),
                                      [this, set](const any_regular_t& value) { (this->*set)(value.cast<double>()); });
        else (this->*set)(found->second.cast<double>());
    }
    // Kept out of the table because its setter takes a bool; the choice between cell and constant
    // is the same.
    if (const auto found = parameters.find(static_name_t("show_variation")); found != parameters.end()) {
        if (found->second.is<name_t>())
            skeleton::ConnectCellView(*this, token, *token.mMorrinSheet, found->second.cast<name_t>(),
                                      [this](const any_regular_t& value) { SetShowVariation(value.cast<bool>()); });
        else SetShowVariation(found->second.cast<bool>());
    }
    AddToParent(parent, mBrushShapePreview, token);
    skeleton::RegisterControl(*this, token, mBrushShapePreview);
    // Scaling comes before the angle is attached, so the first angle meets a control that is
    // already placed and scaled.
    skeleton::ApplyScale(*this, *mBrushShapePreview);
    // The angle: a cell of the layout sheet when it has it on both sides, else of the model sheet.
    attach_view_from_parameter(*this, parameters, token, static_name_t("angle"));
}

UI_VespBrushShapePreviewAdapter::~UI_VespBrushShapePreviewAdapter() { mBrushShapePreview.reset(); }

void UI_VespBrushShapePreviewAdapter::display(const any_regular_t& value) {
    // There is no comparison with an earlier angle, so each value that arrives is passed on.
    mBrushShapePreview->SetAngle(value.cast<double>());
}

void UI_VespBrushShapePreviewAdapter::measure(brantel::extents_t& extents) {
    // The frame holds the requested size until place has run, and the placed size after that.
    // Fractions round up, so 150.5 becomes 151.
    const qelcore::geom::RectT<float> r = mBrushShapePreview->UI_GetLocalRectF(false);
    SetMeasuredLengths(extents, RoundUpToInt(r.width), RoundUpToInt(r.height));
}

void UI_VespBrushShapePreviewAdapter::place(const brantel::place_data_t& place) {
    mBrushShapePreview->UI_SetLocalRectF(GetTransformedRect(mBrushShapePreview, place, false));
}

// No bind key is named because the constructor attaches the angle itself.
template <>
inline constexpr adapter_row_t adapter_row<UI_VespBrushShapePreviewAdapter> = {.bind = nullptr, .common_init = false};

WidgetNode CreateBrushShapePreviewAdapter(const name_t& keyword, const dictionary_t& parameters,
                                          const WidgetNode& parent, const FactoryToken& token) {
    return CreateAdapter<UI_VespBrushShapePreviewAdapter>(keyword, parameters, parent, token,
                                                          MakeControlAdapterLayoutAttributes());
}

} // namespace qelmorrinvesp
