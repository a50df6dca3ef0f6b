/*
 * Fills a fixed-size area with a caption and an outline that share one tool tip. The constructor
 * builds both children and sets the initial size, and UI_SizeChanged stretches them over the whole
 * area.
 */
#include <qelmorrinvesp/controls/UI_PlaceHolder.h>

#include <utility>

namespace qelui::controls {

namespace {
constexpr int kCaptionAlignment = 1;
constexpr int kToolTipWidth = 400;
} // namespace

UI_PlaceHolder::UI_PlaceHolder(std::int32_t width, std::int32_t height, std::wstring caption, std::wstring toolTip)
    : mWidth(width), mHeight(height), mCaption(std::move(caption)), mToolTipText(std::move(toolTip)),
      mCaptionView(new UI_StaticText()), mOutline(new UI_OutlineBox()) {
    ChildPushBack(mCaptionView);
    ChildPushBack(mOutline);
    mCaptionView->SetValue(mCaption);
    mCaptionView->SetAlignment(kCaptionAlignment);
    mCaptionView->UI_SetToolTip(mToolTipText, kToolTipWidth);
    mOutline->UI_SetToolTip(mToolTipText, kToolTipWidth);
    mCaptionView->UI_Show(true);
    mOutline->UI_Show(true);
    // Set last, when both children exist, because UI_SizeChanged uses them without a null check.
    UI_SetLocalRectF({0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)});
}

UI_PlaceHolder::~UI_PlaceHolder() {
    mOutline.reset();
    mCaptionView.reset();
}

// The children's rectangles are in the place holder's own coordinates: they start at its
// origin wherever the place holder itself stands.
void UI_PlaceHolder::UI_SizeChanged(const RectT<float>& rect) {
    // For a place holder at 50, 30 sized 200 by 100, both children get 0, 0, 200, 100.
    const RectT<float> inside{0, 0, rect.width, rect.height};
    mOutline->UI_SetLocalRectF(inside);
    mCaptionView->UI_SetLocalRectF(inside);
}

} // namespace qelui::controls
