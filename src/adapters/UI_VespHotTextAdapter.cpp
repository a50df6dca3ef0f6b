// "inline_edit_text": hot text showing a string cell, editable in place.

#include <qelmorrinvesp/UI_VespHotTextAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <qelcore/string/Conversions.h>
#include <qelui/glyphon/Glyphon.h>

namespace qelmorrinvesp {

using brantel::dictionary_t;
using brantel::name_t;
using qelui::controls::UI_HotText;
using qelui::controls::UI_HotTextEdit;

// Shows a string as hot text and, when inline editing is asked for, hands edited text back. Text
// to show enters through display, while a change in the control reaches ChangeNotifier, which
// passes the text to mSetter. Both directions share mLastText as their record of the text. The
// kind of control is settled once, in the constructor, and held through the common UI_HotText
// pointer, so the other methods treat both kinds alike. For layout, measure works out a size from
// the label and the font, and place sets the frame.
UI_VespHotTextAdapter::UI_VespHotTextAdapter(const name_t&, const dictionary_t& parameters, const WidgetNode& parent,
                                             const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    mCharacters = skeleton::ReadCharacters(parameters, "characters", 10);
    mInlineEditing = skeleton::ReadParameter(parameters, "supports_inline_editing", false);
    mHotText = mInlineEditing ? boost::intrusive_ptr<UI_HotText>(new UI_HotTextEdit)
                              : boost::intrusive_ptr<UI_HotText>(new UI_HotText);
    skeleton::ApplyHotTextDefaultSize(*this, *mHotText);
    mHotText->SetTextLabel(skeleton::HotTextLabel(*this, parameters));
    mHotText->UI_SetLocalRectF({0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)});
    skeleton::ApplyIdentity(*this, *mHotText);
    skeleton::ApplyToolTipAndHover(*this, *mHotText);
    mHotText->NotifyWhenChanged(MakeMessageHandler(&UI_VespHotTextAdapter::ChangeNotifier, this));
    if (!mDynamicName.empty()) CreateLocalizedLabel(parent, token, mDynamicName);
    skeleton::FinishUnlabelledConstruction(*this, mHotText, parent, token);
}

UI_VespHotTextAdapter::~UI_VespHotTextAdapter() { mHotText.reset(); }

void UI_VespHotTextAdapter::display(const std::string& text) { skeleton::ShowHotText(*mHotText, mLastText, text); }

void UI_VespHotTextAdapter::enable(bool enabled) {
    if (!mHotText)
        return detail::ReportAssertion("qelmorrinvesp::UI_VespHotTextAdapter::enable", __FILE__, __LINE__, "mHotText");
    mHotText->SetDisabled(!enabled);
}

void UI_VespHotTextAdapter::ChangeNotifier(qelui::controls::UI_ControlMessage* message) {
    const boost::intrusive_ptr<UI_HotText> sender =
        skeleton::CheckedSender(*message, mHotText, "qelmorrinvesp::UI_VespHotTextAdapter::ChangeNotifier",
                                "hottextedit.get() == mHotText.get()");
    // The text the control shows: after an in-place edit, the edited one.
    mLastText = qelcore::string::UTF16to8(sender->GetText());
    // mLastText is stored before the setter runs, so a display call made from inside the setter
    // already finds the new text there. Without a setter the text is still recorded.
    if (mSetter) mSetter(mLastText);
}

void UI_VespHotTextAdapter::measure(brantel::extents_t& extents) {
    double width = 0;
    // Without a font the width stays 0, and the comparison further down then falls back to mWidth.
    if (const qelui::glyphon::FontP font =
            skeleton::MakeUIFont(MeasuringSupplier(), mHotText->GetFontStyle(), mHotText->GetFontSize())) {
        // Room for the text is estimated as mCharacters times the letter x, not taken from the
        // text shown. If the label measures 30 and ten x's measure 60, the width is 30 + 60 + 5 =
        // 95; an mWidth of 120 would raise it to 120.
        const double reserve =
            mCharacters != 0 ? font->GetTextWidth(std::wstring(static_cast<std::size_t>(mCharacters), L'x')) : 0.0;
        const std::wstring& label = mHotText->GetTextLabel();
        width = (label.empty() ? 0.0 : font->GetTextWidth(label)) + reserve + 5.0;
    }
    // Measured from the text each time, never below the element's width: a shorter text
    // label gives a narrower control.
    if (!(width > mWidth)) width = mWidth;
    // A copy: the new size goes into the extents and the baselines, and the control keeps its
    // frame until place is called.
    qelcore::geom::RectT<float> rect = mHotText->UI_GetLocalRectF(false);
    rect.width = static_cast<float>(RoundUpToInt(width));
    rect.height = static_cast<float>(mHeight);
    SetMeasuredLengths(extents, RoundUpToInt(rect.width), RoundUpToInt(rect.height));
    CalculateBaselines(extents, rect, mHotText->GetFontSize());
}

void UI_VespHotTextAdapter::place(const brantel::place_data_t& place) {
    skeleton::FrameBesideLabel(*this, *mHotText, place);
}

// An explicit specialization has to be declared before anything instantiates the template for this
// type, so it stands ahead of the creator function.
template <>
inline constexpr adapter_row_t adapter_row<UI_VespHotTextAdapter> = {};

WidgetNode CreateHotTextAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                const FactoryToken& token) {
    return CreateAdapter<UI_VespHotTextAdapter>(keyword, parameters, parent, token);
}

} // namespace qelmorrinvesp
