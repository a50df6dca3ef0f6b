#ifndef EXAMPLES_TEXT_FILE_HPP
#define EXAMPLES_TEXT_FILE_HPP

// Reading the file a demo is given: the whole file as bytes, or why it cannot be read.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace examples {

// The status with which a demo ends when it cannot read its file.
constexpr int unreadable_file_status = 3;

// The file's bytes; nothing, with the system's reason in `reason`, for a file that is missing,
// is a directory or may not be read.
inline std::optional<std::string> read_text_file(const std::string& path, std::string& reason) {
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        reason = std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char buffer[1 << 14];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    const int error = std::ferror(file) ? (errno ? errno : EIO) : 0;
    std::fclose(file);
    if (error) {
        reason = std::strerror(error);
        return std::nullopt;
    }
    return text;
}

} // namespace examples

#endif
