// A canvas host: takes the widget set from get_widget_set (which sets the toolkit up), builds
// a canvas from a layout text in a window of the widget set's making, reads and sets a cell
// of the canvas's layout sheet, and closes the window.
#include <HastelVespCanvas/HastelWidgetSet.h>

#include <qelmorrinvesp/VirtualMachineUtilities.h>

#include <brantel/pilk_canvas/version_0/ICanvasWidgetSet.h>
#include <brantel/sheet.hpp>

#include <cstdint>
#include <iostream>
#include <memory>
#include <string>

int main() {
    const std::unique_ptr<brantel::pilk_canvas::version_0::ICanvasWidgetSet> widgets(get_widget_set());
    if (!widgets || !widgets->Initialize({})) return 1;

    const std::string text = R"(
        layout sample
        {
        interface:
            checked : false;
        view panel(name: 'A canvas')
            {
            column(margin: 10)
                {
                checkbox(identifier: 'first', name: 'First', bind: @checked);
                static_text(name: 'A caption');
                }
            }
        }
    )";
    brantel::sheet_t* sheet = nullptr;
    brantel::name_t kind;
    brantel::dictionary_t parameters;
    qelui::ui::UI_Node* container = nullptr;
    const HWND window = widgets->CreateCanvas(text.data(), static_cast<std::uint32_t>(text.size()), nullptr, {},
                                              &sheet, &kind, &parameters, &container);
    if (!window || !sheet) return 1;

    RECT rect{};
    GetWindowRect(window, &rect);
    std::cout << "canvas " << kind.c_str() << " " << qelmorrinvesp::serialize_regular(parameters[brantel::name_t("name")])
              << ", " << rect.right - rect.left << " x " << rect.bottom - rect.top << "\n";
    const brantel::name_t checked("checked");
    std::cout << "checked: " << qelmorrinvesp::serialize_regular(sheet->get(checked)) << "\n";
    sheet->set(checked, brantel::any_regular_t(true));
    sheet->update();
    std::cout << "checked: " << qelmorrinvesp::serialize_regular(sheet->get(checked)) << "\n";

    // Closing the window releases the canvas's view.
    DestroyWindow(window);
    widgets->Shutdown();
}
