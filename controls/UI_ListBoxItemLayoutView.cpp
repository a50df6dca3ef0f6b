#include <qelmorrinvesp/controls/UI_ListBoxItemLayoutView.h>

namespace brantel {
namespace implementation {

void send_sequence_command(const sequence_output_function_t& output, const dictionary_t& command) {
    try {
        output(command);
    } catch (...) {
        try {
            output(dictionary_t());
        } catch (...) {
        }
        throw;
    }
    output(dictionary_t());
}

void dispatch_sequence_command(const function_pack_t& pack, const any_regular_t& value) {
    const dictionary_t& command = value.cast<dictionary_t>();
    if (command.empty()) return;
    name_t name;
    const auto found = command.find(sequence_command::command);
    if (found != command.end()) found->second.cast(name);
    pack.find_named(name)(command);
}

} // namespace implementation

void sequence_view_demultiplexer_t::display(const any_regular_t& value) {
    implementation::dispatch_sequence_command(pack_m, value);
}

} // namespace brantel
