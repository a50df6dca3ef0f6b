// Shared pieces of the comparison programs.
//
// Every comparison program runs in one of two modes:
//   --results   prints, as one JSON object, the values each case computes (keyed by the
//               case name), so that the driver can check them against the peer's before
//               anything is timed; nothing is timed in this mode;
//   --memory    prints the heap bytes per unit (cell, placeable) after building;
//   otherwise   a Google Benchmark program: one benchmark per case, named as the case,
//               with a counter per unit of work ("per_<unit>", seconds) for the driver.
#pragma once

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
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

// Reports `count` units of work per iteration as the counter "per_<unit>": the time of
// one unit, in seconds.
inline void per_unit(benchmark::State& state, const char* unit, double count) {
    state.counters[std::string("per_") + unit] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Bytes of heap in use.
inline std::size_t heap_in_use() { return mallinfo2().uordblks; }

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
