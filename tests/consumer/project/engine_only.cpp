// The engine alone: the same kind of sheet without the bridge's function pack.
#include <brantel/morrin_parser.hpp>
#include <brantel/sheet.hpp>

#include <iostream>
#include <sstream>

int main() {
    std::istringstream text("sheet area { interface: width: 4; height: 3; output: area <== width * height; }");

    brantel::sheet_t sheet;
    // The lookup keeps a reference to the sheet, so the sheet must stay alive while its machine
    // can still evaluate names.
    sheet.machine_m.set_variable_lookup(
        [&sheet](brantel::name_t name) { return brantel::implementation::find_variable(name, &sheet); });
    brantel::parse_sheet(text, brantel::line_position_t("area"), brantel::bind_to_sheet(sheet));
    sheet.update();

    // Prints 12 at registration, from 4 * 3, and 20 after the second update, from 4 * 5.
    auto connection = sheet.monitor_value(brantel::name_t("area"), [](const brantel::any_regular_t& value) {
        std::cout << "area = " << value.cast<double>() << "\n";
    });
    sheet.set(brantel::name_t("height"), brantel::any_regular_t(5.0));
    sheet.update();
}
