// The list-box item whose content is a nested view: what it shows, what it reports and
// when, its layout name, its size, its nested sequence and what it leaves behind.
#include "sequence_fixtures.hpp"

#include <qelmorrinvesp/UI_ControlFactoryBinding.h>
#include <qelmorrinvesp/UI_QELVespRoot.h>
#include <qelmorrinvesp/UI_VespDialog.h>
#include <qelmorrinvesp/UI_VespManager.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>
#include <qelmorrinvesp/VirtualMachineUtilities.h>

#include <qelui/controls/UI_Checkbox.h>
#include <qelui/controls/UI_ListBox.h>
#include <qelui/glyphon/Glyphon.h>

#include <standin/testing/PlatformTest.h>
#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <gmock/gmock.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace sequence_testing;
using qelui::controls::UI_ListBoxItemLayoutView;
using qelui::controls::UI_ListBoxItemLayoutViewP;
using ::testing::ElementsAre;

// The text is evaluated as an expression and the result cast to a dictionary. Quoted text gives a
// string and `@word` gives a name, and the item tells the two apart: `_subview_name: @row` names a
// layout, while `_subview_name: 'row'` ends in a bad_cast.
dictionary_t dict(const std::string& text) {
    return qelmorrinvesp::evaluate_serialization(string_t(text)).cast<dictionary_t>();
}

// An item of a name and an amount that a check box edits.
const char* const kSheet = "sheet item { interface: name: ''; amount: 0; output: result <== {name: name, amount: amount}; }";
// A click writes 1 or 0 to `amount`, the sheet recomputes `result`, and that dictionary is what
// the item reports. Starting from amount 0, one click gives `{name: ..., amount: 1}`.
const char* const kLayout =
    "layout item { view subview(identifier: 'root') { checkbox(identifier: 'amount', bind: @amount, value_on: 1, "
    "value_off: 0); } }";

// The same with a nested list of children, shown by a sequence list on the two lines.
const char* const kNestedSheet =
    "sheet item { input: defaults: {list_attribute: {meta: @children}}; name: ''; children: []; "
    "output: result <== {name: name, children: children}; }";
// Both line cells start as an empty dictionary, the state in which no command is pending. The
// widget receives changes over the view line and sends its own over the controller line. A test
// further down replaces the exact text `_sequence_controller_line: {}` in this string, so the
// spelling here and there must stay the same.
const char* const kNestedLayout =
    "layout item { interface: _sequence_view_line: {}; _sequence_controller_line: {}; "
    "view subview(identifier: 'root') { sequence_list(identifier: 'nested', context: @child, "
    "bind_view: @_sequence_view_line, bind_controller: @_sequence_controller_line); } }";
// `result` holds `n` alone, so a child's own value has the form `{n: 3}`, without a layout name.
const char* const kChildSheet = "sheet child { input: n: 0; output: result <== {n: n}; }";
const char* const kChildLayout = "layout child { view subview(identifier: 'root') {} }";

// An edit travels from a control to the item's sheet, then to the item's monitor, and from there
// into `reports` and `outer`. The way back is not wired up: nothing here passes a change of
// `outer` on to an item, so tests call `display` themselves.
class ListItem : public standin::testing::PlatformTest {
protected:
    // The mirror is attached before any element exists, because `Make` learns a new element's key
    // from the mirror's last entry.
    void SetUp() override {
        PlatformTest::SetUp();
        outer.attach_view(outer_view_holder);
    }
    // Items go first, while the supplier, the machine and the manager they were built with still
    // exist. The manager is terminated after them because it is where their nested views are
    // looked up by identifier.
    void TearDown() override {
        items.clear();
        outer.detach_view(outer_view_holder);
        qelmorrinvesp::UI_VespManager::TerminateInstance();
        PlatformTest::TearDown();
    }

    // An element of the outer sequence, and its item; the item's reports go to `reports`
    // and, as a list widget applies them, to the outer model.
    UI_ListBoxItemLayoutView& Make(const std::string& value, const char* sheet = kSheet, const char* layout = kLayout) {
        // The push reaches `outer_view` before the next line runs, so its last entry is the
        // element just added and carries the key the item needs.
        outer.push_back(any_regular_t(dict(value)));
        const seq_key_t key = outer_view.entries.back().first;
        UI_ListBoxItemLayoutViewP item(new UI_ListBoxItemLayoutView(
            supplier.get(), key, name_t("ctx"), {string_t(layout), string_t(sheet)}, dict(value),
            [this](name_t name) {
                // `operator[]` adds an empty text for a name that is not in the map, so an unknown
                // resource is read as zero bytes and not as an error.
                const std::string& text = resources[name.c_str()];
                return brantel::vector<unsigned char>(text.begin(), text.end());
            },
            nullptr, machine));
        // The monitor comes after construction, so a report made while the first value is being
        // shown would not be recorded. Each report is stored first and then written to the outer
        // model under the item's own key.
        item->monitor_set([this, key](const any_regular_t& v) {
            reports.push_back(v.cast<dictionary_t>());
            outer.set(key, v);
        });
        // The item is kept only once its constructor has returned. If that throws, `items` is
        // unchanged although `outer` already has the new element. The returned reference is good
        // until `items` is cleared.
        items.push_back(item);
        return *item;
    }
    // The nested view's identifier selects the view and `identifier` the control inside it. The
    // control must exist, as the pointer is dereferenced at once; one of another class than `T`
    // makes the reference cast throw std::bad_cast.
    template <class T>
    T& Control(UI_ListBoxItemLayoutView& item, const wchar_t* identifier) {
        return dynamic_cast<T&>(*qelmorrinvesp::UI_VespManager::Instance()->GetControl(item.mVesp.GetIdentifier(),
                                                                                       identifier, false));
    }
    // These are the cells of the layout, such as the two sequence lines. The cells of the value,
    // such as `name` and `children`, are reached through `item.sheet()` instead.
    static brantel::sheet_t& LayoutSheet(UI_ListBoxItemLayoutView& item) {
        return *item.root()->GetVespViewHolder().GetLayoutSheet();
    }

    std::unique_ptr<qelui::glyphon::SupplierInterface> supplier = qelui::glyphon::NewOSSupplier();
    brantel::virtual_machine_t machine;
    model_t outer;
    mirror_view outer_view;
    // The holder gets a reference, so changes of the model show up in the `outer_view` that the
    // tests read.
    view_holder_t outer_view_holder{std::ref(outer_view)};
    // The file names join the list's context `child` to the default layout name
    // `item_attribute_set`. A child without `_subview_name` therefore uses the same pair as one
    // that names the default.
    std::map<std::string, std::string> resources{{"child_item_attribute_set.vesp", kChildLayout},
                                                 {"child_item_attribute_set.mrn", kChildSheet}};
    // Reports of every item made in a test land in this one list, so a count also covers the items
    // made earlier in that test.
    std::vector<dictionary_t> reports;
    std::vector<UI_ListBoxItemLayoutViewP> items;
};

TEST_F(ListItem, AnEditIsReportedOnceWhenItDiffersAndAShownValueIsNotEchoed) {
    UI_ListBoxItemLayoutView& item = Make("{name: 'a', amount: 0}");
    EXPECT_EQ(item.sublayout_name(), name_t("item_attribute_set"));
    EXPECT_EQ(item.UI_GetNodeID(), "UI_ListBoxItemLayoutView");
    EXPECT_TRUE(reports.empty()) << "nothing before a monitor, nothing for the value shown at construction";

    auto& box = Control<qelui::controls::UI_Checkbox>(item, L"amount");
    box.SimulateClick();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], dict("{name: 'a', amount: 1}")) << "no \"_subview_name\" entry for an element without one";

    // This changes both cells, taking `result` from `{name: 'a', amount: 1}` to `{name: 'b',
    // amount: 0}`. If that were reported, a value coming from the model would be written straight
    // back to it.
    item.display(dict("{name: 'b', amount: 0}"));
    EXPECT_EQ(item.sheet()->get(name_t("name")), any_regular_t(string_t("b")));
    EXPECT_EQ(box.GetValue(), qelui::controls::kCheckboxUnchecked);
    EXPECT_EQ(reports.size(), 1u) << "the sheet's new result is not reported back";

    // An edit that ends at the element's current value reports nothing.
    outer.set(item.key(), any_regular_t(dict("{name: 'b', amount: 1}")));
    // The box was unchecked, so this click takes `amount` from 0 to 1 and `result` becomes exactly
    // the value just stored in the outer model.
    box.SimulateClick();
    EXPECT_EQ(reports.size(), 1u);
}

// The title is more than a label: when it begins with "row", the test builds the item with the
// layout name `@row`.
struct layout_case {
    const char* title;
    const char* shown;
    const char* error; // "" when the value is shown
};

TEST_F(ListItem, AValueOfAnotherLayoutIsRefusedAndOneWithoutALayoutNameIsOfTheDefaultOne) {
    // A missing name counts as `@item_attribute_set`. That is why `{name: 'z'}` fits the default
    // item but is refused by the row item, whose own name differs.
    const layout_case cases[] = {
        {"default item, no name", "{name: 'z'}", ""},
        {"default item, the default name", "{name: 'z', _subview_name: @item_attribute_set}", ""},
        {"default item, another name", "{name: 'z', _subview_name: @row}",
         "Changing the list item type is not supported. Use erase/insert instead"},
        {"row item, the same name", "{name: 'z', _subview_name: @row}", ""},
        {"row item, another name", "{name: 'z', _subview_name: @header}",
         "Changing the list item type is not supported. Use erase/insert instead"},
        {"row item, no name", "{name: 'z'}", "Changing the list item type is not supported. Use erase/insert instead"},
        {"row item, a name that is no name", "{name: 'z', _subview_name: 'row'}", "bad_cast"},
    };
    for (const layout_case& c : cases) {
        SCOPED_TRACE(c.title);
        const bool row = std::string(c.title).rfind("row", 0) == 0;
        UI_ListBoxItemLayoutView& item = Make(row ? "{name: 'a', _subview_name: @row}" : "{name: 'a'}");
        EXPECT_EQ(error_of([&] { item.display(dict(c.shown)); }), c.error);
        // The layout name is checked before any cell is written: after a refusal the sheet still
        // has 'a', not a half-applied 'z'.
        EXPECT_EQ(item.sheet()->get(name_t("name")), any_regular_t(string_t(c.error[0] ? "a" : "z")));
    }
    // A row item's reports always carry its layout name.
    UI_ListBoxItemLayoutView& row = Make("{name: 'a', amount: 0, _subview_name: @row}");
    Control<qelui::controls::UI_Checkbox>(row, L"amount").SimulateClick();
    // One report in total also shows that none of the seven displays above, accepted or refused,
    // produced any.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.back(), dict("{name: 'a', amount: 1, _subview_name: @row}"));
}

TEST_F(ListItem, ANestedListFoldsItsChangesIntoTheItemValueAndADisplayRebuildsIt) {
    UI_ListBoxItemLayoutView& item =
        Make("{name: 'a', children: [{n: 1, _subview_name: @item_attribute_set}, {n: 2}]}", kNestedSheet, kNestedLayout);
    auto& nested = Control<qelui::controls::UI_ListBox>(item, L"nested");
    EXPECT_EQ(nested.GetItemCount(), 2u);
    // The key comes from the sheet's `defaults`, where `list_attribute` points to `@children`. A
    // sheet without that entry leaves the key empty.
    EXPECT_EQ(item.mSubsequenceKey, name_t("children"));

    // What the nested widget's model multiplexer writes for a push.
    brantel::sheet_t& layout = LayoutSheet(item);
    // The second write puts the line back to the empty dictionary it started with, so a later
    // command is a change of the cell even if it equals the previous one. Each write runs its own
    // update, and the reset must not cause a second report.
    auto send = [&](const std::string& command) {
        qelmorrinvesp::SetCellAndUpdate(&layout, name_t("_sequence_controller_line"), any_regular_t(dict(command)));
        qelmorrinvesp::SetCellAndUpdate(&layout, name_t("_sequence_controller_line"), any_regular_t(dictionary_t()));
    };
    // The command goes from the controller line to the nested model, the new list goes into
    // `children`, and `result` is reported once. On the way back the view line tells the widget to
    // add its third entry.
    send("{command: @push_back, value: {n: 3}}");
    ASSERT_EQ(reports.size(), 1u) << "one report for one push";
    EXPECT_EQ(reports[0], dict("{name: 'a', children: [{n: 1}, {n: 2}, {n: 3}]}"))
        << "nested values lose their \"_subview_name\"";
    EXPECT_EQ(nested.GetItemCount(), 3u) << "the view line's command, written inside the update, reached the widget";

    // A display rebuilds the nested list from scratch: one clear, one extend_set, no report.
    std::vector<std::string> commands;
    // Declared after `commands`, so it is destroyed before it. The item outlives the test body,
    // and the monitor writes to `commands` by reference, so the connection has to end first.
    brantel::assemblage_t keep;
    brantel::assemblage_cleanup_connection(
        keep, layout.monitor_value(name_t("_sequence_view_line"), [&](const any_regular_t& v) {
            const dictionary_t& d = v.cast<dictionary_t>();
            // An empty dictionary is the line's reset between commands and is not counted as one.
            if (d.empty()) return;
            std::string line = d.find(name_t("command"))->second.cast<name_t>().c_str();
            if (const auto keys = d.find(name_t("key_set")); keys != d.end())
                line += " " + std::to_string(keys->second.cast<key_set_t>().size());
            commands.push_back(line);
        }));
    // Whatever was recorded while the monitor was being attached, and the widget calls from
    // construction and the push, are dropped so that only the display is measured.
    commands.clear();
    nested.TakeCallLog();
    item.display(dict("{name: 'b', children: [{n: 7}, {n: 8}, {n: 9}]}"));
    EXPECT_THAT(commands, ElementsAre("clear", "extend_set 3"));
    // The three children arrive as one set and not as three single appends.
    EXPECT_THAT(nested.TakeCallLog(), ElementsAre("ClearItems", "DeselectAllItems", "AppendItemSet 3"));
    EXPECT_EQ(reports.size(), 1u);

    // A value without the nested entry leaves the nested list as it was.
    item.display(dict("{name: 'c'}"));
    EXPECT_EQ(nested.GetItemCount(), 3u);
    EXPECT_EQ(item.sheet()->get(name_t("name")), any_regular_t(string_t("c")));
}

TEST_F(ListItem, WithoutANestedListARebuildIsReportedAndChangesNothing) {
    UI_ListBoxItemLayoutView& item = Make("{name: 'a', amount: 0}");
    EXPECT_TRUE(item.mSubsequenceKey.empty());
    // Called directly because this item has no nested list: the empty key must stop the rebuild
    // before it composes a value.
    item.rebuild_subsequence_array();
    const auto assertions = standin::testing::TakeAssertions();
    ASSERT_EQ(assertions.size(), 1u);
    EXPECT_EQ(assertions[0].expression, "mSubsequenceKey != brantel::name_t()");
    EXPECT_TRUE(reports.empty()) << "no value with an entry under the empty name";
    EXPECT_EQ(outer_view.values()[0], any_regular_t(dict("{name: 'a', amount: 0}")));
}

TEST_F(ListItem, TheItemsHeightFollowsItsNestedLayoutWhenOnlyTheHeightChanges) {
    // A text of at least ten characters' room that wraps: the wider, the lower.
    UI_ListBoxItemLayoutView& item = Make(
        "{}", "sheet item {}",
        "layout item { view subview(identifier: 'root') { static_text(identifier: 't', characters: 5, horizontal: align_fill, "
        "name: 'aaa bbb ccc ddd eee fff ggg hhh'); } }");
    qelui::ui::UI_Node& node = item;
    const auto natural = node.UI_GetLocalRectF();
    ASSERT_GT(natural.height, 0);

    // The old height is passed along with the larger width, yet the result is lower: the text
    // needs fewer lines, and the height given does not hold the item up.
    node.UI_SetLocalRectF({0, 0, natural.width + 300, natural.height});
    const auto wide = node.UI_GetLocalRectF();
    EXPECT_LT(wide.height, natural.height);

    // Back to the natural width: the width is what the item was given, only the height grows.
    node.UI_SetLocalRectF({0, 0, natural.width, wide.height});
    EXPECT_EQ(node.UI_GetLocalRectF().height, natural.height);
    auto* subView = dynamic_cast<qelmorrinvesp::UI_VespSubView*>(item.root()->GetContainerNode().get());
    ASSERT_NE(subView, nullptr);
    // The nested view must take the new height too, not only the item around it.
    EXPECT_EQ(subView->UI_GetLocalRectF().height, natural.height);
    EXPECT_EQ(subView->UI_GetParentNode(), &node);
}

TEST_F(ListItem, AShownOrHiddenControlLaysTheItemOutAtLeastAtItsNaturalWidth) {
    UI_ListBoxItemLayoutView& item = Make(
        "{}", "sheet item {}",
        "layout item { view subview(identifier: 'root') { static_text(identifier: 't', characters: 5, "
        "horizontal: align_fill, name: 'aaa bbb ccc ddd eee fff ggg hhh'); } }");
    qelui::ui::UI_Node& node = item;
    const auto natural = node.UI_GetLocalRectF();
    brantel::visible_change_queue_t& queue = item.root()->GetVespViewHolder().GetVisibleChangeQueue();
    auto relayout = [&] {
        // No control really changes here; the flag makes `update` run the layout as if one had
        // been shown or hidden.
        queue.force_m = true;
        queue.update();
        return node.UI_GetLocalRectF();
    };
    node.UI_SetLocalRectF({0, 0, natural.width - 40, natural.height});
    // The width used is the larger of the given and the natural one. With 40 units too few that is
    // the natural width; with 300 extra, as below, it is the given one.
    EXPECT_EQ(relayout().width, natural.width) << "narrower than the layout: the layout's size";
    node.UI_SetLocalRectF({0, 0, natural.width + 300, natural.height});
    const auto wide = relayout();
    EXPECT_EQ(wide.width, natural.width + 300) << "wider: the layout is stretched to it";
    EXPECT_LT(wide.height, natural.height);
}

TEST_F(ListItem, AConstructionThatFailsLeavesNoNestedViewBehind) {
    // The model line holds no dictionary: its demultiplexer fails at once.
    const std::string layout = std::string(kNestedLayout).replace(std::string(kNestedLayout).find("_sequence_controller_line: {}"),
                                                                  29, "_sequence_controller_line: 0");
    // The 29 characters replaced are the 25 of the cell's name and the 4 of `: {}`. The number 0
    // put there cannot be cast to a dictionary.
    EXPECT_EQ(error_of([&] { Make("{name: 'a', children: []}", kNestedSheet, layout.c_str()); }), "bad_cast");
    EXPECT_TRUE(items.empty()); // the run's leak check finds a root left behind
}

TEST_F(ListItem, AnItemGoesWithItsNestedViewAndItsRoot) {
    Make("{name: 'a', children: [{n: 1}]}", kNestedSheet, kNestedLayout);
    // A copy, since the string is needed after the item that supplied it is gone.
    const std::wstring identifier = items.back()->mVesp.GetIdentifier();
    // Without this check, the null after the clear would prove nothing: a wrong identifier would
    // give the same result.
    ASSERT_NE(qelmorrinvesp::UI_VespManager::Instance()->GetViewHolder(identifier), nullptr);
    items.clear(); // the last reference: the leak check of the run finds any root left
    EXPECT_EQ(qelmorrinvesp::UI_VespManager::Instance()->GetViewHolder(identifier), nullptr);
}

TEST_F(ListItem, ReflectedNamesReadAsThemselvesUnlessASetUpHookInstallsTheLookup) {
    const char* const sheet = "sheet item { output: result <== {where: align_left}; }";
    const char* const layout = "layout item { view subview(identifier: 'root') {} }";
    // `align_left` is no cell of the sheet. With no lookup installed it evaluates to the name
    // itself.
    EXPECT_EQ(Make("{}", sheet, layout).sheet()->get(name_t("result")), any_regular_t(dict("{where: @align_left}")));

    static int hooked = 0;
    // The hook belongs to the class and not to one item, so it acts on each item made until it is
    // reset. The counter is static so that the lambda can use it without a capture.
    UI_ListBoxItemLayoutView::SetVirtualMachineSetupCallback([](brantel::sheet_t& s) {
        ++hooked;
        s.machine_m.set_variable_lookup([](name_t) { return any_regular_t(7.0); });
    });
    const std::string failure = error_of([&] { Make("{}", sheet, layout); });
    // Reset before the checks, so that no later item gets the lookup. `error_of` catches a failure
    // of the construction, so this line is reached either way.
    UI_ListBoxItemLayoutView::SetVirtualMachineSetupCallback(nullptr);
    EXPECT_EQ(hooked, 1);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(items.back()->sheet()->get(name_t("result")), any_regular_t(dict("{where: 7}")));
}

} // namespace
