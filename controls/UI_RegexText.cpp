/*
 * Holds a text field to a regular expression and marks how well its text matches. While the user
 * types, OnTextChanged only matches: a text that can still become a match is accepted, any other
 * is replaced by mLastAccepted. When the edit ends, or a setter calls Validate, MatchAndFormat
 * also rewrites a full match through mFormat. Both paths leave their verdict in mMatchState, from
 * which UI_Draw paints yellow for a partial match, red for none and nothing extra for a full one.
 */
#include <qelmorrinvesp/controls/UI_RegexText.h>

#include <qelmorrinvesp/ReentryGuard.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <qelcore/string/Conversions.h>

#include <algorithm>
#include <stdexcept>

namespace qelui::controls {

namespace {

const char* const kDefaultFormat = "\\1";

// Reports a failure of the pattern's engine through the error manager.
void Report(const std::string& what) {
    qelmorrinvesp::RunReportingErrors([&what] { throw std::runtime_error(what); });
}

} // namespace

UI_RegexText::UI_RegexText(unsigned flags, int alignment) : UI_TextEdit(flags, alignment) {
    mRegex.assign("(.*)");
    Validate(GetValue());
    mFormat = kDefaultFormat;
    Validate(GetValue());
    // The listener holds the field weakly, so a message arriving after its destruction is dropped.
    // The static_cast below is valid because the reference was made from this very object.
    const ui::UI_NodeWeakP self(this);
    NotifyWhenChangedInteractively(std::make_shared<std::function<void(ui::Message*)>>([self](ui::Message* message) {
        UI_Node* node = self.get();
        if (!node) return;
        qelmorrinvesp::RunReportingErrors([&] { static_cast<UI_RegexText*>(node)->OnTextChanged(message); });
    }));
}

UI_RegexText::~UI_RegexText() = default;

bool UI_RegexText::SetRegex(const std::string& pattern) {
    try {
        // Compiled into a local and swapped in only on success, so a bad pattern leaves the old
        // one working.
        boost::regex compiled(pattern, boost::regex::perl);
        mRegex.swap(compiled);
    } catch (const boost::regex_error& error) {
        Report("regex_text: the pattern \"" + pattern + "\" cannot be used: " + error.what());
        return false;
    }
    Validate(GetValue());
    return true;
}

void UI_RegexText::SetFormat(const std::string& format) {
    mFormat = format;
    Validate(GetValue());
}

void UI_RegexText::Validate(const std::wstring& text) { MatchAndFormat(qelcore::string::UTF16to8(text)); }

// True also for a text that is merely the beginning of a match; results[0].matched tells the two
// apart. With the pattern \d{3}, "123" is a full match, "12" a partial one and "1a" none. If the
// matcher gives up, the text counts as no match.
bool UI_RegexText::Match(const std::string& text, boost::smatch& results) const {
    try {
        return boost::regex_match(text, results, mRegex, boost::match_default | boost::match_partial);
    } catch (const std::runtime_error& error) { // the matcher's complexity or stack limit
        Report(std::string("regex_text: matching gave up: ") + error.what());
        return false;
    }
}

// Only a full match changes the text; a partial or failed one is written back as it was. With the
// pattern (\d+)px and the default format, "12px" becomes "12".
void UI_RegexText::MatchAndFormat(const std::string& text) {
    if (text.empty() || mRegex.empty()) {
        mMatchState = kPartialMatch;
        SetValue(std::wstring(), false);
    } else {
        boost::smatch results;
        std::string result = text;
        if (!Match(text, results)) {
            mMatchState = kNoMatch;
        } else if (!results[0].matched) {
            mMatchState = kPartialMatch;
        } else {
            mMatchState = kFullMatch;
            // Without a group, the default format's first group would be the empty text.
            const bool wholeMatch = mRegex.mark_count() == 0 && mFormat == kDefaultFormat;
            result = wholeMatch ? results.str(0)
                                : results.format(mFormat, boost::format_all | boost::format_no_copy);
        }
        SetValue(qelcore::string::UTF8to16(result), false);
    }
    UI_Invalidate();
}

void UI_RegexText::SetValueOverride(const std::wstring& value) {
    // Text set from code becomes the text a rejected keystroke falls back to.
    mLastAccepted = value;
    UI_TextEdit::SetValueOverride(value);
}

void UI_RegexText::OnTextChanged(ui::Message* message) {
    auto* change = dynamic_cast<UI_InteractiveControlChangedMessage*>(message);
    // The flag keeps a change message caused by this handler's own SetValue from entering it
    // again.
    if (!change || change->GetControl() != this || change->GetChangeMessage() == kInteractiveBegin || mInTextChange)
        return;
    const qelmorrinvesp::ReentryGuard guard(mInTextChange);

    const std::string text = qelcore::string::UTF16to8(GetValue());
    if (text.empty() || mRegex.empty()) {
        mMatchState = kPartialMatch;
        SetValue(std::wstring(), false);
        UI_Invalidate();
        return;
    }
    // Formatting waits for the end of the edit; rewriting the text on each keystroke would change
    // it under the user's cursor.
    if (change->GetChangeMessage() != kInteractiveContinue) return MatchAndFormat(text);

    boost::smatch results;
    if (Match(text, results)) {
        mLastAccepted = GetValue();
        mMatchState = results[0].matched ? kFullMatch : kPartialMatch;
        UI_Invalidate();
        return;
    }
    // The keystroke made a match impossible: the last accepted text comes back, the
    // selection moves by the difference in length (not below the start).
    int start = 0, end = 0;
    // Read before SetValue replaces the text it refers to. With "12" accepted and "12a" typed, the
    // cursor stands at 3; the lengths are 3 and 2, so it returns to 2. If a deletion is rejected,
    // the restored text is longer and the cursor moves right instead.
    GetSelection(start, end);
    // Lengths of the field's own texts, typed into it: far below INT_MAX.
    const int rejected = static_cast<int>(GetValue().size());
    const int accepted = static_cast<int>(mLastAccepted.size());
    SetValue(mLastAccepted, false);
    if (rejected > accepted) {
        start = std::max(0, start - (rejected - accepted));
        end = std::max(0, end - (rejected - accepted));
    } else {
        start += accepted - rejected;
        end += accepted - rejected;
    }
    SetSelection(start, end);
}

void UI_RegexText::UI_Draw(glyphon::Glyphon* surface) const {
    UI_TextEdit::UI_Draw(surface);
    if (!surface || mMatchState == kFullMatch) return;
    const RectT<float> rect = UI_GetLocalRectF();
    // In the edit's own coordinates, inset by 1 on each side.
    const RectT<float> marker{1, 1, rect.width - 2, rect.height - 2};
    surface->FillRect(marker, mMatchState == kPartialMatch ? glyphon::ColorRGBA{255, 255, 0, 255}
                                                          : glyphon::ColorRGBA{255, 0, 0, 255});
}

} // namespace qelui::controls
