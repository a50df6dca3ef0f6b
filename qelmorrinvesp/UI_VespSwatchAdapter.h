#ifndef QELMORRINVESP_UI_VESPSWATCHADAPTER_H
#define QELMORRINVESP_UI_VESPSWATCHADAPTER_H

// "swatch": a colour cell in the toolkit's colour swatch.
//
// The cell holds a dictionary with the numbers "r", "g" and "b" (0 to 1); other keys ride
// along. A pick in the swatch writes the new components into a copy of the value last
// shown (its other keys, "a" among them, kept), hands it to the setter and then, with an
// "action", to the host's action handler. With "color_managed" the value is not read: it
// travels inside a RegularColor to the host's colour management.
//
// A value the swatch cannot show is refused before it is kept: the swatch goes on showing
// (and editing) the last value it could show. The swatch is enabled while its cell is
// enabled and, with "bind", while the cell's invariant holds.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_Swatch.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespSwatchAdapter : public UI_VespNodeAdapterBase {
public:
    using Setter = std::function<void(const brantel::any_regular_t&)>;
    using ActionHandler = std::function<void(brantel::name_t, const brantel::any_regular_t&)>;

    UI_VespSwatchAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                         const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespSwatchAdapter() override;

    /// Shows the value: brantel::bad_cast (or the dictionary's missing-key error) for a value
    /// that is not a colour dictionary while colour management is off; the value shown
    /// before stays.
    void display(const brantel::any_regular_t& value);
    void monitor(const Setter& setter) { mSetter = setter; }
    /// The cell's enabled state.
    void enable(bool enabled);
    /// The cell's invariant state (true: it holds).
    void EnableByInvariant(bool holds);
    /// "border_highlighted" highlights the border; any other name shows it normal.
    void SetBorderState(brantel::name_t state);
    void ChangeNotifier(qelui::ui::Message* message);
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    boost::intrusive_ptr<qelui::controls::UI_Swatch> mSwatch;
    bool mColorManaged = false;
    brantel::name_t mAction;
    brantel::any_regular_t mValue;
    Setter mSetter;
    ActionHandler mActionHandler;

private:
    void ApplyEnabled();

    bool mCellEnabled = true;
    bool mInvariantHolds = true;
};

/// The widget factory of "swatch".
QELMORRINVESP_API WidgetNode CreateSwatchAdapter(const brantel::name_t& keyword,
                                                 const brantel::dictionary_t& parameters, const WidgetNode& parent,
                                                 const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
