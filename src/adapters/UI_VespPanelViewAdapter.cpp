// "panel_view": a page of the nearest enclosing panel container, or one that stands by
// itself and is shown while its cell holds its value.

#include <qelmorrinvesp/UI_VespPanelViewAdapter.h>

#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>

#include <qelcore/string/Conversions.h>
#include <qelui/controls/UI_PanelContainer.h>

#include <algorithm>

namespace qelmorrinvesp {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;

UI_VespPanelViewAdapter::UI_VespPanelViewAdapter(const name_t&, const dictionary_t& parameters,
                                                 const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    mWantsFocus = false;
    brantel::get_value(parameters, static_name_t("value"), mValue);
    std::wstring title = mDynamicName;
    LocalizeString(title);
    UI_VespViewHolder& holder = token.mViewHolder;
    auto* container = skeleton::FindEnclosingControl<qelui::controls::UI_PanelContainer>(holder, parent);
    mTabView = new qelui::controls::UI_TabView();
    skeleton::ApplyNodeID(*this, *mTabView);
    mTabView->SetName(title);
    if (container) {
        container->AddTab(mTabView);
        container->DisplayTab(0);
        mInPanelContainer = true;
    } else {
        AddToParent(parent, mTabView, token);
        mInPanelContainer = false;
    }
    skeleton::RegisterControl(*this, token, mTabView);
    skeleton::ApplyScale(*this, *mTabView);
}

UI_VespPanelViewAdapter::~UI_VespPanelViewAdapter() {
    mTabView.reset();
    mHideProc = nullptr;
    mShowProc = nullptr;
}

void UI_VespPanelViewAdapter::display(const any_regular_t& value) {
    DisplayPage("qelmorrinvesp::UI_VespPanelViewAdapter::display", mShowProc, mHideProc, mTabView, mInPanelContainer,
                value == mValue);
}

void UI_VespPanelViewAdapter::measure(brantel::extents_t& extents) { skeleton::GrowExtentsToFrame(extents, *mTabView); }

void UI_VespPanelViewAdapter::place(const brantel::place_data_t& place) {
    const qelcore::geom::RectT<float> room = GetTransformedRect(mTabView, place, false);
    if (!mInPanelContainer) return mTabView->UI_SetLocalRectF(room);
    // The container frames its pages (beside its selection control); the page keeps inside
    // the room the layout gives it within the container's margins. Framed over the margins,
    // its next measure would report them as its own and the container would grow by them at
    // every layout.
    const qelcore::geom::RectT<float> framed = mTabView->UI_GetLocalRectF(false);
    const float left = std::max(framed.left, room.left);
    const float top = std::max(framed.top, room.top);
    const float right = std::min(framed.left + framed.width, room.left + room.width);
    const float bottom = std::min(framed.top + framed.height, room.top + room.height);
    mTabView->UI_SetLocalRectF({left, top, std::max(right - left, 0.0f), std::max(bottom - top, 0.0f)});
}

template <>
inline constexpr adapter_row_t adapter_row<UI_VespPanelViewAdapter> = {
    .bind_view = nullptr, .bind_controller = nullptr, .view_only = true, .common_init = false};

WidgetNode CreatePanelViewAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                  const FactoryToken& token) {
    return CreateContainerAdapter<UI_VespPanelViewAdapter>(
        keyword, parameters, parent, token, MakePanelViewLayoutAttributes,
        [](UI_VespPanelViewAdapter& adapter, brantel::vesp_t::iterator) {
            adapter.mShowProc = adapter.mHideProc = RunPageActionAtOnce;
        });
}

} // namespace qelmorrinvesp
