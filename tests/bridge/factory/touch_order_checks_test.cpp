// An edit touches the cells its layout names, then sets its own cell and updates once:
// the sheet ends as a sheet given the same touch, set and update directly, whatever the
// touch cells and their order.

#include "binding_fixture.hpp"

#include <qelmorrinvesp/UI_Vesp.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;

using TouchOrder = BindingFixture;

// a, b and c are related in a ring; the host has set them in turn, so c ranks highest.
const char* const kRing =
    "sheet model { interface: a: 1; b: 2; c: 3; e: 0; logic: relate { a <== c; b <== a; c <== b; } }";

void SetInTurn(brantel::sheet_t& sheet) {
    sheet.set(name_t("a"), Num(10));
    sheet.set(name_t("b"), Num(20));
    sheet.set(name_t("c"), Num(30));
}

// What a sheet of its own ends with after the touch, the set of e and one update.
std::vector<any_regular_t> Direct(const std::vector<const char*>& touched) {
    auto sheet = ReadingSheet();
    std::istringstream text(kRing);
    UI_Vesp().ParseMorrinScript(text, sheet, "sheet");
    sheet->update();
    SetInTurn(*sheet);
    std::vector<name_t> names;
    for (const char* name : touched) names.emplace_back(name);
    if (!names.empty()) sheet->touch(names.begin(), names.end());
    sheet->set(name_t("e"), Num(5));
    sheet->update();
    return {sheet->get(name_t("a")), sheet->get(name_t("b")), sheet->get(name_t("c"))};
}

TEST_F(TouchOrder, AnEditEndsAsTheSameTouchSetAndUpdateMadeDirectly) {
    const struct {
        const char* touch;
        std::vector<const char*> names;
    } cases[] = {
        {"[]", {}},
        {"[@a]", {"a"}},
        {"[@a, @b]", {"a", "b"}},
        {"[@b, @a]", {"b", "a"}},
        {"[@b, @a, @c]", {"b", "a", "c"}},
    };
    std::vector<std::vector<any_regular_t>> outcomes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.touch);
        Build(kRing, std::string("layout l { view surface(identifier: 'top') { "
                                 "checkbox(identifier: 'w', bind_controller: @e, touch: ") +
                         c.touch + "); } }");
        SetInTurn(*model);
        Bound<any_regular_t>(L"w").Edit(Num(5));
        const std::vector<any_regular_t> edited{Model("a"), Model("b"), Model("c")};
        EXPECT_EQ(edited, Direct(c.names));
        if (std::find(outcomes.begin(), outcomes.end(), edited) == outcomes.end()) outcomes.push_back(edited);
    }
    // The touch sets lead to different sheets, so the comparison above tells them apart.
    EXPECT_GE(outcomes.size(), 3u);
}

} // namespace
} // namespace bridge_test
