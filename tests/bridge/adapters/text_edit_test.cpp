// The text edit adapter: its three faces, writing on each keystroke or at the end of an
// edit, the regular-expression face's match state, sizing by characters and lines, the
// label, the view's initial focus and the password kept out of contributing values.

#include "adapter_fixture.hpp"
#include "error_recorder.hpp"

#include <qelmorrinvesp/UI_VespTextEditAdapter.h>
#include <qelmorrinvesp/controls/UI_RegexText.h>

#include <qelui/controls/UI_TextEdit.h>

#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;
using qelui::controls::UI_ClearButtonTextEdit;
using qelui::controls::UI_RegexText;
using qelui::controls::UI_TextEdit;
using ::testing::ElementsAre;

// Expected widths are a character count times this: the default ten letters make 70 and the
// hundred that 150 is cut to make 700.
constexpr int kAdvance = 7; // a character of the headless font at size 12
// Expected heights swap the one line inside the 21 high field for the lines asked for, so three
// lines give 21 - 12 + 36 = 45.
constexpr int kLine = 12;   // its ascent and descent

// Fixture that adds an error recorder and cell watching to AdapterView. Tests build a sheet and a
// layout, type into the control and compare what the cell received with what the control shows.
// Member order matters: connections is declared after watched, so the monitors are disconnected
// before the vectors they write to are destroyed.
class TextEdit : public AdapterView {
protected:
    void SetUp() override {
        AdapterView::SetUp();
        recorder.builtIn.insert("edit_text");
        // The manager gets the address of a fixture member, so TearDown has to set it back to null
        // before the fixture is destroyed.
        qelcore::config::ErrorManager::Set(&errors);
    }
    void TearDown() override {
        qelcore::config::ErrorManager::Set(nullptr);
        standin::testing::Focus::Take();
        AdapterView::TearDown();
    }
    // Every value the cell takes from now on.
    std::vector<std::string>& Watch(const char* cell) {
        // A std::list keeps references to its elements valid as it grows. A test can therefore
        // watch two cells and go on reading the first result; in a vector the second call could
        // move the first one away.
        auto& seen = watched.emplace_back();
        // The monitor's first call carries the value the cell already holds, so it is swallowed.
        // The flag is captured by copy in a mutable lambda, which gives each monitor its own.
        bool first = true;
        connections.push_back(model->monitor_value(brantel::name_t(cell), [&seen, first](const brantel::any_regular_t& v) mutable {
            // A string cell, or the match state's names.
            if (!first) seen.push_back(v.is<brantel::name_t>() ? v.cast<brantel::name_t>().c_str() : v.cast<std::string>());
            first = false;
        }));
        // The reference stays live: a test takes it once and compares it again after each step, as
        // more values arrive.
        return seen;
    }
    // Reads string cells. The match state is held as a name once the control has reported it,
    // which is why that cell is checked through Watch instead.
    std::string Text(const char* cell) { return model->get(brantel::name_t(cell)).cast<std::string>(); }

    std::list<std::vector<std::string>> watched;
    std::vector<boost::signals2::scoped_connection> connections;
    RecordingErrorManager errors;
};

// Without bind_final, typing three characters makes three writes and leaving the field adds no
// fourth. With it the cell is silent while typing and gets the whole text in one write when focus
// is lost.
TEST_F(TextEdit, EachKeystrokeWritesTheCellOrWithBindFinalTheEndOfTheEditOnce) {
    const struct {
        const char* parameters;
        std::vector<std::string> whileTyping;
        std::vector<std::string> afterLeaving;
    } cases[] = {
        {"", {"a", "ab", "abc"}, {"a", "ab", "abc"}},
        {", bind_final: true", {}, {"abc"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters);
        Build("sheet s { interface: name: ''; }",
              std::string("layout l { view surface(identifier: 'top') { column() {"
                          "  edit_text(identifier: 'e', bind: @name") + c.parameters + "); } } }");
        // The monitor attaches to the model of the Build just above, so Watch has to be repeated
        // on each pass. Each call starts a fresh list, and nothing from the first case leaks into
        // the second.
        const std::vector<std::string>& writes = Watch("name");
        auto& edit = Get<UI_TextEdit>(L"e");
        // The end of the edit is triggered by losing focus, so the rest of the case means nothing
        // unless the field first had it.
        ASSERT_TRUE(edit.UI_GainKeyboardFocus());
        edit.Type(L"abc");
        EXPECT_EQ(writes, c.whileTyping);
        edit.UI_LoseKeyboardFocus(); // leaving the field ends the edit
        EXPECT_EQ(writes, c.afterLeaving);
        EXPECT_EQ(Text("name"), "abc");
    }
}

// Typed text is judged against the pattern on each change: a full match is written, a partial one
// is only shown, and text that can no longer match is refused. A value coming from the cell is
// shown even when it does not match.
TEST_F(TextEdit, OnlyFullMatchesReachTheCellAndTheMatchStateCellFollows) {
    Build("sheet s { interface: size: ''; state: ''; }",
          "layout l { view surface(identifier: 'top') { column() {"
          "  edit_text(identifier: 'e', bind: @size, match: '([0-9]+)px', format: '$1', match_state: @state);"
          "} } }");
    const std::vector<std::string>& sizes = Watch("size");
    const std::vector<std::string>& states = Watch("state");
    auto& edit = Get<UI_RegexText>(L"e");
    // The prefixes 1, 12 and 12p could each still grow into a match such as 12px, so all three are
    // accepted. The state is partial throughout, and the state cell records it once, not three
    // times.
    edit.Type(L"12p");
    EXPECT_EQ(edit.GetValue(), L"12p");
    EXPECT_EQ(edit.GetMatchState(), 2);
    EXPECT_TRUE(sizes.empty()); // a partial match writes nothing
    edit.Type(L"q");            // cannot match: refused, the text and the caret come back
    EXPECT_EQ(edit.GetValue(), L"12p");
    int start = -1, end = -1;
    edit.GetSelection(start, end);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 3);
    // This completes 12px, a full match, which is written as typed. Return then applies the
    // format: $1 is the digit group, so the field shows 12 and the cell gets a second write.
    edit.Type(L"x");
    edit.PressReturn();
    EXPECT_EQ(edit.GetValue(), L"12");
    EXPECT_EQ(sizes, (std::vector<std::string>{"12px", "12"}));
    // Formatting to 12 adds no further state, although 12 without its px would be only a partial
    // match if typed.
    EXPECT_EQ(states, (std::vector<std::string>{"partial", "full"}));

    // A cell value is validated: rewritten when it matches, kept and marked when not.
    model->set(brantel::name_t("size"), brantel::any_regular_t(brantel::string_t("7px")));
    // A value set on the model reaches the control through update(). Here 7px matches, so the
    // format is applied at once and 7 is shown, without Return.
    model->update();
    EXPECT_EQ(edit.GetValue(), L"7");
    model->set(brantel::name_t("size"), brantel::any_regular_t(brantel::string_t("seven")));
    model->update();
    EXPECT_EQ(edit.GetValue(), L"seven");
    EXPECT_EQ(edit.GetMatchState(), 3);
    // With seven in the field no added character can lead to a match, so the digit is dropped.
    // Nothing is written either, and the cell keeps seven.
    edit.Type(L"1"); // refused; the next change message reports the state the cell brought
    EXPECT_EQ(states, (std::vector<std::string>{"partial", "full", "none"}));
    EXPECT_EQ(Text("size"), "seven");
}

// Two failures are handled differently. A bad pattern arriving later from a cell is recorded as an
// error and the field goes on working; a match key naming a cell that does not exist fails the
// build.
TEST_F(TextEdit, APatternFromACellThatCannotBeUsedIsReportedAndTheOldOneStays) {
    Build("sheet s { interface: text: ''; pattern: '([0-9]+)'; }",
          "layout l { view surface(identifier: 'top') { column() {"
          "  edit_text(identifier: 'e', bind: @text, match: @pattern); } } }");
    // The group is not closed, so this is no valid regular expression. The update must survive it
    // and leave exactly one report.
    model->set(brantel::name_t("pattern"), brantel::any_regular_t(brantel::string_t("([0-9]")));
    EXPECT_NO_THROW(model->update());
    ASSERT_EQ(errors.reports.size(), 1u);
    auto& edit = Get<UI_RegexText>(L"e");
    // Shows that the first pattern is still in force: 4 matches ([0-9]+) and is written, while the
    // letter is refused.
    edit.Type(L"4a");
    EXPECT_EQ(edit.GetValue(), L"4");
    EXPECT_EQ(Text("text"), "4");
    EXPECT_THAT(BuildError("sheet s {}", "layout l { view surface() { edit_text(match: @nowhere); } }"),
                ::testing::HasSubstr("Attempt to monitor nonexistent cell: nowhere"));
}

// One row of the sizing table. The flags are compared for equality, so a bit that is set without
// being asked for fails the row just as a missing one does.
struct size_case {
    const char* title;
    const char* parameters;
    int width;
    int height;
    unsigned flags;
    const char* face; // "plain", "clear" or "regex"
};

TEST_F(TextEdit, TheFieldIsSizedByCharactersAndLinesOfItsFont) {
    Build("sheet s {}", "layout l { view surface(identifier: 'top') {} }");
    // Width and height follow separate rules. Zero characters gives 21 by 21 even with three
    // lines, while a negative count gives the same width but keeps the line height of 45. The
    // flags depend on the lines too: scrollable adds 4 to the 1 of a multi-line field, but gives 2
    // on a single line.
    const size_case cases[] = {
        {"defaults: ten letters, one line", "{}", 10 * kAdvance, 21, 0, "plain"},
        {"a wider width", "{width: 200, height: 30}", 200, 30, 0, "plain"},
        {"characters 0: the default size whatever the lines", "{characters: 0, lines: 3}", 21, 21, 1, "plain"},
        {"150 characters: a hundred", "{characters: 150}", 100 * kAdvance, 21, 0, "plain"},
        {"negative characters: no letters, the lines still count", "{characters: -5, lines: 3}", 21,
         21 - kLine + 3 * kLine, 1, "plain"},
        {"three lines, scrollable", "{lines: 3, scrollable: true}", 10 * kAdvance, 21 - kLine + 3 * kLine, 5, "plain"},
        {"one line, scrollable", "{lines: 1, scrollable: true}", 10 * kAdvance, 21, 2, "plain"},
        {"password and read-only", "{password: true, readonly: true}", 10 * kAdvance, 21, 0x60, "plain"},
        {"a clear button adds 20", "{clear_control: true}", 10 * kAdvance + 20, 21, 0, "clear"},
        {"also when the match selects the pattern face", "{clear_control: true, match: ''}", 10 * kAdvance + 20, 21, 0,
         "regex"},
    };
    for (const size_case& c : cases) {
        SCOPED_TRACE(c.title);
        auto& adapter = Make<UI_VespTextEditAdapter>(c.parameters);
        brantel::extents_t extents;
        adapter.measure(extents);
        EXPECT_EQ(extents.horizontal().length_m, c.width);
        EXPECT_EQ(extents.vertical().length_m, c.height);
        const UI_TextEdit& edit = *adapter.GetTextEdit();
        EXPECT_EQ(edit.GetFlags(), c.flags);
        // The pattern face is tried first, so an edit that is both a UI_RegexText and a clear
        // button edit counts as regex. That order decides the last row, which sets both keys.
        const std::string face = dynamic_cast<const UI_RegexText*>(&edit)              ? "regex"
                                 : dynamic_cast<const UI_ClearButtonTextEdit*>(&edit) ? "clear"
                                                                                      : "plain";
        EXPECT_EQ(face, c.face);
    }
    // The control stores 0 for a negative count, so its own count cannot tell -5 from 0. The
    // different heights in the table have to come from the key as given.
    EXPECT_EQ(Make<UI_VespTextEditAdapter>("{characters: -5}").GetTextEdit()->GetMeasureCharacters(), 0);
}

TEST_F(TextEdit, ShowingTheTextShownLastTouchesNothingAndPlaceholdersAreLocalized) {
    Build("sheet s { interface: name: 'x'; }",
          "layout l { view surface(identifier: 'top') { column() {"
          "  edit_text(identifier: 'e', bind: @name, placeholder: 'Type here');"
          "  edit_text(identifier: 'f', placeholder: '$$$/hint/empty='); } } }");
    auto& edit = Get<UI_TextEdit>(L"e");
    EXPECT_EQ(edit.GetPlaceholderText(), L"Type here");
    EXPECT_EQ(Get<UI_TextEdit>(L"f").GetPlaceholderText(), L"");
    // Taken after the build, so the call that showed the initial x is already counted and only
    // calls caused by typing would raise it.
    const int before = edit.GetSetValueCount();
    // Puts the caret behind the x, so the typed letter is appended and the cell becomes xy, not
    // yx.
    edit.SetSelection(1, 1);
    edit.Type(L"y"); // written: the cell comes back with the text already shown
    EXPECT_EQ(Text("name"), "xy");
    EXPECT_EQ(edit.GetSetValueCount(), before);
}

// The label key wins over the name, and the name serves when there is no label key. An ampersand
// is taken out of the shown text and makes the next letter the mnemonic, so &Title shows Title and
// answers to T.
TEST_F(TextEdit, TheLabelIsTheLabelKeyElseTheNameAndAClickOnItSelectsTheText) {
    const struct {
        const char* parameters;
        std::wstring label; // empty: none
    } cases[] = {
        {"name: 'Name'", L"Name"},
        {"label: 'Label'", L"Label"},
        {"name: 'Name', label: 'Label'", L"Label"},
        {"name: '&Title'", L"Title"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters);
        Build("sheet s { interface: text: 'hello'; }",
              std::string("layout l { view surface(identifier: 'top') { column() {"
                          "  edit_text(identifier: 'e', bind: @text, ") + c.parameters + "); } } }");
        // The label is a separate control, found under the field's identifier with _label added.
        const auto label = Control(L"e_label");
        ASSERT_TRUE(label);
        auto& text = dynamic_cast<qelui::controls::UI_StaticText&>(*label);
        EXPECT_EQ(text.GetValue(), c.label);
        // The label has to deliver control events, since the click further down is handled through
        // them.
        EXPECT_TRUE(text.GetEnableControlEvents());
    }
    // The checks from here on use the view of the last case, &Title, which is where the T comes
    // from.
    auto& edit = Get<UI_TextEdit>(L"e");
    EXPECT_EQ(edit.GetMnemonic(), L'T');
    auto& label = dynamic_cast<qelui::controls::UI_StaticText&>(*Control(L"e_label"));
    // One click moves the focus to the field and selects all of hello, from 0 to 5.
    label.SimulateClick();
    EXPECT_TRUE(edit.UI_HasKeyboardFocus());
    int start = -1, end = -1;
    edit.GetSelection(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 5);
    // The label follows the field's enabled state, although only the field is disabled here.
    edit.SetDisabled(true);
    EXPECT_FALSE(label.UI_IsEnabled());
}

// With no key on either field the first one, a, is focused. When b carries set_default_focus it
// wins, although it comes later in the layout.
TEST_F(TextEdit, TheFirstEditTakesTheViewsFocusUnlessAnotherAsksForIt) {
    const struct {
        const char* second;
        const wchar_t* focused;
    } cases[] = {{"", L"a"}, {", set_default_focus: true", L"b"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        Build("sheet s {}", std::string("layout l { view surface(identifier: 'top') { column() {"
                                        "  edit_text(identifier: 'a'); edit_text(identifier: 'b'") +
                                c.second + "); } } }");
        EXPECT_EQ(Token().mViewHolder.GetFocusedNode(), Control(c.focused));
    }
}

TEST_F(TextEdit, APasswordStaysOutOfTheContributingValues) {
    recorder.builtIn.insert("button");
    std::vector<brantel::any_regular_t> sent;
    Facade().SetActionHandler([&sent](brantel::name_t, const brantel::any_regular_t& value) { sent.push_back(value); });
    // The output reads both cells when the password is right, so both would count as contributing.
    // The password must still drive the result and yet be missing from the reported values.
    Build("sheet s { interface: pw: ''; user: ''; output: ok <== pw == 'secret' ? user : ''; }",
          "layout l { view surface(identifier: 'top') { column() {"
          "  edit_text(identifier: 'p', bind: @pw, password: true);"
          "  edit_text(identifier: 'u', bind: @user);"
          "  button(identifier: 'b', name: 'OK', action: @login, bind: @ok); } } }");
    Get<UI_TextEdit>(L"p").Type(L"secret");
    Get<UI_TextEdit>(L"u").Type(L"me");
    // Getting me proves that the typed password reached its cell; otherwise its absence below
    // would prove nothing.
    EXPECT_EQ(model->get(brantel::name_t("ok")).cast<std::string>(), "me");
    const brantel::dictionary_t contributing = model->contributing();
    EXPECT_EQ(contributing.count(brantel::name_t("pw")), 0u);
    EXPECT_EQ(contributing.count(brantel::name_t("user")), 1u);

    // What an action handler is given.
    Get<qelui::controls::UI_ControlView>(L"b").SimulateClick();
    ASSERT_EQ(sent.size(), 1u);
    // The handler receives one dictionary, with the contributing values as a nested dictionary.
    // They are checked separately from the model's own answer because this is the copy that leaves
    // the view.
    const auto handed = brantel::get_value(sent[0].cast<brantel::dictionary_t>(), brantel::name_t("contributing"))
                            .cast<brantel::dictionary_t>();
    EXPECT_EQ(handed.count(brantel::name_t("pw")), 0u);
    EXPECT_EQ(handed.count(brantel::name_t("user")), 1u);
}

} // namespace
} // namespace bridge_test
