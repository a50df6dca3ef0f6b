#pragma once
// A two-state toggle: a button whose modes (0 and 1) each show a view. A click switches to
// the other mode (the button's own behaviour); SetValue chooses a mode directly.
#include <map>

#include <boost/intrusive_ptr.hpp>

#include <qelui/controls/UI_Buttons.h>

namespace qelui::controls {

class UI_Toggle : public UI_Button {
public:
    // The views of modes 0 and 1 (either may be null), the toggle mode and whether a click
    // switches the mode; all stored.
    UI_Toggle(boost::intrusive_ptr<UI_ControlView> first, boost::intrusive_ptr<UI_ControlView> second,
              int toggleMode, bool switches);

    // The view shown in the mode; a later one replaces it.
    void AddView(int mode, boost::intrusive_ptr<UI_ControlView> view);
    UI_ControlView* GetView(int mode) const;
    int GetToggleMode() const { return toggleMode_; }
    bool GetSwitches() const { return switches_; }

    // The mode shown; every call is counted.
    void SetValue(int mode);
    int GetMode() const { return mode_; }
    int GetSetValueCount() const { return setValues_; }

    // The widest view's width and the tallest view's height, each with the toggle's padding.
    PointT<float> UI_GetMinRecommendedSize() const;

    static constexpr float kPadding = 12.0f;

private:
    std::map<int, boost::intrusive_ptr<UI_ControlView>> views_;
    int toggleMode_;
    bool switches_;
    int mode_ = 0;
    int setValues_ = 0;
};

}  // namespace qelui::controls
