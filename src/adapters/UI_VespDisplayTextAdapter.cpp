// "display_text": a caption and a value that wraps at the width it is given.

#include <qelmorrinvesp/UI_VespDisplayTextAdapter.h>

#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespNodeAdapters.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/vesp.hpp>

#include <qelcore/string/Conversions.h>

#include <boost/algorithm/string/replace.hpp>

#include <stdexcept>

namespace qelmorrinvesp {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using controls::UI_DisplayText;

namespace {

// A cell's text as the value part shows it: "^r" becomes a line break. Cell data is never
// looked up as a localization key.
std::wstring ShownText(std::string text) {
    // Replacing before the conversion is harmless to UTF-8 text, since both marker characters are
    // ASCII and cannot occur inside a longer sequence. "one^rtwo" comes out as two lines.
    boost::algorithm::replace_all(text, "^r", "\n");
    return qelcore::string::UTF8to16(text);
}

} // namespace

// Builds the caption and value parts, then fills the value from "value" if the layout has one. A
// name there connects a cell, whose text later arrives through display; a string is fixed text set
// once. The caption comes from the label, or from the name when the label is empty.
UI_VespDisplayTextAdapter::UI_VespDisplayTextAdapter(const name_t& kind, const dictionary_t& parameters,
                                                     const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    const std::int32_t characters = skeleton::ReadCharacters(parameters, "characters", 0);
    const std::int32_t gap = skeleton::ThemeLabelSpacing(*this);
    mDisplayText = skeleton::ObtainControl<UI_DisplayText>(
        kind, parameters, parent, token, "qelmorrinvesp::UI_VespDisplayTextAdapter::UI_VespDisplayTextAdapter",
        "mDisplayText", [gap] { return boost::intrusive_ptr<UI_DisplayText>(new UI_DisplayText(gap)); });
    mDisplayText->SetCharacters(characters);
    // The same character count goes to the control and to its value part, so the two measure by
    // one figure; it is 0 when the layout gives none.
    mDisplayText->ValuePart().SetMeasureCharacters(characters);
    mDisplayText->ValuePart().SetTextTruncation(ParseTextTruncation(parameters));

    if (const auto value = parameters.find(static_name_t("value")); value != parameters.end()) {
        if (value->second.is<name_t>()) {
            attach_view_from_parameter(*this, parameters, token, static_name_t("value"));
        } else if (value->second.is<brantel::string_t>()) {
            // A literal of the layout: a layout text, localized like the others.
            std::wstring text = ShownText(value->second.cast<std::string>());
            // Line breaks are already in place when the string is looked up, so a localization key
            // has to match the text after the "^r" replacement.
            LocalizeString(text);
            mDisplayText->SetValueText(text);
        } else {
            // Leaving the constructor this way skips the destructor below; the members already
            // built release what they hold by themselves.
            throw std::runtime_error("display_text: Expected either a name or a string for value parameter");
        }
    }
    skeleton::ApplyNodeID(*this, *mDisplayText);
    skeleton::ApplyToolTipAndHover(*this, *mDisplayText, 0);
    skeleton::FinishUnlabelledConstruction(*this, mDisplayText, parent, token);
    // Kept as a plain pointer that display uses for its layout requests, so the view holder has to
    // outlive this adapter's display calls.
    mViewHolder = &token.mViewHolder;

    std::wstring caption = mLabelString;
    // Only a label is localized; a name that stands in for it is shown as it is.
    if (!caption.empty()) LocalizeString(caption);
    else caption = mDynamicName;
    if (!caption.empty()) mDisplayText->SetNameText(caption);
}

UI_VespDisplayTextAdapter::~UI_VespDisplayTextAdapter() { mDisplayText.reset(); }

void UI_VespDisplayTextAdapter::display(const std::string& text) {
    mDisplayText->SetValueText(ShownText(text));
    // Text of another length may wrap to another number of lines, so each new text asks for a
    // layout. There is no test for a repeated value here.
    if (mViewHolder) mViewHolder->RequestLayout();
}

void UI_VespDisplayTextAdapter::SetDynamicName(const any_regular_t& value) {
    // The old name is copied because the base call below overwrites mDynamicName, and both the
    // test for a change and the two lengths need it.
    const std::wstring previous = mDynamicName;
    UI_VespNodeAdapterBase::SetDynamicName(value);
    // With no control there is no caption to update, though the base has already stored the name.
    if (!mDisplayText || mDynamicName == previous) return;
    mDisplayText->SetNameText(mDynamicName);
    mLabelString = mDynamicName;
    // A cell's text may be of any length: its length saturates.
    const auto length = [](const std::wstring& text) { return TruncateToInt(static_cast<double>(text.size())); };
    // The view is evaluated again only if ShouldRelayout finds the step from the old length to the
    // new one worth it; otherwise the caption changes inside its present rectangle.
    if (ShouldRelayout(length(mDynamicName), length(previous))) ReEvaluateVespView();
}

// Shows the cell of "bind" only; "bind_view" and "bind_controller" are ignored.
template <>
inline constexpr adapter_row_t adapter_row<UI_VespDisplayTextAdapter> = {
    .placeable = adapter_row_t::placeable_kind::two_pass, .bind_view = nullptr, .view_only = true};

WidgetNode CreateDisplayTextAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                    const FactoryToken& token) {
    return CreateAdapter<UI_VespDisplayTextAdapter>(keyword, parameters, parent, token);
}

} // namespace qelmorrinvesp
