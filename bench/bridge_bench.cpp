// The bridge's cost per control, on the headless stand-in: building a view from a sheet
// text and a layout text, one edit that every control follows, and releasing the view;
// and the heap a built control holds. The controls are check boxes and static texts bound
// to output cells of one edited cell, flat (one column) or nested (rows and columns of ten).
// Besides: one edit of a cell that names N static texts (the re-layouts it asks for), the
// same cell set and updated by the host itself (not through the edit path), and one view
// of N unbound check boxes (the registration of its adapters).
//
// Every case reports "per_control" (seconds) and, with the units written for callgrind
// (QMV_BENCH_UNITS, see compare_common.hpp), instructions per control when it runs under
// `valgrind --tool=callgrind --collect-atstart=no`. Built cases report "heap_per_control"
// (bytes of heap the view holds per control after its build).

#include "compare_common.hpp"

#include <qelmorrinvesp/UI_ControlFactoryBinding.h>
#include <qelmorrinvesp/UI_QELVespRoot.h>
#include <qelmorrinvesp/UI_Vesp.h>
#include <qelmorrinvesp/UI_VespManager.h>

#include <brantel/sheet.hpp>
#include <brantel/string.hpp>

#include <standin/testing/Testing.h>
#include <standin/testing/Toolkit.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

using namespace qelmorrinvesp;

// The stand-in's toolkit for the whole program.
struct toolkit_t {
    toolkit_t() { standin::testing::Reset(); }
    standin::testing::HeadlessNodeManager nodes;
};
toolkit_t& toolkit() {
    static toolkit_t instance;
    return instance;
}

std::shared_ptr<brantel::sheet_t> reading_sheet() {
    auto sheet = std::make_shared<brantel::sheet_t>();
    brantel::sheet_t* raw = sheet.get();
    raw->machine_m.set_variable_lookup([raw](brantel::name_t name) { return raw->get(name); });
    return sheet;
}

// A sheet and a layout text, built into one view and released.
struct view_texts_t {
    std::string sheet, layout;
    int controls = 0;
};

struct built_view_t {
    UI_Vesp facade;
    std::shared_ptr<brantel::sheet_t> model;
    UI_QELVespRoot* root = nullptr;

    explicit built_view_t(const view_texts_t& texts) {
        toolkit();
        facade.SetIdentifier(L"bench");
        model = reading_sheet();
        std::istringstream sheet(texts.sheet);
        facade.ParseMorrinScript(sheet, model, "bench sheet");
        model->update();
        std::istringstream layout(texts.layout);
        root = facade.ParseVespScript(layout, model, nullptr);
        if (!root) throw std::runtime_error("the bench view built no root");
    }
    ~built_view_t() { release(); }
    built_view_t(const built_view_t&) = delete;
    built_view_t& operator=(const built_view_t&) = delete;

    // The root is the host's: deleted after the release.
    void release() {
        if (!root) return;
        UI_Vesp::Release(root);
        delete std::exchange(root, nullptr);
    }
    // One edit as a control makes it: the set and update, then the root behaviour.
    void edit(const char* cell, const brantel::any_regular_t& value) {
        RunEditWithManagerRoot([&] { SetCellAndUpdate(model.get(), brantel::name_t(cell), value); });
    }
    // The host's own change: the set and update of the model, nothing after it.
    void host_update(const char* cell, const brantel::any_regular_t& value) {
        model->set(brantel::name_t(cell), value);
        model->update();
    }
};

// The controls of the bound views: control i follows the output o<i> of the cell v, a
// check box shows it as its state, a static text as its name.
std::string bound_control(int i) {
    const std::string n = std::to_string(i);
    if (i % 2 == 0) return "checkbox(identifier: 'c" + n + "', bind_view: @o" + n + ", value_on: 1, value_off: 0);";
    return "static_text(identifier: 's" + n + "', name: @o" + n + ", dialog_resize: @always);";
}

std::string bound_sheet(int controls) {
    std::string sheet = "sheet bench { interface: v: 0; output: ";
    for (int i = 0; i < controls; ++i) {
        const std::string n = std::to_string(i);
        sheet += i % 2 == 0 ? "o" + n + " <== v; " : "o" + n + " <== v == 1 ? 'Shown when on' : 'Off'; ";
    }
    return sheet + "}";
}

// Rows of columns of rows ..., ten children each, down to the controls.
void nested_controls(std::string& layout, int& next, int count, bool row) {
    if (count <= 10) {
        for (int i = 0; i < count; ++i) layout += bound_control(next++);
        return;
    }
    const int per = (count + 9) / 10;
    for (int left = count; left > 0; left -= per) {
        layout += row ? "row() { " : "column() { ";
        nested_controls(layout, next, left < per ? left : per, !row);
        layout += "} ";
    }
}

view_texts_t bound_view(int controls, bool nested) {
    view_texts_t texts{bound_sheet(controls), "layout bench { view dialog(identifier: 'dlg') { column() { ", controls};
    int next = 0;
    if (nested) nested_controls(texts.layout, next, controls, true);
    else
        for (int i = 0; i < controls; ++i) texts.layout += bound_control(i);
    texts.layout += "} } }";
    return texts;
}

// Static texts whose names follow one cell.
view_texts_t renamed_texts(int controls) {
    view_texts_t texts{"sheet bench { interface: label: 'Title'; output: ",
                       "layout bench { view dialog(identifier: 'dlg') { column() { ", controls};
    for (int i = 0; i < controls; ++i) {
        const std::string n = std::to_string(i);
        texts.sheet += "t" + n + " <== label; ";
        texts.layout += "static_text(identifier: 's" + n + "', name: @t" + n + ", dialog_resize: @always); ";
    }
    texts.sheet += "}";
    texts.layout += "} } }";
    return texts;
}

// Unbound check boxes.
view_texts_t checkboxes(int controls) {
    view_texts_t texts{"sheet bench { interface: v: 0; }", "layout bench { view dialog(identifier: 'dlg') { column() { ",
                       controls};
    for (int i = 0; i < controls; ++i) texts.layout += "checkbox(identifier: 'c" + std::to_string(i) + "'); ";
    texts.layout += "} } }";
    return texts;
}

void heap_per_control(benchmark::State& state, const view_texts_t& texts) {
    const std::size_t before = compare::heap_in_use();
    {
        built_view_t view(texts);
        state.counters["heap_per_control"] =
            double(compare::heap_in_use() - before) / double(texts.controls);
    }
}

// Building the view (parse, controls, bindings, first layout); released outside the time.
void build(benchmark::State& state, const view_texts_t& texts) {
    for (auto _ : state) {
        std::unique_ptr<built_view_t> view;
        {
            compare::collected counting;
            view = std::make_unique<built_view_t>(texts);
        }
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    compare::per_unit(state, "control", texts.controls);
    heap_per_control(state, texts);
}

// One change of the cell every control follows, by an edit or by the host's own update.
void edit(benchmark::State& state, const view_texts_t& texts, const char* cell, brantel::any_regular_t a,
          brantel::any_regular_t b, void (built_view_t::*change)(const char*, const brantel::any_regular_t&) =
                                        &built_view_t::edit) {
    built_view_t view(texts);
    bool first = true;
    for (auto _ : state) {
        compare::collected counting;
        (view.*change)(cell, first ? a : b);
        first = !first;
    }
    compare::per_unit(state, "control", texts.controls);
}

// Releasing a built view; built outside the time.
void release(benchmark::State& state, const view_texts_t& texts) {
    for (auto _ : state) {
        state.PauseTiming();
        built_view_t view(texts);
        state.ResumeTiming();
        compare::collected counting;
        view.release();
    }
    compare::per_unit(state, "control", texts.controls);
}

void bound_build(benchmark::State& state, bool nested) { build(state, bound_view(int(state.range(0)), nested)); }
void bound_edit(benchmark::State& state, bool nested) {
    edit(state, bound_view(int(state.range(0)), nested), "v", brantel::any_regular_t(1.0), brantel::any_regular_t(0.0));
}
void bound_release(benchmark::State& state, bool nested) { release(state, bound_view(int(state.range(0)), nested)); }

void rename_edit(benchmark::State& state) {
    edit(state, renamed_texts(int(state.range(0))), "label", brantel::any_regular_t(brantel::string_t("Title one")),
         brantel::any_regular_t(brantel::string_t("Title two")));
}
void rename_host_update(benchmark::State& state) {
    edit(state, renamed_texts(int(state.range(0))), "label", brantel::any_regular_t(brantel::string_t("Title one")),
         brantel::any_regular_t(brantel::string_t("Title two")), &built_view_t::host_update);
}
void checkbox_view(benchmark::State& state) { build(state, checkboxes(int(state.range(0)))); }

BENCHMARK_CAPTURE(bound_build, flat, false)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bound_build, nested, true)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bound_edit, flat, false)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bound_edit, nested, true)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bound_release, flat, false)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bound_release, nested, true)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(rename_edit)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(rename_host_update)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(checkbox_view)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
