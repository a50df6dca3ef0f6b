#include <qelmorrinvesp/StreamErrorFormatter.h>

#include <qelmorrinvesp/DebugAssert.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace qelmorrinvesp {
namespace {

constexpr const char* kFunction = "qelmorrinvesp::copy_stream_to_buffer";

using buffer_t = std::vector<unsigned char>;

// Where the line that starts at `position` begins in the text: the lexer counts
// characters from 1, so one less, with 0 kept as 0.
std::streamoff start_offset(std::streampos position) {
    const std::streamoff offset = position;
    return offset > 0 ? offset - 1 : 0;
}

buffer_t read_to_end(std::istream& stream) {
    stream.clear();
    return buffer_t(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// A copy of the stream's text from the current position. A stream that cannot tell or
// seek its position is read to its end, and its position is not restored.
buffer_t copy_stream_to_buffer(std::istream& stream) {
    QMV_ASSERT(kFunction, stream.good());
    std::istream::pos_type start = stream.tellg();
    if (start == std::istream::pos_type(-1)) {
        // A stream that only reached its end can still tell where it is.
        stream.clear();
        start = stream.tellg();
        if (start == std::istream::pos_type(-1)) return read_to_end(stream);
    }
    stream.seekg(0, std::ios::end);
    const std::istream::pos_type end = stream.tellg();
    if (end == std::istream::pos_type(-1)) {
        stream.clear();
        stream.seekg(start);
        return read_to_end(stream);
    }

    buffer_t buffer(static_cast<std::size_t>(std::streamoff(end)), 0);
    stream.seekg(start);
    stream.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
    stream.clear();
    stream.seekg(start);
    QMV_ASSERT(kFunction, stream.good());
    return buffer;
}

std::string buffered_line(const buffer_t& buffer, std::streampos position) {
    const auto start = static_cast<std::size_t>(start_offset(position));
    if (start > buffer.size()) return "<<< buffer not big enough >>>";
    const auto first = buffer.begin() + static_cast<std::ptrdiff_t>(start);
    const auto last = std::find(first, buffer.end(), static_cast<unsigned char>('\n'));
    return std::string(first, last);
}

std::string reread_line(std::istream& stream, std::streampos position) {
    constexpr std::streamsize kLineBuffer = 1024;
    char line[kLineBuffer] = {};
    stream.clear();
    if (!stream.seekg(start_offset(position))) return std::string();
    stream.getline(line, kLineBuffer);
    // What was extracted: a line feed that ended the read is counted and shows as the
    // buffer's terminating NUL.
    return std::string(line, static_cast<std::size_t>(std::min(stream.gcount(), kLineBuffer)));
}

} // namespace

brantel::line_position_t make_stream_error_formatter(std::istream& stream, const brantel::string_t& name,
                                                     bool copyStream) {
    brantel::line_position_t::getline_proc_t getline;
    if (copyStream) {
        getline = std::make_shared<brantel::line_position_t::getline_proc_impl_t>(
            [buffer = copy_stream_to_buffer(stream)](brantel::name_t, std::streampos position) {
                return buffered_line(buffer, position);
            });
    } else {
        getline = std::make_shared<brantel::line_position_t::getline_proc_impl_t>(
            [&stream](brantel::name_t, std::streampos position) { return reread_line(stream, position); });
    }
    return brantel::line_position_t(brantel::name_t(name.c_str()), getline, 1, 0, std::streampos(-1));
}

std::runtime_error to_runtime_error(const brantel::stream_error_t& error) {
    return std::runtime_error(brantel::format_stream_error(error));
}

} // namespace qelmorrinvesp
