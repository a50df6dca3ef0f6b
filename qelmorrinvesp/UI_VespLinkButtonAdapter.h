/*
 * Carries a value both ways between a cell and a toolkit button: display takes what comes from the
 * cell, and the setter handed to monitor is the way back. Both directions use
 * brantel::any_regular_t, so the two states need not be booleans.
 */
#ifndef QELMORRINVESP_UI_VESPLINKBUTTONADAPTER_H
#define QELMORRINVESP_UI_VESPLINKBUTTONADAPTER_H

// "link": the toolkit's link button on a cell of any value: on while the cell holds
// "value_on"; a click writes "value_on" or "value_off".

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/FactoryToken.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_LinkButton.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespLinkButtonAdapter : public UI_VespNodeAdapterBase {
public:
    using Setter = std::function<void(const brantel::any_regular_t&)>;

    UI_VespLinkButtonAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                             const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespLinkButtonAdapter() override;

    void display(const brantel::any_regular_t& value);
    void enable(bool enabled);
    // Holds one setter: a later call replaces the earlier one, and before the first call mSetter
    // is empty, so invoking it would throw std::bad_function_call.
    void monitor(const Setter& setter) { mSetter = setter; }
    /// Its image's size, wherever it was placed.
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);
    // Takes the base message type, so the dynamic_cast in a MakeMessageHandler wrapper filters out
    // only null messages.
    void ChangeNotifier(qelui::ui::Message* message);

    brantel::any_regular_t mValue;
    brantel::any_regular_t mValueOn;
    brantel::any_regular_t mValueOff;
    Setter mSetter;
    // Counted reference: the button lives on while another holder keeps one, so its handlers must
    // check the adapter's liveness token.
    boost::intrusive_ptr<qelui::controls::UI_LinkButton> mLinkButton;
};

QELMORRINVESP_API WidgetNode CreateLinkButtonAdapter(const brantel::name_t& keyword,
                                                     const brantel::dictionary_t& parameters,
                                                     const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
