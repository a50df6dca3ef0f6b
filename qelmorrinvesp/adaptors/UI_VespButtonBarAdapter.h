#ifndef QELMORRINVESP_ADAPTORS_UI_VESPBUTTONBARADAPTER_H
#define QELMORRINVESP_ADAPTORS_UI_VESPBUTTONBARADAPTER_H

// "button_bar": a bar of text or image buttons of which one is chosen, bound to one cell.
// Each item of "items" (an array, or the name of a model cell holding one) stands for its
// "value"; the buttons are numbered in order, and a value matches a button only when it has
// the same type and is equal. A new item list shows the cell's value on the new buttons at
// once; a value no button stands for shows no chosen button. Also a group's header.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_ButtonBar.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>
#include <optional>
#include <vector>

namespace qelmorrinvesp {

/// A button's cell value and its number on the bar.
struct ButtonBarValueEntry {
    brantel::any_regular_t value;
    double number;
};

class QELMORRINVESP_API UI_VespButtonBarAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespButtonBarAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                            const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespButtonBarAdapter() override;

    /// Chooses the first button standing for the value; none (the bar shows no choice, a
    /// debug assertion) when no button does.
    void display(const brantel::any_regular_t& value);
    void monitor(const std::function<void(const brantel::any_regular_t&)>& setter) { mCellSetter = setter; }
    void enable(bool enabled) { mButtonBar->UI_SetEnabled(enabled); }
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    /// Replaces the buttons by those of the items (brantel::bad_cast for an item that is no
    /// dictionary or a "name" that is no text), then shows the value shown before on them.
    void SetButtonList(const brantel::array_t& items);
    /// Writes the chosen button's value when it is not the one shown last.
    void ChangeNotifier(qelui::controls::UI_ControlMessage* message);
    /// Answers an image button's picture request from its state images.
    void SupplyButtonImage(const brantel::dictionary_t& images, qelui::controls::UI_PictureSupplyMessage* message);

    const boost::intrusive_ptr<qelui::controls::UI_ButtonBar>& GetButtonBar() const { return mButtonBar; }
    const std::vector<ButtonBarValueEntry>& GetValueTable() const { return mValueTable; }

private:
    std::int32_t mBarHeight = 0;
    std::int32_t mBarWidth = 0;
    boost::intrusive_ptr<qelui::controls::UI_ButtonBar> mButtonBar;
    std::function<void(const brantel::any_regular_t&)> mCellSetter;
    /// Nothing until a value was shown or written.
    std::optional<brantel::any_regular_t> mLastValue;
    std::vector<ButtonBarValueEntry> mValueTable;
    std::vector<qelui::ui::MessageHandler> mImageFunctions;
};

/// The widget factory of "button_bar".
QELMORRINVESP_API WidgetNode CreateButtonBarAdapter(const brantel::name_t& keyword,
                                                    const brantel::dictionary_t& parameters,
                                                    const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
