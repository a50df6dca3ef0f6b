#pragma once
// Points of a native window and of the screen.
#include <qelcore/geom/Geometry.h>
#include <win32/api.h>

namespace qelui::utility {

// From the window's coordinates to the screen's, and back.
void LocalToGlobal(HWND window, qelcore::geom::PointT<int>& point);
void GlobalToLocal(HWND window, qelcore::geom::PointT<int>& point);

}  // namespace qelui::utility
