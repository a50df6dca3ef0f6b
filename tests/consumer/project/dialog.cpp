// A complete dialog and its headless test: a "Resize Image" dialog of number fields with
// units, a popup, a check box and a preset popup, run by handle_dialog on the headless
// toolkit and driven as the user drives it, then what the dialog returned.
#include <qelmorrinvesp/UI_ModalDialogInterface.h>
#include <qelmorrinvesp/VirtualMachineUtilities.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/ui/UI_Node.h>
#include <standin/testing/Gestures.h>
#include <standin/testing/Testing.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace host_test = standin::testing;

// The default presets of the preset popup, as the host's resources hold them.
const std::string presets = R"([{name: "Sizes", items: [{name: "Web", value: {width: 800, height: 600}},
                                                        {name: "Thumbnail", value: {width: 160, height: 120}}]}])";

// The scripted steps are queued first and run inside handle_dialog, which returns once the script
// has pressed OK. The exit status is 1 if a step could not be taken and 0 otherwise.
int main() {
    // percent ties the two sizes together. While constrain is true, setting width to 800 gives
    // percent 800 * 100 / 1600 = 50 and then height round(1200 * 50 / 100) = 600. Without
    // constrain the second relation is off and height stands alone.
    std::istringstream sheet(R"(
        sheet resize_image
        {
        input:
            original_width  : 1600;
            original_height : 1200;
        interface:
            constrain : true;
            percent   : 100;
            width     : original_width;
            height    : original_height;
            resample  : @bicubic;
        logic:
            relate {
                width   <== round(original_width * percent / 100);
                percent <== width * 100 / original_width;
            }
            when (constrain) relate {
                height  <== round(original_height * percent / 100);
                percent <== height * 100 / original_height;
            }
        invariant:
            positive <== width > 0 && height > 0;     // OK is disabled while it fails
        output:
            result <== { width: width, height: height, percent: percent, constrain: constrain, resample: resample };
        }
    )");
    // Each @name must match a cell of the sheet above. The width field has two units on different
    // cells, so choosing percent makes it edit percent and not width. The preset sets width and
    // height together, and result is the cell that the OK button is bound to.
    std::istringstream layout(R"(
        layout resize_image
        {
        view dialog(name: "Resize Image")
            {
            preset(identifier: "preset", name: "resize_presets", bind: [[@width, "Width"], [@height, "Height"]]);
            group(name: "Pixel Dimensions")
                {
                edit_number(identifier: "width", name: "Width:", digits: 5,
                            units: [{name: "pixels", bind: @width}, {name: "percent", bind: @percent}]);
                edit_number(identifier: "height", name: "Height:", bind: @height, digits: 5);
                }
            checkbox(identifier: "constrain", name: "Constrain Proportions", bind: @constrain);
            popup(identifier: "resample", name: "Resample:", bind: @resample,
                  items: [{name: "Nearest Neighbor", value: @nearest}, {name: "Bilinear", value: @bilinear},
                          {name: "Bicubic", value: @bicubic}]);
            ok_cancel_row(bind_ok: @result);
            }
        }
    )");
    // The name must agree with the preset's name in the layout. Any other name gets an empty
    // vector, and the bytes carry no terminating zero.
    const qelmorrinvesp::ResourceProvider resources = [](brantel::name_t name) {
        brantel::vector<unsigned char> bytes;
        if (name == brantel::name_t("resize_presets"))
            for (char c : presets) bytes.push_back(static_cast<unsigned char>(c));
        return bytes;
    };

    // The host's own test: the user's gestures, and what the dialog shows between them.
    host_test::HeadlessNodeManager toolkit;
    // Declared after the toolkit and so destroyed before it. handle_dialog only receives the raw
    // pointer, and ownership stays here.
    const std::unique_ptr<qelui::glyphon::SupplierInterface> fonts = qelui::glyphon::NewOSSupplier();
    // Builds a step and does not run it: the printing happens later, within the dialog. The text
    // is therefore captured by value as a pointer, which is sound for the string literals passed
    // below.
    const auto report = [](const char* when) {
        return host_test::Call([when](qelui::ui::UI_Dialog&) {
            std::cout << when << ": OK " << (host_test::FindNode("okButton")->UI_IsEnabled() ? "enabled" : "disabled")
                      << "\n";
        });
    };
    // Must be queued before handle_dialog, which does not return until the dialog ends. At 0
    // percent the width is round(1600 * 0 / 100) = 0, so positive fails; at 25 percent the sizes
    // are 400 x 300 and it holds again. Typing the height 300 at the end gives percent 300 * 100 /
    // 1200 = 25 and so a width of 400.
    host_test::Modal::Expect({
        host_test::Choose("preset", L"Web"),          // 800 x 600
        host_test::Choose("width", L"percent"),       // the width's unit
        host_test::TypeInto("width", L"0"), report("at 0 percent"),
        host_test::TypeInto("width", L"25"), report("at 25 percent"),
        host_test::TypeInto("height", L"-5"), report("at a height of -5"),  // the field keeps "-5"
        host_test::TypeInto("height", L"39\b00"),   // a typo, mended with Backspace: 300
        host_test::Choose("resample", L"Nearest Neighbor"),
        host_test::Click("okButton"),
    });

    const brantel::function_pack_t& pack = qelmorrinvesp::GetStandardFunctionPack();
    // Declared outside the try block because it is printed after it.
    qelmorrinvesp::dialog_result_t result;
    try {
        // layout comes before sheet, and both have the same type, so swapping them would still
        // compile. The action handler returns true for "ok" alone. The last two functions pass
        // calls on to the standard pack, by dictionary for named arguments and by array for
        // unnamed ones.
        result = qelmorrinvesp::handle_dialog(
            brantel::dictionary_t(), brantel::dictionary_t(), brantel::dictionary_t(), qelmorrinvesp::display_always,
            layout, sheet, [](brantel::name_t action, const brantel::any_regular_t&) { return action == "ok"; },
            L"", fonts.get(), nullptr, resources,
            [&pack](brantel::name_t name, const brantel::dictionary_t& arguments) { return pack.find_named(name)(arguments); },
            [&pack](brantel::name_t name, const brantel::array_t& arguments) { return pack.find_unnamed(name)(arguments); });
        // Catches a dialog that ended before the script did. It stands inside the try so that a
        // ScriptError from here also leads to exit status 1.
        host_test::Modal::ExpectAllUsed();
    } catch (const host_test::ScriptError& error) {  // a step the dialog could not take
        std::cerr << error.what() << "\n";
        return 1;
    }

    // Reached only when no ScriptError was caught, so the printed record is that of a dialog which
    // took the whole script.
    std::cout << "record: " << qelmorrinvesp::serialize_regular(brantel::any_regular_t(result.record_m)) << "\n"
              << "command: " << qelmorrinvesp::serialize_regular(brantel::any_regular_t(result.command_m)) << "\n"
              << "action: " << result.terminating_action_m.c_str() << "\n";
}
