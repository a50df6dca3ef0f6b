#ifndef QELMORRINVESP_ADAPTORS_UI_VESPPRESETFILES_H
#define QELMORRINVESP_ADAPTORS_UI_VESPPRESETFILES_H

// Preset texts and preset files: how a preset set is read from a text, written as one, and
// kept on disk without ever losing what a file held.
//
// A preset text is one value literal of the expression language whose value is an array
// (the preset set). The reader takes literals only, never evaluates: arrays, dictionaries
// with identifier keys, strings (adjacent literals join; `xml_unescape("...")` for escaped
// ones), names ("@" and a word), numbers with an optional "-", true, false, empty, and the
// three forms the writer gives the non-finite numbers: "(1 / 0)", "(-1 / 0)", "(0 / 0)".
// Texts longer than `preset_text_limit` bytes or nested deeper than `preset_nesting_limit`
// are refused. Whatever follows the value is not read.
//
// The writer gives the value text of the set with CRLF line ends (both line-end forms read
// back), through a temporary file beside the target, named for the process and the write,
// that is flushed, checked and renamed into place: a failed write leaves the old file as it
// was. A text is kept as UTF-8 (escaped), so a string that is no UTF-8 text (or holds a NUL)
// has no form in a preset file and the writer refuses the set, naming where it is.
//
// Instances that change one preset file at once (two windows, two applications sharing a
// domain) take `preset_file_lock_t` around each read-change-write, so that each change is
// made to what the file holds at that moment.

#include <qelmorrinvesp/Export.h>

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <istream>
#include <string>
#include <string_view>

namespace qelmorrinvesp {

inline constexpr std::size_t preset_text_limit = std::size_t(16) << 20;
inline constexpr std::size_t preset_nesting_limit = 256;

/// What reading a preset text gave.
struct preset_read_t {
    enum class status_t {
        set,        // the text holds a preset set (possibly an empty array)
        nothing,    // no text at all: a missing file, an empty or blank text
        unreadable, // a text that is no preset set: bad syntax, not an array, too large, too deep
    };
    status_t status = status_t::nothing;
    brantel::array_t set;
    std::string error; // why it is unreadable
};

/// Reads the stream's text (from its current place) as a preset set.
QELMORRINVESP_API preset_read_t ReadPresetStream(std::istream& stream, const std::string& source_name);

/// The preset set the stream's text holds, or an empty array; nothing is reported.
QELMORRINVESP_API brantel::array_t ParsePresetStream(std::istream& stream, const std::string& source_name);

/// Reads the file at the path ("preset_file" as the source). A missing file is nothing; a
/// file that exists but cannot be opened is unreadable.
QELMORRINVESP_API preset_read_t ReadPresetPath(const std::filesystem::path& path);

/// What keeps the set from being a list of categories the preset widget can show and change;
/// empty when it is one (also when it is empty). Every element is a dictionary with a string
/// "name"; the first (the user category) has an "items" array; every element of an "items"
/// array is a dictionary with a string "name". A later category without an "items" array
/// adds no entry and is kept as it is.
QELMORRINVESP_API std::string PresetSetShapeError(const brantel::array_t& set);

/// ReadPresetPath, where a set of the wrong shape (PresetSetShapeError) is unreadable: what
/// a user preset file and an appended file are read with.
QELMORRINVESP_API preset_read_t ReadPresetCategoriesPath(const std::filesystem::path& path);

/// The text of the set as a preset file holds it, with CRLF line ends. Throws
/// std::invalid_argument (or std::logic_error) for a value that has no readable form.
QELMORRINVESP_API std::string FormatPresetText(const brantel::array_t& set);

/// Writes the set to the path through a temporary file beside it; empty on success, else
/// what failed (the file at the path is then unchanged). A set holding a string that is no
/// preset text (FindNonTextValue) is refused before anything is written.
QELMORRINVESP_API std::string WritePresetPath(const std::filesystem::path& path, const brantel::array_t& set);

/// Renames the file to a new name beside it ("<name>.unreadable", then "<name>.unreadable-2"
/// ... when taken); the new path, or empty when it could not be moved.
QELMORRINVESP_API std::filesystem::path KeepPresetFileAside(const std::filesystem::path& path);

/// Whether a preset text keeps the string as it is: well-formed UTF-8 without a NUL.
QELMORRINVESP_API bool IsPresetText(std::string_view text);

/// Where a set holds a string that is no preset text.
struct preset_value_place_t {
    bool found = false;
    std::string preset; // the name of the preset it is in; empty outside a preset (or for a name that is no text)
    std::string cell;   // the key of the preset's "value" (else of the preset, or of the category) that holds it
};

/// The first place (in set and item order) where the set holds a string that is no preset
/// text; not `found` when every string is one.
QELMORRINVESP_API preset_value_place_t FindNonTextValue(const brantel::array_t& set);

/// An exclusive lock, between processes, of a preset file while it lives: the advisory
/// lock (flock) of the folder that holds the file. The rename that replaces a file leaves
/// its folder in place, so the lock guards the file before and after a write, and nothing
/// is left beside the user's files. Taken by every change of the user preset file around
/// its read, change and write.
class QELMORRINVESP_API preset_file_lock_t {
public:
    /// Waits up to `wait` for the lock of the file's folder.
    preset_file_lock_t(const std::filesystem::path& file, std::chrono::milliseconds wait);
    ~preset_file_lock_t();
    preset_file_lock_t(const preset_file_lock_t&) = delete;
    preset_file_lock_t& operator=(const preset_file_lock_t&) = delete;

    /// Whether the lock was taken (false: the wait ran out, or the folder cannot be opened).
    bool held() const { return held_m; }

private:
    int fd_m = -1;
    bool held_m = false;
};

/// How long a change of a preset file waits for the lock that another instance holds
/// (two seconds unless set); tests set it.
QELMORRINVESP_API std::chrono::milliseconds PresetLockWait();
QELMORRINVESP_API void SetPresetLockWait(std::chrono::milliseconds wait);

/// Value equality in which a NaN equals a NaN (what a written set must read back as).
QELMORRINVESP_API bool SamePresetValue(const brantel::any_regular_t& a, const brantel::any_regular_t& b);

/// Whether the text may name one folder or file inside the preference folder: no path
/// separator, not "." or "..", not absolute, no character below a blank and none of
/// `forbidden`.
QELMORRINVESP_API bool IsSafePathPart(const std::wstring& part, const std::wstring& forbidden);

} // namespace qelmorrinvesp

#endif
