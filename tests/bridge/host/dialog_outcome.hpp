#ifndef HOST_TEST_DIALOG_OUTCOME_HPP
#define HOST_TEST_DIALOG_OUTCOME_HPP

// What a dialog run a host's test made ended with, as one line to compare.

#include <qelmorrinvesp/UI_ModalDialogInterface.h>
#include <qelmorrinvesp/VirtualMachineUtilities.h>

#include <string>
#include <vector>

namespace host_test {

// The run's closing action and the result cells, as "ok: [a] [b]" ("(none)" for a cell the
// result lacks).
inline std::string OutcomeText(const qelmorrinvesp::dialog_result_t& result, const std::vector<const char*>& cells) {
    std::string text = std::string(result.terminating_action_m.c_str()) + ":";
    for (const char* cell : cells) {
        const auto it = result.command_m.find(brantel::name_t(cell));
        text += " [" +
                (it == result.command_m.end() ? std::string("(none)")
                                               : std::string(qelmorrinvesp::serialize_regular(it->second))) +
                "]";
    }
    return text;
}

} // namespace host_test

#endif
