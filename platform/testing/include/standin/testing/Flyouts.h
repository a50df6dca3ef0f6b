#pragma once
// The icon flyouts the system opened. Choices are queued beforehand with
// standin::testing::Answers::IconFlyout (Toolkit.h).
#include <string>
#include <vector>

#include <qelcore/geom/Geometry.h>

namespace standin::testing {

struct Flyouts {
    struct Entry {
        int identifier = 0;  // the menu item's
        std::wstring name;
        std::wstring image;  // the menu item's normal image name
        bool selected = false;
    };
    struct Shown {
        std::vector<Entry> entries;          // as they were when the flyout opened
        std::string owner;                   // the owner node's identifier
        qelcore::geom::RectT<float> beside;  // the rectangle it opened beside, global
        int chosen = -1;                     // the entry reported, -1 dismissed
    };
    // The flyouts opened since the last call, oldest first.
    static std::vector<Shown> Take();
};

}  // namespace standin::testing
