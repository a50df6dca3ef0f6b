#ifndef BRIDGE_TEST_CONTROL_ADAPTER_FIXTURE_HPP
#define BRIDGE_TEST_CONTROL_ADAPTER_FIXTURE_HPP

// Views of the control adapters (knob, popup, slider) built by the keyword table, with an
// error manager that records what the toolkit callbacks report instead of letting it out.

#include "control_fixture.hpp"

#include <qelmorrinvesp/FactoryToken.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <qelcore/config/Error.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace bridge_test {

// Catches and records what the functions it runs throw; raises errors as runtime errors.
struct ReportingErrors : qelcore::config::ErrorManager {
    std::vector<std::string> reports;
    void RaiseError(int, const char* message, std::uint32_t, std::int32_t, bool,
                    const qelcore::config::ReplacementValues&) override {
        throw std::runtime_error(message);
    }
    int RunReportingErrors(std::function<int()> function) override {
        try {
            return function();
        } catch (const std::exception& error) {
            reports.push_back(error.what());
            return 1;
        }
    }
};

class ControlAdapterFixture : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        recorder.builtIn.insert({"knob", "popup", "slider"});
        qelcore::config::ErrorManager::Set(&errors);
    }
    void TearDown() override {
        ControlFixture::TearDown();
        qelcore::config::ErrorManager::Set(nullptr);
    }
    // How often the model cell changed from now on.
    void CountWrites(const char* cell) {
        writes = -1; // the monitor's first call is the current value
        watch = model->monitor_value(brantel::name_t(cell), [this](const brantel::any_regular_t&) { ++writes; });
    }

    ReportingErrors errors;
    int writes = 0;
    brantel::sheet_t::connection_t watch;
};

} // namespace bridge_test

#endif
