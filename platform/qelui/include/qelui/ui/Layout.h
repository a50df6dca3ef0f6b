#pragma once
// Layout records of the toolkit: what a node measures (extents) and where it is placed.
#include <utility>
#include <vector>

#include <qelcore/allocator/MemoryRecycler.h>

namespace qelui::ui {

using GuideList = std::vector<int, qelcore::allocator::STLAllocator<int>>;

// One direction of a node's measurement.
struct ExtentsSlice {
    int length = 0;
    std::pair<int, int> outset{0, 0};
    std::pair<int, int> frame{0, 0};
    std::pair<int, int> inset{0, 0};
    GuideList guides;
};

struct LayoutExtents {
    ExtentsSlice horizontal;
    ExtentsSlice vertical;
};

// One direction of a node's placement.
struct PlaceSlice {
    int length = 0;
    int position = 0;
    std::pair<int, int> outset{0, 0};
    GuideList guides;
};

struct LayoutPlaceData {
    PlaceSlice horizontal;
    PlaceSlice vertical;
};

}  // namespace qelui::ui
