#ifndef QELMORRINVESP_UI_VESPDISPLAYNUMBERADAPTER_H
#define QELMORRINVESP_UI_VESPDISPLAYNUMBERADAPTER_H

// "display_number": a read-only number beside its caption, written in the unit its size
// picks from the element's unit list (the unit with the largest factor not above the
// number, for units in ascending order) with the unit's name after it.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/UI_VespParameterParsers.h>
#include <qelmorrinvesp/controls/UI_DisplayText.h>

#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <limits>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespDisplayNumberAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespDisplayNumberAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                                const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespDisplayNumberAdapter() override;

    /// Shows the number in its unit; the number shown last makes no toolkit call.
    void display(double number);
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place) { mNumberDisplay->place(place); }

    const boost::intrusive_ptr<controls::UI_DisplayText>& GetDisplayText() const { return mNumberDisplay; }

private:
    double mLastValue = std::numeric_limits<double>::quiet_NaN();
    boost::intrusive_ptr<controls::UI_DisplayText> mNumberDisplay;
    UnitList mUnits;
    std::int32_t mDigits = 5;
};

/// The widget factory of "display_number".
QELMORRINVESP_API WidgetNode CreateDisplayNumberAdapter(const brantel::name_t& keyword,
                                                        const brantel::dictionary_t& parameters,
                                                        const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
