#pragma once
// A control's colour change map: the colour identifier a control draws with in place of a
// toolkit colour identifier. The headless toolkit keeps no change maps: every identifier
// maps to itself.
namespace qelui::ui {
class UI_Node;
}

namespace qelui::controls {
int UI_GetColorFromChangeMap(const ui::UI_Node* control, int colorId);
}  // namespace qelui::controls
