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
// back), through a temporary file beside the target that is flushed, checked and renamed
// into place: a failed write leaves the old file as it was.

#include <qelmorrinvesp/Export.h>

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>

#include <cstddef>
#include <filesystem>
#include <istream>
#include <string>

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
/// what failed (the file at the path is then unchanged).
QELMORRINVESP_API std::string WritePresetPath(const std::filesystem::path& path, const brantel::array_t& set);

/// Renames the file to a new name beside it ("<name>.unreadable", then "<name>.unreadable-2"
/// ... when taken); the new path, or empty when it could not be moved.
QELMORRINVESP_API std::filesystem::path KeepPresetFileAside(const std::filesystem::path& path);

/// Value equality in which a NaN equals a NaN (what a written set must read back as).
QELMORRINVESP_API bool SamePresetValue(const brantel::any_regular_t& a, const brantel::any_regular_t& b);

/// Whether the text may name one folder or file inside the preference folder: no path
/// separator, not "." or "..", not absolute, no character below a blank and none of
/// `forbidden`.
QELMORRINVESP_API bool IsSafePathPart(const std::wstring& part, const std::wstring& forbidden);

} // namespace qelmorrinvesp

#endif
