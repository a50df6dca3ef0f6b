// "accordion_section": a section of an accordion whose content is the element's children.

#include <qelmorrinvesp/UI_VespAccordionSectionAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>

#include <qelcore/string/Conversions.h>
#include <qelui/controls/UI_AccordionView.h>

#include <cmath>

namespace qelmorrinvesp {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using qelcore::geom::PointT;

// Puts an accordion section into the widget tree and tells the toolkit how large the section's
// content is. The constructor sets the title, header frame and node id, then installs a function
// through which the toolkit asks for the content size. Layout then drives the rest: measure claims
// no room, and place stores the size it was given and has the enclosing accordion stack its
// sections again. That stored size, mContentSize, is the link between the two sides, so it has to
// be current before the accordion is updated.
UI_VespAccordionSectionAdapter::UI_VespAccordionSectionAdapter(const name_t&, const dictionary_t& parameters,
                                                               const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    const bool open = skeleton::ReadParameter(parameters, "open", false);
    mAccordionSection = new qelui::controls::UI_AccordionSection(open);
    mAccordionSection->SetDesiredSizeVariation(GetComponentSize(parameters, 0));
    // The frame covers just the header; room for the children is reported separately through
    // mContentSize.
    mHeight = RoundUpToInt(mAccordionSection->GetHeaderHeight());
    mAccordionSection->UI_SetLocalRectF({0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)});
    // Localised on a copy, so mDynamicName keeps the text as the element gave it.
    std::wstring title = mDynamicName;
    LocalizeString(title);
    mAccordionSection->SetLabel(title);
    skeleton::ApplyNodeID(*this, *mAccordionSection);
    mAccordionSection->UI_Show(true);
    // Until place brings another size, the section answers with its header frame as content size.
    mContentSize = {static_cast<float>(mWidth), static_cast<float>(mHeight)};
    // The section may outlive the adapter in the view's controls: then it has no content.
    mAccordionSection->SetGetContentViewSizeFunction([this, alive = GetLivenessToken()] {
        return alive.expired() ? PointT<float>{0, 0} : mContentSize;
    });
    AddToParent(parent, mAccordionSection, token);
    skeleton::RegisterControl(*this, token, mAccordionSection);
    skeleton::ApplyScale(*this, *mAccordionSection);
}

UI_VespAccordionSectionAdapter::~UI_VespAccordionSectionAdapter() { mAccordionSection.reset(); }

void UI_VespAccordionSectionAdapter::display(const any_regular_t& value) {
    const std::string& text = value.cast<std::string>();
    if (text != mText) mText = text;
}

void UI_VespAccordionSectionAdapter::enable(bool enabled) {
    // A null section is reported and ends the call here, before the pointer is used.
    if (!mAccordionSection)
        return detail::ReportAssertion("qelmorrinvesp::UI_VespAccordionSectionAdapter::enable", __FILE__, __LINE__,
                                       "mAccordionSection");
    mAccordionSection->UI_SetEnabled(enabled);
}

void UI_VespAccordionSectionAdapter::measure(brantel::extents_t& extents) {
    extents.horizontal().length_m = 0;
    extents.vertical().length_m = 0;
}

// Takes the width and height of the rectangle and drops its position: where a section stands is
// for the accordion to decide, from the content sizes of the sections above it.
void UI_VespAccordionSectionAdapter::place(const brantel::place_data_t& place) {
    const qelcore::geom::RectT<float> r = GetTransformedRect(mAccordionSection, place, false);
    const PointT<float> content{r.width, r.height};
    if (content == mContentSize) return;
    // Stored before UpdateLayout, which would otherwise frame the sections with the old size.
    mContentSize = content;
    // The accordion stacked its sections when it was measured, with the content sizes of the
    // layout before: it frames them again with this one's, or the sections would stand as
    // the last layout had them until the next one.
    if (auto* accordion = dynamic_cast<qelui::controls::UI_AccordionView*>(mAccordionSection->UI_GetParentContainer()))
        accordion->UpdateLayout();
}

// Stacks the children in a column. The accordion view starts from these attributes too and adds
// its margins, so a change here reaches both elements. The adapter argument is there to fit the
// callback that CreateContainerAdapter takes.
brantel::layout_attributes_t MakeAccordionLayoutAttributes(UI_VespNodeAdapterBase&) {
    brantel::layout_attributes_t attributes;
    attributes.placement_m = brantel::place_column;
    attributes.create_m = true;
    return attributes;
}

template <>
inline constexpr adapter_row_t adapter_row<UI_VespAccordionSectionAdapter> = {.common_init = false};

WidgetNode CreateAccordionSectionAdapter(const name_t& keyword, const dictionary_t& parameters,
                                         const WidgetNode& parent, const FactoryToken& token) {
    return CreateContainerAdapter<UI_VespAccordionSectionAdapter>(keyword, parameters, parent, token,
                                                                  MakeAccordionLayoutAttributes);
}

} // namespace qelmorrinvesp
