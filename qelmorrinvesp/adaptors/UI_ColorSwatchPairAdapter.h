#ifndef QELMORRINVESP_ADAPTORS_UI_COLORSWATCHPAIRADAPTER_H
#define QELMORRINVESP_ADAPTORS_UI_COLORSWATCHPAIRADAPTER_H

// "swatch_pair": two colour cells of the model sheet ("bind_first", "bind_second") in the
// toolkit's pair of swatches. Swap writes each cell with the other's colour; defaults
// writes them with "default_first" and "default_second" as given. Those writes set the
// cells and update the sheet, touching no cells and running no root behaviour. A click on
// a swatch sends its action and value to the host; "bind_invert_defaults" and
// "bind_small_mode" follow bool cells (small mode lays the view out again).

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>
#include <brantel/vesp.hpp>

#include <qelui/controls/UI_ColorSwatchPair.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_ColorSwatchPairAdapter : public UI_VespNodeAdapterBase {
public:
    using Setter = std::function<void(const brantel::any_regular_t&)>;
    using ActionHandler = std::function<void(brantel::name_t, const brantel::any_regular_t&)>;

    UI_ColorSwatchPairAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                              const WidgetNode& parent, const FactoryToken& token);
    ~UI_ColorSwatchPairAdapter() override;

    void SetFirstValue(const brantel::any_regular_t& value);
    void SetSecondValue(const brantel::any_regular_t& value);
    void SetSmallMode(bool small);
    void FirstSwatchClicked(qelui::ui::Message* message);
    void SecondSwatchClicked(qelui::ui::Message* message);
    void SwapClicked(qelui::ui::Message* message);
    void DefaultsClicked(qelui::ui::Message* message);
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    boost::intrusive_ptr<qelui::controls::UI_ColorSwatchPair> mColorSwatchSelector;
    Setter mFirstSetter;
    Setter mSecondSetter;
    UI_VespViewHolder* mViewHolder = nullptr; // its layout requests go through the view
    brantel::name_t mFirstAction;
    brantel::any_regular_t mFirstActionValue;
    brantel::name_t mSecondAction;
    brantel::any_regular_t mSecondActionValue;
    ActionHandler mActionHandler;

private:
    // Writes each colour that came from a value into the other cell's setter.
    void WriteColors(const qelui::glyphon::AbstractColor* first, const qelui::glyphon::AbstractColor* second);
};

/// The widget factory of "swatch_pair".
QELMORRINVESP_API WidgetNode CreateColorSwatchPairAdapter(const brantel::name_t& keyword,
                                                          const brantel::dictionary_t& parameters,
                                                          const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
