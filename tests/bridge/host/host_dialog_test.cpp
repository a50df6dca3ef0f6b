// handle_dialog as a host runs it: the system's own widgets on the headless toolkit, the
// bridge's function pack, texts named as the host names them. A dialog run and closed
// leaves nothing behind in the process; an error of either text, also one that only its
// first update or its layout finds, names its place.

#include "messages.hpp"

#include <qelmorrinvesp/UI_ModalDialogInterface.h>
#include <qelmorrinvesp/UI_VespManager.h>
#include <qelmorrinvesp/VirtualMachineUtilities.h>

#include <brantel/function_pack.hpp>

#include <standin/testing/Gestures.h>
#include <standin/testing/PlatformTest.h>

#include <qelui/glyphon/Glyphon.h>
#include <qelui/ui/UI_NodeManager.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define HOST_DIALOG_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOST_DIALOG_ASAN 1
#endif
#endif

#if defined(HOST_DIALOG_ASAN) && __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#elif defined(HOST_DIALOG_ASAN)
// GCC installs the sanitizer's runtime without its interface headers; the call is the runtime's.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
namespace host_test = standin::testing;

// The bytes of the heap in use. AddressSanitizer intercepts mallinfo2, so under it the
// sanitizer's allocator answers.
std::size_t HeapInUse() {
#if defined(HOST_DIALOG_ASAN)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

const std::string kPresets = R"([{name: "Counts", items: [{name: "Two", value: {copies: 2}}]}])";

class HostDialog : public host_test::PlatformTest {
protected:
    void TearDown() override {
        qelmorrinvesp::UI_VespManager::TerminateInstance();
        PlatformTest::TearDown();
    }

    // Runs the dialog as the README's host does; the callback closes it on "ok".
    qelmorrinvesp::dialog_result_t Run(const std::string& sheetText, const std::string& layoutText) {
        std::istringstream sheet(sheetText), layout(layoutText);
        const brantel::function_pack_t& pack = qelmorrinvesp::GetStandardFunctionPack();
        return qelmorrinvesp::handle_dialog(
            dictionary_t(), dictionary_t(), dictionary_t(), qelmorrinvesp::display_always, {layout, "l.vesp"},
            {sheet, "s.mrn"}, [](name_t action, const any_regular_t&) { return action == name_t("ok"); }, L"",
            fonts.get(), nullptr,
            [](name_t name) {
                brantel::vector<unsigned char> bytes;
                if (name == name_t("print_presets"))
                    for (char c : kPresets) bytes.push_back(static_cast<unsigned char>(c));
                return bytes;
            },
            [&pack](name_t name, const dictionary_t& arguments) { return pack.find_named(name)(arguments); },
            [&pack](name_t name, const brantel::array_t& arguments) { return pack.find_unnamed(name)(arguments); });
    }

    // One run of the dialog: the user's steps, then OK.
    void RunOnce(const char* sheetText, const char* layoutText, std::vector<host_test::Action> steps) {
        steps.push_back(host_test::Click("okButton"));
        host_test::Modal::Expect(steps);
        ASSERT_EQ(Run(sheetText, layoutText).terminating_action_m, name_t("ok"));
    }

    std::unique_ptr<qelui::glyphon::SupplierInterface> fonts = qelui::glyphon::NewOSSupplier();
};

const char* const kButtonsSheet = "sheet c { interface: x: 1; output: result <== {x: x}; }";
const char* const kButtonsLayout = "layout l { view dialog(name: 'Buttons') { ok_cancel_row(); } }";

// A print dialog: number fields, one with units, a check box, a popup, a preset popup
// with default presets and the OK row bound to the result.
const char* const kPrintSheet = R"(
    sheet print
    {
    interface:
        copies   : 1;
        scale    : 100;
        fraction : 1;
        collate  : true;
        paper    : @a4;
    logic:
        relate {
            scale    <== fraction * 100;
            fraction <== scale / 100;
        }
    invariant:
        some <== copies > 0;
    output:
        result <== { copies: copies, scale: scale, collate: collate, paper: paper };
    }
)";
const char* const kPrintLayout = R"(
    layout print
    {
    view dialog(name: "Print")
        {
        preset(identifier: "preset", name: "print_presets", bind: [[@copies, "Copies"]]);
        group(name: "Copies")
            {
            edit_number(identifier: "copies", name: "Copies:", bind: @copies, digits: 3);
            edit_number(identifier: "scale", name: "Scale:", digits: 4,
                        units: [{name: "percent", bind: @scale}, {name: "fraction", bind: @fraction}]);
            }
        checkbox(identifier: "collate", name: "Collate", bind: @collate);
        popup(identifier: "paper", name: "Paper:", bind: @paper,
              items: [{name: "A4", value: @a4}, {name: "Letter", value: @letter}]);
        ok_cancel_row(bind_ok: @result);
        }
    }
)";

TEST_F(HostDialog, AThousandDialogsRunAndClosedHoldNoMoreThanTen) {
    const struct {
        const char* name;
        const char* sheet;
        const char* layout;
        std::vector<host_test::Action> steps;
    } cases[] = {
        {"the OK and Cancel row alone", kButtonsSheet, kButtonsLayout, {}},
        {"a print dialog, edited", kPrintSheet, kPrintLayout,
         {host_test::Choose("preset", L"Two"), host_test::TypeInto("copies", L"3"),
          host_test::Choose("scale", L"fraction"), host_test::Choose("paper", L"Letter"),
          host_test::Check("collate", false)}},
    };
    // What one run left behind, run after run, would exceed this by far: a few dozen
    // bytes a run make tens of kilobytes over the runs between the two looks.
    constexpr std::size_t kTolerance = 4096;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int run = 0; run != 10; ++run) ASSERT_NO_FATAL_FAILURE(RunOnce(c.sheet, c.layout, c.steps));
        const std::size_t functions = host_test::Themes::ChangedFunctions();
        const std::size_t heap = HeapInUse();
        for (int run = 10; run != 1000; ++run) ASSERT_NO_FATAL_FAILURE(RunOnce(c.sheet, c.layout, c.steps));
        EXPECT_EQ(host_test::Themes::ChangedFunctions(), functions);
        const std::size_t after = HeapInUse();
        EXPECT_LE(after, heap + kTolerance) << "the heap grew by " << (after - heap) << " bytes over 990 runs";
    }
}

// Four lines before the logic cells: `logic` starts on line 6.
std::string SheetWithLogic(const std::string& logic) {
    return "sheet s\n{\ninterface:\n    a: 1;\nlogic:\n" + logic + "output:\n    result <== {a: a, x: x};\n}";
}
const char* const kSheet = "sheet s\n{\ninterface:\n    a: 1;\noutput:\n    result <== {a: a};\n}";
// The element on line 4, and on line 5 an element after it or nothing.
std::string LayoutWith(const std::string& element, const std::string& after) {
    return "layout l\n{\nview dialog(name: 'D') {\n    " + element + "\n    " + after + "\n}\n}";
}
const std::string kLarge = "1" + std::string(300, '0');

// What a sheet's first update or a layout's lengths refuse is a std::runtime_error, as
// every error of the texts is, and names its places in order: the host's name for the
// text, the line and, for a sheet, the cell whose expression failed, the innermost first.
TEST_F(HostDialog, AFailedFirstUpdateAndARefusedLayoutNameTheirPlace) {
    const std::string layout = LayoutWith("static_text(name: 'x');", "ok_cancel_row();");
    const char* const tooLarge = "vesp_t::evaluate: lengths too large to lay out.\nFile: l.vesp\nLine 00004: ";
    const struct {
        const char* name;
        std::string sheet;
        std::string layout;
        std::vector<std::string> places; // each after the one before
        const char* absent;              // a place it must not name
    } cases[] = {
        {"two cells that read each other", SheetWithLogic("    x <== y + 1;\n    y <== x + 1;\n"), layout,
         {"cycle detected, consider using a relate { } clause.\nFile: s.mrn\nLine 00007: y <== x + 1;\n",
          "File: s.mrn\nLine 00006: x <== y + 1;\n", "File: s.mrn\nLine 00009: result <== {a: a, x: x};\n"},
         "l.vesp"},
        {"a cell that reads itself", SheetWithLogic("    x <== x + 1;\n"), layout,
         {"cycle detected, consider using a relate { } clause.\nFile: s.mrn\nLine 00006: x <== x + 1;\n"}, "l.vesp"},
        {"a cell the sheet lacks", SheetWithLogic("    x <== nosuchcell + 1;\n"), layout,
         {"variable nosuchcell not found.\nFile: s.mrn\nLine 00006: x <== nosuchcell + 1;\n"}, "l.vesp"},
        {"a function no lookup has", SheetWithLogic("    x <== frobnicate(a);\n"), layout,
         {"find_unnamed: function 'frobnicate' not found\nFile: s.mrn\nLine 00006: x <== frobnicate(a);\n"},
         "l.vesp"},
        {"a huge width before a button row", kSheet,
         LayoutWith("static_text(name: 'x', width: " + kLarge + ");", "ok_cancel_row();"),
         {tooLarge + std::string("static_text(name: 'x', width: 1")}, "ok_cancel_row"},
        {"a huge width as the last element", kSheet, LayoutWith("static_text(name: 'x', width: " + kLarge + ");", ""),
         {tooLarge + std::string("static_text(name: 'x', width: 1")}, "Line 00005"},
        {"an infinite height", kSheet, LayoutWith("static_text(name: 'x', height: 1 / 0);", "ok_row();"),
         {tooLarge + std::string("static_text(name: 'x', height: 1 / 0);\n")}, "ok_row"},
        {"an infinite indent", kSheet, LayoutWith("static_text(name: 'x', indent: 1 / 0);", "ok_row();"),
         {tooLarge + std::string("static_text(name: 'x', indent: 1 / 0);\n")}, "ok_row"},
        {"an infinite margin", kSheet, LayoutWith("static_text(name: 'x', margin: 1 / 0);", "ok_row();"),
         {tooLarge + std::string("static_text(name: 'x', margin: 1 / 0);\n")}, "ok_row"},
        {"an infinite spacing", kSheet,
         LayoutWith("row(spacing: 1 / 0) { static_text(name: 'a'); static_text(name: 'b'); }", "ok_row();"),
         {tooLarge + std::string("row(spacing: 1 / 0) {")}, "ok_row"},
        {"an infinite slider", kSheet, LayoutWith("slider(bind: @a, minLength: 1 / 0);", "ok_cancel_row();"),
         {tooLarge + std::string("slider(bind: @a, minLength: 1 / 0);\n")}, "ok_cancel_row"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t nodesBefore = host_test::LiveNodes().size();
        const test::failure_t failure = test::failure_of([&] { Run(c.sheet, c.layout); });
        EXPECT_EQ(failure.kind, "runtime_error");
        std::size_t at = 0;
        for (const std::string& place : c.places) {
            const std::size_t found = failure.message.find(place, at);
            EXPECT_NE(found, std::string::npos) << "no \"" << place << "\" in\n" << failure.message;
            if (found != std::string::npos) at = found + place.size();
        }
        EXPECT_EQ(failure.message.find(c.absent), std::string::npos) << failure.message;
        // Nothing of the dialog is left.
        EXPECT_EQ(host_test::LiveNodes().size(), nodesBefore);
        EXPECT_EQ(qelui::ui::UI_NodeManager::Get(false)->GetFrontModalWindow(), nullptr);
    }
}

} // namespace
