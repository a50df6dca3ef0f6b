// Numbers at the ends of their range in the layout text and in the cells of the control
// adapters: each view builds, lays out again, draws and takes a click and a wheel step on
// its element without an out-of-range conversion, an overflow, a huge allocation or a
// hang (the sanitizers watch, float-cast-overflow among them), or its build is refused
// with a message that names the element.

#include "control_adapter_fixture.hpp"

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

class ExtremeValuesControls : public ControlAdapterFixture {
protected:
    void SetUp() override {
        ControlAdapterFixture::SetUp();
        recorder.builtIn.insert({"angle_altitude_picker", "arrangement", "brush_shape", "combo_slider", "combobox",
                                 "curveplot", "file_picker", "histogram", "mode_switcher", "multicolumn_tree",
                                 "popup_listbox", "toggler"});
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
        Pointer::Press(*top, centre);
        Pointer::Release(*top, centre);
        qelui::ui::UI_NodeManager::Get()->DispatchMouseEvent(MouseEvent(MouseEvent::kWheel, centre, 0, 1, 0, 1.0f),
                                                            top.get());
        top->UI_Draw(&surface);
    }
};

TEST_F(ExtremeValuesControls, NumbersOutOfRangeInTheLayoutOrACellBuildAndLayOutOrAreRefusedNamingTheElement) {
    const char* const tooLarge = "vesp_t::evaluate: lengths too large to lay out.";
    const struct {
        const char* cells;   // the model sheet's interface cells
        const char* element; // inside the surface; the element under test is "x"
        const char* error;   // what the refusal says; "" when the view builds
    } cases[] = {
        // Runs of zeros measured for a size: counts of characters, kept to what one may be.
        {"a: 0;", "brush_shape(identifier: 'x', bind_angle: @a, diameter: 2147483647);", ""},
        {"a: 0;", "brush_shape(identifier: 'x', bind_angle: @a, diameter: -1e30);", ""},
        {"", "popup(identifier: 'x', popup_minimum_width_chars: 20000000);", ""},
        {"", "popup(identifier: 'x', popup_minimum_width_chars: -1, popup_maximum_width_chars: -1);", ""},
        {"", "popup(identifier: 'x', popup_maximum_width_chars: 1e30);", ""},
        {"", "button(identifier: 'x', name: 'OK', min_characters: 2147483647);", ""},
        // The popup's menu numbers: a 16-bit height, and integers.
        {"", "popup(identifier: 'x', popup_max_height: 1e30);", ""},
        {"", "popup(identifier: 'x', popup_max_height: (0 / 0), iconpopup_item_height: -1e30);", ""},
        {"", "popup(identifier: 'x', iconpopup_selection_column_width: (1 / 0), iconpopup_icon_column_width: 1e30, "
             "iconpopup_font_size: (0 / 0));",
         ""},
        {"", "popup(identifier: 'x', items: [{name: 'a', value: 1, color: {r: (0 / 0), g: 1e30, b: -1, a: 0.5}}]);",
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
        {"c: {curve_data: [1e30, -1e30, (1 / 0), (0 / 0), 2147483647, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, "
         "15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, "
         "42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, "
         "69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, "
         "96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, "
         "118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, "
         "139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159, "
         "160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177, 178, 179, 180, "
         "181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 194, 195, 196, 197, 198, 199, 200, 201, "
         "202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 221, 222, "
         "223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 240, 241, 242, 243, "
         "244, 245, 246, 247, 248, 249, 250, 251]};",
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
        {"", "mode_switcher(identifier: 'x', width: 2147483647);", ""},
        {"v: 1;", "combo_slider(identifier: 'x', bind: @v, width: 2147483647);", ""},
        {"", "arrangement(identifier: 'x', horizontalSpacing: 1e30, verticalSpacing: 1e30) { button(name: 'a'); }", ""},
        {"", "combobox(identifier: 'x', width: 2147483647);", tooLarge},
        // The dial's angle from a cell: one wheel step takes a step or two, whatever its size.
        {"a: 1e30;", "angle_altitude_picker(identifier: 'x', bind: @a);", ""},
        {"a: -1000000000000000;", "angle_altitude_picker(identifier: 'x', bind: @a, range_median: 2147483647);", ""},
        {"a: (1 / 0);", "angle_altitude_picker(identifier: 'x', bind: @a);", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        const std::string sheet = "sheet s { interface: " + WrittenOut(c.cells) + " }";
        const std::string error =
            BuildError(sheet, "layout l { view surface(identifier: 'top') { " + WrittenOut(c.element) + " } }");
        if (*c.error) {
            EXPECT_THAT(error, HasSubstr(c.error));
        } else {
            EXPECT_EQ(error, "");
            if (error.empty()) {
                Exercise();
                Release(recorder.roots.back().get());
            }
        }
        standin::testing::TakeAssertions(); // what the adapters report of values they cannot show
        errors.reports.clear();
    }
}

} // namespace
} // namespace bridge_test
