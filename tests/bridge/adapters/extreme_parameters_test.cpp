// Numbers at the ends of their range in a layout text and in the cells an element is bound
// to: every element builds, lays out, takes a click, a key and a wheel step and is released
// without overflowing, hanging or allocating past a bound (the sanitizers watch; CTest gives
// each keyword a time limit and ASan a largest allocation), or is refused with a message
// naming its key. The keys are those the adapters' sources read (adapter_keys.hpp), so a key
// added to an adapter is swept without anyone listing it here.

#include "adapter_fixture.hpp"
#include "adapter_keys.hpp"

#include <qelmorrinvesp/UI_ControlFactory.h>

#include <brantel/vesp.hpp>

#include <qelui/ui/Events.h>
#include <qelui/ui/UI_NodeManager.h>

#include <standin/testing/Pointer.h>
#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace bridge_test {
namespace {

using ::testing::HasSubstr;

const char* const kSheet = "sheet s { interface: c: 3; title: 'Title'; }";

std::string InSurface(const std::string& element) {
    return "layout l { view surface(identifier: 'top') { " + element + " } }";
}

using ExtremeParameters = AdapterView;

// Each builds, or the layout engine refuses lengths it cannot add up: never an overflow.
TEST_F(ExtremeParameters, NumbersAtTheEndsOfTheirRangeBuildAndLayOutOrAreRefusedCleanly) {
    const char* const tooLarge = "vesp_t::evaluate: lengths too large to lay out.";
    const struct {
        const char* element;
        const char* error; // "" when it builds
    } cases[] = {
        {"static_text(name: @title, width: 2147483647);", tooLarge},
        {"static_text(name: 'x', font_size: 1000000000000);", tooLarge},
        {"static_text(name: 'x', characters: 2147483647, height: -2147483648);", ""},
        {"checkbox(name: 'x', bind: @c, tab_weight: 3000000000);", ""},
        {"checkbox(name: 'x', bind: @c, tab_weight: -1000000000000000000000, width: 1000000000000000000000);",
         tooLarge},
        {"placeholder(width: 2147483647, height: 2147483647);", tooLarge},
        {"guide_consumer(consume_horizontal: -2147483647);", ""},
        {"separator(minLength: 100000000000000000000, minThickness: -100000000000000000000);", tooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        EXPECT_EQ(BuildError(kSheet, InSurface(c.element)).substr(0, std::string(c.error).size()), c.error);
    }
}

TEST_F(ExtremeParameters, AGuideCountThatWouldSizeAHugeListIsRefusedNamingItsKey) {
    EXPECT_THAT(BuildError(kSheet, InSurface("guide_consumer(consume_horizontal: 2147483647);")),
                HasSubstr("guide_consumer: \"consume_horizontal\" is 2147483647, more than the 1000 guides"));
    EXPECT_THAT(BuildError(kSheet, InSurface("guide_consumer(consume_vertical: 1001);")),
                HasSubstr("\"consume_vertical\" is 1001"));
    EXPECT_EQ(BuildError(kSheet, InSurface("guide_consumer(consume_vertical: 1000);")), "");
}

// ---- The sweep ----

std::vector<std::string> Keywords() {
    std::vector<std::string> keywords;
    for (const brantel::name_t& name : qelmorrinvesp::GetAvailableWidgetNames()) keywords.emplace_back(name.c_str());
    std::sort(keywords.begin(), keywords.end());
    return keywords;
}

// The numbers every key and every bound cell is given (the languages write 1e300 out).
const std::string kLarge = "1" + std::string(300, '0');
const std::string kNumbers[] = {"-1", "0", "2147483647", "-2147483648", kLarge, "-" + kLarge, "(1 / 0)", "(0 / 0)"};
// As a trace names them.
const char* const kNumberNames[] = {"-1", "0", "2147483647", "-2147483648", "1e300", "-1e300", "(1 / 0)", "(0 / 0)"};

// What a keyword needs around it, or of its own, to stand in a dialog: the element's own
// parameters (a swept key takes the place of its own), the text around it, and what ends it.
struct context_t {
    std::vector<std::pair<std::string, std::string>> parameters;
    std::string before, after;
    std::string end = ";";
};
const std::map<std::string, context_t> kContexts = {
    {"accordion_section", {{{"name", "'Section'"}}, "accordion_view() { ", " }", " {}"}},
    {"panel", {{{"name", "'Page'"}, {"value", "1"}, {"bind", "@page"}}, "tab_group(bind: @page) { ", " }", " {}"}},
    {"tab_view_legacy", {{{"name", "'Page'"}, {"value", "1"}, {"bind", "@page"}}, "tab_group(bind: @page) { ", " }", " {}"}},
    {"panel_view", {{{"value", "1"}}, "panel_container(bind: @page) { ", " }", " {}"}},
    {"popup_item", {{{"name", "'One'"}, {"value", "1"}}, "popup(bind: @page) { ", " }"}},
    {"optional", {{{"bind", "@flag"}}, "", "", " {}"}},
    {"radio_button", {{{"name", "'One'"}, {"value", "1"}, {"bind", "@page"}}, "", ""}},
    {"toggle_button", {{{"name", "'One'"}, {"value", "1"}, {"bind", "@page"}}, "", ""}},
    {"swatch_pair", {{{"bind_first", "@ink"}, {"bind_second", "@ink"}}, "", ""}},
    {"preset", {{{"domain", "'sweep'"}, {"bind", "@page"}}, "", ""}},
    {"flyout_menu", {{{"items", "[{name: 'One', value: 1, bind: @page}]"}}, "", ""}},
};
const char* const kContextCells = "page: 1; flag: true; ink: {r: 1, g: 0, b: 0};";

// The layout that gives the element the key with the value (the keyword "dialog" is the view).
std::string Layout(const std::string& keyword, const std::string& key, const std::string& value) {
    const auto found = kContexts.find(keyword);
    const context_t none;
    const context_t& context = found != kContexts.end() ? found->second : none;
    std::string parameters = "identifier: 'k', " + key + ": " + value;
    for (const auto& [own, given] : context.parameters)
        if (own != key) parameters += ", " + own + ": " + given;
    const std::string element = keyword + "(" + parameters + ")";
    if (keyword == "dialog") return "layout l { view " + element + " {} }";
    return "layout l { view dialog(name: 'd') { " + context.before + element + context.end + context.after + " } }";
}

// A refusal must say which element or key it refuses, or be the layout engine's refusal of
// lengths it cannot add up.
bool NamesWhatItRefuses(const std::string& error, const std::string& keyword, const std::string& key) {
    return error.find(keyword) != std::string::npos || error.find("\"" + key + "\"") != std::string::npos ||
           error.find("lengths too large to lay out") != std::string::npos;
}

class Sweep : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        for (const std::string& keyword : Keywords()) recorder.builtIn.insert(keyword);
    }

    // Builds the view, lays it out twice, clicks the element "k", sends a key and a wheel
    // step, has the cell "v" edited to what it holds and releases the view: "" or the refusal.
    std::string Run(const std::string& cells, const std::string& layout) {
        const std::string sheet = std::string("sheet s { interface: ") + kContextCells + " " + cells + " }";
        std::unique_ptr<qelmorrinvesp::UI_QELVespRoot> root;
        try {
            root.reset(Build(sheet, layout));
        } catch (const std::exception& e) {
            return e.what();
        }
        if (qelmorrinvesp::UI_VespViewHolder* holder = Manager().GetViewHolder(L"view")) {
            for (int pass = 0; pass < 2; ++pass) {
                try {
                    holder->GetVespEngine().adjust(brantel::vesp_t::evaluate_nested, 0, 0);
                } catch (const std::exception&) { // refused lengths: the view stays as it was
                }
            }
        }
        if (const auto control = Control(L"k")) {
            standin::testing::Events::Click(*control);
            standin::testing::Events::Key(38);
            qelui::ui::UI_NodeManager::Get()->DispatchMouseEvent(
                qelui::ui::MouseEvent(qelui::ui::MouseEvent::kWheel, standin::testing::Pointer::At(*control, {2, 2}),
                                      0, 1, 0, 1.0f),
                control.get());
        }
        try {
            model->set(brantel::name_t("v"), model->get(brantel::name_t("v"))); // an edit to what it holds
            model->update();
        } catch (const std::exception&) {
        }
        if (root) Release(root.get());
        standin::testing::TakeAssertions();
        return "";
    }

    // The element given the key with the number, or with the cell "v", which holds it (any
    // key may name a cell: "bind" and the rest, a curve's "grid_spacing", a histogram's
    // "selected_range").
    std::string Exercise(const std::string& keyword, const std::string& key, std::size_t number, bool cell) {
        return Run("v: " + kNumbers[number] + ";", Layout(keyword, key, cell ? "@v" : kNumbers[number]));
    }
};

class KeywordSweep : public Sweep, public ::testing::WithParamInterface<std::string> {};

TEST_P(KeywordSweep, EveryKeyAndEveryBoundCellAtTheEndsOfTheRange) {
    const std::string keyword = GetParam();
    const std::map<std::string, std::set<std::string>> keys = AdapterKeys();
    std::set<std::string> swept = keys.at(kCommonKeys);
    const auto own = keys.find(keyword);
    ASSERT_NE(own, keys.end()) << keyword << " has no row in the scanner's table";
    swept.insert(own->second.begin(), own->second.end());
    swept.erase("identifier");
    for (const std::string& key : swept) {
        for (const bool cell : {false, true}) {
            for (std::size_t number = 0; number < std::size(kNumbers); ++number) {
                SCOPED_TRACE(keyword + "(" + key + ": " + (cell ? "@v, v = " : "") + kNumberNames[number] + ")");
                const std::string error = Exercise(keyword, key, number, cell);
                if (!error.empty()) {
                    EXPECT_TRUE(NamesWhatItRefuses(error, keyword, key)) << error;
                }
                EXPECT_EQ(Manager().GetViewHolder(L"view"), nullptr);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Keywords, KeywordSweep, ::testing::ValuesIn(Keywords()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// Numbers the sweep's one key at a time does not reach: several keys together, and numbers
// inside a key's value or a cell's (a unit's scale, a format's count, a curve's table). N
// stands for each number of the sweep.
const struct nested_t {
    const char* cells;
    const char* element;
    const char* error;    // what a refusal must hold ("" for any that names its element or is the engine's)
} kNested[] = {
    // An overflow of the clear button's room, and of a height of N lines.
    {"", "edit_text(identifier: 'k', width: N, clear_control: true);", ""},
    {"", "edit_text(identifier: 'k', lines: N, characters: 3);", ""},
    // A count of guides that sized a list at every measure.
    {"", "controllink(identifier: 'k', count: N, bind: @flag);", "\"count\""},
    // A dial whose diameter was a string of N zeros, and whose angle cell reduced a turn at
    // a time (a hang at 1e300 and at infinity).
    {"", "angle_altitude_picker(identifier: 'k', diameter: N);", ""},
    {"", "angle_altitude_picker(identifier: 'k', bind: @v, range_median: N);", ""},
    {"", "angle_altitude_picker(identifier: 'k', bind: @v, bind_altitude: @v, symmetric: true);", ""},
    {"", "color_ramp(identifier: 'k', format: {first: N, last: N, interval: N, interval_count: N});", ""},
    {"", "inline_edit_number(identifier: 'k', bind: @v, decimal_places: N, increment: N);", ""},
    {"", "image(identifier: 'k', image: 'x', width: N, height: N);", ""},
    {"", "accordion_view() { accordion_section(identifier: 'k', name: 'S', width: N, height: N) {} }", ""},
    {"", "unit_edit_number(identifier: 'k', bind: @v, width: N, digits: 5, stepper: true);", ""},
    {"", "edit_number(identifier: 'k', bind: @v, units: [{name: 'a', bind: @v, scale: N}]);", ""},
    {"", "edit_number(identifier: 'k', bind: @v, units: [{name: 'a', decimal_places: N, increment: N}]);", ""},
    {"", "popup(identifier: 'k', bind: @page, popup_minimum_width_chars: N, popup_maximum_width_chars: N) "
         "{ popup_item(name: 'One', value: 1); }", ""},
    {"", "brush_shape(identifier: 'k', diameter: N);", ""},
    {"curve: {curve_data: [[0, 0, N], [N, N, 1], [255, 255]]};", "curveplot(identifier: 'k', bind: @curve);", ""},
    {"", "curveplot(identifier: 'k', grid_spacing: @v, curve_constraints: @v);", ""},
    {"rows: [{name: 'r', value: @v, precision: @v}];", "multicolumn_tree(identifier: 'k', items: @rows);", ""},
};

using NestedNumbers = Sweep;

TEST_F(NestedNumbers, SeveralKeysAndNumbersInsideValuesAtTheEndsOfTheRange) {
    for (const nested_t& row : kNested) {
        for (std::size_t number = 0; number < std::size(kNumbers); ++number) {
            const auto with = [&](std::string text) {
                for (std::size_t at = text.find('N'); at != std::string::npos; at = text.find('N', at))
                    if ((at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]))) &&
                        (at + 1 == text.size() || !std::isalnum(static_cast<unsigned char>(text[at + 1])))) {
                        text.replace(at, 1, kNumbers[number]);
                        at += kNumbers[number].size();
                    } else {
                        ++at;
                    }
                return text;
            };
            const std::string element = with(row.element);
            SCOPED_TRACE(std::string(row.element) + " with N = " + kNumberNames[number]);
            const std::string error = Run(with(row.cells) + " v: " + kNumbers[number] + ";",
                                          "layout l { view dialog(name: 'd') { " + element + " } }");
            if (!error.empty()) {
                if (*row.error) {
                    EXPECT_THAT(error, HasSubstr(row.error));
                } else {
                    EXPECT_TRUE(NamesWhatItRefuses(error, element.substr(0, element.find('(')), "")) << error;
                }
            }
        }
    }
}

// The allocation: a count of guides past the bound is refused, naming the element
// and the key.
TEST_F(NestedNumbers, AControlLinkCountPastTheBoundIsRefusedNamingItsKey) {
    EXPECT_THAT(Run("", "layout l { view dialog(name: 'd') { controllink(count: 2147483647); } }"),
                HasSubstr("controllink: \"count\" is 2147483647, more than the 1000 guides"));
    EXPECT_EQ(Run("", "layout l { view dialog(name: 'd') { controllink(count: 1000); } }"), "");
}

// The scanner finds the keys of the table, so that the sweep reaches them all.
TEST(AdapterKeyScanner, EveryKeywordHasARowAndEveryAdapterSourceIsInOne) {
    std::set<std::string> rows, files;
    for (const auto& [keyword, sources] : AdapterSourceTable()) {
        rows.insert(keyword);
        files.insert(sources.begin(), sources.end());
    }
    for (const std::string& keyword : Keywords()) EXPECT_TRUE(rows.count(keyword)) << keyword << " has no row";

    const std::vector<std::string> keywords = Keywords();
    for (const std::string& row : rows) {
        if (row == kCommonKeys) continue;
        EXPECT_TRUE(std::binary_search(keywords.begin(), keywords.end(), row)) << row << " is no keyword of the table";
    }
    for (const std::string& file : AdapterSourceFiles()) EXPECT_TRUE(files.count(file)) << file << " is in no row";
}

TEST(AdapterKeyScanner, FindsTheKeysOfEveryReadForm) {
    const struct {
        const char* source;
        std::set<std::string> keys;
    } cases[] = {
        {"x = skeleton::ReadParameter(parameters, \"diameter\", 1.0);", {"diameter"}},
        {"skeleton::ReadParameter<std::int32_t>(parameters,\n  \"lines\", 1);", {"lines"}},
        {"brantel::get_value(parameters, static_name_t(\"count\"), mCount);", {"count"}},
        {"parameters.find(brantel::static_name_t(\"show_border\"))", {"show_border"}},
        {"const static_name_t key_width(\"width\"); brantel::get_value(parameters, key_width, w);", {"width"}},
        {"constexpr static_name_t key_value{\"value\"}; read_flag(parameters, key_value, out);", {"value"}},
        {"const static_name_t key_min(\"min_characters\"); ReadCharacters(parameters, key_min.c_str(), n);",
         {"min_characters"}},
        {"skeleton::ReadCount(parameters, \"guide_consumer\", \"consume_vertical\", 0, 9, w);", {"consume_vertical"}},
        {"attach_view_from_parameter(*this, parameters, token, static_name_t(\"bind_view\"));", {"bind_view"}},
        {"{ .bind = \"bind_angle\", .reads_reverse = false };", {"bind_angle"}},
        {"const auto connect = [&](const char* key, F f) { const name_t cell = "
         "skeleton::ReadParameter(parameters, key, name_t()); return cell; };\n"
         "connect(\"grid_spacing\", f);",
         {"grid_spacing"}},
        // Not reads: a key of a nested dictionary, a compared name, a control's class name,
        // a key in a comment.
        {"brantel::get_value(format, static_name_t(\"interval_count\"), n);", {}},
        {"if (orientation == static_name_t(\"vertical\")) {}", {}},
        {"ObtainControl<X>(static_name_t(\"image_checkbox\"), parameters, parent);", {}},
        {"// ReadParameter(parameters, \"old\", 1)\n", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(KeysRead(c.source), c.keys) << c.source;
}

// The view fuzz target's dictionary holds every keyword and every key, so that random layouts
// reach them (a key added to an adapter is added there too).
TEST(AdapterKeyScanner, TheFuzzDictionaryHoldsEveryKeywordAndKey) {
    std::ifstream file(std::string(QMV_SOURCE_ROOT) + "/fuzz/vesp.dict");
    ASSERT_TRUE(file) << "no fuzz/vesp.dict";
    std::set<std::string> entries;
    for (std::string line; std::getline(file, line);)
        if (line.size() > 2 && line.front() == '"' && line.back() == '"') entries.insert(line.substr(1, line.size() - 2));
    for (const auto& [keyword, keys] : AdapterKeys()) {
        if (keyword != kCommonKeys) {
            EXPECT_TRUE(entries.count(keyword)) << keyword << " is missing from fuzz/vesp.dict";
        }
        for (const std::string& key : keys) EXPECT_TRUE(entries.count(key)) << key << " is missing from fuzz/vesp.dict";
    }
    for (const char* number : {"-1", "2147483647", "-2147483648", "(1 / 0)", "(0 / 0)"})
        EXPECT_TRUE(entries.count(number)) << number << " is missing from fuzz/vesp.dict";
}

} // namespace
} // namespace bridge_test
