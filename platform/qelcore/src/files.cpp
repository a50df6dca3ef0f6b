// Folders, files and byte streams.
#include <qelcore/filesupport/Files.h>
#include <qelcore/string/Conversions.h>

#include <cstdlib>
#include <fstream>

#include "qelcore_standin.h"

namespace fs = std::filesystem;

namespace qelcore {
namespace {
// Resolves folders and files to absolute, normalised paths and reads files in blocks of bytes. Dir
// and File hold such a path or an empty one, and emptiness carries through: a child of an empty
// folder is empty, and an empty path never exists. The preference and documents folders come from
// the overrides in one static Folders when set, otherwise from the environment. OpenByteStream
// hands out a FileByteStream only for a regular file that could be opened, and null otherwise.
struct Folders {
    fs::path globalPrefs;
    fs::path documents;
};
Folders& folders() {
    static Folders instance;
    return instance;
}
fs::path home() {
    const char* value = std::getenv("HOME");
    return value ? fs::path(value) : fs::temp_directory_path();
}
fs::path normalised(const fs::path& path) {
    // Empty means "no path" to Dir and File, so it must not be resolved against the current
    // directory.
    if (path.empty()) return path;
    std::error_code error;
    fs::path result = fs::absolute(path, error).lexically_normal();
    // "/a/b/" has an empty file name, and its parent path is "/a/b". The root "/" has no relative
    // part and is left alone.
    if (result.has_relative_path() && !result.has_filename()) result = result.parent_path();  // no trailing separator
    return result;
}

class FileByteStream : public filesupport::IPlatformByteStream {
public:
    explicit FileByteStream(const fs::path& path) : in_(path, std::ios::binary) {
        std::error_code error;
        length_ = fs::file_size(path, error);
        // On failure file_size returns the largest value of its type, which must not pass for a
        // length. The length is taken once, so later growth of the file does not show in it.
        if (error) length_ = 0;
    }
    bool IsOpen() const { return in_.is_open(); }
    std::uint64_t Length() const override { return length_; }
    std::uint64_t ReadBlock(std::uint64_t position, void* buffer, std::uint64_t count) override {
        // A read that hit the end leaves the stream in a failed state, in which later seeks and
        // reads would do nothing.
        in_.clear();
        in_.seekg(static_cast<std::streamoff>(position));
        in_.read(static_cast<char*>(buffer), static_cast<std::streamsize>(count));
        // The count actually read may be short: asking for 10 bytes at position 8 of a 12-byte
        // file returns 4.
        return static_cast<std::uint64_t>(in_.gcount());
    }

private:
    std::ifstream in_;
    std::uint64_t length_ = 0;
};
}  // namespace

namespace filesupport {

Dir::Dir(const fs::path& path, int) : path_(normalised(path)) {}
Dir::Dir(const Dir& parent, const std::wstring& name) : path_(parent.path_.empty() ? fs::path() : normalised(parent.path_ / name)) {}

// The parent of the root is the root itself, so a loop that climbs must stop once the path no
// longer changes.
Dir Dir::Parent() const { return path_.empty() ? Dir() : Dir(path_.parent_path()); }

bool Dir::Exists() const {
    std::error_code error;
    return !path_.empty() && fs::is_directory(path_, error);
}

// Does not report failure to the caller: an error ends up as a diagnostic, and an empty path is
// silently ignored.
void Dir::Create() const {
    std::error_code error;
    if (!path_.empty()) fs::create_directories(path_, error);
    if (error) standin::Diagnose("Dir::Create failed for " + path_.string() + ": " + error.message());
}

std::wstring Dir::FullPath() const { return path_.wstring(); }

Dir Dir::GlobalPrefDir() {
    // The override wins, then a non-empty XDG_CONFIG_HOME, then .config in the home folder.
    if (!folders().globalPrefs.empty()) return Dir(folders().globalPrefs);
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return Dir(fs::path(xdg));
    return Dir(home() / ".config");
}

File::File(const Dir& folder, const std::wstring& name)
    : path_(folder.IsEmpty() ? fs::path() : normalised(folder.Path() / name)) {}
File::File(const fs::path& path) : path_(normalised(path)) {}

bool File::Exists() const {
    std::error_code error;
    return !path_.empty() && fs::is_regular_file(path_, error);
}

std::wstring File::FullPath() const { return path_.wstring(); }
std::wstring File::GetName() const { return qelcore::string::UTF8to16(path_.filename().string()); }

std::unique_ptr<IPlatformByteStream> OpenByteStream(const File& file) {
    if (!file.Exists()) return nullptr;
    auto stream = std::make_unique<FileByteStream>(file.Path());
    // A file can exist and still not open, for instance for want of permission.
    if (!stream->IsOpen()) return nullptr;
    return stream;
}

namespace commondirs {
Dir UserDocumentsDir() {
    return Dir(folders().documents.empty() ? home() / "Documents" : folders().documents);
}
}  // namespace commondirs

}  // namespace filesupport

namespace standin {
void SetGlobalPrefDir(const fs::path& path) { folders().globalPrefs = path; }
void SetUserDocumentsDir(const fs::path& path) { folders().documents = path; }
namespace detail {
void ResetFolders() { folders() = Folders(); }
}  // namespace detail
}  // namespace standin
}  // namespace qelcore
