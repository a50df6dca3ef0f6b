#ifndef QELMORRINVESP_UI_VESPDISPLAYTEXTADAPTER_H
#define QELMORRINVESP_UI_VESPDISPLAYTEXTADAPTER_H

// "display_text": a read-only text beside its caption, whose value wraps at the width the
// layout gives it. The value is a string cell ("bind", or the cell "value" names) or the
// literal "value"; every new value lays the view out again. Cell texts are shown as they
// are; only the layout's own texts are localized.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/controls/UI_DisplayText.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <boost/intrusive_ptr.hpp>

#include <string>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespDisplayTextAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespDisplayTextAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                              const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespDisplayTextAdapter() override;

    /// Shows the text ("^r" as a line break) and lays the view out again.
    void display(const std::string& text);
    void measure(brantel::extents_t& extents) { mDisplayText->measure(extents); }
    void measure_vertical(brantel::extents_t& extents, const brantel::place_data_t& placed) {
        mDisplayText->measure_vertical(extents, placed);
    }
    void place(const brantel::place_data_t& place) { mDisplayText->place(place); }

    void SetDynamicName(const brantel::any_regular_t& value) override;

    const boost::intrusive_ptr<controls::UI_DisplayText>& GetDisplayText() const { return mDisplayText; }

private:
    boost::intrusive_ptr<controls::UI_DisplayText> mDisplayText;
    UI_VespViewHolder* mViewHolder = nullptr; // its layout requests go through the view
};

/// The widget factory of "display_text".
QELMORRINVESP_API WidgetNode CreateDisplayTextAdapter(const brantel::name_t& keyword,
                                                      const brantel::dictionary_t& parameters,
                                                      const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
