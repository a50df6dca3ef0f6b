#pragma once
// Internals of the toolkit stand-in for the testing interface.
#include <string>
#include <vector>

#include <qelui/ui/UI_Node.h>

namespace qelui::standin {

struct FocusRecord {
    ui::UI_NodeWeakP node;
    std::string identifier;
    int reason;
};
std::vector<FocusRecord> TakeFocusLog();

// Every live node, in order of construction.
std::vector<ui::UI_Node*> LiveNodes();

void SetSkinVersion(int version);
void ResetTheme();  // plain theme, no functions, no skin set

void Reset();

}  // namespace qelui::standin
