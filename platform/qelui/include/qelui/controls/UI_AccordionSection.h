#pragma once
// One section of an accordion: a header with the section's title that opens and closes it
// (a user's ClickHeader), and a content area whose size the section asks of its
// content-size function whenever its accordion is laid out (0 x 0 without one).
#include <array>
#include <functional>
#include <string>

#include <qelui/controls/UI_ControlView.h>

namespace qelui::controls {

class UI_SectionView : public UI_ControlView {
public:
    // 20.5 at the small size variation, 24.5 at the medium one.
    float GetHeaderHeight() const;
    void SetLabel(const std::wstring& label) { label_ = label; }
    const std::wstring& GetLabel() const { return label_; }

private:
    std::wstring label_;
};

class UI_AccordionSection : public UI_SectionView {
public:
    using ContentSizeFunction = std::function<PointT<float>()>;

    explicit UI_AccordionSection(bool open = false) : open_(open) {}

    bool IsOpen() const { return open_; }
    void SetOpen(bool open) { open_ = open; }
    // A user's click on the header: the section opens or closes.
    void ClickHeader() { open_ = !open_; }

    void SetGetContentViewSizeFunction(const ContentSizeFunction& function) { contentSize_ = function; }
    PointT<float> GetContentViewSize() const;

    // The space around the content of an open section: top, right, bottom, left.
    static std::array<float, 4> GetDefaultContentPadding() { return {3, 5, 7, 11}; }

private:
    bool open_;
    ContentSizeFunction contentSize_;
};

}  // namespace qelui::controls
