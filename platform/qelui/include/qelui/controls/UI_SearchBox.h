#pragma once
// A search field: a text edit with a clear button, sized as the toolkit recommends for its
// quietness and size variation.
#include <cstdint>

#include <qelui/controls/UI_TextEdit.h>

namespace qelui::controls {

class UI_SearchBox : public UI_ClearButtonTextEdit {
public:
    // The two flags are stored.
    UI_SearchBox(bool first, bool second) : first_(first), second_(second) {}
    bool GetFirstFlag() const { return first_; }
    bool GetSecondFlag() const { return second_; }

    // 160 wide; 22 high (small) or 26 (medium), two less when quiet.
    static PointT<float> GetRecommendedSize(bool quiet, int sizeVariation) {
        const float height = sizeVariation == SizedComponent::kSizeMedium ? 26.0f : 22.0f;
        return {160.0f, quiet ? height - 2.0f : height};
    }

    // Whether the layout moves the field's children, and its binding flags; stored.
    void UI_SetLayoutsChildren(bool layouts) { layoutsChildren_ = layouts; }
    bool UI_GetLayoutsChildren() const { return layoutsChildren_; }
    void UI_SetLayoutBinding(std::uint8_t flags) { layoutBinding_ = flags; }
    std::uint8_t UI_GetLayoutBinding() const { return layoutBinding_; }

private:
    bool first_;
    bool second_;
    bool layoutsChildren_ = false;
    std::uint8_t layoutBinding_ = 0;
};

}  // namespace qelui::controls
