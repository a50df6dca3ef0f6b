// "tab_group": the tab container whose front tab is the bound cell's value.

#include <qelmorrinvesp/UI_VespTabContainerAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespTabViewAdapter.h>

#include <brantel/array.hpp>

#include <qelcore/string/Conversions.h>

namespace qelmorrinvesp {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;

// Builds a tab container from the "items" parameter and keeps its front tab in step with a bound
// value in both directions. Inward, display looks the value up in mItems and brings the matching
// tab forward. Outward, BringTabToFront runs the change handler, which leads to ChangeNotifier and
// from there to mSetter. Both directions share mValue, the last value seen, and mDisplaying, which
// mutes the report while display itself moves the tabs. They rely on tab i and mItems[i]
// describing the same item, so the constructor fills both in one loop.
UI_VespTabContainerAdapter::UI_VespTabContainer::~UI_VespTabContainer() { mChangeHandler.reset(); }

// The base class moves the tab first, because ChangeNotifier asks the container for its front
// index and must find the new one. The handler is empty until the constructor installs it, hence
// the double test.
void UI_VespTabContainerAdapter::UI_VespTabContainer::BringTabToFront(std::size_t index) {
    qelui::controls::UI_TabContainer::BringTabToFront(index);
    if (mChangeHandler && *mChangeHandler) {
        qelui::ui::Message message(this);
        (*mChangeHandler)(&message);
    }
}

UI_VespTabContainerAdapter::UI_VespTabContainerAdapter(const name_t& kind, const dictionary_t& parameters,
                                                       const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    static const char* const function = "qelmorrinvesp::UI_VespTabContainerAdapter::UI_VespTabContainerAdapter";
    mTabContainer = skeleton::ObtainControl<UI_VespTabContainer>(kind, parameters, parent, token, function,
                                                                 "tabContainer");
    mTabContainer->UI_SetNodeID("TabContainer");
    mTabContainer->GetTabWell()->SetShowTabsOnly(true);
    skeleton::ApplyToolTip(*this, *mTabContainer);
    mTabContainer->UI_Show(true);
    AddToParent(parent, mTabContainer, token);

    array_t items;
    const auto found = parameters.find(static_name_t("items"));
    // A missing "items", or one of another type, leaves the array empty and gives a container
    // without tabs.
    if (found != parameters.end() && found->second.type_info() == brantel::type_info<array_t>())
        items = found->second.cast<array_t>();
    bool showBorder = false;
    const auto border = parameters.find(static_name_t("show_border"));
    if (border != parameters.end() && border->second.cast(showBorder)) mTabContainer->SetDrawBorders(showBorder);

    mTabContainer->mChangeHandler = MakeMessageHandler(&UI_VespTabContainerAdapter::ChangeNotifier, this);

    for (const any_regular_t& entry : items) {
        const dictionary_t& item = entry.cast<dictionary_t>();
        const std::string name = brantel::get_value(item, static_name_t("name")).cast<std::string>();
        const any_regular_t& value = brantel::get_value(item, static_name_t("value"));
        // The item is recorded before AddTab, so a front change reported while the tab is being
        // added already finds its value.
        mItems.emplace_back(name, value);
        std::wstring title = qelcore::string::UTF8to16(name);
        LocalizeString(title);
        boost::intrusive_ptr<UI_VespTabViewAdapter::UI_VespTabView> page(new UI_VespTabViewAdapter::UI_VespTabView());
        page->SetName(title);
        // UI_VespTabViewAdapter compares this value with a panel's own to find the page the panel
        // belongs to.
        page->mValue = value;
        mTabContainer->AddTab(page);
    }
    skeleton::RegisterControl(*this, token, mTabContainer);
    skeleton::ApplyScale(*this, *mTabContainer);
}

UI_VespTabContainerAdapter::~UI_VespTabContainerAdapter() {
    mTabContainer.reset();
    mSetter = nullptr;
}

void UI_VespTabContainerAdapter::display(const any_regular_t& value) {
    // ChangeNotifier stores mValue before it calls mSetter, so the same value coming back from the
    // cell ends here.
    if (value == mValue) return;
    // Stored even if no item matches. With items a and b and a in front, displaying c leaves a in
    // front, and a later report of a differs from c and is written.
    mValue = value;
    for (std::size_t i = 0; i != mItems.size(); ++i) {
        // The first match wins when several items hold equal values.
        if (mItems[i].second == mValue) {
            // The container reports the front change it makes here; that report is this
            // display's own and writes nothing.
            mDisplaying = true;
            try {
                mTabContainer->GetTabWell()->SetFrontmost(i);
            } catch (...) {
                // If the flag stayed set after an exception, ChangeNotifier would ignore every
                // later tab change.
                mDisplaying = false;
                throw;
            }
            mDisplaying = false;
            return;
        }
    }
}

void UI_VespTabContainerAdapter::enable(bool enabled) {
    if (!mTabContainer)
        return detail::ReportAssertion("qelmorrinvesp::UI_VespTabContainerAdapter::enable", __FILE__, __LINE__,
                                       "mTabContainer");
    mTabContainer->UI_SetEnabled(enabled);
}

void UI_VespTabContainerAdapter::ChangeNotifier(qelui::ui::Message*) {
    if (mDisplaying) return;
    const std::size_t front = mTabContainer->GetFrontTabIndex();
    // A tab without an item, such as a page appended later, yields an empty value: with two items,
    // front index 2 writes an empty any_regular_t.
    const any_regular_t value = front < mItems.size() ? mItems[front].second : any_regular_t();
    if (value == mValue) return;
    mValue = value;
    if (mSetter) mSetter(mValue);
}

void UI_VespTabContainerAdapter::measure(brantel::extents_t& extents) {
    skeleton::GrowExtentsToFrame(extents, *mTabContainer);
}

void UI_VespTabContainerAdapter::place(const brantel::place_data_t& place) {
    mTabContainer->UI_SetLocalRectF(GetTransformedRect(mTabContainer, place, false));
}

template <>
inline constexpr adapter_row_t adapter_row<UI_VespTabContainerAdapter> = {};

WidgetNode CreateTabContainerAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                     const FactoryToken& token) {
    return CreateContainerAdapter<UI_VespTabContainerAdapter>(keyword, parameters, parent, token,
                                                              MakeTabGroupLayoutAttributes);
}

} // namespace qelmorrinvesp
