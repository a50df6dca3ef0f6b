// Colour change maps: the headless toolkit keeps none.
#include <qelui/controls/UI_ColorChangeMap.h>

namespace qelui::controls {
int UI_GetColorFromChangeMap(const ui::UI_Node*, int colorId) { return colorId; }
}  // namespace qelui::controls
