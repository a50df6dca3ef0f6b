#pragma once
// Standard controls: they store what their setters get and send the change messages a
// user's action would send.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <qelui/controls/UI_AnglePicker.h>
#include <qelui/controls/UI_Buttons.h>
#include <qelui/controls/UI_Checkbox.h>
#include <qelui/controls/UI_ControlView.h>
#include <qelui/controls/UI_Popup.h>

namespace qelui::controls {

enum PinSelectorValueType : std::int32_t { kPinNone = 0, kPinLeft = 1, kPinRight = 2, kPinTop = 4, kPinBottom = 8 };

class UI_SearchBox : public UI_ControlView {
public:
    void SetValue(const std::wstring& text) { text_ = text; }
    const std::wstring& GetValue() const { return text_; }

private:
    std::wstring text_;
};

class UI_MultiColumnTree : public UI_ControlView {
public:
    void Init(unsigned flags = 0);
    bool IsInitialized() const { return initialized_; }
    unsigned GetInitFlags() const { return flags_; }

private:
    bool initialized_ = false;
    unsigned flags_ = 0;
};

// Radio groups find the next button through an installed traversal (a composite node's
// first real child), which takes and answers counted references; an empty function removes it.
class UI_RadioGroup : public UI_ControlView {
public:
    using GetNextIfCompositeFn = std::function<ui::UI_NodeP(const ui::UI_NodeP&)>;
    static void SetGetNextIfCompositeFn(const GetNextIfCompositeFn& function);
    static const GetNextIfCompositeFn& GetGetNextIfCompositeFn();
};

// A bar of buttons that enables and disables them together.
class UI_ButtonBar : public UI_ControlView {
public:
    void AddButton(UI_Button* button);
    void UI_SetEnabled(bool enabled) override;
    std::size_t GetButtonCount() const { return buttons_.size(); }

private:
    std::vector<boost::intrusive_ptr<UI_Button>> buttons_;
};

}  // namespace qelui::controls
