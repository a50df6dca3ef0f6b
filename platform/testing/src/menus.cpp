/*
 * Hands the test the menus recorded by qelui::standin as the public type, moving items and owner.
 */
#include <standin/testing/Menus.h>

#include "qelui_standin.h"

namespace standin::testing {

std::vector<Menus::Shown> Menus::Take() {
    std::vector<Shown> out;
    for (auto& menu : qelui::standin::TakeShownMenus())
        out.push_back({std::move(menu.items), std::move(menu.owner), menu.at, menu.chosen});
    return out;
}

}  // namespace standin::testing
