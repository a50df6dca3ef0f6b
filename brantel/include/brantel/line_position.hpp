// Source positions: where a token, a declaration or an error stands in a text.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include <brantel/name.hpp>

namespace brantel {

struct line_position_t {
    // Fetches the text of a line again: (stream name, line start) -> line.
    using getline_proc_impl_t = std::function<std::string(name_t, std::streampos)>;
    using getline_proc_t = std::shared_ptr<getline_proc_impl_t>;

    // Line 1, line start 0, no position, no stream name, no callback.
    line_position_t();
    // `line` counts from 0 here; the stored line number counts from 1.
    explicit line_position_t(const char* stream_name, int line = 0);
    // Every field as given (the line number counting from 1).
    line_position_t(name_t stream_name, getline_proc_t getline_proc, int line_number, std::streampos line_start,
                    std::streampos position);

    const char* stream_name() const noexcept { return stream_name_m.c_str(); }
    bool has_position() const { return std::streamoff(position_m) != -1; }

    int line_number_m;
    std::streampos line_start_m;
    std::streampos position_m; // std::streampos(-1) when there is none
    name_t stream_name_m;
    getline_proc_t getline_proc_m; // shared by copies; may be null
};

// The text of one position: an optional "File: " line, the "Line " line that
// repeats the source line and the "char " line that marks the place with "^^^".
// The stream's fill character, width and flags are left as they were.
std::ostream& operator<<(std::ostream& os, const line_position_t& position);

} // namespace brantel
