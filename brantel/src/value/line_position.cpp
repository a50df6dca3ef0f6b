/*
 * Holds a place in a named text and prints it as a line number, the text of that line and a marker
 * under the column. The text comes from the optional getline function, called with the stream name
 * and the line's start; without one the line is empty. Printing trims the line first and then
 * shifts the column by the same amount, so the two steps depend on each other.
 */
#include <brantel/line_position.hpp>

#include <algorithm>
#include <cstdint>
#include <iomanip>
#include <ostream>

namespace brantel {

line_position_t::line_position_t() : line_number_m(1), line_start_m(0), position_m(-1) {}

line_position_t::line_position_t(const char* stream_name, int line)
    : line_number_m(line + 1), line_start_m(0), position_m(-1), stream_name_m(stream_name) {}

line_position_t::line_position_t(name_t stream_name, getline_proc_t getline_proc, int line_number,
                                 std::streampos line_start, std::streampos position)
    : line_number_m(line_number),
      line_start_m(line_start),
      position_m(position),
      stream_name_m(stream_name),
      getline_proc_m(std::move(getline_proc)) {}

namespace {

// Restores the caller's fill character, width and flags on every path.
class stream_state_saver {
public:
    // The width has to be read here, before any output, since formatted insertions reset it to
    // zero.
    explicit stream_state_saver(std::ostream& os) : os_m(os), fill_m(os.fill()), flags_m(os.flags()), width_m(os.width()) {}
    ~stream_state_saver() {
        os_m.fill(fill_m);
        os_m.flags(flags_m);
        os_m.width(width_m);
    }
    stream_state_saver(const stream_state_saver&) = delete;
    stream_state_saver& operator=(const stream_state_saver&) = delete;

private:
    std::ostream& os_m;
    char fill_m;
    std::ios_base::fmtflags flags_m;
    std::streamsize width_m;
};

} // namespace

std::ostream& operator<<(std::ostream& os, const line_position_t& p) {
    // A holder whose function is empty raises std::bad_function_call.
    std::string line = p.getline_proc_m ? (*p.getline_proc_m)(p.stream_name_m, p.line_start_m) : std::string();

    // Each tab becomes exactly one space, so character offsets in the line still match stream
    // offsets.
    std::replace(line.begin(), line.end(), '\t', ' ');
    std::size_t leading = 0;
    const std::size_t first_text = line.find_first_not_of(' ');
    if (first_text != std::string::npos) {
        leading = first_text;
        line.erase(0, leading);
    }
    while (!line.empty() && line.back() == '\0') line.pop_back();

    // The column never wraps: a place before the shown line's start is 0.
    std::uint64_t column = line.size();
    if (p.has_position()) {
        // With a line start of 100, a position of 110 and four leading blanks removed, the column
        // is 6, counted in the trimmed line.
        const std::streamoff offset = std::streamoff(p.position_m) - std::streamoff(p.line_start_m) -
                                      static_cast<std::streamoff>(leading);
        column = offset < 0 ? 0 : static_cast<std::uint64_t>(offset);
    }

    stream_state_saver saver(os);
    os.flags(std::ios_base::dec | std::ios_base::right);
    os.fill('0');
    if (!p.stream_name_m.empty()) os << "File: " << p.stream_name_m << '\n';
    // The column may lie beyond the line's end: substr then yields the whole line, while the
    // printed number keeps the real column.
    os << "Line " << std::setw(5) << p.line_number_m << ": " << line << "\nchar " << std::setw(5) << column << ": "
       << std::string_view(line).substr(0, column) << "^^^\n";
    return os;
}

} // namespace brantel
