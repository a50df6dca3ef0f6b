/*
 * Reads the parameters shared by the adapters into members and connects the ones that name a model
 * cell, so that later values of the cell reach the name or the label. Construction happens before
 * a label exists, so names and labels arriving then are stored, and the label code uses them
 * afterwards. Once there is a label and an updater, a new name is written through the updater and
 * may request a new layout. The view holder is remembered by its identifier and looked up again at
 * each later use, so calls made after the view has gone find no holder and do nothing. Hover
 * messages are turned into values for one cell through a stored setter.
 */
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <qelmorrinvesp/CellSetter.h>
#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_ControlFactoryBinding.h>
#include <qelmorrinvesp/UI_VespManager.h>
#include <qelmorrinvesp/UI_VespParameterParsers.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/sheet.hpp>
#include <brantel/string.hpp>

#include <qelcore/config/Localizer.h>
#include <qelcore/config/TopLevel.h>
#include <qelcore/string/Conversions.h>
#include <qelcore/utility/Guid.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/ui/Theme.h>

#include <cmath>

namespace qelmorrinvesp {

namespace {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;

const static_name_t key_name("name");
const static_name_t key_dialog_resize("dialog_resize");
const static_name_t key_width("width");
const static_name_t key_height("height");
const static_name_t key_layout_theme("layout_theme");
const static_name_t key_spacing("spacing");
const static_name_t key_value_hover("value_hover");
const static_name_t key_alt("alt");
const static_name_t key_identifier("identifier");
const static_name_t key_wants_focus("wants_focus");
const static_name_t key_set_default_focus("set_default_focus");
const static_name_t key_commit_button("commit_button");
const static_name_t key_commit_appearance("commit_appearance");
const static_name_t key_layout_children("layoutChildren");
const static_name_t key_left_space("leftSpace");
const static_name_t key_top_space("topSpace");
const static_name_t key_is_image_label("is_image_label");
const static_name_t key_label("label");
const static_name_t key_fit_image_size("fit_image_size");
const static_name_t key_scale("scale");
const static_name_t key_theme_font_size("theme_font_size");
const static_name_t key_tab_weight("tab_weight");
const static_name_t key_component_size("component_size");
const static_name_t key_theme_name("theme_name");
const static_name_t cell_hover("hover");

// The bits of the binding flags, one a parameter.
const struct {
    static_name_t key;
    std::uint8_t bit;
} bind_flags[] = {
    {static_name_t("bindLeft"), 0x01},         {static_name_t("bindTop"), 0x02},
    {static_name_t("bindRight"), 0x04},        {static_name_t("bindBottom"), 0x08},
    {static_name_t("centerHorizontal"), 0x10}, {static_name_t("centerVertical"), 0x20},
};

// The result points into the dictionary, so it is valid no longer than the entry itself. Null
// means the key is absent, which callers treat differently from a present key of the wrong type.
const any_regular_t* lookup(const dictionary_t& parameters, name_t key) {
    auto found = parameters.find(key);
    return found == parameters.end() ? nullptr : &found->second;
}

// Reads a present key as T (a number for the integer members, truncated toward zero and
// saturated); another type raises parameter_type_error naming the key.
template <class T>
void read(const dictionary_t& parameters, name_t key, T& out) {
    if constexpr (std::is_same_v<T, std::int32_t>) {
        if (const double* value = ParameterAs<double>(parameters, key)) out = TruncateToInt(*value);
    } else {
        // An absent key leaves out as it was, which is how the members keep their defaults.
        if (const T* value = ParameterAs<T>(parameters, key)) out = *value;
    }
}

std::wstring text_of(const any_regular_t& value) { return qelcore::string::UTF8to16(value.cast<std::string>()); }

// A present text key; another type raises parameter_type_error naming the key.
bool read_text(const dictionary_t& parameters, name_t key, std::wstring& out) {
    const brantel::string_t* text = ParameterAs<brantel::string_t>(parameters, key);
    if (!text) return false;
    out = qelcore::string::UTF8to16(std::string(text->c_str()));
    return true;
}

// Makes the adapter's member (called virtually) the view of a model cell. The connection
// ends with the view's clean-up list; a value that comes after the adapter is gone is dropped.
void attach_view(UI_VespNodeAdapterBase& adapter, void (UI_VespNodeAdapterBase::*member)(const any_regular_t&),
                 const FactoryToken& token, name_t cell) {
    // The view below holds a plain reference to the adapter, so the weak token is what tells it
    // whether that reference may still be used. Being weak, it does not keep the token alive.
    const std::weak_ptr<const void> alive = adapter.GetLivenessToken();
    auto view = [&adapter, member, alive](const any_regular_t& value) {
        if (!alive.expired()) (adapter.*member)(value);
    };
    brantel::assemblage_cleanup_connection(token.mViewHolder.GetAssemblage(),
                                           token.mMorrinSheet->monitor_value(cell, view));
}

} // namespace

// Returns false and leaves the text alone when the localizer has nothing for it, so callers may
// ignore the result and go on with the original text.
bool LocalizeString(std::wstring& text) {
    const std::wstring localized = qelcore::config::Localizer::Get().Localize(qelcore::string::UTF16to8(text).c_str());
    if (localized.empty()) return false;
    text = localized;
    return true;
}

// The text is converted back only after a successful lookup, so a failed one leaves the original
// bytes as they were.
bool LocalizeString(std::string& text) {
    std::wstring wide = qelcore::string::UTF8to16(text);
    if (!LocalizeString(wide)) return false;
    text = qelcore::string::UTF16to8(wide);
    return true;
}

// fitImageSizeDefault holds unless the parameters give an image and also the fit_image_size key.
UI_VespNodeAdapterBase::UI_VespNodeAdapterBase(const dictionary_t& parameters, const FactoryToken& token,
                                               bool fitImageSizeDefault)
    : mTextSizeId(static_cast<std::uint64_t>(qelui::controls::UI_ControlView::DefaultTextSizeId())), // a size id
      mFitImageSize(fitImageSizeDefault) {
    UI_VespViewHolder& holder = token.mViewHolder;
    mDrawSupplier = holder.GetDrawSupplier();
    mViewHolderIdentifier = holder.GetIdentifier();
    mImageCache = holder.GetImageCache();
    mResourceDirectory = holder.GetResourceFolder();
    mResourceProvider = token.mResourceProvider;
    mResourceManager = token.mResourceManager;
    brantel::assemblage_t& cleanups = holder.GetAssemblage();

    // A name_t is the name of a model cell to watch, whereas any other type has to be a text and
    // is used as the name itself.
    if (const any_regular_t* name = lookup(parameters, key_name)) {
        if (name->is<name_t>()) {
            attach_view(*this, &UI_VespNodeAdapterBase::SetDynamicName, token, name->cast<name_t>());
        } else {
            (void)ParameterAs<brantel::string_t>(parameters, key_name); // a text, or the key is named
            // No label or updater exists yet, so this call does no more than localize the text and
            // store it in mDynamicName.
            SetDynamicName(*name);
        }
    }
    if (const name_t* resize = ParameterAs<name_t>(parameters, key_dialog_resize)) {
        const name_t rule = *resize;
        // 0 requests a layout at every changed name, 1 at none, and 2, for any other rule, when
        // the label is too narrow. SetDynamicName applies these numbers.
        mDialogResize = rule == static_name_t("always") ? 0 : rule == static_name_t("never") ? 1 : 2;
    }
    read(parameters, key_width, mWidth);
    read(parameters, key_height, mHeight);
    // The theme is kept by the view holder and not by this adapter, so it also changes what
    // GetLayoutTheme returns to other adapters of the same view.
    if (const name_t* theme = ParameterAs<name_t>(parameters, key_layout_theme)) holder.SetLayoutTheme(*theme);
    // A number is the spacing itself, read by the layout parameters; only a name selects an override.
    if (const any_regular_t* spacing = lookup(parameters, key_spacing); spacing && spacing->is<name_t>())
        mSpacingOverride = spacing->cast<name_t>();
    // The hover value and the setter are stored together. CreateLabel installs SetHover when the
    // value is not empty, and SetHover calls the setter without testing it.
    if (const any_regular_t* hover = lookup(parameters, key_value_hover)) {
        mHoverValue = *hover;
        brantel::sheet_t& sheet = BindingSheet(token, cell_hover);
        MonitorHover(brantel::make_cell_setter(sheet, cell_hover));
        const std::vector<name_t> touched = brantel::get_touch_set(parameters);
        brantel::assemblage_cleanup_connection(
            cleanups, sheet.monitor_enabled(cell_hover, touched.begin(), touched.end(), [](bool) {}));
    }
    read_text(parameters, key_alt, mToolTip);

    std::wstring identifier;
    read_text(parameters, key_identifier, identifier);
    const std::wstring prefix = holder.GetChildrenLayoutIdentifier();
    // A missing or empty identifier gets a fresh GUID, which takes no prefix. Otherwise a prefix
    // "row1" and an identifier "name" give "row1_name".
    if (identifier.empty()) mIdentifier = qelcore::utility::Guid::CreateUnique().AsString();
    else if (!prefix.empty()) mIdentifier = prefix + L"_" + identifier;
    else mIdentifier = identifier;

    read(parameters, key_wants_focus, mWantsFocus);
    read(parameters, key_set_default_focus, mSetDefaultFocus);
    read(parameters, key_commit_button, mCommitButton);
    read(parameters, key_commit_appearance, mCommitAppearance);
    read(parameters, key_layout_children, mLayoutChildren);
    for (const auto& flag : bind_flags) {
        if (const bool* value = ParameterAs<bool>(parameters, flag.key)) {
            // A present false clears a bit that was set by default, while an absent key leaves it
            // alone. Flags 0x03 with bindTop false become 0x03 & ~0x02 = 0x01.
            if (*value) mBindFlags |= flag.bit;
            else mBindFlags &= static_cast<std::uint8_t>(~flag.bit); // the flag table's bits
        }
    }
    read(parameters, key_left_space, mLeftSpace);
    read(parameters, key_top_space, mTopSpace);
    read(parameters, key_is_image_label, mIsImageLabel);

    if (const any_regular_t* label = lookup(parameters, key_label)) {
        if (label->is<name_t>()) {
            // A value delivered while the constructor still runs ends in UpdateLabel, which stores
            // it in mLabelString and returns because no label has been made.
            attach_view(*this, &UI_VespNodeAdapterBase::SetDynamicLabel, token, label->cast<name_t>());
        } else {
            read_text(parameters, key_label, mLabelString);
        }
        // Tested after both branches, because a watched cell may or may not have supplied a text
        // by now.
        if (mLabelString.empty())
            detail::ReportAssertion("qelmorrinvesp::UI_VespNodeAdapterBase", __FILE__, __LINE__,
                                    "mLabelString.length()",
                                    "Label won't be created and further updated unless the initial label string is "
                                    "non-empty");
    }
    mHasImage = ParseImageParameter(parameters, mImageStates);
    // Without an image the key is not read at all, and the constructor's default stays.
    if (mHasImage) read(parameters, key_fit_image_size, mFitImageSize);
    if (const double* scale = ParameterAs<double>(parameters, key_scale)) {
        const double factor = *scale;
        if (factor != 1.0) {
            mScaleX = static_cast<float>(mScaleX * factor);
            mScaleY = static_cast<float>(mScaleY * factor);
        }
    }
    // Zero and negative sizes are kept in mWidth and mHeight but do not reach the positive pair,
    // which keeps its earlier value.
    if (mWidth > 0) mPositiveWidth = mWidth;
    if (mHeight > 0) mPositiveHeight = mHeight;
    // This start value matches none of the three names, so an absent key leaves mThemeFontSize at
    // its default, as an unknown name does.
    name_t fontSize("invalid");
    read(parameters, key_theme_font_size, fontSize);
    if (fontSize == static_name_t("small")) mThemeFontSize = 1;
    else if (fontSize == static_name_t("large")) mThemeFontSize = 0;
    else if (fontSize == static_name_t("title")) mThemeFontSize = 2;
    // Any number, however large or not finite, becomes a whole number in range.
    if (const double* weight = ParameterAs<double>(parameters, key_tab_weight)) mTabWeight = TruncateToInt(*weight);
    // Any text other than "medium" gives 0, and an absent key keeps the default. GetComponentSize
    // differs here: it returns the caller's default for an unknown text.
    if (const auto* size = ParameterAs<brantel::string_t>(parameters, key_component_size))
        mComponentSize = std::string(size->c_str()) == "medium" ? 1 : 0;
}

// The control may outlive the adapter, and the function installed on it by TieLabelToControl
// refers to this adapter, so it is taken off here. Adapters that never tied a label have nothing
// to remove.
UI_VespNodeAdapterBase::~UI_VespNodeAdapterBase() {
    if (mWidget && mDisabledStateNotify) {
        qelcore::config::ExecuteTopLevelFunction(
            [this] { mWidget->UI_UninstallDisabledStateChangedNotifyFunction(mDisabledStateNotify); });
    }
}

// Stores the localized name and, when a label and its updater exist, shows it and decides whether
// the view needs a new layout.
void UI_VespNodeAdapterBase::SetDynamicName(const any_regular_t& value) {
    std::wstring text = text_of(value);
    LocalizeString(text);
    // The comparison is made on localized text, because that is what mDynamicName holds. A
    // repeated value costs no measuring and no layout.
    if (text == mDynamicName) return;
    mDynamicName = text;
    if (!mLabel || !mLabelUpdater) return;
    mLabelString = text;
    // The width of the text in the label's own font.
    const std::wstring fontName = mLabel->UI_GetCurrentTheme().GetFontName();
    const qelui::glyphon::FontP font = qelui::glyphon::FontP::New(MeasuringSupplier(), fontName, "", mLabel->GetFontSize());
    // With no font the width counts as 0, so rule 2 then asks for a layout only if the label has
    // no width either.
    const double width = font ? std::ceil(font->GetTextWidth(text)) : 0.0;
    // Taken before the updater runs, so that the old frame is compared with the new text.
    const int labelWidth = TruncateToInt(mLabel->UI_GetLocalRectF(true).width);
    mLabelUpdater(mLabelString);
    // With rule 2, a label 80 wide and a text of 95.2, rounded up to 96, give 80 <= 96 and a new
    // layout. A text 60 wide fits and causes none. Equal widths also count as too narrow.
    if (mDialogResize == 0 || (mDialogResize == 2 && labelWidth <= TruncateToInt(width))) ReEvaluateVespView();
}

// Has an effect only once GetControlAsNode returns a node, so it belongs after the control has
// been made. The theme name must be a string_t, since the cast is made without a check of the type
// first.
void UI_VespNodeAdapterBase::CommonInit(const dictionary_t& parameters, const WidgetNode&, const FactoryToken&) {
    NodeP control = GetControlAsNode();
    if (!control) return;
    if (const any_regular_t* theme = lookup(parameters, key_theme_name))
        control->SetThemeName(std::string(theme->cast<brantel::string_t>().view()), false);
}

// The base has no control of its own to offer, and with this null result CommonInit does nothing.
UI_VespNodeAdapterBase::NodeP UI_VespNodeAdapterBase::GetControlAsNode() { return NodeP(); }

float UI_VespNodeAdapterBase::GetControlBaseline(const qelcore::geom::RectT<float>& controlRect,
                                                 float fontSize) const {
    return qelui::GetFontBaseline(qelui::ui::GetFontName(0), fontSize, controlRect);
}

// The text is passed on as it comes, without the localization that SetDynamicName applies.
void UI_VespNodeAdapterBase::SetDynamicLabel(const any_regular_t& value) {
    UpdateLabel(qelcore::string::UTF8to16(value.cast<brantel::string_t>().view()));
}

const brantel::name_t& UI_VespNodeAdapterBase::GetLayoutTheme() const {
    // The function returns a reference, so the empty name for a missing holder must outlive the
    // call.
    static const brantel::name_t none;
    UI_VespViewHolder* holder = UI_VespManager::Instance()->GetViewHolder(mViewHolderIdentifier);
    return holder ? holder->GetLayoutTheme() : none;
}

void UI_VespNodeAdapterBase::AddToParent(const WidgetNode& parent, NodeP node, const FactoryToken& token) {
    token.mViewHolder.AddToParent(parent, std::move(node));
}

void UI_VespNodeAdapterBase::ReEvaluateVespView() {
    if (UI_VespViewHolder* holder = UI_VespManager::Instance()->GetViewHolder(mViewHolderIdentifier))
        holder->RequestLayout();
}

void UI_VespNodeAdapterBase::MonitorHover(const std::function<void(const any_regular_t&)>& setter) {
    // There is one setter per adapter, and a later call replaces the earlier one.
    mHoverSetter = setter;
}

void UI_VespNodeAdapterBase::SetHover(qelui::controls::UI_HoverMessage* message) {
    // Action 5 writes an empty text to the cell, and every other action writes the stored hover
    // value.
    if (message->IsAction(5)) mHoverSetter(any_regular_t(brantel::string_t()));
    else mHoverSetter(mHoverValue);
}

} // namespace qelmorrinvesp
