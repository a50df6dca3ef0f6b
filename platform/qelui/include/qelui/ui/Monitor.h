#pragma once
// The monitor a point lies on. The headless toolkit has one monitor, the screen of
// qelui/standin_metrics.h (kScreenWidth × kScreenHeight at the origin) unless a test
// configures another rectangle (standin::testing::Screen::SetMonitor).
#include <qelcore/geom/Geometry.h>

namespace qelui::ui {

// The monitor's rectangle, in whole global pixels.
qelcore::geom::RectT<int> UI_GetMonitorRect(const qelcore::geom::PointT<int>& point);

}  // namespace qelui::ui
