// "accordion_view": the accordion that stacks its "accordion_section" children.

#include <qelmorrinvesp/UI_VespAccordionViewAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespAccordionSectionAdapter.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespWrappers.h>

#include <qelcore/string/Conversions.h>
#include <qelui/glyphon/Glyphon.h>

#include <array>
#include <cmath>
#include <cstdint>

namespace qelmorrinvesp {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;

UI_VespAccordionViewAdapter::UI_VespAccordionViewAdapter(const name_t&, const dictionary_t& parameters,
                                                         const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    mAccordionView = new qelui::controls::UI_AccordionView();
    mAccordionView->SetDesiredSizeVariation(GetComponentSize(parameters, 0));
    mAccordionView->UI_SetLocalRectF({0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)});
    mAccordionView->SetIsQuiet(skeleton::ReadParameter(parameters, "is_quiet", false));
    skeleton::ApplyNodeID(*this, *mAccordionView);
    mAccordionView->UI_Show(true);
    AddToParent(parent, mAccordionView, token);
    skeleton::RegisterControl(*this, token, mAccordionView);
    skeleton::ApplyScale(*this, *mAccordionView);
}

UI_VespAccordionViewAdapter::~UI_VespAccordionViewAdapter() { mAccordionView.reset(); }

void UI_VespAccordionViewAdapter::display(const any_regular_t& value) {
    const std::string& text = value.cast<std::string>();
    if (text != mText) mText = text;
}

void UI_VespAccordionViewAdapter::enable(bool enabled) {
    if (!mAccordionView)
        return detail::ReportAssertion("qelmorrinvesp::UI_VespAccordionViewAdapter::enable", __FILE__, __LINE__,
                                       "mAccordionView");
    mAccordionView->UI_SetEnabled(enabled);
}

void UI_VespAccordionViewAdapter::measure(brantel::extents_t& extents) {
    mAccordionView->UpdateLayout();
    const qelui::glyphon::MeasuringGlyphon surface(MeasuringSupplier());
    const qelcore::geom::PointT<float> size = mAccordionView->UI_GetRecommendedSize(&surface);
    // The sections' sizes come from their elements' "width" and "height": saturated.
    extents.horizontal().length_m = RoundUpToInt(size.x);
    extents.vertical().length_m = RoundUpToInt(size.y);
}

void UI_VespAccordionViewAdapter::place(const brantel::place_data_t& place) {
    mAccordionView->UI_SetLocalRectF(GetTransformedRect(mAccordionView, place, false));
}

namespace {

// The toolkit's padding left and right of a section's content is the view's horizontal margin
// in the layout: the room a section is given is its content's, and the width the view asks
// for (its sections' content with that padding) is the width the layout gives it. Without
// it a section stretched across the view gave the view its padding again at every layout.
brantel::layout_attributes_t MakeAccordionViewLayoutAttributes(UI_VespNodeAdapterBase& adapter) {
    brantel::layout_attributes_t attributes = MakeAccordionLayoutAttributes(adapter);
    const std::array<float, 4> padding = qelui::controls::UI_AccordionSection::GetDefaultContentPadding();
    // Small fixed sizes of the toolkit's: in range.
    attributes.horizontal_m.margin_m = {RoundUpToInt(padding[3]), RoundUpToInt(padding[1])};
    return attributes;
}

} // namespace

template <>
inline constexpr adapter_row_t adapter_row<UI_VespAccordionViewAdapter> = {.common_init = false};

WidgetNode CreateAccordionViewAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                      const FactoryToken& token) {
    return CreateContainerAdapter<UI_VespAccordionViewAdapter>(keyword, parameters, parent, token,
                                                               MakeAccordionViewLayoutAttributes);
}

} // namespace qelmorrinvesp
