/*
 * Turns a list of dictionaries into a context menu behind a small picture button and carries out
 * the chosen entry. A mouse press or a confirm key reaches Popup through Clicked; Popup rebuilds
 * the menu if the items changed, refreshes the check marks, shows the menu and passes the chosen
 * id to Choose. Choose either calls the action handler or writes a cell and then runs the root
 * behavior. Menu ids are one-based positions in mItems, separators included, so BuildMenu,
 * UpdateCheckMarks and Choose must all count the same way.
 */
#include <qelmorrinvesp/controls/UI_FlyoutMenu.h>

#include <qelmorrinvesp/Behavior.h>
#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/controls/UI_FlyoutSubView.h>

#include <brantel/dictionary.hpp>
#include <brantel/sheet.hpp>

#include <qelcore/string/Conversions.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/Theme.h>
#include <qelui/ui/UI_ContextMenu.h>
#include <qelui/ui/UI_NodeManager.h>
#include <qelui/utility/ResourceManager.h>

#include <string>
#include <vector>

namespace qelmorrinvesp::controls {

namespace {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;

const static_name_t key_name("name");
const static_name_t key_value("value");
const static_name_t key_type("type");
const static_name_t key_bind("bind");
const static_name_t key_bind_output("bind_output");
const static_name_t key_action("action");
const static_name_t key_value_on("value_on");
const static_name_t key_value_off("value_off");
const static_name_t key_contributing("contributing");
const static_name_t name_checkbox("checkbox");
const static_name_t variable_operator(".variable");

bool has(const dictionary_t& item, name_t key) { return item.count(key) != 0; }

name_t name_of(const dictionary_t& item, name_t key) { return brantel::get_value(item, key).cast<name_t>(); }

bool is_checkbox(const dictionary_t& item) {
    return has(item, key_type) && brantel::get_value(item, key_type) == any_regular_t(name_t(name_checkbox));
}

any_regular_t value_or(const dictionary_t& item, name_t key, const any_regular_t& fallback) {
    return has(item, key) ? brantel::get_value(item, key) : fallback;
}

} // namespace

UI_FlyoutMenu::UI_FlyoutMenu() { UI_SetLocalRectF({0, 0, 17, 11}); }

UI_FlyoutMenu::~UI_FlyoutMenu() = default;

void UI_FlyoutMenu::SetItems(brantel::array_t items) {
    mItems = std::move(items);
    // The menu itself is not touched here; the next Popup sees the flag and rebuilds it, so
    // several changes in a row cost one build.
    mMenuDirty = true;
}

void UI_FlyoutMenu::SetDisabledItems(brantel::array_t items) {
    mDisabledItems = std::move(items);
    mMenuDirty = true;
}

// The Morrin sheet is asked first, and the Vesp sheet answers only for a cell that is both its
// input and its output. A cell found in neither is reported and read as an empty value.
any_regular_t UI_FlyoutMenu::GetCellValue(name_t cell) {
    if (mMorrinSheet && mMorrinSheet->has_output(cell)) {
        brantel::array_t expression;
        // The expression is in postfix order: the cell's name comes first, then the operator that
        // looks it up as a variable.
        expression.push_back(any_regular_t(cell));
        expression.push_back(any_regular_t(name_t(variable_operator)));
        return mMorrinSheet->inspect(expression);
    }
    if (mVespSheet && mVespSheet->has_input(cell) && mVespSheet->has_output(cell)) return mVespSheet->get(cell);
    detail::ReportAssertion("qelmorrinvesp::controls::UI_FlyoutMenu::GetCellValue", __FILE__, __LINE__, "false",
                            "UI_FlyoutMenu::GetCellValue: Target is missing from both MRN & VESP sheets!");
    return any_regular_t();
}

// The first sheet that takes the cell as an input gets the write, Morrin before Vesp, and the
// other is left alone. The Morrin sheet is asked for an input here but for an output in
// GetCellValue.
void UI_FlyoutMenu::SetCellValue(name_t cell, const any_regular_t& value) {
    if (mMorrinSheet && mMorrinSheet->has_input(cell)) {
        mMorrinSheet->set(cell, value);
        mMorrinSheet->update();
        return;
    }
    if (mVespSheet && mVespSheet->has_input(cell) && mVespSheet->has_output(cell)) {
        // Updated here too: without it the layout cell's monitors would not hear of the write.
        mVespSheet->set(cell, value);
        mVespSheet->update();
        return;
    }
    detail::ReportAssertion("qelmorrinvesp::controls::UI_FlyoutMenu::SetCellValue", __FILE__, __LINE__, "false",
                            "UI_FlyoutMenu::SetCellValue: Target is missing from both MRN & VESP sheets!");
}

void UI_FlyoutMenu::BuildMenu() {
    // The menu is built in a local and stored only when complete. If an entry throws on the way,
    // the old menu and the dirty flag stay, and the next Popup tries again.
    qelui::utility::OS_MenuP menu = qelui::utility::CreateOSMenu();
    int id = 0;
    for (const any_regular_t& entry : mItems) {
        // Counted before the separator test, so separators use up an id too: for "Cut", "-",
        // "Paste" the ids are 1, 2 and 3, and choosing 3 finds mItems[2].
        ++id;
        const dictionary_t& item = entry.cast<dictionary_t>();
        const std::string text = brantel::get_value(item, key_name).cast<std::string>();
        if (text == "-") {
            menu->AppendSeparator(id);
            continue;
        }
        menu->AppendItem(qelcore::string::UTF8to16(text), id);
        // Entries are disabled by their value, not their text; one without a value stays enabled
        // whatever the disabled list holds.
        if (!mDisabledItems.empty() && has(item, key_value)) {
            const any_regular_t& value = brantel::get_value(item, key_value);
            for (const any_regular_t& disabled : mDisabledItems)
                if (disabled == value) {
                    menu->EnableItem(id, false);
                    break;
                }
        }
    }
    mMenu = std::move(menu);
    mMenuDirty = false;
}

// Needs mMenu to exist, which Popup ensures by calling BuildMenu first. The marks are refreshed at
// every popup because the cells can change without the menu becoming dirty.
void UI_FlyoutMenu::UpdateCheckMarks() {
    if (!mMorrinSheet) return;
    int id = 0;
    for (const any_regular_t& entry : mItems) {
        ++id;
        const dictionary_t& item = entry.cast<dictionary_t>();
        // Only entries that write back to the cell they are bound to carry a mark. With an action
        // or a bind_output, the bound cell is merely a source, so its value says nothing about the
        // entry.
        if (!has(item, key_bind) || has(item, key_bind_output) || has(item, key_action)) continue;
        any_regular_t compared;
        if (is_checkbox(item)) compared = value_or(item, key_value_on, any_regular_t(true));
        else if (has(item, key_value)) compared = brantel::get_value(item, key_value);
        else continue;
        // Several entries bound to one cell act like a radio group: with values 1, 2 and 3 and a
        // cell holding 2, only the second is ticked.
        mMenu->CheckItem(id, GetCellValue(name_of(item, key_bind)) == compared);
    }
}

void UI_FlyoutMenu::RunRootBehavior() {
    if (mRootBehavior) (*mRootBehavior)();
}

// Expects an id from 1 to the number of items, which Popup checks. An action comes before
// bind_output, and bind_output before a plain bind.
void UI_FlyoutMenu::Choose(int id) {
    // This is a copy, so the entry stays valid even if the handler calls SetItems while it runs.
    const dictionary_t item = mItems[static_cast<std::size_t>(id - 1)].cast<dictionary_t>();
    // Without a handler, an entry with an action falls through to its bindings, if it has some.
    if (has(item, key_action) && mActionHandler) {
        const name_t action = name_of(item, key_action);
        any_regular_t value;
        if (has(item, key_value)) {
            value = brantel::get_value(item, key_value);
        } else {
            // An entry with no value of its own hands the handler a dictionary instead: the
            // sheet's contributing values and the current value of the bound cell.
            dictionary_t passed;
            passed[key_contributing] = any_regular_t(mMorrinSheet ? mMorrinSheet->contributing() : dictionary_t());
            passed[key_value] = GetCellValue(name_of(item, key_bind));
            value = any_regular_t(passed);
        }
        mActionHandler(action, value);
        return;
    }
    if (has(item, key_bind_output) && mMorrinSheet) {
        const name_t output = name_of(item, key_bind_output);
        // Without a value of its own the entry copies, from the bound cell to the output cell.
        const any_regular_t value =
            has(item, key_value) ? brantel::get_value(item, key_value) : GetCellValue(name_of(item, key_bind));
        SetCellValue(output, value);
        RunRootBehavior();
        return;
    }
    if (has(item, key_bind) && mMorrinSheet) {
        const name_t cell = name_of(item, key_bind);
        if (is_checkbox(item)) {
            const any_regular_t on = value_or(item, key_value_on, any_regular_t(true));
            const any_regular_t off = value_or(item, key_value_off, any_regular_t(false));
            // A cell that holds neither value is switched on: with on as 1 and off as 0, a cell at
            // 1 becomes 0, while one at 0 or 7 becomes 1.
            SetCellValue(cell, GetCellValue(cell) == on ? off : on);
        } else {
            SetCellValue(cell, value_or(item, key_value, any_regular_t(true)));
        }
        RunRootBehavior();
    }
}

void UI_FlyoutMenu::Popup() {
    // Held for the popup: a handler may release the view that holds the button.
    const boost::intrusive_ptr<UI_FlyoutMenu> keep(GetUseCount() > 0 ? this : nullptr);
    if (mMenuDirty || !mMenu) BuildMenu();
    UpdateCheckMarks();
    const qelcore::geom::RectT<float> rect = UI_GetLocalRectF(false);
    // The button's top-right corner, in its own coordinates.
    const int chosen = qelui::ui::UI_DoContextMenu(mMenu, this, {rect.width, 0});
    // An id of zero or less means that nothing was chosen; the upper bound protects the index in
    // Choose, since mItems may have been replaced while the menu was up.
    if (chosen <= 0 || static_cast<std::size_t>(chosen) > mItems.size()) return;
    Choose(chosen);
}

bool UI_FlyoutMenu::UI_DoMouseEvent(const qelui::ui::MouseEvent& event) {
    SendHover(event.GetAction());
    if (!event.IsAction(qelui::ui::MouseEvent::kPress)) return false;
    Clicked(0);
    return true;
}

void UI_FlyoutMenu::Clicked(unsigned) {
    RunReportingErrors([this] { Popup(); });
}

bool UI_FlyoutMenu::UI_DoKeyboardEvent(qelui::ui::UI_Node* target, const qelui::ui::KeyboardEvent& event) {
    if (!IsPlainKeyPress(event) || !IsConfirmKey(event)) return UI_PictureButton::UI_DoKeyboardEvent(target, event);
    Clicked(0);
    return true;
}

void UI_FlyoutMenu::UI_Draw(qelui::glyphon::Glyphon* surface) const {
    if (!surface) return;
    surface->Save();
    qelui::glyphon::ImageP image = GetImage();
    // The button's own image comes first, then the cached default one. The resource is read only
    // when the cache, shared by all these buttons, has no entry, and if that fails too nothing is
    // drawn.
    if (!image) {
        std::string name = "KV_Flyout_SM_N";
        if (qelui::ui::GetIconType() == 2) name += "_D";
        static qelui::utility::GlyphonImageResourceCache cache;
        const qelui::glyphon::SupplierInterface* supplier = surface->GetSupplier();
        image = cache.FindImage(supplier, name, 1, nullptr);
        if (!image) {
            const qelui::ui::UI_NodeManager* manager = qelui::ui::UI_NodeManager::Get();
            std::vector<unsigned char> bytes;
            if (manager && manager->GetResourceManager() &&
                manager->GetResourceManager()->GetBinary(qelcore::string::UTF8to16(name), L"png", bytes))
                image = cache.GetImage(&bytes, supplier, name, 1, 1, nullptr, nullptr);
        }
    }
    if (image)
        surface->DrawImage(*image, {0, 0, static_cast<float>(image->GetWidth()), static_cast<float>(image->GetHeight())},
                           1.0f);
    surface->Restore();
}

} // namespace qelmorrinvesp::controls
