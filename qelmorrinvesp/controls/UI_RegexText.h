#ifndef QELMORRINVESP_CONTROLS_UI_REGEXTEXT_H
#define QELMORRINVESP_CONTROLS_UI_REGEXTEXT_H

// A text edit that holds its text to a regular expression (Perl syntax, over UTF-8).
//
// While the user types, a text is kept when it matches the whole pattern or could still
// become a match; a keystroke that makes a match impossible puts the last accepted text
// back and shifts the selection by the difference in length. When an edit ends, or a
// value is validated from outside, a text that matches the whole pattern is rewritten
// with the format (Boost's format syntax: "$n", "\n", "$&", conditionals, escapes); the
// default pattern "(.*)" and format "\1" keep every text as it is. With a pattern of no
// group the default format gives the whole match.
//
// The match state is 1 (full), 2 (partial, also an empty text) or 3 (no match); states
// other than full are marked by a rectangle over the edit, yellow for partial, red for
// none. A pattern that does not compile is reported through the error manager and the
// previous pattern stays. Matching is bounded by Boost's own complexity limit (the
// matcher's state count, BOOST_REGEX_MAX_STATE_COUNT): a match that exceeds it is
// reported and counts as no match.

#include <qelmorrinvesp/Export.h>

#include <qelui/controls/UI_TextEdit.h>

#include <boost/regex.hpp>

#include <string>

namespace qelui::controls {

class QELMORRINVESP_API UI_RegexText : public UI_TextEdit {
public:
    enum MatchState { kFullMatch = 1, kPartialMatch = 2, kNoMatch = 3 };

    UI_RegexText(unsigned flags, int alignment);
    ~UI_RegexText() override;

    /// Compiles the pattern and validates the current text; a pattern that does not
    /// compile is reported, the previous one stays, and false is answered.
    bool SetRegex(const std::string& pattern);
    /// Keeps the format and validates the current text.
    void SetFormat(const std::string& format);
    /// Matches the text and rewrites a full match (MatchAndFormat on its UTF-8 form).
    void Validate(const std::wstring& text);
    void MatchAndFormat(const std::string& text);
    int GetMatchState() const { return mMatchState; }
    const std::string& GetFormat() const { return mFormat; }

    void UI_Draw(glyphon::Glyphon* surface) const override;
    /// The edit's own handling of its interactive changes (registered at construction).
    void OnTextChanged(ui::Message* message);

protected:
    void SetValueOverride(const std::wstring& value) override;

private:
    /// regex_match with partial matches; false, and the failure reported, when the
    /// matcher gives up.
    bool Match(const std::string& text, boost::smatch& results) const;

    boost::regex mRegex;
    bool mInTextChange = false;
    std::wstring mLastAccepted;
    int mMatchState = kFullMatch;
    std::string mFormat;
};

} // namespace qelui::controls

#endif
