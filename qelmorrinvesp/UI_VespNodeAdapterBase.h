#ifndef QELMORRINVESP_UI_VESPNODEADAPTERBASE_H
#define QELMORRINVESP_UI_VESPNODEADAPTERBASE_H

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/FactoryToken.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/name.hpp>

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

    /// Shows a new label text and resizes the label to it; no new layout.
    void UpdateLabel(std::wstring text);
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
    /// Whether a new size calls for a new layout under the "dialog_resize" rule.
    bool ShouldRelayout(int newSize, int oldSize) const {
        return mDialogResize == 0 || (mDialogResize == 2 && newSize > oldSize);
    }

private:
    LivenessToken mLiveness;
};

/// Wraps a member of an adapter as the shared handler the toolkit's notifications take.
/// The handler calls the member only while the adapter lives, so a control that outlives
/// its adapter may still send; a message of another kind than the member takes is ignored.
template <class Adapter, class MessageType>
qelui::ui::MessageHandler MakeMessageHandler(void (Adapter::*member)(MessageType*), Adapter* object) {
    std::weak_ptr<const void> alive = object->GetLivenessToken();
    return std::make_shared<std::function<void(qelui::ui::Message*)>>(
        [member, object, alive](qelui::ui::Message* message) {
            if (alive.expired()) return;
            if (auto* typed = dynamic_cast<MessageType*>(message)) (object->*member)(typed);
        });
}

} // namespace qelmorrinvesp

#endif
