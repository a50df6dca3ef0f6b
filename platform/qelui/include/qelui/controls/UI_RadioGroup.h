#pragma once
// A radio group: makes its radio buttons exclusive. Its buttons are those associated with
// it and the radio buttons among its children, each child seen through the installed
// traversal (a composite node's first real child), which takes and answers counted
// references; an empty function removes it.
#include <functional>
#include <vector>

#include <qelui/controls/UI_RadioButton.h>

namespace qelui::controls {

class UI_RadioGroup : public UI_ControlView {
public:
    using GetNextIfCompositeFn = std::function<ui::UI_NodeP(const ui::UI_NodeP&)>;
    static void SetGetNextIfCompositeFn(const GetNextIfCompositeFn& function);
    static const GetNextIfCompositeFn& GetGetNextIfCompositeFn();

    explicit UI_RadioGroup(bool showBorder = false) : showBorder_(showBorder) {}
    ~UI_RadioGroup() override;
    bool GetShowBorder() const { return showBorder_; }

    // Makes the button one of the group's, at the position (-1: after the others); a button
    // associated before stays where it is.
    void AssociateRadioButton(UI_RadioButton* button, int position);
    const std::vector<UI_RadioButton*>& GetAssociatedRadioButtons() const { return associated_; }
    // Every button of the group: the associated ones, then those found among the children.
    std::vector<boost::intrusive_ptr<UI_RadioButton>> GetRadioButtons() const;
    // The first selected button, or null.
    boost::intrusive_ptr<UI_RadioButton> GetSelectedRadioButton() const;


private:
    friend class UI_RadioButton;
    // Unselects every button but the one chosen; each sends its change message.
    void Chosen(UI_RadioButton* chosen);
    void Forget(UI_RadioButton* button);

    bool showBorder_;
    std::vector<UI_RadioButton*> associated_;  // the buttons outlive the group's hold on them
};

}  // namespace qelui::controls
