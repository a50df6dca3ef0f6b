#ifndef QELMORRINVESP_ADAPTORS_UI_VESPTOGGLEADAPTER_H
#define QELMORRINVESP_ADAPTORS_UI_VESPTOGGLEADAPTER_H

// "toggler": a two-state toggle with a text for each state ("on_text" for mode 0,
// "off_text" for mode 1). It starts in mode 1 only when "value_off" is true and "value_on"
// is not; its bound cells drive its enabled state alone: it neither shows nor writes a value.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_ControlView.h>
#include <qelui/controls/UI_Toggle.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespToggleAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespToggleAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                         const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespToggleAdapter() override;

    void display(const brantel::any_regular_t&) {}
    void monitor(const std::function<void(const brantel::any_regular_t&)>&) {}
    void enable(bool enabled) { mToggle->UI_SetEnabled(enabled); }
    /// Sizes the text views to their texts; the element is the toggle's minimum width by 28.
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    boost::intrusive_ptr<qelui::controls::UI_Toggle> mToggle;
    boost::intrusive_ptr<qelui::controls::UI_StaticText> mOnView;
    boost::intrusive_ptr<qelui::controls::UI_StaticText> mOffView;
};

/// The widget factory of "toggler".
QELMORRINVESP_API WidgetNode CreateToggleAdapter(const brantel::name_t& keyword,
                                                 const brantel::dictionary_t& parameters, const WidgetNode& parent,
                                                 const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
