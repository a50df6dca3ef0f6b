#ifndef QELMORRINVESP_CONTROLS_UI_PLACEHOLDER_H
#define QELMORRINVESP_CONTROLS_UI_PLACEHOLDER_H

// A rectangle reserved in a layout: an outline box with a caption and a tool tip, for a
// control the host fills in later or for a mock-up.

#include <qelmorrinvesp/Export.h>

#include <qelui/controls/UI_ControlView.h>
#include <qelui/controls/UI_OutlineBox.h>

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <string>

namespace qelui::controls {

class QELMORRINVESP_API UI_PlaceHolder : public UI_ControlView {
public:
    /// Makes the caption view and the outline as its two children and takes the size given.
    UI_PlaceHolder(std::int32_t width, std::int32_t height, std::wstring caption, std::wstring toolTip);
    ~UI_PlaceHolder() override;

    /// Both children cover the place holder.
    void UI_SizeChanged(const RectT<float>& rect) override;

    std::int32_t GetWidth() const { return mWidth; }
    std::int32_t GetHeight() const { return mHeight; }
    const std::wstring& GetCaption() const { return mCaption; }
    const std::wstring& GetToolTipText() const { return mToolTipText; }

private:
    std::int32_t mWidth;
    std::int32_t mHeight;
    std::wstring mCaption;
    std::wstring mToolTipText;
    boost::intrusive_ptr<UI_StaticText> mCaptionView;
    boost::intrusive_ptr<UI_OutlineBox> mOutline;
};

} // namespace qelui::controls

#endif
