// The sequence list: items as nested layouts of a host's sequence model, wired through four
// cells; view commands in the model's order, list commands, the selection it reports, the
// item resources it loads, and a seeded run against a plain vector.

#include "adapter_fixture.hpp"

#include <qelmorrinvesp/UI_ControlFactoryBinding.h>
#include <qelmorrinvesp/UI_VespSequenceListBoxAdapter.h>
#include <qelmorrinvesp/VirtualMachineUtilities.h>
#include <qelmorrinvesp/controls/UI_ListBoxItemLayoutView.h>

#include <qelui/controls/UI_Checkbox.h>
#include <qelui/controls/UI_ListBox.h>

#include <standin/testing/Testing.h>

#include "messages.hpp"

#include <gmock/gmock.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;
using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::name_t;
using qelui::controls::UI_ListBox;
using qelui::controls::UI_ListBoxItemLayoutView;
using ::testing::ElementsAre;
using test::message_of;
using key_t = brantel::sequence_key<any_regular_t>;
using key_set_t = brantel::sequence_key_set<any_regular_t>;
using model_t = brantel::sequence_model<any_regular_t>;

// Parses text in the sheet notation, so a test can write an element, a command or an expected
// report as it would stand in a cell. `@select` gives a name and `'b'` a string, and the two don't
// compare equal.
any_regular_t value(const std::string& text) { return evaluate_serialization(brantel::string_t(text)); }

// The view's cells: the two lines, the list's commands, its selection, the single selected
// element, and a template to push.
const char* const kSheet =
    "sheet s { interface: view_line: {}; model_line: {}; commands: {}; selection: {}; single: 0; "
    "template: {name: 'new', on: false}; }";
// `more` is spliced in straight after the last argument, so it has to be empty or begin with a
// comma, as in ", multiple_selection: true".
std::string ListLayout(const std::string& more = "") {
    return "layout l { view surface(identifier: 'top') { sequence_list(identifier: 'l', context: @people, "
           "bind_view: @view_line, bind_controller: @model_line, bind_list_view: @commands, "
           "bind_list_controller: @selection, single_selection: @single" +
           more + "); } }";
}
const char* const kItemLayout =
    "layout item { view subview(identifier: 'root') { checkbox(identifier: 'on', bind: @on); } }";
// The cells supply what an element leaves out: an item made from {name: 'd'} still has `on` at
// false. The output gathers both cells into one dictionary, the form in which an edit inside the
// item goes back to the model.
const char* const kItemSheet = "sheet item { interface: name: ''; on: false; output: result <== {name: name, on: on}; }";

// The host's side of one view: its sequence model shown on the view line, driven by the
// model line, both cells of the view's model sheet.
struct Host {
    // The model is held by reference and has to outlive the host. The sheet pointer is moved into
    // `sheet_` first, and the raw pointer is then taken from there, because the parameter is empty
    // after the move.
    Host(model_t& model, std::shared_ptr<brantel::sheet_t> sheet) : model_(model), sheet_(std::move(sheet)) {
        brantel::sheet_t* s = sheet_.get();
        // Captures the raw pointer, not the shared one; `sheet_` keeps the sheet alive for as long
        // as this function can be called.
        shown_.output_function_m = [s](const dictionary_t& command) {
            SetCellAndUpdate(s, name_t("view_line"), any_regular_t(command));
        };
        // Closes the loop from the list to the model: what the list writes to its model line is
        // decoded by `driver_`, which passes it on to the model once attached as a controller.
        connection_ = s->monitor_value(name_t("model_line"), [this](const any_regular_t& v) { driver_.display(v); });
        model_.attach_controller(driverHolder_);
        // Attaching the view also brings the elements the model already holds to the list. The
        // test that builds a second list on a filled model depends on this, as nothing is pushed
        // after that list is built.
        model_.attach_view(shownHolder_);
    }
    // The model holds the two holders, which refer to members of this object, so both must be
    // detached before those members go. The monitor is cut first, so that a late write to the
    // model line can't reach `driver_` during the teardown.
    ~Host() {
        connection_.disconnect();
        model_.detach_view(shownHolder_);
        model_.detach_controller(driverHolder_);
    }
    model_t& model_;
    std::shared_ptr<brantel::sheet_t> sheet_;
    brantel::sequence_view_multiplexer<any_regular_t> shown_;
    // Wraps a reference, so the model drives `shown_` itself and not a copy that lacks the output
    // function. The holder is declared after its target and so is destroyed before it; the same
    // holder must be given to attach and to detach.
    brantel::poly<brantel::sequence_view<any_regular_t>> shownHolder_{std::ref(shown_)};
    brantel::sequence_model_demultiplexer<any_regular_t> driver_;
    brantel::poly<brantel::sequence_controller<any_regular_t>> driverHolder_{std::ref(driver_)};
    // A plain signals2 connection stays connected when it is destroyed, hence the explicit
    // disconnect in the destructor.
    boost::signals2::connection connection_;
};

class SequenceList : public AdapterView {
protected:
    void SetUp() override {
        AdapterView::SetUp();
        recorder.builtIn.insert("sequence_list");
    }
    // The hosts go first: each one still has a sheet monitored and is attached to `elements`, and
    // must let go before the base class takes its views down.
    void TearDown() override {
        hosts.clear();
        AdapterView::TearDown();
    }
    // Builds the list and connects the host's model to it.
    void BuildList(const std::string& more = "", const std::wstring& identifier = L"view") {
        // The provider looks a name up when it is asked, so a test may change `resources` after
        // this call. A request is counted before the lookup, so a name that isn't there counts
        // too; it yields an empty vector, which stands for an empty resource.
        Facade(identifier).SetResourceProvider([this](name_t name) {
            ++loads[name.c_str()];
            const auto found = resources.find(name.c_str());
            const std::string text = found == resources.end() ? std::string() : found->second;
            return brantel::vector<unsigned char>(text.begin(), text.end());
        });
        // The build has to come before the host, which takes the sheet in `model` and writes to
        // its cells. Each call adds one more host on the same `elements`, so lists built earlier
        // go on following the model.
        Build(kSheet, ListLayout(more), identifier);
        hosts.push_back(std::make_unique<Host>(elements, model));
    }
    // The cast to a reference throws std::bad_cast if the control is of another type, so the test
    // fails here instead of working on with a null pointer.
    UI_ListBox& ListBox(const std::wstring& view = L"view") {
        return dynamic_cast<UI_ListBox&>(*Control(L"l", view));
    }
    // The item is looked up at each call, so an index means the position now and not the one
    // before the last insert or erase.
    UI_ListBoxItemLayoutView& Item(std::size_t index, const std::wstring& view = L"view") {
        return dynamic_cast<UI_ListBoxItemLayoutView&>(*ListBox(view).GetItem(index));
    }
    // The key of the model's element at the index, as the list shows it.
    key_t KeyAt(std::size_t index) { return Item(index).key(); }
    // Reads each name from the item's own sheet and not from the model, so a comparison shows what
    // really arrived in the list, and in which order.
    std::vector<std::string> Names(const std::wstring& view = L"view") {
        std::vector<std::string> names;
        for (std::size_t i = 0; i != ListBox(view).GetItemCount(); ++i)
            names.push_back(Item(i, view).sheet()->get(name_t("name")).cast<std::string>());
        return names;
    }
    void Push(const std::string& name) { elements.push_back(value("{name: '" + name + "', on: false}")); }
    // Every value the cell takes from now on.
    std::vector<any_regular_t>& Watch(const char* cell) {
        // References to the elements of a std::map stay valid when others are added. The monitor
        // can therefore keep this one, and a test can hold the vectors of two cells at once.
        std::vector<any_regular_t>& seen = watched[cell];
        brantel::assemblage_cleanup_connection(
            keep, model->monitor_value(name_t(cell), [&seen](const any_regular_t& v) { seen.push_back(v); }));
        // Drops what the registration itself may have delivered and, when the same cell is watched
        // again on a rebuilt list, what was seen on the earlier one.
        seen.clear();
        return seen;
    }
    // Sends the command and then returns the cell to the empty dictionary, so that the same
    // command sent again is once more a change of the cell. If the command throws, the second
    // write is skipped.
    void Command(const std::string& command) {
        SetCellAndUpdate(model.get(), name_t("commands"), value(command));
        SetCellAndUpdate(model.get(), name_t("commands"), any_regular_t(dictionary_t()));
    }

    // The pair loaded for elements without a `_subview_name` of their own: the .vesp text is the
    // item's layout, the .mrn text its sheet.
    std::map<std::string, std::string> resources{{"people_item_attribute_set.vesp", kItemLayout},
                                                 {"people_item_attribute_set.mrn", kItemSheet}};
    // Requests per resource name, counted by the provider. The map sorts by name, so an
    // expectation lists .mrn before .vesp.
    std::map<std::string, int> loads;
    // Declared before `hosts`, whose entries hold references to it, so it is destroyed after them.
    model_t elements;
    std::vector<std::unique_ptr<Host>> hosts;
    std::map<std::string, std::vector<any_regular_t>> watched;
    // Holds the connections made by Watch. As the last member it is destroyed first, before the
    // vectors in `watched` that those monitors write to.
    brantel::assemblage_t keep;
};

TEST_F(SequenceList, ItemsFollowTheModelsExtendAndEraseInItsOrderAndTypesLoadOnce) {
    BuildList();
    Push("a");
    Push("b");
    Push("c");
    EXPECT_THAT(Names(), ElementsAre("a", "b", "c"));
    // Three items were made, yet each file was requested once: the later items reuse what the
    // first one loaded.
    EXPECT_THAT(loads, ElementsAre(std::make_pair("people_item_attribute_set.mrn", 1),
                                   std::make_pair("people_item_attribute_set.vesp", 1)));
    // Empties the log of the three pushes, so that the next expectation sees just the calls that
    // follow.
    ListBox().TakeCallLog();

    // A key names the element to insert before: with a, b, c the key at 2 puts d before c. The
    // empty key stands for the end, so e is appended at 4.
    elements.insert(KeyAt(2), value("{name: 'd'}"));
    elements.insert(key_t(), value("{name: 'e'}"));
    EXPECT_THAT(Names(), ElementsAre("a", "b", "d", "c", "e"));
    // Both keys are read before the erase starts, from the list a, b, d, c, e, so they name b and
    // c.
    elements.erase(key_set_t{KeyAt(1), KeyAt(3)});
    EXPECT_THAT(Names(), ElementsAre("a", "d", "e"));
    // The erase removes the higher index first. Had 1 gone before 3, c would have moved to 2 and
    // the second removal would have hit e.
    EXPECT_THAT(ListBox().TakeCallLog(),
                ElementsAre("InsertItem 2", "AppendItem 4", "RemoveItem 3", "RemoveItem 1"));

    // Replacing a value leaves no entry in the call log checked below: the item takes the new
    // value in place and is neither removed nor inserted again.
    elements.set(KeyAt(1), value("{name: 'D'}"));
    EXPECT_THAT(Names(), ElementsAre("a", "D", "e"));
    elements.clear();
    EXPECT_EQ(ListBox().GetItemCount(), 0u);
    EXPECT_THAT(ListBox().TakeCallLog(), ElementsAre("ClearItems", "DeselectAllItems"));
}

TEST_F(SequenceList, APickReportsTheSelectionThenTheEmptyDictionaryAndTheSingleElement) {
    BuildList(", multiple_selection: true");
    Push("a");
    Push("b");
    std::vector<any_regular_t>& selection = Watch("selection");
    std::vector<any_regular_t>& single = Watch("single");
    ListBox().ClickItem(1);
    // A report is two writes: the command, then the empty dictionary at which the cell rests.
    // Without the second, a later identical report would be no change of the cell.
    EXPECT_THAT(selection, ElementsAre(value("{command: @select, value: [1]}"), any_regular_t(dictionary_t())));
    EXPECT_THAT(single, ElementsAre(value("{name: 'b', on: false}")));
    selection.clear();
    ListBox().ClickItem(1);
    EXPECT_TRUE(selection.empty()) << "the same selection again sends nothing";

    // Editing the selected item's layout gives the single cell its new value.
    single.clear();
    // The checkbox belongs to the nested layout of the item, so it is found under the identifier
    // of that layout and not under the one of the list's view.
    dynamic_cast<qelui::controls::UI_Checkbox&>(
        *Manager().GetControl(Item(1).mVesp.GetIdentifier(), L"on", false))
        .SimulateClick();
    EXPECT_THAT(single, ElementsAre(value("{name: 'b', on: true}")));
    // The edit replaces the element under its key, so the model still has two elements.
    EXPECT_EQ(elements.size(), 2u);
    EXPECT_EQ(KeyAt(1).value(), value("{name: 'b', on: true}")) << "the edit reached the model as set";

    single.clear();
    // The second argument extends the selection. The report lists the indices in ascending order,
    // [0, 1], although 1 was picked first.
    ListBox().ClickItem(0, true);
    EXPECT_THAT(selection, ElementsAre(value("{command: @select, value: [0, 1]}"), any_regular_t(dictionary_t())));
    EXPECT_THAT(single, ElementsAre(any_regular_t())) << "two selected: no single element";
}

// The host's idea of the selection against the screen: the last selection reported to the
// selection cell (which rests at the empty dictionary) names the indices shown selected, and
// the single-selection cell holds the value of the one selected element, empty for none or
// several.
class SelectionFollowsTheModel : public SequenceList {
protected:
    // A list of several selections, built afresh over a, b, c and d, with both cells watched.
    void Start() {
        // Detaching the old host first keeps the clear below from reaching the previous list, and
        // leaves one list on the model once the new one is built.
        hosts.clear();
        elements.clear();
        BuildList(", multiple_selection: true");
        for (const char* name : {"a", "b", "c", "d"}) Push(name);
        // The watches come after the build, since `model` is the sheet of the new view by then.
        // Watching also empties both vectors, so no report from an earlier case can satisfy a
        // check.
        Watch("selection");
        Watch("single");
    }
    // Compares three things at one moment: what the list box shows selected, the last report the
    // host received, and the element in the single cell. The expected report is built from the
    // screen, so a caller needn't work out which indices a change should leave selected.
    void ExpectTheHostHearsTheScreen(const std::string& when) {
        SCOPED_TRACE(when);
        const std::set<std::size_t> shown = ListBox().GetSelectedItems();
        array_t indices;
        // Written as double, the type of a number in the notation; an integer of equal value would
        // be a different value in the comparison.
        for (const std::size_t index : shown) indices.push_back(any_regular_t(static_cast<double>(index)));
        dictionary_t report;
        report[name_t("command")] = any_regular_t(name_t("select"));
        report[name_t("value")] = any_regular_t(indices);
        const std::vector<any_regular_t>& reports = watched["selection"];
        // Searches from the newest entry back, past the resting value that follows each report. If
        // the last pick changed nothing and so sent nothing, the report before it is found and
        // still has to match the screen.
        const auto last = std::find_if(reports.rbegin(), reports.rend(),
                                       [](const any_regular_t& v) { return v != any_regular_t(dictionary_t()); });
        // Guards the dereference below. A failed ASSERT leaves just this function, so a caller
        // that wants to stop has to check for the failure itself.
        ASSERT_NE(last, reports.rend()) << "no selection was ever reported";
        EXPECT_EQ(*last, any_regular_t(report));
        EXPECT_EQ(model->get(name_t("selection")), any_regular_t(dictionary_t()));
        EXPECT_EQ(model->get(name_t("single")), shown.size() == 1 ? KeyAt(*shown.begin()).value() : any_regular_t());
    }
};

// A host change, given the keys of the elements before it, in order.
using HostChange = std::function<void(model_t& elements, const std::vector<key_t>& keys)>;
// One row of the table: what the user picks on a fresh a, b, c, d, and what the host then does to
// the model.
struct SelectionCase {
    const char* label;
    std::vector<std::size_t> picked;  // clicked in turn, all but the first extending
    HostChange change;
};
const SelectionCase kSelectionCases[] = {
    {"erase the selected", {1}, [](model_t& e, const std::vector<key_t>& k) { e.erase({k[1]}); }},
    {"erase it with another", {1}, [](model_t& e, const std::vector<key_t>& k) { e.erase({k[3], k[1]}); }},
    {"clear the model", {1},
     [](model_t& e, const std::vector<key_t>&) {
         // Two new elements follow the clear, so that the clicks after the change have items to
         // land on.
         e.clear();
         for (const char* name : {"x", "y"}) e.push_back(value(std::string("{name: '") + name + "'}"));
     }},
    {"insert before it", {1}, [](model_t& e, const std::vector<key_t>& k) { e.insert(k[0], value("{name: 'x'}")); }},
    {"insert a set before it", {2},
     [](model_t& e, const std::vector<key_t>& k) {
         // With c picked at index 2, x and y go in before b, giving a, x, y, b, c, d: the picked
         // element now stands at 4.
         array_t two;
         two.push_back(value("{name: 'x'}"));
         two.push_back(value("{name: 'y'}"));
         e.insert_set(k[1], two);
     }},
    {"replace it", {1}, [](model_t& e, const std::vector<key_t>& k) { e.set(k[1], value("{name: 'B', on: true}")); }},
    {"move another past it", {1},
     [](model_t& e, const std::vector<key_t>& k) {
         // The value is copied out first, because the key's element no longer exists after the
         // erase. Moving a to the end takes the picked b from index 1 to 0.
         const any_regular_t moved = k[0].value();
         e.erase({k[0]});
         e.push_back(moved);
     }},
    {"erase one of two, leaving one", {1, 2}, [](model_t& e, const std::vector<key_t>& k) { e.erase({k[2]}); }},
    {"append after it", {1}, [](model_t& e, const std::vector<key_t>&) { e.push_back(value("{name: 'x'}")); }},
};

TEST_F(SelectionFollowsTheModel, AfterEveryHostChangeTheHostHearsWhatTheScreenShowsAndTheUsersNextPick) {
    for (const SelectionCase& c : kSelectionCases) {
        SCOPED_TRACE(c.label);
        Start();
        // The first click replaces the selection and the later ones extend it: {1, 2} gives both b
        // and c.
        for (std::size_t i = 0; i != c.picked.size(); ++i) ListBox().ClickItem(c.picked[i], i != 0);
        ExpectTheHostHearsTheScreen("after the pick");
        // The keys are gathered before the change, so a case can name elements by their old
        // positions even after an erase has shifted the rest.
        std::vector<key_t> keys;
        for (std::size_t i = 0; i != ListBox().GetItemCount(); ++i) keys.push_back(KeyAt(i));
        c.change(elements, keys);
        ExpectTheHostHearsTheScreen("after the host's change");
        // Clicks through all the items left after the change. A list that still counted by the old
        // positions would report an index other than the one shown.
        for (std::size_t i = 0; i != ListBox().GetItemCount(); ++i) {
            ListBox().ClickItem(i);
            ExpectTheHostHearsTheScreen("after a click on " + std::to_string(i));
        }
    }
}

// Host changes and user picks in a seeded mix, on a list of several selections.
TEST_F(SelectionFollowsTheModel, ARandomMixOfHostChangesAndPicksKeepsTheHostInStepWithTheScreen) {
    Start();
    // The check needs at least one report to look at, so a pick has to come before the first host
    // change.
    ListBox().ClickItem(0);
    // A fixed seed makes a failing run repeatable with the same standard library.
    std::mt19937 random(62);
    // Gives 0 to n - 1. `n` must not be 0, since n - 1 would wrap round to the largest size.
    const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    int made = 0;
    for (int step = 0; step != 150; ++step) {
        const std::size_t count = ListBox().GetItemCount();
        const std::string element = "{name: 'e" + std::to_string(made++) + "'}";
        // An empty list allows just op 0, the insert, because the others choose an existing item.
        // A clear needs op 4 and then one chance in six, about one step in 42; otherwise op 4 is a
        // click, like 5 and 6.
        const std::size_t op = pick(count == 0 ? 1 : 7);
        if (op == 0) elements.insert(count == 0 ? key_t() : KeyAt(pick(count)), value(element));
        else if (op == 1) elements.erase({KeyAt(pick(count))});
        else if (op == 2) elements.set(KeyAt(pick(count)), value(element));
        else if (op == 3) elements.push_back(value(element));
        else if (op == 4 && pick(6) == 0) elements.clear();
        else ListBox().ClickItem(pick(count), pick(2) == 0);
        // A fatal failure inside the helper ends only the helper; this wrapper ends the test at
        // the first step that goes wrong.
        ASSERT_NO_FATAL_FAILURE(ExpectTheHostHearsTheScreen("step " + std::to_string(step) + ", change " +
                                                            std::to_string(op)));
    }
}

TEST_F(SequenceList, ListCommandsWriteTheModelFromInsideTheUpdateThatBroughtThem) {
    BuildList(", multiple_selection: true");
    Push("a");
    Push("b");
    // The command, the model line and the view line are cells of one sheet: the list's
    // model command and the model's view command are written while that sheet updates.
    Command("{command: @push_back, value: @template}");
    EXPECT_THAT(Names(), ElementsAre("a", "b", "new"));
    EXPECT_EQ(elements.size(), 3u);

    // Entries are cut to whole indices: 0.9 becomes 0, so the items selected are 0 and 2.
    Command("{command: @select, value: [2, 0.9]}");
    EXPECT_EQ(ListBox().GetSelectedItems(), (std::set<std::size_t>{0, 2}));
    Command("{command: @insert, value: {name: 'first'}}");
    EXPECT_THAT(Names(), ElementsAre("first", "a", "b", "new")) << "before the first selected";
    // Without a value the command erases the selected elements. After the insert at the front, the
    // selected a and new stand at 1 and 3, which leaves first and b.
    Command("{command: @erase}");
    EXPECT_THAT(Names(), ElementsAre("first", "b"));
    EXPECT_TRUE(ListBox().GetSelectedItems().empty());
    Command("{command: @select_all}");
    EXPECT_EQ(ListBox().GetSelectedItems(), (std::set<std::size_t>{0, 1}));
    Command("{command: @select, value: []}");
    EXPECT_TRUE(ListBox().GetSelectedItems().empty());

    // Left out: a debugging command that appended a hundred copies from any command cell.
    Command("{command: @debug_big_push_back, value: {name: 'x'}}");
    Command("{command: @frobnicate}");
    // A command that isn't known and a dictionary without a command both pass without effect, so
    // the model keeps its two elements.
    Command("{value: 1}");
    EXPECT_EQ(elements.size(), 2u);
    // An entry that isn't a number raises an error, unlike a number that names no item, which is
    // passed over.
    EXPECT_THAT(message_of([&] { Command("{command: @select, value: ['one']}"); }), ::testing::HasSubstr("bad_cast"));
}

// "select" replaces the selection with the items its entries name; an entry that names no
// item (negative, NaN, past the end) is passed over wherever it stands, and when none names
// one the selection is empty.
TEST_F(SequenceList, SelectReplacesTheSelectionWithTheItemsItsEntriesName) {
    BuildList(", multiple_selection: true");
    for (const char* name : {"a", "b", "c"}) Push(name);
    // Comparisons of order with NaN are false, so a range test written as "less than 0 or past the
    // end" would let it through to the conversion to an index.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* label;
        // The list has three items, so the valid indices are 0 to 2. In {-5, nan, 7, 1, 2} three
        // entries are passed over and 1 and 2 remain.
        std::vector<double> entries;
        std::set<std::size_t> selected;
    } cases[] = {
        {"all valid", {2, 0}, {0, 2}},
        {"negative first", {-1, 1}, {1}},
        {"NaN first", {nan, 2}, {2}},
        {"past the end first", {3, 0}, {0}},
        {"several skipped first", {-5, nan, 7, 1, 2}, {1, 2}},
        {"skipped between", {0, -1, 2}, {0, 2}},
        {"none names an item", {-1, nan, 3}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts with items 0 and 1 selected, so leftovers show: {-1, 1} must drop 0,
        // and the case that names no item must empty the selection.
        ListBox().DeselectAllItems();
        ListBox().SelectItem(0, true, true);
        ListBox().SelectItem(1, false, true);
        array_t entries;
        for (const double entry : c.entries) entries.push_back(any_regular_t(entry));
        dictionary_t command;
        command[name_t("command")] = any_regular_t(name_t("select"));
        command[name_t("value")] = any_regular_t(entries);
        SetCellAndUpdate(model.get(), name_t("commands"), any_regular_t(command));
        SetCellAndUpdate(model.get(), name_t("commands"), any_regular_t(dictionary_t()));
        EXPECT_EQ(ListBox().GetSelectedItems(), c.selected);
    }
}

TEST_F(SequenceList, ResourceNamesFromElementDataAreRefusedWhenTheyHoldAPath) {
    BuildList();
    for (const char* type : {"../secret", "a/b", "a\\b", ".."}) {
        SCOPED_TRACE(type);
        dictionary_t element;
        // An element can name its own item type, which goes into the names of the resources to
        // load. The error comes out of the push itself, and a bare ".." is refused as well as a
        // name with a separator.
        element[name_t("_subview_name")] = any_regular_t(name_t(type));
        EXPECT_THAT(message_of([&] { elements.push_back(any_regular_t(element)); }), ::testing::HasSubstr("holds a path"));
    }
    EXPECT_EQ(ListBox().GetItemCount(), 0u);
    // The provider was not asked at all: the name is refused before anything is loaded.
    EXPECT_TRUE(loads.empty());
}

TEST_F(SequenceList, AnEmptyItemResourceGivesTheEmptyResourceErrorAndLeavesNoItem) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("sequence_list_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Each stream is a temporary, closed at the end of its statement, so the files are complete on
    // disk before the list is built. Opening the second one is enough to create it empty.
    std::ofstream(folder / "people_item_attribute_set.vesp") << kItemLayout;
    std::ofstream(folder / "people_item_attribute_set.mrn"); // empty
    Facade().SetResourceDirectory(folder.wstring());
    // The provider that BuildList sets now answers each name with an empty resource.
    resources.clear();
    BuildList();
    // The checks are EXPECT and not ASSERT, so a mismatch still lets the test go on to remove the
    // folder.
    EXPECT_EQ(message_of([&] { Push("a"); }), "One or more resources are empty.");
    EXPECT_EQ(ListBox().GetItemCount(), 0u);
    std::filesystem::remove_all(folder);
}

// A seeded run of the model's own changes against a plain vector: the list shows the
// elements in order, each item the value of its element; then a list built afresh on the
// same model shows the same.
TEST_F(SequenceList, AfterRandomModelChangesTheListShowsWhatAFreshListShows) {
    BuildList();
    std::mt19937 random(38);
    const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    std::vector<std::string> expected;
    int made = 0;
    for (int step = 0; step != 120; ++step) {
        // With nothing in the list just the push and the insert are possible; the other changes
        // need an element to work on.
        const std::size_t op = pick(expected.empty() ? 2 : 6);
        const std::string name = "e" + std::to_string(made++);
        if (op == 0) {
            Push(name);
            expected.push_back(name);
        } else if (op == 1) {
            // The extra position past the last element stands for the end and becomes the empty
            // key below. With three elements, 3 appends while 0 to 2 insert before an element.
            const std::size_t at = expected.empty() ? 0 : pick(expected.size() + 1);
            elements.insert(at < expected.size() ? KeyAt(at) : key_t(), value("{name: '" + name + "'}"));
            expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), name);
        } else if (op == 2 || op == 3) {
            const std::size_t at = pick(expected.size());
            elements.set(KeyAt(at), value("{name: '" + name + "'}"));
            expected[at] = name;
        } else if (op == 4) {
            // The two picks may be equal; the set then holds one index and one element is erased.
            std::set<std::size_t> gone{pick(expected.size()), pick(expected.size())};
            key_set_t keys;
            for (std::size_t at : gone) keys.push_back(KeyAt(at));
            elements.erase(keys);
            // Erases from the highest index down, so that the indices still to come keep their
            // meaning: with {1, 3}, 3 goes first and 1 still names the same element.
            for (auto at = gone.rbegin(); at != gone.rend(); ++at)
                expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(*at));
        } else if (pick(8) == 0) {
            // Needs op 5 and then one chance in eight, about one step in 48, so that the list has
            // time to grow; the rest of op 5 changes nothing.
            elements.clear();
            expected.clear();
        }
        // Checked after each step, so the failure names the first change that put the list out of
        // step.
        ASSERT_EQ(Names(), expected) << "after step " << step << ", change " << op;
    }
    BuildList("", L"fresh");
    EXPECT_EQ(Names(L"fresh"), Names());
    // Equal keys show that both lists refer to the same elements of one model, and not merely to
    // elements of equal value.
    for (std::size_t i = 0; i != expected.size(); ++i) EXPECT_EQ(Item(i, L"fresh").key(), Item(i).key());
}

} // namespace
} // namespace bridge_test
