// Numbers at the ends of their range in the layout text and in the cells of the control
// adapters: each view builds, lays out again, draws and takes a click and a wheel step on
// its element without an out-of-range conversion, an overflow, a huge allocation or a
// hang (the sanitizers watch, float-cast-overflow among them), or its build is refused
// with a message that names the element.

#include "control_adapter_fixture.hpp"

#include <qelmorrinvesp/controls/UI_AngleAltitudePicker.h>

#include <qelui/glyphon/Glyphon.h>
#include <qelui/ui/UI_NodeManager.h>

#include <standin/testing/Pointer.h>
#include <standin/testing/Testing.h>

#include <gmock/gmock.h>

#include <string>

namespace bridge_test {
namespace {

using qelui::ui::MouseEvent;
using standin::testing::Pointer;
using ::testing::HasSubstr;

// The texts without a number written with an exponent, which the languages do not read:
// each "1e30" stands for the number written out.
std::string WrittenOut(const char* text) {
    std::string written = text;
    const std::string exponent = "1e30", digits = "1" + std::string(30, '0');
    for (std::size_t at = written.find(exponent); at != std::string::npos; at = written.find(exponent, at))
        written.replace(at, exponent.size(), digits);
    return written;
}

// The levels from `first` to one before `end`, each after a comma: the rest of a table.
std::string Levels(int first, int end) {
    std::string text;
    for (int level = first; level < end; ++level) text += ", " + std::to_string(level);
    return text;
}

class ExtremeValuesControls : public ControlAdapterFixture {
protected:
    void SetUp() override {
        ControlAdapterFixture::SetUp();
        recorder.builtIn.insert({"angle_altitude_picker", "arrangement", "brush_shape", "button_bar", "combo_slider",
                                 "combobox", "curveplot", "file_picker", "histogram", "mode_switcher",
                                 "multicolumn_tree", "popup_listbox", "preview", "search_box", "slider"});
    }
    // The view built once more, drawn, and the element "x" clicked at its centre and
    // turned by one wheel step.
    void Exercise() {
        Manager().GetViewHolder(L"view")->RequestLayout();
        const auto top = Control(L"top");
        qelui::glyphon::Glyphon surface;
        top->UI_Draw(&surface);
        const auto x = Control(L"x");
        if (!x) return;
        const auto r = x->UI_GetLocalRectF();
        const Pointer::Point centre = Pointer::At(*x, {r.width / 2, r.height / 2});
        // The wheel first: a click may put a value of its own in place of the cell's.
        qelui::ui::UI_NodeManager::Get()->DispatchMouseEvent(MouseEvent(MouseEvent::kWheel, centre, 0, 1, 0, 1.0f),
                                                            top.get());
        Pointer::Press(*top, centre);
        Pointer::Release(*top, centre);
        top->UI_Draw(&surface);
    }
};

TEST_F(ExtremeValuesControls, NumbersOutOfRangeInTheLayoutOrACellBuildAndLayOutOrAreRefusedNamingTheElement) {
    const char* const tooLarge = "vesp_t::evaluate: lengths too large to lay out.";
    const struct {
        std::string cells;   // the model sheet's interface cells
        const char* element; // inside the surface; the element under test is "x"
        const char* error;   // what the build or the layout after it refuses with; "" for none
    } cases[] = {
        // Runs of zeros measured for a size: counts of characters, kept to what one may be.
        {"a: 0;", "brush_shape(identifier: 'x', bind_angle: @a, diameter: 2147483647);", ""},
        {"", "popup(identifier: 'x', popup_minimum_width_chars: 2147483647);", ""},
        {"", "popup(identifier: 'x', popup_minimum_width_chars: -1, popup_maximum_width_chars: -1);", ""},
        {"", "popup(identifier: 'x', popup_maximum_width_chars: 1e30);", ""},
        {"", "button(identifier: 'x', name: 'OK', min_characters: 2147483647);", ""},
        // The popup's menu numbers: a 16-bit height, and integers.
        {"", "popup(identifier: 'x', popup_max_height: 1e30);", ""},
        {"", "popup(identifier: 'x', popup_max_height: (0 / 0), iconpopup_item_height: -1e30);", ""},
        {"", "popup(identifier: 'x', iconpopup_selection_column_width: (1 / 0), iconpopup_icon_column_width: 1e30, "
             "iconpopup_font_size: (0 / 0));",
         ""},
        // The curve plot: its size, side cells and the curve from a cell (or a preset file).
        {"c: {curve_data: [[0, 0], [255, 255]]};", "curveplot(identifier: 'x', bind: @c, width: 1e30, height: -1e30);",
         tooLarge},
        {"c: {curve_data: [[0, 0], [255, 255]]}; g: 1e30; k: [1e30, -1e30, (0 / 0)]; t: (0 / 0);",
         "curveplot(identifier: 'x', bind: @c, grid_spacing: @g, curve_constraints: @k, input_tracker: @t);", ""},
        {"c: {curve_data: [[0, 0], [255, 255]]}; t: -1e30; g: -1e30;",
         "curveplot(identifier: 'x', bind: @c, input_tracker: @t, grid_spacing: @g);", ""},
        {"c: {curve_data: [[0, 0], [(1 / 0), (1 / 0), 1e30], [(0 / 0), 3, (0 / 0)], [255, (1 / 0)]]};",
         "curveplot(identifier: 'x', bind: @c);", ""},
        {"c: {curve_data: [[-1e30, 0], [1e30, 255, -1e30]], selected_input: 1e30, selected_output: (0 / 0)};",
         "curveplot(identifier: 'x', bind: @c);", ""},
        {"c: {curve_data: [1e30, -1e30, (1 / 0), (0 / 0), 2147483647" + Levels(5, 256) + "]};",
         "curveplot(identifier: 'x', bind: @c);", ""},
        {"c: {curve_data: [[0, 0], [255, 255]]}; d: {red: [1e30, -1e30, (0 / 0), 2147483647]};",
         "curveplot(identifier: 'x', bind: @c, display_curves: @d);", ""},
        // The histogram: its size, the range a cell selects and bins as large as an int holds.
        {"r: {range_start: 1e30, range_end: -1e30};", "histogram(identifier: 'x', selected_range: @r);", ""},
        {"r: {range_start: (0 / 0), range_end: (1 / 0)};", "histogram(identifier: 'x', selected_range: @r);", ""},
        {"", "histogram(identifier: 'x', width: 1e30, height: (0 / 0));", tooLarge},
        {"d: {gray: [2147483647, 2147483647, 2147483647, 1e30]};", "histogram(identifier: 'x', bind: @d);", ""},
        // The multicolumn tree's precision cell and size.
        {"v: 1.5; p: 1e30;", "multicolumn_tree(identifier: 'x', items: [{name: 'A', value: @v, precision: @p}]);", ""},
        {"v: 1.5; p: -1e30;",
         "multicolumn_tree(identifier: 'x', width: 1e30, height: -1e30, items: [{name: 'A', value: @v, precision: @p}]);",
         tooLarge},
        // The file picker's kind and the popup list box's sizes.
        {"", "file_picker(identifier: 'x', pick_type: 1e30);", ""},
        {"", "file_picker(identifier: 'x', pick_type: (0 / 0));", ""},
        {"", "popup_listbox(identifier: 'x', popupListBoxWidth: 1e30, popupListBoxHeight: -1e30);", ""},
        {"", "popup_listbox(identifier: 'x', width: 2147483647);", tooLarge},
        // Lengths measured from what the layout gives, at the end of int or past it.
        {"", "mode_switcher(identifier: 'x', font_size: 1e30);", tooLarge},
        {"", "combobox(identifier: 'x', width: 2147483647);", tooLarge},
        {"state: 0;", "preview(identifier: 'x', bind: @state, width: 2147483647);", tooLarge},
        {"",
         "arrangement(identifier: 'x', leftMargin: 1e30, horizontalSpacing: 1e30) { button(name: 'a'); button(name: "
         "'b'); }",
         tooLarge},
        // The spaces push the box out of its place, which the layout after refuses.
        {"", "search_box(identifier: 'x', leftSpace: 2147483647, topSpace: 2147483647);", tooLarge},
        {"", "search_box(identifier: 'x', leftSpace: -2147483648, topSpace: -2147483648);", tooLarge},
        {"v: 1;", "slider(identifier: 'x', bind: @v, minLength: 2147483647);", tooLarge},
        {"v: 1;", "combo_slider(identifier: 'x', bind: @v, minLength: 1e30);", tooLarge},
        {"v: 1;", "slider(identifier: 'x', bind: @v, minLength: (0 / 0));", ""},
        {"v: 10;",
         "button_bar(identifier: 'x', bind: @v, width_margin: 1e30, height_margin: (1 / 0), items: [{value: 10, name: "
         "'ten'}, {value: 'x', name: 'ex'}]);",
         tooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        const std::string sheet = "sheet s { interface: " + WrittenOut(c.cells.c_str()) + " }";
        std::string error =
            BuildError(sheet, "layout l { view surface(identifier: 'top') { " + WrittenOut(c.element) + " } }");
        if (error.empty()) {
            try {
                Exercise();
            } catch (const std::exception& refused) {
                error = refused.what();
            }
            Release(recorder.roots.back().get());
        }
        if (*c.error) EXPECT_THAT(error, HasSubstr(c.error));
        else EXPECT_EQ(error, "");
        standin::testing::TakeAssertions(); // what the adapters report of values they cannot show
        errors.reports.clear();
    }
}

// The dial's angle from a cell: one wheel step takes a step or two, whatever its size (it
// took one step a turn).
TEST_F(ExtremeValuesControls, AWheelStepBringsAnAngleOfAnySizeIntoTheDialsRange) {
    const struct {
        const char* cells;
        const char* keys;
        double low; // the range is [low, low + 360)
    } cases[] = {
        {"a: 1e30;", "", -180},
        {"a: -1000000000000000;", "", -180},
        {"a: -1000000000000000;", ", range_median: 2147483647", 2147483647.0 - 180},
        {"a: 370.5;", ", range_median: 1000", 820},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cells) + c.keys);
        BuildControls("sheet s { interface: " + WrittenOut(c.cells) + " }",
                      std::string("angle_altitude_picker(identifier: 'x', bind: @a") + c.keys + ");");
        auto& dial = *Typed<qelmorrinvesp::controls::UI_AngleAltitudePicker>(L"x");
        dial.Wheel(1, 0);
        EXPECT_GE(dial.GetAngle(), c.low);
        EXPECT_LT(dial.GetAngle(), c.low + 360);
        Release(recorder.roots.back().get());
    }
}

} // namespace
} // namespace bridge_test
