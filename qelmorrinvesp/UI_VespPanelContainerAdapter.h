#ifndef QELMORRINVESP_UI_VESPPANELCONTAINERADAPTER_H
#define QELMORRINVESP_UI_VESPPANELCONTAINERADAPTER_H

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/FactoryToken.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_PanelContainer.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>

namespace qelmorrinvesp {

/// "panel_container": pages ("panel_view" elements below it) beside a selection control
/// "controlWidth" wide (150 by default; it grows to the width its names need, never
/// shrinks). The user's pick shows a page; a bound cell only enables and disables it.
class QELMORRINVESP_API UI_VespPanelContainerAdapter : public UI_VespNodeAdapterBase {
public:
    using Setter = std::function<void(const brantel::any_regular_t&)>;

    UI_VespPanelContainerAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                                 const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespPanelContainerAdapter() override;

    void display(const brantel::any_regular_t&) {}
    void monitor(const Setter& setter) { mSetter = setter; }
    void enable(bool enabled);
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    boost::intrusive_ptr<qelui::controls::UI_PanelContainer> mPanelContainer;
    Setter mSetter;
};

/// The factory of "panel_container".
QELMORRINVESP_API WidgetNode CreatePanelContainerAdapter(const brantel::name_t& keyword,
                                                         const brantel::dictionary_t& parameters,
                                                         const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
