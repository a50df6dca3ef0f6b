// The laid-out controls of a built view as an indented tree: each node's kind, identifier,
// what it shows and its rectangle relative to its container. The example programs print it.
#pragma once

#include <qelcore/string/Conversions.h>
#include <qelui/controls/UI_AnglePicker.h>
#include <qelui/controls/UI_Buttons.h>
#include <qelui/controls/UI_Checkbox.h>
#include <qelui/controls/UI_ControlView.h>
#include <qelui/ui/UI_Dialog.h>

#include <iostream>
#include <string>

namespace example {

using qelui::ui::UI_Node;

// What kind of control a node is, for the tree.
inline std::string kind_of(UI_Node& node) {
    using namespace qelui::controls;
    if (dynamic_cast<qelui::ui::UI_Dialog*>(&node)) return "dialog";
    if (dynamic_cast<qelui::ui::UI_DialogViewContainer*>(&node)) return "dialog view";
    if (dynamic_cast<UI_HotTextButton*>(&node)) return "link button";
    if (dynamic_cast<UI_PictureTextButton*>(&node)) return "picture-text button";
    if (dynamic_cast<UI_TextButton*>(&node)) return "button";
    if (dynamic_cast<UI_PictureButton*>(&node)) return "picture button";
    if (dynamic_cast<UI_Checkbox*>(&node)) return "check box";
    if (dynamic_cast<UI_StaticText*>(&node)) return "text";
    if (dynamic_cast<UI_AnglePicker*>(&node)) return "angle picker";
    if (dynamic_cast<UI_Divider*>(&node)) return "separator";
    if (dynamic_cast<qelui::ui::UI_Container*>(&node)) return "container";
    return "control";
}

// The text a control shows, and the state of a check box.
inline std::string shown(UI_Node& node) {
    using namespace qelui::controls;
    std::wstring text;
    std::string state;
    if (auto* button = dynamic_cast<UI_TextButton*>(&node)) text = button->GetText();
    if (auto* check = dynamic_cast<UI_Checkbox*>(&node)) {
        text = check->GetText();
        state = check->GetValue() == kCheckboxChecked ? " [x]" : check->GetValue() == kCheckboxUnchecked ? " [ ]" : " [-]";
    }
    if (auto* label = dynamic_cast<UI_StaticText*>(&node)) text = label->GetValue();
    std::string result = state;
    if (!text.empty()) result += " \"" + qelcore::string::UTF16to8(text) + "\"";
    if (!node.UI_IsEnabled()) result += " (disabled)";
    return result;
}

inline void print_tree(UI_Node& node, int depth) {
    const qelcore::geom::RectT<float> r = node.UI_GetLocalRectF();
    std::cout << std::string(2 * depth, ' ') << kind_of(node);
    if (!node.UI_GetNodeID().empty()) std::cout << " " << node.UI_GetNodeID();
    std::cout << shown(node) << "  (" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << ")\n";
    if (auto* container = dynamic_cast<qelui::ui::UI_Container*>(&node))
        for (std::size_t i = 0; i != container->ChildSize(); ++i) print_tree(*container->ChildGet(i), depth + 1);
}

} // namespace example
