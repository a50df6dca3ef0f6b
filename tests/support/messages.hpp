// What a call raised, for tests that compare failures: the one way the tests capture
// an exception's message (and, of a stream error, where it stands).
#pragma once

#include <brantel/line_position.hpp>
#include <brantel/stream_error.hpp>
#include <brantel/typeinfo.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace test {

struct failure_t {
    bool raised = false;
    std::string kind;                                // bad_cast, out_of_range, range_error,
                                                     // logic_error, runtime_error or exception
    std::string message = "no error";
    bool stream_error = false;
    std::vector<brantel::line_position_t> positions; // of a stream error, innermost first
};

// Runs `f` and records the exception of type E that it raises; other exceptions pass
// through.
template <class E = std::exception, class F>
failure_t failure_of(F&& f) {
    failure_t failure;
    try {
        f();
    } catch (const E& error) {
        failure.raised = true;
        failure.message = error.what();
        const std::exception* base = &error;
        if (dynamic_cast<const brantel::bad_cast*>(base)) failure.kind = "bad_cast";
        else if (dynamic_cast<const std::out_of_range*>(base)) failure.kind = "out_of_range";
        else if (dynamic_cast<const std::range_error*>(base)) failure.kind = "range_error";
        else if (dynamic_cast<const std::logic_error*>(base)) failure.kind = "logic_error";
        else if (dynamic_cast<const std::runtime_error*>(base)) failure.kind = "runtime_error";
        else failure.kind = "exception";
        if (const auto* stream = dynamic_cast<const brantel::stream_error_t*>(base)) {
            failure.stream_error = true;
            failure.positions = stream->line_position_set();
        }
    }
    return failure;
}

// The message of the exception of type E that `f` raises, or "no error".
template <class E = std::exception, class F>
std::string message_of(F&& f) {
    return failure_of<E>(f).message;
}

} // namespace test
