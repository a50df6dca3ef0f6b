#ifndef QELMORRINVESP_CONTROLS_UI_FLYOUTMENU_H
#define QELMORRINVESP_CONTROLS_UI_FLYOUTMENU_H

// A small picture button (17 × 11) that pops up an operating-system menu of items at a
// press, a click, or Space, Return or keypad Enter when it has the keyboard focus.
//
// An item is a dictionary: "name" (the text, UTF-8; "-" makes a separator), "value",
// "type" (@checkbox: toggles its cell between "value_on", default true, and "value_off",
// default false), "bind" (the cell it shows with a check mark and writes), "bind_output"
// (the cell it writes instead, with "value" or else the value of "bind") and "action"
// (the action handed to the action handler). Its menu identifier is its 1-based position.
// Items whose "value" equals (same type, same value) an element of the disabled items are
// shown disabled. A cell is found in the model sheet first, then in the layout sheet; a
// written cell's sheet is updated and the root behaviour runs.

#include <qelmorrinvesp/Export.h>

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_Buttons.h>
#include <qelui/utility/OS_Menu.h>

#include <functional>
#include <memory>

namespace brantel {
class sheet_t;
class behavior_t;
} // namespace brantel

namespace qelmorrinvesp::controls {

class QELMORRINVESP_API UI_FlyoutMenu : public qelui::controls::UI_PictureButton {
public:
    using ActionHandler = std::function<void(brantel::name_t, const brantel::any_regular_t&)>;

    UI_FlyoutMenu();
    ~UI_FlyoutMenu() override;

    void SetActionHandler(const ActionHandler& handler) { mActionHandler = handler; }
    void SetMorrinSheet(std::shared_ptr<brantel::sheet_t> sheet) { mMorrinSheet = std::move(sheet); }
    void SetVespSheet(std::shared_ptr<brantel::sheet_t> sheet) { mVespSheet = std::move(sheet); }
    /// Not owned: it must outlive the button (the view's root behaviour does).
    void SetRootBehavior(brantel::behavior_t* behavior) { mRootBehavior = behavior; }
    /// The menu is rebuilt from the new items at the next press.
    void SetItems(brantel::array_t items);
    void SetDisabledItems(brantel::array_t items);
    const brantel::array_t& GetItems() const { return mItems; }
    const brantel::array_t& GetDisabledItems() const { return mDisabledItems; }

    /// A model-sheet output (read through the sheet), else a layout-sheet cell that is both
    /// input and output; neither: a debug assertion and the empty value.
    brantel::any_regular_t GetCellValue(brantel::name_t cell);
    /// A model-sheet input, else a layout-sheet cell that is both input and output; the
    /// sheet written is updated. Neither: a debug assertion and nothing written.
    void SetCellValue(brantel::name_t cell, const brantel::any_regular_t& value);

    /// A press: builds the menu when the items changed, sets the check marks, pops it up at
    /// the button's top-right corner and carries out the chosen item. Item faults leave as
    /// exceptions (brantel::bad_cast, the dictionary's std::out_of_range); the button stays
    /// usable.
    void Popup();
    /// The menu last built (null before the first press).
    const qelui::utility::OS_MenuP& GetMenu() const { return mMenu; }

    /// A press pops the menu up; what it throws is reported, never passed to the toolkit.
    bool UI_DoMouseEvent(const qelui::ui::MouseEvent& event) override;
    /// Return and keypad Enter on the button, when it has the focus, pop the menu up as a
    /// press does (Space as well, through the button's click).
    bool UI_DoKeyboardEvent(qelui::ui::UI_Node* target, const qelui::ui::KeyboardEvent& event) override;
    /// The owner's image when one is supplied, else the toolkit's flyout icon.
    void UI_Draw(qelui::glyphon::Glyphon* surface) const override;

protected:
    /// A click pops the menu up as a press does.
    void Clicked(unsigned modifiers) override;

private:
    void BuildMenu();
    void UpdateCheckMarks();
    void Choose(int id);
    void RunRootBehavior();

    ActionHandler mActionHandler;
    std::shared_ptr<brantel::sheet_t> mMorrinSheet;
    std::shared_ptr<brantel::sheet_t> mVespSheet;
    brantel::behavior_t* mRootBehavior = nullptr;
    brantel::array_t mItems;
    brantel::array_t mDisabledItems;
    bool mMenuDirty = true;
    qelui::utility::OS_MenuP mMenu;
};

} // namespace qelmorrinvesp::controls

#endif
