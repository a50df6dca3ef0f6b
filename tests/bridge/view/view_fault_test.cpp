// Faults of the view runtime that a host meets in ordinary use.

#include "view_fixture.hpp"
#include "messages.hpp"

#include <qelmorrinvesp/UI_VespViewHolder.h>
#include <qelmorrinvesp/VirtualMachineUtilities.h>

#include <brantel/layout_attributes.hpp>

#include <gmock/gmock.h>

#include <random>
#include <sstream>
#include <streambuf>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

using ViewFaults = ViewFixture;

// A stream over a text that cannot seek, as a pipe or a socket gives.
class forward_only_buffer : public std::streambuf {
public:
    // The get area points into text_, the member, not the parameter, so the characters live as
    // long as the buffer. Seeking is not overridden, and the base class answers every seek with
    // failure; when the area is used up the base underflow gives end of file. A copy of this
    // object would still read from the original's text.
    explicit forward_only_buffer(std::string text) : text_(std::move(text)) {
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

private:
    std::string text_;
};

// Packs the expression and a true flag into the argument array that tokenize_serialization takes,
// and hands back the token array that a virtual machine evaluates.
brantel::array_t tokens(const std::string& expression) {
    const brantel::array_t arguments{brantel::any_regular_t(brantel::string_t(expression)), brantel::any_regular_t(true)};
    return tokenize_serialization(arguments).cast<brantel::array_t>();
}

// The machine is shared through the manager, so the result is copied from the top of its stack and
// then popped, leaving the stack as deep as before. If evaluate throws, neither step runs and the
// exception reaches the caller.
brantel::any_regular_t evaluate_on_layout_machine(const std::string& expression) {
    brantel::virtual_machine_t& machine = UI_VespManager::Instance()->GetLayoutEngineVM();
    machine.evaluate(tokens(expression));
    brantel::any_regular_t result = machine.back();
    machine.pop_back();
    return result;
}

TEST_F(ViewFaults, ASheetTextFromAStreamThatCannotSeekIsParsedWhole) {
    UI_Vesp facade;
    {
        // The second input stands on a later line than the first, so finding both a and b shows
        // that reading went on past the first line.
        forward_only_buffer buffer("sheet s {\ninput: a: 1;\n b: 2;\n}");
        std::istream stream(&buffer);
        std::shared_ptr<brantel::sheet_t> sheet = facade.ParseMorrinScript(stream, nullptr, "pipe");
        EXPECT_TRUE(sheet->has_input(brantel::name_t("a")));
        EXPECT_TRUE(sheet->has_input(brantel::name_t("b")));
    }
    forward_only_buffer buffer("sheet s {\ninput: a: ;\n}");
    std::istream stream(&buffer);
    // The value is missing on the second line of the text. The message has to give that number and
    // quote the line although the stream cannot go back to fetch it.
    EXPECT_THAT(test::message_of<std::runtime_error>([&] { facade.ParseMorrinScript(stream, nullptr, "pipe"); }),
                HasSubstr("File: pipe\nLine 00002: input: a: ;\n"));
}

TEST_F(ViewFaults, TheLayoutMachinesLookupOutlivesItsViewAndThenFailsCleanly) {
    Build("sheet s {}", "layout l { constant: w: 3; view surface() {} }");
    // Stays installed after the build, reading the last view's layout sheet.
    EXPECT_EQ(evaluate_on_layout_machine("w").cast<double>(), 3.0);
    // The layout text does not declare align_center, yet it evaluates to a name of the same
    // spelling, so the lookup answers for more than the cells written in the text.
    EXPECT_EQ(evaluate_on_layout_machine("align_center").cast<brantel::name_t>(), brantel::name_t("align_center"));
    Manager().ReleaseVespResources(L"view");
    // The same expression that gave 3 above now has no layout sheet to read. The lookup must
    // notice this and throw instead of reaching through a stale pointer.
    EXPECT_THAT(test::message_of<std::runtime_error>([] { evaluate_on_layout_machine("w"); }),
                HasSubstr("has been released"));
}

TEST_F(ViewFaults, TheHostsFunctionLookupReachesLaterBuildsUntilItsSheetIsGone) {
    std::vector<const brantel::sheet_t*> sheets;
    UI_Vesp& withLookup = Facade(L"first");
    // The lookup is set on the first facade only, before its build. It records each sheet it is
    // handed, and the vector is captured by reference, so it must outlive every build that can
    // call the lookup.
    withLookup.SetCustomArrayFunctionLookup(
        [&sheets](brantel::name_t, const brantel::array_t&, brantel::sheet_t* sheet) {
            sheets.push_back(sheet);
            return brantel::any_regular_t(42.0);
        });
    Build("sheet s {}", "layout l { view surface() {} }", L"first");
    // The address is taken now because the pointer is needed after later builds and after model is
    // reset. It is only compared from here on, never dereferenced.
    const brantel::sheet_t* firstModel = model.get();
    const char* const calling = "layout l { view surface(identifier: 'top', width: answer()) {} }";
    Build("sheet s {}", calling, L"second");
    // The second view has no lookup of its own, but answer() still yields 42, and the sheet passed
    // to the function is the first view's, not the second's.
    EXPECT_EQ(recorder.live.at(L"top")->mWidth, 42);
    EXPECT_THAT(sheets, ElementsAre(firstModel));

    Manager().ReleaseVespResources(L"first");
    Manager().ReleaseVespResources(L"second");
    // The views are released and the fixture's own reference is dropped too, so that the sheet the
    // lookup depends on can really end.
    model.reset();
    EXPECT_THAT(BuildError("sheet s {}", calling, L"second"), HasSubstr("has been released"));
    // Still one entry: the failed build stopped before it called the host's function with a sheet
    // that is gone.
    EXPECT_THAT(sheets, ElementsAre(firstModel));
}

TEST_F(ViewFaults, LayoutConstantsReadOtherConstantsAndAnUnknownNameIsReportedAsSuch) {
    // w2 is computed from another constant, 80 * 2, and the view's width then reads w2, which
    // gives 160.
    Build("sheet s {}", "layout l { constant: w: 80; w2: w * 2; view surface(identifier: 'top', width: w2) {} }");
    EXPECT_EQ(recorder.live.at(L"top")->mWidth, 160);
    EXPECT_THAT(BuildError("sheet s {}", "layout l { view surface(width: nowhere) {} }"),
                StartsWith("variable nowhere not found.\n"));
    // Also from a sheet without a single cell.
    brantel::sheet_t empty;
    // Called directly, the function throws the bare sentence; in the build error above the same
    // sentence is followed by a line break, hence the prefix match there and the exact match here.
    EXPECT_EQ(test::message_of<std::logic_error>([&] { brantel::find_layout_constant(empty, brantel::name_t("nowhere")); }),
              "variable nowhere not found.");
}

TEST_F(ViewFaults, AFailureAfterTheHolderIsMadeLeavesNothingRegistered) {
    auto layout = std::make_shared<brantel::sheet_t>();
    std::istringstream first("layout l { view surface(identifier: 'a') {} }");
    Facade().ParseVespScript(first, ReadingSheet(), layout);
    // The layout sheet holds the standard constants already: the second build cannot add them.
    std::istringstream second("layout l { view surface(identifier: 'b') {} }");
    // Both builds share one layout sheet, which is what makes the second fail. The identifiers
    // differ, so the second build does not replace the first view.
    EXPECT_ANY_THROW(Facade(L"view2").ParseVespScript(second, ReadingSheet(), layout));
    EXPECT_EQ(Manager().GetViewHolder(L"view2"), nullptr);
    EXPECT_NE(Control(L"a"), nullptr);
    // The one live adapter belongs to 'a'. Nothing made for 'b' has survived the failure.
    EXPECT_THAT(recorder.live, ::testing::SizeIs(1));
}

TEST_F(ViewFaults, ReleasingAViewSkipsEmptyCleanUpsAndRunsTheOthersAfterTheAdaptersAreGone) {
    UI_QELVespRoot* root = Build("sheet s {}", "layout l { view surface() { leaf(); } }");
    UI_VespViewHolder* holder = Manager().GetViewHolder(L"view");
    ASSERT_NE(holder, nullptr);
    // Two adapters exist at most, so 99 cannot be a real count: if the clean-up never ran, the
    // final check would fail instead of passing on a leftover zero.
    std::size_t liveWhenRun = 99;
    // Calling an empty std::function throws std::bad_function_call, so the release has to test
    // each entry before it runs it.
    holder->GetAssemblage().push_back(std::function<void()>());
    holder->GetAssemblage().push_back([&] { liveWhenRun = recorder.live.size(); });
    EXPECT_NO_THROW(Release(root));
    EXPECT_EQ(liveWhenRun, 0u);
}

TEST_F(ViewFaults, HandlersOnAControlThatOutlivesItsAdapterNoLongerReachIt) {
    Build("sheet s { interface: hover: ''; }",
          "layout l { view surface() { leaf(identifier: 't', value_hover: 'tip'); } }");
    RecordingAdapter* adapter = recorder.live.at(L"t");
    // This reference keeps the control alive after the release has destroyed the adapter, which is
    // the situation under test.
    boost::intrusive_ptr<qelui::controls::UI_ControlView> control(&adapter->control());
    control->NotifyHover(MakeMessageHandler(&UI_VespNodeAdapterBase::SetHover,
                                            static_cast<UI_VespNodeAdapterBase*>(adapter)));
    // Seen from the model, message 1 writes the tip into the hover cell and message 5 empties it
    // again, so the handler is known to work before the release.
    control->SendHover(1);
    const brantel::static_name_t hover("hover");
    EXPECT_EQ(model->get(hover).cast<std::string>(), "tip");
    control->SendHover(5);
    EXPECT_EQ(model->get(hover).cast<std::string>(), "");

    Manager().ReleaseVespResources(L"view");
    // The cell was left empty on purpose: a handler that still reached the adapter would write
    // 'tip' again.
    control->SendHover(1);
    EXPECT_EQ(model->get(hover).cast<std::string>(), "");
}

// A seeded run of builds and releases, good and bad, under three identifiers; afterwards
// the manager holds what a fresh one holds after the same accepted steps alone.
TEST_F(ViewFaults, AManagerAfterFailedBuildsEqualsOneThatSawOnlyTheAcceptedSteps) {
    // The first two layouts can be built; the others fail at different stages, down to an unclosed
    // leaf( at the end. The second entry is two adjacent literals that join, so a comma between
    // them would add a broken entry.
    const std::vector<std::string> layouts = {
        "layout l { view surface(identifier: 's') { leaf(identifier: 'a', width: 10, height: 4, leaf: true); } }",
        "layout l { view surface(identifier: 's') { row() { leaf(identifier: 'b', width: 7, height: 3, leaf: true);"
        " leaf(identifier: 'c', width: 5, height: 9, leaf: true); } } }",
        "layout l { view surface(identifier: 's') { Unknown(); } }",
        "layout l { view surface(identifier: 's') { row(margin: [1]); } }",
        "layout l { view surface(identifier: 's', width: nowhere) {} }",
        "layout l { view surface(identifier: 's') { leaf( } }",
    };
    const std::vector<std::wstring> identifiers = {L"v1", L"v2", L"v3"};
    recorder.builtIn.insert("Unknown");
    // layout has no meaning when release is true.
    struct step_t {
        bool release;
        std::size_t view;
        std::size_t layout;
    };
    std::vector<step_t> accepted;
    // The seed is fixed and std::mt19937 is fully specified by the standard, so with plain
    // remainders the same steps come up on every run and platform.
    std::mt19937 random(20261227);
    for (int i = 0; i < 60; ++i) {
        // Braced initialisers are evaluated from left to right, so the three draws keep their
        // order. About one step in four is a release.
        const step_t step{random() % 4 == 0, random() % identifiers.size(), random() % layouts.size()};
        if (step.release) {
            Manager().ReleaseVespResources(identifiers[step.view]);
            accepted.push_back(step);
        } else if (BuildError("sheet s {}", layouts[step.layout], identifiers[step.view]).empty()) {
            accepted.push_back(step);
        } else {
            // A failed build under an identifier also released the view it replaced.
            accepted.push_back({true, step.view, 0});
        }
    }
    // Gives one presence flag and four control rectangles per identifier, 15 entries in a fixed
    // order, so two snapshots can be compared directly.
    auto snapshot = [&] {
        std::vector<std::vector<float>> state;
        for (const std::wstring& view : identifiers) {
            state.push_back({Manager().GetViewHolder(view) ? 1.0f : 0.0f});
            for (const wchar_t* control : {L"s", L"a", L"b", L"c"}) state.push_back(Rect(control, view));
        }
        return state;
    };
    // Must be taken before TerminateInstance, since the state it reads goes with the old manager.
    const auto after = snapshot();
    UI_VespManager::TerminateInstance();
    // Replays the accepted steps in their order, which matters because a later build or release
    // under an identifier overrides the earlier ones.
    for (const step_t& step : accepted) {
        if (step.release) Manager().ReleaseVespResources(identifiers[step.view]);
        else Build("sheet s {}", layouts[step.layout], identifiers[step.view]);
    }
    EXPECT_EQ(snapshot(), after);
    AllowUnreadAssertions();
}

} // namespace
} // namespace bridge_test
