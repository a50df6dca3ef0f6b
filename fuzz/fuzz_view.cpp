// Views built from a sheet text and a layout text on the headless stand-in, then driven by
// a short script: clicks on controls, keys, edits as a control makes them, host updates,
// re-layouts, window resizes and the view's release. A build ends in a view or a refusal;
// nothing ends in a crash, undefined behaviour, a leak or a hang; once the view is
// released (and its root, which the host owns, deleted), no node it made is left alive.
//
// Input: the sheet text, a line "---", the layout text, a line "---", the script. Each
// byte of the script is one step: the low three bits pick the step, the rest its argument.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include <qelmorrinvesp/UI_ControlFactoryBinding.h>
#include <qelmorrinvesp/UI_QELVespRoot.h>
#include <qelmorrinvesp/UI_Vesp.h>
#include <qelmorrinvesp/UI_VespManager.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/array.hpp>
#include <brantel/sheet.hpp>
#include <brantel/string.hpp>

#include <qelcore/config/Error.h>
#include <qelui/ui/UI_Dialog.h>

#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include "error_recorder.hpp"
#include "fuzz_support.hpp"

namespace {

using namespace qelmorrinvesp;

struct platform_t {
    platform_t() {
        standin::testing::Reset();
        nodes = std::make_unique<standin::testing::HeadlessNodeManager>();
        qelcore::config::ErrorManager::Set(&errors);
    }
    // Errors of edits and callbacks are the input's: kept, never printed.
    bridge_test::RecordingErrorManager errors;
    std::unique_ptr<standin::testing::HeadlessNodeManager> nodes;
};

// The cells a script edits, when the sheet has them, and the values it writes.
const char* const cells[] = {"a", "b", "c", "v", "flag", "label", "value", "items"};
brantel::any_regular_t value_of(unsigned pick) {
    switch (pick % 15) {
    case 0: return brantel::any_regular_t(0.0);
    case 1: return brantel::any_regular_t(1.0);
    case 2: return brantel::any_regular_t(3.0);
    case 3: return brantel::any_regular_t(10.0);
    case 4: return brantel::any_regular_t(-1.0);
    case 5: return brantel::any_regular_t(1e300);
    case 6: return brantel::any_regular_t(true);
    case 7: return brantel::any_regular_t(brantel::string_t("A much longer text than before"));
    case 8: return brantel::any_regular_t(brantel::string_t(""));
    case 9: return brantel::any_regular_t(brantel::array_t{brantel::any_regular_t(1.0), brantel::any_regular_t(2.0)});
    case 10: return brantel::any_regular_t(brantel::name_t("on"));
    case 11: return brantel::any_regular_t(std::numeric_limits<double>::infinity());
    case 12: return brantel::any_regular_t(std::numeric_limits<double>::quiet_NaN());
    case 13: return brantel::any_regular_t(-2147483649.0);
    default: return brantel::any_regular_t(2147483648.0);
    }
}

const short keys[] = {13, 27, 9, 32, 37, 38, 39, 40, 65, -13, 8, 46};

void run_script(UI_Vesp& facade, const std::shared_ptr<brantel::sheet_t>& model, UI_QELVespRoot*& root,
                const std::string& script) {
    for (std::size_t i = 0; i < script.size() && root; ++i) {
        const auto byte = static_cast<unsigned char>(script[i]);
        const unsigned argument = byte >> 3;
        switch (byte & 7) {
        case 0: { // a click on one of the live nodes
            const auto nodes = standin::testing::LiveNodes();
            if (!nodes.empty()) standin::testing::Events::Click(*nodes[argument % nodes.size()]);
            break;
        }
        case 1: standin::testing::Events::Key(keys[argument % std::size(keys)]); break;
        case 2:
        case 3: { // an edit as a control makes it, or the host's own update
            const brantel::name_t cell(cells[argument % std::size(cells)]);
            if (!model->has_input(cell)) break;
            const brantel::any_regular_t value = value_of(i + 1 < script.size() ? script[++i] : 0);
            if ((byte & 7) == 2) {
                RunEditWithManagerRoot([&] { SetCellAndUpdate(model.get(), cell, value); });
            } else {
                try {
                    model->set(cell, value);
                    model->update();
                } catch (const std::exception&) {
                }
                UI_Vesp::RunRootBehavior();
            }
            break;
        }
        case 4: // a re-layout
            if (UI_VespViewHolder* holder = UI_VespManager::Instance()->GetViewHolder(L"fuzz"))
                RunReportingErrors([&] { holder->GetVespEngine().adjust(brantel::vesp_t::evaluate_nested, 0, 0); });
            break;
        case 5: { // the window resized
            const boost::intrusive_ptr<qelui::ui::UI_Dialog> dialog = root->GetParentDialog();
            if (!dialog) break;
            const auto rect = dialog->UI_GetLocalRectF(false);
            const float grow = static_cast<float>(static_cast<int>(argument) - 8) * 25.0f;
            RunReportingErrors([&] { dialog->UI_SetLocalRectF({rect.left, rect.top, rect.width + grow, rect.height + grow}); });
            break;
        }
        case 6: // the release; the root is the host's, deleted after it
            UI_Vesp::Release(root);
            delete std::exchange(root, nullptr);
            break;
        default: UI_Vesp::RunRootBehavior(); break;
        }
    }
    (void)facade;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > fuzz_support::max_input) return -1;
    const std::string text = fuzz_support::text_of(data, size);
    const std::string separator = "\n---\n";
    const std::size_t first = text.find(separator);
    if (first == std::string::npos) return -1;
    const std::size_t second = text.find(separator, first + separator.size());
    if (second == std::string::npos) return -1;
    const std::string sheetText = text.substr(0, first);
    const std::string layoutText = text.substr(first + separator.size(), second - first - separator.size());
    const std::string script = text.substr(second + separator.size(), 64);

    static platform_t platform;
    standin::testing::Reset();
    platform.errors.reports.clear();
    const std::size_t nodesAtStart = standin::testing::LiveNodes().size();
    {
        UI_Vesp facade;
        facade.SetIdentifier(L"fuzz");
        auto model = std::make_shared<brantel::sheet_t>();
        brantel::sheet_t* raw = model.get();
        raw->machine_m.set_variable_lookup([raw](brantel::name_t name) { return raw->get(name); });
        UI_QELVespRoot* root = nullptr;
        try {
            std::istringstream sheet(sheetText);
            facade.ParseMorrinScript(sheet, model, "fuzz sheet");
            model->update();
            std::istringstream layout(layoutText);
            root = facade.ParseVespScript(layout, model, nullptr);
        } catch (const std::exception&) {
            root = nullptr;
        }
        if (root) run_script(facade, model, root, script);
        if (root) {
            UI_Vesp::Release(root);
            delete root;
        }
        UI_VespManager::TerminateInstance();
    }
    if (standin::testing::LiveNodes().size() > nodesAtStart)
        fuzz_support::fail("nodes of a released view are left alive", layoutText);
    standin::testing::TakeAssertions();
    standin::testing::TakeTopLevelFailures();
    return 0;
}
