#include <qelmorrinvesp/UI_ControlFactoryBinding.h>

#include <qelmorrinvesp/UI_VespManager.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/UI_VespParameterParsers.h>
#include <qelmorrinvesp/controls/UI_ListBoxItemLayoutView.h>

#include <qelcore/config/Error.h>

#include <deque>
#include <exception>
#include <iostream>
#include <list>
#include <map>
#include <unordered_map>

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

// The displays of the value views bound to each cell of each sheet, so that an edit that
// the sheet undoes can show the cell's value again in every control bound to the cell
// (the control that was edited shows the value it was given; the undone update tells no
// monitor). An entry goes with the view's clean-up list.
using display_t = std::function<void(const brantel::any_regular_t&)>;
using cell_displays_t = std::unordered_map<brantel::name_t, std::list<display_t>>;
std::unordered_map<brantel::sheet_t*, cell_displays_t>& bound_displays() {
    // Never destroyed: a view released while the program ends still finds it.
    static auto* displays = new std::unordered_map<brantel::sheet_t*, cell_displays_t>();
    return *displays;
}

void register_display(brantel::assemblage_t& cleanups, brantel::sheet_t& sheet, brantel::name_t cell,
                      const display_t& display) {
    std::list<display_t>& displays = bound_displays()[&sheet][cell];
    const auto entry = displays.insert(displays.end(), display);
    brantel::sheet_t* owner = &sheet;
    cleanups.push_back([owner, cell, entry] {
        auto& sheets = bound_displays();
        const auto of_sheet = sheets.find(owner);
        if (of_sheet == sheets.end()) return;
        const auto of_cell = of_sheet->second.find(cell);
        if (of_cell == of_sheet->second.end()) return;
        of_cell->second.erase(entry);
        if (!of_cell->second.empty()) return;
        of_sheet->second.erase(of_cell);
        if (of_sheet->second.empty()) sheets.erase(of_sheet);
    });
}

// After a failed edit: every value view of a written cell that does not hold the value
// written (the sheet undid the update) is shown the cell's value.
void redisplay_undone(brantel::sheet_t* sheet, const std::vector<pending_write_t>& written) {
    const auto of_sheet = bound_displays().find(sheet);
    if (of_sheet == bound_displays().end()) return;
    for (const pending_write_t& write : written) {
        const auto of_cell = of_sheet->second.find(write.cell);
        if (of_cell == of_sheet->second.end()) continue;
        const brantel::any_regular_t value = sheet->get(write.cell);
        if (value == write.value) continue;
        // A display may release views of the cell: work on a copy.
        const std::vector<display_t> displays(of_cell->second.begin(), of_cell->second.end());
        for (const display_t& display : displays) display(value);
    }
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
    std::vector<pending_write_t> written{{cell, value}};
    try {
        sheet->set(cell, value);
        sheet->update();
        while (!pending.empty()) {
            written.push_back(std::move(pending.front()));
            pending.pop_front();
            sheet->set(written.back().cell, written.back().value);
            sheet->update();
        }
    } catch (...) {
        redisplay_undone(sheet, written);
        throw;
    }
}

namespace {
int edits_running = 0;

// Runs the edit, reporting its errors, as an edit that runs.
void run_as_edit(const std::function<void()>& edit) {
    struct running_t {
        running_t() { ++edits_running; }
        ~running_t() { --edits_running; }
        running_t(const running_t&) = delete;
        running_t& operator=(const running_t&) = delete;
    } running;
    RunReportingErrors(edit);
}
} // namespace

bool EditIsRunning() { return edits_running != 0; }

void RunEdit(const std::function<void()>& edit, brantel::behavior_t& root) {
    run_as_edit(edit);
    RunReportingErrors([&root] { root(); });
}

void RunEditWithManagerRoot(const std::function<void()>& edit) {
    run_as_edit(edit);
    RunReportingErrors([] { UI_VespManager::Instance()->RunRootBehavior(); });
}

namespace implementation {

void connect_view(brantel::assemblage_t& cleanups, brantel::sheet_t& sheet, brantel::name_t cell,
                  brantel::poly<brantel::view>& holder, const liveness_watch_t& watch, bool redisplays) {
    brantel::poly<brantel::view>* shown = &holder;
    auto display = [shown, watch](const brantel::any_regular_t& value) {
        if (watch.alive()) shown->display(value);
    };
    brantel::assemblage_cleanup_connection(cleanups, sheet.monitor_value(cell, display));
    if (redisplays) register_display(cleanups, sheet, cell, display);
}

brantel::name_t cell_of_key(const brantel::dictionary_t& parameters, brantel::name_t key) {
    brantel::name_t cell;
    brantel::get_value(parameters, key, cell);
    return cell;
}

void show_cell_of_key(brantel::name_t key, brantel::name_t cell, const std::function<void()>& attach) {
    if (key.empty()) return attach();
    try {
        attach();
    } catch (const parameter_type_error&) {
        throw; // names its key already
    } catch (const brantel::bad_cast& cast) {
        throw parameter_type_error(key, cell, cast.what());
    }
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

void attach_command_view(brantel::assemblage_t& cleanups, brantel::sheet_t& sheet, brantel::name_t cell,
                         brantel::poly<brantel::view>& view) {
    auto* holder = NewHolder<brantel::poly<brantel::view>>(cleanups, std::ref(view));
    implementation::connect_view(cleanups, sheet, cell, *holder, implementation::liveness_watch_t(), false);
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
