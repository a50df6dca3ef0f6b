#ifndef QELMORRINVESP_UI_VESPNODEADAPTERS_H
#define QELMORRINVESP_UI_VESPNODEADAPTERS_H

// The built-in adapters of the toolkit's standard controls, their widget factories and
// the parameter readers they share.
//
// An adapter owns one control: one the host's client-widget node factory supplies for
// the widget kind, else one of its own. It fills the control from the element's
// parameters, registers it with the view holder, shows the value of its cell (display),
// follows the cell's enabled state (enable), keeps the setter its control's change
// message calls (monitor), and measures and places label and control for the layout
// engine. display leaves the control alone when the value is the one shown last.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/FactoryToken.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <qelmorrinvesp/controls/UI_PlaceHolder.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_Checkbox.h>
#include <qelui/controls/UI_ControlView.h>

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <functional>

namespace qelmorrinvesp {

/// "textAlignment": "left" 0, "center" 1, "right" 2 (exact texts); anything else 0.
QELMORRINVESP_API int ParseTextAlignment(const brantel::dictionary_t& parameters);
/// "text_truncation", a name: "none" 0, "end" 1, "end_ellipsis" 2, "path_ellipsis" 3; anything else 2.
QELMORRINVESP_API int ParseTextTruncation(const brantel::dictionary_t& parameters);

/// A range of values: first, last, the number of intervals and the interval.
struct ValueRange {
    double first = 0;
    double last = 0;
    unsigned int intervalCount = 0;
    double interval = 0;
};
/// Reads "first", "last", "interval" (numbers; absent keys keep the range's values) and
/// "interval_count" (a number; absent: last - first), both counts truncated toward zero and
/// kept to 0..UINT_MAX (a negative count or NaN is 0).
QELMORRINVESP_API void ReadValueRangeFormat(const brantel::dictionary_t& format, ValueRange& range);

/// "checkbox": a cell value as the state of a check box, an on/off switch ("is_switch")
/// or an image check box (with "image"). Checked when the value equals "value_on",
/// unchecked when it equals "value_off", else mixed with "tri_state" and no state
/// without; a click writes the on, off or mixed value.
class QELMORRINVESP_API UI_VespCheckboxAdapter : public UI_VespNodeAdapterBase {
public:
    using Setter = std::function<void(const brantel::any_regular_t&)>;

    UI_VespCheckboxAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                           const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespCheckboxAdapter() override;

    void display(const brantel::any_regular_t& value);
    void enable(bool enabled);
    void monitor(const Setter& setter) { mSetter = setter; }
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);
    void ChangeNotifier(qelui::ui::Message* message);

    void SetDynamicName(const brantel::any_regular_t& value) override;
    float GetControlBaseline(const qelcore::geom::RectT<float>& controlRect, float fontSize) const override;

    brantel::any_regular_t mValue;
    Setter mSetter;
    boost::intrusive_ptr<qelui::controls::UI_Checkbox> mCheckbox;
    brantel::any_regular_t mValueOn;
    brantel::any_regular_t mValueOff;
    brantel::any_regular_t mMixedValue;
    bool mTriState = false;
};

/// "static_text": a read-only text whose height follows the width it is given; a "name"
/// cell replaces the text and lays the view out again when the new text no longer fits.
class QELMORRINVESP_API UI_VespStaticTextAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespStaticTextAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                             const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespStaticTextAdapter() override;

    void measure(brantel::extents_t& extents);
    void measure_vertical(brantel::extents_t& extents, const brantel::place_data_t& placed);
    void place(const brantel::place_data_t& place);

    void SetDynamicName(const brantel::any_regular_t& value) override;
    float GetControlBaseline(const qelcore::geom::RectT<float>& controlRect, float fontSize) const override;

    boost::intrusive_ptr<qelui::controls::UI_StaticText> mStaticText;
    bool mDisplayDisable = false;
    std::int32_t mMaxWidth = 0;
    std::int32_t mCharacters = 0;
    bool mAdjustBaseline = true;
    bool mUseStyleForHeight = false;
};

/// "guide_consumer": no control; reports "consume_horizontal" and "consume_vertical"
/// guides at 0 so that the elements around it line up past it.
class QELMORRINVESP_API UI_VespGuideConsumerAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespGuideConsumerAdapter(const brantel::dictionary_t& parameters, const FactoryToken& token);
    ~UI_VespGuideConsumerAdapter() override;

    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t&) {}

    /// The most guides a count may ask for.
    static constexpr std::int32_t kMaximumGuides = 1000;

    std::int32_t mConsumeHorizontal = 0;
    std::int32_t mConsumeVertical = 0;
};

/// "placeholder": reserves "width" by "height" with a place-holder view.
class QELMORRINVESP_API UI_VespPlaceHolderAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespPlaceHolderAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                              const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespPlaceHolderAdapter() override;

    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    boost::intrusive_ptr<qelui::controls::UI_PlaceHolder> mPlaceHolder;
};

/// "separator": a horizontal line, or a vertical one with "orientation" "vertical".
class QELMORRINVESP_API UI_VespDividerAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespDividerAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                          const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespDividerAdapter() override;

    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    std::int32_t mOrientation = 0;
    boost::intrusive_ptr<qelui::controls::UI_Divider> mDivider;
    float mMinLength = 2.0f;
    float mMinThickness = 2.0f;
};

QELMORRINVESP_API WidgetNode CreateCheckboxAdapter(const brantel::name_t& keyword,
                                                   const brantel::dictionary_t& parameters, const WidgetNode& parent,
                                                   const FactoryToken& token);
QELMORRINVESP_API WidgetNode CreateStaticTextAdapter(const brantel::name_t& keyword,
                                                     const brantel::dictionary_t& parameters,
                                                     const WidgetNode& parent, const FactoryToken& token);
QELMORRINVESP_API WidgetNode CreateGuideConsumerAdapter(const brantel::name_t& keyword,
                                                        const brantel::dictionary_t& parameters,
                                                        const WidgetNode& parent, const FactoryToken& token);
QELMORRINVESP_API WidgetNode CreatePlaceHolderAdapter(const brantel::name_t& keyword,
                                                      const brantel::dictionary_t& parameters,
                                                      const WidgetNode& parent, const FactoryToken& token);
QELMORRINVESP_API WidgetNode CreateDividerAdapter(const brantel::name_t& keyword,
                                                  const brantel::dictionary_t& parameters, const WidgetNode& parent,
                                                  const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
