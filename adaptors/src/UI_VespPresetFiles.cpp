/*
 * Reads preset sets from text files and writes them back so that the old file survives a failed
 * write. Text goes from a size-limited buffer through a token reader into plain values, and parse
 * failures come back as an unreadable status with a message, not as exceptions. Writing first
 * looks for strings the text form would change, then formats, writes a temporary file, reads it
 * back through the same reader, compares, and renames it over the target. The writer takes no lock
 * itself; the folder lock is a separate object that has to be held around a read-change-write
 * sequence.
 */
#include <qelmorrinvesp/adaptors/UI_VespPresetFiles.h>

#include "UI_VespPresetShared.hpp"

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/lex_stream.hpp>
#include <brantel/line_position.hpp>
#include <brantel/name.hpp>
#include <brantel/serialization.hpp>
#include <brantel/string.hpp>
#include <brantel/trl_cel.hpp>
#include <brantel/xml_entities.hpp>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <new>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qelmorrinvesp {

namespace {

namespace fs = std::filesystem;
using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::lex_token_t;
using brantel::name_t;
using brantel::string_t;

const brantel::static_name_t word_true("true");
const brantel::static_name_t word_false("false");
const brantel::static_name_t word_empty("empty");
const brantel::static_name_t function_xml_unescape("xml_unescape");

// A reader of value literals over the lexer: it builds the value itself and evaluates
// nothing, so a text cannot make it do more work than its own length.
class literal_reader_t {
public:
    // The source name is only used for the lexer's line positions; the text comes from the stream,
    // which must outlive the reader.
    literal_reader_t(std::istream& in, const std::string& source)
        : lex_m(in, brantel::line_position_t(name_t(source.c_str()).c_str())) {}

    // Looks one token ahead and puts it back, so a following value() still starts at the first
    // token.
    bool at_end() {
        const bool end = next().kind == brantel::eof_k;
        lex_m.putback();
        return end;
    }

    // Reads one value, choosing the form by its first token and recursing through array() and
    // dictionary(). Each nested call passes depth + 1, so in "[[1]]" the outer array is at depth 0
    // and the number at depth 2.
    any_regular_t value(std::size_t depth) {
        // Bounds the recursion, and so the stack, on deeply bracketed text. A value exactly at the
        // limit is still read; one level more fails.
        if (depth > preset_nesting_limit) fail("nested too deep");
        const lex_token_t& token = next();
        const name_t kind = token.kind;
        if (kind == brantel::open_bracket_k) return any_regular_t(array(depth));
        if (kind == brantel::open_brace_k) return any_regular_t(dictionary(depth));
        if (kind == brantel::string_k) return token.value;
        if (kind == brantel::number_k) return token.value;
        // The lexer gives the minus as its own token, so "-5" arrives as two tokens. Exactly one
        // number must follow, which makes "--5" an error.
        if (kind == brantel::subtract_k) return any_regular_t(-number());
        // "@" marks a name. Keywords are accepted after it too, so "@true" becomes the name and
        // not the boolean that a bare "true" gives.
        if (kind == brantel::at_k) {
            const lex_token_t& word = next();
            if (word.kind != brantel::identifier_k && word.kind != brantel::keyword_k) fail("a name after \"@\"");
            return word.value;
        }
        if (kind == brantel::keyword_k) {
            const name_t word = token.value.cast<name_t>();
            if (word == word_true) return any_regular_t(true);
            if (word == word_false) return any_regular_t(false);
            if (word == word_empty) return any_regular_t();
            fail("a value");
        }
        // The one function form that is understood, used for strings written in escaped form. It
        // takes a single string literal; any other identifier falls through to the failure at the
        // end.
        if (kind == brantel::identifier_k && token.value.cast<name_t>() == function_xml_unescape) {
            expect(brantel::open_parenthesis_k, "\"(\"");
            const lex_token_t& text = next();
            if (text.kind != brantel::string_k) fail("a string");
            any_regular_t result(brantel::xml_unescape(text.value.cast<string_t>()));
            expect(brantel::close_parenthesis_k, "\")\"");
            return result;
        }
        if (kind == brantel::open_parenthesis_k) return quotient();
        fail("a value");
    }

private:
    const lex_token_t& next() { return lex_m.get(); }

    // Leaves the whole recursion at once; ReadPresetStream catches the exception and turns its
    // text into the error of an unreadable result.
    [[noreturn]] static void fail(const char* expected) { throw std::runtime_error(std::string("expected ") + expected); }

    void expect(name_t kind, const char* what) {
        if (next().kind != kind) fail(what);
    }

    double number() {
        const lex_token_t& token = next();
        if (token.kind != brantel::number_k) fail("a number");
        return token.value.cast<double>();
    }
    // Takes at most one minus, then a number. A token that is no minus is put back so that
    // number() can check it.
    double signed_number() {
        if (next().kind == brantel::subtract_k) return -number();
        lex_m.putback();
        return number();
    }
    // "(a / b)": the form of the non-finite numbers.
    any_regular_t quotient() {
        const double dividend = signed_number();
        expect(brantel::divide_k, "\"/\"");
        const double divisor = signed_number();
        expect(brantel::close_parenthesis_k, "\")\"");
        // Relies on IEEE division by zero: (1 / 0) gives infinity, (-1 / 0) negative infinity and
        // (0 / 0) NaN, so no special words are needed for them.
        return any_regular_t(dividend / divisor);
    }

    array_t array(std::size_t depth) {
        array_t result;
        // "[]" has to be recognised before the loop, which expects a value first. For the same
        // reason a trailing comma as in "[1,]" fails: value() then meets the closing bracket.
        if (next().kind == brantel::close_bracket_k) return result;
        lex_m.putback();
        for (;;) {
            result.push_back(value(depth + 1));
            const name_t kind = next().kind;
            if (kind == brantel::close_bracket_k) return result;
            if (kind != brantel::comma_k) fail("\",\" or \"]\"");
        }
    }

    dictionary_t dictionary(std::size_t depth) {
        dictionary_t result;
        if (next().kind == brantel::close_brace_k) return result;
        lex_m.putback();
        for (;;) {
            const lex_token_t& key = next();
            if (key.kind != brantel::identifier_k) fail("a key");
            // The name is copied out here because the following calls read further tokens.
            const name_t name = key.value.cast<name_t>();
            expect(brantel::colon_k, "\":\"");
            // A repeated key overwrites the earlier entry: {a: 1, a: 2} keeps 2.
            result[name] = value(depth + 1);
            const name_t kind = next().kind;
            if (kind == brantel::close_brace_k) return result;
            if (kind != brantel::comma_k) fail("\",\" or \"}\"");
        }
    }

    brantel::lex_stream_t lex_m;
};

// Builds the failure result; its set is left as default-constructed, so callers must look at the
// status before using it.
preset_read_t unreadable(std::string error) {
    preset_read_t result;
    result.status = preset_read_t::status_t::unreadable;
    result.error = std::move(error);
    return result;
}

// The stream's text up to the limit; false when it holds more.
bool read_bounded(std::istream& stream, std::string& text) {
    char buffer[4096];
    while (stream) {
        stream.read(buffer, sizeof buffer);
        // The last read usually comes up short and puts the stream into a failed state, yet its
        // bytes count. They are appended before the loop condition is tested again.
        const auto count = static_cast<std::size_t>(stream.gcount()); // 0..sizeof buffer
        // Checked before appending, so the buffer never grows past the limit. A text of exactly
        // the limit passes.
        if (text.size() + count > preset_text_limit) return false;
        text.append(buffer, count);
    }
    return true;
}

// A name beside the path that is not taken yet: "<name><suffix>", then "<name><suffix>-2" ...
fs::path free_name_beside(const fs::path& path, const std::string& suffix) {
    std::error_code error;
    for (int n = 1; n < 10000; ++n) {
        fs::path candidate = path;
        candidate += suffix;
        if (n > 1) candidate += "-" + std::to_string(n);
        // symlink_status does not follow links, so a dangling link counts as a taken name too.
        if (!fs::exists(fs::symlink_status(candidate, error))) return candidate;
    }
    return {};
}

// Creates a new temporary file beside the path, named for this process and this write
// ("<name>.saving-<process>-<count>"), so that no other writer, in this process or another,
// can take the same name. Null when none could be created.
std::FILE* create_temporary_beside(const fs::path& path, fs::path& temporary, int& failure) {
    // Shared by all threads of the process; the atomic increment gives each attempt its own
    // number, while the process id in the prefix separates processes.
    static std::atomic<unsigned long> writes{0};
    const std::string prefix = ".saving-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt != 100; ++attempt) {
        temporary = path;
        temporary += prefix + std::to_string(++writes);
        // "x": never an existing file (a leftover of a process that had the same number).
        if (std::FILE* file = std::fopen(temporary.c_str(), "wbx")) return file;
        failure = errno;
        // Only a name collision is worth another number. Other errors, such as a missing folder or
        // no permission, would repeat, so they end the search with their errno in failure.
        if (failure != EEXIST) return nullptr;
    }
    return nullptr;
}

// Holds the one wait value that PresetLockWait reads and SetPresetLockWait changes, through the
// returned reference. It starts at two seconds.
std::chrono::milliseconds& lock_wait() {
    static std::chrono::milliseconds wait{2000};
    return wait;
}

// Walks the strings of a value for one that a preset text cannot keep.
bool holds_non_text(const any_regular_t& value) {
    if (value.is<string_t>()) return !IsPresetText(value.cast<string_t>().view());
    if (value.is<array_t>()) {
        for (const any_regular_t& element : value.cast<array_t>())
            if (holds_non_text(element)) return true;
        return false;
    }
    if (value.is<dictionary_t>()) {
        for (const auto& entry : value.cast<dictionary_t>())
            if (holds_non_text(entry.second)) return true;
    }
    return false;
}

// The first key (in byte order) of the dictionary whose value holds a string that is no
// preset text; empty when there is none.
std::string non_text_key(const dictionary_t& d) {
    std::string first;
    for (const auto& [key, value] : d) {
        const std::string text = key.c_str();
        // Taking the smallest key makes the reported place independent of the dictionary's
        // iteration order. The cheap comparison comes first, so values under larger keys are not
        // walked once a key is found.
        if ((first.empty() || text < first) && holds_non_text(value)) first = text;
    }
    return first;
}

} // namespace

preset_read_t ReadPresetStream(std::istream& stream, const std::string& source_name) {
    // A stream that has already failed is treated like an empty text: the result is
    // default-constructed and carries no error.
    if (!stream) return {};
    try {
        std::string text;
        if (!read_bounded(stream, text)) return unreadable("the text is larger than the preset limit");
        if (stream.bad()) return unreadable("the text could not be read");
        // The lexer works on the bounded copy, so it can never pull more than the limit from the
        // original stream.
        std::istringstream in(text);
        literal_reader_t reader(in, source_name);
        // Empty or blank text is no error; it gives the same default result as a missing file.
        if (reader.at_end()) return {};
        const any_regular_t value = reader.value(0);
        if (!value.is<array_t>()) return unreadable("the text holds no array");
        preset_read_t result;
        result.status = preset_read_t::status_t::set;
        result.set = value.cast<array_t>();
        return result;
    } catch (const std::bad_alloc&) {
        // This handler must stand before the one for std::exception, which is a base of bad_alloc
        // and would take it first.
        return unreadable("out of memory");
    } catch (const std::exception& error) {
        return unreadable(error.what());
    }
}

// Drops status and error, so an unreadable text and an empty one look alike here. Use
// ReadPresetStream where the difference matters.
array_t ParsePresetStream(std::istream& stream, const std::string& source_name) {
    return ReadPresetStream(stream, source_name).set;
}

preset_read_t ReadPresetPath(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status)) return {};
    // Tested before opening, so a folder or a pipe is refused without an attempt to read from it.
    if (!fs::is_regular_file(status)) return unreadable("not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return unreadable(std::string("cannot be opened: ") + std::strerror(errno));
    return ReadPresetStream(in, "preset_file");
}

// Answers the first shape error, or an empty text when the set is usable; an empty set passes.
// Positions in the message count from 1: a bad element at set[1], items[2] is reported as
// "category 2, item 3".
std::string PresetSetShapeError(const array_t& set) {
    using preset_detail::key_items;
    using preset_detail::key_name;
    auto named = [&](const any_regular_t& element) {
        if (!element.is<dictionary_t>()) return false;
        const dictionary_t& d = element.cast<dictionary_t>();
        const auto name = d.find(key_name);
        return name != d.end() && name->second.is<string_t>();
    };
    for (std::size_t c = 0; c != set.size(); ++c) {
        const std::string category = "category " + std::to_string(c + 1);
        if (!named(set[c])) return category + " is no dictionary with a string \"name\"";
        const dictionary_t& d = set[c].cast<dictionary_t>();
        const auto items = d.find(key_items);
        if (items == d.end() || !items->second.is<array_t>()) {
            // Only the first category must have an "items" array. Later ones may lack it and are
            // skipped, though their "name" has been checked by then.
            if (c == 0) return category + " has no \"items\" array";
            continue;
        }
        const array_t& list = items->second.cast<array_t>();
        for (std::size_t i = 0; i != list.size(); ++i)
            if (!named(list[i]))
                return category + ", item " + std::to_string(i + 1) + " is no dictionary with a string \"name\"";
    }
    return {};
}

preset_read_t ReadPresetCategoriesPath(const fs::path& path) {
    preset_read_t read = ReadPresetPath(path);
    if (read.status != preset_read_t::status_t::set) return read;
    std::string error = PresetSetShapeError(read.set);
    // On a shape error the parsed set is discarded, so a caller never receives a set together with
    // the unreadable status.
    return error.empty() ? read : unreadable(std::move(error));
}

std::string FormatPresetText(const array_t& set) {
    std::ostringstream out;
    out << brantel::begin_trl_cel;
    brantel::serialize(out, any_regular_t(set));
    out << brantel::end_trl_cel;
    const std::string text = out.str();
    std::string result;
    result.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        // Each line feed becomes CR LF. The file is opened in binary mode, so these bytes reach
        // the disk as they are on every platform.
        if (c == '\n') result += '\r';
        result += c;
    }
    return result;
}

// Returns an empty text on success, else the reason. The target is not touched before the final
// rename, so every earlier return leaves the old file as it was.
std::string WritePresetPath(const fs::path& path, const array_t& set) {
    // Done before formatting so the message can name the cell and preset; the read-back comparison
    // further down could only say that something differs.
    if (const preset_value_place_t place = FindNonTextValue(set); place.found)
        return "the value of \"" + place.cell + "\" in the preset \"" + place.preset +
               "\" is no UTF-8 text, which a preset file cannot keep";
    std::string text;
    try {
        text = FormatPresetText(set);
    } catch (const std::exception& error) {
        return std::string("the presets have no text form: ") + error.what();
    }
    if (path.empty() || !path.has_filename()) return "no file name";
    fs::path temporary;
    int createError = 0;
    std::error_code error;
    {
        std::FILE* file = create_temporary_beside(path, temporary, createError);
        if (!file) return std::string("cannot create ") + temporary.string() + ": " + std::strerror(createError);
        const std::size_t written = std::fwrite(text.data(), 1, text.size(), file);
        // errno is saved right after each step because the later calls may overwrite it.
        const int saved = errno;
        // The order matters: fflush hands the stdio buffer to the system, and only then can fsync
        // push it to the disk. This has to happen before the rename makes the file the current
        // one.
        const bool flushed = written == text.size() && std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
        const int flushError = errno;
        const bool closed = std::fclose(file) == 0;
        if (written != text.size() || !flushed || !closed) {
            fs::remove(temporary, error);
            return std::string("writing failed: ") +
                   std::strerror(written != text.size() ? saved : (!flushed ? flushError : errno));
        }
    }
    // What was written must read back as the set; else the old file stays.
    const preset_read_t check = ReadPresetPath(temporary);
    // SamePresetValue is used because a NaN must match itself here. Reading back also applies the
    // reader's own limits, so a set that is too large or nested too deep is refused now and not at
    // the next load.
    if (check.status != preset_read_t::status_t::set || !SamePresetValue(any_regular_t(check.set), any_regular_t(set))) {
        fs::remove(temporary, error);
        return "the written file does not read back as the presets";
    }
    // The temporary file lies in the same folder, so the rename stays within one file system and
    // replaces the target in one step; readers see the old or the new file, not a half-written
    // one.
    fs::rename(temporary, path, error);
    if (error) {
        // A second error code keeps the rename's error intact for the message below.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return "cannot replace the file: " + error.message();
    }
    return {};
}

// Moves the file to a free "<name>.unreadable" name in the same folder and answers the new path,
// or an empty path when no name was free or the rename failed.
fs::path KeepPresetFileAside(const fs::path& path) {
    const fs::path aside = free_name_beside(path, ".unreadable");
    if (aside.empty()) return {};
    std::error_code error;
    fs::rename(path, aside, error);
    return error ? fs::path() : aside;
}

bool SamePresetValue(const any_regular_t& a, const any_regular_t& b) {
    if (a.is<double>() && b.is<double>()) {
        const double x = a.cast<double>(), y = b.cast<double>();
        // x != x holds only for NaN, so two NaNs count as the same, unlike with plain ==. Zero and
        // negative zero also match.
        return x == y || (x != x && y != y);
    }
    if (a.is<array_t>() && b.is<array_t>()) {
        const array_t& p = a.cast<array_t>();
        const array_t& q = b.cast<array_t>();
        if (p.size() != q.size()) return false;
        for (std::size_t i = 0; i != p.size(); ++i)
            if (!SamePresetValue(p[i], q[i])) return false;
        return true;
    }
    if (a.is<dictionary_t>() && b.is<dictionary_t>()) {
        const dictionary_t& d = a.cast<dictionary_t>();
        const dictionary_t& e = b.cast<dictionary_t>();
        // With equal sizes and unique keys, finding each key of d in e is enough; no second pass
        // from e to d is needed.
        if (d.size() != e.size()) return false;
        for (const auto& entry : d) {
            const auto found = e.find(entry.first);
            if (found == e.end() || !SamePresetValue(entry.second, found->second)) return false;
        }
        return true;
    }
    return a == b;
}

// Tests by a round trip. A lone byte E9, for example, is escaped as the Latin-1 character and
// comes back as the two bytes C3 A9, so it differs and the text is refused.
bool IsPresetText(std::string_view text) {
    // The escape reads a byte that starts no well-formed UTF-8 character as Latin-1 and the
    // unescape drops a NUL: exactly those texts do not come back as they were.
    return text.find('\0') == std::string_view::npos && brantel::xml_unescape(brantel::xml_escape(text)) == text;
}

// Finds the first offending string in set order and describes it as precisely as it can: a cell
// inside a preset's "value", then another entry of the preset, then something else in the
// category, for which the preset name stays empty.
preset_value_place_t FindNonTextValue(const array_t& set) {
    using preset_detail::key_items;
    using preset_detail::key_name;
    using preset_detail::key_value;
    for (const any_regular_t& category : set) {
        const dictionary_t* c = category.is<dictionary_t>() ? &category.cast<dictionary_t>() : nullptr;
        array_t items;
        if (c) brantel::get_value(*c, key_items, items);
        for (const any_regular_t& item : items) {
            if (!item.is<dictionary_t>()) continue;
            const dictionary_t& preset = item.cast<dictionary_t>();
            std::string cell = non_text_key(preset_detail::DictionaryEntry(preset, key_value));
            // Reached when the "value" dictionary holds nothing bad; the key is then one of the
            // preset's own, such as "name".
            if (cell.empty()) cell = non_text_key(preset);
            if (cell.empty()) continue;
            const std::string name = preset_detail::StringEntry(preset, key_name);
            // A name that is itself no preset text is left out, so the message built from it stays
            // readable.
            return {true, IsPresetText(name) ? name : std::string(), cell};
        }
        // Whatever else the category holds (its name, an item that is no preset).
        if (holds_non_text(category)) return {true, std::string(), c ? non_text_key(*c) : std::string()};
    }
    return {};
}

preset_file_lock_t::preset_file_lock_t(const fs::path& file, std::chrono::milliseconds wait) {
    // The folder stays where it is when a file in it is replaced by a rename, so its lock
    // guards the file before and after; no lock file is left beside the user's files.
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    // Close-on-exec keeps a started program from inheriting the descriptor, which would keep the
    // lock held after this object is gone. Locking the folder also means that two files in it
    // share one lock.
    fd_m = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_m < 0) return;
    // The steady clock keeps the wait right when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // Non-blocking, because a blocking flock has no timeout. The first try comes before the
        // deadline check, so a wait of zero still makes one attempt.
        if (::flock(fd_m, LOCK_EX | LOCK_NB) == 0) {
            held_m = true;
            return;
        }
        // Only a lock held elsewhere or an interrupting signal is worth retrying; other errors end
        // the wait at once.
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::close(fd_m);
    // Marks that nothing is open, so the destructor does not close the same number again, which
    // could by then belong to another file.
    fd_m = -1;
}

preset_file_lock_t::~preset_file_lock_t() {
    if (fd_m >= 0) ::close(fd_m); // closing the folder releases its lock
}

std::chrono::milliseconds PresetLockWait() { return lock_wait(); }

void SetPresetLockWait(std::chrono::milliseconds wait) { lock_wait() = wait; }

// Checks a single path component, so both kinds of slash are refused along with control characters
// and the caller's forbidden ones. Only an exact "." or ".." is refused; "a..b" passes.
bool IsSafePathPart(const std::wstring& part, const std::wstring& forbidden) {
    if (part == L"." || part == L"..") return false;
    for (const wchar_t c : part) {
        if (c < L' ' || c == L'/' || c == L'\\' || c == 0x7F) return false;
        if (forbidden.find(c) != std::wstring::npos) return false;
    }
    // Refuses a colon in second place, as in "C:" or "C:x". Colons elsewhere are refused only if
    // the caller lists them as forbidden.
    return !(part.size() >= 2 && part[1] == L':'); // no drive
}

} // namespace qelmorrinvesp
