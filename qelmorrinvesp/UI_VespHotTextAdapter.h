#ifndef QELMORRINVESP_UI_VESPHOTTEXTADAPTER_H
#define QELMORRINVESP_UI_VESPHOTTEXTADAPTER_H

// "inline_edit_text": the string of a cell as clickable hot text, editable in place with
// "supports_inline_editing". A click, or the end of an in-place edit, writes the text the
// control shows (the edited text) back to the cell.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_HotText.h>

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespHotTextAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespHotTextAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                          const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespHotTextAdapter() override;

    void display(const std::string& text);
    void enable(bool enabled);
    void monitor(const std::function<void(const std::string&)>& setter) { mSetter = setter; }
    /// The text label, the "characters" reserve and 5, at least the element's width.
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);
    void ChangeNotifier(qelui::controls::UI_ControlMessage* message);

    const boost::intrusive_ptr<qelui::controls::UI_HotText>& GetHotText() const { return mHotText; }

private:
    std::string mLastText;
    std::function<void(const std::string&)> mSetter;
    boost::intrusive_ptr<qelui::controls::UI_HotText> mHotText;
    std::int32_t mCharacters = 10;
    bool mInlineEditing = false;
};

/// The widget factory of "inline_edit_text".
QELMORRINVESP_API WidgetNode CreateHotTextAdapter(const brantel::name_t& keyword,
                                                  const brantel::dictionary_t& parameters, const WidgetNode& parent,
                                                  const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
