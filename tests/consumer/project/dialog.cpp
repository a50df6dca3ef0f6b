// A complete dialog: a sheet and a layout text run by handle_dialog on the headless
// toolkit, a scripted session of two clicks, and what the dialog returned.
#include <qelmorrinvesp/UI_ModalDialogInterface.h>
#include <qelmorrinvesp/VirtualMachineUtilities.h>
#include <qelui/glyphon/Glyphon.h>
#include <standin/testing/Toolkit.h>

#include <iostream>
#include <memory>
#include <sstream>

int main() {
    std::istringstream sheet(R"(
        sheet resize_image
        {
        input:
            original_width : 1600;
        interface:
            percent : 50;
            width   : 800;
        logic:
            relate {
                width   <== round(original_width * percent / 100);
                percent <== width * 100 / original_width;
            }
        invariant:
            positive <== width > 0;         // OK is disabled while it fails
        output:
            result <== { width: width, percent: percent, text: serialize_regular(width) };
        }
    )");
    std::istringstream layout(R"(
        layout resize_image
        {
        view dialog(name: "Resize Image")
            {
            checkbox(identifier: "full", name: "Full size", bind: @percent, value_on: 100, value_off: 50);
            ok_cancel_row();
            }
        }
    )");

    // The host's own test drives the dialog: tick the box, then press OK.
    standin::testing::HeadlessNodeManager toolkit;
    const std::unique_ptr<qelui::glyphon::SupplierInterface> fonts = qelui::glyphon::NewOSSupplier();
    standin::testing::Modal::Expect({standin::testing::Click("full"), standin::testing::Click("okButton")});

    const brantel::function_pack_t& pack = qelmorrinvesp::GetStandardFunctionPack();
    const qelmorrinvesp::dialog_result_t result = qelmorrinvesp::handle_dialog(
        brantel::dictionary_t(), brantel::dictionary_t(), brantel::dictionary_t(), qelmorrinvesp::display_always,
        layout, sheet, [](brantel::name_t action, const brantel::any_regular_t&) { return action == "ok"; },
        L"", fonts.get(), nullptr, qelmorrinvesp::ResourceProvider(),
        [&pack](brantel::name_t name, const brantel::dictionary_t& arguments) { return pack.find_named(name)(arguments); },
        [&pack](brantel::name_t name, const brantel::array_t& arguments) { return pack.find_unnamed(name)(arguments); });

    std::cout << "record: " << qelmorrinvesp::serialize_regular(brantel::any_regular_t(result.record_m)) << "\n"
              << "command: " << qelmorrinvesp::serialize_regular(brantel::any_regular_t(result.command_m)) << "\n"
              << "action: " << result.terminating_action_m.c_str() << "\n";
}
