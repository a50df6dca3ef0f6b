#pragma once
// The context menus the system showed. Choices are queued beforehand with
// standin::testing::Answers::ContextMenu (Toolkit.h).
#include <string>
#include <vector>

#include <qelcore/geom/Geometry.h>
#include <qelui/utility/OS_Menu.h>

namespace standin::testing {

struct Menus {
    struct Shown {
        std::vector<qelui::utility::OS_Menu::Item> items;  // as they were when the menu popped up
        std::string owner;                                 // the owner node's identifier
        qelcore::geom::PointT<float> at;                   // the popup point, global
        int chosen = 0;                                    // what the popup returned
    };
    // The menus shown since the last call, oldest first.
    static std::vector<Shown> Take();
};

}  // namespace standin::testing
