#pragma once
// Internals of the toolkit stand-in: the icon flyouts shown, for the testing interface.
#include <string>
#include <vector>

#include <qelcore/geom/Geometry.h>

namespace qelui::standin {

// Every icon flyout opened, as it was when it opened.
struct ShownFlyout {
    struct Entry {
        int identifier = 0;
        std::wstring name;
        std::wstring image;  // the item's normal image name
        bool selected = false;
    };
    std::vector<Entry> entries;
    std::string owner;                  // the owner node's identifier, empty without one
    qelcore::geom::RectT<float> beside;  // the rectangle it opened beside, global
    int chosen = -1;                    // the entry reported, -1 dismissed
};
std::vector<ShownFlyout> TakeShownFlyouts();
void ResetFlyouts();

}  // namespace qelui::standin
