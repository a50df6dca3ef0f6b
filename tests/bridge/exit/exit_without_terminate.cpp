// A host that builds views and leaves without releasing them or terminating the manager:
// what is left is destroyed when the module unloads, in an order in which every view's
// clean-ups still reach what they undo (the key handlers of its dialog and buttons, the
// sub-views of a container). The program succeeds when it exits with status 0 and the
// sanitizers find nothing on the way out.

#include <qelmorrinvesp/ModuleInfo.h>
#include <qelmorrinvesp/UI_QELVespRoot.h>
#include <qelmorrinvesp/UI_Vesp.h>
#include <qelmorrinvesp/UI_VespManager.h>

#include <brantel/sheet.hpp>

#include <standin/testing/Toolkit.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kSheet = "sheet s { interface: a: true; b: 2; }";

// A dialog whose default and cancel buttons register key handlers under the dialog's.
constexpr const char* kDialog =
    "layout l { view dialog(name: 'Left open', identifier: 'dlg') { column() { "
    "checkbox(identifier: 'a', name: 'A', bind: @a); "
    "edit_number(identifier: 'b', name: 'B', bind: @b); "
    "button(identifier: 'ok', name: 'OK', action: @ok, default: true); "
    "button(identifier: 'cancel', name: 'Cancel', action: @cancel, cancel: true); "
    "} } }";

constexpr const char* kPanel =
    "layout l { view subview(identifier: 'panel') { row() { "
    "checkbox(identifier: 'a', name: 'A', bind: @a); "
    "button(identifier: 'go', name: 'Go', action: @go, default: true); "
    "} } }";

// Builds one view under the identifier and leaves it registered. The root it received
// stays with the host: a root is deleted after its view is released, which never happens
// here, so the host keeps it to the end of the process.
qelmorrinvesp::UI_QELVespRoot* build(const wchar_t* identifier, const char* layout) {
    qelmorrinvesp::UI_Vesp facade;
    facade.SetIdentifier(identifier);
    std::istringstream sheetText(kSheet);
    std::shared_ptr<brantel::sheet_t> sheet = facade.ParseMorrinScript(sheetText, nullptr, "exit sheet");
    sheet->update();
    std::istringstream layoutText(layout);
    return facade.ParseVespScript(layoutText, sheet, nullptr);
}

// The host's roots, kept to the end.
std::vector<std::unique_ptr<qelmorrinvesp::UI_QELVespRoot>>& kept_roots() {
    static auto* roots = new std::vector<std::unique_ptr<qelmorrinvesp::UI_QELVespRoot>>;
    return *roots;
}

} // namespace

int main() {
    try {
        static standin::testing::HeadlessNodeManager nodes;
        qelmorrinvesp::ModuleInfo::Get()->Initialize();
        for (const auto& [identifier, layout] : {std::pair{L"first", kDialog}, std::pair{L"second", kPanel},
                                                 std::pair{L"third", kDialog}}) {
            kept_roots().emplace_back(build(identifier, layout));
            if (!kept_roots().back()) {
                std::fprintf(stderr, "a view built no root\n");
                return 1;
            }
        }
        qelmorrinvesp::UI_Vesp::RunRootBehavior();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    // No Release, no TerminateInstance.
    return 0;
}
