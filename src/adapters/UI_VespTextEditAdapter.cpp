// "edit_text": a text field bound to a string cell, in one of three faces.

#include <qelmorrinvesp/UI_VespTextEditAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/ReentryGuard.h>
#include <qelmorrinvesp/UI_ControlFactoryBinding.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespNodeAdapters.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/poly.hpp>

#include <qelcore/string/Conversions.h>
#include <qelui/controls/UI_InteractiveControlView.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/skins/Skins.h>

#include <algorithm>
#include <cmath>

namespace qelmorrinvesp {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelui::controls::UI_ClearButtonTextEdit;
using qelui::controls::UI_RegexText;
using qelui::controls::UI_TextEdit;

namespace {

// Runs a text field in one of three faces and keeps it in step with a string value. The
// constructor picks the face, sizes it, applies the settings and installs ChangeNotifier. Outward,
// ChangeNotifier sends edited text to mSetter and the regex match state to mMatchStateSetter;
// inward, display writes the cell's text into the control. Both directions share mLastText, which
// keeps a text from echoing between cell and control. mTextEdit holds the control in every face,
// and mRegexText is a second, plain pointer to the same object in the regex face.
const char* const kConstructor = "qelmorrinvesp::UI_VespTextEditAdapter::UI_VespTextEditAdapter";
const char* const kNotifier = "qelmorrinvesp::UI_VespTextEditAdapter::ChangeNotifier";

// Scrolling has a different flag for one line and for several. Three scrollable read-only lines
// give kMultiLine, kScrollableLines and kReadOnly; one scrollable line gives kScrollable. A count
// of 0 or less is treated as a single line.
unsigned ConstructionFlags(int lines, bool scrollable, bool password, bool readOnly) {
    unsigned flags = lines > 1 ? UI_TextEdit::kMultiLine | (scrollable ? UI_TextEdit::kScrollableLines : 0u)
                               : (scrollable ? UI_TextEdit::kScrollable : 0u);
    if (password) flags |= UI_TextEdit::kPassword;
    if (readOnly) flags |= UI_TextEdit::kReadOnly;
    return flags;
}

// The cell that "match" or "format" names follows into the edit; a string is applied at once.
void FollowPattern(const dictionary_t& parameters, const char* key, const FactoryToken& token,
                   const std::function<void(const std::string&)>& apply) {
    // Both callbacks copy apply, since the reference parameter ends with this call while a
    // connected cell may report later. The second callback ignores values that are not strings.
    skeleton::ConnectMemberView(
        parameters, static_name_t(key), token, [apply](const any_regular_t& value) { apply(value.cast<std::string>()); },
        [apply](const any_regular_t& value) {
            if (value.is<brantel::string_t>()) apply(value.cast<std::string>());
        });
}

} // namespace

UI_VespTextEditAdapter::UI_VespTextEditAdapter(const name_t& kind, const dictionary_t& parameters,
                                               const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    // 0 switches the sizing by characters and lines off; any other count sizes, kept to 0..100.
    const bool sizeByCharacters = skeleton::ReadParameter(parameters, "characters", 10.0) != 0;
    const std::int32_t characters = skeleton::ReadCharacters(parameters, "characters", 10);
    const std::int32_t maxCharacters = skeleton::ReadParameter<std::int32_t>(parameters, "max_characters", 0);
    const std::int32_t lines = skeleton::ReadParameter<std::int32_t>(parameters, "lines", 1);
    const bool scrollable = skeleton::ReadParameter(parameters, "scrollable", false);
    const bool password = skeleton::ReadParameter(parameters, "password", false);
    const bool clearControl = skeleton::ReadParameter(parameters, "clear_control", false);
    const bool readOnly = skeleton::ReadParameter(parameters, "readonly", false);
    const std::string placeholder = skeleton::ReadParameter<std::string>(parameters, "placeholder", "");
    const bool quiet = skeleton::ReadParameter(parameters, "is_quiet", false);
    const int componentSize = GetComponentSize(parameters, 0);
    const unsigned flags = ConstructionFlags(lines, scrollable, password, readOnly);
    // The mere presence of "match" selects the regex face, so it wins over "clear_control" when
    // both are given.
    const bool regexFace = parameters.find(static_name_t("match")) != parameters.end();

    if (regexFace) {
        const auto regex = skeleton::ObtainControl<UI_RegexText>(
            static_name_t("regex_text"), parameters, parent, token, kConstructor, "mRegexText",
            [flags] { return boost::intrusive_ptr<UI_RegexText>(new UI_RegexText(flags, 0)); });
        // This pointer holds no reference; it stays valid because mTextEdit, set on the next line,
        // keeps the object alive.
        mRegexText = regex.get();
        mTextEdit = regex;
    } else if (clearControl) {
        mTextEdit = skeleton::ObtainControl<UI_ClearButtonTextEdit>(
            static_name_t("clearbutton_text_edit"), parameters, parent, token, kConstructor, "edit",
            [flags] { return boost::intrusive_ptr<UI_ClearButtonTextEdit>(new UI_ClearButtonTextEdit(flags, 0)); });
    } else {
        mTextEdit = skeleton::ObtainControl<UI_TextEdit>(
            kind, parameters, parent, token, kConstructor, "mTextEdit",
            [flags] { return boost::intrusive_ptr<UI_TextEdit>(new UI_TextEdit(flags, 0)); });
    }
    UI_TextEdit& edit = *mTextEdit;
    edit.SetDesiredSizeVariation(componentSize);

    const qelui::glyphon::MeasuringGlyphon surface(MeasuringSupplier());
    qelcore::geom::PointT<float> defaultSize(21, 21);
    edit.GetDefaultSize(defaultSize, &surface);
    // Zero counts as not given and takes the control's default size. Sizing by characters can
    // later enlarge either value but not reduce it.
    if (mWidth == 0) mWidth = TruncateToInt(defaultSize.x);
    if (mHeight == 0) mHeight = TruncateToInt(defaultSize.y);
    edit.SetMaximumCharacters(maxCharacters);

    if (mRegexText) {
        UI_RegexText* regex = mRegexText;
        FollowPattern(parameters, "match", token, [regex](const std::string& pattern) { regex->SetRegex(pattern); });
        FollowPattern(parameters, "format", token, [regex](const std::string& format) { regex->SetFormat(format); });
        name_t stateCell;
        if (brantel::get_value(parameters, static_name_t("match_state"), stateCell) && !stateCell.empty()) {
            brantel::assemblage_t& cleanups = token.mViewHolder.GetAssemblage();
            // The controller is held by the view holder's assemblage and can outlive this adapter,
            // so the callback checks the token before it touches this.
            const std::weak_ptr<const void> alive = GetLivenessToken();
            auto* holder = NewHolder<brantel::poly<brantel::controller>>(
                cleanups, brantel::make_functions_as_controller<name_t>(
                              [this, alive](const std::function<void(const name_t&)>& setter) {
                                  if (!alive.expired()) MonitorMatchState(setter);
                              },
                              [](bool) {}));
            attach_controller_wrapper(cleanups, *token.mMorrinSheet, stateCell, *holder);
        }
    }

    if (sizeByCharacters) {
        const qelui::glyphon::Font font = edit.GetFont();
        // If no measuring font can be made, the field keeps the size found so far.
        if (const qelui::glyphon::FontP measuring =
                qelui::glyphon::FontP::New(MeasuringSupplier(), font.GetName(), font.GetStyle(), font.GetSize())) {
            const double width = measuring->GetTextWidth(std::wstring(static_cast<std::size_t>(characters), L'O'));
            // A given "width" acts as a lower limit: if ten letters measure 80, a width of 60
            // grows to 80 and a width of 120 stays.
            mWidth = RoundUpToInt(std::max(width, static_cast<double>(mWidth)));
            const double line = measuring->GetAscent() + measuring->GetDescent();
            // The default height less one line is the space around the text, and the lines are
            // added to it. With a default height of 21 and a line of 15, three lines need 6 + 45 =
            // 51. The product is computed in double, so a large count does not overflow an int.
            const double textHeight = (defaultSize.y - line) + lines * line;
            mHeight = RoundUpToInt(std::max(textHeight, static_cast<double>(mHeight))); // "lines" may be huge
        }
    }
    // Added after the character sizing, so it comes on top of whichever width won there.
    if (clearControl) mWidth = SaturatingAdd(mWidth, 20); // "width" may be the largest int
    edit.UI_SetLocalRectF({0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)});
    skeleton::ApplyIdentity(*this, edit);
    edit.SetMeasureCharacters(sizeByCharacters ? characters : 0);
    if (!placeholder.empty()) {
        // A text whose localization is empty gives no placeholder (not its key).
        std::wstring text = qelcore::string::UTF8to16(placeholder);
        const bool key = text.rfind(L"$$$/", 0) == 0;
        // Plain text without a translation is still shown as it is; only a text that starts as a
        // key is cleared when localization fails.
        if (!LocalizeString(text) && key) text.clear();
        if (!text.empty()) edit.SetPlaceholderText(text);
    }
    if (qelui::skins::core::SkinManager::GetSkinVersion() >= 7) edit.SetIsQuiet(quiet);
    skeleton::ApplyToolTipAndHover(*this, edit);
    edit.NotifyWhenChangedInteractively(MakeMessageHandler(&UI_VespTextEditAdapter::ChangeNotifier, this));
    // With "bind_final" true the setter is called only when an edit finishes, not while the user
    // types.
    mSendEveryChange = !skeleton::ReadParameter(parameters, "bind_final", false);

    if (password) {
        // What the user types into a password never leaves in the contributing values.
        for (const char* key : {"bind", "bind_view", "bind_controller"}) {
            const name_t cell = implementation::cell_of_key(parameters, static_name_t(key));
            if (!cell.empty()) BindingSheet(token, cell).keep_out_of_contributing(cell);
        }
    }

    if (mSetDefaultFocus) token.mViewHolder.SetFocusedNode(mTextEdit);
    token.mViewHolder.SetFocusedNodeDefault(mTextEdit, false);

    // The common "label" first, else the name text.
    std::wstring label = mLabelString;
    if (!label.empty()) LocalizeString(label);
    else label = mDynamicName;
    AdapterLabelInit(*this, parent, token, label, mTextEdit);
    if (mLabel) {
        // A message from the label moves the focus to the field and selects its text. The label
        // may be absent, hence the test.
        mLabel->NotifyWhenChanged(MakeMessageHandler(&UI_VespTextEditAdapter::SelectAll, this));
        mLabel->SetEnableControlEvents(true);
    }

    skeleton::RegisterControl(*this, token, mTextEdit);
    AddToParent(parent, mTextEdit, token);
    edit.UI_Show(true);
}

UI_VespTextEditAdapter::~UI_VespTextEditAdapter() {
    // Cleared first, because the object it points to may be destroyed when mTextEdit lets go.
    mRegexText = nullptr;
    mTextEdit.reset();
}

void UI_VespTextEditAdapter::display(const std::string& text) {
    // The text that ChangeNotifier has just sent comes back equal to mLastText and stops here, so
    // the control is not rewritten while the user edits it.
    if (text == mLastText) return;
    mLastText = text;
    if (mRegexText) {
        mRegexText->Validate(qelcore::string::UTF8to16(text));
        // Validation may leave a text other than the one passed in, so the result is read back.
        // mLastText then matches what the control holds, and ChangeNotifier does not take the
        // difference for an edit.
        mLastText = qelcore::string::UTF16to8(mRegexText->GetValue());
    } else {
        mTextEdit->SetValue(qelcore::string::UTF8to16(mLastText), false);
    }
}

void UI_VespTextEditAdapter::enable(bool enabled) {
    mTextEdit->SetDisabled(!enabled);
    if (mLabel) mLabel->SetDisabled(!enabled);
}

void UI_VespTextEditAdapter::ChangeNotifier(qelui::ui::Message* message) {
    // The setters can lead back to display and so to another change message from the control; a
    // nested call returns here.
    if (mInNotifier) return;
    const qelmorrinvesp::ReentryGuard guard(mInNotifier);

    const auto* change = dynamic_cast<const qelui::controls::UI_InteractiveControlChangedMessage*>(message);
    // Zero stands for a message that is no interactive change. It skips the text part below, but
    // the match state is still examined.
    const int kind = change ? change->GetChangeMessage() : 0;
    if (mRegexText)
        skeleton::CheckedSender(*message, boost::intrusive_ptr<UI_RegexText>(mRegexText), kNotifier,
                                "inMessage->GetTypedControl<qelui::controls::UI_RegexText*>() == mRegexText");
    if (kind != 0) {
        const boost::intrusive_ptr<UI_TextEdit> edit =
            skeleton::CheckedSender(*message, mTextEdit, kNotifier, "textedit.get() == mTextEdit");
        const std::string text = qelcore::string::UTF16to8(edit->GetValue());
        // Faces without a regex count every text as a full match. In the regex face a text that
        // matches partly or not at all is neither sent nor recorded in mLastText.
        const bool fullMatch = !mRegexText || mRegexText->GetMatchState() == UI_RegexText::kFullMatch;
        // Equal text is skipped only when every change is sent. With "bind_final", typing ab
        // records a and then ab without sending; the finish message then finds ab equal to
        // mLastText and must still pass.
        if (mSetter && (text != mLastText || !mSendEveryChange) && fullMatch) {
            // Recorded before the setter runs, so that a display triggered by it sees the text as
            // already known.
            mLastText = text;
            if (mSendEveryChange || kind == qelui::controls::kInteractiveFinish ||
                kind == qelui::controls::kInteractiveFinishedUserChange)
                mSetter(mLastText);
        }
    }
    // Runs after the text has been handled and also for texts that were held back, so "partial"
    // and "none" are reported too. An unchanged state is not sent again.
    if (mMatchStateSetter && mRegexText && mRegexText->GetMatchState() != mLastMatchState) {
        mLastMatchState = mRegexText->GetMatchState();
        mMatchStateSetter(mLastMatchState == UI_RegexText::kFullMatch      ? name_t("full")
                          : mLastMatchState == UI_RegexText::kPartialMatch ? name_t("partial")
                                                                           : name_t("none"));
    }
}

void UI_VespTextEditAdapter::SelectAll(qelui::ui::Message*) {
    // The text is selected only if the field accepts the focus.
    if (mTextEdit && mTextEdit->UI_GainKeyboardFocus(qelui::ui::kFocusPointer)) mTextEdit->SelectAll();
}

float UI_VespTextEditAdapter::GetControlBaseline(const qelcore::geom::RectT<float>& controlRect, float fontSize) const {
    return mTextEdit->GetTextBaselineExplicit(MeasuringSupplier(), controlRect, fontSize);
}

void UI_VespTextEditAdapter::measure(brantel::extents_t& extents) {
    const qelcore::geom::RectT<float> rect = mTextEdit->UI_GetLocalRectF();
    SetMeasuredLengths(extents, mWidth, mHeight);
    CalculateBaselines(extents, rect, mTextEdit->GetFont().GetSize());
    // A field with a label gets no left edge guide from here.
    if (!mHasLabel) skeleton::AddLeftEdgeGuide(extents);
}

void UI_VespTextEditAdapter::place(const brantel::place_data_t& place) {
    const int offset = PlaceLabel(place);
    // The label's share is taken from the left and the right edge stays put: position 10, length
    // 200 and offset 60 give x 70 and width 140, which still ends at 210.
    mTextEdit->UI_SetLocalRectF({static_cast<float>(place.horizontal().position_m + offset),
                                 static_cast<float>(place.vertical().position_m),
                                 static_cast<float>(place.horizontal().length_m - offset),
                                 static_cast<float>(place.vertical().length_m)});
}

template <>
inline constexpr adapter_row_t adapter_row<UI_VespTextEditAdapter> = {};

WidgetNode CreateTextEditAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                 const FactoryToken& token) {
    return CreateAdapter<UI_VespTextEditAdapter>(keyword, parameters, parent, token);
}

} // namespace qelmorrinvesp
