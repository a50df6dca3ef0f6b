#ifndef QELMORRINVESP_ADAPTORS_UI_VESPPRESETADAPTER_H
#define QELMORRINVESP_ADAPTORS_UI_VESPPRESETADAPTER_H

// "preset": a label, a popup of named sets of cell values (presets) and, optionally, a
// small management button.
//
// The popup shows Custom, then the additional presets (from the "bind_additional" cell),
// the default presets (from the view's resource provider, under the widget's name) and the
// user's presets (one file per widget under the global preference folder, see
// UI_VespPresetFiles.h), each category after a separator. Choosing a preset writes its
// values into the sheets; choosing Custom gives back the values the user had before. The
// "bind_output" cell's values select the preset that matches them best (the most cells,
// then the one nearest the end), else Custom.
//
// Management commands (save, append, delete, load old, export) are entries at the end of
// the popup, or a context menu behind the button with "management_menu_button". Save and
// delete run dialogs generated as sheet and layout text through handle_dialog.
//
// No path loses a stored preset: files are replaced only by a complete, checked new file;
// a user file that cannot be read, or reads as no list of categories with named items, is
// kept aside (and the user told) before anything is written in its place; the preset to
// delete is the one chosen, found by where it came from, never by index arithmetic alone; a
// failed write is reported. Several instances may show one user file: each change (save,
// replace, delete, append) is made under the file's lock to what the file holds at that
// moment, so none undoes what another wrote. A save whose name another instance took in the
// meantime, for a preset this one never showed, is stored beside it under the name with
// " 1" (" 2", ...), as an append stores a clashing name.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_Composite.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_ModalDialogInterface.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/adaptors/UI_VespPresetFiles.h>

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>
#include <brantel/string.hpp>

#include <qelui/controls/UI_Buttons.h>
#include <qelui/controls/UI_ControlView.h>
#include <qelui/controls/UI_Controls.h>
#include <qelui/controls/UI_Popup.h>

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace brantel {
class sheet_t;
}

namespace qelmorrinvesp {

/// Marks the user category of any preset set.
QELMORRINVESP_API const brantel::name_t& user_presets_category_id();

class QELMORRINVESP_API UI_VespPresetAdapter : public UI_VespNodeAdapterBase {
public:
    /// Writes a preset's "value" dictionary into the sheets; answers the keys it could not
    /// write (no input cell of that name).
    using ApplyFunction = std::function<std::vector<brantel::name_t>(const brantel::any_regular_t&)>;
    using SnapshotFunction = std::function<brantel::dictionary_t()>;
    using ActionCallback = std::function<void(brantel::name_t, const brantel::any_regular_t&)>;

    /// Where a popup entry came from: Custom and separators are `none`; a preset names its
    /// category and item in its set.
    struct entry_origin_t {
        enum class source_t { none, additional, defaults, user };
        source_t source = source_t::none;
        std::size_t category = 0;
        std::size_t item = 0;
    };

    UI_VespPresetAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                         const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespPresetAdapter() override;

    // View, controller and placeable.
    void display(const brantel::dictionary_t& values);
    void enable(bool enabled);
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    void SetAdditionalPresets(const brantel::array_t& presets);

    // Building the popup.
    void RebuildPresetPopup();
    brantel::array_t BuildPresetList();
    brantel::array_t BuildPresetMap(const brantel::array_t& categories);
    void FillPresetPopup(const brantel::array_t& entries);

    // Selection.
    void HandlePresetChange(qelui::controls::UI_ControlMessage* message);
    void SaveCustomState();
    /// The number of cells of the best matching entry (0: none), its position in `index`.
    static unsigned FindPresetIndexByValue(const brantel::array_t& entries, const brantel::dictionary_t& values,
                                           int& index);

    // Lookups and texts.
    static bool FindPresetByName(const brantel::array_t& items, const brantel::string_t& name,
                                 const brantel::dictionary_t& values, bool& compare);
    brantel::dictionary_t GetPresetAt() const;
    /// The popup entry at the index; empty beyond the entries.
    brantel::dictionary_t GetPresetAtIndex(std::int32_t index) const;
    brantel::array_t GetDefaultPresetNames() const;
    bool IsUserPresetListEmpty() const;
    std::wstring GetLocalizedText(brantel::name_t key, const std::string& defaultText) const;
    std::string GetLocalizedTextUTF8(brantel::name_t key, const std::string& defaultText) const;
    /// Merges a loaded set into the user set: a loaded category goes into the first user
    /// category of the same name (or where both carry the user category id), keeping that
    /// category's other entries; one that matches none is appended.
    static void MergePresetSet(brantel::array_t& userSet, const brantel::array_t& loadedSet);
    static void MergePresetItems(brantel::array_t& items, const brantel::array_t& loadedItems);
    bool ValidPresetName(const std::wstring& name) const;

    // Files.
    /// The folder of the user preset file, created on the way; empty when the top folder
    /// or the domain is no safe folder name.
    std::filesystem::path GetUserPresetFolder() const;
    /// The user preset file; empty when a part of its path is not safe.
    std::wstring GetUserPresetFilePath() const;
    brantel::array_t ReadPresetFile(const std::wstring& path) const;
    brantel::array_t LoadDefaultPresets() const;
    brantel::array_t LoadUserPresets();
    /// Writes the set; a failure shows the error box (ShowWriteError). True when written.
    bool WritePresetFile(const std::wstring& path, const brantel::array_t& set);
    /// Makes one change to the user preset file: under the file's lock (preset_file_lock_t),
    /// `change` is applied to what the file holds at that moment (the presets other
    /// instances wrote included) and the result written; `mUserPresetSet` is then that set.
    /// `change` answers false when it finds nothing to change (nothing is written). A lock
    /// that is not had within `PresetLockWait()`, or a failed write, shows the error box and
    /// leaves the file as it was; false then.
    bool SaveUserPresets(const std::function<bool(brantel::array_t&)>& change);
    /// The box for a set that was not written: when it holds a string that is no preset
    /// text, a message that names the value and says why; otherwise (and without a set) the
    /// save error box.
    void ShowWriteError(const brantel::array_t* set);

    // Commands.
    void OnManagementButton(qelui::controls::UI_ControlMessage* message);
    void HandleManagementCommand(unsigned command);
    bool DoAddPreset(const brantel::dictionary_t& snapshot);
    void DoAppendPresets();
    void DoDeletePreset();
    void DoLoadOldPreset();
    void DoExportPreset(const brantel::dictionary_t& snapshot);
    std::wstring GetFilePathFromDialog(int mode, std::wstring& defaultName);
    void ShowErrorMessage(const std::string& title, const std::string& message);

    // Generated dialogs.
    /// The Save Preset dialog; its terminating action is "ok" only when the dialog closed on
    /// an OK it accepted (a refused OK and then the close box ends without an action).
    dialog_result_t DoAddPresetDialog();
    void AppendIncludeCheckbox(const brantel::array_t& item, std::string& sheet, std::string& layout,
                               std::string& result, std::string& schema);
    brantel::any_regular_t ValidPresetNameFunction(brantel::name_t function, const brantel::array_t& arguments);
    bool ConfirmOverwrite(brantel::name_t action, const brantel::any_regular_t& value);
    int DoPickPresetToDeleteDialog(const brantel::array_t& items);
    /// The texts of the two dialogs (for the dialogs and their tests).
    std::string MakeAddPresetSheetText(std::string& layout);
    std::string MakeDeletePresetLayoutText(const brantel::array_t& items) const;
    static const std::string& DeletePresetSheetText();

    void GetImage(qelui::controls::UI_PictureSupplyMessage* message) override;
    using UI_VespNodeAdapterBase::GetImage;

    ApplyFunction mApplyPresetFunction;
    SnapshotFunction mSnapshotFunction;
    ActionCallback mActionCallback;
    boost::intrusive_ptr<UI_Composite> mMainView;
    boost::intrusive_ptr<qelui::controls::UI_Popup> mPresetPopup;
    boost::intrusive_ptr<qelui::controls::UI_PictureButton> mManagementButton;
    boost::intrusive_ptr<qelui::controls::UI_StaticText> mPresetLabel;
    std::int32_t mLabelWidth = 0;
    std::int32_t mPopupWidth = 100;
    std::uint32_t mFirstUserPresetIndex = 0;
    bool mCommandsInPopup = true;
    std::uint32_t mFirstCommandIndex = 0;
    bool mTrackCustomState = true;
    bool mDeleteCurrentPresetOnly = true;
    bool mDeleteCommandDisabled = false;
    brantel::dictionary_t mLocalizationSet;
    std::string mDomain;
    brantel::array_t mBindItems;
    brantel::array_t mAdditionalPresets;
    brantel::array_t mDefaultPresetSet;
    brantel::array_t mUserPresetSet;
    brantel::array_t mPresetList;
    brantel::array_t mPresetMap;
    std::vector<entry_origin_t> mEntryOrigins; // one per entry of mPresetMap
    bool mApplyingPreset = false;
    bool mUpdatingDisplay = false;
    std::int32_t mCurrentIndex = 0;
    qelui::ui::UI_Node* mDialogParent = nullptr;
    bool mIncludeLoadOldStylePresetFunction = false;
    std::wstring mForbiddenNameCharacters;
    brantel::array_t mDefaultPresetNames;
    brantel::dictionary_t mCustomState;
    std::wstring mAddPresetText, mAppendPresetsText, mDeletePresetText, mLoadOldPresetText, mExportPresetText;

    /// The popup position of the entry from `origin`, or -1.
    int PositionOf(const entry_origin_t& origin) const;

private:
    void ApplyPreset(const brantel::any_regular_t& value, std::vector<brantel::name_t>& skipped);
    std::wstring WidgetName() const;
    /// Rebuilds the popup and selects the entry from `origin` again while it still is the
    /// preset that was current; when that preset is gone (`currentGone`, or no longer at
    /// the origin), the entry that matches the cells' values (else Custom).
    void RebuildKeepingSelection(entry_origin_t origin, bool currentGone);
    entry_origin_t CurrentOrigin() const;
    /// The popup's delete entry enabled while there is something to delete (the current
    /// entry, when only the current preset can be deleted); run wherever the current entry
    /// changes.
    void RefreshDeleteCommand();
    brantel::array_t* UserItemsOf(std::size_t category);
    /// The user set of a widget without user presets: the empty user category.
    brantel::array_t EmptyUserSet() const;
    /// The management menu at the button's centre: the chosen command, 0 when dismissed.
    unsigned ChooseManagementCommand();

    std::string mLastSavedName; // the name the last Save Preset dialog stored under
};

/// The next include-cell name of the Save Preset dialog: a counter written in base 26
/// ("a" = 0, least significant digit first), skipping the words of the sheet and layout
/// languages.
QELMORRINVESP_API std::string MakeUniqueName();

/// Writes the value's entries (when it is a dictionary) into the sheets in one update each:
/// a cell the layout sheet has on both sides goes there, any other input cell into the
/// model sheet; the keys of neither are skipped and answered.
QELMORRINVESP_API std::vector<brantel::name_t> SetPresetValues(brantel::sheet_t& model, brantel::sheet_t* layout,
                                                               const brantel::any_regular_t& value);
/// {"value": the model sheet's contributing values against the mark, with the current
/// values of the `layoutCells` that live in the layout sheet}.
QELMORRINVESP_API brantel::dictionary_t SnapshotPresetValues(brantel::sheet_t& model, const brantel::dictionary_t& mark,
                                                            brantel::sheet_t* layout,
                                                            const std::vector<brantel::name_t>& layoutCells);

/// Holds the adapter for the "bind_additional" cell: every value must be an array.
struct QELMORRINVESP_API additional_presets_view_t {
    UI_VespPresetAdapter* adapter_m;
    void display(const brantel::any_regular_t& value);
};

/// Connects the adapter to the sheets: the apply and snapshot functions ("bind"), the
/// additional presets ("bind_additional"), the displayed values and the enabled state
/// ("bind_output"), the first rebuild, the action callback.
QELMORRINVESP_API void BindPresetAdapter(UI_VespPresetAdapter& adapter, const brantel::dictionary_t& parameters,
                                         const FactoryToken& token);

/// The widget factory of "preset".
QELMORRINVESP_API WidgetNode CreatePresetAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                                                 const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
