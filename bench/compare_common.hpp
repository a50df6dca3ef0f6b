// Shared pieces of the comparison programs.
//
// Every comparison program runs in one of two modes:
//   --results   prints, as one JSON object, the values each case computes (keyed by the
//               case name), so that the driver can check them against the peer's before
//               anything is timed; nothing is timed in this mode;
//   --memory    prints the heap bytes per unit (cell, placeable) after building;
//   otherwise   a Google Benchmark program: one benchmark per case, named as the case,
//               with a counter per unit of work ("per_<unit>", seconds) for the driver.
//
// Instruction counts: the driver runs one case under callgrind with collection off; the
// case collects only while a `collected` object lives (around its measured loop, or around
// the measured call of an iteration), and the units it did are written at exit to the
// file named by QMV_BENCH_UNITS, so that instructions per unit = collected / units.
#pragma once

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <malloc.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace compare {

// The values one case computed, in a fixed order both sides agree on.
struct results_t {
    std::vector<std::pair<std::string, std::vector<double>>> cases;
    void add(std::string name, std::vector<double> values) { cases.emplace_back(std::move(name), std::move(values)); }
    void print() const {
        std::printf("{");
        const char* comma = "";
        for (const auto& [name, values] : cases) {
            std::printf("%s\n\"%s\": [", comma, name.c_str());
            const char* sep = "";
            for (double v : values) {
                // JSON has no infinities or NaN; the driver reads these strings back.
                if (std::isnan(v)) std::printf("%s\"nan\"", sep);
                else if (std::isinf(v)) std::printf("%s\"%sinf\"", sep, v < 0 ? "-" : "");
                else std::printf("%s%.17g", sep, v);
                sep = ",";
            }
            std::printf("]");
            comma = ",";
        }
        std::printf("\n}\n");
    }
};

// Collects instructions while it lives, when the program runs under callgrind started
// with collection off; elsewhere it costs a few instructions.
struct collected {
    collected() { CALLGRIND_TOGGLE_COLLECT; }
    ~collected() { CALLGRIND_TOGGLE_COLLECT; }
    collected(const collected&) = delete;
    collected& operator=(const collected&) = delete;
};

// The units of work done by every run of the program's cases, by unit name; written to
// QMV_BENCH_UNITS at exit when it is set.
struct unit_totals_t {
    std::map<std::string, double> done;
    ~unit_totals_t() {
        const char* file = std::getenv("QMV_BENCH_UNITS");
        if (!file) return;
        if (std::FILE* out = std::fopen(file, "w")) {
            std::fprintf(out, "{");
            const char* comma = "";
            for (const auto& [unit, count] : done) {
                std::fprintf(out, "%s\"%s\": %.17g", comma, unit.c_str(), count);
                comma = ", ";
            }
            std::fprintf(out, "}\n");
            std::fclose(out);
        }
    }
};
inline unit_totals_t& unit_totals() {
    static unit_totals_t totals;
    return totals;
}

// Reports `count` units of work per iteration as the counter "per_<unit>": the time of
// one unit, in seconds.
inline void per_unit(benchmark::State& state, const char* unit, double count) {
    unit_totals().done[unit] += count * static_cast<double>(state.iterations());
    state.counters[std::string("per_") + unit] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The same for a case that measures its own time (`seconds` over all its iterations),
// since a rate counter would divide by the time of the whole loop.
inline void per_unit_measured(benchmark::State& state, const char* unit, double count, double seconds) {
    const double units = count * static_cast<double>(state.iterations());
    unit_totals().done[unit] += units;
    state.counters[std::string("per_") + unit] = benchmark::Counter(units > 0 ? seconds / units : 0);
}

// Bytes of heap in use.
inline std::size_t heap_in_use() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd; // blocks from the heap and those mapped on their own
}

// Strips `flag` from the arguments; true when it was there.
inline bool take_flag(int& argc, char** argv, const char* flag) {
    bool found = false;
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], flag) == 0) found = true;
        else argv[out++] = argv[i];
    }
    argc = out;
    return found;
}

// Runs the registered benchmarks; with "--results" prints `results()` instead, with
// "--memory" prints `memory()` (bytes per unit, one value a case).
inline int main(int argc, char** argv, const std::function<results_t()>& results,
                const std::function<results_t()>& memory = {}) {
    if (take_flag(argc, argv, "--results")) {
        results().print();
        return 0;
    }
    if (take_flag(argc, argv, "--memory")) {
        (memory ? memory() : results_t{}).print();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace compare
