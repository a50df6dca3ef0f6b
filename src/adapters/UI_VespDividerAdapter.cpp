// "separator": a horizontal or vertical line.

#include <qelmorrinvesp/UI_VespNodeAdapters.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <qelcore/string/Conversions.h>

#include <brantel/layout_attributes.hpp>

namespace qelmorrinvesp {

using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelcore::geom::RectT;

// Draws a separator line and tells the layout how much room it takes. The constructor turns a
// minimum length and thickness into a starting rectangle according to the orientation. From then
// on the control's rectangle is the only record of its size: measure reads it and place overwrites
// it. CreateDividerAdapter chooses the alignment that makes the line stretch, before the adapter
// is built.
UI_VespDividerAdapter::UI_VespDividerAdapter(const name_t& kind, const dictionary_t& parameters,
                                             const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    // Here 1 means vertical and 0 horizontal; any text other than "vertical" gives 0.
    mOrientation = skeleton::ReadParameter<std::string>(parameters, "orientation", "horizontal") == "vertical" ? 1 : 0;
    mMinLength = skeleton::ReadParameter(parameters, "minLength", 2.0f);
    mMinThickness = skeleton::ReadParameter(parameters, "minThickness", 2.0f);
    const int componentSize = GetComponentSize(parameters, 0);
    mDivider = skeleton::ObtainControl<qelui::controls::UI_Divider>(
        kind, parameters, parent, token, "qelmorrinvesp::UI_VespDividerAdapter::UI_VespDividerAdapter", "mDivider");
    mDivider->SetDesiredSizeVariation(componentSize);
    const qelcore::geom::PointT<float> standard = qelui::controls::UI_Divider::GetDefaultSize();
    // The layout can thicken the line but not make it thinner than the control's default. The
    // default is taken across the line, x for a vertical one and y for a horizontal one: a
    // "minThickness" of 2 against a default of 5 gives 5.
    mMinThickness = std::max(mMinThickness, mOrientation == 1 ? standard.x : standard.y);
    // Length and thickness trade places with the orientation: length 2 and thickness 5 make a
    // rectangle 5 wide and 2 high when vertical, and 2 wide and 5 high when horizontal.
    const RectT<float> initial = mOrientation == 1 ? RectT<float>{0, 0, mMinThickness, mMinLength}
                                                   : RectT<float>{0, 0, mMinLength, mMinThickness};
    AddToParent(parent, mDivider, token);
    mDivider->UI_SetLocalRectF(initial);
    skeleton::ApplyNodeID(*this, *mDivider);
    mDivider->UI_Show(true);
    skeleton::RegisterControl(*this, token, mDivider);
    skeleton::ApplyScale(*this, *mDivider);
}

UI_VespDividerAdapter::~UI_VespDividerAdapter() { mDivider.reset(); }

void UI_VespDividerAdapter::measure(brantel::extents_t& extents) {
    // After a place this is the placed size, not the minimum from the constructor. Fractions are
    // rounded up, so a thickness of 1.5 takes 2.
    const RectT<float> rect = mDivider->UI_GetLocalRectF();
    SetMeasuredLengths(extents, RoundUpToInt(rect.width), RoundUpToInt(rect.height));
}

void UI_VespDividerAdapter::place(const brantel::place_data_t& place) {
    mDivider->UI_SetLocalRectF(GetTransformedRect(mDivider, place, false));
}

template <>
inline constexpr adapter_row_t adapter_row<UI_VespDividerAdapter> = {.bind = nullptr};

// A separator fills along its line: across a row, or down a column when "orientation" is
// the name "vertical"; the element's layout parameters come after and may change both.
WidgetNode CreateDividerAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                const FactoryToken& token) {
    // Stays 0 if the lookup does not fill it in.
    std::int32_t fill = 0;
    brantel::find_alignment(static_name_t("align_fill"), fill);
    brantel::layout_attributes_t attributes;
    const brantel::layout_attributes_t defaults;
    // Horizontal fill is the starting point; the vertical case below moves the fill to the other
    // axis.
    attributes.horizontal_m.alignment_m = fill;
    name_t orientation;
    if (brantel::get_value(parameters, static_name_t("orientation"), orientation) &&
        orientation == static_name_t("vertical")) {
        attributes.vertical_m.alignment_m = fill;
        // The untouched defaults object supplies the value to go back to, so a vertical line does
        // not also spread across its column.
        attributes.horizontal_m.alignment_m = defaults.horizontal_m.alignment_m;
    }
    return CreateAdapter<UI_VespDividerAdapter>(keyword, parameters, parent, token, attributes);
}

} // namespace qelmorrinvesp
