#ifndef QELMORRINVESP_UI_VESPTABCONTAINERADAPTER_H
#define QELMORRINVESP_UI_VESPTABCONTAINERADAPTER_H

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/FactoryToken.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_TabContainer.h>
#include <qelui/ui/Message.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qelmorrinvesp {

/// "tab_group": a tab container, one tab an entry of "items" ({name, value}). The bound
/// cell holds the value of the tab in front: a new cell value brings the first tab of that
/// value to the front, and a front change (the user's) writes the front tab's value (the
/// empty value for a tab no item made). The cell is written only when the value changes,
/// and never from inside the adapter's own display.
class QELMORRINVESP_API UI_VespTabContainerAdapter : public UI_VespNodeAdapterBase {
public:
    using Setter = std::function<void(const brantel::any_regular_t&)>;

    /// The container that reports every front change through its change handler.
    class QELMORRINVESP_API UI_VespTabContainer : public qelui::controls::UI_TabContainer {
    public:
        ~UI_VespTabContainer() override;
        void BringTabToFront(std::size_t index) override;

        qelui::ui::MessageHandler mChangeHandler;
    };

    UI_VespTabContainerAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                               const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespTabContainerAdapter() override;

    void display(const brantel::any_regular_t& value);
    void enable(bool enabled);
    void monitor(const Setter& setter) { mSetter = setter; }
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);
    /// The front tab changed: its value goes to the cell when it is not the value held.
    void ChangeNotifier(qelui::ui::Message* message);

    std::vector<std::pair<std::string, brantel::any_regular_t>> mItems;
    brantel::any_regular_t mValue;
    Setter mSetter;
    boost::intrusive_ptr<UI_VespTabContainer> mTabContainer;

private:
    // Set while display brings a tab to the front: what the container reports then is the
    // value just shown.
    bool mDisplaying = false;
};

/// The factory of "tab_group".
QELMORRINVESP_API WidgetNode CreateTabContainerAdapter(const brantel::name_t& keyword,
                                                       const brantel::dictionary_t& parameters,
                                                       const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
