#ifndef BRIDGE_TEST_FIND_NODE_HPP
#define BRIDGE_TEST_FIND_NODE_HPP

// The node of that node identifier in a tree, depth first; null when there is none.

#include <qelui/ui/UI_Node.h>

#include <string>

namespace bridge_test {

inline qelui::ui::UI_Node* find_id(qelui::ui::UI_Node& node, const std::string& identifier) {
    if (node.UI_GetNodeID() == identifier) return &node;
    if (auto* container = dynamic_cast<qelui::ui::UI_Container*>(&node))
        for (auto it = container->ChildBegin(); it != container->ChildEnd(); ++it)
            if (auto* found = find_id(**it, identifier)) return found;
    return nullptr;
}

} // namespace bridge_test

#endif
