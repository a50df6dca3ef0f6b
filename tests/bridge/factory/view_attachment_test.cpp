// Views of cells: the first display, redisplays only on change, a view holder made by the
// caller, the sequence list's view side and the view named by a parameter.

#include "binding_fixture.hpp"
#include "messages.hpp"

#include <qelmorrinvesp/controls/UI_ListBoxItemLayoutView.h>

#include <brantel/string.hpp>

#include <gmock/gmock.h>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using ViewAttachment = BindingFixture;

// parity follows v and w stands alone, so a test can change v without changing what a view of
// parity shows: v = 1 and v = 3 both give 1.
const char* const kModel = "sheet model { interface: v: 1; w: 2; output: parity <== v % 2; }";
const char* const kSurface = "layout l { interface: lv: 40; view surface(identifier: 'top') {} }";

// A view made outside a build, owned by the view.
BoundAdapter<any_regular_t>& NewView(BindingLog& log, UI_VespViewHolder& holder, const FactoryToken& token) {
    // InsertAdapter takes over the raw pointer. The returned reference is therefore good only
    // while the holder keeps the adapter, and callers must not delete it.
    auto* view = new BoundAdapter<any_regular_t>(log, dictionary_t(), WidgetNode(), token);
    holder.InsertAdapter(view);
    return *view;
}

TEST_F(ViewAttachment, AViewIsShownOnceAtOnceAndAgainOnlyWhenTheValueChanges) {
    Build(kModel, kSurface);
    FactoryToken token = Token();
    BoundAdapter<any_regular_t>& view = NewView(log, Holder(), token);
    // Attaching shows the current value at once, before any update: 1 for parity here, then 2 for
    // w.
    attach_view(Holder().GetAssemblage(), name_t("parity"), view, *model);
    attach_view(Holder().GetAssemblage(), name_t("w"), view, *model); // one view, two cells
    EXPECT_THAT(view.shown, ElementsAre(Num(1), Num(2)));
    // An update follows each set. A single update at the end would see only v = 6 and could not
    // tell whether 3 and the step from 4 to 6 were passed over.
    for (double v : {3.0, 4.0, 6.0}) {
        model->set(name_t("v"), Num(v));
        model->update();
    }
    EXPECT_THAT(view.shown, ElementsAre(Num(1), Num(2), Num(0))) << "3 leaves the parity as it was, 6 too";
}

TEST_F(ViewAttachment, ACellThatIsNoOutputFailsAndTheHolderGoesWithTheView) {
    Build("sheet model { input: only_in: 1; }", kSurface);
    FactoryToken token = Token();
    BoundAdapter<any_regular_t>& view = NewView(log, Holder(), token);
    // The first name exists, but only as an input; the second exists nowhere. Both get the same
    // message, since a view can be attached to outputs only.
    for (const char* cell : {"only_in", "nothing"}) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(test::message_of<std::logic_error>(
                      [&] { attach_view(Holder().GetAssemblage(), name_t(cell), view, *model); }),
                  std::string("Attempt to monitor nonexistent cell: ") + cell);
    }
    // The failed calls displayed nothing, not even the value that only_in holds.
    EXPECT_THAT(view.shown, IsEmpty());
}

TEST_F(ViewAttachment, AHolderMadeByTheCallerIsShownThroughOneOfItsOwn) {
    Build(kModel, kSurface);
    std::vector<any_regular_t> seen;
    brantel::assemblage_t& cleanups = Holder().GetAssemblage();
    // The holder is registered with the same assemblage that attach_view gets, so it stays usable
    // after this statement. The lambda writes to the local seen, so the model must not be updated
    // once the test body has ended.
    auto* members = NewHolder<brantel::poly<brantel::view>>(
        cleanups, brantel::make_function_as_view<any_regular_t>([&seen](const any_regular_t& v) { seen.push_back(v); }));
    // This overload takes the sheet before the cell name and a ready holder as the view. It shows
    // 2 at once, and the update below adds 5.
    attach_view(cleanups, *model, name_t("w"), *members);
    model->set(name_t("w"), Num(5));
    model->update();
    EXPECT_THAT(seen, ElementsAre(Num(2), Num(5)));
}

// The list's side of a sequence line: every dictionary is a command for the list view.
struct ListView {
    std::vector<std::string> calls;
    void refresh(brantel::sequence_key<any_regular_t>, brantel::copy_on_write<any_regular_t>) { calls.push_back("refresh"); }
    void extend(brantel::sequence_key<any_regular_t>, brantel::sequence_key<any_regular_t>,
                brantel::copy_on_write<any_regular_t>) {
        calls.push_back("extend");
    }
    void extend_set(brantel::sequence_key<any_regular_t>, const brantel::sequence_key_set<any_regular_t>&) {
        calls.push_back("extend_set");
    }
    void erase(const brantel::sequence_key_set<any_regular_t>&) { calls.push_back("erase"); }
    void clear() { calls.push_back("clear"); }
};

TEST_F(ViewAttachment, ASequenceViewLineTakesCommandDictionariesOnly) {
    Build("sheet model { interface: line: 0; }", kSurface);
    ListView list;
    brantel::sequence_view_demultiplexer_t demultiplexer(list);
    // The cell starts as the number 0. Attaching displays it at once, so the bad_cast comes out of
    // attach_view itself and not out of a later update.
    EXPECT_TRUE(test::failure_of<brantel::bad_cast>([&] {
                    attach_view(Holder().GetAssemblage(), *model, name_t("line"), demultiplexer);
                }).raised)
        << "a number was taken for a command";

    // An empty dictionary is the resting value of a line. With it in the cell the second attach
    // goes through and calls nothing on the list.
    model->set(name_t("line"), any_regular_t(dictionary_t()));
    model->update();
    attach_view(Holder().GetAssemblage(), *model, name_t("line"), demultiplexer);
    model->set(name_t("line"), any_regular_t(dictionary_t{{name_t("command"), any_regular_t(name_t("clear"))}}));
    model->update();
    // One entry only: neither the refused number nor the empty dictionary reached the list.
    EXPECT_THAT(list.calls, ElementsAre("clear"));
}

TEST_F(ViewAttachment, AViewNamedByAParameterBindsOnlyANameInTheSheetTheRuleChooses) {
    // An empty shown list means that no cell was bound; otherwise it holds the one value displayed
    // on attaching.
    struct Case {
        const char* name;
        any_regular_t key;
        std::vector<any_regular_t> shown;
    };
    const Case cases[] = {
        {"missing", any_regular_t(), {}},
        {"a string", any_regular_t(brantel::string_t("w")), {}},
        {"the empty name", any_regular_t(name_t()), {}},
        {"a model cell", any_regular_t(name_t("w")), {Num(2)}},
        {"a layout interface cell", any_regular_t(name_t("lv")), {Num(40)}},
        {"a layout input that is no output", any_regular_t(name_t("lin")), {Num(3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds afresh for each case, and each case gets a new view, so shown holds nothing from
        // the case before.
        Build("sheet model { interface: v: 1; w: 2; lin: 3; }", kSurface);
        // Puts lin into the layout sheet as an input without an output, while the model has an
        // output of that name. The expected 3 is the model's value, so a layout name that cannot
        // be monitored gives way to the model.
        LayoutSheet().add_input(name_t("lin"), brantel::line_position_t(), brantel::array_t());
        FactoryToken token = Token();
        BoundAdapter<any_regular_t>& view = NewView(log, Holder(), token);
        dictionary_t parameters;
        // The empty key stands for the missing case: the parameter is left out of the dictionary
        // altogether instead of being present with an empty value.
        if (c.key != any_regular_t()) parameters[name_t("shows")] = c.key;
        attach_view_from_parameter(view, parameters, token, name_t("shows"));
        EXPECT_THAT(view.shown, ::testing::ElementsAreArray(c.shown));
    }
}

} // namespace
} // namespace bridge_test
