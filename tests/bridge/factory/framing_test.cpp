// Where the layout places an element, its control stands: every keyword of the table, in a
// row and in a column, after the first layout and after another one. Every part of a control
// (the combo slider's field, a number field's unit popup, a slider's field) lies inside the
// control's frame, and a click at its centre reaches it, not a neighbour; a press and a
// release of the pointer there do what a click on the part does. A layout that changes
// nothing moves nothing: views laid out again, and after an optional was hidden and shown.

#include "keyword_views.hpp"

#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapters.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>
#include <qelmorrinvesp/adaptors/UI_ColorSwatchPairAdapter.h>
#include <qelmorrinvesp/adaptors/UI_VespFlyoutMenuAdapter.h>
#include <qelmorrinvesp/adaptors/UI_VespReferencePointAdapter.h>

#include <qelmorrinvesp/VirtualMachineUtilities.h>

#include <qelcore/string/Conversions.h>
#include <qelui/controls/UI_Buttons.h>
#include <qelui/controls/UI_Checkbox.h>
#include <qelui/controls/UI_FilePicker.h>
#include <qelui/controls/UI_HotText.h>
#include <qelui/controls/UI_ListBoxItem.h>
#include <qelui/controls/UI_RadioButton.h>
#include <qelui/controls/UI_Swatch.h>
#include <qelui/controls/UI_TabWell.h>
#include <qelui/controls/UI_TextEdit.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/ui/OS_PopupWindow.h>

#include <brantel/vesp.hpp>

#include <standin/testing/Flyouts.h>
#include <standin/testing/Menus.h>
#include <standin/testing/Pointer.h>
#include <standin/testing/Testing.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace bridge_test {
namespace {

using qelmorrinvesp::FactoryToken;
using qelmorrinvesp::WidgetNode;

// A rectangle as (left, top, width, height).
using rect_t = std::vector<float>;

rect_t RectOf(const qelcore::geom::RectT<float>& r) { return {r.left, r.top, r.width, r.height}; }

std::string Text(const rect_t& r) {
    std::string text = "(";
    for (std::size_t i = 0; i != r.size(); ++i) text += (i ? ", " : "") + std::to_string(static_cast<int>(r[i]));
    return text + ")";
}

bool Inside(const rect_t& inner, const rect_t& outer) {
    return inner[0] >= outer[0] && inner[1] >= outer[1] && inner[0] + inner[2] <= outer[0] + outer[2] &&
           inner[1] + inner[3] <= outer[1] + outer[3];
}

// The controls whose frame differs between the two, one line each.
std::string Moved(const std::map<std::wstring, rect_t>& before, const std::map<std::wstring, rect_t>& after) {
    std::string lines;
    for (const auto& [identifier, frame] : after) {
        const auto was = before.find(identifier);
        if (was == before.end() || was->second != frame)
            lines += qelcore::string::UTF16to8(identifier) + ": " +
                     (was == before.end() ? std::string("new") : Text(was->second)) + " -> " + Text(frame) + "\n";
    }
    return lines;
}

using NodeP = boost::intrusive_ptr<qelui::ui::UI_Node>;
using adapter_t = qelmorrinvesp::UI_VespNodeAdapterBase;
using qelmorrinvesp::UI_ColorSwatchPairAdapter;
using qelmorrinvesp::UI_VespFlyoutMenuAdapter;
using qelmorrinvesp::UI_VespPlaceHolderAdapter;
using qelmorrinvesp::UI_VespReferencePointAdapter;

// The keywords whose control the view does not register under the element's identifier,
// and where their adapters keep it.
const std::map<std::string, NodeP (*)(adapter_t&)> kUnregistered = {
    {"flyout_menu", [](adapter_t& a) -> NodeP { return dynamic_cast<UI_VespFlyoutMenuAdapter&>(a).GetFlyoutMenu(); }},
    {"placeholder", [](adapter_t& a) -> NodeP { return dynamic_cast<UI_VespPlaceHolderAdapter&>(a).mPlaceHolder; }},
    {"ref_point", [](adapter_t& a) -> NodeP { return dynamic_cast<UI_VespReferencePointAdapter&>(a).mReferencePoint; }},
    {"swatch_pair",
     [](adapter_t& a) -> NodeP { return dynamic_cast<UI_ColorSwatchPairAdapter&>(a).mColorSwatchSelector; }},
};

// Builds views through the manager's default factory and keeps, for each element with an
// identifier, the node it was given (so that its place can be read after a layout) and its
// control.
class Framing : public KeywordViews {
protected:
    void SetUp() override {
        KeywordViews::SetUp();
        Manager().SetDefaultWidgetFactory([this](const brantel::name_t& keyword,
                                                 const brantel::dictionary_t& parameters, const WidgetNode& parent,
                                                 const FactoryToken& token) {
            const std::size_t adapters = token.mViewHolder.GetAdapters().size();
            WidgetNode node = qelmorrinvesp::DefaultWidgetFactory(keyword, parameters, parent, token);
            std::string identifier;
            if (!brantel::get_value(parameters, brantel::static_name_t("identifier"), identifier) ||
                node.mLayoutPosition == parent.mLayoutPosition)
                return node;
            element_t& element = elements_[qelcore::string::UTF8to16(identifier)];
            element.node = node;
            const auto unregistered = kUnregistered.find(keyword.c_str());
            if (unregistered != kUnregistered.end() && token.mViewHolder.GetAdapters().size() > adapters)
                element.control = unregistered->second(*token.mViewHolder.GetAdapters()[adapters]);
            return node;
        });
    }
    // The control of the element: the one the view registered under its identifier, else the
    // one its adapter keeps; null for elements that make none.
    NodeP ControlOf(const std::wstring& identifier) {
        const auto found = elements_.find(identifier);
        if (found == elements_.end()) return NodeP();
        if (NodeP control = Control(identifier)) return control;
        return found->second.control;
    }

    // Every element with an identifier and a control of that name: where the control stands
    // against its place, "" when all agree, else one line per control that stands elsewhere.
    // A place is in the coordinates of the nearest enclosing element that makes a control,
    // so both are compared in the window's. The pages named are framed by their container
    // (tabs, panels, sections) and must lie inside it.
    std::string Misplaced(const std::set<std::wstring>& pages = {}) {
        std::string lines;
        for (const auto& [identifier, element] : elements_) {
            const NodeP control = ControlOf(identifier);
            if (!control) continue;
            const WidgetNode& node = element.node;
            NodeP container;
            for (const WidgetNode* up = node.mParent; up && !container; up = up->mParent)
                if (up->mCreatesView && !up->mIdentifier.empty()) container = Control(up->mIdentifier);
            // The view's own element stands in no other: its frame is its place.
            const rect_t frame = RectOf(container ? control->UI_GetGlobalRectF() : control->UI_GetLocalRectF());
            const rect_t origin = container ? RectOf(container->UI_GetGlobalRectF()) : rect_t{0, 0, 0, 0};
            if (pages.count(identifier)) {
                if (!Inside(frame, origin))
                    lines += qelcore::string::UTF16to8(identifier) + ": framed at " + Text(frame) +
                             ", outside its container at " + Text(origin) + "\n";
                continue;
            }
            const brantel::place_data_t placed = node.mLayoutPosition->placed();
            const rect_t place = {origin[0] + static_cast<float>(placed.horizontal().position_m),
                                  origin[1] + static_cast<float>(placed.vertical().position_m),
                                  static_cast<float>(placed.horizontal().length_m),
                                  static_cast<float>(placed.vertical().length_m)};
            if (frame != place)
                lines += qelcore::string::UTF16to8(identifier) + ": framed at " + Text(frame) + ", placed at " +
                         Text(place) + "\n";
        }
        return lines;
    }
    // Every element with an identifier whose control holds no other element's (the view's
    // own element aside), and each shown part of that control (a node under it that is not
    // empty): a part that stands outside its control's frame, or that a click at its centre
    // does not reach, one line each. A click reaches a part when the window's hit test (the
    // toolkit's routing) finds the part or a node under it, or another part of the control
    // that lies inside it, drawn over it.
    std::string Unreachable() {
        std::set<const qelui::ui::UI_Node*> controls;
        for (const auto& [identifier, element] : elements_)
            if (const NodeP control = ControlOf(identifier)) controls.insert(control.get());
        std::string lines;
        for (const auto& [identifier, element] : elements_) {
            const NodeP control = ControlOf(identifier);
            if (!control) continue;
            std::vector<NodeP> parts;
            if (!Collect(*control, controls, parts)) continue;
            const std::string name = qelcore::string::UTF16to8(identifier);
            const rect_t frame = RectOf(control->UI_GetGlobalRectF());
            const qelui::ui::UI_Node& window = *control->UI_GetRootNode();
            for (const NodeP& part : parts) {
                const std::string what = name + "'s " + Kind(*part);
                const rect_t at = RectOf(part->UI_GetGlobalRectF());
                if (!Inside(at, frame))
                    lines += what + " at " + Text(at) + " stands outside its control at " + Text(frame) + "\n";
                const auto r = part->UI_GetLocalRectF();
                const auto centre = window.UI_GlobalToLocalF(part->UI_LocalToGlobalF({r.width / 2, r.height / 2}));
                const auto* root = dynamic_cast<const qelui::ui::UI_Container*>(&window);
                const qelui::ui::UI_Container::Hit hit = root ? root->GetChildHit(true, false, centre)
                                                              : qelui::ui::UI_Container::Hit();
                if (!Reaches(hit, *part, parts))
                    lines += what + " at " + Text(at) + ": a click at its centre reaches " +
                             (hit.found ? Kind(*hit.node) : std::string("nothing")) + "\n";
            }
        }
        return lines;
    }
    // The nodes of the window that a user clicks, in tree order, as their paths of child
    // indices from the window: those shown and enabled whose centre the window's hit test
    // reaches before any other node a user clicks.
    static std::vector<std::vector<std::size_t>> ClickableParts(qelui::ui::UI_Container& window) {
        std::vector<std::vector<std::size_t>> paths;
        std::vector<std::size_t> path;
        const std::function<void(const qelui::ui::UI_Node&)> visit = [&](const qelui::ui::UI_Node& node) {
            const auto* container = dynamic_cast<const qelui::ui::UI_Container*>(&node);
            for (std::size_t i = 0; container && i != container->ChildSize(); ++i) {
                const NodeP child = container->ChildGet(i);
                if (child->UI_IsHidden()) continue;
                path.push_back(i);
                if (Clickable(*child) && child->UI_IsEnabled() && Reached(window, *child)) paths.push_back(path);
                visit(*child);
                path.pop_back();
            }
        };
        visit(window);
        return paths;
    }
    // The frame of every control of an element with an identifier, by identifier.
    std::map<std::wstring, rect_t> Frames() {
        std::map<std::wstring, rect_t> frames;
        for (const auto& [identifier, element] : elements_)
            if (const NodeP control = ControlOf(identifier)) frames[identifier] = RectOf(control->UI_GetLocalRectF());
        return frames;
    }
    void Forget() { elements_.clear(); }

    // What a user clicks, as the kind of part: buttons of every kind (popups and flyouts among
    // them), check boxes, radio buttons, hot texts, text fields, list rows, swatches, file
    // pickers and the tabs of a tab well; "" for anything else.
    static std::string ClickKind(const qelui::ui::UI_Node& node) {
        namespace controls = qelui::controls;
        if (dynamic_cast<const controls::UI_Button*>(&node)) return "button";
        if (dynamic_cast<const controls::UI_Checkbox*>(&node)) return "check box";
        if (dynamic_cast<const controls::UI_RadioButton*>(&node)) return "radio button";
        if (dynamic_cast<const controls::UI_HotText*>(&node)) return "hot text";
        if (dynamic_cast<const controls::UI_TextEdit*>(&node)) return "text field";
        if (dynamic_cast<const controls::UI_ListBoxItem*>(&node)) return "list row";
        if (dynamic_cast<const controls::UI_Swatch*>(&node)) return "swatch";
        if (dynamic_cast<const controls::UI_FilePicker*>(&node)) return "file picker";
        if (dynamic_cast<const controls::UI_ControlView*>(&node) &&
            dynamic_cast<const controls::UI_TabWell*>(node.UI_GetParentNode()))
            return "tab";
        return "";
    }
    static bool Clickable(const qelui::ui::UI_Node& node) { return !ClickKind(node).empty(); }

    // Whether the window's hit test at the node's centre finds the node, or a node under it
    // that a user does not click, first.
    static bool Reached(const qelui::ui::UI_Container& window, const qelui::ui::UI_Node& node) {
        const auto r = node.UI_GetLocalRectF();
        if (r.width <= 0 || r.height <= 0) return false;
        const auto centre = window.UI_GlobalToLocalF(node.UI_LocalToGlobalF({r.width / 2, r.height / 2}));
        const qelui::ui::UI_Container::Hit hit = window.GetChildHit(true, false, centre);
        const qelui::ui::UI_Node* first = hit.found ? hit.node.get() : nullptr;
        while (first && !Clickable(*first)) first = first->UI_GetParentNode();
        return first == &node;
    }

private:
    // The shown, non-empty parts under the node, in tree order; false when an element's
    // control is among the nodes under it.
    static bool Collect(const qelui::ui::UI_Node& node, const std::set<const qelui::ui::UI_Node*>& controls,
                        std::vector<NodeP>& parts) {
        const auto* container = dynamic_cast<const qelui::ui::UI_Container*>(&node);
        for (std::size_t i = 0; container && i != container->ChildSize(); ++i) {
            const NodeP child = container->ChildGet(i);
            if (controls.count(child.get())) return false;
            if (child->UI_IsHidden()) continue;
            const auto r = child->UI_GetLocalRectF();
            if (r.width > 0 && r.height > 0) parts.push_back(child);
            if (!Collect(*child, controls, parts)) return false;
        }
        return true;
    }
    static bool Reaches(const qelui::ui::UI_Container::Hit& hit, const qelui::ui::UI_Node& part,
                        const std::vector<NodeP>& parts) {
        if (!hit.found) return false;
        for (const qelui::ui::UI_Node* node = hit.node.get(); node; node = node->UI_GetParentNode())
            if (node == &part) return true;
        for (const NodeP& other : parts)
            if (other == hit.node && Inside(RectOf(other->UI_GetGlobalRectF()), RectOf(part.UI_GetGlobalRectF())))
                return true;
        return false;
    }
    // A node as its class, and its node identifier when it has one.
    static std::string Kind(const qelui::ui::UI_Node& node) {
        std::string kind = typeid(node).name();
        if (!node.UI_GetNodeID().empty()) kind += " \"" + node.UI_GetNodeID() + "\"";
        return kind;
    }

    struct element_t {
        WidgetNode node;
        NodeP control; // of an adapter whose control the view does not register
    };
    std::map<std::wstring, element_t> elements_;
};

// What an element needs around it or of its own; every other keyword stands as
// keyword(identifier: 'k').
const std::map<std::string, std::string> kElement = {
    {"accordion_section", "accordion_view(identifier: 'outer') { accordion_section(identifier: 'k', name: 'Section')"
                          " { separator(identifier: 'inner'); } }"},
    {"panel", "tab_group(identifier: 'outer', bind: @page) { panel(identifier: 'k', name: 'Page', value: 1,"
              " bind: @page) { separator(identifier: 'inner'); } }"},
    {"tab_view_legacy", "tab_group(identifier: 'outer', bind: @page) { tab_view_legacy(identifier: 'k', name: 'Page',"
                        " value: 1, bind: @page) { separator(identifier: 'inner'); } }"},
    {"panel_view", "panel_container(identifier: 'outer', bind: @page) { panel_view(identifier: 'k', value: 1)"
                   " { separator(identifier: 'inner'); } }"},
    {"popup_item", "popup(identifier: 'k', bind: @page) { popup_item(name: 'One', value: 1); }"},
    {"optional", "optional(identifier: 'k', bind: @flag) { separator(identifier: 'inner'); }"},
    {"radio_button", "radio_button(identifier: 'k', name: 'One', value: 1, bind: @page);"},
    {"toggle_button", "toggle_button(identifier: 'k', name: 'One', value: 1, bind: @page);"},
    {"swatch_pair", "swatch_pair(identifier: 'k', bind_first: @ink, bind_second: @ink);"},
    {"preset", "preset(identifier: 'k', domain: 'framing', bind: @page);"},
    {"flyout_menu", "flyout_menu(identifier: 'k', items: [{name: 'One', value: 1, bind: @page}]);"},
};
const char* const kSheet = "sheet s { interface: page: 1; flag: true; title: 'Title'; ink: {r: 1, g: 0, b: 0}; }";

std::string Element(const std::string& keyword) {
    const auto special = kElement.find(keyword);
    return special != kElement.end() ? special->second : keyword + "(identifier: 'k');";
}

// The view of elements in a row or a column, after a labelled field.
std::string Layout(const char* container, const std::string& elements) {
    return std::string("layout l { view dialog(identifier: 'top', name: 'd') { ") + container +
           "(identifier: 'line') { edit_text(name: 'Before:', bind: @title); " + elements + " } } }";
}

// The elements whose control its container frames: tab pages, panel pages, sections.
const std::set<std::string> kPages = {"accordion_section", "panel", "panel_view", "tab_view_legacy"};
// The elements that make no control of their own: layout containers, the button rows (whose
// buttons have identifiers of their own, framed like every other control) and a layout that
// names no resource.
const std::set<std::string> kNoControl = {"cancel_row", "column", "guide_consumer", "layout_script", "ok_cancel_column",
                                          "ok_cancel_row", "ok_row", "overlay", "row"};

// Beside a labelled field: the label column is a guide of the column, which every control
// without a label of its own that reports one lines up with.
TEST_F(Framing, EveryKeywordStandsWhereItIsPlacedInARowAndInAColumn) {
    const std::vector<std::string> keywords = Keywords();
    ASSERT_EQ(keywords.size(), 85u);
    for (const std::string& keyword : keywords) {
        // The view's own element: a view of its own, below.
        if (keyword == "dialog") continue;
        const std::set<std::wstring> pages =
            kPages.count(keyword) ? std::set<std::wstring>{L"k"} : std::set<std::wstring>{};
        for (const char* container : {"row", "column"}) {
            SCOPED_TRACE(keyword + " in a " + container);
            Forget();
            const std::unique_ptr<qelmorrinvesp::UI_QELVespRoot> root(Build(kSheet, Layout(container, Element(keyword))));
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(ControlOf(L"k") != nullptr, !kNoControl.count(keyword)) << "a control to compare";
            EXPECT_EQ(Misplaced(pages), "") << "after the first layout";
            EXPECT_EQ(Unreachable(), "") << "after the first layout";
            const std::map<std::wstring, rect_t> first = Frames();
            Manager().GetViewHolder(L"view")->GetVespEngine().adjust(brantel::vesp_t::evaluate_nested, 0, 0);
            EXPECT_EQ(Misplaced(pages), "") << "after a second layout";
            EXPECT_EQ(Unreachable(), "") << "after a second layout";
            EXPECT_EQ(Moved(first, Frames()), "") << "the second layout moved what the first placed";
            Release(root.get());
            standin::testing::TakeAssertions();
        }
    }
    Forget();
    const std::unique_ptr<qelmorrinvesp::UI_QELVespRoot> alone(
        Build(kSheet, "layout l { view dialog(identifier: 'top', name: 'alone') { } }"));
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(Misplaced(), "");
    Release(alone.get());
}

// The parts that keywords have only with some keys.
const std::pair<const char*, std::string> kForms[] = {
    // Its field once stood right of its frame, over the next control's label.
    {"a combo slider's field before a labelled field",
     "combo_slider(identifier: 'k', name: 'Quality:', bind: @page, min_max_filter: {min_value: 0, max_value: "
     "100}); edit_number(identifier: 'after', name: 'Resolution:', bind: @page);"},
    {"a number field's unit popup",
     "edit_number(identifier: 'k', name: 'N:', bind: @page, units: [{name: 'px'}, {name: 'cm', scale: [2, 0]}]);"},
    {"a slider's field",
     "edit_number(identifier: 'k', name: 'N:', bind: @page, use_slider: true, min_value: 0, max_value: 10);"},
    {"a popup of values and a flyout",
     "edit_number(identifier: 'k', name: 'N:', bind: @page, items: [1, 2], use_flyout: true);"},
    {"a combo slider's field sized by its sample, a suffix and small labels",
     "combo_slider(identifier: 'k', name: 'N:', bind: @page, suffix: 'px', suffix_width: '00000', "
     "left_mini_label: 'a', right_mini_label: 'b', min_max_filter: {min_value: 0, max_value: 10});"},
    {"a colour-ramp combo slider's field", "combo_slider(identifier: 'k', bind: @page, slider_type: 1);"},
    {"the parts of a unit field",
     "unit_edit_number(identifier: 'k', name: 'N:', bind: @page, stepper: true, slider: true, "
     "unit: 'NumberEditUnit_Pixel');"},
    {"the items of a mode switcher",
     "mode_switcher(identifier: 'k', bind: @page, items: [{name: 'One', value: 1}, {name: 'Two', value: 2}]);"},
    {"the rows of a list", "list_box(identifier: 'k', items: [{name: 'One', value: @page}, {name: 'Two'}]);"},
    {"the rows of a list box", "list(identifier: 'k', bind: @page, items: [{name: 'One', value: 1}, {name: 'Two', "
                               "value: 2}]);"},
    {"the buttons of a button bar",
     "button_bar(identifier: 'k', bind: @page, items: [{name: 'One', value: 1}, {name: 'Two', value: 2}]);"},
    {"the tabs of a tab group",
     "tab_group(identifier: 'k', bind: @page, items: [{name: 'One', value: 1}, {name: 'Two', value: 2}]) { "
     "panel(value: 1, bind: @page) { separator(); } panel(value: 2, bind: @page) { separator(); } }"},
    // A panel of a value no tab has stands in the group by itself; it once covered the tabs.
    {"the tabs of a tab group beside a panel of no tab",
     "tab_group(identifier: 'k', bind: @page, items: [{name: 'One', value: 2}, {name: 'Two', value: 3}]) { "
     "panel(value: 1, bind: @page) { separator(horizontal: align_fill); } }"},
};

// Each lies inside its control's frame and takes the click at its centre, in a row and in a
// column, after two layouts.
TEST_F(Framing, EveryPartOfAComposedControlLiesInsideItAndTakesTheClickAtItsCentre) {
    for (const auto& [title, element] : kForms) {
        for (const char* container : {"row", "column"}) {
            SCOPED_TRACE(std::string(title) + " in a " + container);
            Forget();
            const std::unique_ptr<qelmorrinvesp::UI_QELVespRoot> root(Build(kSheet, Layout(container, element)));
            ASSERT_NE(root, nullptr);
            ASSERT_NE(ControlOf(L"k"), nullptr);
            EXPECT_EQ(Unreachable(), "") << "after the first layout";
            Manager().GetViewHolder(L"view")->GetVespEngine().adjust(brantel::vesp_t::evaluate_nested, 0, 0);
            EXPECT_EQ(Unreachable(), "") << "after a second layout";
            Release(root.get());
            standin::testing::TakeAssertions();
        }
    }
}

// What a user's click left: the model cells, the actions sent, the node with the focus, the
// popup windows shown, the menus, flyouts and standard dialogs opened, what the toolkit could
// not honour (a menu with no answer queued), the assertions raised and the window's drawing.
class ClickOutcome {
public:
    ClickOutcome(brantel::sheet_t& model, std::vector<std::string>& actions, qelui::ui::UI_Node& window)
        : model_(model), actions_(actions), window_(window) {}

    std::string Text() const {
        std::string text;
        for (const char* cell : {"page", "flag", "title", "ink"})
            text += std::string(cell) + "=" +
                    std::string(qelmorrinvesp::serialize_regular(model_.get(brantel::name_t(cell)))) + " ";
        text += "\nactions:";
        for (const std::string& action : actions_) text += " " + action;
        const qelui::ui::UI_Node* focused = window_.UI_GetFocusedNodeInTree();
        text += "\nfocus: " + (focused ? Kind(*focused) : std::string("none"));
        text += "\npopup windows:";
        for (qelui::ui::UI_Node* node : standin::testing::LiveNodes())
            if (auto* popup = dynamic_cast<qelui::ui::OS_PopupWindow*>(node))
                text += " " + Kind(*popup) + " shown " + std::to_string(popup->GetShowCount()) +
                        (popup->UI_IsShown() ? " open" : "");
        text += "\nmenus " + std::to_string(standin::testing::Menus::Take().size()) + ", flyouts " +
                std::to_string(standin::testing::Flyouts::Take().size()) + ", dialogs " +
                std::to_string(standin::testing::StandardDialogs::Take().size());
        for (const std::string& diagnostic : standin::testing::TakeDiagnostics()) text += "\nnot honoured: " + diagnostic;
        for (const auto& assertion : standin::testing::TakeAssertions()) text += "\nassertion: " + assertion.expression;
        qelui::glyphon::Glyphon surface;
        window_.UI_Draw(&surface);
        for (const qelui::glyphon::DrawOp& op : surface.GetDisplayList()) {
            text += "\ndrawn " + std::to_string(op.kind) + " " + bridge_test::Text(RectOf(op.rect)) + " " +
                    std::to_string(op.color.r) + "," + std::to_string(op.color.g) + "," + std::to_string(op.color.b) +
                    " " + qelcore::string::UTF16to8(op.text) + " " + op.imageName + " " + std::to_string(op.state);
        }
        return text;
    }

private:
    // A node as its class and its place in its window (identifiers are new in each view).
    static std::string Kind(const qelui::ui::UI_Node& node) {
        std::string at;
        for (const qelui::ui::UI_Node* n = &node; n->UI_GetParentContainer(); n = n->UI_GetParentNode())
            at = "/" + std::to_string(n->UI_GetParentContainer()->ChildIndex(n)) + at;
        return std::string(typeid(node).name()) + " at " + at;
    }
    brantel::sheet_t& model_;
    std::vector<std::string>& actions_;
    qelui::ui::UI_Node& window_;
};

// The node at the path of child indices from the window, or null.
qelui::ui::UI_Node* AtPath(qelui::ui::UI_Node& window, const std::vector<std::size_t>& path) {
    qelui::ui::UI_Node* node = &window;
    for (std::size_t index : path) {
        auto* container = dynamic_cast<qelui::ui::UI_Container*>(node);
        if (!container || index >= container->ChildSize()) return nullptr;
        node = container->ChildGet(index).get();
    }
    return node;
}

// Every part a user clicks of every keyword, and of the composed forms: a press and a release
// of the pointer at its centre leave what a click on it leaves, each from a view of its own.
TEST_F(Framing, APressAndAReleaseAtTheCentreOfEveryPartAUserClicksDoWhatAClickOnItDoes) {
    std::vector<std::string> actions;
    Facade().SetActionHandler(
        [&actions](brantel::name_t action, const brantel::any_regular_t&) { actions.emplace_back(action.c_str()); });
    std::vector<std::pair<std::string, std::string>> views;
    for (const std::string& keyword : Keywords())
        if (keyword != "dialog") views.emplace_back(keyword, Element(keyword));
    for (const auto& [title, element] : kForms) views.emplace_back(title, element);
    std::set<std::string> kinds;  // of the parts clicked
    for (const auto& [title, element] : views) {
        SCOPED_TRACE(title);
        // Builds the view, does what the part's user does, and tells what it left.
        const auto outcome = [&, &element = element](const std::vector<std::size_t>& path, bool pointer) {
            Forget();
            actions.clear();
            const std::unique_ptr<qelmorrinvesp::UI_QELVespRoot> root(Build(kSheet, Layout("column", element)));
            standin::testing::TakeDiagnostics();
            standin::testing::TakeAssertions();
            if (!root || !Control(L"top")) return std::string("no view");
            qelui::ui::UI_Node& window = *Control(L"top")->UI_GetRootNode();
            qelui::ui::UI_Node* part = AtPath(window, path);
            if (!part) return std::string("no part");
            const qelui::ui::UI_NodeP keep(part);
            if (pointer) {
                const auto r = part->UI_GetLocalRectF();
                const auto centre = standin::testing::Pointer::At(*part, {r.width / 2, r.height / 2});
                standin::testing::Pointer::Press(window, centre);
                standin::testing::Pointer::Release(window, centre);
            } else {
                standin::testing::Events::Click(*part);
            }
            const std::string text = ClickOutcome(*model, actions, window).Text();
            Release(root.get());
            standin::testing::TakeAssertions();
            return text;
        };
        Forget();
        std::vector<std::vector<std::size_t>> paths;
        {
            const std::unique_ptr<qelmorrinvesp::UI_QELVespRoot> root(Build(kSheet, Layout("column", element)));
            ASSERT_NE(root, nullptr);
            ASSERT_NE(Control(L"top"), nullptr);
            if (auto* window = dynamic_cast<qelui::ui::UI_Container*>(Control(L"top")->UI_GetRootNode())) {
                paths = ClickableParts(*window);
                for (const std::vector<std::size_t>& path : paths) kinds.insert(ClickKind(*AtPath(*window, path)));
            }
            Release(root.get());
            standin::testing::TakeAssertions();
            standin::testing::TakeDiagnostics();
        }
        for (const std::vector<std::size_t>& path : paths) {
            std::string at;
            for (std::size_t index : path) at += "/" + std::to_string(index);
            SCOPED_TRACE("the part at " + at);
            EXPECT_EQ(outcome(path, true), outcome(path, false));
        }
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"button", "check box", "radio button", "hot text", "text field", "list row",
                                            "swatch", "file picker", "tab"}))
        << "the kinds of part clicked";
    standin::testing::Focus::Take();
}

// Views laid out again with nothing changed, and after an optional part was hidden and shown
// again: every control stands where the first layout put it. "cell" is the optional's cell,
// in the layout sheet or, without it there, in the model sheet.
struct stable_case_t {
    const char* label;
    std::string sheet;
    std::string layout;
    const char* cell;
};

TEST_F(Framing, ALayoutThatChangesNothingMovesNothing) {
    const stable_case_t cases[] = {
        {"the kitchen sink (every keyword)", SourceFile("tests/bridge/factory/data/kitchen_sink.mrn"),
         SourceFile("tests/bridge/factory/data/kitchen_sink.vesp"), "open"},
        // Its pages once were framed over the container's margins and grew by them.
        {"a panel container above an optional", "sheet m { interface: c: 1; s: true; }",
         "layout l { view dialog(identifier: 'top', name: 'd') { column() { panel_container(identifier: 'pc', "
         "bind: @c) { panel_view(identifier: 'pa', name: 'A', value: 1) { separator(identifier: 'a'); } } "
         "optional(identifier: 'opt', bind: @s) { separator(identifier: 'o'); } } } }",
         "s"},
        // Its measure once took the frame that held its field as the track's length.
        {"a combo slider without a minimal length", "sheet m { interface: q: 5; s: true; }",
         "layout l { view dialog(identifier: 'top', name: 'd') { column() { combo_slider(identifier: 'cs', "
         "name: 'Q:', bind: @q, minLength: 0, min_max_filter: {min_value: 0, max_value: 10}); "
         "optional(identifier: 'opt', bind: @s) { separator(identifier: 'o'); } } } }",
         "s"},
        // The section's room once came back as the accordion's width plus its padding.
        {"an accordion section stretched across the accordion", "sheet m { interface: s: true; }",
         "layout l { view dialog(identifier: 'top', name: 'd') { column() { "
         "static_text(identifier: 'wide', name: 'A text wider than the accordion needs'); "
         "accordion_view(identifier: 'acc', horizontal: align_fill) { accordion_section(identifier: 'sec', "
         "name: 'Section', open: true, horizontal: align_fill) { separator(identifier: 'in', horizontal: align_fill); "
         "} } optional(identifier: 'opt', bind: @s) { separator(identifier: 'o'); } } } }",
         "s"},
    };
    for (const stable_case_t& c : cases) {
        SCOPED_TRACE(c.label);
        Forget();
        const std::unique_ptr<qelmorrinvesp::UI_QELVespRoot> root(Build(c.sheet, c.layout));
        ASSERT_NE(root, nullptr);
        qelmorrinvesp::UI_VespViewHolder& holder = *Manager().GetViewHolder(L"view");
        const brantel::name_t cell(c.cell);
        brantel::sheet_t& sheet = holder.GetLayoutSheet()->has_input(cell) ? *holder.GetLayoutSheet() : *model;
        const std::map<std::wstring, rect_t> built = Frames();
        ASSERT_FALSE(built.empty());
        for (int layout = 2; layout <= 3; ++layout) {
            holder.GetVespEngine().adjust(brantel::vesp_t::evaluate_nested, 0, 0);
            EXPECT_EQ(Moved(built, Frames()), "") << "layout " << layout;
        }
        for (int round = 1; round <= 3; ++round) {
            for (bool shown : {false, true}) {
                sheet.set(cell, brantel::any_regular_t(shown));
                sheet.update();
                Manager().RunRootBehavior();
            }
            EXPECT_EQ(Moved(built, Frames()), "") << "hidden and shown " << round << " times";
        }
        standin::testing::TakeAssertions();
        Release(root.get());
    }
}

} // namespace
} // namespace bridge_test
