/*
 * Hands the test the flyouts recorded by qelui::standin as the public type, moving the strings
 * across and keeping the order of the flyouts and of the entries in each.
 */
#include <standin/testing/Flyouts.h>

#include "qelui_flyouts.h"

namespace standin::testing {

std::vector<Flyouts::Shown> Flyouts::Take() {
    std::vector<Shown> out;
    for (auto& flyout : qelui::standin::TakeShownFlyouts()) {
        Shown shown{{}, std::move(flyout.owner), flyout.beside, flyout.chosen};
        for (auto& entry : flyout.entries)
            shown.entries.push_back({entry.identifier, std::move(entry.name), std::move(entry.image), entry.selected});
        out.push_back(std::move(shown));
    }
    return out;
}

}  // namespace standin::testing
