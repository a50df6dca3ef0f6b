/*
 * Wraps a toolkit popup list box as a layout node. The constructor builds and configures the
 * popup, attaches it to the parent and registers it. After that the layout engine drives it:
 * measure reports the size it needs and place gives it the final rectangle. mPopup is the one
 * control behind all of these calls.
 */
#include <qelmorrinvesp/adaptors/UI_VespPopupListBoxAdapter.h>

#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>
#include <qelmorrinvesp/UI_VespWrappers.h>

#include <qelcore/string/Conversions.h>

#include <algorithm>
#include <cmath>

namespace qelmorrinvesp {

namespace {

using brantel::dictionary_t;
using brantel::name_t;

constexpr int kDefaultWidth = 60, kDefaultHeight = 21;
constexpr int kListWidth = 40, kListHeight = 210;
constexpr int kSearchable = 2;
constexpr int kPlainVariant = 0, kNoSizeVariation = 0;

} // namespace

UI_VespPopupListBoxAdapter::UI_VespPopupListBoxAdapter(const name_t&, const dictionary_t& parameters,
                                                       const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    // Zero means that the parameters gave no size, so a dialog that sets neither gets a 60 by 21
    // popup, while a width of 120 alone gives 120 by 21.
    if (mWidth == 0) mWidth = kDefaultWidth;
    if (mHeight == 0) mHeight = kDefaultHeight;
    // The sizes of the list the toolkit opens, stored by it: saturated at the ends of int.
    const int listWidth = TruncateToInt(skeleton::ReadParameter(parameters, "popupListBoxWidth", double(kListWidth)));
    const int listHeight = TruncateToInt(skeleton::ReadParameter(parameters, "popupListBoxHeight", double(kListHeight)));
    mPopup = new qelui::controls::UI_PopupListBox(listWidth, listHeight);
    mWidget = mPopup;
    // This first rectangle also matters to measure, which passes its height on to the size
    // recommendation.
    mPopup->UI_SetLocalRectF({0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)});
    mPopup->SetWantsKeyboardFocus(mWantsFocus);
    skeleton::ApplyNodeID(*this, *mPopup);
    mPopup->UI_Show(true);
    mPopup->SetPopupType(kSearchable);
    mPopup->UI_SetLayoutsChildren(mLayoutChildren);
    mPopup->UI_SetLayoutBinding(mBindFlags);
    if (mSetDefaultFocus) token.mViewHolder.SetFocusedNode(mPopup);
    CreateLabel(parent, token, mDynamicName);
    AddToParent(parent, mPopup, token);
    skeleton::RegisterControl(*this, token, mPopup);
}

UI_VespPopupListBoxAdapter::~UI_VespPopupListBoxAdapter() { mPopup.reset(); }

// Does nothing once the popup has been released, unlike measure and place, which need a live
// popup.
void UI_VespPopupListBoxAdapter::enable(bool enabled) {
    if (mPopup) mPopup->UI_SetEnabled(enabled);
}

// The toolkit's recommendation for a popup of these settings (its face without the arrow,
// the plain variant, no size variation), at least the element's width.
void UI_VespPopupListBoxAdapter::measure(brantel::extents_t& extents) {
    const qelcore::geom::RectT<float> rect = mPopup->UI_GetLocalRectF(false);
    const float fontSize = mPopup->GetFontSize();
    const qelcore::geom::PointT<float> recommended = qelui::controls::UI_Popup::UI_GetRecommendedSize(
        MeasuringSupplier(), mPopup->GetItems(), fontSize, static_cast<float>(mWidth), mPopup->GetPopupMaximumWidth(),
        rect.height, mPopup->GetIconColumnWidth(), mPopup->GetContentOffset(), mPopup->GetShouldUseCustomDrawnMenu(),
        false, kPlainVariant, kNoSizeVariation);
    // With an element width of 60, a recommendation of 48 gives 60 and one of 72 gives 72, so long
    // items widen the control but short ones never shrink it.
    const float width = mWidth != 0 ? std::max(recommended.x, static_cast<float>(mWidth)) : recommended.x;
    SetMeasuredLengths(extents, RoundUpToInt(width), RoundUpToInt(recommended.y));
    // The baselines are computed from the unrounded width and height, while the measured lengths
    // above are the rounded ones.
    CalculateBaselines(extents, {rect.left, rect.top, width, recommended.y}, fontSize);
}

void UI_VespPopupListBoxAdapter::place(const brantel::place_data_t& place) {
    mPopup->UI_SetLocalRectF(GetTransformedRect(mPopup, place, false));
}

// The common set-up is switched off for this adapter; its constructor applies the node id, focus,
// visibility and registration itself.
template <>
inline constexpr adapter_row_t adapter_row<UI_VespPopupListBoxAdapter> = {.common_init = false};

WidgetNode CreatePopupListBoxAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                     const FactoryToken& token) {
    return CreateAdapter<UI_VespPopupListBoxAdapter>(keyword, parameters, parent, token,
                                                     MakeControlAdapterLayoutAttributes());
}

} // namespace qelmorrinvesp
