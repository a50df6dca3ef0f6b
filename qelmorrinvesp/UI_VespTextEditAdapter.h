#ifndef QELMORRINVESP_UI_VESPTEXTEDITADAPTER_H
#define QELMORRINVESP_UI_VESPTEXTEDITADAPTER_H

// "edit_text": a text field bound to a string cell.
//
// The face is chosen once: the regular-expression edit with "match" (only texts that
// fully match reach the cell; "format" rewrites them, "match_state" receives "full",
// "partial" or "none"), else the clear-button edit with "clear_control", else the plain
// edit. The cell is written on every keystroke that changes the text, or with
// "bind_final" once when the edit ends. The field is sized by "characters" letters "O"
// and "lines" lines of its font. The label ("label", else the name text) focuses the
// field and selects its text when clicked. The first text edit of a view takes the view's
// initial focus unless another node asked for it. A "password" cell is kept out of the
// contributing values handed to action handlers and presets.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/controls/UI_RegexText.h>

#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_TextEdit.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>
#include <string>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespTextEditAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespTextEditAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                           const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespTextEditAdapter() override;

    /// Shows the cell's text unless it is the one shown or written last (an edit in
    /// progress keeps its caret); the regular-expression face validates it.
    void display(const std::string& text);
    void enable(bool enabled);
    void monitor(const std::function<void(const std::string&)>& setter) { mSetter = setter; }
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);
    float GetControlBaseline(const qelcore::geom::RectT<float>& controlRect, float fontSize) const override;

    /// The edit's interactive changes: keystrokes (kind 1) and the end of an edit (2, 3).
    void ChangeNotifier(qelui::ui::Message* message);
    /// Focuses the edit and selects its whole text (a click on the label).
    void SelectAll(qelui::ui::Message* message = nullptr);
    void MonitorMatchState(const std::function<void(const brantel::name_t&)>& setter) { mMatchStateSetter = setter; }

    const boost::intrusive_ptr<qelui::controls::UI_TextEdit>& GetTextEdit() const { return mTextEdit; }

private:
    std::string mLastText;
    std::function<void(const std::string&)> mSetter;
    bool mInNotifier = false;
    std::function<void(const brantel::name_t&)> mMatchStateSetter;
    boost::intrusive_ptr<qelui::controls::UI_TextEdit> mTextEdit;
    qelui::controls::UI_RegexText* mRegexText = nullptr;
    int mLastMatchState = 0;
    bool mSendEveryChange = true;
};

/// The widget factory of "edit_text".
QELMORRINVESP_API WidgetNode CreateTextEditAdapter(const brantel::name_t& keyword,
                                                   const brantel::dictionary_t& parameters, const WidgetNode& parent,
                                                   const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
