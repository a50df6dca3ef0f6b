#ifndef QELMORRINVESP_ADAPTORS_UI_VESPPINSELECTORADAPTER_H
#define QELMORRINVESP_ADAPTORS_UI_VESPPINSELECTORADAPTER_H

// "pin_selector": a grid of nine pins ("selector_type": "PinSelector_FourPinType" for four)
// of which one is selected, bound to one numeric cell. The cell's integer part selects the
// pin; a user's pick of another pin writes it once. A pin number is never negative: a
// negative one, from the cell or "value", is refused with an error.

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_PinSelector.h>

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <functional>
#include <optional>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespPinSelectorAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespPinSelectorAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                              const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespPinSelectorAdapter() override;

    /// Selects the pin of the cell's integer part unless it is the one shown (brantel::bad_cast
    /// for a value that is not a number; a std::runtime_error for a negative one).
    void display(double value);
    void monitor(const std::function<void(const double&)>& setter) { mSetter = setter; }
    void enable(bool enabled) {
        if (!mPinSelector) {
            detail::ReportAssertion("qelmorrinvesp::UI_VespPinSelectorAdapter::enable", __FILE__, __LINE__,
                                    "mPinSelector");
            return;
        }
        mPinSelector->SetDisabled(!enabled);
    }
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    /// The user picked a pin: written once when it is not the selection last shown or written.
    void SelectionChanged();

    const boost::intrusive_ptr<qelui::controls::UI_PinSelector>& GetPinSelector() const { return mPinSelector; }

private:
    /// The selection last shown or written; none at first, so that the first cell value and
    /// the first pick count whatever pin they select.
    std::optional<std::int32_t> mLastValue;
    std::function<void(const double&)> mSetter;
    boost::intrusive_ptr<qelui::controls::UI_PinSelector> mPinSelector;
};

/// The widget factory of "pin_selector".
QELMORRINVESP_API WidgetNode CreatePinSelectorAdapter(const brantel::name_t& keyword,
                                                      const brantel::dictionary_t& parameters,
                                                      const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
