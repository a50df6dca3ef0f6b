#pragma once
// Finding nodes of a window for the script steps and gestures.
#include <functional>
#include <string>

#include <qelui/ui/UI_Node.h>

namespace standin::testing::detail {

// The node with the identifier in the tree under root (root included), depth first; null for none.
qelui::ui::UI_Node* FindIn(qelui::ui::UI_Node& root, const std::string& identifier);

// The first node of the tree under node (node included), depth first, that is what the
// test asks for; null for none.
qelui::ui::UI_Node* FirstPartOf(qelui::ui::UI_Node& node, const std::function<bool(qelui::ui::UI_Node&)>& is);

template <class T>
T* FirstPartOf(qelui::ui::UI_Node& node) {
    return dynamic_cast<T*>(FirstPartOf(node, [](qelui::ui::UI_Node& n) { return dynamic_cast<T*>(&n) != nullptr; }));
}

}  // namespace standin::testing::detail
