/*
 * Scans the sources of the layout adapters as plain text and collects, for each keyword of the
 * table, the parameter keys its code reads. `AdapterKeys` walks the table, loads the files of each
 * row and merges what `KeysRead` finds in them. `KeysRead` first flattens a text, since the
 * patterns look for calls written on one line, then resolves named constants, direct reads, bind
 * keys of adapter rows and calls through local lambdas. `AdapterSourceFiles` comes from the other
 * side and lists what is on disk, less the files known to hold no adapter.
 */
#include "adapter_keys.hpp"

#include <boost/regex.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#ifndef QMV_ADAPTER_SOURCE_ROOT
#error "QMV_ADAPTER_SOURCE_ROOT names the source tree whose adapters are scanned"
#endif

namespace bridge_test {

namespace {

// One row a keyword: the files its factory, its adapter and the adapter's own bases live in.
const std::vector<std::pair<std::string, std::vector<std::string>>> kTable = {
    {kCommonKeys, {"src/adapters/UI_VespNodeAdapterBase.cpp", "src/adapters/UI_VespNodeAdapterImages.cpp",
                   "src/adapters/UI_VespNodeAdapterLabels.cpp", "src/adapters/UI_VespNodeAdapters.cpp",
                   "src/adapters/UI_VespAdapterSkeleton.cpp", "qelmorrinvesp/UI_VespAdapterSkeleton.h",
                   "src/adapters/RegularColor.cpp", "src/factory/UI_ControlFactory.cpp",
                   "src/factory/UI_ControlFactoryBinding.cpp", "src/factory/UI_Composite.cpp",
                   "src/factory/UI_LayoutConversions.cpp", "src/factory/UI_LayoutTheme.cpp",
                   "src/factory/UI_VespParameterParsers.cpp"}},
    {"accordion_section", {"src/adapters/UI_VespAccordionSectionAdapter.cpp"}},
    {"accordion_view", {"src/adapters/UI_VespAccordionViewAdapter.cpp"}},
    {"angle_altitude_picker", {"src/adapters/UI_VespAngleAltitudePickerAdapter.cpp"}},
    {"angle_picker", {"adaptors/src/UI_VespAnglePickerAdapter.cpp"}},
    {"arrangement", {"adaptors/src/UI_VespArrangementAdapter.cpp"}},
    {"brush_shape", {"adaptors/src/UI_VespBrushShapeAdapter.cpp"}},
    {"brush_shape_preview", {"adaptors/src/UI_VespBrushShapePreviewAdapter.cpp"}},
    {"button", {"adaptors/src/UI_VespButtonAdapter.cpp", "adaptors/src/UI_VespButtonKinds.cpp"}},
    {"button_bar", {"adaptors/src/UI_VespButtonBarAdapter.cpp"}},
    {"button_view", {"src/adapters/UI_VespClickViewAdapter.cpp"}},
    {"buttongroup", {"src/adapters/UI_VespButtonGroupAdapter.cpp"}},
    {"cancel_row", {"src/factory/UI_ControlFactoryGenerated.cpp"}},
    {"checkbox", {"src/adapters/UI_VespCheckboxAdapter.cpp"}},
    {"color_ramp", {"src/adapters/UI_VespColorRampAdapter.cpp"}},
    {"column", {}},
    {"combo_slider", {"adaptors/src/UI_VespComboSliderAdapter.cpp", "adaptors/src/UI_VespSliderAdapter.cpp"}},
    {"combobox", {"adaptors/src/UI_VespComboBoxAdapter.cpp"}},
    {"controllink", {"src/adapters/UI_VespControlLinkAdapter.cpp"}},
    {"curveplot", {"adaptors/src/UI_VespCurvePlotAdapter.cpp"}},
    {"dialog", {"src/dialogs/UI_VespDialogAdapters.cpp"}},
    {"display_number", {"src/adapters/UI_VespDisplayNumberAdapter.cpp"}},
    {"display_text", {"src/adapters/UI_VespDisplayTextAdapter.cpp"}},
    {"edit_number", {"adaptors/src/UI_VespTrlStdEditNumberAdapter.cpp"}},
    {"edit_text", {"src/adapters/UI_VespTextEditAdapter.cpp"}},
    {"file_picker", {"adaptors/src/UI_VespFilePickerAdapter.cpp"}},
    {"flyout_menu", {"adaptors/src/UI_VespFlyoutMenuAdapter.cpp"}},
    {"flyout_subview", {"adaptors/src/UI_VespFlyoutSubViewAdapter.cpp"}},
    {"group", {"src/adapters/UI_VespGroupBoxAdapter.cpp"}},
    {"guide_consumer", {"src/adapters/UI_VespGuideConsumerAdapter.cpp"}},
    {"histogram", {"adaptors/src/UI_VespHistogramAdapter.cpp"}},
    {"hot_text_url", {"src/adapters/UI_VespHotTextURLAdapter.cpp"}},
    {"image", {"src/adapters/UI_VespStaticImageAdapter.cpp"}},
    {"inline_edit_number", {"src/adapters/UI_VespHotTextNumberAdapter.cpp"}},
    {"inline_edit_text", {"src/adapters/UI_VespHotTextAdapter.cpp"}},
    {"knob", {"adaptors/src/UI_VespKnobAdapter.cpp"}},
    {"layout_script", {"src/factory/UI_ControlFactoryGenerated.cpp"}},
    {"link", {"src/adapters/UI_VespLinkButtonAdapter.cpp"}},
    {"link_button", {"adaptors/src/UI_VespButtonAdapter.cpp", "adaptors/src/UI_VespButtonKinds.cpp"}},
    {"list", {"src/adapters/UI_VespListBoxAdapter.cpp"}},
    {"list_box", {"adaptors/src/UI_VespMultiColumnTreeAdapter.cpp"}},
    {"list_control", {"adaptors/src/UI_VespMultiColumnTreeAdapter.cpp"}},
    {"mode_switcher", {"adaptors/src/UI_VespModeSwitcherAdapter.cpp"}},
    {"multicolumn_tree", {"adaptors/src/UI_VespMultiColumnTreeAdapter.cpp"}},
    {"ok_cancel_column", {"src/factory/UI_ControlFactoryGenerated.cpp"}},
    {"ok_cancel_row", {"src/factory/UI_ControlFactoryGenerated.cpp"}},
    {"ok_row", {"src/factory/UI_ControlFactoryGenerated.cpp"}},
    {"optional", {"src/adapters/UI_VespTabViewAdapter.cpp"}},
    {"overlay", {}},
    {"panel", {"src/adapters/UI_VespTabViewAdapter.cpp"}},
    {"panel_container", {"src/adapters/UI_VespPanelContainerAdapter.cpp"}},
    {"panel_view", {"src/adapters/UI_VespPanelViewAdapter.cpp"}},
    {"pin_selector", {"adaptors/src/UI_VespPinSelectorAdapter.cpp"}},
    {"placeholder", {"src/adapters/UI_VespPlaceHolderAdapter.cpp"}},
    {"popup", {"adaptors/src/UI_VespPopupAdapter.cpp", "src/adapters/UI_VespPicturePopupListboxAdapter.cpp"}},
    {"popup_item", {"src/factory/UI_PopupItemFactory.cpp"}},
    {"popup_listbox", {"adaptors/src/UI_VespPopupListBoxAdapter.cpp"}},
    {"popup_window", {"src/adapters/UI_VespPopupWindowAdapter.cpp"}},
    {"preset", {"adaptors/src/UI_VespPresetCommands.cpp", "adaptors/src/UI_VespPresetAdapter.cpp",
                "adaptors/src/UI_VespPresetFiles.cpp", "adaptors/src/UI_VespPresetShared.hpp"}},
    {"preview", {"adaptors/src/UI_VespPreviewAdapter.cpp"}},
    {"progress_bar", {"src/adapters/UI_VespProgressBarAdapter.cpp"}},
    {"qel_edit_number", {"src/adapters/UI_VespNumericEditAdapter.cpp"}},
    {"qel_lock_button", {"src/adapters/UI_VespLockButtonAdapter.cpp"}},
    {"qel_scroll_bar", {"src/adapters/UI_VespScrollBarAdapter.cpp"}},
    {"qel_text_crawl", {"src/adapters/UI_VespTextCrawlAdapter.cpp"}},
    {"radio_button", {"src/adapters/UI_VespRadioButtonAdapter.cpp"}},
    {"radiogroup", {"src/adapters/UI_VespRadioGroupAdapter.cpp"}},
    {"ref_point", {"adaptors/src/UI_VespReferencePointAdapter.cpp"}},
    {"reveal", {"src/adapters/UI_VespDisclosureTriangleAdapter.cpp"}},
    {"row", {}},
    {"search_box", {"adaptors/src/UI_VespSearchBoxAdapter.cpp"}},
    {"separator", {"src/adapters/UI_VespDividerAdapter.cpp"}},
    {"sequence_list", {"src/adapters/UI_VespSequenceListBoxAdapter.cpp", "src/adapters/UI_VespListBoxAdapter.cpp"}},
    {"sft_tree", {"adaptors/src/UI_VespMultiColumnTreeAdapter.cpp"}},
    {"slider", {"adaptors/src/UI_VespSliderAdapter.cpp"}},
    {"spin_button", {"src/adapters/UI_VespScrollBarAdapter.cpp"}},
    {"static_text", {"src/adapters/UI_VespStaticTextAdapter.cpp"}},
    {"subview", {"src/dialogs/UI_VespDialogAdapters.cpp"}},
    {"subview_root", {"src/dialogs/UI_VespDialogAdapters.cpp"}},
    {"swatch", {"src/adapters/UI_VespSwatchAdapter.cpp"}},
    {"swatch_pair", {"adaptors/src/UI_ColorSwatchPairAdapter.cpp"}},
    {"tab_group", {"src/adapters/UI_VespTabContainerAdapter.cpp", "src/adapters/UI_VespTabViewAdapter.cpp"}},
    {"tab_view_legacy", {"src/adapters/UI_VespTabViewAdapter.cpp"}},
    {"toggle_button", {"src/adapters/UI_VespToggleButtonAdapter.cpp"}},
    {"toggler", {"adaptors/src/UI_VespToggleAdapter.cpp"}},
    {"unit_edit_number", {"src/adapters/UI_VespUnitNumericEditAdapter.cpp"}},
};

// The directories whose every source file belongs to some row, but for the few that hold no
// adapter (the dialogs a host runs, around the views).
const char* const kScanned[] = {"src/adapters", "src/dialogs", "src/factory", "adaptors/src"};
// Entries are compared as whole strings with paths relative to the source root, so they need
// forward slashes and the exact spelling.
const std::vector<std::string> kNotAdapters = {
    "src/dialogs/ResourceTexts.cpp", "src/dialogs/ResourceTexts.hpp",
    "src/dialogs/UI_ModalDialogInterface.cpp", "src/dialogs/UI_OptionalMorrinDialog.cpp",
    "src/dialogs/UI_VespDialog.cpp", "src/dialogs/VisualShortcutsDialog.cpp"};

// Takes a path relative to the source root, as the table writes it. A file that cannot be opened
// throws, so a row that names a moved or deleted file stops the scan instead of quietly giving no
// keys.
std::string Read(const std::string& relative) {
    const std::string path = std::string(QMV_ADAPTER_SOURCE_ROOT) + "/" + relative;
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The text without its comments, each run of white space one blank, so that a call written
// over several lines is read as one.
std::string Flattened(const std::string& text) {
    // One pass from left to right. The branches are tried in order: a literal first, then the two
    // kinds of comment, then white space, and whatever is left is copied as it is.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') { // a literal, escapes and all
            const std::size_t start = i;
            // A backslash skips the character after it, so `"a\"b"` ends at the last quote and not
            // at the inner one. If the literal is never closed, the index runs past the end and
            // append takes just what is there.
            for (++i; i < text.size() && text[i] != c; ++i)
                if (text[i] == '\\') ++i;
            out.append(text, start, i - start + 1);
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
            // The blank keeps the tokens on both sides of the comment apart. The line end on which
            // the loop above stopped is passed over by the outer loop's step.
            out += ' ';
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            // This leaves the index on the closing slash, which the loop then steps over. A
            // comment that is never closed takes the rest of the text with it.
            i = end == std::string::npos ? text.size() : end + 1;
            out += ' ';
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            // The test for an empty result comes first because back() may not be called on an
            // empty string. White space at the start of the text also becomes a blank.
            if (out.empty() || out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// A key as written where it is read: a literal, a name made of one, or a constant naming one
// (the last two groups: a constant, or a member of an adapter row; a constant's text as
// `key.c_str()` too).
const std::string kName = R"re((?:(?:brantel::)?(?:static_)?name_t ?[({] ?)?)re";
// Exactly one of two groups matches: the first holds the text of a literal, the second an
// identifier. The identifier has to be followed by a comma or a closing bracket, so it must be the
// whole argument: `row.bindKey,` and `key_width.c_str())` give `bindKey` and `key_width`, while
// the first operand of a sum is not taken for a key. `KeysRead` relies on these being groups 1 and
// 2, so a pattern of `kReads` may not capture anything before them.
const std::string kKey =
    "(?:" + kName + R"re("([A-Za-z_][A-Za-z_0-9]*)"|)re" + kName + R"re((?:row ?\. ?)?([A-Za-z_][A-Za-z_0-9]*)(?: ?\. ?c_str ?\( ?\))? ?[,)}]))re";

// The read forms, each with the key last.
const boost::regex kReads[] = {
    // f(parameters, key ...), f<T>(parameters, key ...); the count reader names the element first
    boost::regex(R"re(\b(?!(?:skeleton::)?ReadCount\b)[A-Za-z_][A-Za-z_0-9:]* ?(?:<[^;(){}]*?> ?)?\( ?parameters ?, ?)re" + kKey),
    boost::regex(R"re(\bReadCount ?\( ?parameters ?, ?"[^"]*" ?, ?)re" + kKey),
    // parameters.find(key), .count(key), .at(key)
    boost::regex(R"re(\bparameters ?\. ?(?:find|count|at) ?\( ?)re" + kKey),
    // a binding helper handed the parameters and the token before the key
    boost::regex(R"re(\bparameters ?, ?token ?, ?)re" + kKey),
};
// An adapter row's bind keys, and the row's defaults.
const boost::regex kRowKey(R"re((?:\.|const char ?\* ?)(bind[A-Za-z_0-9]*) ?= ?"([A-Za-z_][A-Za-z_0-9]*)")re");
// A constant naming a key: `key_width("width")`, `key_command{"command"}`,
// `viewKey("bind_view")`, `bind = "bind"`, `kKey = static_name_t("key")`.
const boost::regex kConstant(
    R"re(\b([A-Za-z_][A-Za-z_0-9]*) ?(?:[({]|= ?(?:(?:brantel::)?static_name_t ?[({] ?)?) ?"([A-Za-z_][A-Za-z_0-9]*)" ?[)};,])re");

// A local reader: a lambda taking the key first, `connect = [&](const char* key, ...)`, whose
// body reads that key; its calls `connect("grid_spacing", ...)` read their literal.
const boost::regex kLambda(
    R"re(\b([A-Za-z_][A-Za-z_0-9]*) ?= ?\[[^\]]*\] ?\( ?(?:const )?(?:char ?\*|(?:brantel::)?(?:static_)?name_t ?&?|std::string_view) ?([A-Za-z_][A-Za-z_0-9]*) ?[,)])re");

// The body of the lambda whose parameter list starts at `from`: up to its closing brace.
std::string BodyAfter(const std::string& text, std::size_t from) {
    // `LocalReaders` passes the start of its match, which is the lambda's name, so the first brace
    // found from there opens the body.
    const std::size_t open = text.find('{', from);
    // Without a brace there is no body, and an empty text matches none of the read patterns.
    if (open == std::string::npos) return "";
    int depth = 0;
    // The depth rises at each opening brace and falls at each closing one. For `{ a { b } }` it
    // goes 1, 2, 1, 0, and the body ends where it is back at 0, with both outer braces included.
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '{') ++depth;
        else if (text[i] == '}' && --depth == 0) return text.substr(open, i - open + 1);
    }
    // The braces never balanced, so the rest of the text counts as the body.
    return text.substr(open);
}

// The names of the local readers of the text (a reader may read through an earlier one).
std::set<std::string> LocalReaders(const std::string& text) {
    // Filled in the order of the text, so a lambda that reads through another is recognised only
    // when that other one stands before it.
    std::set<std::string> readers;
    for (boost::sregex_iterator it(text.begin(), text.end(), kLambda), end; it != end; ++it) {
        // The name the lambda gives its key parameter, which the body has to use in a read.
        const std::string key = (*it)[2].str();
        // Grows into a choice between `parameters` and a call of each reader known so far. Once
        // `connect` is known, a body holding `connect(k, ...)` makes a lambda with the parameter
        // `k` a reader too.
        std::string through = "parameters";
        for (const std::string& reader : readers) through += "|" + reader + " ?\\(";
        // The comma is optional because the key comes after one in `parameters, key` but directly
        // after the bracket in `connect(key`. The closing class makes sure that `key` is a whole
        // argument and not the start of a longer name.
        const boost::regex reads("\\b(?:" + through + ") ?,? ?" + kName + key + " ?[,)]");
        // A lambda that takes a name but never reads a parameter with it is left out here;
        // otherwise the literals in its calls would be counted as keys.
        if (boost::regex_search(BodyAfter(text, static_cast<std::size_t>(it->position())), reads))
            readers.insert((*it)[1].str());
    }
    return readers;
}

} // namespace

// The reference is to a constant of this file, valid for the whole run once the file's statics are
// initialised. It should not be called from the initialiser of a static in another file, as the
// order between files is not fixed.
const std::vector<std::pair<std::string, std::vector<std::string>>>& AdapterSourceTable() { return kTable; }

// The same holds here as for the table: the list is ready once this file's statics are
// initialised.
const std::vector<std::string>& NonAdapterSources() { return kNotAdapters; }

// Looks at the scanned directories themselves and not at folders inside them, and takes .cpp and
// .hpp files only. A directory that does not exist throws. Headers ending in .h that the table
// names lie outside this list.
std::vector<std::string> AdapterSourceFiles() {
    std::vector<std::string> files;
    const std::filesystem::path root(QMV_ADAPTER_SOURCE_ROOT);
    for (const char* directory : kScanned)
        for (const auto& entry : std::filesystem::directory_iterator(root / directory))
            if (entry.is_regular_file() && (entry.path().extension() == ".cpp" || entry.path().extension() == ".hpp")) {
                // Relative to the root and with forward slashes on every platform, which is the
                // spelling used by the table and by the list of exceptions.
                std::string file = std::filesystem::relative(entry.path(), root).generic_string();
                if (std::find(kNotAdapters.begin(), kNotAdapters.end(), file) == kNotAdapters.end())
                    files.push_back(std::move(file));
            }
    // Directory iteration has no fixed order, so sorting gives callers the same list on each
    // machine.
    std::sort(files.begin(), files.end());
    return files;
}

std::set<std::string> KeysRead(const std::string& sourceText) {
    // Every search below works on this one flattened text and keeps iterators into it, so it has
    // to stay unchanged until the end.
    const std::string text = Flattened(sourceText);
    // A multimap, because one file can use the same constant name in several places with different
    // texts, and a search by pattern cannot tell which is meant.
    std::multimap<std::string, std::string> constants;
    // All constants are gathered before any read is looked at, so it does not matter whether a
    // constant is defined before or after its use. `key_width("width")` is stored as `key_width`
    // with the text `width`.
    for (boost::sregex_iterator it(text.begin(), text.end(), kConstant), end; it != end; ++it)
        constants.emplace((*it)[1].str(), (*it)[2].str());
    std::set<std::string> keys;
    for (const boost::regex& form : kReads) {
        for (boost::sregex_iterator it(text.begin(), text.end(), form), end; it != end; ++it) {
            // A matched first group is a literal, and its text is the key itself.
            if ((*it)[1].matched) {
                keys.insert((*it)[1].str());
                continue;
            }
            // Otherwise the second group names a constant, and every text stored under that name
            // is added. A name with no entry, such as a function's own argument, gives an empty
            // range and adds nothing.
            const auto [first, last] = constants.equal_range((*it)[2].str());
            for (auto c = first; c != last; ++c) keys.insert(c->second);
        }
    }
    // A bind key set in an adapter row counts as read by its assignment alone: `.bindKey =
    // "bind_view"` adds `bind_view`, the second group, and not the member's name.
    for (boost::sregex_iterator it(text.begin(), text.end(), kRowKey), end; it != end; ++it)
        keys.insert((*it)[2].str());
    // Inside a local reader the key is just an argument with no text of its own, so the texts are
    // taken from the places where the reader is called.
    for (const std::string& reader : LocalReaders(text)) {
        // The reader's name is a plain identifier and can go into the pattern without escaping.
        // Only calls with a literal first argument match.
        const boost::regex calls("\\b" + reader + R"re( ?\( ?)re" + kName + R"re("([A-Za-z_][A-Za-z_0-9]*)")re");
        for (boost::sregex_iterator it(text.begin(), text.end(), calls), end; it != end; ++it)
            keys.insert((*it)[1].str());
    }
    return keys;
}

std::map<std::string, std::set<std::string>> AdapterKeys() {
    // The cache lasts for one call, so a later call reads the files again. It holds texts, not
    // keys.
    std::map<std::string, std::string> texts; // a file shared by several rows is read once
    std::map<std::string, std::set<std::string>> keys;
    for (const auto& [keyword, files] : kTable) {
        // The entry is made before any file is looked at, so keywords without files, such as `row`
        // and `column`, still appear in the result with an empty set. A keyword in two rows would
        // have both merged.
        std::set<std::string>& found = keys[keyword];
        for (const std::string& file : files) {
            auto text = texts.find(file);
            // Four keywords, among them `list_box` and `sft_tree`, name the same tree adapter
            // file. The first one reads it and the others find its text here.
            if (text == texts.end()) text = texts.emplace(file, Read(file)).first;
            // Each file is searched by itself, so a constant is resolved only within the file that
            // defines it, even when the row lists several files.
            const std::set<std::string> read = KeysRead(text->second);
            found.insert(read.begin(), read.end());
        }
    }
    return keys;
}

} // namespace bridge_test
