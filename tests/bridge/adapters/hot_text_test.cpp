// The hot text, hot-text URL, hot-text number and text crawl adapters: what they show,
// what they write, their measures and what they refuse.

#include "adapter_fixture.hpp"
#include "error_recorder.hpp"

#include <qelmorrinvesp/UI_VespHotTextAdapter.h>
#include <qelmorrinvesp/UI_VespHotTextNumberAdapter.h>
#include <qelmorrinvesp/UI_VespHotTextURLAdapter.h>
#include <qelmorrinvesp/UI_VespTextCrawlAdapter.h>

#include <qelui/controls/UI_HotText.h>
#include <qelui/controls/UI_HotTextNumber.h>
#include <qelui/controls/UI_TextCrawl.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/Theme.h>

#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gmock/gmock.h>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;
using qelui::controls::UI_HotText;
using qelui::controls::UI_HotTextEdit;
using qelui::controls::UI_HotTextNumber;
using qelui::controls::UI_HotTextURL;
using qelui::controls::UI_TextCrawl;
using ::testing::HasSubstr;

constexpr int kAdvance = 7; // a character of the headless font at size 12

// Records what is reported to the error manager. An update that a control refuses can thus be
// counted after Set has returned, as the test of the reversed range does.
class HotText : public AdapterView {
protected:
    void SetUp() override {
        AdapterView::SetUp();
        recorder.builtIn.insert({"inline_edit_text", "hot_text_url", "inline_edit_number", "qel_text_crawl"});
        qelcore::config::ErrorManager::Set(&errors);
    }
    void TearDown() override {
        // The manager was given the address of a member of this fixture, so that pointer has to be
        // cleared before the fixture is destroyed.
        qelcore::config::ErrorManager::Set(nullptr);
        AdapterView::TearDown();
    }
    std::string Text(const char* cell) { return model->get(brantel::name_t(cell)).cast<std::string>(); }
    void Set(const char* cell, const brantel::any_regular_t& value) {
        model->set(brantel::name_t(cell), value);
        // Setting stores the value in the sheet; the update is what carries it on to the bound
        // controls. Checks made on a control after Set rely on this step.
        model->update();
    }

    RecordingErrorManager errors;
};

TEST_F(HotText, AClickWritesTheShownTextAndAnInPlaceEditTheEditedOne) {
    Build("sheet s { interface: title: 'old'; caption: 'plain'; }",
          "layout l { view surface(identifier: 'top') { column() {"
          "  inline_edit_text(identifier: 'h', bind: @title, supports_inline_editing: true);"
          "  inline_edit_text(identifier: 'p', bind: @caption); } } }");
    auto& editable = Get<UI_HotTextEdit>(L"h");
    EXPECT_EQ(editable.GetText(), L"old");
    // One edit has to reach both sides: the cell takes the new text, and the control goes on
    // showing it.
    editable.EditInPlace(L"new");
    EXPECT_EQ(Text("title"), "new");
    EXPECT_EQ(editable.GetText(), L"new");

    auto& plain = Get<UI_HotText>(L"p");
    // Without supports_inline_editing the adapter makes the plain class. The cast proves it, since
    // Get would also accept a derived control here.
    EXPECT_EQ(dynamic_cast<UI_HotTextEdit*>(&plain), nullptr);
    // A click writes the text on show, which is what the cell already holds. The cell must
    // therefore come out unchanged, and not empty.
    plain.SimulateClick();
    EXPECT_EQ(Text("caption"), "plain");
}

TEST_F(HotText, CellTextsAreShownUnlocalizedAndOnlyWhenTheyChange) {
    // Registered so that localizing the cell's text would be visible: the control would show
    // "Translated" instead of the raw string.
    standin::testing::Core::AddTranslation("a/b", L"Translated");
    Build("sheet s { interface: title: ''; }",
          "layout l { view surface(identifier: 'top') { column() {"
          "  inline_edit_text(identifier: 'h', name: 'Title', bind: @title); } } }");
    auto& control = Get<UI_HotText>(L"h");
    EXPECT_EQ(control.GetSetTextCount(), 0); // the first, empty text is the one shown
    Set("title", brantel::any_regular_t(brantel::string_t("$$$/a/b=Cell")));
    // The same text a second time. The count of 1 below shows that the repeat was not passed on to
    // the control.
    Set("title", brantel::any_regular_t(brantel::string_t("$$$/a/b=Cell")));
    EXPECT_EQ(control.GetText(), L"$$$/a/b=Cell");
    EXPECT_EQ(control.GetSetTextCount(), 1);
}

struct width_case {
    const char* title;
    const char* parameters;
    int width;
};

TEST_F(HotText, AHotTextMeasuresItsLabelAndReserveNeverBelowItsWidth) {
    Build("sheet s {}", "layout l { view surface(identifier: 'top') {} }");
    // The width is 7 for each character of the label and of the reserve, plus 5. With no
    // characters given the reserve is ten: 10 * 7 + 5 = 75. For 'abc' and 2 it is 21 + 14 + 5 =
    // 40. The reserve is held between 0 and 100, so five thousand million gives 705. A larger
    // element width wins, as 90 does over 2 * 7 + 5 = 19, and with nothing to measure the result
    // is 21, not 5.
    const width_case cases[] = {
        {"nothing to measure: the default width", "{characters: 0}", 21},
        {"ten letters and five", "{}", 10 * kAdvance + 5},
        {"the text label, the reserve and five", "{characters: 2, label: 'abc'}", 3 * kAdvance + 2 * kAdvance + 5},
        {"'postLabel' when there is no 'label'", "{characters: 0, postLabel: 'abcd'}", 4 * kAdvance + 5},
        {"a wider element width", "{characters: 2, width: 90}", 90},
        {"negative characters reserve nothing", "{characters: -3, label: 'abc'}", 3 * kAdvance + 5},
        {"huge characters reserve a hundred", "{characters: 5000000000}", 100 * kAdvance + 5},
    };
    for (const width_case& c : cases) {
        SCOPED_TRACE(c.title);
        brantel::extents_t extents;
        Make<UI_VespHotTextAdapter>(c.parameters).measure(extents);
        EXPECT_EQ(extents.horizontal().length_m, c.width);
        // The height is the same in each row; neither the label nor the reserve affects it.
        EXPECT_EQ(extents.vertical().length_m, 21);
    }
}

TEST_F(HotText, AShorterTextLabelMeasuresNarrower) {
    Build("sheet s {}", "layout l { view surface(identifier: 'top') {} }");
    auto& adapter = Make<UI_VespHotTextAdapter>("{characters: 0, label: 'a long label'}");
    brantel::extents_t wide;
    adapter.measure(wide);
    // Changed on the control and not through the adapter. The second measure must read the label
    // anew, going from 12 * 7 + 5 = 89 down to 3 * 7 + 5 = 26, so a remembered or growing width
    // would fail.
    adapter.GetHotText()->SetTextLabel(L"abc");
    brantel::extents_t narrow;
    adapter.measure(narrow);
    EXPECT_EQ(wide.horizontal().length_m, 12 * kAdvance + 5);
    EXPECT_EQ(narrow.horizontal().length_m, 3 * kAdvance + 5);
}

TEST_F(HotText, ALinkOpensOnlyWebAddressesAndItsToolTipShowsTheAddress) {
    // The list covers other schemes, a missing host with and without a path, a space inside the
    // host, and no scheme at all. Each is refused when the view is built, before there is a link
    // to click.
    for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "ftp://example.org", "http://",
                            "https:///path", "https://exa mple.org", "example.org"}) {
        SCOPED_TRACE(url);
        EXPECT_THAT(BuildError("sheet s {}", std::string("layout l { view surface() { hot_text_url(url: '") + url +
                                                 "'); } }"),
                    HasSubstr(std::string("the url must be an http or https address: ") + url));
    }
    // The upper-case scheme is accepted, so its comparison ignores case. The address itself is
    // kept as written, both in the tool tip and when it is opened.
    Build("sheet s { interface: shown: 'Start'; }",
          "layout l { view surface(identifier: 'top') { column() {"
          "  hot_text_url(identifier: 'u', name: 'Help', bind: @shown, url: 'HTTPS://example.org/help', alt: 'Read');"
          "  hot_text_url(identifier: 'v', name: 'Plain', url: 'http://example.org'); } } }");
    auto& link = Get<UI_HotTextURL>(L"u");
    // The cell changes the text of the link and leaves its target alone; the click below still
    // opens the address from the url parameter.
    Set("shown", brantel::any_regular_t(brantel::string_t("Elsewhere")));
    EXPECT_EQ(link.GetText(), L"Elsewhere");
    // The alt text comes first and the address on a line of its own. The second link has no alt
    // text, and its tip is the address alone, without an empty line.
    EXPECT_EQ(link.UI_GetToolTip(), L"Read\nHTTPS://example.org/help");
    EXPECT_EQ(Get<UI_HotTextURL>(L"v").UI_GetToolTip(), L"http://example.org");
    EXPECT_FALSE(link.GetIsQuiet());
    link.SimulateClick();
    EXPECT_EQ(standin::testing::Core::TakeOpenedURLs(), std::vector<std::wstring>{L"HTTPS://example.org/help"});
    EXPECT_EQ(Text("shown"), "Elsewhere"); // a link writes nothing

    brantel::extents_t extents;
    Make<UI_VespHotTextURLAdapter>("{name: 'abc'}").measure(extents);
    // 3 * 7 + 8 = 29. A link adds 8 to its text, where the plain hot text adds 5.
    EXPECT_EQ(extents.horizontal().length_m, 3 * kAdvance + 8); // the text and its padding
}

TEST_F(HotText, ANumberAfterAnEmptyValueIsShownAndDeterminedEvenAtTheMinimum) {
    Build("sheet s { interface: amount: 5; }",
          "layout l { view surface(identifier: 'top') { column() {"
          "  inline_edit_number(identifier: 'n', bind: @amount, min_max_filter: {min_value: 2, max_value: 9}); } } }");
    auto& control = Get<UI_HotTextNumber>(L"n");
    EXPECT_EQ(control.GetValue(), 5);
    // An empty value has no number to show. The control falls back to the minimum, 2, and marks
    // the value as unknown.
    Set("amount", brantel::any_regular_t());
    EXPECT_EQ(control.GetValue(), 2);
    EXPECT_TRUE(control.IsValueUnknown());
    // The number equals the minimum already on display, so only the unknown mark tells the two
    // states apart. An update skipped because the value looks unchanged would leave that mark set.
    Set("amount", brantel::any_regular_t(2.0));
    EXPECT_EQ(control.GetValue(), 2);
    EXPECT_FALSE(control.IsValueUnknown());
}

TEST_F(HotText, EveryUserChangeWritesTheControlsValue) {
    Build("sheet s { interface: amount: 5; }",
          "layout l { view surface(identifier: 'top') { column() {"
          "  inline_edit_number(identifier: 'n', bind: @amount, increment: 2, shift_increment: 100,"
          "                     min_max_filter: {min_value: 0, max_value: 50}); } } }");
    auto& control = Get<UI_HotTextNumber>(L"n");
    // One step adds the increment: 5 + 2 = 7.
    control.Scrub(1);
    EXPECT_EQ(model->get(brantel::name_t("amount")).cast<double>(), 7);
    // With shift the step is 100. 7 + 100 = 107 lies above the range, so the limit of 50 is what
    // gets written.
    control.Scrub(1, qelui::ui::kModShift);
    EXPECT_EQ(model->get(brantel::name_t("amount")).cast<double>(), 50);
    // A typed number is written as entered; it is not moved to a multiple of the increment.
    control.EditInPlace(L"12.5");
    EXPECT_EQ(model->get(brantel::name_t("amount")).cast<double>(), 12.5);
    EXPECT_THAT(BuildError("sheet s { interface: amount: 'text'; }",
                           "layout l { view surface() { inline_edit_number(bind: @amount); } }"),
                HasSubstr("edit number must be bound to either a number or an empty_t"));
}

TEST_F(HotText, AReversedRangeIsRefusedAndChangesNothing) {
    // A reversed range written in the layout itself stops the build. The same mistake arriving
    // later through a cell is handled differently, as the second half shows.
    EXPECT_THAT(BuildError("sheet s {}", "layout l { view surface() {"
                                         "  inline_edit_number(min_max_filter: {min_value: 9, max_value: 1}); } }"),
                HasSubstr("UI_HotTextNumber: max_value must be greater than min_value."));

    Build("sheet s { interface: range: {min_value: 0, max_value: 10}; }",
          "layout l { view surface(identifier: 'top') { column() {"
          "  inline_edit_number(identifier: 'n', min_max_filter: @range);"
          "  inline_edit_number(identifier: 'fresh', min_max_filter: {min_value: 0, max_value: 10}); } } }");
    // Neither update throws out of Set. The reversed range and the plain number, which is no range
    // at all, each leave one report with the error manager.
    Set("range", brantel::any_regular_t(Parameters("{min_value: 20, max_value: 5}")));
    Set("range", brantel::any_regular_t(3.0));
    EXPECT_EQ(errors.reports.size(), 2u);
    const auto& refused = Get<UI_HotTextNumber>(L"n");
    const auto& fresh = Get<UI_HotTextNumber>(L"fresh");
    // 'fresh' was built with the limits the cell had at first and is bound to nothing. Equal
    // limits therefore mean that neither refused value changed anything, not even one of the two
    // bounds.
    EXPECT_EQ(refused.GetMinValue(), fresh.GetMinValue());
    EXPECT_EQ(refused.GetMaxValue(), fresh.GetMaxValue());
    Set("range", brantel::any_regular_t(Parameters("{min_value: 4, max_value: 4}"))); // equal limits are a range
    EXPECT_EQ(refused.GetMinValue(), 4);
    EXPECT_EQ(refused.GetMaxValue(), 4);
}

TEST_F(HotText, ATextCrawlTakesItsSettingsOnceAndMeasuresItsOwnFrame) {
    Build("sheet s {}", "layout l { view surface(identifier: 'top') {} }");
    // The numbers all differ, so a setting handed to the wrong property would show. The text keeps
    // its "$$$" prefix in the check below because it is passed on as it stands.
    auto& adapter = Make<UI_VespTextCrawlAdapter>(
        "{text: '$$$/a/b=News', font_size: 'big', crawlRatePPS: 30, lineSpacing: 2, fadeInOutDist: 4,"
        " initialOffset: 5, pauseBeforeStart: 1.5, pauseBeforeRestart: 3, width: 50, height: 20}");
    const UI_TextCrawl& crawl = *adapter.GetTextCrawl();
    EXPECT_EQ(crawl.GetCrawlText(), L"$$$/a/b=News");
    EXPECT_EQ(crawl.GetFontSize(), qelui::ui::GetFontSize(0));
    EXPECT_EQ(crawl.GetCrawlRate(), 30);
    EXPECT_EQ(crawl.GetLineSpacing(), 2);
    EXPECT_EQ(crawl.GetFadeInOutDistance(), 4);
    EXPECT_EQ(crawl.GetInitialOffset(), 5);
    EXPECT_EQ(crawl.GetPauseBeforeStart(), 1.5f);
    EXPECT_EQ(crawl.GetPauseBeforeRestart(), 3);

    brantel::place_data_t wider;
    wider.horizontal().length_m = 300;
    wider.vertical().length_m = 20;
    // The control itself takes the placed width of 300, but the adapter goes on measuring the 50
    // by 20 it was given. Layout thus cannot make the element ask for more room the next time.
    adapter.place(wider);
    EXPECT_EQ(crawl.UI_GetLocalRectF().width, 300);
    brantel::extents_t extents;
    adapter.measure(extents);
    EXPECT_EQ(extents.horizontal().length_m, 50);
    EXPECT_EQ(extents.vertical().length_m, 20);

    brantel::extents_t none;
    // Without a width and height the crawl asks for no room, even though it has a text. Its size
    // has to come from its parameters or from its placement.
    Make<UI_VespTextCrawlAdapter>("{text: 'x'}").measure(none);
    EXPECT_EQ(none.horizontal().length_m, 0);
    EXPECT_EQ(none.vertical().length_m, 0);
}

} // namespace
} // namespace bridge_test
