#pragma once
// A tool-box item: a picture button drawn as a tool of a tool box, with a value of type T
// (the tool it stands for) beside its button value.
#include <qelui/controls/UI_Buttons.h>

namespace qelui::controls {

template <class T>
class UI_ToolBoxItemT : public UI_PictureButton {
public:
    void SetItemValue(T value) { item_ = value; }
    T GetItemValue() const { return item_; }

private:
    T item_{};
};

}  // namespace qelui::controls
