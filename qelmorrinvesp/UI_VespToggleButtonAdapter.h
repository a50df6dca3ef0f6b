#ifndef QELMORRINVESP_UI_VESPTOGGLEBUTTONADAPTER_H
#define QELMORRINVESP_UI_VESPTOGGLEBUTTONADAPTER_H

// "toggle_button": a two-state button on one cell. It shows pressed while the cell holds
// "value_on" and writes "value_on" or "value_off" when pressed or released. Without an
// image it is a text button whose text is "on_text" while on and "off_text" otherwise;
// with an image a picture button, or a tool-box item with "toolbox_style". A spring-loaded
// toggle flips the cell at the press and back at the release.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/FactoryToken.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_Buttons.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>
#include <string>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespToggleButtonAdapter : public UI_VespNodeAdapterBase {
public:
    using Setter = std::function<void(const brantel::any_regular_t&)>;

    UI_VespToggleButtonAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                               const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespToggleButtonAdapter() override;

    /// A text face is as wide as its wider text and as high as its taller one, a commit
    /// button at least 92 by 26, and at least the given "width" and "height"; an image face
    /// is its image with 4 on each side.
    virtual void measure(brantel::extents_t& extents);

    void display(const brantel::any_regular_t& value);
    void enable(bool enabled);
    void monitor(const Setter& setter) { mSetter = setter; }
    void place(const brantel::place_data_t& place);
    void ChangeNotifier(qelui::ui::Message* message);
    /// The text face shows the on text while the value is "value_on", else the off text.
    void UpdateText();

    brantel::any_regular_t mValue;
    Setter mSetter;
    boost::intrusive_ptr<qelui::controls::UI_Button> mButton;
    brantel::any_regular_t mValueOn;
    brantel::any_regular_t mValueOff;
    bool mSpringLoaded = false;
    std::wstring mOnText;
    std::wstring mOffText;
};

QELMORRINVESP_API WidgetNode CreateToggleButtonAdapter(const brantel::name_t& keyword,
                                                       const brantel::dictionary_t& parameters,
                                                       const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
