// A user edit: the touch cells, the set, the update with the displays it causes, the root
// behaviour; what an edit that fails leaves; and the other two setters made here.

#include "binding_fixture.hpp"

#include <qelmorrinvesp/controls/UI_ListBoxItemLayoutView.h>

#include <brantel/string.hpp>

#include <gmock/gmock.h>

#include <random>
#include <qelmorrinvesp/UI_Vesp.h>
#include <algorithm>
#include <sstream>
#include <vector>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::UnorderedElementsAre;

using EditPath = BindingFixture;

// v is edited; tenfold follows it; a host monitor refuses tenfold 130 (v 13).
const char* const kTenfold = "sheet model { interface: v: 1; output: tenfold <== v * 10; }";
const char* const kEditorAndViewer = R"(layout l { view surface(identifier: 'top') {
    checkbox(identifier: 'c', bind: @v);
    checkbox(identifier: 't', bind_view: @tenfold);
} })";

brantel::sheet_t::connection_t Refuse130(brantel::sheet_t& sheet) {
    return sheet.monitor_value(name_t("tenfold"), [](const any_regular_t& value) {
        if (value == Num(130)) throw std::runtime_error("refused 130");
    });
}

TEST_F(EditPath, AnEditSetsUpdatesRedisplaysInsideTheEditThenRunsTheRootBehaviour) {
    Build(kTenfold, kEditorAndViewer);
    log.events.clear();
    WatchRoot();
    Bound<any_regular_t>(L"c").Edit(Num(2));
    // The order in which the sheet calls the monitors of two cells is the sheet's.
    ASSERT_EQ(log.events.size(), 5u);
    EXPECT_EQ(log.events.front(), "c edit");
    EXPECT_THAT(std::vector<std::string>(log.events.begin() + 1, log.events.begin() + 3),
                UnorderedElementsAre("c display", "t display"));
    EXPECT_THAT(std::vector<std::string>(log.events.begin() + 3, log.events.end()), ElementsAre("root", "c edited"));
    EXPECT_EQ(Bound<any_regular_t>(L"t").shown.back(), Num(20));

    log.events.clear();
    Bound<any_regular_t>(L"c").Edit(Num(2));
    EXPECT_THAT(log.events, ElementsAre("c edit", "c edited")) << "an equal value redisplays nothing";
}

// a and b are related; the host has set a and then b, so b ranks higher. Touching a cell
// raises it above b; the edited cell ranks above the cells it touches.
TEST_F(EditPath, TouchCellsRiseBeforeTheEditedCellIsSet) {
    struct Case {
        const char* widget;
        double edited;
        double a, b;
    };
    const Case cases[] = {
        {"checkbox(identifier: 'w', bind_controller: @e)", 5, 20, 20},
        {"checkbox(identifier: 'w', bind_controller: @e, touch: [@a])", 5, 10, 10},
        {"checkbox(identifier: 'w', bind_controller: @e, touch: @a)", 5, 20, 20},
        {"checkbox(identifier: 'w', bind_controller: @a, touch: [@b])", 7, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widget);
        Build("sheet model { interface: a: 1; b: 2; e: 0; logic: relate { a <== b; b <== a; } }",
              std::string("layout l { view surface(identifier: 'top') { ") + c.widget + "; } }");
        model->set(name_t("a"), Num(10));
        model->set(name_t("b"), Num(20));
        Bound<any_regular_t>(L"w").Edit(Num(c.edited));
        EXPECT_EQ(Model("a"), Num(c.a));
        EXPECT_EQ(Model("b"), Num(c.b));
    }
}

TEST_F(EditPath, EachValueTypeReachesTheCellAsItsRegularValue) {
    Build("sheet model { interface: n: 0; s: 0; d: 0; k: 0; p: 0; any: 0; }",
          R"(layout l { view surface(identifier: 'top') {
                number(identifier: 'n', bind_controller: @n);
                text(identifier: 's', bind_controller: @s);
                curve(identifier: 'd', bind_controller: @d);
                lock(identifier: 'k', bind_controller: @k);
                scroll(identifier: 'p', bind_controller: @p);
                checkbox(identifier: 'any', bind_controller: @any);
            } })");
    const dictionary_t curve{{name_t("points"), Num(3)}};
    struct Case {
        const char* cell;
        std::function<void()> edit;
        any_regular_t stored;
    };
    const Case cases[] = {
        {"n", [&] { Bound<double>(L"n").Edit(2.5); }, Num(2.5)},
        {"s", [&] { Bound<std::string>(L"s").Edit("h\xc3\xa9llo"); }, any_regular_t(brantel::string_t("h\xc3\xa9llo"))},
        {"d", [&] { Bound<dictionary_t>(L"d").Edit(curve); }, any_regular_t(curve)},
        {"k", [&] { Bound<ButtonValue>(L"k").Edit(qelui::controls::kButtonMixed); },
         any_regular_t(qelui::controls::kButtonMixed)},
        {"p", [&] { Bound<FloatPair>(L"p").Edit({1.5f, 2.0f}); }, any_regular_t(FloatPair(1.5f, 2.0f))},
        {"any", [&] { Bound<any_regular_t>(L"any").Edit(any_regular_t(name_t("on"))); },
         any_regular_t(name_t("on"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        c.edit();
        EXPECT_EQ(Model(c.cell), c.stored);
    }
}

TEST_F(EditPath, AScrollBarEditOfAnEqualPairRedisplaysNothing) {
    Build("sheet model { interface: p: 0; }", R"(layout l { view surface(identifier: 'top') {
        scroll(identifier: 's', bind_controller: @p);
        checkbox(identifier: 'v', bind_view: @p);
    } })");
    BoundAdapter<FloatPair>& bar = Bound<FloatPair>(L"s");
    bar.Edit({1.0f, 2.0f});
    bar.Edit({1.0f, 2.0f});
    bar.Edit({1.0f, 3.0f});
    EXPECT_THAT(Bound<any_regular_t>(L"v").shown,
                ElementsAre(Num(0), any_regular_t(FloatPair(1.0f, 2.0f)), any_regular_t(FloatPair(1.0f, 3.0f))));
}

TEST_F(EditPath, AFailingUpdateIsReportedAndTheRootBehaviourRunsAllTheSame) {
    Build(kTenfold, kEditorAndViewer);
    const brantel::sheet_t::connection_t refusal = Refuse130(*model);
    log.events.clear();
    WatchRoot();
    EXPECT_NO_THROW(Bound<any_regular_t>(L"c").Edit(Num(13)));
    EXPECT_THAT(errors.reports, ElementsAre("refused 130"));
    EXPECT_THAT(log.events, Contains("root"));
    EXPECT_EQ(log.events.back(), "c edited");
    EXPECT_EQ(Model("v"), Num(13)) << "the set stays";

    Bound<any_regular_t>(L"c").Edit(Num(2));
    EXPECT_EQ(Bound<any_regular_t>(L"t").shown.back(), Num(20));
    EXPECT_EQ(errors.reports.size(), 1u);
}

TEST_F(EditPath, WithoutAManagerThatCatchesTheErrorGoesToTheStandardErrorStream) {
    struct Case {
        const char* name;
        bool installed;
    };
    for (const Case& c : {Case{"no error manager", false}, Case{"a manager that lets errors through", true}}) {
        SCOPED_TRACE(c.name);
        errors.catches = false;
        qelcore::config::ErrorManager::Set(c.installed ? &errors : nullptr);
        Build(kTenfold, kEditorAndViewer);
        const brantel::sheet_t::connection_t refusal = Refuse130(*model);
        log.events.clear();
        WatchRoot();
        ::testing::internal::CaptureStderr();
        EXPECT_NO_THROW(Bound<any_regular_t>(L"c").Edit(Num(13)));
        EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("Exception: refused 130"));
        EXPECT_THAT(log.events, Contains("root"));
        EXPECT_THAT(errors.reports, IsEmpty());
    }
}

// Edits of random values against a fresh sheet given only the values whose set stayed: some
// are refused by a host monitor (the set stays), some fail in the sheet's own calculation
// (the sheet undoes the update). After every edit, failed ones included, the sheet agrees
// with the fresh one and every control shows its cell's value.
TEST_F(EditPath, AfterEveryEditEachControlShowsItsCellAndTheSheetAgreesWithOneThatSawOnlyWhatStayed) {
    const char* const sheet = "sheet model { interface: v: 1; output: tenfold <== v > 14 ? [1][v] : v * 10; }";
    Build(sheet, R"(layout l { view surface(identifier: 'top') {
        checkbox(identifier: 'c', bind: @v);
        checkbox(identifier: 'w', bind_view: @v);
        checkbox(identifier: 't', bind_view: @tenfold);
    } })");
    const brantel::sheet_t::connection_t refusal = Refuse130(*model);
    std::shared_ptr<brantel::sheet_t> fresh = ReadingSheet(sheet, "fresh");
    fresh->update();
    const struct {
        const wchar_t* control;
        const char* cell;
    } bound[] = {{L"c", "v"}, {L"w", "v"}, {L"t", "tenfold"}};

    std::mt19937 random(19);
    std::uniform_int_distribution<int> values(10, 16);
    int refused = 0, undone = 0;
    for (int step = 0; step < 300; ++step) {
        const double v = values(random);
        SCOPED_TRACE(::testing::Message() << "step " << step << ", v " << v);
        const std::size_t reports = errors.reports.size();
        const bool change = Model("v") != Num(v);
        Bound<any_regular_t>(L"c").Edit(Num(v));
        const bool failed = errors.reports.size() != reports;
        // 13 again after a refused 13 changes nothing, so nothing refuses it.
        ASSERT_EQ(failed, (v == 13 && change) || v > 14);
        if (v > 14) {
            ++undone;
        } else {
            refused += failed;
            fresh->set(name_t("v"), Num(v));
            fresh->update();
        }
        ASSERT_EQ(Model("v"), fresh->get(name_t("v")));
        ASSERT_EQ(Model("tenfold"), fresh->get(name_t("tenfold")));
        for (const auto& b : bound)
            ASSERT_EQ(Bound<any_regular_t>(b.control).showing, Model(b.cell)) << "control " << b.cell;
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(undone, 0);
}

// Two functions of a test object stand for an adapter's bound members.
struct BoundMembers {
    std::function<void(const double&)> setter;
    std::vector<bool> enabled;
};

TEST_F(EditPath, AControllerWrapperEditsAsAControlDoesAndFollowsTheEnabledState) {
    Build(kTenfold, kEditorAndViewer);
    const brantel::sheet_t::connection_t refusal = Refuse130(*model);
    BoundMembers members;
    auto* controller = NewHolder<brantel::poly<brantel::controller>>(
        Holder().GetAssemblage(),
        brantel::make_functions_as_controller<double>(
            [&members](const std::function<void(const double&)>& s) { members.setter = s; },
            [&members](bool on) { members.enabled.push_back(on); }));
    attach_controller_wrapper(Holder().GetAssemblage(), *model, name_t("v"), *controller);
    EXPECT_THAT(members.enabled, ElementsAre(true));
    ASSERT_TRUE(members.setter);

    log.events.clear();
    WatchRoot();
    members.setter(4);
    EXPECT_EQ(Model("v"), Num(4));
    ASSERT_EQ(log.events.size(), 3u);
    EXPECT_THAT(std::vector<std::string>(log.events.begin(), log.events.begin() + 2),
                UnorderedElementsAre("c display", "t display"));
    EXPECT_EQ(log.events.back(), "root");

    WatchRoot();
    EXPECT_NO_THROW(members.setter(13));
    EXPECT_THAT(errors.reports, ElementsAre("refused 130"));
    EXPECT_EQ(log.events.back(), "root");
}

TEST_F(EditPath, ASequenceModelCommandSetsTheLineAndRunsTheRootBehaviour) {
    Build("sheet model { interface: line: 0; }", "layout l { view surface(identifier: 'top') {} }");
    std::vector<std::string> seen;
    const brantel::sheet_t::connection_t watch =
        model->monitor_value(name_t("line"), [&seen](const any_regular_t& value) {
            dictionary_t command;
            if (!value.cast(command)) return seen.push_back("number");
            if (command.empty()) return seen.push_back("reset");
            const std::string name = command[name_t("command")].cast<name_t>().c_str();
            seen.push_back(name);
            if (name == "clear") throw std::runtime_error("no clearing");
        });
    brantel::sequence_model_multiplexer<any_regular_t> multiplexer;
    attach_sequence_model(Holder().GetAssemblage(), *model, name_t("line"), multiplexer);

    WatchRoot();
    multiplexer.push_back(Num(5));
    EXPECT_THAT(seen, ElementsAre("number", "push_back", "reset"));
    EXPECT_THAT(log.events, ElementsAre("root"));

    EXPECT_NO_THROW(multiplexer.clear());
    EXPECT_THAT(errors.reports, ElementsAre("no clearing"));
    EXPECT_THAT(seen, ElementsAre("number", "push_back", "reset", "clear", "reset"))
        << "the line is reset after a refused command";
}

TEST_F(EditPath, AReleasedViewHearsNothingOfTheSheetThatOutlivesIt) {
    UI_QELVespRoot* root = Build(kTenfold, kEditorAndViewer);
    Release(root);
    log.events.clear();
    model->set(name_t("v"), Num(3));
    model->update();
    EXPECT_THAT(log.events, IsEmpty());
    EXPECT_EQ(Model("tenfold"), Num(30));
}

// Adapters are deleted in the order they were made: the viewer goes first, then an editor
// that writes its last value while it is deleted. The update that causes reaches no
// adapter that is gone, and the value is kept.
TEST_F(EditPath, AnEditWhileTheViewIsReleasedReachesNoDeletedAdapter) {
    UI_QELVespRoot* root = Build(kTenfold, R"(layout l { view surface(identifier: 'top') {
        checkbox(identifier: 't', bind_view: @tenfold);
        checkbox(identifier: 'c', bind: @v, commit: 7);
    } })");
    log.events.clear();
    Release(root);
    EXPECT_EQ(Model("v"), Num(7));
    EXPECT_EQ(Model("tenfold"), Num(70));
    EXPECT_THAT(log.Of("t"), ElementsAre("deleted"));
    EXPECT_THAT(log.events, Not(Contains("t display")));
}

// A host that closes the view from a monitor of the edit's own update.
TEST_F(EditPath, AViewReleasedInsideItsOwnEditLetsTheEditFinish) {
    Build(kTenfold, kEditorAndViewer);
    const brantel::sheet_t::connection_t closer =
        model->monitor_value(name_t("tenfold"), [](const any_regular_t& value) {
            if (value == Num(50)) Manager().ReleaseVespResources(L"view");
        });
    Bound<any_regular_t>(L"c").EditAndForget(Num(5));
    EXPECT_EQ(Manager().GetViewHolder(L"view"), nullptr);
    EXPECT_EQ(Model("tenfold"), Num(50));
    EXPECT_THAT(errors.reports, IsEmpty());
}

} // namespace
} // namespace bridge_test

// An edit touches the cells its layout names, then sets its own cell and updates once:
// the sheet ends as a sheet given the same touch, set and update directly, whatever the
// touch cells and their order.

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
