// A sheet read from text: the standard variable lookup and function pack on its machine, a
// monitor on its output, one edit and an update.
#include <brantel/function_pack.hpp>
#include <brantel/morrin_parser.hpp>
#include <brantel/sheet.hpp>
#include <qelmorrinvesp/VirtualMachineUtilities.h>

#include <iostream>
#include <sstream>

int main() {
    std::istringstream text(R"(
        sheet area
        {
        interface:
            width  : 4;     // in metres
            height : 3;
        output:
            result <== { area: width * height, text: serialize_regular(width * height) };
        }
    )");

    brantel::sheet_t sheet;
    sheet.machine_m.set_variable_lookup(
        [&sheet](brantel::name_t name) { return brantel::implementation::find_variable(name, &sheet); });
    brantel::install_function_pack(sheet.machine_m, qelmorrinvesp::GetStandardFunctionPack());
    brantel::parse_sheet(text, brantel::line_position_t("area"), brantel::bind_to_sheet(sheet));
    sheet.update();

    // Called at once with the current value, then by every update that changes it.
    auto connection = sheet.monitor_value(brantel::name_t("result"), [](const brantel::any_regular_t& value) {
        std::cout << qelmorrinvesp::serialize_regular(value) << "\n";
    });
    sheet.set(brantel::name_t("height"), brantel::any_regular_t(5.0));
    sheet.update();
}
