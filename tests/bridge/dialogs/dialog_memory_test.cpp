// A dialog run and closed leaves nothing behind in the process: after a thousand runs the
// toolkit holds as many theme-changed functions, and the heap as many bytes, as after ten.

#include <qelmorrinvesp/UI_ModalDialogInterface.h>
#include <qelmorrinvesp/UI_VespManager.h>
#include <qelmorrinvesp/VirtualMachineUtilities.h>

#include <brantel/function_pack.hpp>

#include <standin/testing/Gestures.h>
#include <standin/testing/PlatformTest.h>

#include <qelui/glyphon/Glyphon.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <sstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define DIALOG_MEMORY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DIALOG_MEMORY_ASAN 1
#endif
#endif

#if defined(DIALOG_MEMORY_ASAN) && __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#elif defined(DIALOG_MEMORY_ASAN)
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
#if defined(DIALOG_MEMORY_ASAN)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

const char* const kButtonsSheet = "sheet c { interface: x: 1; output: result <== {x: x}; }";
const char* const kButtonsLayout = "layout l { view dialog(name: 'Buttons') { ok_cancel_row(); } }";

// The image-resize dialog of the README: number fields with units, a check box, a popup,
// a preset popup with default presets and the OK row bound to the result.
const char* const kResizeSheet = R"(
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
        positive <== width > 0 && height > 0;
    output:
        result <== { width: width, height: height, percent: percent, constrain: constrain, resample: resample };
    }
)";
const char* const kResizeLayout = R"(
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
)";
const std::string kPresets = R"([{name: "Sizes", items: [{name: "Web", value: {width: 800, height: 600}}]}])";

class DialogMemory : public host_test::PlatformTest {
protected:
    void TearDown() override {
        qelmorrinvesp::UI_VespManager::TerminateInstance();
        PlatformTest::TearDown();
    }

    // One run of the dialog, as a host runs it: the user's steps, then OK.
    void RunOnce(const char* sheetText, const char* layoutText, std::vector<host_test::Action> steps) {
        steps.push_back(host_test::Click("okButton"));
        host_test::Modal::Expect(steps);
        std::istringstream sheet(sheetText), layout(layoutText);
        const brantel::function_pack_t& pack = qelmorrinvesp::GetStandardFunctionPack();
        const qelmorrinvesp::dialog_result_t result = qelmorrinvesp::handle_dialog(
            dictionary_t(), dictionary_t(), dictionary_t(), qelmorrinvesp::display_always, layout, sheet,
            [](name_t action, const any_regular_t&) { return action == name_t("ok"); }, L"", fonts.get(), nullptr,
            [](name_t name) {
                brantel::vector<unsigned char> bytes;
                if (name == name_t("resize_presets"))
                    for (char c : kPresets) bytes.push_back(static_cast<unsigned char>(c));
                return bytes;
            },
            [&pack](name_t name, const dictionary_t& arguments) { return pack.find_named(name)(arguments); },
            [&pack](name_t name, const brantel::array_t& arguments) { return pack.find_unnamed(name)(arguments); });
        ASSERT_EQ(result.terminating_action_m, name_t("ok"));
        // The focus log is the testing interface's record, kept until a test takes it.
        host_test::Focus::Take();
    }

    std::unique_ptr<qelui::glyphon::SupplierInterface> fonts = qelui::glyphon::NewOSSupplier();
};

TEST_F(DialogMemory, AThousandDialogsRunAndClosedHoldNoMoreThanTen) {
    const struct {
        const char* name;
        const char* sheet;
        const char* layout;
        std::vector<host_test::Action> steps;
    } cases[] = {
        {"the OK and Cancel row alone", kButtonsSheet, kButtonsLayout, {}},
        {"the image-resize dialog, edited", kResizeSheet, kResizeLayout,
         {host_test::Choose("preset", L"Web"), host_test::TypeInto("height", L"300"),
          host_test::Choose("resample", L"Nearest Neighbor"), host_test::Check("constrain")}},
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

} // namespace
