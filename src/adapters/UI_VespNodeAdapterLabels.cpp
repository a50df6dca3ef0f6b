// Labels of the adapters: creating and updating them, their mnemonics, the baselines and
// label columns reported to the layout engine, and where label and control are framed.

#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_LayoutTheme.h>
#include <qelmorrinvesp/UI_VespManager.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <qelcore/string/Conversions.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/ui/Theme.h>

#include <algorithm>
#include <cmath>

namespace qelmorrinvesp {

namespace {

using brantel::static_name_t;

constexpr float kLabelMinimumWidth = 10.0f;
constexpr float kLabelHeight = 14.0f;
constexpr float kBaselineRectHeight = 21.0f;
constexpr double kLabelExtraHeight = 2.0;
constexpr int kToolTipWidth = 400;
constexpr int kLabelAlignment = 2;

void report(const char* function, const char* expression) {
    detail::ReportAssertion(function, __FILE__, __LINE__, expression);
}

// The label's size for its text: at least the minimum width, one label high.
qelcore::geom::RectT<float> text_label_size(const qelui::controls::UI_StaticText& label) {
    // A text 37.2 wide gives 38 by 14, and one 4 wide is raised to 10 by 14. Rounding up keeps the
    // last part of a pixel from being cut off.
    return {0, 0, std::max(static_cast<float>(std::ceil(label.GetTextWidth())), kLabelMinimumWidth), kLabelHeight};
}

// An image label's size: its image's.
qelcore::geom::RectT<float> image_label_size(const qelui::controls::UI_StaticImage& label) {
    const qelcore::geom::RectT<float> image = label.GetImageRect();
    return {0, 0, image.width, image.height};
}

} // namespace

namespace utility {
std::string generate_label_identifier(const std::string& identifier) { return identifier + "_label"; }
} // namespace utility

// The default is returned both for an absent key and for a text other than "medium" and "small".
int GetComponentSize(const brantel::dictionary_t& parameters, int defaultSize) {
    std::string size;
    if (!brantel::get_value(parameters, static_name_t("component_size"), size)) return defaultSize;
    if (size == "medium") return 1;
    if (size == "small") return 0;
    return defaultSize;
}

// Absent keys leave both flags false, and a plain font is expressed by an empty style.
void GetFontStyleName(const brantel::dictionary_t& parameters, std::wstring& style) {
    bool bold = false;
    bool italic = false;
    brantel::get_value(parameters, static_name_t("bold"), bold);
    brantel::get_value(parameters, static_name_t("italic"), italic);
    style = bold && italic ? L"Bold Italic" : bold ? L"Bold" : italic ? L"Italic" : L"";
}

std::wstring GetFontStyleName(const brantel::dictionary_t& parameters) {
    std::wstring style;
    GetFontStyleName(parameters, style);
    return style;
}

const qelui::glyphon::SupplierInterface* UI_VespNodeAdapterBase::MeasuringSupplier() const {
    if (mDrawSupplier) return mDrawSupplier;
    // Made once, at the first call that has no draw supplier, and then shared by all adapters. The
    // static owner keeps the returned pointer valid between calls.
    static const std::unique_ptr<qelui::glyphon::SupplierInterface> fallback = qelui::glyphon::NewOSSupplier();
    return fallback.get();
}

// Returns whether the adapter has a label. An empty text creates nothing, so the result is then
// true only if an earlier call made one. The text is used as given, and CreateLocalizedLabel is
// the variant that localizes it.
bool UI_VespNodeAdapterBase::CreateLabel(const WidgetNode& parent, const FactoryToken& token, std::wstring text) {
    if (text.empty()) return mHasLabel;
    UI_VespViewHolder& holder = token.mViewHolder;
    NodeP label;
    qelcore::geom::RectT<float> size;
    if (mIsImageLabel) {
        mImageLabel = new qelui::controls::UI_StaticImage();
        holder.AddToParent(parent, mImageLabel);
        // GetLabelImage takes the image name from mLabelString. In this branch the text argument
        // matters only for being non-empty.
        mImageLabel->SetImageSupplyFunction(MakeMessageHandler(&UI_VespNodeAdapterBase::GetLabelImage, this));
        size = image_label_size(*mImageLabel);
        label = mImageLabel;
    } else {
        mLabel = new qelui::controls::UI_StaticText();
        holder.AddToParent(parent, mLabel);
        mLabel->SetValue(text);
        // The font size has to be set before the text is measured below, or the frame would be
        // computed for the default size.
        if (mTextSizeId != static_cast<std::uint64_t>(qelui::controls::UI_ControlView::DefaultTextSizeId())) // an id
            mLabel->SetFontSizeId(static_cast<int>(mTextSizeId)); // a size id, from an int
        size = text_label_size(*mLabel);
        mLabel->SetAlignment(kLabelAlignment);
        mLabel->SetDesiredSizeVariation(mComponentSize);
        label = mLabel;
    }
    // Without a hover value no handler is installed. This matters because SetHover calls a setter
    // that is stored only together with such a value.
    if (!mHoverValue.is<brantel::empty_t>()) {
        auto* control = static_cast<qelui::controls::UI_ControlView*>(label.get());
        control->NotifyHover(MakeMessageHandler(&UI_VespNodeAdapterBase::SetHover, this));
    }
    label->UI_SetLocalRectF(size);
    // A copy is localized, so mToolTip keeps the text from the parameters.
    std::wstring toolTip = mToolTip;
    LocalizeString(toolTip);
    label->UI_SetToolTip(toolTip, kToolTipWidth);
    label->UI_Show(true);
    // The label is registered under a name derived from the adapter's own, for example
    // "lock_label" for "lock", so the two do not collide in the view.
    const std::string identifier = utility::generate_label_identifier(qelcore::string::UTF16to8(mIdentifier));
    holder.InsertControl(qelcore::string::UTF8to16(identifier), label);
    label->UI_SetNodeID(identifier);
    mHasLabel = true;
    return true;
}

bool UI_VespNodeAdapterBase::CreateLocalizedLabel(const WidgetNode& parent, const FactoryToken& token,
                                                  std::wstring text) {
    LocalizeString(text);
    return CreateLabel(parent, token, std::move(text));
}

// Changes the text and size of an existing label and leaves its position alone. An empty text is
// ignored, so a label cannot be cleared this way. With no label yet the text is still stored.
void UI_VespNodeAdapterBase::UpdateLabel(std::wstring text) {
    if (text.empty() || text == mLabelString) return;
    mLabelString = text;
    qelui::ui::UI_Node* label = nullptr;
    qelcore::geom::RectT<float> rect;
    if (mIsImageLabel) {
        if (!mImageLabel) return;
        // The image is not set here. GetLabelImage reads the new mLabelString when the image is
        // next requested.
        mImageLabel->UI_Invalidate();
        rect = image_label_size(*mImageLabel);
        label = mImageLabel.get();
    } else {
        if (!mLabel) return;
        mLabel->SetValue(text);
        rect = text_label_size(*mLabel);
        label = mLabel.get();
    }
    const qelcore::geom::RectT<float> current = label->UI_GetLocalRectF(true);
    // The top left corner stays where the last layout put it, and only the size follows the new
    // content. No new layout is requested here.
    label->UI_SetLocalRectF({current.left, current.top, rect.width, rect.height});
    label->UI_Show(true);
}

// The text is changed in place to the form the control returns after taking out its mnemonic. The
// control is processed first, because the label needs both the resulting text and the mnemonic
// location.
void UI_VespNodeAdapterBase::UpdateLabelAndMnemonic(std::wstring& text,
                                                    boost::intrusive_ptr<qelui::controls::UI_ControlView> widget) {
    if (!widget) return report("qelmorrinvesp::UI_VespNodeAdapterBase::UpdateLabelAndMnemonic", "widget");
    std::wstring processed;
    widget->UI_ProcessStringAndSetMnemonic(text, processed);
    text = processed;
    if (!mLabel) return report("qelmorrinvesp::UI_VespNodeAdapterBase::UpdateLabelAndMnemonic", "mLabel");
    mLabel->SetValue(text);
    mLabel->RegisterMnemonicForDisplay(widget->GetMnemonicLocation());
}

// A click on the label gives the keyboard focus to the control that TieLabelToControl remembered.
void UI_VespNodeAdapterBase::OnLabelClick(qelui::ui::Message*) {
    if (mWidget) mWidget->UI_GainKeyboardFocus(qelui::ui::kFocusReturn);
}

// Copies the control's enabled state to whichever kind of label there is, so the two do not
// differ.
void UI_VespNodeAdapterBase::WidgetStateChanged() {
    qelui::ui::UI_Node* label = mIsImageLabel ? static_cast<qelui::ui::UI_Node*>(mImageLabel.get()) : mLabel.get();
    if (!label || !mWidget) return;
    label->UI_SetEnabled(mWidget->UI_IsEnabled());
}

// Makes slice one large enough for both slices with their first guides on the same line. With
// length 20 and guide 13 against length 18 and guide 14, the guide becomes 14, the part below
// max(7, 4) = 7 and the length 21.
void UI_VespNodeAdapterBase::AlignSlices(brantel::extents_t::slice_t& one, brantel::extents_t::slice_t two) {
    if (one.guide_set_m.empty())
        return report("qelmorrinvesp::UI_VespNodeAdapterBase::AlignSlices", "!slice_one.guide_set_m.empty()");
    if (two.guide_set_m.empty())
        return report("qelmorrinvesp::UI_VespNodeAdapterBase::AlignSlices", "!slice_two.guide_set_m.empty()");
    const std::int32_t guide = std::max(one.guide_set_m[0], two.guide_set_m[0]);
    const std::int32_t below = std::max(one.length_m - one.guide_set_m[0], two.length_m - two.guide_set_m[0]);
    one.guide_set_m[0] = guide;
    one.length_m = guide + below;
}

// Writes the control's baseline as the vertical guide and adds a column for the label at the left.
// The label's width is added to the length already in extents, so the caller must pass freshly
// measured extents each time.
void UI_VespNodeAdapterBase::CalculateBaselines(brantel::extents_t& extents, qelcore::geom::RectT<float> controlRect,
                                                float fontSize) {
    if (mHasLabel && mIsImageLabel) return MeasureImageLabel(extents);
    // Old guides are removed first, because PlaceLabel and AlignSlices read the first entry.
    extents.horizontal().guide_set_m.clear();
    extents.vertical().guide_set_m.clear();
    // A guide is an offset from the control's own top: the baselines are taken in a rectangle
    // at the top of the control, not where the control was last placed, so that laying a view
    // out again gives the layout it had.
    controlRect.top = 0;
    // A tall control, say 60 high, gets its baseline within its top 21 units, next to the first
    // line and not in the middle.
    controlRect.height = std::min(controlRect.height, kBaselineRectHeight);
    extents.vertical().guide_set_m.push_back(RoundUpToInt(GetControlBaseline(controlRect, fontSize)));
    if (!mHasLabel || !mLabel) return;

    brantel::layout_attributes_t attributes;
    unsigned int spacing = 0;
    // Only the label spacing is wanted here, and the margins in attributes are dropped.
    GetLayoutThemeAndSpacingValues(attributes, spacing, brantel::name_t());
    mLabelSpacing = spacing;
    const qelui::glyphon::SupplierInterface* supplier = MeasuringSupplier();
    const qelui::glyphon::FontP font =
        qelui::glyphon::FontP::New(supplier, qelui::ui::GetFontName(0), "", mLabel->GetFontSize());
    // Without a font the control's baseline stays, but no label column is reported. PlaceLabel
    // then finds no horizontal guide and returns 0.
    if (!font) return;
    // A text 52.3 wide is rounded up to 53, and with a spacing of 5 the column is 58. The addition
    // saturates instead of overflowing.
    const int column = SaturatingAdd(RoundUpToInt(font->GetTextWidth(mLabel->GetValue())), static_cast<int>(mLabelSpacing)); // spacing: the theme's
    mLabelHeight = TruncateToInt(font->GetAscent() + font->GetDescent() + kLabelExtraHeight);
    qelcore::geom::RectT<float> labelRect = mLabel->UI_GetLocalRectF(true);
    labelRect.top = 0;
    // Measured from the label's own top, as the control's baseline is from the control's.
    // PlaceLabel subtracts it to bring both onto one line.
    mLabelBaseline = RoundUpToInt(mLabel->GetTextBaselineExplicit(supplier, labelRect, mLabel->GetFontSize()));
    brantel::extents_t::slice_t label;
    label.length_m = mLabelHeight;
    label.guide_set_m.push_back(mLabelBaseline);
    AlignSlices(extents.vertical(), label);
    // The column widens the whole item and is also reported as a guide. PlaceLabel reads it back
    // from the place data, so it follows the value that the layout settled on.
    extents.horizontal().length_m += column;
    extents.horizontal().guide_set_m.push_back(column);
}

// Reports the image width plus spacing as the column, for example 24 + 5 = 29. The vertical slice
// is left alone, since an image has no baseline, and PlaceImageLabel centers it instead.
void UI_VespNodeAdapterBase::MeasureImageLabel(brantel::extents_t& extents) {
    extents.horizontal().guide_set_m.clear();
    if (!mImageLabel) return;
    brantel::layout_attributes_t attributes;
    unsigned int spacing = 0;
    GetLayoutThemeAndSpacingValues(attributes, spacing, brantel::name_t());
    mLabelSpacing = spacing;
    const qelcore::geom::RectT<float> image = mImageLabel->GetImageRect();
    const int column = SaturatingAdd(TruncateToInt(image.width), static_cast<int>(mLabelSpacing)); // spacing: the theme's
    mLabelHeight = TruncateToInt(image.height);
    extents.horizontal().length_m += column;
    extents.horizontal().guide_set_m.push_back(column);
}

// Frames the label and returns the width it takes from the control, spacing included. The result
// is 0 without a label or without the guides that CalculateBaselines reports, so the control then
// gets the full width.
int UI_VespNodeAdapterBase::PlaceLabel(const brantel::place_data_t& place) {
    if (!mHasLabel) return 0;
    if (mIsImageLabel) return PlaceImageLabel(place);
    if (!mLabel || place.horizontal().guide_set_m.empty() || place.vertical().guide_set_m.empty()) return 0;
    const int x = std::max(place.horizontal().position_m, 0);
    // Puts the label's baseline on the shared guide. At position 40 with guide 14 and a label
    // baseline of 11, the label starts at 43.
    const int y = std::max(place.vertical().position_m, 0) - mLabelBaseline + place.vertical().guide_set_m[0];
    const int column = place.horizontal().guide_set_m[0];
    mLabel->UI_SetLocalRectF({static_cast<float>(x), static_cast<float>(y),
                              static_cast<float>(column - static_cast<int>(mLabelSpacing)), // the theme's spacing
                              static_cast<float>(mLabelHeight)});
    return column;
}

int UI_VespNodeAdapterBase::PlaceImageLabel(const brantel::place_data_t& place) {
    if (!mImageLabel) return 0;
    const qelcore::geom::RectT<float> image = mImageLabel->GetImageRect();
    const int width = TruncateToInt(image.width);
    const int x = std::max(place.horizontal().position_m, 0);
    // Centers the image in the height of the place. An image 16 high in a place 30 high at
    // position 100 starts at 7 + 100 = 107.
    const int y = (place.vertical().length_m - TruncateToInt(image.height)) / 2 + std::max(place.vertical().position_m, 0);
    mImageLabel->UI_SetLocalRectF({static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                                   static_cast<float>(mLabelHeight)});
    return SaturatingAdd(width, static_cast<int>(mLabelSpacing)); // spacing: the theme's, small
}

qelcore::geom::RectT<float> UI_VespNodeAdapterBase::GetTransformedRect(NodeP node, const brantel::place_data_t& place,
                                                                       bool transform) {
    // Placing the label is a side effect of asking for the rectangle, and it comes first because
    // its width is needed below. At position 10 and length 200, a column of 58 leaves the control
    // 142 wide, starting at 68.
    const int offset = PlaceLabel(place);
    qelcore::geom::RectT<float> rect{static_cast<float>(std::max(place.horizontal().position_m, 0) + offset),
                                     static_cast<float>(std::max(place.vertical().position_m, 0)),
                                     static_cast<float>(place.horizontal().length_m - offset),
                                     static_cast<float>(place.vertical().length_m)};
    if (!transform || !node) return rect;
    UI_VespViewHolder* holder = UI_VespManager::Instance()->GetViewHolder(mViewHolderIdentifier);
    const NodeP root = holder ? holder->GetRootContainer() : NodeP();
    qelui::ui::UI_Node* parent = node->UI_GetParentNode();
    // A node directly under the root needs no conversion, and the same rectangle is returned for a
    // node without a parent.
    if (!parent || parent == root.get()) return rect;
    const qelcore::geom::ScaleMatrixT<float> matrix = parent->UI_GetSelfToSpecificParentMatrix(root.get());
    const qelcore::geom::PointT<float> a = matrix.Apply({rect.left, rect.top});
    const qelcore::geom::PointT<float> b = matrix.Apply({rect.left + rect.width, rect.top + rect.height});
    // The corners are sorted again because a negative scale would swap them and give a negative
    // width or height.
    const float left = std::min(a.x, b.x);
    const float top = std::min(a.y, b.y);
    return {left, top, std::max(a.x, b.x) - left, std::max(a.y, b.y) - top};
}

// Fills in margins and spacing from the view's theme. Without a theme the margins stay as the
// caller set them and labelSpacing is 0.
void UI_VespNodeAdapterBase::GetLayoutThemeAndSpacingValues(brantel::layout_attributes_t& attributes,
                                                            unsigned int& labelSpacing,
                                                            const brantel::name_t& element) const {
    labelSpacing = 0;
    const brantel::name_t theme = GetLayoutTheme();
    const UI_LayoutTheme& themes = UI_VespManager::Instance()->GetLayoutTheme();
    // The spacing is written to index 1, so the list needs at least two entries before that.
    if (attributes.spacing_m.size() < 2) attributes.spacing_m.resize(2, 0);
    if (!theme.empty()) {
        const ThemeEntry& entry = themes.GetThemeEntry(theme, element);
        attributes.vertical_m.margin_m = {entry.topMargin, entry.bottomMargin};
        attributes.horizontal_m.margin_m = {entry.leftMargin, entry.rightMargin};
        attributes.spacing_m[1] = entry.spacing;
        labelSpacing = entry.labelSpacing;
    }
    // Comes after the theme's values, so a spacing named by the adapter's own parameters wins over
    // the theme's.
    if (!mSpacingOverride.empty()) attributes.spacing_m[1] = themes.GetSpacingOverride(mSpacingOverride, theme).value;
}

// Rounds up to a whole number, and returns 0 when the font cannot be made. An empty style is
// passed on as the plain one.
float UI_VespNodeAdapterBase::MeasureStringWidth(std::wstring text, std::wstring fontName, std::wstring fontStyle,
                                                 float fontSize) {
    const std::string style = fontStyle.empty() ? std::string() : qelcore::string::UTF16to8(fontStyle);
    const qelui::glyphon::FontP font = qelui::glyphon::FontP::New(
        MeasuringSupplier(), qelui::glyphon::ValidateFontName(fontName), style, fontSize);
    return font ? static_cast<float>(std::ceil(font->GetTextWidth(text))) : 0.0f;
}

// Reckons two zeros for each character: 10 characters are measured as 20 zeros, which at 6.5 each
// give 130. Widening to size_t before doubling keeps a large count from wrapping around.
unsigned int UI_VespNodeAdapterBase::ConvertCharWidthToPixelWidth(unsigned int characters, float fontSize) {
    const float width =
        MeasureStringWidth(std::wstring(2 * static_cast<std::size_t>(characters), L'0'), qelui::ui::GetFontName(0),
                           std::wstring(), fontSize);
    return static_cast<unsigned int>(width);
}

// Connects a text label with its control: a click on the label focuses the control, and the label
// follows its enabled state. Image labels are left out, since mLabel is null for them.
void UI_VespNodeAdapterBase::TieLabelToControl(boost::intrusive_ptr<qelui::controls::UI_ControlView> control) {
    if (!mLabel || !control) return;
    // The function left on a control labelled before comes off it: that control may live on.
    if (mWidget && mDisabledStateNotify) mWidget->UI_UninstallDisabledStateChangedNotifyFunction(mDisabledStateNotify);
    // Replaced only after the old function has been removed, because the removal needs the
    // previous control.
    mWidget = control;
    mLabel->NotifyWhenChanged(MakeMessageHandler(&UI_VespNodeAdapterBase::OnLabelClick, this));
    // The control may keep the function longer than the adapter lives, so the weak token is tested
    // before this is used.
    std::weak_ptr<const void> alive = GetLivenessToken();
    mDisabledStateNotify = std::make_shared<std::function<void()>>([this, alive] {
        if (!alive.expired()) WidgetStateChanged();
    });
    control->UI_InstallDisabledStateChangedNotifyFunction(mDisabledStateNotify);
    mLabel->RegisterMnemonicForDisplay(control->GetMnemonicLocation());
}

// Creates or updates the label for a finished control. The label argument is changed in place to
// the text without its mnemonic marking. An empty label returns early and installs no updater, so
// SetDynamicName then only stores later names.
void AdapterLabelInit(UI_VespNodeAdapterBase& adapter, const WidgetNode& parent, const FactoryToken& token,
                      std::wstring& label, boost::intrusive_ptr<qelui::controls::UI_ControlView> control) {
    if (label.empty()) return;
    if (control) {
        // The control handles the text before the label is made, so the label is created and
        // measured with the text it will show.
        std::wstring processed;
        control->UI_ProcessStringAndSetMnemonic(label, processed);
        label = processed;
    }
    if (!adapter.mLabel) adapter.CreateLabel(parent, token, label);
    else adapter.UpdateLabel(label);
    if (adapter.mLabel && control) adapter.TieLabelToControl(control);
    UI_VespNodeAdapterBase* target = &adapter;
    // The updater keeps its own reference to the control but only a plain pointer to the adapter,
    // which is enough because the adapter itself owns the updater. SetDynamicName calls it for
    // later names.
    adapter.mLabelUpdater = [target, control](std::wstring text) { target->UpdateLabelAndMnemonic(text, control); };
}

} // namespace qelmorrinvesp
