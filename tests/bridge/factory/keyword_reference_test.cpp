// The keyword reference a layout author reads (docs/keywords.md) against the adapters: every
// keyword of the table has its section, every key an adapter reads is listed there or among
// the common keys, and every key listed is read by some adapter. The keys an adapter reads
// come from the scan of the adapter sources (adapter_keys.hpp), so a key added to an adapter
// fails here until the reference lists it.

#include "adapter_keys.hpp"

#include <qelmorrinvesp/UI_ControlFactory.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace bridge_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Keys an element reads that the scan of the adapter sources cannot see, by the reason.
struct Unseen {
    const char* keyword; // kCommonKeys for the keys of every element
    std::vector<std::string> keys;
    const char* reason;
};
const std::vector<Unseen> kUnseen = {
    {"*", {"placement", "horizontal", "vertical", "child_horizontal", "child_vertical", "margin", "indent", "guide_mask", "guide_balance"}, "read by the layout engine (brantel/src/layout/layout_attributes.cpp)"},
    {"*", {"touch"}, "read by the cell setter of every binding (src/runtime/CellSetter.cpp)"},
    {"*", {"bindLeft", "bindTop", "bindRight", "bindBottom", "centerHorizontal", "centerVertical"}, "read through the adapter base's table of layout-binding flags"},
    {"brush_shape_preview", {"roundness", "diameter", "diameter_variation", "angle_variation", "roundness_variation"}, "read through a table of keys and setters"},
    {"combo_slider", {"left_mini_label", "right_mini_label", "center_mini_label"}, "read through a table of keys and setters"},
    {"swatch_pair", {"alt_first", "alt_second", "alt_swap", "alt_defaults"}, "read through a table of keys and setters"},
    {"mode_switcher", {"items", "actions", "contextual_actions"}, "read by a helper handed the adapter before the parameters"},
    {"preset", {"bind_additional"}, "a constant of the shared preset header, read in another file"},
};

// Keys the scan gives a keyword only because its source file holds another keyword's
// adapter or factory too; the keyword's element does not read them.
const std::vector<Unseen> kSharedFile = {
    {"layout_script", {"bind", "bind_ok", "bind_cancel", "ok_name", "cancel_name", "width", "height"}, "the button rows' factories share its file"},
    {"dialog", {"show_border"}, "the sub-view adapter shares its file"},
    {"subview", {"grow"}, "the dialog adapter shares its file"},
    {"subview_root", {"grow"}, "the dialog adapter shares its file"},
    {"tab_group", {"value"}, "the tab view adapter shares its file (a tab's value is items[].value)"},
};

const std::set<std::string> kTypes = {"number", "integer", "string", "name", "bool",
                                      "array", "dictionary", "cell", "any"};

std::set<std::string> KeysOf(const std::vector<Unseen>& table, const std::string& keyword) {
    std::set<std::string> keys;
    for (const Unseen& row : table)
        if (keyword == row.keyword) keys.insert(row.keys.begin(), row.keys.end());
    return keys;
}

// The reference as read: its sections by keyword, the common keys, and what is malformed.
struct Reference {
    std::set<std::string> common;
    std::map<std::string, std::set<std::string>> sections; // keyword -> the keys of its rows
    std::vector<std::string> problems;
};

// The element's own key of a documented key: "units" for "units[].scale".
std::string TopKey(const std::string& key) { return key.substr(0, key.find_first_of("[.")); }

std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '|') {
            const std::size_t first = cell.find_first_not_of(' ');
            cells.push_back(first == std::string::npos ? "" : cell.substr(first, cell.find_last_not_of(' ') - first + 1));
            cell.clear();
        } else {
            cell += line[i];
        }
    }
    return cells;
}

Reference ParseReference(const std::string& text) {
    static const std::regex heading(R"(## (`[a-z_]+`(, `[a-z_]+`)*))");
    static const std::regex quoted("`([^`]+)`");
    static const std::regex keyName(R"([A-Za-z_][A-Za-z_0-9]*(\[\])?(\.[A-Za-z_][A-Za-z_0-9]*)*)");
    const std::string header = "| key | type | default | meaning |";
    Reference reference;
    std::vector<std::set<std::string>*> current; // the key sets the rows go to
    std::string where;                           // the current heading, for the messages
    bool headerSeen = false;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::smatch match;
        if (line.rfind("## ", 0) == 0) {
            current.clear();
            headerSeen = false;
            where = line;
            if (line == "## Common keys") {
                current.push_back(&reference.common);
            } else if (std::regex_match(line, match, heading)) {
                const std::string names = match[1].str();
                for (std::sregex_iterator it(names.begin(), names.end(), quoted), end; it != end; ++it) {
                    const std::string keyword = (*it)[1].str();
                    if (reference.sections.count(keyword)) reference.problems.push_back("a second section of " + keyword);
                    current.push_back(&reference.sections[keyword]);
                }
            } else {
                reference.problems.push_back("a heading that names no keyword: " + line);
            }
        } else if (line == header) {
            headerSeen = true;
        } else if (line.rfind("| `", 0) == 0) {
            const std::vector<std::string> cells = Cells(line);
            if (current.empty() || !headerSeen) {
                reference.problems.push_back("a row outside a keyword's table: " + line);
                continue;
            }
            if (cells.size() != 4 || cells[2].empty() || cells[3].empty()) {
                reference.problems.push_back(where + ": not a row of key, type, default and meaning: " + line);
                continue;
            }
            std::istringstream types(cells[1]);
            for (std::string type, word; types >> type;) {
                if (!kTypes.count(type)) reference.problems.push_back(where + ": the type \"" + type + "\" of " + cells[0]);
                if (types >> word && word != "or") reference.problems.push_back(where + ": the types of " + cells[0]);
            }
            for (std::sregex_iterator it(cells[0].begin(), cells[0].end(), quoted), end; it != end; ++it) {
                const std::string key = (*it)[1].str();
                if (!std::regex_match(key, keyName)) reference.problems.push_back(where + ": the key " + key);
                for (std::set<std::string>* keys : current)
                    if (!keys->insert(key).second) reference.problems.push_back(where + ": " + key + " twice");
            }
        }
    }
    return reference;
}

// "keyword: key" for each key the adapters read that the reference lists neither in the
// keyword's section nor among the common keys; a key of every element's base may instead
// be listed in the section of a keyword that gives it a meaning.
std::vector<std::string> Undocumented(const Reference& reference,
                                      const std::map<std::string, std::set<std::string>>& read) {
    std::vector<std::string> missing;
    auto listed = [&reference](const std::string& keyword, const std::string& key) {
        if (reference.common.count(key)) return true;
        if (keyword != kCommonKeys) {
            auto section = reference.sections.find(keyword);
            return section != reference.sections.end() && section->second.count(key) > 0;
        }
        for (const auto& [other, keys] : reference.sections)
            if (keys.count(key)) return true;
        return false;
    };
    for (const auto& [keyword, keys] : read) {
        const std::set<std::string> notRead = KeysOf(kSharedFile, keyword);
        for (const std::string& key : keys)
            if (!notRead.count(key) && !listed(keyword, key)) missing.push_back(keyword + ": " + key);
    }
    return missing;
}

// "keyword: key" for each key the reference lists that no adapter of the keyword reads
// (nor the base of every element), but for the keys the scan cannot see.
std::vector<std::string> Unread(const Reference& reference, const std::map<std::string, std::set<std::string>>& read) {
    auto readBy = [&read](const std::string& keyword) {
        auto found = read.find(keyword);
        std::set<std::string> keys = found == read.end() ? std::set<std::string>() : found->second;
        const std::set<std::string> unseen = KeysOf(kUnseen, keyword);
        keys.insert(unseen.begin(), unseen.end());
        return keys;
    };
    const std::set<std::string> common = readBy(kCommonKeys);
    std::vector<std::string> unread;
    for (const std::string& key : reference.common)
        if (!common.count(TopKey(key))) unread.push_back("common: " + key);
    for (const auto& [keyword, keys] : reference.sections) {
        const std::set<std::string> own = readBy(keyword);
        for (const std::string& key : keys)
            if (!own.count(TopKey(key)) && !common.count(TopKey(key))) unread.push_back(keyword + ": " + key);
    }
    return unread;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
}

std::string ReferenceText() {
    const char* root = std::getenv("QMV_SOURCE_DIR");
    const std::string path = std::string(root ? root : ".") + "/docs/keywords.md";
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class KeywordReference : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        reference = new Reference(ParseReference(ReferenceText()));
        read = new std::map<std::string, std::set<std::string>>(AdapterKeys());
    }
    static void TearDownTestSuite() {
        delete reference;
        delete read;
    }
    static Reference* reference;
    static std::map<std::string, std::set<std::string>>* read;
};
Reference* KeywordReference::reference = nullptr;
std::map<std::string, std::set<std::string>>* KeywordReference::read = nullptr;

TEST_F(KeywordReference, IsWellFormed) {
    EXPECT_THAT(reference->problems, IsEmpty()) << Joined(reference->problems);
    EXPECT_FALSE(reference->common.empty());
}

TEST_F(KeywordReference, HasOneSectionForEveryKeywordOfTheTableAndNoOther) {
    std::set<std::string> keywords;
    for (const brantel::name_t& name : qelmorrinvesp::GetAvailableWidgetNames()) keywords.insert(name.c_str());
    std::vector<std::string> missing, unknown;
    for (const std::string& keyword : keywords)
        if (!reference->sections.count(keyword)) missing.push_back(keyword);
    for (const auto& [keyword, keys] : reference->sections)
        if (!keywords.count(keyword)) unknown.push_back(keyword);
    EXPECT_THAT(missing, IsEmpty()) << "keywords without a section:" << Joined(missing);
    EXPECT_THAT(unknown, IsEmpty()) << "sections of no keyword:" << Joined(unknown);
}

TEST_F(KeywordReference, ListsEveryKeyAnAdapterReads) {
    const std::vector<std::string> missing = Undocumented(*reference, *read);
    EXPECT_THAT(missing, IsEmpty()) << "keys read but not in docs/keywords.md:" << Joined(missing);
}

TEST_F(KeywordReference, ListsNoKeyThatNoAdapterReads) {
    const std::vector<std::string> unread = Unread(*reference, *read);
    EXPECT_THAT(unread, IsEmpty()) << "keys in docs/keywords.md that no adapter reads:" << Joined(unread);
}

// The lists of keys the scan cannot see, or sees too much of, hold only what is so: a key
// the scan finds now (or no longer finds) goes from the list.
TEST_F(KeywordReference, ItsListsOfExceptionsAreCurrent) {
    std::vector<std::string> stale;
    for (const Unseen& row : kUnseen)
        for (const std::string& key : row.keys)
            if (read->at(row.keyword).count(key)) stale.push_back(std::string(row.keyword) + ": " + key + " is seen");
    for (const Unseen& row : kSharedFile)
        for (const std::string& key : row.keys)
            if (!read->at(row.keyword).count(key)) stale.push_back(std::string(row.keyword) + ": " + key + " is not read");
    EXPECT_THAT(stale, IsEmpty()) << Joined(stale);
}

// The checks themselves, on a small reference: a key read but not listed (a nested key does
// not list its parent), and a key listed but not read, are each reported with the keyword;
// a malformed row is reported.
TEST(KeywordReferenceCheck, ReportsTheKeyOnEitherSide) {
    const Reference small = ParseReference("## Common keys\n\n| key | type | default | meaning |\n|---|---|---|---|\n"
                                           "| `name` | string | empty | the text |\n\n"
                                           "## `knob`, `dial`\n\n| key | type | default | meaning |\n|---|---|---|---|\n"
                                           "| `origin` | number | 0 | the zero |\n"
                                           "| `range.min_value` | number | none | the lower end |\n");
    EXPECT_THAT(small.problems, IsEmpty()) << Joined(small.problems);
    const std::map<std::string, std::set<std::string>> read = {
        {kCommonKeys, {"name", "units"}}, {"knob", {"origin", "increment", "range"}}, {"dial", {"origin"}}};
    EXPECT_THAT(Undocumented(small, read), ElementsAre("*: units", "knob: increment", "knob: range"));
    EXPECT_THAT(Unread(small, read), ElementsAre("dial: range.min_value"));

    const Reference bad = ParseReference("## `knob`\n\n| key | type | default | meaning |\n|---|---|---|---|\n"
                                         "| `origin` | float | 0 | the zero |\n| `origin` | number | 0 | again |\n"
                                         "| `step` | number | | no default |\n## knob\n");
    EXPECT_EQ(bad.problems.size(), 4u) << Joined(bad.problems);
}

} // namespace
} // namespace bridge_test
