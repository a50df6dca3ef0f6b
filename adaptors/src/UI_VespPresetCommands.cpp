// The preset widget's management commands, its generated dialogs, its binding and factory.
#include <qelmorrinvesp/adaptors/UI_VespPresetAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_ControlFactoryBinding.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include "UI_VespPresetShared.hpp"

#include <brantel/assemblage.hpp>
#include <brantel/sheet.hpp>

#include <qelcore/filesupport/Files.h>
#include <qelcore/string/Conversions.h>
#include <qelui/dialogs/StandardDialogs.h>
#include <qelui/ui/UI_ContextMenu.h>
#include <qelui/utility/OS_Menu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

namespace qelmorrinvesp {

namespace {

namespace fs = std::filesystem;
using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using brantel::string_t;
using qelcore::string::UTF16to8;
using qelcore::string::UTF8to16;
using source_t = UI_VespPresetAdapter::entry_origin_t::source_t;
using namespace preset_detail;

// These names must match the generated texts: the layouts' OK buttons send `@ok`, and the save
// dialog's sheet calls `valid_preset_name`. A change on one side alone would make every OK count
// as a cancel, or leave the name check unanswered.
const static_name_t action_ok("ok");
const static_name_t action_load_old_preset("load_old_preset");
const static_name_t function_valid_preset_name("valid_preset_name");



// A text between two `quote` characters of a generated text that reads back as itself:
// every enclosing quote is closed, given inside a literal of the other kind, and reopened.
std::string Quoted(const std::string& text, char quote) {
    // The caller writes the outer quotes; the result holds just the inside. With a single quote,
    // it's becomes it'"'"'s, which between the caller's quotes reads as three adjacent literals
    // that the languages join again. Text without the quote character comes back unchanged.
    const char other = quote == '\'' ? '"' : '\'';
    std::string result;
    for (const char c : text) {
        if (c == quote) result += std::string{quote, other, c, other, quote};
        else result += c;
    }
    return result;
}

// The text of a bind item's label: a string, or a name's text.
std::string LabelText(const any_regular_t& value) {
    // A value of another type gives an empty label, so the item still gets its checkbox, but
    // without a caption.
    if (value.is<string_t>()) return value.cast<string_t>().to_std_string();
    if (value.is<name_t>()) return value.cast<name_t>().c_str();
    return std::string();
}

// The words of the sheet and layout languages (and the dialog's own output cell), which no
// generated cell may be named.
bool IsReservedWord(const std::string& word) {
    // MakeUniqueName checks each candidate against this set. A word that the generated sheets or
    // layouts start to use as a keyword or cell name has to be added here, or a checkbox cell
    // could one day collide with it.
    static const std::set<std::string> words = {"true",   "false",    "empty",    "sheet",     "interface",
                                                "input",  "output",   "constant", "logic",     "invariant",
                                                "external", "relate", "when",     "unlink",    "layout",
                                                "view",   "result"};
    return words.count(word) != 0;
}

} // namespace

// Returns a cell name of lowercase letters that no earlier call in this process has returned. The
// counter is shared by all adapters and dialogs and is not reset, so the same dialog gets
// different cell names each time it is built.
std::string MakeUniqueName() {
    static std::int32_t counter = 0;
    for (;;) {
        std::int32_t n = ++counter;
        std::string name;
        // Writes the number in base 26 with the lowest digit first: 1 gives "b", 25 gives "z", 26
        // gives "ab" and 27 gives "bb". The last letter stands for the highest digit, which is not
        // zero, so two numbers cannot give the same name.
        do {
            name += static_cast<char>('a' + n % 26);
            n /= 26;
        } while (n != 0);
        // A reserved word is dropped and the loop goes on with the next number, so the counter may
        // advance by more than one in a call.
        if (!IsReservedWord(name)) return name;
    }
}

// ---------------------------------------------------------------------------------------
// Dispatch

void UI_VespPresetAdapter::HandleManagementCommand(unsigned command) {
    // The numbers are the item ids that ChooseManagementCommand gives to its menu. Zero means that
    // nothing was chosen and falls through to the default case.
    switch (command) {
    case 1:
        // BindPresetAdapter sets the snapshot function when the widget has a bind parameter.
        // Without one there are no values to store, so adding and exporting do nothing.
        if (mSnapshotFunction) DoAddPreset(mSnapshotFunction());
        break;
    case 2: DoAppendPresets(); break;
    case 3: DoDeletePreset(); break;
    case 4: DoLoadOldPreset(); break;
    case 5:
        if (mSnapshotFunction) DoExportPreset(mSnapshotFunction());
        break;
    default: break;
    }
}

void UI_VespPresetAdapter::ShowErrorMessage(const std::string& title, const std::string& message) {
    // The message can appear before the popup exists; it then goes out with a null draw supplier.
    qelui::dialogs::SimpleErrorMessageBox(mPresetPopup ? mPresetPopup->UI_GetDrawSupplier() : nullptr, UTF8to16(title),
                                          UTF8to16(message), mDialogParent,
                                          GetLocalizedText(static_name_t("subdialog_ok_button_name"), kOkDefault));
}

// Mode 0 asks for a file to open and mode 1 for a file to save; any other mode gives an empty
// path. `defaultName` is used for saving alone, where it goes in as the suggested name and comes
// out as the name the user chose. An empty result means that the user cancelled.
std::wstring UI_VespPresetAdapter::GetFilePathFromDialog(int mode, std::wstring& defaultName) {
    const std::wstring extension = GetLocalizedText(static_name_t("file_extension"), "presets");
    const std::wstring filterName = GetLocalizedText(
        static_name_t("file_filter_name"), "$$$/qelmorrinvesp/UI_VespPresetAdapter/PresetFilesFilterName=Preset Files");
    const qelui::dialogs::FileDialogFilterList filters{
        {filterName + L" (*." + extension + L")", extension, extension}};
    if (mode == 0) {
        qelui::dialogs::OS_FileOpenDialog dialog(mDialogParent, filters, 0, 1);
        dialog.RunModal();
        return dialog.GetResponse() == 1 ? UTF8to16(dialog.GetFile().Path().string()) : std::wstring();
    }
    if (mode != 1) return std::wstring();
    // This check just reports. The dialog still opens with the unsuitable name, and the user can
    // correct it there.
    if (!ValidPresetName(defaultName))
        detail::ReportAssertion("qelmorrinvesp::UI_VespPresetAdapter::GetFilePathFromDialog", __FILE__, __LINE__,
                                "ValidPresetName(defaultFileName)",
                                "Preset name is does not comply with file name restrictions");
    qelui::dialogs::OS_FileSaveAsDialog dialog(mDialogParent, filters, 0, defaultName, 2);
    dialog.SetDefaultDirectory(qelcore::filesupport::commondirs::UserDocumentsDir());
    dialog.RunModal();
    const std::wstring path =
        dialog.GetResponse() == 1 ? UTF8to16(dialog.GetFile().Path().string()) : std::wstring();
    // The name is read back even after a cancel, so callers must test the returned path before
    // they use `defaultName`.
    const std::wstring name = dialog.GetFile().Path().empty() ? std::wstring() : dialog.GetFile().GetName();
    // Everything from the first dot on is cut, so "Warm.presets" comes back as "Warm". Without a
    // dot, find gives npos and the whole name is kept.
    defaultName = name.substr(0, name.find(L'.'));
    return path;
}

// ---------------------------------------------------------------------------------------
// The commands

bool UI_VespPresetAdapter::DoAddPreset(const dictionary_t& snapshot) {
    // The dialog has already checked the name and asked about replacing a preset, so an "ok" here
    // means that the user agreed to both. Anything else leaves the stored presets and the popup as
    // they were.
    const dialog_result_t result = DoAddPresetDialog();
    if (result.terminating_action_m != action_ok) return false;
    // The command holds the entered name and one flag for each cell of the bind items. It is
    // copied so that the name can be taken out, which leaves the flags for the loop below.
    dictionary_t command = result.command_m;
    const auto nameEntry = command.find(key_preset_name);
    QMV_ASSERT("qelmorrinvesp::UI_VespPresetAdapter::DoAddPreset", nameEntry != command.end());
    const std::string name =
        nameEntry != command.end() && nameEntry->second.is<string_t>() ? nameEntry->second.cast<string_t>().to_std_string()
                                                                       : std::string();
    if (nameEntry != command.end()) command.erase(key_preset_name);
    const auto snapshotValue = snapshot.find(key_value);
    QMV_ASSERT("qelmorrinvesp::UI_VespPresetAdapter::DoAddPreset",
               snapshotValue != snapshot.end() && snapshotValue->second.is<dictionary_t>());
    const dictionary_t current = DictionaryEntry(snapshot, key_value);

    // Collects the ticked cells that the snapshot has a value for. With a snapshot of width 10 and
    // height 20, width ticked and height not, the preset holds just width 10. A ticked cell that
    // is missing from the snapshot is left out without a message.
    dictionary_t included;
    for (const auto& [key, flag] : command) {
        // The dialog's error flag is also a bool, but it is false whenever OK was let through, so
        // it adds nothing to the preset.
        if (!flag.is<bool>()) continue;
        if (flag.cast<bool>())
            if (const auto found = current.find(key); found != current.end()) included[key] = found->second;
    }
    // Starting from the snapshot keeps its other entries; the value is then narrowed to the chosen
    // cells and the name is added.
    dictionary_t preset = snapshot;
    preset[key_value] = any_regular_t(included);
    preset[key_name] = any_regular_t(string_t(name));

    QMV_ASSERT("qelmorrinvesp::UI_VespPresetAdapter::DoAddPreset", !mUserPresetSet.empty());
    if (mUserPresetSet.empty()) return false;
    const array_t* shown = UserItemsOf(0);
    if (!shown) {
        (void)any_regular_t().cast<array_t>(); // a user category without items: bad_cast
        return false;
    }
    // Finds the first item with the entered name, or end. It is generic because it searches both
    // the const list on display and the list that is being saved.
    auto named = [&name](auto& items) {
        return std::find_if(items.begin(), items.end(), [&](const any_regular_t& item) {
            return StringEntry(item.template cast<dictionary_t>(), key_name) == name;
        });
    };
    // The preset of that name this instance showed: the one the dialog asked to replace.
    const auto seen = named(*shown);
    // Holds a copy of the preset the user saw, not a pointer into the list, so the comparison
    // during the save does not depend on that list staying unchanged.
    const std::optional<any_regular_t> replaced =
        seen != shown->end() ? std::optional<any_regular_t>(*seen) : std::optional<any_regular_t>();

    // The name the preset finally gets. It differs from the entered one when the merge below has
    // to store the preset under another name.
    std::string stored = name;
    // The callback edits the set it is handed and returns whether there is something to write. The
    // user's answer was about the list on display, so each case is decided again against this set.
    const bool written = SaveUserPresets([&](array_t& set) {
        array_t* items = ItemsOf(set, 0);
        if (!items) return false;
        const auto same = named(*items);
        if (same == items->end()) {
            // The name is free in the stored set, even if the popup showed a preset of that name
            // that has since been removed.
            items->push_back(any_regular_t(preset));
        } else if (replaced && SamePresetValue(*same, *replaced)) {
            *same = any_regular_t(preset);
        } else {
            // Another instance stored this name since: its preset stays, this one goes beside it
            // (or is already there).
            const std::size_t before = items->size();
            // An unchanged size after the merge means that an equal preset was already there, so
            // there is nothing to write and the callback returns false.
            stored = MergePresetItem(*items, any_regular_t(preset));
            return items->size() != before;
        }
        return true;
    });
    // DoExportPreset looks up the new preset by this name, so it has to be the stored name and not
    // the entered one.
    if (written) mLastSavedName = stored;
    // The popup is rebuilt and the chosen values are shown even when nothing was written. The
    // rebuild comes first so that display works on the new entries.
    RebuildPresetPopup();
    display(included);
    return written;
}

void UI_VespPresetAdapter::DoAppendPresets() {
    std::wstring none;
    const std::wstring path = GetFilePathFromDialog(0, none);
    // An empty path means that the dialog was cancelled, which needs no message.
    if (path.empty()) return;
    const preset_read_t read = ReadPresetCategoriesPath(fs::path(UTF16to8(path)).lexically_normal());
    // A file that cannot be read and a file without categories both end here, before the user's
    // presets are touched.
    if (read.set.empty()) {
        ShowErrorMessage(
            GetLocalizedTextUTF8(static_name_t("load_error_title"),
                                 kLoadErrorTitleDefault),
            GetLocalizedTextUTF8(static_name_t("load_error_message"),
                                 "$$$/qelmorrinvesp/UI_VespPresetAdapter/ErrorLoadPresetMessage=Preset file failed to "
                                 "load, no presets appended."));
        return;
    }
    // Taken before the merge, while the current entry still matches the lists it came from. The
    // rebuild uses it to return to the entry the user had selected.
    const entry_origin_t origin = CurrentOrigin();
    // Returns true even when the file brought nothing new, so the set is handed on for writing in
    // either case.
    SaveUserPresets([&read](array_t& set) {
        MergePresetSet(set, read.set);
        return true;
    });
    RebuildKeepingSelection(origin, false);
}

// Works in two modes. With mDeleteCurrentPresetOnly the entry selected in the popup is deleted,
// from whichever user category it belongs to. Otherwise a dialog offers the items of the first
// user category.
void UI_VespPresetAdapter::DoDeletePreset() {
    array_t* firstItems = mUserPresetSet.empty() ? nullptr : UserItemsOf(0);
    if (!mUserPresetSet.empty() && !firstItems) (void)any_regular_t().cast<array_t>(); // no "items": bad_cast
    const entry_origin_t currentOrigin = CurrentOrigin();

    bool anyUserPreset = false;
    for (std::size_t c = 0; c != mUserPresetSet.size(); ++c)
        if (const array_t* items = UserItemsOf(c); items && !items->empty()) anyUserPreset = true;
    // The modes need different things. If the first category is empty and the second holds one
    // preset, the current entry can still be deleted, but the dialog would have nothing to offer,
    // so that mode shows the warning.
    if (!anyUserPreset || (!mDeleteCurrentPresetOnly && (!firstItems || firstItems->empty()))) {
        ShowErrorMessage(GetLocalizedTextUTF8(static_name_t("delete_dialog_name"),
                                              "$$$/qelmorrinvesp/UI_VespPresetAdapter/DeleteUserPresetDialogTitle="
                                              "Delete User Preset"),
                         GetLocalizedTextUTF8(static_name_t("user_preset_list_empty_warning"),
                                              "$$$/qelmorrinvesp/UI_VespPresetAdapter/UserPresetListEmpty=The user "
                                              "preset list is empty."));
        return;
    }

    // The preset to delete, by where it came from.
    entry_origin_t doomed;
    if (mDeleteCurrentPresetOnly) {
        // The selected entry may be a preset that is not the user's own, or no stored preset at
        // all. Such an entry has no place in the user's set, so the command reports it and stops.
        if (currentOrigin.source != source_t::user) {
            detail::ReportAssertion("qelmorrinvesp::UI_VespPresetAdapter::DoDeletePreset", __FILE__, __LINE__,
                                    "Attempt to delete an Undeletable preset!");
            return;
        }
        doomed = currentOrigin;
    } else {
        const int index = DoPickPresetToDeleteDialog(*firstItems);
        // The dialog gives -1 for a cancel or for OK without a choice.
        if (index < 0 || static_cast<std::size_t>(index) >= firstItems->size()) return;
        doomed = {source_t::user, 0, static_cast<std::size_t>(index)};
    }
    array_t* items = UserItemsOf(doomed.category);
    // The position is checked again before it is used as an index, because in the first mode it
    // comes from the popup entry and not from this list.
    if (!items || doomed.item >= items->size()) return;
    // The popup entry must still be the stored preset: never another one.
    if (mDeleteCurrentPresetOnly && !SamePresetValue((*items)[doomed.item], mPresetMap[static_cast<std::size_t>(mCurrentIndex)])) {
        detail::ReportAssertion("qelmorrinvesp::UI_VespPresetAdapter::DoDeletePreset", __FILE__, __LINE__,
                                "the current entry is the stored user preset");
        return;
    }
    // The preset and its category name are copied before the save. Inside the callback they
    // identify the preset by content, since positions in the stored set may differ from those on
    // display.
    const any_regular_t target = (*items)[doomed.item];
    const std::string categoryName = StringEntry(mUserPresetSet[doomed.category].cast<dictionary_t>(), key_name);

    // True when the deleted preset is the selected one. The rebuild is told so, because there is
    // then no entry to go back to.
    const bool currentGone = currentOrigin.source == source_t::user && currentOrigin.category == doomed.category &&
                             currentOrigin.item == doomed.item;
    entry_origin_t keep = currentOrigin;
    // Deleting an item moves the later ones of its category up by one. With item 4 selected and
    // item 2 deleted, the selection becomes item 3; with item 5 deleted it stays at 4. Items of
    // other categories do not move.
    if (keep.source == source_t::user && keep.category == doomed.category && keep.item > doomed.item) --keep.item;
    // Deleted from the file as it is now: the preset the user chose, wherever another instance
    // moved it; when another instance changed or deleted it, there is nothing of it to delete.
    const bool saved = SaveUserPresets([&](array_t& set) {
        // The bounds test comes first, so the function can also be asked about a position that the
        // stored set no longer has.
        auto sameCategory = [&](std::size_t c) {
            return c < set.size() && StringEntry(set[c].cast<dictionary_t>(), key_name) == categoryName;
        };
        // Its category where it was, else the first of that name.
        std::size_t category = doomed.category;
        if (!sameCategory(category))
            for (category = 0; category != set.size() && !sameCategory(category);) ++category;
        array_t* now = ItemsOf(set, category);
        if (!now) return false;
        // The search goes by value and not by position, so a preset that moved is found and a
        // different one now in its old place is left alone.
        const auto found = std::find_if(now->begin(), now->end(),
                                        [&](const any_regular_t& item) { return SamePresetValue(item, target); });
        if (found == now->end()) return false;
        now->erase(found);
        return true;
    });
    if (!saved) {
        // The file, and so the popup, still holds the preset.
        RebuildKeepingSelection(currentOrigin, false);
        return;
    }
    RebuildKeepingSelection(keep, currentGone);
}

void UI_VespPresetAdapter::DoLoadOldPreset() {
    // BindPresetAdapter assigns the callback at its very end; without a handler the command does
    // nothing.
    if (!mActionCallback) return;
    dictionary_t value;
    // Loading is left to the action handler. The widget's name goes along so that a handler
    // serving several preset widgets can tell which one asked.
    value[key_name] = any_regular_t(string_t(UTF16to8(WidgetName())));
    mActionCallback(action_load_old_preset, any_regular_t(value));
}

// Writes one preset to a file of its own. Values that belong to no stored preset have to be saved
// as one first, since the file needs a named preset.
void UI_VespPresetAdapter::DoExportPreset(const dictionary_t& snapshot) {
    const std::string custom = GetLocalizedTextUTF8(static_name_t("custom_preset_name"), kCustomDefault);
    dictionary_t preset;
    // The popup shows the custom text when the current values match no preset.
    // ValidPresetNameFunction refuses that text as a preset name, so the comparison cannot mistake
    // a newly saved preset for the custom state.
    if (UTF16to8(mPresetPopup->GetValueString()) == custom) {
        // If the user cancels the save dialog, or nothing is written, the export ends before a
        // file is asked for.
        if (!DoAddPreset(snapshot)) return;
        // The preset just stored: the user item that carries the entered name, wherever it stands.
        const array_t* items = UserItemsOf(0);
        if (!items) return;
        const auto stored = std::find_if(items->begin(), items->end(), [this](const any_regular_t& item) {
            return item.is<dictionary_t>() && StringEntry(item.cast<dictionary_t>(), key_name) == mLastSavedName;
        });
        if (stored == items->end()) return;
        preset = stored->cast<dictionary_t>();
    } else {
        preset = GetPresetAt();
    }
    // Goes in as the suggested file name and comes back as the name chosen in the dialog.
    std::wstring name = UTF8to16(StringEntry(preset, key_name));
    const std::wstring path = GetFilePathFromDialog(1, name);
    if (path.empty()) return;
    // The exported preset takes the name of its file. If "Warm" is saved as "Cool.presets", the
    // file holds a preset named "Cool", while the stored one stays "Warm" because `preset` is a
    // copy.
    if (name.empty())
        detail::ReportAssertion("qelmorrinvesp::UI_VespPresetAdapter::DoExportPreset", __FILE__, __LINE__,
                                "!defaultFileName.empty()", "File name for preset export is empty!");
    else if (UTF8to16(StringEntry(preset, key_name)) != name)
        preset[key_name] = any_regular_t(string_t(UTF16to8(name)));
    // The preset is wrapped in a category, and the category in an array, so the file has the same
    // shape as the user's own set and DoAppendPresets can merge it. The category gets the user
    // name and id even when the preset came from elsewhere.
    dictionary_t category;
    category[key_items] = any_regular_t(array_t{any_regular_t(preset)});
    category[key_name] =
        any_regular_t(string_t(GetLocalizedTextUTF8(static_name_t("user_presets_category_name"), kUserCategoryDefault)));
    category[key_category_id] = any_regular_t(user_presets_category_id());
    WritePresetFile(UTF8to16(fs::path(UTF16to8(path)).lexically_normal().string()), array_t{any_regular_t(category)});
}

// Shows the menu and returns the chosen item's id, or 0 when it is dismissed. The ids are fixed:
// export stays 5 when the item with id 4 is left out. HandleManagementCommand relies on the same
// numbers.
unsigned UI_VespPresetAdapter::ChooseManagementCommand() {
    const qelui::utility::OS_MenuP menu = qelui::utility::CreateOSMenu();
    menu->AppendItem(mAddPresetText, 1);
    menu->AppendItem(mAppendPresetsText, 2);
    menu->AppendItem(mDeletePresetText, 3);
    if (mIncludeLoadOldStylePresetFunction) menu->AppendItem(mLoadOldPresetText, 4);
    menu->AppendItem(mExportPresetText, 5);
    // Delete stays visible but disabled when there is nothing to delete.
    if (IsUserPresetListEmpty()) menu->EnableItem(3, false);
    const qelcore::geom::RectT<float> bounds = mManagementButton->UI_GetLocalRectF(false);
    // The menu opens at the middle of the button; the point is given in the button's own
    // coordinates.
    const int chosen = qelui::ui::UI_DoContextMenu(menu, mManagementButton.get(), {0.5f * bounds.width, 0.5f * bounds.height});
    return chosen > 0 ? static_cast<unsigned>(chosen) : 0u;
}

void UI_VespPresetAdapter::OnManagementButton(qelui::controls::UI_ControlMessage*) {
    // Messages that arrive while the button has a nonzero value are ignored, so one click does not
    // open the menu twice.
    if (!mManagementButton || mManagementButton->GetValue() != 0) return;
    // The menu runs while the button is still enabled, since the button is the control the menu
    // belongs to.
    const unsigned command = ChooseManagementCommand();
    // The button comes back on every path, also when the command fails.
    struct enable_again_t {
        qelui::controls::UI_PictureButton* button;
        ~enable_again_t() { button->UI_SetEnabled(true); }
    } enableAgain{mManagementButton.get()};
    // The commands open modal dialogs. While one is up, the disabled button cannot start a second
    // command.
    mManagementButton->UI_SetEnabled(false);
    HandleManagementCommand(command);
}

// ---------------------------------------------------------------------------------------
// The generated dialogs

void UI_VespPresetAdapter::AppendIncludeCheckbox(const array_t& item, std::string& sheet, std::string& layout,
                                                 std::string& result, std::string& schema) {
    // An item is a pair: a cell name or an array of cell names, then the label. A pair of any
    // other size is skipped without an error, while a first element of the wrong type throws.
    if (item.size() != 2) return;
    std::vector<name_t> cells;
    if (item[0].is<name_t>()) {
        cells.push_back(item[0].cast<name_t>());
    } else if (item[0].is<array_t>()) {
        // A single checkbox can stand for several cells, which are then kept or left out together.
        for (const any_regular_t& cell : item[0].cast<array_t>()) cells.push_back(cell.cast<name_t>());
    } else {
        throw std::runtime_error("Preset: Expected either a name or an array of names in item");
    }
    const std::string flag = MakeUniqueName();
    // For the cells width and height with the label Size and the flag b, the sheet gets "b :
    // true;", the layout a checkbox bound to @b, the result ", width : b, height : b" and the
    // schema "b". Boxes start ticked.
    sheet += flag + " : true;\n";
    layout += "checkbox(name: \"" + Quoted(LabelText(item[1]), '"') + "\", bind: @" + flag + ");\n";
    // The flags are joined with "or", as in "b || c", so the schema holds as long as one box is
    // ticked.
    schema += schema.empty() ? flag : " || " + flag;
    // The result uses the real cell names as keys, not the generated flag, so DoAddPreset can look
    // each one up in the snapshot.
    for (const name_t& cell : cells) result += std::string(", ") + cell.c_str() + " : " + flag;
}

// Returns the sheet and fills `layout` in the same pass, because both refer to the same generated
// flag names. Texts from one call therefore cannot be combined with those of another.
std::string UI_VespPresetAdapter::MakeAddPresetSheetText(std::string& layout) {
    auto text = [this](const char* key, const char* defaultText) {
        return GetLocalizedTextUTF8(static_name_t(key), defaultText);
    };
    std::string sheet = "sheet save_preset\n{\nconstant:\n   name_invalid_schema: '";
    sheet += Quoted(text("error_invalid_schema", "$$$/qelmorrinvesp/UI_VespPresetAdapter/"
                                                 "ErrorPresetMustIncludeAtLeastOneValue=Preset must include at least "
                                                 "one value!"),
                    '\'');
    sheet += "';\ninterface:\n   preset__name__ : '";
    sheet += Quoted(text("add_subdialog_default_preset_name",
                         "$$$/qelmorrinvesp/UI_VespPresetAdapter/DefaultNewPresetName=My Preset"),
                    '\'');
    // The error state follows from the message. With no box ticked, the message is the schema
    // text; otherwise valid_preset_name is asked, and its empty answer means that there is no
    // error.
    sheet += "';\n   error_state : false <== error_message != '';\n   error_message : '' <== (valid_schema==false)? "
             "name_invalid_schema : valid_preset_name(preset__name__);\n";
    // The output cell is built in its own string because each checkbox adds to it while the
    // interface section is still being written. It is appended after the invariant section and
    // closed there.
    std::string result = "\noutput: result <== { preset__name__ : preset__name__, error_state: error_state \n";
    std::string schema;

    layout = "layout save_preset\n{\n    view dialog(name: '";
    layout += Quoted(text("add_dialog_name", "$$$/qelmorrinvesp/UI_VespPresetAdapter/AddPresetDialogTitle=Save Preset"),
                     '\'');
    layout += "', placement: place_row)\n    {\n        column()\n        {\n            edit_text(name: 'Name:', bind: "
              "@preset__name__, horizontal: align_fill);\n            group(name: '";
    layout += Quoted(text("add_dialog_group_name",
                          "$$$/qelmorrinvesp/UI_VespPresetAdapter/AddPresetIncludeInPreset=Include in Preset"),
                     '\'');
    layout += "', placement: place_row)\n            {\n               column()\n               {\n";
    // Rounds up, so the left column gets the extra box: five items are split into three and two.
    const std::size_t half = (mBindItems.size() + 1) / 2;
    // The loop adds the flag cells to the sheet, so it has to run before the logic section begins.
    for (std::size_t i = 0; i != mBindItems.size(); ++i) {
        if (i == half) layout += "\n}\ncolumn()\n{\n";
        if (!mBindItems[i].is<array_t>()) throw std::runtime_error("Preset: expected an array_t for the item in the preset");
        AppendIncludeCheckbox(mBindItems[i].cast<array_t>(), sheet, layout, result, schema);
    }
    // With no item or just one, the loop ends before it reaches the split, so the second column is
    // opened here and stays empty. The braces written after the loop then close the same structure
    // for any number of items.
    if (half == mBindItems.size()) layout += "\n}\ncolumn()\n{\n";
    sheet += "logic:\n";
    // With no include box the preset could hold nothing: the schema is false and OK stays blocked.
    sheet += "valid_schema <== " + (schema.empty() ? std::string("false") : schema) + ";\n";
    // The invariant ties the OK button to the error state, since that button is bound to the
    // result cell.
    sheet += "invariant:\n\tinvariant1 <== error_state == false;\n";
    sheet += result;
    sheet += " };\n";
    sheet += "}\n";

    layout += "               }\n            }\n            static_text(name: '";
    layout += Quoted(text("add_dialog_message", "$$$/qelmorrinvesp/UI_VespPresetAdapter/ValuesNotIncludedWillDefault="
                                                "Values not included in the saved preset will default to their last "
                                                "used value."),
                     '\'');
    layout += "', characters: 20, horizontal: align_fill);\n  panel(bind: @error_state) {\n\t\t\t\tdisplay_text(alt: '";
    layout += Quoted(text("error_error_alt_text", "$$$/qelmorrinvesp/UI_VespPresetAdapter/AddPresetErrorMessage=Error "
                                                  "message"),
                     '\'');
    layout += "',\n\t\t\t\t\t\t\t name: '";
    layout += Quoted(text("error_error", "$$$/qelmorrinvesp/UI_VespPresetAdapter/AddPresetError=Error"), '\'');
    layout += ": ',\n\t\t\t\t\t\t\t horizontal: @align_fill,\n\t\t\t\t\t\t\t value: @error_message); }\n        }\n        "
              "column(vertical: align_fill, child_horizontal: align_fill)\n        {\n            button(name: '";
    layout += Quoted(text("subdialog_ok_button_name", kOkDefault), '\'');
    layout += "',                   action: @ok, bind: @result, default: true, alt: '";
    layout += Quoted(text("add_subdialog_ok_button_alt_text",
                          "$$$/qelmorrinvesp/UI_VespPresetAdapter/AddPresetOKAlt=Save a preset with the selected "
                          "settings"),
                     '\'');
    layout += "');\n            button(name: '";
    layout += Quoted(text("subdialog_cancel_button_name", kCancelDefault), '\'');
    layout += "',                   action: @cancel, cancel: true, alt: '";
    layout += Quoted(text("add_subdialog_cancel_button_alt_text",
                          "$$$/qelmorrinvesp/UI_VespPresetAdapter/AddPresetCancelAlt=Do not save a preset"),
                     '\'');
    layout += "');\n        }\n    }\n}\n";
    return sheet;
}

dialog_result_t UI_VespPresetAdapter::DoAddPresetDialog() {
    std::string layout;
    const std::string sheet = MakeAddPresetSheetText(layout);
    // The names are fetched before the dialog opens, because ValidPresetNameFunction compares
    // against them each time the sheet evaluates the name.
    mDefaultPresetNames = GetDefaultPresetNames();
    std::istringstream layoutStream(layout), sheetStream(sheet);
    // The runner keeps "ok" as the terminating action even when this callback refused to
    // close on it; the dialog ends with "ok" only when its last OK was let through. A refused
    // OK followed by the close box is a cancel.
    bool okAccepted = false;
    dialog_result_t result = handle_dialog(
        dictionary_t(), dictionary_t(), dictionary_t(), display_always, layoutStream, sheetStream,
        [this, &okAccepted](name_t action, const any_regular_t& value) {
            const bool close = ConfirmOverwrite(action, value);
            // Other actions leave the flag alone. A second OK overwrites the answer to the first,
            // so a refused OK followed by an accepted one counts as accepted.
            if (action == action_ok) okAccepted = close;
            return close;
        },
        std::wstring(), mDrawSupplier, mDialogParent, ResourceProvider(), DictionaryFunctionLookup(),
        [this](name_t function, const array_t& arguments) { return ValidPresetNameFunction(function, arguments); });
    // An empty action makes the caller's comparison with "ok" fail, so DoAddPreset treats the
    // dialog as cancelled.
    if (result.terminating_action_m == action_ok && !okAccepted) result.terminating_action_m = name_t();
    return result;
}

// Called by the sheet of the save dialog. The answer becomes the sheet's error message: an empty
// string accepts the name, and any other text is shown and blocks OK.
any_regular_t UI_VespPresetAdapter::ValidPresetNameFunction(name_t function, const array_t& arguments) {
    // Another function name or a wrong number of arguments gets an empty name as the answer, which
    // is neither an error text nor an acceptance.
    if (function != function_valid_preset_name || arguments.size() != 1) return any_regular_t(name_t());
    const std::string candidate =
        arguments[0].is<string_t>() ? arguments[0].cast<string_t>().to_std_string() : std::string();
    auto text = [this](const char* key, const char* defaultText) {
        return any_regular_t(string_t(GetLocalizedTextUTF8(static_name_t(key), defaultText)));
    };
    // The checks run in order and the first that fails supplies the message, so a name with
    // several faults shows one of them at a time.
    if (!ValidPresetName(UTF8to16(candidate))) {
        std::string message = GetLocalizedTextUTF8(
            static_name_t("error_name_contains_invalid_characters"),
            "$$$/qelmorrinvesp/UI_VespPresetAdapter/ErrorPresetCannotContainFollowingCharacters=Preset name cannot "
            "contain the following characters:\n");
        for (const wchar_t c : mForbiddenNameCharacters) message += " " + UTF16to8(std::wstring(1, c)) + " ";
        return any_regular_t(string_t(message));
    }
    // The custom text is what the popup shows for values without a preset, and DoExportPreset
    // recognises that state by it. A preset with this name could not be told apart from it.
    if (candidate == GetLocalizedTextUTF8(static_name_t("custom_preset_name"), kCustomDefault))
        return text("error_invalid_name", "$$$/qelmorrinvesp/UI_VespPresetAdapter/ErrorPresetNameIsInvalid=Preset name "
                                          "is invalid!");
    if (candidate.empty())
        return text("error_empty_name", "$$$/qelmorrinvesp/UI_VespPresetAdapter/ErrorPresetNameIsEmpty=Preset name is "
                                        "empty!");
    // A name from the default presets is refused outright. A name already used by a user preset
    // passes here, because ConfirmOverwrite offers to replace that one.
    for (const any_regular_t& name : mDefaultPresetNames)
        if (name.is<string_t>() && name.cast<string_t>().view() == candidate)
            return text("error_name_from_default_set",
                        "$$$/qelmorrinvesp/UI_VespPresetAdapter/ErrorPresetNameExistsInDefaultPresets=Preset name "
                        "already exists in default presets!");
    return any_regular_t(string_t(""));
}

// Decides whether the save dialog may close: true lets it close and false keeps it open with the
// entries intact. Cancel and other actions pass without a check.
bool UI_VespPresetAdapter::ConfirmOverwrite(name_t action, const any_regular_t& value) {
    if (action != action_ok) return true;
    const dictionary_t& handed = value.cast<dictionary_t>();
    // The value can arrive as the result itself or wrapped in a dictionary under the value key;
    // both forms are accepted.
    const dictionary_t result =
        handed.find(key_value) != handed.end() ? brantel::get_value(handed, key_value).cast<dictionary_t>() : handed;
    const std::string name = StringEntry(result, key_preset_name);
    bool errorState = false;
    // An OK that arrives while the sheet reports an error is refused here as well, before the user
    // is asked about replacing anything.
    if (brantel::get_value(result, key_error_state, errorState) && errorState) return false;
    bool compare = false;
    // A name that is not in the popup's presets needs no question.
    if (!FindPresetByName(mPresetMap, string_t(name), dictionary_t(), compare)) return true;
    std::string message = GetLocalizedTextUTF8(
        static_name_t("overwrite_dialog_message"),
        "$$$/qelmorrinvesp/UI_VespPresetAdapter/PresetExistsDialogMessage=Preset '@0' already exists. Do you want to "
        "replace it?");
    // The first @0 in the localized text is replaced by the name, so "Preset '@0' already exists"
    // becomes "Preset 'Warm' already exists". A translation without the marker is shown as it is.
    if (const auto at = message.find("@0"); at != std::string::npos) message.replace(at, 2, name);
    // Declining returns false, so the user is back in the save dialog and can enter another name.
    return qelui::dialogs::SimpleConfirmationBox(
        mPresetPopup->UI_GetDrawSupplier(),
        GetLocalizedText(static_name_t("overwrite_dialog_title"),
                         "$$$/qelmorrinvesp/UI_VespPresetAdapter/PresetExistsDialogTitle=Preset already exists"),
        UTF8to16(message), nullptr,
        GetLocalizedText(static_name_t("overwrite_dialog_ok_button"),
                         "$$$/qelmorrinvesp/UI_VespPresetAdapter/PresetOverwriteOKMessage=&Replace"),
        GetLocalizedText(static_name_t("subdialog_cancel_button_name"),
                         "$$$/qelmorrinvesp/UI_VespPresetAdapter/CancelButtonTitleWithHotkey=&Cancel"));
}

// The text has no localized or per-preset part, so one static string serves every call. The popup
// of the layout writes the chosen item's number into the cell, and the result passes it on.
const std::string& UI_VespPresetAdapter::DeletePresetSheetText() {
    // No item is chosen at first: OK without a choice deletes nothing.
    static const std::string text =
        "sheet delete_preset\n{\ninterface:\n   preset__name__ : -1;output:\n   result <== { preset__name__ : "
        "preset__name__ };}\n";
    return text;
}

// Builds the dialog around the given items. The numbers in the popup are positions in this very
// array, so the caller has to resolve the answer against the same list.
std::string UI_VespPresetAdapter::MakeDeletePresetLayoutText(const array_t& items) const {
    auto text = [this](const char* key, const char* defaultText) {
        return Quoted(GetLocalizedTextUTF8(static_name_t(key), defaultText), '\'');
    };
    std::string layout = "layout delete_preset\n{\n    view dialog(name: '";
    layout += text("delete_dialog_name",
                   "$$$/qelmorrinvesp/UI_VespPresetAdapter/DeleteUserPresetDialogTitle=Delete User Preset");
    layout += "', placement: place_row)\n    {\n        column()\n        {\n            static_text(name: '";
    layout += text("delete_dialog_message", "$$$/qelmorrinvesp/UI_VespPresetAdapter/DeleteUserPresetDialogMessage="
                                            "Please select a user preset you would like to delete. This operation "
                                            "cannot be undone.");
    layout += "', characters: 10, horizontal: align_fill);\n            popup(name: '";
    layout += text("preset_popup_name", "$$$/qelmorrinvesp/UI_VespPresetAdapter/PresetPopupName=Preset:");
    layout += "', bind: @preset__name__, horizontal: align_fill, include_custom_item: false,  items: [\n";
    for (std::size_t i = 0; i != items.size(); ++i) {
        const string_t& name = brantel::get_value(items[i].cast<dictionary_t>(), key_name).cast<string_t>();
        // The value is the position and not the name, so two presets with the same name remain
        // separate choices. A list of two gives the values 0 and 1.
        layout += "{ name: '" + Quoted(name.to_std_string(), '\'') + "', value: " + std::to_string(i) + "}";
        // The comma goes between entries, with none after the last.
        if (i + 1 != items.size()) layout += ",";
        layout += "\n";
    }
    layout += "                  ]);\n        }\n        column(vertical: align_fill, child_horizontal: align_fill)\n    "
              "    {\n            button(name: '";
    layout += text("subdialog_ok_button_name", kOkDefault);
    layout += "',                    action: @ok, default: true, alt: '";
    layout += text("delete_subdialog_ok_button_alt_text",
                   "$$$/qelmorrinvesp/UI_VespPresetAdapter/DeleteOKButtonAlt=Delete the selected preset");
    layout += "');\n            button(name: '";
    layout += text("subdialog_cancel_button_name", kCancelDefault);
    layout += "',                   action: @cancel, cancel: true, alt: '";
    layout += text("delete_subdialog_cancel_button_alt_text",
                   "$$$/qelmorrinvesp/UI_VespPresetAdapter/DeleteCancelButtonAlt=Do not delete a preset");
    layout += "');\n        }\n    }\n}\n";
    return layout;
}

// Returns the position of the chosen item in `items`, or -1 when there is nothing to delete. The
// callback lets every action close the dialog, as this sheet has no error state to check.
int UI_VespPresetAdapter::DoPickPresetToDeleteDialog(const array_t& items) {
    const std::string layout = MakeDeletePresetLayoutText(items);
    std::istringstream layoutStream(layout), sheetStream(DeletePresetSheetText());
    const dialog_result_t result =
        handle_dialog(dictionary_t(), dictionary_t(), dictionary_t(), display_always, layoutStream, sheetStream,
                      [](name_t, const any_regular_t&) { return true; }, std::wstring(), mDrawSupplier, mDialogParent);
    if (result.terminating_action_m != action_ok) return -1;
    const auto chosen = result.command_m.find(key_preset_name);
    QMV_ASSERT("qelmorrinvesp::UI_VespPresetAdapter::DoPickPresetToDeleteDialog", chosen != result.command_m.end());
    // The sheet hands its numbers back as double, so the choice is tested for that type and then
    // turned into an index.
    if (chosen == result.command_m.end() || !chosen->second.is<double>()) return -1;
    // No choice (or a number that names no item): nothing is deleted.
    const std::optional<std::size_t> index = skeleton::IndexIn(chosen->second.cast<double>(), items.size());
    return index ? PopupPosition(*index) : -1;
}

// ---------------------------------------------------------------------------------------
// Binding and factory

std::vector<name_t> SetPresetValues(brantel::sheet_t& model, brantel::sheet_t* layout, const any_regular_t& value) {
    // Cells that neither sheet can take are collected and returned to the caller, not treated as
    // an error. A preset may thus name cells that this dialog does not have. A value that is not a
    // dictionary sets nothing and returns an empty list.
    std::vector<name_t> skipped;
    if (!value.is<dictionary_t>()) return skipped;
    dictionary_t toModel, toLayout;
    for (const auto& [cell, cellValue] : value.cast<dictionary_t>()) {
        // A cell known to both sheets goes to the layout sheet. SnapshotPresetValues uses the same
        // precedence, so a value goes back to the sheet it was read from.
        if (layout && HasInputAndOutput(*layout, cell)) toLayout[cell] = cellValue;
        else if (model.has_input(cell)) toModel[cell] = cellValue;
        else skipped.push_back(cell);
    }
    if (!toModel.empty()) {
        // The values are set together and followed by one update, so the sheet does not evaluate a
        // half-applied preset.
        model.set(toModel);
        model.update();
    }
    // The layout sheet follows once the model is up to date. It is left alone when the preset has
    // no cell for it.
    if (layout && !toLayout.empty()) {
        layout->set(toLayout);
        layout->update();
    }
    // Sorting by the text of the names gives an order that does not depend on how the dictionary
    // stores its keys.
    std::sort(skipped.begin(), skipped.end(), [](name_t a, name_t b) { return std::string_view(a.c_str()) < b.c_str(); });
    return skipped;
}

dictionary_t SnapshotPresetValues(brantel::sheet_t& model, const dictionary_t& mark, brantel::sheet_t* layout,
                                  const std::vector<name_t>& layoutCells) {
    // The model decides which of its cells contribute relative to `mark`; the function bound by
    // BindPresetAdapter passes an empty one.
    dictionary_t values = model.contributing(mark);
    // Layout cells are read one by one from the given list. They overwrite a model value of the
    // same name.
    if (layout)
        for (const name_t& cell : layoutCells)
            if (HasInputAndOutput(*layout, cell)) values[cell] = layout->get(cell);
    // The values are wrapped under the value key, the form that DoAddPreset expects; the name is
    // added there.
    dictionary_t snapshot;
    snapshot[key_value] = any_regular_t(values);
    return snapshot;
}

void additional_presets_view_t::display(const any_regular_t& value) {
    adapter_m->SetAdditionalPresets(value.cast<array_t>());
}

void BindPresetAdapter(UI_VespPresetAdapter& adapter, const dictionary_t& parameters, const FactoryToken& token) {
    brantel::assemblage_t& cleanups = token.mViewHolder.GetAssemblage();
    brantel::sheet_t& model = *token.mMorrinSheet;
    brantel::sheet_t* layout = token.mLayoutSheet.get();
    // The monitors registered below may be called after the adapter has been destroyed. Each one
    // tests this token first and leaves the adapter alone once it has expired.
    const std::weak_ptr<const void> alive = adapter.GetLivenessToken();

    if (parameters.find(key_bind) != parameters.end()) {
        // The cells of the bind items that live in the layout sheet are kept and applied there.
        std::vector<name_t> layoutCells;
        // An item of another shape is passed over here, whereas the save dialog throws on one that
        // is not an array. Cells of the model sheet are collected too; SnapshotPresetValues
        // filters them out.
        for (const any_regular_t& item : adapter.mBindItems) {
            if (!item.is<array_t>() || item.cast<array_t>().size() != 2) continue;
            const any_regular_t& cells = item.cast<array_t>()[0];
            if (cells.is<name_t>()) layoutCells.push_back(cells.cast<name_t>());
            else if (cells.is<array_t>())
                for (const any_regular_t& cell : cells.cast<array_t>())
                    if (cell.is<name_t>()) layoutCells.push_back(cell.cast<name_t>());
        }
        // The functions stored in the adapter hold shared pointers, so the sheets stay alive for
        // as long as these functions do.
        std::shared_ptr<brantel::sheet_t> modelSheet = token.mMorrinSheet, layoutSheet = token.mLayoutSheet;
        adapter.mSnapshotFunction = [modelSheet, layoutSheet, layoutCells] {
            return SnapshotPresetValues(*modelSheet, dictionary_t(), layoutSheet.get(), layoutCells);
        };
        adapter.mApplyPresetFunction = [modelSheet, layoutSheet](const any_regular_t& value) {
            return SetPresetValues(*modelSheet, layoutSheet.get(), value);
        };
    }
    if (const auto additional = parameters.find(key_bind_additional); additional != parameters.end()) {
        const name_t cell = additional->second.cast<name_t>();
        // The holder is created through the cleanups, so it goes away with the view's other
        // connections and needs no delete here.
        auto* view = NewHolder<additional_presets_view_t>(cleanups, additional_presets_view_t{&adapter});
        brantel::sheet_t& sheet = BindingSheet(token, cell);
        brantel::assemblage_cleanup_connection(cleanups, sheet.monitor_value(cell, [view, alive](const any_regular_t& v) {
            if (!alive.expired()) view->display(v);
        }));
    }
    if (const auto output = parameters.find(key_bind_output); output != parameters.end()) {
        const name_t cell = output->second.cast<name_t>();
        // The output cell may live in either sheet, and the layout sheet comes first, as it does
        // when presets are applied.
        const bool inLayout = layout && HasInputAndOutput(*layout, cell);
        brantel::sheet_t& sheet = inLayout ? *layout : model;
        // For a cell of the model, the widget is enabled or disabled with the cell's invariant
        // state. A layout cell has no such connection.
        if (!inLayout)
            brantel::assemblage_cleanup_connection(cleanups, model.monitor_invariant_state(cell, [&adapter, alive](bool ok) {
                if (!alive.expired()) adapter.enable(ok);
            }));
        // Each new value of the cell goes to display as a dictionary of cell values, which lets
        // the popup follow changes made elsewhere in the dialog.
        brantel::assemblage_cleanup_connection(cleanups, sheet.monitor_value(cell, [&adapter, alive](const any_regular_t& v) {
            if (!alive.expired()) adapter.display(v.cast<dictionary_t>());
        }));
    }
    // The popup is rebuilt once the apply function and the monitors are in place, so it takes in
    // additional presets that have already been delivered.
    adapter.RebuildPresetPopup();
    adapter.mActionCallback = token.mActionHandler;
}

WidgetNode CreatePresetAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                               const FactoryToken& token) {
    auto* adapter = new UI_VespPresetAdapter(keyword, parameters, parent, token);
    // The holder gets the adapter directly after its construction, before the placement and
    // binding steps, either of which may throw.
    token.mViewHolder.InsertAdapter(adapter);
    const brantel::vesp_t::iterator position = PlaceAdapter<brantel::placeable>(
        adapter, MakeControlAdapterLayoutAttributes(), false, parameters, parent, token);
    // Binding comes after placement, because its monitors and the popup rebuild act on the widget.
    BindPresetAdapter(*adapter, parameters, token);
    // The node is registered with an empty keyboard iterator, so the adapter as a whole has no
    // keyboard position of its own here.
    return MakeWidgetNode(token.mViewHolder.GetAssemblage(), position, adapter->GetIdentifier(), parent,
                          ReadReverse(parameters), true, brantel::keyboard_t::iterator());
}

} // namespace qelmorrinvesp
