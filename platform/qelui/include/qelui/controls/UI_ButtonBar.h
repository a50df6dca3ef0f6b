#pragma once
// A bar of buttons of which one is chosen, each known by a number the bar is given. Text
// buttons and image buttons (their pictures asked of a supply function); horizontal
// (UI_ButtonBarT<0>) or vertical (UI_ButtonBarT<1>). Every setting is stored and readable.
//
// The stand-in's layout: buttons follow one another along the bar, each kStandinButtonWidth
// by kStandinButtonHeight plus the margins; the bar's size is their sum along and one button
// across. A click (Click) chooses a button and sends the change message; a click on one of
// the buttons (a press and a release of the pointer, or a test's click) is the user's click
// on it. SetValue and SetValueUnknown send nothing.
#include <qelui/controls/UI_Buttons.h>
#include <qelui/controls/UI_ControlView.h>

#include <boost/intrusive_ptr.hpp>

#include <string>
#include <vector>

namespace qelui::controls {

class UI_ButtonBar : public UI_ControlView {
public:
    static constexpr float kStandinButtonWidth = 30;
    static constexpr float kStandinButtonHeight = 22;

    explicit UI_ButtonBar(bool vertical) : vertical_(vertical) {}

    UI_Button* AddTextButton(const std::wstring& text, int number);
    UI_Button* AddImageButton(const ui::MessageHandler& supply, int number);
    // Takes every button off the bar; nothing is chosen then.
    void RemoveAllButtons();
    std::size_t GetButtonCount() const { return buttons_.size(); }
    UI_Button* GetButton(std::size_t index) const { return buttons_[index].button.get(); }
    int GetButtonNumber(std::size_t index) const { return buttons_[index].number; }

    void SetValue(int number);
    void SetValueUnknown() { value_ = -1; unknown_ = true; }
    int GetValue() const { return value_; }
    bool IsValueUnknown() const { return unknown_; }
    // The user's click on the button at the index: chooses it and sends the change message.
    void Click(std::size_t index);

    void SetInnerBevel(bool on) { innerBevel_ = on; }
    void SetOuterBevel(bool on) { outerBevel_ = on; }
    void SetInnerGradient(bool on) { innerGradient_ = on; }
    void SetSeparators(bool on) { separators_ = on; }
    void SetWidthMargin(float margin) { widthMargin_ = margin; }
    void SetHeightMargin(float margin) { heightMargin_ = margin; }
    bool GetInnerBevel() const { return innerBevel_; }
    bool GetOuterBevel() const { return outerBevel_; }
    bool GetInnerGradient() const { return innerGradient_; }
    bool GetSeparators() const { return separators_; }
    float GetWidthMargin() const { return widthMargin_; }
    float GetHeightMargin() const { return heightMargin_; }
    bool IsVertical() const { return vertical_; }

    float GetButtonbarWidth() const;
    float GetButtonbarHeight() const;

private:
    struct Entry {
        boost::intrusive_ptr<UI_Button> button;
        int number;
    };
    UI_Button* Add(const boost::intrusive_ptr<UI_Button>& button, int number);

    bool vertical_;
    std::vector<Entry> buttons_;
    int value_ = -1;
    bool unknown_ = false;
    bool innerBevel_ = true, outerBevel_ = true, innerGradient_ = true, separators_ = true;
    float widthMargin_ = 0, heightMargin_ = 0;
};

template <int Vertical>
class UI_ButtonBarT : public UI_ButtonBar {
public:
    UI_ButtonBarT() : UI_ButtonBar(Vertical != 0) {}
};

}  // namespace qelui::controls
