#ifndef QELMORRINVESP_UI_VESPLOCKBUTTONADAPTER_H
#define QELMORRINVESP_UI_VESPLOCKBUTTONADAPTER_H

// "qel_lock_button": the toolkit's lock button on a cell that holds the toolkit's button
// value itself; the cell's value goes to the control unchanged and a click writes what the
// control reports. A cell holding anything else fails with brantel::bad_cast when shown.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/FactoryToken.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_LockButton.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>
#include <optional>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespLockButtonAdapter : public UI_VespNodeAdapterBase {
public:
    using Setter = std::function<void(const qelui::controls::ButtonValue&)>;

    UI_VespLockButtonAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                             const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespLockButtonAdapter() override;

    void display(const qelui::controls::ButtonValue& value);
    void enable(bool enabled);
    void monitor(const Setter& setter) { mSetter = setter; }
    /// Its image's size, wherever it was placed.
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);
    void ChangeNotifier(qelui::ui::Message* message);

    std::optional<qelui::controls::ButtonValue> mButtonValue; // none until the first shown or written
    Setter mSetter;
    boost::intrusive_ptr<qelui::controls::UI_LockButton> mLockButton;
};

QELMORRINVESP_API WidgetNode CreateLockButtonAdapter(const brantel::name_t& keyword,
                                                     const brantel::dictionary_t& parameters,
                                                     const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
