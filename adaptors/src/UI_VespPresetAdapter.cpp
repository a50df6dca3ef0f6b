/*
 * Shows a label and a popup of presets, applies the chosen one to the view through callbacks, and
 * keeps the user's presets in a file shared with other running instances. Three sets (additional,
 * default, user) are joined into mPresetList, flattened into mPresetMap and written to the popup,
 * so a popup position below the commands is also an index into mPresetMap and mEntryOrigins. Entry
 * 0 stands for the custom state and mCurrentIndex is the current entry. A user's choice travels
 * from HandlePresetChange to ApplyPreset, while changed view values arrive at display, which looks
 * for the best matching preset. Two flags, mApplyingPreset and mUpdatingDisplay, keep these two
 * directions from triggering each other.
 */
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
#include <qelui/ui/Theme.h>
#include <qelui/ui/UI_NodeManager.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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


// The dot is in the list along with separators and wildcards, so a preset name such as "Soft.1" is
// refused by ValidPresetName. The path checks for folder and file names use the same set.
constexpr const wchar_t* kForbiddenNameCharacters = L"/\\?%*:|\"<>.";


fs::path PathOf(const std::wstring& path) { return fs::path(UTF16to8(path)); }
std::wstring WideOf(const fs::path& path) { return UTF8to16(path.string()); }

// The result refers into the given value, so that value must outlive it. The cast throws when the
// value holds another type; callers that accept malformed elements test with is<dictionary_t>()
// first.
const dictionary_t& AsDictionary(const any_regular_t& value) { return value.cast<dictionary_t>(); }

// A missing key leaves the name default constructed, which does not equal the user category id, so
// categories without an id count as ordinary ones.
name_t NameEntry(const dictionary_t& d, name_t key) {
    name_t name;
    brantel::get_value(d, key, name);
    return name;
}

bool SameValues(const dictionary_t& a, const dictionary_t& b) {
    return SamePresetValue(any_regular_t(a), any_regular_t(b));
}

} // namespace

// Gives direct write access to a category's items inside the set. The result is null when the
// index is past the end, when the category has no items entry or when that entry is no array. The
// pointer belongs to the set and must not be kept across a reload or reassignment of it.
array_t* preset_detail::ItemsOf(array_t& set, std::size_t category) {
    if (category >= set.size()) return nullptr;
    dictionary_t& dictionary = set[category].cast<dictionary_t>();
    const auto found = dictionary.find(key_items);
    if (found == dictionary.end() || !found->second.is<array_t>()) return nullptr;
    return &found->second.cast<array_t>();
}

// Marks the user category independently of its displayed name, which is localized and can
// therefore differ between files. MergePresetSet relies on this id to bring two user categories
// together.
const name_t& user_presets_category_id() {
    static const name_t id("__user__presets__category__");
    return id;
}

// ---------------------------------------------------------------------------------------
// Construction

UI_VespPresetAdapter::UI_VespPresetAdapter(const name_t&, const dictionary_t& parameters, const WidgetNode& parent,
                                           const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    mDialogParent = token.mViewHolder.GetTopLevelParent();
    mForbiddenNameCharacters = kForbiddenNameCharacters;

    // Must come before the first GetLocalizedText call below, since the texts are looked up in
    // this set.
    if (const auto set = parameters.find(static_name_t("localization_set"));
        set != parameters.end() && set->second.is<dictionary_t>())
        mLocalizationSet = set->second.cast<dictionary_t>();
    brantel::get_value(parameters, static_name_t("domain"), mDomain);
    brantel::get_value(parameters, key_bind, mBindItems);
    brantel::get_value(parameters, static_name_t("include_load_old_style_preset_function"),
                       mIncludeLoadOldStylePresetFunction);
    const std::int32_t widthChars = skeleton::ReadCharacters(parameters, "popup_maximum_width_chars", 0);
    bool managementButton = false;
    brantel::get_value(parameters, static_name_t("management_menu_button"), managementButton);
    // The commands live either in the popup or behind a separate button. Everything that touches
    // mFirstCommandIndex or the delete item must test this flag, because without commands in the
    // popup those positions do not exist.
    mCommandsInPopup = !managementButton;
    brantel::get_value(parameters, static_name_t("track_custom_state"), mTrackCustomState);
    brantel::get_value(parameters, static_name_t("delete_current_preset_only"), mDeleteCurrentPresetOnly);

    mMainView = new UI_Composite(2);
    mPresetPopup = new qelui::controls::UI_Popup();
    mPresetLabel = new qelui::controls::UI_StaticText();
    mWidget = mMainView;
    AddToParent(parent, mMainView, token);
    mMainView->AttachCompositeNodeFacade(mPresetLabel.get(), brantel::layout_attributes_t(), false);
    mMainView->AttachCompositeNodeFacade(mPresetPopup.get(), brantel::layout_attributes_t(), false);

    if (widthChars > 0) // 1..kMaximumCharacters: a width of a few thousand pixels at most
        mPopupWidth = TruncateToInt(ConvertCharWidthToPixelWidth(unsigned(widthChars), mPresetPopup->GetFontSize())) + 30;
    mPresetPopup->SetWantsKeyboardFocus(mWantsFocus);

    mPresetLabel->SetValue(GetLocalizedText(static_name_t("preset_popup_name"), "Preset:"));
    mLabelWidth = RoundUpToInt(mPresetLabel->GetTextWidth());

    // The popup starts 10 after the label, so without a button the row ends at label + popup + 10.
    // The button starts at label + popup + 20 and is 16 wide, which gives the 36. With a label of
    // 40 and a popup of 150 the row is 200 or 226 wide.
    const float extra = mCommandsInPopup ? 10.0f : 36.0f;
    mMainView->UI_SetLocalRectF({0, 0, static_cast<float>(mLabelWidth + mPopupWidth) + extra, 20});
    mPresetLabel->UI_SetLocalRectF({0, 0, static_cast<float>(mLabelWidth), 20});
    mPresetPopup->UI_SetLocalRectF({static_cast<float>(mLabelWidth + 10), 0, static_cast<float>(mPopupWidth), 20});
    skeleton::ApplyNodeID(*this, *mMainView);
    if (!mToolTip.empty()) {
        std::wstring tip = mToolTip;
        LocalizeString(tip);
        mMainView->UI_SetToolTip(tip, skeleton::kToolTipWidth);
    }
    mPresetPopup->UI_SetToolTip(
        GetLocalizedText(static_name_t("preset_popup_alt_text"), "Select a preset from the list to populate the dialog"),
        skeleton::kToolTipWidth);
    skeleton::ApplyHover(*this, *mPresetPopup);
    // The handler is bound to this object and the popup is still empty here; its items are filled
    // in by the first display or by SetAdditionalPresets.
    mPresetPopup->NotifyWhenChanged(MakeMessageHandler(&UI_VespPresetAdapter::HandlePresetChange, this));
    mPresetPopup->UI_Show(true);
    mPresetLabel->UI_Show(true);

    if (!mCommandsInPopup) {
        mManagementButton = new qelui::controls::UI_PictureButton();
        mMainView->AttachCompositeNodeFacade(mManagementButton.get(), brantel::layout_attributes_t(), false);
        mManagementButton->SetWantsKeyboardFocus(mWantsFocus);
        mManagementButton->UI_SetLocalRectF({static_cast<float>(mLabelWidth + mPopupWidth + 20), 3, 16, 14});
        mManagementButton->SetDisplayBorderNever(true);
        mManagementButton->SetImageSupplyFunction(
            MakeMessageHandler<UI_VespPresetAdapter, qelui::controls::UI_PictureSupplyMessage>(
                &UI_VespPresetAdapter::GetImage, this));
        mManagementButton->NotifyWhenChanged(MakeMessageHandler(&UI_VespPresetAdapter::OnManagementButton, this));
        mManagementButton->UI_Show(true);
    }
    mMainView->UI_Show(true);
    if (mSetDefaultFocus) token.mViewHolder.SetFocusedNode(mMainView);
    skeleton::RegisterControl(*this, token, mMainView);
    skeleton::ApplyScale(*this, *mMainView);

    // The command texts are resolved once here and reused by each later filling of the popup. The
    // wording of the delete command depends on mDeleteCurrentPresetOnly, which has to be read
    // before this point.
    mAddPresetText = GetLocalizedText(static_name_t("menu_item_add_preset"), "Save Preset...");
    mAppendPresetsText = GetLocalizedText(static_name_t("menu_item_append_preset"), "Append Presets...");
    mDeletePresetText = mDeleteCurrentPresetOnly
                            ? GetLocalizedText(static_name_t("menu_item_delete_current_preset"), "Delete Current Preset")
                            : GetLocalizedText(static_name_t("menu_item_delete_preset"), "Delete User Preset...");
    mLoadOldPresetText = GetLocalizedText(static_name_t("menu_item_load_old_style_preset"), "Load Old Preset...");
    mExportPresetText = GetLocalizedText(static_name_t("menu_item_export_preset"), "Export Preset...");
}

UI_VespPresetAdapter::~UI_VespPresetAdapter() {
    mMainView.reset();
    mManagementButton.reset();
    mPresetPopup.reset();
    mPresetLabel.reset();
    mActionCallback = nullptr;
    mApplyPresetFunction = nullptr;
    mSnapshotFunction = nullptr;
}

// The name does more than identify the widget: it is the base name of the user preset file and the
// key of the default preset resource. Changing it makes the adapter look for another file and
// another resource.
std::wstring UI_VespPresetAdapter::WidgetName() const { return mDynamicName; }

// ---------------------------------------------------------------------------------------
// Texts and lookups

std::string UI_VespPresetAdapter::GetLocalizedTextUTF8(name_t key, const std::string& defaultText) const {
    // An entry of the localization set wins over the default, but only if it is a string. Either
    // text then goes through LocalizeString, so both may be written as a "$$$/key=text" pattern.
    std::string text = defaultText;
    if (const auto found = mLocalizationSet.find(key); found != mLocalizationSet.end() && found->second.is<string_t>())
        text = found->second.cast<string_t>().to_std_string();
    LocalizeString(text);
    return text;
}

std::wstring UI_VespPresetAdapter::GetLocalizedText(name_t key, const std::string& defaultText) const {
    return UTF8to16(GetLocalizedTextUTF8(key, defaultText));
}

bool UI_VespPresetAdapter::ValidPresetName(const std::wstring& name) const {
    // An empty name passes this test, since it contains no forbidden character; a caller that
    // needs a non-empty name has to check that separately.
    return name.find_first_of(mForbiddenNameCharacters) == std::wstring::npos;
}

dictionary_t UI_VespPresetAdapter::GetPresetAt() const { return GetPresetAtIndex(mCurrentIndex); }

// Returns a copy, which stays valid when the map is rebuilt. Any index outside the map, including
// the -1 of PositionOf and any index before the first build, yields an empty dictionary.
dictionary_t UI_VespPresetAdapter::GetPresetAtIndex(std::int32_t index) const {
    if (index >= 0 && static_cast<std::size_t>(index) < mPresetMap.size()) // not negative: tested first
        return AsDictionary(mPresetMap[static_cast<std::size_t>(index)]); // in the map: tested above
    return dictionary_t();
}

bool UI_VespPresetAdapter::FindPresetByName(const array_t& items, const string_t& name, const dictionary_t& values,
                                            bool& compare) {
    // The flag compare works both ways. Passed in as true, it asks for the values of the first
    // item with this name to be compared and comes back as the outcome; passed in as false, the
    // values are ignored. It is left untouched when no item has the name, so callers must look at
    // the return value first and set the flag again before each call.
    for (const any_regular_t& element : items) {
        const dictionary_t item = element.is<dictionary_t>() ? element.cast<dictionary_t>() : dictionary_t();
        if (StringEntry(item, key_name) != name.view()) continue;
        if (compare) compare = SameValues(DictionaryEntry(item, key_value), values);
        return true;
    }
    return false;
}

array_t UI_VespPresetAdapter::GetDefaultPresetNames() const {
    // Every category before the user set's: the additional and the default presets.
    array_t names;
    // The smaller of the two sizes is taken because the list may not have been built yet while
    // additional presets are already set. With an empty list the result is simply empty.
    const std::size_t others = std::min(mPresetList.size(), mAdditionalPresets.size() + mDefaultPresetSet.size());
    for (std::size_t c = 0; c != others; ++c) {
        const dictionary_t& category = AsDictionary(mPresetList[c]);
        array_t items;
        if (!brantel::get_value(category, key_items, items)) continue;
        for (const any_regular_t& item : items)
            names.push_back(any_regular_t(brantel::get_value(AsDictionary(item), key_name).cast<string_t>()));
    }
    return names;
}

bool UI_VespPresetAdapter::IsUserPresetListEmpty() const {
    // The answer decides whether the delete command is disabled, so true means that there is
    // nothing to delete. Only the first category of the user set is examined.
    if (mUserPresetSet.empty()) return true;
    const dictionary_t& first = AsDictionary(mUserPresetSet[0]);
    const auto items = first.find(key_items);
    if (items == first.end()) (void)any_regular_t().cast<array_t>(); // no "items": bad_cast
    if (mDeleteCurrentPresetOnly) {
        // Only a user preset can be deleted, and only the current one.
        const bool currentIsUser = mCurrentIndex > 0 && static_cast<std::size_t>(mCurrentIndex) < mEntryOrigins.size() &&
                                   mEntryOrigins[static_cast<std::size_t>(mCurrentIndex)].source == source_t::user;
        return !currentIsUser;
    }
    return items->second.cast<array_t>().empty();
}

// Adds one preset without overwriting any that exists, and returns the name under which it can now
// be found. A free name is taken as it is, and an equal preset of the same name is not added
// again. If "Soft" exists with other values, "Soft 1" is tried, then "Soft 2", until a number is
// free or already holds the same values.
std::string preset_detail::MergePresetItem(array_t& items, const any_regular_t& element) {
    const dictionary_t& loaded = AsDictionary(element);
    const std::string name = StringEntry(loaded, key_name);
    const dictionary_t values = DictionaryEntry(loaded, key_value);
    bool same = true;
    if (!UI_VespPresetAdapter::FindPresetByName(items, string_t(name), values, same)) {
        items.push_back(element);
        return name;
    }
    if (same) return name;
    for (int n = 1;; ++n) {
        const std::string numbered = name + " " + std::to_string(n);
        // The previous search may have set this to false, which would switch the comparison off
        // for the next number.
        same = true;
        if (!UI_VespPresetAdapter::FindPresetByName(items, string_t(numbered), values, same)) {
            // The renamed preset is built anew from its name and values, so other entries of the
            // loaded dictionary are not carried over; an element added under its own name keeps
            // them all.
            dictionary_t preset;
            preset[key_name] = any_regular_t(string_t(numbered));
            preset[key_value] = any_regular_t(values);
            items.push_back(any_regular_t(preset));
            return numbered;
        }
        if (same) return numbered;
    }
}

void UI_VespPresetAdapter::MergePresetItems(array_t& items, const array_t& loadedItems) {
    // Each preset is merged into a list that already holds the ones before it, so duplicates
    // inside the loaded list are also joined or numbered.
    for (const any_regular_t& element : loadedItems) MergePresetItem(items, element);
}

// Merges category by category. A loaded category goes into the first one of the same name, or into
// the user category if both carry the user id, even when their names differ, as with files saved
// under different languages. A category without a partner is appended whole. Categories without a
// name make the cast throw.
void UI_VespPresetAdapter::MergePresetSet(array_t& userSet, const array_t& loadedSet) {
    for (const any_regular_t& element : loadedSet) {
        const dictionary_t& loaded = AsDictionary(element);
        const string_t& loadedName = brantel::get_value(loaded, key_name).cast<string_t>();
        const bool loadedIsUser = NameEntry(loaded, key_category_id) == user_presets_category_id();
        bool merged = false;
        for (any_regular_t& candidate : userSet) {
            dictionary_t& user = candidate.cast<dictionary_t>();
            const string_t& userName = brantel::get_value(user, key_name).cast<string_t>();
            const bool userIsUser = NameEntry(user, key_category_id) == user_presets_category_id();
            if (!(userName.view() == loadedName.view() || (loadedIsUser && userIsUser))) continue;
            // Both lists are copies, and a category without items leaves its copy empty. The
            // merged list therefore has to be stored back into the category afterwards.
            array_t items, loadedItems;
            brantel::get_value(user, key_items, items);
            brantel::get_value(loaded, key_items, loadedItems);
            MergePresetItems(items, loadedItems);
            // The category keeps its other entries (the user category id above all).
            user[key_items] = any_regular_t(std::move(items));
            merged = true;
            break;
        }
        if (!merged) userSet.push_back(element);
    }
}

// ---------------------------------------------------------------------------------------
// Files

fs::path UI_VespPresetAdapter::GetUserPresetFolder() const {
    // The user's file lives in the preference folder, then the top folder, then the domain folder
    // if there is one. With the default top name and the domain "Filters" this gives
    // Brantel/Filters below the preference folder. Both names come from the dialog's parameters,
    // so they are checked before they become part of a path.
    const std::wstring top = GetLocalizedText(static_name_t("top_folder_name"), "Brantel");
    std::wstring domain = UTF8to16(mDomain);
    LocalizeString(domain);
    if (!IsSafePathPart(top, mForbiddenNameCharacters) || !IsSafePathPart(domain, mForbiddenNameCharacters)) {
        detail::ReportAssertion("qelmorrinvesp::UI_VespPresetAdapter::GetUserPresetFolder", __FILE__, __LINE__,
                                "IsSafePathPart(top) && IsSafePathPart(domain)",
                                "The preset folder names leave the preference folder; no user presets.");
        return {};
    }
    const fs::path base = qelcore::filesupport::Dir::GlobalPrefDir().Path();
    // An empty result tells the callers that there is no place for user presets; reading then
    // yields no presets and saving reports an error.
    if (base.empty()) return {};
    fs::path folder = base / UTF16to8(top);
    if (!domain.empty()) folder /= UTF16to8(domain);
    // The error code overload keeps a failed creation from throwing. The path is returned in
    // either case.
    std::error_code error;
    fs::create_directories(folder, error);
    return folder;
}

std::wstring UI_VespPresetAdapter::GetUserPresetFilePath() const {
    const std::wstring extension = GetLocalizedText(static_name_t("file_extension"), "presets");
    const std::wstring name = WidgetName();
    // The check comes before the folder is asked for, so a refused name does not create any
    // directories.
    if (!IsSafePathPart(name, mForbiddenNameCharacters) || !IsSafePathPart(extension, mForbiddenNameCharacters)) {
        detail::ReportAssertion("qelmorrinvesp::UI_VespPresetAdapter::GetUserPresetFilePath", __FILE__, __LINE__,
                                "IsSafePathPart(name) && IsSafePathPart(extension)",
                                "The preset file name leaves its folder; no user presets.");
        return {};
    }
    const fs::path folder = GetUserPresetFolder();
    if (folder.empty()) return {};
    return WideOf(folder / UTF16to8(name + L"." + extension));
}

array_t UI_VespPresetAdapter::ReadPresetFile(const std::wstring& path) const {
    // An empty path stands for no file location and reads as an empty set. The read status is
    // dropped here; LoadUserPresets uses the reader directly because it has to tell an unreadable
    // file from an empty one.
    if (path.empty()) return array_t();
    return ReadPresetCategoriesPath(PathOf(path)).set;
}

array_t UI_VespPresetAdapter::LoadDefaultPresets() const {
    std::string text;
    try {
        if (mResourceProvider) {
            // The provider is asked for a resource with the widget's name. The text ends at the
            // first NUL byte, or at the end of the block if there is none.
            const brantel::vector<unsigned char> block = mResourceProvider(name_t(UTF16to8(WidgetName())));
            const auto end = std::find(block.begin(), block.end(), static_cast<unsigned char>(0));
            text.assign(block.begin(), end);
        }
    } catch (const std::exception&) {
        // A provider that throws a standard exception counts as one without presets, so the dialog
        // still opens. The text is cleared and parsed as empty.
        text.clear();
    }
    std::istringstream stream(text);
    return ParsePresetStream(stream, "default_resource_presets");
}

// The user set must always have at least this one category: IsUserPresetListEmpty looks for an
// items entry in the first category, and a non-empty list tells display that the popup has been
// built.
array_t UI_VespPresetAdapter::EmptyUserSet() const {
    dictionary_t category;
    category[key_items] = any_regular_t(array_t());
    category[key_name] = any_regular_t(string_t(GetLocalizedTextUTF8(static_name_t("user_presets_category_name"),
                                                                     kUserCategoryDefault)));
    category[key_category_id] = any_regular_t(user_presets_category_id());
    return array_t{any_regular_t(category)};
}

array_t UI_VespPresetAdapter::LoadUserPresets() {
    const std::wstring path = GetUserPresetFilePath();
    // Without a usable path the default read result stays in place, which leads to the empty user
    // set below.
    preset_read_t read;
    if (!path.empty()) read = ReadPresetCategoriesPath(PathOf(path));
    if (read.status == preset_read_t::status_t::unreadable) {
        // Never written over (neither a text that does not read nor a set of another shape):
        // the file goes aside and the user is told where it is. Under the file's lock, and
        // only while it still does not read: another instance may have just replaced it.
        fs::path aside;
        {
            const preset_file_lock_t lock(PathOf(path), PresetLockWait());
            // If another instance has repaired the file in the meantime, this second read replaces
            // the first one and the message is skipped. If the lock was not obtained, the file is
            // neither read again nor moved.
            if (lock.held()) read = ReadPresetCategoriesPath(PathOf(path));
            if (lock.held() && read.status == preset_read_t::status_t::unreadable) aside = KeepPresetFileAside(PathOf(path));
        }
        if (read.status == preset_read_t::status_t::unreadable) {
            std::string message = GetLocalizedTextUTF8(
                static_name_t("user_presets_unreadable_message"),
                "$$$/qelmorrinvesp/UI_VespPresetAdapter/ErrorUserPresetsUnreadable=The user preset file could not be "
                "read. It was kept as:\n");
            // When the file could not be moved, or the lock was not held, the message names the
            // original path, since the file is still there.
            message += aside.empty() ? UTF16to8(path) : aside.string();
            ShowErrorMessage(GetLocalizedTextUTF8(static_name_t("load_error_title"), kLoadErrorTitleDefault), message);
            read.set = array_t();
        }
    }
    return read.set.empty() ? EmptyUserSet() : read.set;
}

bool UI_VespPresetAdapter::WritePresetFile(const std::wstring& path, const array_t& set) {
    // WritePresetPath returns an empty result on success. An empty path skips the writing and goes
    // straight to the error message.
    if (!path.empty() && WritePresetPath(PathOf(path), set).empty()) return true;
    ShowWriteError(&set);
    return false;
}

// A null set means that the values are not known to be involved, for example because the file lock
// could not be obtained; the general message is shown then. With a set, the first value that
// cannot be stored as text is looked for and named.
void UI_VespPresetAdapter::ShowWriteError(const array_t* set) {
    const std::string title = GetLocalizedTextUTF8(
        static_name_t("load_error_title"), "$$$/qelmorrinvesp/UI_VespPresetAdapter/ErrorSavingPresetTitle=Error saving "
                                           "the preset");
    if (const preset_value_place_t place = set ? FindNonTextValue(*set) : preset_value_place_t(); place.found) {
        // Not the disk's fault: say which value the file cannot keep.
        std::string message = GetLocalizedTextUTF8(
            static_name_t("error_value_not_text"),
            "$$$/qelmorrinvesp/UI_VespPresetAdapter/ErrorPresetValueNotText=Nothing was saved: the value of '@0' in the "
            "preset '@1' is no UTF-8 text, and a preset file keeps text only as UTF-8 (without NUL characters).");
        // A translated message may leave out a marker, in which case that name is not inserted.
        // The 2 is the length of "@0" and "@1".
        for (const auto& [marker, text] : {std::pair{"@0", &place.cell}, std::pair{"@1", &place.preset}})
            if (const auto at = message.find(marker); at != std::string::npos) message.replace(at, 2, *text);
        ShowErrorMessage(title, message);
        return;
    }
    ShowErrorMessage(title, GetLocalizedTextUTF8(static_name_t("load_error_message"),
                                                 "$$$/qelmorrinvesp/UI_VespPresetAdapter/ErrorSavingPresetMessage="
                                                 "Unable to write the preset file"));
}

// Runs change on a freshly read set while holding the file's lock, so that presets saved by other
// instances are not lost. The function change returns whether it altered the set; if it did not,
// nothing is written and the call still succeeds. mUserPresetSet takes over the new set only on
// success and keeps its old content after any failure.
bool UI_VespPresetAdapter::SaveUserPresets(const std::function<bool(array_t&)>& change) {
    const std::wstring path = GetUserPresetFilePath();
    // With no file location this call cannot write; it is used for its error message and its false
    // result.
    if (path.empty()) return WritePresetFile(path, mUserPresetSet);
    bool locked = false, done = false;
    array_t set;
    {
        const preset_file_lock_t lock(PathOf(path), PresetLockWait());
        locked = lock.held();
        if (locked) {
            // The change is made to what the file holds now, with what other instances wrote.
            const preset_read_t read = ReadPresetCategoriesPath(PathOf(path));
            const bool broken = read.status == preset_read_t::status_t::unreadable;
            // A file broken since it was read is kept aside; the set last read stands in for it.
            set = broken ? mUserPresetSet : read.set.empty() ? EmptyUserSet() : read.set;
            // A broken file must be out of the way before the write. If it cannot be kept aside,
            // change is not called and the save fails, leaving the file as it is.
            const bool free = !broken || !KeepPresetFileAside(PathOf(path)).empty();
            done = free && (!change(set) || WritePresetPath(PathOf(path), set).empty());
        }
    } // the lock goes before any box: another instance must not wait on this one's user
    if (done) {
        mUserPresetSet = set;
        return true;
    }
    // Without the lock the set was never filled, so only the general message applies.
    ShowWriteError(locked ? &set : nullptr);
    return false;
}

// ---------------------------------------------------------------------------------------
// The popup

void UI_VespPresetAdapter::RebuildPresetPopup() {
    // The order matters: the list step loads the three sets, the map step uses their sizes to work
    // out where each entry comes from, and the popup step shows the result.
    mPresetList = BuildPresetList();
    mPresetMap = BuildPresetMap(mPresetList);
    FillPresetPopup(mPresetMap);
}

array_t UI_VespPresetAdapter::BuildPresetList() {
    // The defaults are fetched only while the set is empty, whereas the user presets are read from
    // disk on each rebuild, which also picks up what other instances have saved.
    if (mDefaultPresetSet.empty()) mDefaultPresetSet = LoadDefaultPresets();
    mUserPresetSet = LoadUserPresets();
    array_t list;
    // BuildPresetMap derives each category's origin from this order, so the two must be changed
    // together.
    for (const array_t* set : {&mAdditionalPresets, &mDefaultPresetSet, &mUserPresetSet})
        for (const any_regular_t& category : *set) list.push_back(category);
    return list;
}

array_t UI_VespPresetAdapter::BuildPresetMap(const array_t& categories) {
    array_t entries;
    std::vector<entry_origin_t> origins;
    auto separator = [&] {
        dictionary_t entry;
        entry[key_items] = any_regular_t(array_t());
        entry[key_name] = any_regular_t(string_t());
        entries.push_back(any_regular_t(entry));
        origins.push_back({});
    };
    // The first entry is made as a separator and then given the custom name. A second separator
    // follows, so the first preset of any category sits at index 2.
    separator();
    entries[0].cast<dictionary_t>()[key_name] =
        any_regular_t(string_t(GetLocalizedTextUTF8(static_name_t("custom_preset_name"), kCustomDefault)));
    separator();

    // Which set a category of the list comes from, in the order BuildPresetList joins them.
    const std::size_t additional = mAdditionalPresets.size();
    const std::size_t defaults = additional + mDefaultPresetSet.size();
    // Origins can be worked out only if the given list is the three sets joined. For a list of
    // another length they stay at their default and no user position is found.
    const bool joined = categories.size() == defaults + mUserPresetSet.size();
    bool userSeen = false;
    for (std::size_t c = 0; c != categories.size(); ++c) {
        const dictionary_t& category = AsDictionary(categories[c]);
        (void)brantel::get_value(category, key_name).cast<string_t>();
        entry_origin_t origin;
        if (joined) {
            // With one additional category, two default ones and one user category, list index 0
            // is additional 0, indexes 1 and 2 are defaults 0 and 1, and index 3 is user 0.
            origin.source = c < additional ? source_t::additional : c < defaults ? source_t::defaults : source_t::user;
            origin.category = c < additional ? c : c < defaults ? c - additional : c - defaults;
        }
        // The position is recorded even when the user category has no items; it then marks where
        // its first preset would appear.
        if (origin.source == source_t::user && !userSeen) {
            mFirstUserPresetIndex = PopupPosition(entries.size());
            userSeen = true;
        }
        array_t items;
        // An empty category adds neither entries nor a separator. If it is the last one, the
        // separator added after the category before it ends the map, which FillPresetPopup takes
        // into account.
        if (!brantel::get_value(category, key_items, items) || items.empty()) continue;
        for (std::size_t i = 0; i != items.size(); ++i) {
            entries.push_back(items[i]);
            origin.item = i;
            origins.push_back(origin);
        }
        // Each separator pushes an origin along with its entry, so entries and origins keep the
        // same length and index.
        if (c + 1 != categories.size()) separator();
    }
    if (!userSeen) mFirstUserPresetIndex = PopupPosition(entries.size());
    mEntryOrigins = std::move(origins);
    return entries;
}

void UI_VespPresetAdapter::FillPresetPopup(const array_t& entries) {
    // Items are added in map order without gaps, which keeps popup positions and map indexes equal
    // up to the first command.
    mPresetPopup->DeleteAllItems();
    std::wstring last;
    for (const any_regular_t& element : entries) {
        std::wstring text = UTF8to16(brantel::get_value(AsDictionary(element), key_name).cast<string_t>().view());
        LocalizeString(text);
        mPresetPopup->AddItem(text);
        last = text;
    }
    if (mCommandsInPopup) {
        // The commands need exactly one blank item before them. A map of 5 entries that ends in a
        // separator puts the first command at 5; a map of 6 that ends in a preset gets an extra
        // blank at 6 and its first command at 7.
        if (last.empty()) {
            mFirstCommandIndex = PopupPosition(entries.size());
        } else {
            mPresetPopup->AddItem(std::wstring());
            mFirstCommandIndex = PopupPosition(entries.size() + 1);
        }
        mPresetPopup->AddItem(mAddPresetText);
        mPresetPopup->AddItem(mAppendPresetsText);
        mPresetPopup->AddItem(mDeletePresetText);
        if (mIncludeLoadOldStylePresetFunction) mPresetPopup->AddItem(mLoadOldPresetText);
        mPresetPopup->AddItem(mExportPresetText);
        // The delete command is the third one, after save and append, hence the offset of 2 here
        // and in RefreshDeleteCommand. The stored flag has to match the item's state, because
        // later refreshes act only on a difference.
        mDeleteCommandDisabled = IsUserPresetListEmpty();
        if (mDeleteCommandDisabled) mPresetPopup->DisableItem(PopupPosition(mFirstCommandIndex + std::size_t(2)), true);
    }
    // Without tracking there is no saved custom state to return to, so the custom entry cannot be
    // chosen by hand; the code itself may still select it.
    if (!mTrackCustomState) mPresetPopup->DisableItem(0, true);
    // Only an entry can be current: never a command item nor the separator before them.
    if (mCurrentIndex < 0 || static_cast<std::size_t>(mCurrentIndex) >= entries.size()) // negative: tested first
        mCurrentIndex = 0;
    mPresetPopup->SetValue(mCurrentIndex);
}

void UI_VespPresetAdapter::ApplyPreset(const any_regular_t& value, std::vector<name_t>& skipped) {
    if (!mApplyPresetFunction) return;
    // The flag is cleared on leaving the function, also when the callback throws. If it stayed
    // set, display would ignore all later updates.
    struct guard_t {
        bool& flag;
        explicit guard_t(bool& f) : flag(f) { flag = true; }
        ~guard_t() { flag = false; }
    } guard(mApplyingPreset);
    // The callback returns the names of values it found no place for. They are collected so that
    // the caller can report them once everything has been applied.
    const std::vector<name_t> missing = mApplyPresetFunction(value);
    skipped.insert(skipped.end(), missing.begin(), missing.end());
}

void UI_VespPresetAdapter::HandlePresetChange(qelui::controls::UI_ControlMessage*) {
    // A change caused by display itself is not a choice of the user and must not apply the preset
    // again.
    if (mUpdatingDisplay) return;
    const int selected = mPresetPopup->GetValue();
    if (selected < 0) return;
    const std::uint32_t s = PopupPosition(std::size_t(selected)); // not negative: checked above
    if (mCommandsInPopup && s >= mFirstCommandIndex) {
        // A command is not a preset, so the popup goes back to the current entry before the
        // command runs.
        mPresetPopup->SetValue(mCurrentIndex);
        const std::uint32_t k = s - mFirstCommandIndex;
        // The tables turn the position among the commands into a command number. Loading old
        // presets is number 4; when that item is left out, export moves up from position 4 to 3,
        // and the second table still maps it to 5.
        static const unsigned withLoadOld[] = {1, 2, 3, 4, 5};
        static const unsigned withoutLoadOld[] = {1, 2, 3, 5, 5};
        if (k > 4) {
            detail::ReportAssertion("qelmorrinvesp::UI_VespPresetAdapter::HandlePresetChange", __FILE__, __LINE__,
                                    "menu_id>=0 && menu_id<=4");
            return;
        }
        HandleManagementCommand(mIncludeLoadOldStylePresetFunction ? withLoadOld[k] : withoutLoadOld[k]);
        return;
    }
    std::vector<name_t> skipped;
    if (mTrackCustomState) {
        // The values must be saved before a preset overwrites them. Moving from one preset to
        // another saves nothing, so the custom state remains the one the user had before the first
        // preset. Going back to entry 0 restores it, if there is one.
        if (mCurrentIndex == 0 && s > 0) SaveCustomState();
        else if (mCurrentIndex != 0 && s == 0 && !mCustomState.empty()) ApplyPreset(any_regular_t(mCustomState), skipped);
    }
    // The index is set before the refresh and before the lookup, since both RefreshDeleteCommand
    // and GetPresetAt read it.
    mCurrentIndex = selected;
    RefreshDeleteCommand();
    if (mCurrentIndex != 0) {
        const dictionary_t entry = GetPresetAt();
        const auto found = entry.find(key_value);
        ApplyPreset(found == entry.end() ? any_regular_t() : found->second, skipped);
    }
    // Thrown last, when the selection and the delete command are up to date and the values that do
    // have a cell are in place.
    if (!skipped.empty()) {
        std::string names;
        for (const name_t& name : skipped) names += (names.empty() ? "" : ", ") + std::string(name.c_str());
        throw std::runtime_error("Preset: the view has no input cell for " + names + "; those values were skipped.");
    }
}

void UI_VespPresetAdapter::SaveCustomState() {
    // Without a snapshot function the custom state stays empty, and choosing the custom entry then
    // applies nothing.
    if (!mSnapshotFunction) return;
    const dictionary_t snapshot = mSnapshotFunction();
    const any_regular_t& value = brantel::get_value(snapshot, key_value);
    if (!value.is<dictionary_t>())
        detail::ReportAssertion("qelmorrinvesp::UI_VespPresetAdapter::SaveCustomState", __FILE__, __LINE__,
                                "get_value(snapshot,key_preset_value).type_info() == "
                                "brantel::type_info<brantel::dictionary_t>()");
    mCustomState = value.cast<dictionary_t>();
}

// Finds the preset that agrees with the view in the largest number of cells; every cell it stores
// must be present and equal. For a view of a=1, b=2, c=3, a preset of a=1, b=2 beats one of a=1
// alone, and the result is 2. A result of 0 means no match and leaves the index at 0.
unsigned UI_VespPresetAdapter::FindPresetIndexByValue(const array_t& entries, const dictionary_t& values, int& index) {
    index = 0;
    unsigned best = 0;
    // The walk goes from the last entry to the first and only a larger match replaces the best
    // one, so among equally large matches the later entry wins. That favours user presets over
    // default ones.
    for (std::size_t i = entries.size(); i-- != 0;) {
        const dictionary_t& entry = AsDictionary(entries[i]);
        const dictionary_t stored = DictionaryEntry(entry, key_value);
        // This passes over the custom entry, the separators and presets without values, which
        // would otherwise match anything.
        if (stored.empty()) continue;
        bool matches = true;
        for (const auto& [cell, value] : stored) {
            const auto found = values.find(cell);
            if (found == values.end() || !(found->second == value)) {
                matches = false;
                break;
            }
        }
        if (matches && stored.size() > best) {
            best = static_cast<unsigned>(stored.size());
            index = PopupPosition(i);
        }
    }
    return best;
}

void UI_VespPresetAdapter::display(const dictionary_t& values) {
    // Applying a preset can change many cells one after another, and the states in between must
    // not move the selection away from the chosen preset.
    if (mApplyingPreset) return;
    // The popup is built on first use. The list cannot stay empty after that, as the user set has
    // at least one category.
    if (mPresetList.empty()) RebuildPresetPopup();
    int index = 0;
    if (FindPresetIndexByValue(mPresetMap, values, index) != 0) {
        mUpdatingDisplay = true;
        mCurrentIndex = index;
        mPresetPopup->SetValue(index);
        mUpdatingDisplay = false;
    } else {
        mCurrentIndex = 0;
        mPresetPopup->SetValue(0);
    }
    RefreshDeleteCommand();
}

void UI_VespPresetAdapter::RefreshDeleteCommand() {
    if (!mCommandsInPopup) return;
    const bool disabled = IsUserPresetListEmpty();
    // The item is touched only when its state really changes, so this can be called after each
    // change of the selection.
    if (disabled == mDeleteCommandDisabled) return;
    mDeleteCommandDisabled = disabled;
    mPresetPopup->DisableItem(PopupPosition(mFirstCommandIndex + std::size_t(2)), disabled);
}

void UI_VespPresetAdapter::SetAdditionalPresets(const array_t& presets) {
    // Equal presets leave the popup alone and avoid reading the user's file again.
    if (presets == mAdditionalPresets) return;
    // The origin has to be taken before the rebuild, which replaces mEntryOrigins.
    const entry_origin_t origin = CurrentOrigin();
    mAdditionalPresets = presets;
    RebuildKeepingSelection(origin, false);
}

void UI_VespPresetAdapter::enable(bool enabled) {
    if (!mMainView) {
        detail::ReportAssertion("qelmorrinvesp::UI_VespPresetAdapter::enable", __FILE__, __LINE__, "mMainView");
        return;
    }
    mMainView->UI_SetEnabled(enabled);
}

void UI_VespPresetAdapter::measure(brantel::extents_t& extents) { mMainView->measure(extents); }

void UI_VespPresetAdapter::place(const brantel::place_data_t& place) { mMainView->PlaceFramed(place); }

void UI_VespPresetAdapter::GetImage(qelui::controls::UI_PictureSupplyMessage* message) {
    static const std::string normal = "KV_Flyout_SM_N";
    static const std::string dark = "KV_Flyout_SM_N_D";
    const qelui::ui::UI_NodeManager* manager = qelui::ui::UI_NodeManager::GetConst(false);
    if (!manager || !message) return;
    const std::string& name = qelui::ui::GetIconType() == 1 ? normal : dark;
    message->SetImage(manager->GetImage(mPresetPopup->UI_GetDrawSupplier(), name, 1, qelui::svg::ICSSDataP()).get());
}

// ---------------------------------------------------------------------------------------
// Keeping the selection across a change of the user presets

array_t* UI_VespPresetAdapter::UserItemsOf(std::size_t category) { return ItemsOf(mUserPresetSet, category); }

// Looks up where an entry ended up after a rebuild, or returns -1 if it is gone. Custom and the
// separators share the default origin, so a default origin would find entry 0.
int UI_VespPresetAdapter::PositionOf(const entry_origin_t& origin) const {
    for (std::size_t i = 0; i != mEntryOrigins.size(); ++i)
        if (mEntryOrigins[i].source == origin.source && mEntryOrigins[i].category == origin.category &&
            mEntryOrigins[i].item == origin.item)
            return PopupPosition(i);
    return -1;
}

// The origin stays meaningful when popup positions shift. If a first additional category of 3
// presets appears, a user preset moves from position 7 to 11, counting the new separator, but
// remains the same item of the same user category.
UI_VespPresetAdapter::entry_origin_t UI_VespPresetAdapter::CurrentOrigin() const {
    return mCurrentIndex >= 0 && static_cast<std::size_t>(mCurrentIndex) < mEntryOrigins.size()
               ? mEntryOrigins[static_cast<std::size_t>(mCurrentIndex)]
               : entry_origin_t();
}

// Rebuilds the popup and finds the current preset again by origin and values. Pass currentGone
// when the current preset has been removed, so that a neighbour that moved into its place is not
// taken for it.
void UI_VespPresetAdapter::RebuildKeepingSelection(entry_origin_t origin, bool currentGone) {
    // A copy is needed here, because the rebuild replaces the map and may reset the current index.
    const dictionary_t current = GetPresetAt();
    RebuildPresetPopup();
    if (!currentGone && origin.source == source_t::none) return; // Custom (a separator is never current)
    // The entry from the origin is the current preset only while it is still that preset.
    const int position = currentGone ? -1 : PositionOf(origin);
    if (position >= 0 && SameValues(GetPresetAtIndex(position), current)) {
        mCurrentIndex = position;
        mPresetPopup->SetValue(mCurrentIndex);
        RefreshDeleteCommand();
        return;
    }
    // The preset is gone or altered, so the selection falls back to the custom entry. With a
    // snapshot of the view, display then looks for another preset that fits the values; without
    // one, the custom entry stays selected.
    dictionary_t values;
    if (mSnapshotFunction) values = DictionaryEntry(mSnapshotFunction(), key_value);
    mCurrentIndex = 0;
    mPresetPopup->SetValue(0);
    RefreshDeleteCommand();
    if (mSnapshotFunction) display(values);
}

} // namespace qelmorrinvesp
