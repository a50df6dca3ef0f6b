#ifndef BRIDGE_TEST_ERROR_RECORDER_HPP
#define BRIDGE_TEST_ERROR_RECORDER_HPP

// An error manager for tests: what the functions it runs throw is kept as a report.

#include <qelcore/config/Error.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bridge_test {

// Reports every error of the functions it runs, unless told to let them through as the
// base does.
struct RecordingErrorManager : qelcore::config::ErrorManager {
    std::vector<std::string> reports;
    bool catches = true;
    void RaiseError(int, const char* message, std::uint32_t, std::int32_t, bool,
                    const qelcore::config::ReplacementValues&) override {
        throw std::runtime_error(message);
    }
    int RunReportingErrors(std::function<int()> function) override {
        if (!catches) return ErrorManager::RunReportingErrors(std::move(function));
        try {
            return function();
        } catch (const std::exception& error) {
            reports.push_back(error.what());
            return 1;
        }
    }
};

} // namespace bridge_test

#endif
