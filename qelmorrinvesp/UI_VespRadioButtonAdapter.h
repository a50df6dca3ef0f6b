#ifndef QELMORRINVESP_UI_VESPRADIOBUTTONADAPTER_H
#define QELMORRINVESP_UI_VESPRADIOBUTTONADAPTER_H

// "radio_button": one choice of a cell. The button is selected exactly when the cell holds
// its "value"; selecting it writes that value. Buttons join the nearest radio group that
// holds them, which makes them exclusive. With "image" the button is an image radio button.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/FactoryToken.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_RadioButton.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespRadioButtonAdapter : public UI_VespNodeAdapterBase {
public:
    using Setter = std::function<void(const brantel::any_regular_t&)>;

    UI_VespRadioButtonAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                              const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespRadioButtonAdapter() override;

    void display(const brantel::any_regular_t& value);
    void enable(bool enabled);
    void monitor(const Setter& setter) { mSetter = setter; }
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);
    /// A button that became selected writes its value; one that became unselected writes
    /// nothing (the newly chosen button writes the cell, in whatever order they report).
    void ChangeNotifier(qelui::ui::Message* message);

    void SetDynamicName(const brantel::any_regular_t& value) override;

    brantel::any_regular_t mValue;
    brantel::any_regular_t mRadioValue;
    Setter mSetter;
    boost::intrusive_ptr<qelui::controls::UI_RadioButton> mRadioButton;
};

QELMORRINVESP_API WidgetNode CreateRadioButtonAdapter(const brantel::name_t& keyword,
                                                      const brantel::dictionary_t& parameters,
                                                      const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
