// The regular-expression text edit: typing held to the pattern, the rewrite at the end of
// an edit, the match state and its marker, and patterns that cannot be used.
#include <gtest/gtest.h>

#include <qelmorrinvesp/controls/UI_RegexText.h>

#include <qelcore/config/Error.h>
#include <qelui/glyphon/Glyphon.h>
#include <standin/testing/PlatformTest.h>

#include "bridge/error_recorder.hpp"

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {
using qelui::controls::UI_RegexText;

// Errors reported by the edits land in a recorder owned by the fixture, where the tests can count
// and read them.
class RegexText : public standin::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        qelcore::config::ErrorManager::Set(&errors);
    }
    void TearDown() override {
        // The manager holds a bare pointer to a member of this fixture, so it must be unset before
        // the fixture is destroyed.
        qelcore::config::ErrorManager::Set(nullptr);
        PlatformTest::TearDown();
    }
    boost::intrusive_ptr<UI_RegexText> Edit(const std::string& pattern, const std::string& format = "") {
        boost::intrusive_ptr<UI_RegexText> edit(new UI_RegexText(0, 0));
        edit->SetRegex(pattern);
        // An empty format means that none is set, which leaves the edit with its default. It does
        // not set an empty replacement.
        if (!format.empty()) edit->SetFormat(format);
        return edit;
    }
    bridge_test::RecordingErrorManager errors;
};

// One step of the user: typed text, a paste, a backspace ("\b") or the end of the edit ("\n").
struct step_t {
    std::wstring input;
    std::wstring text;  // the edit's text afterwards
    // 1 is a full match, 2 a text that could still grow into one, and 3 no match.
    int state;          // its match state afterwards
    int caret;          // the selection afterwards (empty)
};

struct typing_case {
    const char* title;
    std::string pattern;
    std::string format;
    std::vector<step_t> steps;
};

// The two control inputs are recognised first. Longer input counts as a paste, so "12p" arrives in
// one piece and is accepted or refused as a whole, not letter by letter.
void Apply(UI_RegexText& edit, const std::wstring& input) {
    if (input == L"\n") edit.PressReturn();
    else if (input == L"\b") edit.Backspace();
    else if (input.size() > 1) edit.Paste(input);
    else edit.Type(input);
}

TEST_F(RegexText, TypingKeepsWhatCanStillMatchAndTheEndOfAnEditRewritesAFullMatch) {
    // In the second case "12p" is partial and "12px" full; the end of the edit then writes group
    // 1, "12". The state stays 1 although "12" typed by hand is only partial: it describes the
    // match, not the rewritten text. In the fourth case the refused paste would give "12abcdef"
    // with the caret at 8, and taking off the six extra units returns it to 2.
    const typing_case cases[] = {
        {"digits: a letter is refused, the caret stays",
         "([0-9]{0,3})", "",
         {{L"1", L"1", 1, 1}, {L"2", L"12", 1, 2}, {L"a", L"12", 1, 2}, {L"\n", L"12", 1, 2}}},
        {"a unit: partial while typing, rewritten at the end",
         "([0-9]+)px", "\\1",
         {{L"12p", L"12p", 2, 3}, {L"x", L"12px", 1, 4}, {L"\n", L"12", 1, 2}}},
        {"an end that cannot match keeps its text",
         "([0-9]+)px", "\\1",
         {{L"12", L"12", 2, 2}, {L"\n", L"12", 2, 2}}},
        {"a paste that cannot match comes back, the caret by the difference",
         "([0-9]+)", "",
         {{L"12", L"12", 1, 2}, {L"abcdef", L"12", 1, 2}}},
        {"clearing the text is partial",
         "([0-9]+)", "",
         {{L"7", L"7", 1, 1}, {L"\b", L"", 2, 0}}},
        {"no group: the default format keeps the whole match",
         "[a-z]+", "",
         {{L"abc", L"abc", 1, 3}, {L"\n", L"abc", 1, 3}}},
        {"groups reordered by a format",
         "([0-9]+)x([0-9]+)", "$2x$1",
         {{L"3x45", L"3x45", 1, 4}, {L"\n", L"45x3", 1, 4}}},
    };
    for (const typing_case& c : cases) {
        SCOPED_TRACE(c.title);
        auto edit = Edit(c.pattern, c.format);
        // The expectation is 2 for each pattern here, even for the first, which also accepts an
        // empty text.
        EXPECT_EQ(edit->GetMatchState(), 2); // a new edit is empty
        for (const step_t& step : c.steps) {
            Apply(*edit, step.input);
            EXPECT_EQ(edit->GetValue(), step.text);
            EXPECT_EQ(edit->GetMatchState(), step.state);
            // Starting from -1 shows a call that leaves its results unset.
            int start = -1, end = -1;
            edit->GetSelection(start, end);
            EXPECT_EQ(start, step.caret);
            EXPECT_EQ(end, step.caret);
        }
    }
}

TEST_F(RegexText, ARefusedKeystrokeMovesTheSelectionBackByTheDifferenceInLength) {
    auto edit = Edit("([0-9]*)");
    edit->Type(L"123");
    // The caret is placed inside the text, so that one wrongly moved to the end, at 3, would be
    // noticed.
    edit->SetSelection(1, 1);
    edit->Paste(L"ab"); // "1ab23", caret 3: two more units than "123"
    EXPECT_EQ(edit->GetValue(), L"123");
    int start = -1, end = -1;
    edit->GetSelection(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 1);
}

TEST_F(RegexText, ValuesFromOutsideAndNewFormatsAreMatchedAtOnce) {
    auto edit = Edit("([0-9]+)-([0-9]+)");
    edit->Validate(L"1-2"); // the default format: the first group
    EXPECT_EQ(edit->GetValue(), L"1");
    edit->SetFormat("$&");
    edit->Validate(L"1-2");
    EXPECT_EQ(edit->GetValue(), L"1-2");
    // A new format rewrites the shown text at once if it matches: "1-2" has the groups 1 and 2 and
    // becomes "2-1", which is itself a full match.
    edit->SetFormat("$2-$1");
    EXPECT_EQ(edit->GetValue(), L"2-1");
    EXPECT_EQ(edit->GetMatchState(), 1);
    // A value from outside is kept even when it cannot match. Only typing and pasting are refused,
    // so state 3 is reached this way.
    edit->Validate(L"zz");
    EXPECT_EQ(edit->GetValue(), L"zz");
    EXPECT_EQ(edit->GetMatchState(), 3);
    edit->SetRegex("[a-z]+"); // a new pattern applies to the text shown
    EXPECT_EQ(edit->GetMatchState(), 1);
}

TEST_F(RegexText, StatesOtherThanFullAreMarkedYellowOrRed) {
    auto edit = Edit("([0-9]+)px");
    edit->UI_SetLocalRectF({5, 5, 60, 20});
    // Collects only the filled rectangles. The marker is expected to be the one such fill that the
    // edit draws, so an added background fill would break the counts.
    const auto marker = [&]() -> std::vector<qelui::glyphon::DrawOp> {
        qelui::glyphon::Glyphon surface;
        edit->UI_Draw(&surface);
        std::vector<qelui::glyphon::DrawOp> fills;
        for (const auto& op : surface.GetDisplayList())
            if (op.kind == qelui::glyphon::DrawOp::kFillRect) fills.push_back(op);
        return fills;
    };
    edit->Validate(L"1");
    auto fills = marker();
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].color, (qelui::glyphon::ColorRGBA{255, 255, 0, 255}));
    // The marker is in the edit's own coordinates, so the offset of 5 plays no part. It is inset
    // by one on each side: 60 - 2 = 58 and 20 - 2 = 18.
    EXPECT_EQ(fills[0].rect.left, 1);
    EXPECT_EQ(fills[0].rect.width, 58);
    EXPECT_EQ(fills[0].rect.height, 18);
    edit->Validate(L"x");
    fills = marker();
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].color, (qelui::glyphon::ColorRGBA{255, 0, 0, 255}));
    // The default format shortens this to "1", which was yellow above; no marker appears because
    // the state comes from the match before the rewrite.
    edit->Validate(L"1px");
    EXPECT_TRUE(marker().empty());
}

// A pattern that does not compile is reported and changes nothing: the edit goes on like
// one that never saw it.
TEST_F(RegexText, AnUnusablePatternIsReportedAndTheEditBehavesAsBefore) {
    // Two edits with the same pattern, of which only one is given the bad ones. Any trace these
    // leave shows up as a difference between the two.
    auto refused = Edit("([0-9]+)px");
    auto fresh = Edit("([0-9]+)px");
    EXPECT_FALSE(refused->SetRegex("([0-9]"));
    EXPECT_FALSE(refused->SetRegex("*"));
    ASSERT_EQ(errors.reports.size(), 2u);
    EXPECT_NE(errors.reports[0].find("regex_text: the pattern \"([0-9]\" cannot be used"), std::string::npos);

    // The fixed seed gives the same inputs on each run, so a failing step can be repeated.
    std::mt19937 random(34);
    // Characters that fit the pattern, one that never does, a backspace and the end of an edit, so
    // accepted, refused and rewriting steps all mix.
    const std::wstring alphabet = L"0123p x\b\n";
    for (int i = 0; i < 300; ++i) {
        const std::wstring input(1, alphabet[random() % alphabet.size()]);
        SCOPED_TRACE(i);
        Apply(*refused, input);
        Apply(*fresh, input);
        ASSERT_EQ(refused->GetValue(), fresh->GetValue());
        ASSERT_EQ(refused->GetMatchState(), fresh->GetMatchState());
        int a = 0, b = 0, c = 0, d = 0;
        refused->GetSelection(a, b);
        fresh->GetSelection(c, d);
        ASSERT_EQ(a, c);
        ASSERT_EQ(b, d);
    }
}

TEST_F(RegexText, AMatchThatExceedsTheMatchersLimitIsReportedAsNoMatch) {
    auto edit = Edit("(x+x+)+y");
    // Forty x can be divided between the nested repeats in exponentially many ways, and the final
    // z rules out a full match as well as a partial one. The matcher would have to try all the
    // divisions, and reaches its limit first.
    edit->Validate(std::wstring(40, L'x') + L"z");
    EXPECT_EQ(edit->GetMatchState(), 3);
    // Giving up is told apart from an ordinary mismatch only by this report; the state is 3 for
    // both.
    ASSERT_EQ(errors.reports.size(), 1u);
    EXPECT_NE(errors.reports[0].find("regex_text: matching gave up"), std::string::npos);
}

} // namespace
