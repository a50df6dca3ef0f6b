#ifndef QELMORRINVESP_ADAPTORS_UI_VESPCOMBOBOXADAPTER_H
#define QELMORRINVESP_ADAPTORS_UI_VESPCOMBOBOXADAPTER_H

// "combobox": a drop-down list of text items bound to one text cell.
//
// The popup and its label sit side by side in one composite, which the view places as one
// node. "items" is an array of {name, value} texts, or the name of a model-sheet cell
// holding one. The cell holds the chosen item's value (its name when the value is empty);
// a cell text equal to an item's name or value selects the first such item, any other
// text is shown on the popup as it is, and the empty text shows no item. A choice writes
// the item's text when it differs from the text shown or written last.
// "popup_maximum_width_chars" caps the measured width at that many characters (plus the
// arrow's 30), "popup_minimum_width_chars" replaces "width" by that many.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_Composite.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/array.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_Popup.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qelmorrinvesp {

/// An entry of the list: the name shown (localized) and the text written (the name when empty).
struct ComboBoxItem {
    std::string name;
    std::string value;
};

class QELMORRINVESP_API UI_VespComboBoxAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespComboBoxAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                           const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespComboBoxAdapter() override;

    /// Shows the cell's text (brantel::bad_cast before here when it is not text).
    void display(const std::string& text);
    void monitor(const std::function<void(const std::string&)>& setter) { mCellSetter = setter; }
    void enable(bool enabled);
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    /// The popup's changes: the chosen item's text, or the text the popup shows.
    void ChangeNotifier(qelui::controls::UI_ControlMessage* message);
    /// A new item list (brantel::bad_cast for an entry that is not a {name, value} of
    /// texts); the text shown before is shown against it.
    void SetItems(const brantel::array_t& items);

    const boost::intrusive_ptr<qelui::controls::UI_Popup>& GetPopup() const { return mPopup; }
    const boost::intrusive_ptr<UI_Composite>& GetComposite() const { return mComposite; }

private:
    // The text last shown or written; none until the first.
    std::optional<std::string> mLastValue;
    std::function<void(const std::string&)> mCellSetter;
    std::vector<ComboBoxItem> mItems;
    boost::intrusive_ptr<qelui::controls::UI_Popup> mPopup;
    boost::intrusive_ptr<UI_Composite> mComposite;
    bool mNotifyInteractive = true;
};

/// The widget factory of "combobox".
QELMORRINVESP_API WidgetNode CreateComboBoxAdapter(const brantel::name_t& keyword,
                                                   const brantel::dictionary_t& parameters, const WidgetNode& parent,
                                                   const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
