#ifndef QELMORRINVESP_UI_VESPNODEADAPTERBASE_H
#define QELMORRINVESP_UI_VESPNODEADAPTERBASE_H

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/FactoryToken.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/layout_attributes.hpp>
#include <brantel/name.hpp>
#include <brantel/string.hpp>

#include <qelcore/geom/Geometry.h>
#include <qelui/controls/UI_ControlView.h>
#include <qelui/svg/ICSSData.h>
#include <qelui/ui/Message.h>

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qelcore::filesupport {
class Dir;
class File;
}
namespace qelui::glyphon {
class ImageInterface;
class SupplierInterface;
}
namespace qelui::utility {
class GlyphonImageResourceCache;
}

namespace qelmorrinvesp {

struct WidgetNode;

/// Replaces a localization key ("$$$/path=Default") by its localized text; true when it did.
QELMORRINVESP_API bool LocalizeString(std::wstring& text);
QELMORRINVESP_API bool LocalizeString(std::string& text);

/// Localizes the message and throws it as a std::runtime_error.
[[noreturn]] QELMORRINVESP_API void ThrowLocalizedRuntimeError(const std::wstring& message);

/// The bytes of a resource of the view: the file of that name inside the resource
/// directory, else what the provider gives. Names are relative to the directory and stay
/// inside it: an absolute name, or one whose ".." steps climb above the directory, is
/// refused with a std::runtime_error. Neither a file nor a provider's answer: the localized
/// "No way of finding a resource.".
QELMORRINVESP_API brantel::string_t ProvisionResource(const std::string& name, const ResourceProvider& provider,
                                                      const qelcore::filesupport::Dir& directory);

/// Whether a resource name stays inside the folder it is read from (the rule
/// ProvisionResource follows): not absolute, no drive, and no ".." step that climbs above
/// the folder. The empty name stays inside.
QELMORRINVESP_API bool ResourceNameStaysInside(const std::string& name);

/// "component_size": "medium" 1, "small" 0, anything else the default.
QELMORRINVESP_API int GetComponentSize(const brantel::dictionary_t& parameters, int defaultSize);
/// The font style of the booleans "bold" and "italic": "Bold Italic", "Bold", "Italic" or empty.
QELMORRINVESP_API void GetFontStyleName(const brantel::dictionary_t& parameters, std::wstring& style);
QELMORRINVESP_API std::wstring GetFontStyleName(const brantel::dictionary_t& parameters);

namespace utility {
/// The identifier a label is registered under: the control's identifier and "_label".
QELMORRINVESP_API std::string generate_label_identifier(const std::string& identifier);
} // namespace utility

/// A token that lives exactly as long as its owner: copying an owner gives the copy a
/// token of its own. Handlers given to controls that may outlive the owner check it.
class LivenessToken {
public:
    LivenessToken() : token_(std::make_shared<char>()) {}
    LivenessToken(const LivenessToken&) : LivenessToken() {}
    LivenessToken& operator=(const LivenessToken&) { return *this; }
    std::weak_ptr<const void> Watch() const { return token_; }

private:
    std::shared_ptr<char> token_;
};

/// The base part of every widget adapter: reads the parameters every element may carry,
/// binds the name, label and hover value to cells when they name one, and keeps the view's
/// services the adapter needs.
class QELMORRINVESP_API UI_VespNodeAdapterBase {
public:
    using NodeP = boost::intrusive_ptr<qelui::ui::UI_Node>;

    UI_VespNodeAdapterBase(const brantel::dictionary_t& parameters, const FactoryToken& token,
                           bool fitImageSizeDefault);
    UI_VespNodeAdapterBase(const UI_VespNodeAdapterBase&) = default;
    UI_VespNodeAdapterBase& operator=(const UI_VespNodeAdapterBase&) = default;

    virtual ~UI_VespNodeAdapterBase();
    /// Shows a new name text (the view of the cell that "name" names).
    virtual void SetDynamicName(const brantel::any_regular_t& value);
    /// Applies "theme_name" to the control that GetControlAsNode gives.
    virtual void CommonInit(const brantel::dictionary_t& parameters, const WidgetNode& parent,
                            const FactoryToken& token);
    virtual NodeP GetControlAsNode();
    virtual float GetControlBaseline(const qelcore::geom::RectT<float>& controlRect, float fontSize) const;
    /// Shows a new label text (the view of the cell that "label" names).
    virtual void SetDynamicLabel(const brantel::any_regular_t& value);
    virtual qelui::glyphon::ImageInterface* GetImage(const std::string& name, qelui::svg::ICSSDataP css);
    virtual void GetImage(qelui::controls::UI_PictureSupplyMessage* message);
    virtual void GetLabelImage(qelui::controls::UI_PictureSupplyMessage* message);
    virtual qelui::svg::ICSSDataP GetImageCSSData(qelui::controls::UI_PictureSupplyMessage* message);
    virtual std::string CheckImageName(qelui::controls::UI_PictureSupplyMessage* message, const std::string& name,
                                       bool darkFileVariant);

    std::wstring GetIdentifier() const { return mIdentifier; }
    std::wstring GetViewHolderIdentifier() const { return mViewHolderIdentifier; }
    /// The layout theme of the adapter's view.
    const brantel::name_t& GetLayoutTheme() const;
    const brantel::name_t& GetSpacingOverride() const { return mSpacingOverride; }
    void AddToParent(const WidgetNode& parent, NodeP node, const FactoryToken& token);
    /// Lays the adapter's view out again.
    void ReEvaluateVespView();
    static bool IsTextIDValid(unsigned long long id) { return id <= 2; }
    void ApplySpacing(qelcore::geom::RectT<float>&) {}
    void EnableHover(bool) {}

    /// Creates the text label (or the image label with "is_image_label") left of the
    /// control when the text is not empty; answers whether the adapter has a label.
    bool CreateLabel(const WidgetNode& parent, const FactoryToken& token, std::wstring text);
    bool CreateLocalizedLabel(const WidgetNode& parent, const FactoryToken& token, std::wstring text);
    /// Shows a new label text and resizes the label to it; no new layout.
    void UpdateLabel(std::wstring text);
    /// The control takes its mnemonic from the text; the label shows the processed text
    /// with the mnemonic underlined.
    void UpdateLabelAndMnemonic(std::wstring& text, boost::intrusive_ptr<qelui::controls::UI_ControlView> widget);
    /// A click on the label moves the keyboard focus into the labelled control.
    void OnLabelClick(qelui::ui::Message* message);
    /// The label takes the enabled state of the labelled control.
    void WidgetStateChanged();
    /// Makes the control the labelled one: a click on the text label focuses it, the label
    /// is greyed with it and shows its mnemonic. A control labelled before is let go.
    void TieLabelToControl(boost::intrusive_ptr<qelui::controls::UI_ControlView> control);

    /// Fills the guides of a labelled control's extents: the control's baseline as the
    /// vertical guide, and with a text label the label column as the horizontal guide.
    void CalculateBaselines(brantel::extents_t& extents, qelcore::geom::RectT<float> controlRect, float fontSize);
    /// Merges the second slice into the first on their first guides.
    static void AlignSlices(brantel::extents_t::slice_t& one, brantel::extents_t::slice_t two);
    /// Frames the label; answers the offset at which the control begins (0 without label).
    int PlaceLabel(const brantel::place_data_t& place);
    /// Places the label, then answers the rectangle of the control itself; with `transform`,
    /// in the coordinates of the view's root container.
    qelcore::geom::RectT<float> GetTransformedRect(NodeP node, const brantel::place_data_t& place, bool transform);
    /// The layout theme's margins and spacing for the element kind, and its label-to-widget distance.
    void GetLayoutThemeAndSpacingValues(brantel::layout_attributes_t& attributes, unsigned int& labelSpacing,
                                        const brantel::name_t& element) const;
    /// The width of the text in the named font, rounded up.
    float MeasureStringWidth(std::wstring text, std::wstring fontName, std::wstring fontStyle, float fontSize);
    /// The width of a field of that many characters: 2 * characters digits "0" in the UI font.
    unsigned int ConvertCharWidthToPixelWidth(unsigned int characters, float fontSize);
    /// Keeps the setter of the cell "hover".
    void MonitorHover(const std::function<void(const brantel::any_regular_t&)>& setter);
    /// Writes the hover value (or the empty text when the pointer left) into the cell "hover".
    void SetHover(qelui::controls::UI_HoverMessage* message);

    /// Watched by the handlers made with MakeMessageHandler.
    std::weak_ptr<const void> GetLivenessToken() const { return mLiveness.Watch(); }

    // Read by the concrete adapters.
    std::wstring mDynamicName;
    std::wstring mToolTip;
    std::wstring mIdentifier;
    std::int32_t mWidth = 0;
    std::int32_t mHeight = 0;
    std::int32_t mPositiveWidth = 0;
    std::int32_t mPositiveHeight = 0;
    bool mWantsFocus = true;
    bool mSetDefaultFocus = false;
    bool mCommitButton = false;
    bool mCommitAppearance = false;
    bool mLayoutChildren = false;
    std::uint8_t mBindFlags = 0;
    std::int32_t mLeftSpace = 0;
    std::int32_t mTopSpace = 0;
    brantel::any_regular_t mHoverValue;
    std::function<void(const brantel::any_regular_t&)> mHoverSetter;
    const qelui::glyphon::SupplierInterface* mDrawSupplier = nullptr;
    std::wstring mViewHolderIdentifier;
    bool mHasLabel = false;
    bool mIsImageLabel = false;
    boost::intrusive_ptr<qelui::controls::UI_StaticText> mLabel;
    boost::intrusive_ptr<qelui::controls::UI_StaticImage> mImageLabel;
    std::wstring mLabelString;
    std::int32_t mLabelBaseline = 0;
    std::int32_t mLabelHeight = 0;
    std::uint64_t mTextSizeId = 0;
    std::int32_t mComponentSize = 0;
    qelui::ui::UI_Node::DisabledStateChangedFunction mDisabledStateNotify;
    brantel::dictionary_t mImageStates;
    bool mHasImage = false;
    bool mFitImageSize = true;
    ResourceProvider mResourceProvider;
    const qelui::utility::ResourceManager* mResourceManager = nullptr;
    const qelcore::filesupport::Dir* mResourceDirectory = nullptr;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    brantel::name_t mSpacingOverride;
    std::function<void(std::wstring)> mLabelUpdater;
    std::int32_t mDialogResize = 2;
    std::uint32_t mLabelSpacing = 1;
    std::int32_t mThemeFontSize = -1;
    qelui::utility::GlyphonImageResourceCache* mImageCache = nullptr;
    std::int32_t mTabWeight = 0;
    boost::intrusive_ptr<qelui::ui::UI_Node> mWidget;

protected:
    /// The drawing supplier fonts are made with: the view's, else a supplier of the
    /// toolkit's own, so that a view without one still measures its texts.
    const qelui::glyphon::SupplierInterface* MeasuringSupplier() const;

    /// Whether a new size calls for a new layout under the "dialog_resize" rule.
    bool ShouldRelayout(int newSize, int oldSize) const {
        return mDialogResize == 0 || (mDialogResize == 2 && newSize > oldSize);
    }

private:
    void MeasureImageLabel(brantel::extents_t& extents);
    int PlaceImageLabel(const brantel::place_data_t& place);
    std::unique_ptr<qelcore::filesupport::File> ResolveResourcePath(const std::wstring& path);

    LivenessToken mLiveness;
};

/// Gives the adapter's control its text label: the control takes the mnemonic from the
/// text, the label is created (or updated), a click on it focuses the control, it is
/// greyed with the control and shows the control's mnemonic; later label texts reach
/// label and mnemonic together. Handlers left on the control end with the adapter.
QELMORRINVESP_API void AdapterLabelInit(UI_VespNodeAdapterBase& adapter, const WidgetNode& parent,
                                        const FactoryToken& token, std::wstring& label,
                                        boost::intrusive_ptr<qelui::controls::UI_ControlView> control);

/// Runs a toolkit callback so that nothing it throws leaves into the toolkit: the
/// installed error manager reports it (without one, the standard error stream).
QELMORRINVESP_API void RunReportingErrors(const std::function<void()>& callback);

namespace detail {
template <bool Report, class Adapter, class MessageType>
qelui::ui::MessageHandler make_message_handler(void (Adapter::*member)(MessageType*), Adapter* object) {
    std::weak_ptr<const void> alive = object->GetLivenessToken();
    return std::make_shared<std::function<void(qelui::ui::Message*)>>(
        [member, object, alive](qelui::ui::Message* message) {
            if (alive.expired()) return;
            auto* typed = dynamic_cast<MessageType*>(message);
            if (!typed) return;
            if constexpr (Report) RunReportingErrors([&] { (object->*member)(typed); });
            else (object->*member)(typed);
        });
}
} // namespace detail

/// Wraps a member of an adapter as the shared handler the toolkit's notifications take.
/// The handler calls the member only while the adapter lives, so a control that outlives
/// its adapter may still send; a message of another kind than the member takes is ignored.
/// What the member throws is reported (RunReportingErrors) and never reaches the toolkit.
template <class Adapter, class MessageType>
qelui::ui::MessageHandler MakeMessageHandler(void (Adapter::*member)(MessageType*), Adapter* object) {
    return detail::make_message_handler<true>(member, object);
}

/// The same, but what the member throws goes on to the toolkit's caller: for a button's
/// click, whose action runs the host's handler inside a modal loop that hands the host's
/// failure back to whoever started the loop (handle_dialog rethrows it).
template <class Adapter, class MessageType>
qelui::ui::MessageHandler MakePropagatingMessageHandler(void (Adapter::*member)(MessageType*), Adapter* object) {
    return detail::make_message_handler<false>(member, object);
}

} // namespace qelmorrinvesp

#endif
