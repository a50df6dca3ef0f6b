#pragma once
// A dialog a host runs through handle_dialog, from a sheet text and the elements of its
// layout, driven by modal scripts as its user drives it; what it returned, as text.

#include <qelmorrinvesp/UI_ModalDialogInterface.h>
#include <qelmorrinvesp/UI_VespManager.h>
#include <qelmorrinvesp/VirtualMachineUtilities.h>

#include <qelui/glyphon/Glyphon.h>
#include <qelui/ui/UI_Dialog.h>

#include <standin/testing/PlatformTest.h>
#include <standin/testing/Pointer.h>
#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include "dialog_outcome.hpp"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace host_dialog {

// A press of the pointer in the middle of the node that `find` gives, and the release there
// (or, with `releaseInside` false, far outside it, after a move there), routed through the
// dialog.
inline standin::testing::Action PressOn(std::function<qelui::ui::UI_Node&()> find, bool releaseInside = true) {
    using standin::testing::Pointer;
    return standin::testing::Call([find, releaseInside](qelui::ui::UI_Dialog& dialog) {
        qelui::ui::UI_Node& node = find();
        const auto r = node.UI_GetLocalRectF();
        const Pointer::Point at = Pointer::At(node, {r.width / 2, r.height / 2});
        Pointer::Press(dialog, at);
        const Pointer::Point release = releaseInside ? at : Pointer::Point{at.x + 1000, at.y + 1000};
        if (!releaseInside) Pointer::Move(dialog, release);
        Pointer::Release(dialog, release);
    });
}

// The same on the control with the node identifier.
inline standin::testing::Action PressIn(const std::string& identifier, bool releaseInside = true) {
    return PressOn([identifier]() -> qelui::ui::UI_Node& { return *standin::testing::FindNode(identifier); },
                   releaseInside);
}

class HostDialog : public standin::testing::PlatformTest {
protected:
    void TearDown() override {
        qelmorrinvesp::UI_VespManager::TerminateInstance();
        standin::testing::PlatformTest::TearDown();
    }

    // Runs the dialog of the sheet and the elements with the scripts (the first the dialog's,
    // the others those of the dialogs it opens, in order). The action handler records every
    // action it is sent and closes the dialog on "ok" and "cancel".
    qelmorrinvesp::dialog_result_t Run(const char* sheetText, const std::string& elements,
                                       std::vector<std::vector<standin::testing::Action>> scripts) {
        std::istringstream sheet(sheetText);
        std::istringstream layout("layout host { view dialog(name: 'Host') { " + elements + " } }");
        for (auto& script : scripts) standin::testing::Modal::Expect(std::move(script));
        const auto fonts = qelui::glyphon::NewOSSupplier();
        sent_.clear();
        return qelmorrinvesp::handle_dialog(
            brantel::dictionary_t(), brantel::dictionary_t(), brantel::dictionary_t(), qelmorrinvesp::display_always,
            layout, sheet,
            [this](brantel::name_t action, const brantel::any_regular_t&) {
                sent_.emplace_back(action.c_str());
                return action == "ok" || action == "cancel";
            },
            L"", fonts.get());
    }

    // The run's closing action and the result cells, as "ok: [a] [b]" (a cell the result
    // lacks as "[(none)]"); the error of a run that throws.
    std::string Outcome(const char* sheet, const std::string& elements,
                        std::vector<std::vector<standin::testing::Action>> scripts, const std::vector<const char*>& cells) {
        try {
            return host_test::OutcomeText(Run(sheet, elements, std::move(scripts)), cells);
        } catch (const std::exception& error) {
            return error.what();
        }
    }

    std::vector<std::string> sent_;  // the actions the last run sent, in order
};

}  // namespace host_dialog
