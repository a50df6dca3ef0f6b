#ifndef QELMORRINVESP_ADAPTORS_UI_VESPCOMBOSLIDERADAPTER_H
#define QELMORRINVESP_ADAPTORS_UI_VESPCOMBOSLIDERADAPTER_H

// "combo_slider": a slider joined to a number edit box (and small labels under it), with an
// optional suffix text to its right, bound to one numeric cell.
//
// "slider_type" 0 (the default, 150 long) or 1 (the colour-ramp kind, 100 long) chooses the
// control; any other type is refused with a build error. The slider reads the slider's
// parameters. The edit box's range: "value_range" ({min_value, max_value} or a cell) alone
// gives the slider the same range; "min_max_filter" alone gives the edit box the slider's;
// both must nest (the edit box's range holding the slider's while the edit box shows).
// "unit" (a text, or a model-sheet cell) and "show_units" the edit box's unit;
// "left_mini_label", "right_mini_label", "center_mini_label" the small labels; "digits" and
// "decimal_places" its format. Every new value the control reports is written, or with
// "bind_final" only an edit-box increment and the end of a change (kind 2). "suffix" adds a
// text as wide as itself, or as "suffix_width"'s sample text, one unit right of the control.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/adaptors/UI_VespSliderAdapter.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <string>

namespace qelui::controls {
class UI_StaticText;
class UI_UnitNumberEdit;
template <class Edit>
class UI_ComboBaseSliderInterfaceT;
} // namespace qelui::controls

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespComboSliderAdapter : public UI_VespSliderAdapter {
public:
    using ComboInterface = qelui::controls::UI_ComboBaseSliderInterfaceT<qelui::controls::UI_UnitNumberEdit>;

    /// A "slider_type" other than 0 and 1 is refused (std::runtime_error naming it).
    UI_VespComboSliderAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                              const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespComboSliderAdapter() override;

    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    /// The control's interactive changes: the commit rule (every new value, or with
    /// "bind_final" an increment or the end of a change).
    void ChangeNotifier(qelui::controls::UI_ControlMessage* message);
    /// Applies a {min_value, max_value} dictionary to the edit box (brantel::bad_cast for
    /// another value); missing or non-numeric bounds change nothing; a reversed range is
    /// reported as an assertion and applied as it is.
    void SetEditBoxMinMax(const brantel::any_regular_t& range);
    /// The suffix's width: 0 without one.
    int GetSuffixWidth() const;

    ComboInterface* GetComboSliderInterface() const { return mComboSliderInterface; }
    const boost::intrusive_ptr<qelui::controls::UI_StaticText>& GetSuffix() const { return mSuffix; }

private:
    void ApplyUnit(const brantel::any_regular_t& unit);
    void CreateSuffix(const WidgetNode& parent, const FactoryToken& token, const brantel::dictionary_t& parameters,
                      const std::wstring& text);
    void ControlStateChanged();

    float mSuffixWidth = 0;
    bool mHasMinMaxFilter = false;
    bool mHasValueRange = false;
    bool mCommitEveryChange = true;
    ComboInterface* mComboSliderInterface = nullptr;
    std::wstring mSuffixText;
    std::wstring mSuffixWidthText;
    boost::intrusive_ptr<qelui::controls::UI_StaticText> mSuffix;
    std::int32_t mSuffixBaseline = 0;
    bool mHasSuffix = false;
    int mSliderType = 0;
};

/// The widget factory of "combo_slider".
QELMORRINVESP_API WidgetNode CreateComboSliderAdapter(const brantel::name_t& keyword,
                                                      const brantel::dictionary_t& parameters,
                                                      const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
