#pragma once
// The modal popup of an operating-system menu.
#include <qelcore/geom/Geometry.h>
#include <qelui/utility/OS_Menu.h>

namespace qelui::ui {

class UI_Node;

// Shows the menu at the point of the owner's coordinates and returns once the user chose
// or dismissed it: the chosen item's identifier, or 0. The headless toolkit answers the
// test's next context-menu answer (standin::testing::Answers::ContextMenu); an answer that
// is not an enabled item of the menu (a separator, a disabled or an unknown identifier)
// cannot be chosen: 0 and a diagnostic. No answer queued: 0 and a diagnostic. Each popup
// is recorded with the menu as it was shown.
int UI_DoContextMenu(const utility::OS_MenuP& menu, UI_Node* owner, const qelcore::geom::PointT<float>& point);

}  // namespace qelui::ui
