/*
 * Builds a UI_SearchBox with its label from layout parameters, then measures and places it. The
 * constructor sets the style first, because the recommended size depends on it, and then the
 * frame, the initial text, the focus and the registration. place() shares the width the layout
 * grants between the label and the box.
 */
#include <qelmorrinvesp/adaptors/UI_VespSearchBoxAdapter.h>

#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <qelcore/string/Conversions.h>

#include <cmath>

namespace qelmorrinvesp {

namespace {

using brantel::dictionary_t;
using brantel::name_t;
using qelui::controls::UI_SearchBox;

} // namespace

UI_VespSearchBoxAdapter::UI_VespSearchBoxAdapter(const name_t&, const dictionary_t& parameters,
                                                 const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    // Created directly and not through a keyword lookup, which is why the keyword parameter has no
    // name here.
    mSearchBox = new UI_SearchBox(false, false);
    mWidget = mSearchBox;

    const std::string placeholder = skeleton::ReadParameter<std::string>(parameters, "placeholder", "");
    const bool quiet = skeleton::ReadParameter(parameters, "is_quiet", false);
    const int variation = GetComponentSize(parameters, 0);
    mSearchBox->SetDesiredSizeVariation(variation);
    mSearchBox->SetIsQuiet(quiet);
    if (!placeholder.empty()) {
        std::wstring text = qelcore::string::StdToUTF16String(placeholder);
        LocalizeString(text);
        // Localizing works in place and may leave nothing, so the text is tested a second time.
        if (!text.empty()) mSearchBox->SetPlaceholderText(text);
    }

    // Takes the same quiet flag and variation that were set on the box, so that the size fits its
    // style. The result is the fallback for a missing "width" or "height".
    const qelcore::geom::PointT<float> recommended = UI_SearchBox::GetRecommendedSize(quiet, variation);
    const double width = skeleton::ReadParameter(parameters, "width", static_cast<double>(recommended.x));
    const double height = skeleton::ReadParameter(parameters, "height", static_cast<double>(recommended.y));
    // Fractions are cut off: a width of 120.9 gives a frame 120 wide.
    mSearchBox->UI_SetLocalRectF({0, 0, static_cast<float>(std::trunc(width)), static_cast<float>(std::trunc(height))});
    skeleton::ApplyIdentity(*this, *mSearchBox);

    // The initial text is UTF-8 like every text of the layout.
    mSearchBox->SetValue(qelcore::string::UTF8to16(skeleton::ReadParameter<std::string>(parameters, "value", "")),
                         false);
    mSearchBox->UI_Show(true);
    mSearchBox->UI_SetToolTip(mToolTip, skeleton::kToolTipWidth);
    mSearchBox->UI_SetLayoutsChildren(mLayoutChildren);
    mSearchBox->UI_SetLayoutBinding(mBindFlags);

    if (mSetDefaultFocus) token.mViewHolder.SetFocusedNode(mSearchBox);
    CreateLabel(parent, token, mDynamicName);
    AddToParent(parent, mSearchBox, token);
    skeleton::RegisterControl(*this, token, mSearchBox);
}

UI_VespSearchBoxAdapter::~UI_VespSearchBoxAdapter() { mSearchBox.reset(); }

void UI_VespSearchBoxAdapter::measure(brantel::extents_t& extents) {
    skeleton::MeasureLocalRect(*this, *mSearchBox, extents, mSearchBox->GetFont().GetSize());
}

void UI_VespSearchBoxAdapter::place(const brantel::place_data_t& place) {
    // A position of 0 or less becomes 0 and gets no space added; a position of 10 with a left
    // space of 5 becomes 15.
    const int horizontal = place.horizontal().position_m, vertical = place.vertical().position_m;
    // The spaces are the layout's integers, as large as an int holds: added saturating, and
    // taken off in double.
    const int x = horizontal > 0 ? SaturatingAdd(horizontal, mLeftSpace) : 0;
    const int y = vertical > 0 ? SaturatingAdd(vertical, mTopSpace) : 0;
    // The label's width moves the box to the right and narrows it by the same amount. With
    // position 10, length 200, left space 5 and a label of 40, the box starts at 15 + 40 = 55 and
    // is 200 - 40 - 5 = 155 wide, so it still ends at 210, the end of the granted place.
    const int w = PlaceLabel(place);
    mSearchBox->UI_SetLocalRectF({static_cast<float>(SaturatingAdd(x, w)), static_cast<float>(y),
                                  static_cast<float>(double(place.horizontal().length_m) - w - mLeftSpace),
                                  static_cast<float>(double(place.vertical().length_m) - mTopSpace)});
}

template <>
inline constexpr adapter_row_t adapter_row<UI_VespSearchBoxAdapter> = {.common_init = false};

WidgetNode CreateSearchBoxAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                  const FactoryToken& token) {
    return CreateAdapter<UI_VespSearchBoxAdapter>(keyword, parameters, parent, token,
                                                  MakeControlAdapterLayoutAttributes());
}

} // namespace qelmorrinvesp
