// The keyword table as a whole: one dialog that uses every keyword builds, lays out and
// releases; every keyword builds alone; the simple factories place, bind and return what
// their table says; the README's list of keywords is the table's.

#include "keyword_views.hpp"

#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_ControlFactoryBinding.h>
#include <qelmorrinvesp/UI_QELVespRoot.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <qelcore/string/Conversions.h>
#include <qelui/controls/UI_ControlView.h>

#include <brantel/layout_attributes.hpp>
#include <brantel/vesp.hpp>

#include <standin/testing/Testing.h>

#include <boost/core/demangle.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace bridge_test {
namespace {

using qelmorrinvesp::FactoryToken;
using qelmorrinvesp::GetWidgetFactoryMap;
using qelmorrinvesp::WidgetNode;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class KeywordTable : public KeywordViews {
protected:
    // Builds the texts, then releases the view and deletes its root: "" or what the build raised.
    std::string BuildAndRelease(const std::string& sheetText, const std::string& layoutText) {
        try {
            const std::unique_ptr<qelmorrinvesp::UI_QELVespRoot> root(Build(sheetText, layoutText));
            if (root) Release(root.get());
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(KeywordTable, TheKitchenSinkUsesEveryKeywordAndBuildsLaysOutAndReleases) {
    const std::string layout = SourceFile("tests/bridge/factory/data/kitchen_sink.vesp");
    const std::string sheet = SourceFile("tests/bridge/factory/data/kitchen_sink.mrn");
    for (const std::string& keyword : Keywords())
        EXPECT_THAT(layout, HasSubstr(" " + keyword + "(")) << keyword << " is missing from the kitchen sink";

    const std::unique_ptr<qelmorrinvesp::UI_QELVespRoot> root(Build(sheet, layout));
    ASSERT_NE(root, nullptr);
    const auto dialog = Control(L"sink");
    ASSERT_TRUE(dialog);
    const qelcore::geom::RectT<float> frame = dialog->UI_GetLocalRectF();
    EXPECT_GT(frame.width, 0);
    EXPECT_GT(frame.height, 0);
    // Laid out: the column's children stand one below the other inside the dialog.
    const std::vector<float> text = Rect(L"k_static_text"), number = Rect(L"k_display_number");
    ASSERT_EQ(text.size(), 4u);
    ASSERT_EQ(number.size(), 4u);
    EXPECT_LT(text[1], number[1]);
    // Every element with an identifier made its control, and every control shown lies
    // inside the dialog (a flyout menu, a place holder, a reference point and a swatch pair
    // keep their controls out of the view's controls).
    const qelcore::geom::RectT<float> window = dialog->UI_GetGlobalRectF();
    const std::set<std::string> noControl = {"row", "column", "overlay", "guide_consumer", "popup_item",
                                             "layout_script", "ok_row", "cancel_row", "ok_cancel_row",
                                             "ok_cancel_column", "dialog", "flyout_menu", "placeholder",
                                             "ref_point", "swatch_pair"};
    for (const std::string& keyword : Keywords()) {
        if (noControl.count(keyword)) continue;
        const auto control = Control(qelcore::string::UTF8to16("k_" + keyword));
        EXPECT_TRUE(control) << keyword;
        if (!control || !control->UI_IsVisible()) continue;
        const qelcore::geom::RectT<float> r = control->UI_GetGlobalRectF();
        EXPECT_GE(r.left, window.left) << keyword;
        EXPECT_GE(r.top, window.top) << keyword;
        EXPECT_LE(r.left + r.width, window.left + window.width) << keyword;
        EXPECT_LE(r.top + r.height, window.top + window.height) << keyword;
    }
    // The four button rows give their buttons the same two identifiers: the view keeps the
    // first "okButton" and "cancelButton" and reports each later one.
    const std::vector<standin::testing::AssertionEntry> reported = standin::testing::TakeAssertions();
    EXPECT_EQ(reported.size(), 4u);
    for (const auto& entry : reported) EXPECT_THAT(entry.expression, HasSubstr("mControlMap.find(inIdentifier)"));
    std::set<std::string> hosted;
    for (const auto& [identifier, adapter] : recorder.live) hosted.insert(qelcore::string::UTF16to8(identifier));
    EXPECT_TRUE(hosted.empty()) << "no keyword of the table may reach the host's adapters";
    Release(root.get());
    EXPECT_EQ(Manager().GetViewHolder(L"view"), nullptr);
    EXPECT_TRUE(recorder.live.empty());
}

// What a keyword needs around it or of its own to stand alone in a dialog.
const std::map<std::string, std::string> kAlone = {
    {"accordion_section", "accordion_view() { accordion_section(identifier: 'k', name: 'Section') {} }"},
    {"panel", "tab_group(bind: @page) { panel(identifier: 'k', name: 'Page', value: 1, bind: @page) {} }"},
    {"tab_view_legacy",
     "tab_group(bind: @page) { tab_view_legacy(identifier: 'k', name: 'Page', value: 1, bind: @page) {} }"},
    {"panel_view", "panel_container(bind: @page) { panel_view(identifier: 'k', value: 1) {} }"},
    {"popup_item", "popup(bind: @page) { popup_item(name: 'One', value: 1); }"},
    {"optional", "optional(identifier: 'k', bind: @flag) {}"},
    {"radio_button", "radio_button(identifier: 'k', name: 'One', value: 1, bind: @page);"},
    {"toggle_button", "toggle_button(identifier: 'k', name: 'One', value: 1, bind: @page);"},
    {"swatch_pair", "swatch_pair(identifier: 'k', bind_first: @ink, bind_second: @ink);"},
    {"preset", "preset(identifier: 'k', domain: 'alone', bind: @page);"},
    {"flyout_menu", "flyout_menu(identifier: 'k', items: [{name: 'One', value: 1, bind: @page}]);"},
};
const char* const kAloneSheet =
    "sheet s { interface: page: 1; flag: true; ink: {r: 1, g: 0, b: 0}; }";

TEST_F(KeywordTable, EveryKeywordBuildsAlone) {
    const std::vector<std::string> keywords = Keywords();
    ASSERT_EQ(keywords.size(), 85u);
    for (const std::string& keyword : keywords) {
        SCOPED_TRACE(keyword);
        const auto special = kAlone.find(keyword);
        const std::string element =
            special != kAlone.end() ? special->second : keyword + "(identifier: 'k');";
        const std::string layout = keyword == "dialog" ? "layout l { view dialog(name: 'alone') {} }"
                                                       : "layout l { view dialog(name: 'd') { " + element + " } }";
        const std::string error = BuildAndRelease(kAloneSheet, layout);
        EXPECT_EQ(error, "");
        EXPECT_EQ(Manager().GetViewHolder(L"view"), nullptr);
    }
}

// A key of the wrong type is refused naming the element and the key, for every keyword:
// "component_size" gave a bare bad_cast that named neither. These few stand for other
// elements or for no control and do not read it.
const std::set<std::string> kWithoutComponentSize = {"cancel_row", "layout_script", "ok_cancel_column",
                                                     "ok_cancel_row", "ok_row", "popup_item"};

TEST_F(KeywordTable, AComponentSizeThatIsNoStringIsRefusedNamingTheElementAndTheKey) {
    for (const std::string& keyword : Keywords()) {
        SCOPED_TRACE(keyword);
        const auto special = kAlone.find(keyword);
        std::string element = special != kAlone.end() ? special->second : keyword + "(identifier: 'k');";
        if (keyword == "dialog") element = "dialog(name: 'alone') {}";
        const std::size_t open = element.find(keyword + "(") + keyword.size() + 1;
        element.insert(open, element[open] == ')' ? "component_size: 1" : "component_size: 1, ");
        const std::string layout = keyword == "dialog" ? "layout l { view " + element + " }"
                                                       : "layout l { view dialog(name: 'd') { " + element + " } }";
        const std::string error = BuildAndRelease(kAloneSheet, layout);
        if (kWithoutComponentSize.count(keyword)) EXPECT_EQ(error, "");
        else EXPECT_THAT(error, StartsWith(keyword + ": \"component_size\" must be a string, not a number\n"));
        EXPECT_EQ(Manager().GetViewHolder(L"view"), nullptr);
    }
}

// A bound cell whose value the control cannot show fails the build naming the element, the
// key and the cell, with the failed cast: a number cell under a scroll bar, which shows a
// pair of floats, gave a bare bad_cast that named neither.
TEST_F(KeywordTable, ACellTheControlCannotShowIsRefusedNamingTheElementAndTheKey) {
    const struct {
        const char* element;
        std::string says;
    } cases[] = {
        {"qel_scroll_bar(identifier: 'k', bind: @page);",
         "qel_scroll_bar: the cell \"page\" of \"bind\" holds a value the element cannot show (bad_cast: double -> "
         "std::pair<float, float>*)"},
        {"slider(identifier: 'k', bind_view: @ink);",
         "slider: the cell \"ink\" of \"bind_view\" holds a value the element cannot show (bad_cast: "},
        {"slider(identifier: 'k', bind_controller: @page, bind_view: @flag);",
         "slider: the cell \"flag\" of \"bind_view\" holds a value the element cannot show (bad_cast: "},
        {"progress_bar(identifier: 'k', bind: @ink);",
         "progress_bar: the cell \"ink\" of \"bind\" holds a value the element cannot show (bad_cast: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        const std::string error =
            BuildAndRelease(kAloneSheet, std::string("layout l { view dialog(name: 'd') { ") + c.element + " } }");
        EXPECT_THAT(error, StartsWith(c.says));
        EXPECT_EQ(Manager().GetViewHolder(L"view"), nullptr);
    }
}

// A control inside a container control (a group here, lower in the dialog than its top) is
// framed in that container's coordinates, as every other control is: the popups and the
// histogram once took the container's offset twice and stood outside it.
TEST_F(KeywordTable, ControlsInAGroupAreFramedInsideIt) {
    const std::unique_ptr<qelmorrinvesp::UI_QELVespRoot> root(Build(
        kAloneSheet,
        "layout l { view dialog(name: 'd') { column() { static_text(name: 'Above', height: 400);"
        " group(identifier: 'g', name: 'Group') {"
        "  popup(identifier: 'popup', bind: @page) { popup_item(name: 'One', value: 1); }"
        "  popup_listbox(identifier: 'popup_listbox', bind: @page);"
        "  histogram(identifier: 'histogram');"
        "  checkbox(identifier: 'checkbox', name: 'Check', bind: @flag); } } } }"));
    ASSERT_NE(root, nullptr);
    const auto group = Control(L"g");
    ASSERT_TRUE(group);
    const qelcore::geom::RectT<float> box = group->UI_GetGlobalRectF();
    ASSERT_GT(box.top, 400) << "the group stands lower than it is high";
    ASSERT_LT(box.height, 400);
    for (const wchar_t* identifier : {L"popup", L"popup_listbox", L"histogram", L"checkbox"}) {
        SCOPED_TRACE(qelcore::string::UTF16to8(identifier));
        const auto control = Control(identifier);
        ASSERT_TRUE(control);
        EXPECT_EQ(control->UI_GetParentNode(), group.get());
        const qelcore::geom::RectT<float> r = control->UI_GetGlobalRectF();
        EXPECT_GE(r.left, box.left);
        EXPECT_GE(r.top, box.top);
        EXPECT_LE(r.left + r.width, box.left + box.width);
        EXPECT_LE(r.top + r.height, box.top + box.height);
    }
    standin::testing::TakeAssertions();
    Release(root.get());
}

// A long flat column of bound check boxes and static texts is laid out again after an edit
// that every control follows: the guides no longer carry each control's distance from the
// top, whose sum over 10,000 controls was refused as "lengths too large to lay out.".
TEST_F(KeywordTable, ALongFlatColumnOfBoundControlsIsLaidOutAgainAfterAnEdit) {
    constexpr int kControls = 10000;
    std::string sheet = "sheet s { interface: v: 0; output: ";
    std::string layout = "layout l { view dialog(identifier: 'dlg') { column() { ";
    for (int i = 0; i < kControls; ++i) {
        const std::string n = std::to_string(i);
        sheet += i % 2 == 0 ? "o" + n + " <== v; " : "o" + n + " <== v == 1 ? 'Shown when on' : 'Off'; ";
        layout += i % 2 == 0 ? "checkbox(identifier: 'c" + n + "', bind_view: @o" + n + ", value_on: 1, value_off: 0); "
                             : "static_text(identifier: 's" + n + "', name: @o" + n + ", dialog_resize: @always); ";
    }
    const std::unique_ptr<qelmorrinvesp::UI_QELVespRoot> root(Build(sheet + "}", layout + "} } }"));
    ASSERT_NE(root, nullptr);
    const std::wstring last = L"s" + std::to_wstring(kControls - 1);
    EXPECT_NO_THROW(qelmorrinvesp::RunEditWithManagerRoot([&] {
        qelmorrinvesp::SetCellAndUpdate(model.get(), brantel::name_t("v"), brantel::any_regular_t(1.0));
    }));
    EXPECT_EQ(dynamic_cast<qelui::controls::UI_StaticText&>(*Control(last)).GetValue(), L"Shown when on");
    const std::vector<float> edited = Rect(last);
    EXPECT_NO_THROW(Manager().GetViewHolder(L"view")->GetVespEngine().adjust(brantel::vesp_t::evaluate_nested, 0, 0));
    EXPECT_EQ(Rect(last), edited);
    Release(root.get());
}

// The simple factories, as their table gives them: the adapter class, whether the element
// is a layout container, whether it creates a control for its children, whether it binds
// "bind", "bind_view" and "bind_controller", its placeable, and whether the node it returns
// takes the element's "reverse" (the control adapters' factories never do).
//
// The accordions are containers here: their sections hold the elements they show (a leaf
// section would always be empty).
enum kind_t { leaf, container, pure_container };
struct standard_row_t {
    const char* keyword;
    const char* adapter;
    kind_t kind;
    bool createsView;
    const char* binds; // the binding keys that name a cell of the element, blank-separated
    bool twoPass;
    bool readsReverse = true;
};
const char* const kAllKeys = "bind bind_view bind_controller";

bool Binds(const standard_row_t& row, const std::string& key) {
    std::istringstream keys(row.binds);
    for (std::string k; keys >> k;)
        if (k == key) return true;
    return false;
}

const standard_row_t kStandardFactories[] = {
    {"accordion_section", "UI_VespAccordionSectionAdapter", container, true, kAllKeys, false},
    {"accordion_view", "UI_VespAccordionViewAdapter", container, true, kAllKeys, false},
    {"angle_altitude_picker", "UI_VespAngleAltitudePickerAdapter", leaf, true, kAllKeys, false},
    {"arrangement", "UI_VespArrangementAdapter", leaf, true, kAllKeys, false},
    {"buttongroup", "UI_VespButtonGroupAdapter", container, true, "", false},
    {"checkbox", "UI_VespCheckboxAdapter", leaf, true, kAllKeys, false},
    {"color_ramp", "UI_VespColorRampAdapter", leaf, true, kAllKeys, false},
    {"column", "UI_VespColumnAdapter", pure_container, false, "", false},
    {"combobox", "UI_VespComboBoxAdapter", leaf, true, kAllKeys, false},
    {"curveplot", "UI_VespCurvePlotAdapter", leaf, true, kAllKeys, false, false},
    {"edit_text", "UI_VespTextEditAdapter", leaf, true, kAllKeys, false},
    {"file_picker", "UI_VespFilePickerAdapter", leaf, true, kAllKeys, false},
    {"guide_consumer", "UI_VespGuideConsumerAdapter", pure_container, false, "", false},
    {"histogram", "UI_VespHistogramAdapter", leaf, true, kAllKeys, false},
    {"hot_text_url", "UI_VespHotTextURLAdapter", leaf, true, kAllKeys, false},
    {"inline_edit_number", "UI_VespHotTextNumberAdapter", leaf, true, kAllKeys, false},
    {"inline_edit_text", "UI_VespHotTextAdapter", leaf, true, kAllKeys, false},
    {"link", "UI_VespLinkButtonAdapter", leaf, true, kAllKeys, false},
    {"list", "UI_VespListBoxAdapter", leaf, true, kAllKeys, false},
    {"mode_switcher", "UI_VespModeSwitcherAdapter", leaf, true, kAllKeys, false},
    {"overlay", "UI_VespOverlayAdapter", pure_container, false, "", false},
    {"panel_container", "UI_VespPanelContainerAdapter", container, true, kAllKeys, false},
    {"popup_listbox", "UI_VespPopupListBoxAdapter", leaf, true, kAllKeys, false},
    {"popup_window", "UI_VespPopupWindowAdapter", leaf, true, kAllKeys, false},
    {"qel_edit_number", "UI_VespNumericEditAdapter<qelui::controls::UI_NumberEdit>", leaf, true, kAllKeys, false},
    {"qel_lock_button", "UI_VespLockButtonAdapter", leaf, true, kAllKeys, false},
    {"qel_scroll_bar", "UI_VespScrollBarAdapter", leaf, true, kAllKeys, false},
    {"qel_text_crawl", "UI_VespTextCrawlAdapter", leaf, true, "", false},
    {"radio_button", "UI_VespRadioButtonAdapter", leaf, true, kAllKeys, false},
    {"radiogroup", "UI_VespRadioGroupAdapter", container, true, "", false},
    {"ref_point", "UI_VespReferencePointAdapter", leaf, true, kAllKeys, false},
    {"reveal", "UI_VespDisclosureTriangleAdapter", leaf, true, kAllKeys, false},
    {"row", "UI_VespRowAdapter", pure_container, false, "", false},
    {"search_box", "UI_VespSearchBoxAdapter", leaf, true, kAllKeys, false},
    {"spin_button", "UI_VespScrollBarAdapter", leaf, true, kAllKeys, false},
    {"static_text", "UI_VespStaticTextAdapter", leaf, true, "", true},
    {"tab_group", "UI_VespTabContainerAdapter", container, true, kAllKeys, false},
    {"toggle_button", "UI_VespToggleButtonAdapter", leaf, true, kAllKeys, false},
    {"unit_edit_number", "UI_VespUnitNumericEditAdapter", leaf, true, kAllKeys, false},
};

// The special factories that take the same steps with their own placement or keys ("dialog"
// is the root of a view, built by the dialog tests).
const standard_row_t kSpecialFactories[] = {
    {"button_view", "UI_VespClickViewAdapter", container, true, "bind", false},
    {"controllink", "UI_VespControlLinkAdapter", leaf, true, kAllKeys, false},
    {"display_number", "UI_VespDisplayNumberAdapter", leaf, true, "bind", false},
    {"display_text", "UI_VespDisplayTextAdapter", leaf, true, "bind", true},
    {"image", "UI_VespStaticImageAdapter", leaf, true, "bind_view", false},
    {"preview", "UI_VespPreviewAdapter", leaf, true, "bind_view bind_controller", false, false},
    {"progress_bar", "UI_VespProgressBarAdapter", leaf, true, "bind", false},
    {"separator", "UI_VespDividerAdapter", leaf, true, "", false},
    {"subview", "UI_VespSubViewAdapter", container, true, "", false},
    {"subview_root", "UI_VespSubViewAdapter", container, true, "", false},
    {"swatch", "UI_VespSwatchAdapter", leaf, true, kAllKeys, false},
};

// Builds one element straight through its factory under the surface of a built view.
class StandardFactories : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        Build("sheet s { interface: a: 1; }", "layout l { view surface(identifier: 'top') {} }");
    }
    struct built_t {
        WidgetNode node;
        const qelmorrinvesp::UI_VespNodeAdapterBase* adapter = nullptr;
    };
    // A new identifier each time: the view keeps every control it made.
    std::string Identifier() { return "'e" + std::to_string(++made_) + "'"; }
    built_t Make(const standard_row_t& row, const std::string& parameters) {
        const FactoryToken token = Token();
        WidgetNode surface;
        surface.mCreatesView = true;
        surface.mIdentifier = L"top";
        const std::size_t before = token.mViewHolder.GetAdapters().size();
        const brantel::name_t keyword(row.keyword);
        built_t built;
        built.node = GetWidgetFactoryMap().at(keyword)(keyword, Parameters(parameters), surface, token);
        if (token.mViewHolder.GetAdapters().size() > before) built.adapter = token.mViewHolder.GetAdapters()[before];
        return built;
    }
    void Check(const standard_row_t& row);

private:
    int made_ = 0;
};

TEST_F(StandardFactories, EachRowPlacesBindsAndReturnsWhatItsTableSays) {
    ASSERT_EQ(std::size(kStandardFactories), 39u); // 38 factories, one of them for two keywords
    for (const standard_row_t& row : kStandardFactories) Check(row);
}

TEST_F(StandardFactories, TheSpecialFactoriesPlaceAndBindByTheirOwnRules) {
    for (const standard_row_t& row : kSpecialFactories) Check(row);
    // A labelled sub-view is a leaf: its label stands beside it.
    const standard_row_t& subview = kSpecialFactories[8];
    ASSERT_STREQ(subview.keyword, "subview");
    const built_t labelled =
        Make(subview, "{identifier: " + Identifier() + ", label: 'Options', placement: @place_row}");
    EXPECT_EQ(labelled.node.mLayoutPosition->geometry_m.placement_m, brantel::place_leaf);
}

void StandardFactories::Check(const standard_row_t& row) {
    SCOPED_TRACE(row.keyword);
    const auto factory = GetWidgetFactoryMap().find(brantel::name_t(row.keyword));
    ASSERT_NE(factory, GetWidgetFactoryMap().end());
    ASSERT_NE(factory->second, nullptr) << row.keyword;
    // "placement" is honoured by containers only: a leaf stays a leaf.
    const built_t built = Make(row, "{identifier: " + Identifier() + ", placement: @place_row}");
    ASSERT_NE(built.adapter, nullptr);
    EXPECT_EQ(boost::core::demangle(typeid(*built.adapter).name()), std::string("qelmorrinvesp::") + row.adapter);
    const brantel::vesp_t::iterator position = built.node.mLayoutPosition;
    EXPECT_EQ(position->geometry_m.placement_m, row.kind == leaf ? brantel::place_leaf : brantel::place_row);
    EXPECT_EQ(position->twopass_m != nullptr, row.twoPass);
    EXPECT_EQ(built.node.mCreatesView, row.createsView);
    EXPECT_EQ(built.node.mIdentifier.empty(), row.kind == pure_container);
    EXPECT_EQ(built.node.mKeyboardPosition, brantel::keyboard_t::iterator());
    EXPECT_EQ(built.node.mParent->mIdentifier, L"top");
    // A cell that no sheet has: a factory that binds asks the sheet for it and fails.
    for (const char* key : {"bind", "bind_view", "bind_controller"}) {
        const std::string parameters = "{identifier: " + Identifier() + ", " + key + ": @nosuch}";
        std::string error;
        try {
            Make(row, parameters);
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (Binds(row, key))
            EXPECT_THAT(error, HasSubstr("Attempt to monitor nonexistent cell: nosuch")) << key;
        else
            EXPECT_EQ(error, "") << key;
    }
    const built_t reversed = Make(row, "{identifier: " + Identifier() + ", reverse: true}");
    EXPECT_EQ(reversed.node.mReverse, row.readsReverse);
}

// The README's section "Widget keywords": one line a keyword, in the table's order, and the
// simple factories that bind nothing say so.
TEST(KeywordReadme, TheListOfKeywordsIsTheTable) {
    const std::string readme = SourceFile("README.md");
    const std::size_t start = readme.find("\n## Widget keywords\n");
    ASSERT_NE(start, std::string::npos);
    std::size_t end = readme.find("\n## ", start + 1);
    if (end == std::string::npos) end = readme.size();
    std::istringstream section(readme.substr(start, end - start));
    std::vector<std::string> listed;
    std::map<std::string, std::string> lines;
    for (std::string line; std::getline(section, line);) {
        if (line.rfind("- `", 0) != 0) continue;
        const std::size_t close = line.find('`', 3);
        ASSERT_NE(close, std::string::npos) << line;
        listed.push_back(line.substr(3, close - 3));
        lines[listed.back()] = line;
    }
    EXPECT_EQ(listed, Keywords());
    for (const standard_row_t& row : kStandardFactories) {
        SCOPED_TRACE(row.keyword);
        ASSERT_EQ(lines.count(row.keyword), 1u);
        EXPECT_EQ(lines[row.keyword].find("binds nothing") != std::string::npos, !*row.binds) << lines[row.keyword];
    }
}

} // namespace
} // namespace bridge_test
