// "panel_container": pages beside a selection control; the user's pick shows one.

#include <qelmorrinvesp/UI_VespPanelContainerAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>

namespace qelmorrinvesp {

using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;

// Wraps a panel container control, whose pages are added by panel view adapters that find it as
// their nearest enclosing container. The constructor configures the control, attaches it to the
// parent and registers it. In layout, measure may first enlarge the selection control and then
// reports the frame, while place sets the final rectangle.
UI_VespPanelContainerAdapter::UI_VespPanelContainerAdapter(const name_t&, const dictionary_t& parameters,
                                                           const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    mPanelContainer = new qelui::controls::UI_PanelContainer();
    mPanelContainer->UI_SetNodeID("PanelContainer");
    mPanelContainer->UI_Show(true);
    mPanelContainer->UI_SetLayoutsChildren(mLayoutChildren);
    mPanelContainer->UI_SetLayoutBinding(mBindFlags);
    // Without controlWidth the selection control starts 150 wide with a height of 0. The parameter
    // is read as a double and narrowed, and it replaces the width alone.
    qelcore::geom::PointT<float> size{150.0f, 0.0f};
    double width = 0;
    if (brantel::get_value(parameters, static_name_t("controlWidth"), width)) size.x = static_cast<float>(width);
    mPanelContainer->SetSelectionControlSize(size);
    AddToParent(parent, mPanelContainer, token);
    skeleton::RegisterControl(*this, token, mPanelContainer);
}

UI_VespPanelContainerAdapter::~UI_VespPanelContainerAdapter() {
    mPanelContainer.reset();
    mSetter = nullptr;
}

void UI_VespPanelContainerAdapter::enable(bool enabled) {
    // A missing control is reported as a failed assertion and the call ends there, before the
    // pointer is used.
    if (!mPanelContainer)
        return detail::ReportAssertion("qelmorrinvesp::UI_VespPanelContainerAdapter::enable", __FILE__, __LINE__,
                                       "mPanelContainer");
    mPanelContainer->UI_SetEnabled(enabled);
}

void UI_VespPanelContainerAdapter::measure(brantel::extents_t& extents) {
    const qelcore::geom::PointT<float> recommended = mPanelContainer->GetRecommendedSelectionControlSize();
    // The width only grows here: at 150, a recommended 180 is taken, while 120 changes nothing.
    // When it is taken, the recommended height comes with it. This precedes the measuring below,
    // so the extents are read after the adjustment.
    if (recommended.x > mPanelContainer->GetSelectionControlSize().x)
        mPanelContainer->SetSelectionControlSize(recommended);
    skeleton::GrowExtentsToFrame(extents, *mPanelContainer);
}

void UI_VespPanelContainerAdapter::place(const brantel::place_data_t& place) {
    mPanelContainer->UI_SetLocalRectF(GetTransformedRect(mPanelContainer, place, false));
}

template <>
inline constexpr adapter_row_t adapter_row<UI_VespPanelContainerAdapter> = {};

WidgetNode CreatePanelContainerAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                       const FactoryToken& token) {
    return CreateContainerAdapter<UI_VespPanelContainerAdapter>(keyword, parameters, parent, token,
                                                                MakePanelContainerLayoutAttributes);
}

} // namespace qelmorrinvesp
