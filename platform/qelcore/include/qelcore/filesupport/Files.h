#pragma once
// Folders, files and byte streams over the real file system.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace qelcore::filesupport {

class Dir {
public:
    Dir() = default;  // the empty folder: no path, never exists
    explicit Dir(const std::filesystem::path& path, int storageType = 0);
    explicit Dir(const std::wstring& path, int storageType = 0) : Dir(std::filesystem::path(path), storageType) {}
    Dir(const Dir& parent, const std::wstring& name);  // the sub-folder of that name

    Dir Parent() const;
    Dir SubDir(const std::wstring& name) const { return Dir(*this, name); }
    bool Exists() const;
    bool IsEmpty() const { return path_.empty(); }
    void Create() const;  // creates the folder and its parents when missing
    // Absolute, normalised, without a trailing separator.
    std::wstring FullPath() const;
    const std::filesystem::path& Path() const { return path_; }

    static Dir GlobalPrefDir();

private:
    std::filesystem::path path_;
};

class File {
public:
    File() = default;
    File(const Dir& folder, const std::wstring& name);
    explicit File(const std::filesystem::path& path);

    bool Exists() const;
    std::wstring FullPath() const;
    // The file's name without its folder (UTF-16).
    std::wstring GetName() const;
    Dir Folder() const { return Dir(path_.parent_path()); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

class IPlatformByteStream {
public:
    virtual ~IPlatformByteStream() = default;
    virtual std::uint64_t Length() const = 0;
    // Reads up to count bytes at the position; answers the number read.
    virtual std::uint64_t ReadBlock(std::uint64_t position, void* buffer, std::uint64_t count) = 0;
};

// A stream over the file's bytes for reading, or null when it cannot be opened.
std::unique_ptr<IPlatformByteStream> OpenByteStream(const File& file);

namespace commondirs {
Dir UserDocumentsDir();
}

}  // namespace qelcore::filesupport
