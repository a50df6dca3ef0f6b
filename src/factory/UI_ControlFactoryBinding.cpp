#include <qelmorrinvesp/UI_ControlFactoryBinding.h>

#include <qelmorrinvesp/UI_VespManager.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/controls/UI_ListBoxItemLayoutView.h>

#include <qelcore/config/Error.h>

#include <deque>
#include <exception>
#include <iostream>
#include <map>

namespace qelmorrinvesp {

namespace {

// Sets the cell and updates the sheet as an edit: reported, then the manager's root behaviour.
void edit_cell(brantel::sheet_t* sheet, brantel::name_t cell, const brantel::any_regular_t& value) {
    RunEditWithManagerRoot([&] { SetCellAndUpdate(sheet, cell, value); });
}

// Hands `enable` the cell's enabled state, no touch cells, until the clean-up list runs.
void follow_enabled(brantel::assemblage_t& cleanups, brantel::sheet_t& sheet, brantel::name_t cell,
                    const std::function<void(bool)>& enable) {
    const std::vector<brantel::name_t> none;
    brantel::assemblage_cleanup_connection(cleanups, sheet.monitor_enabled(cell, none.begin(), none.end(), enable));
}

// A write of the edit path that a monitor makes while its sheet is being updated.
struct pending_write_t {
    brantel::name_t cell;
    brantel::any_regular_t value;
};

// The sheets whose update the edit path runs at the moment, each with the writes made
// from inside that update, first come first applied.
std::map<brantel::sheet_t*, std::deque<pending_write_t>>& sheets_in_update() {
    static thread_local std::map<brantel::sheet_t*, std::deque<pending_write_t>> sheets;
    return sheets;
}

} // namespace

bool HasInputAndOutput(brantel::sheet_t& sheet, brantel::name_t cell) {
    return sheet.has_input(cell) && sheet.has_output(cell);
}

brantel::sheet_t& BindingSheet(const FactoryToken& token, brantel::name_t cell) {
    return HasInputAndOutput(*token.mLayoutSheet, cell) ? *token.mLayoutSheet : *token.mMorrinSheet;
}

void SetCellAndUpdate(brantel::sheet_t* sheet, brantel::name_t cell, const brantel::any_regular_t& value) {
    auto& updating = sheets_in_update();
    if (const auto running = updating.find(sheet); running != updating.end()) {
        // A monitor of this very update writes (a list that answers a command with a
        // command of its own): the sheet cannot start another update now, and a plain set
        // would let the next write of the same cell replace this one unseen.
        running->second.push_back({cell, value});
        return;
    }
    std::deque<pending_write_t>& pending = updating[sheet];
    struct leave_t {
        std::map<brantel::sheet_t*, std::deque<pending_write_t>>& updating;
        brantel::sheet_t* sheet;
        ~leave_t() { updating.erase(sheet); }
    } leave{updating, sheet};
    sheet->set(cell, value);
    sheet->update();
    while (!pending.empty()) {
        const pending_write_t next = std::move(pending.front());
        pending.pop_front();
        sheet->set(next.cell, next.value);
        sheet->update();
    }
}

void RunEdit(const std::function<void()>& edit, brantel::behavior_t& root) {
    RunReportingErrors(edit);
    RunReportingErrors([&root] { root(); });
}

void RunEditWithManagerRoot(const std::function<void()>& edit) {
    RunReportingErrors(edit);
    RunReportingErrors([] { UI_VespManager::Instance()->RunRootBehavior(); });
}

namespace implementation {

void connect_view(brantel::assemblage_t& cleanups, brantel::sheet_t& sheet, brantel::name_t cell,
                  brantel::poly<brantel::view>& holder, const liveness_watch_t& watch) {
    brantel::poly<brantel::view>* shown = &holder;
    auto display = [shown, watch](const brantel::any_regular_t& value) {
        if (watch.alive()) shown->display(value);
    };
    brantel::assemblage_cleanup_connection(cleanups, sheet.monitor_value(cell, display));
}

brantel::name_t cell_of_key(const brantel::dictionary_t& parameters, brantel::name_t key) {
    brantel::name_t cell;
    brantel::get_value(parameters, key, cell);
    return cell;
}

} // namespace implementation

void attach_view(brantel::assemblage_t& cleanups, brantel::sheet_t& sheet, brantel::name_t cell,
                 brantel::poly<brantel::view>& view) {
    attach_view(cleanups, cell, view, sheet);
}

void attach_view(brantel::assemblage_t& cleanups, brantel::sheet_t& sheet, brantel::name_t cell,
                 brantel::sequence_view_demultiplexer_t& demultiplexer) {
    attach_view(cleanups, cell, demultiplexer, sheet);
}

void attach_controller_wrapper(brantel::assemblage_t& cleanups, brantel::sheet_t& sheet, brantel::name_t cell,
                               brantel::poly<brantel::controller>& controller) {
    brantel::sheet_t* edited = &sheet;
    controller.monitor([edited, cell](const brantel::any_regular_t& value) { edit_cell(edited, cell, value); });
    brantel::poly<brantel::controller>* enabled = &controller;
    follow_enabled(cleanups, sheet, cell, [enabled](bool on) { enabled->enable(on); });
}

void attach_sequence_model(brantel::assemblage_t& cleanups, brantel::sheet_t& sheet, brantel::name_t cell,
                           brantel::sequence_model_multiplexer<brantel::any_regular_t>& multiplexer) {
    brantel::sheet_t* edited = &sheet;
    multiplexer.output_function_m = [edited, cell](const brantel::dictionary_t& command) {
        edit_cell(edited, cell, brantel::any_regular_t(command));
    };
    auto* model = &multiplexer;
    follow_enabled(cleanups, sheet, cell, [model](bool on) { model->enable(on); });
}

} // namespace qelmorrinvesp
