// Preset texts and files: the byte form a set is written in, what the reader takes and
// refuses, and writes that fail without touching the file they replace.

#include <qelmorrinvesp/adaptors/UI_VespPresetFiles.h>

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/name.hpp>
#include <brantel/string.hpp>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace bridge_test {
namespace {

namespace fs = std::filesystem;
using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::string_t;
using qelmorrinvesp::preset_read_t;
using status_t = qelmorrinvesp::preset_read_t::status_t;

any_regular_t Str(const std::string& text) { return any_regular_t(string_t(text)); }
any_regular_t Num(double value) { return any_regular_t(value); }

// Builds through operator[], so a key listed twice keeps its last value, and the order of the
// entries here says nothing about the order in the written text, which comes out sorted by key.
dictionary_t Dict(std::initializer_list<std::pair<const char*, any_regular_t>> entries) {
    dictionary_t d;
    for (const auto& [key, value] : entries) d[name_t(key)] = value;
    return d;
}

// Gives the shape of one element of a set: a dictionary whose items array holds what Preset()
// builds. The category_id is a name_t, not a string, which is why it appears in the text as
// @__user__presets__category__ without quotes.
any_regular_t Category(const std::string& name, array_t items, bool userId = true) {
    dictionary_t d = Dict({{"name", Str(name)}, {"items", any_regular_t(std::move(items))}});
    if (userId) d[name_t("category_id")] = any_regular_t(name_t("__user__presets__category__"));
    return any_regular_t(d);
}

// The cells of a preset sit one level down, under "value", beside its "name". The place tests
// below depend on this shape, as they expect the preset's name and the key of a cell inside
// "value".
any_regular_t Preset(const std::string& name, dictionary_t values) {
    return any_regular_t(Dict({{"name", Str(name)}, {"value", any_regular_t(std::move(values))}}));
}

// Binary mode keeps each CR LF as it is on disk, so comparisons are truly byte for byte. A file
// that cannot be opened gives an empty string, the same as an empty file, so tests that care about
// existence also look at Names() or fs::exists.
std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The stream closes when the function returns, so the bytes are
// on their way to the file before the next call looks at it.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

preset_read_t Read(const std::string& text) {
    std::istringstream in(text);
    return qelmorrinvesp::ReadPresetStream(in, "test");
}

// Gives each test a folder of its own, so that a listing of it shows exactly what the preset
// functions left behind, stray temporary files included.
class PresetFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number and the test name together keep test programs running at the same
        // time out of each other's folders. The remove_all below clears what an aborted run with
        // the same number may have left, since TearDown would not have run then.
        folder = fs::temp_directory_path() / ("preset-files-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    // Directory iteration has no fixed order, so the names are sorted before they are compared
    // with an expected list.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path folder;
};

TEST(PresetText, IsWrittenByteForByteWithCrlfLineEnds) {
    const array_t empty{Category("User Presets", {})};
    // Keys come out as category_id, items, name although Category() sets name first. There is no
    // line end after the closing bracket, and an empty array stays on one line as "[ ]".
    EXPECT_EQ(qelmorrinvesp::FormatPresetText(empty),
              "[ {\r\n\tcategory_id: @__user__presets__category__,\r\n\titems: [ ],\r\n\tname: \"User Presets\"\r\n} ]");

    dictionary_t values; // mode before amount: written sorted
    values[name_t("mode")] = any_regular_t(name_t("linear"));
    // A fraction is written with sixteen decimals, so 0.25 becomes 0.2500000000000000, while the
    // table in the next test shows that a whole number such as 3 gets no decimal point.
    values[name_t("amount")] = Num(0.25);
    const array_t one{Category("User Presets", {Preset("My Preset", values)})};
    EXPECT_EQ(qelmorrinvesp::FormatPresetText(one), "[ {\r\n"
                                                    "\tcategory_id: @__user__presets__category__,\r\n"
                                                    "\titems: [ {\r\n"
                                                    "\t\tname: \"My Preset\",\r\n"
                                                    "\t\tvalue: {\r\n"
                                                    "\t\t\tamount: 0.2500000000000000,\r\n"
                                                    "\t\t\tmode: @linear\r\n"
                                                    "\t\t}\r\n"
                                                    "\t} ],\r\n"
                                                    "\tname: \"User Presets\"\r\n"
                                                    "} ]");
}

// FormatPresetText takes a whole set, so each atom is wrapped in an array of one element and the
// expected text carries the outer "[ ... ]". A string that needs escapes switches to the
// xml_unescape("...") form; plain text stays in simple quotes.
TEST(PresetText, WritesAtomsInTheirLiteralForms) {
    const struct {
        any_regular_t value;
        const char* text;
    } cases[] = {
        {Num(3), "[ 3 ]"},
        {Num(-2), "[ -2 ]"},
        {Num(0.25), "[ 0.2500000000000000 ]"},
        {Num(std::numeric_limits<double>::quiet_NaN()), "[ (0 / 0) ]"},
        {Num(-std::numeric_limits<double>::infinity()), "[ (-1 / 0) ]"},
        {Str("plain text"), "[ \"plain text\" ]"},
        {Str("say \"hi\" & <go>"), "[ xml_unescape(\"say &quot;hi&quot; &amp; &lt;go&gt;\") ]"},
        {Str("a\tb\nc"), "[ xml_unescape(\"a&tab;b&lf;c\") ]"},
        {any_regular_t(dictionary_t()), "[ { } ]"},
        {any_regular_t(array_t()), "[ [ ] ]"},
        {any_regular_t(true), "[ true ]"},
        {any_regular_t(), "[ empty ]"},
    };
    for (const auto& c : cases) EXPECT_EQ(qelmorrinvesp::FormatPresetText(array_t{c.value}), c.text) << c.text;
}

// For each refused text the expected set is empty: a reader that fails partway must not hand out
// the elements it had already read, as with "[ 1", where the 1 was complete.
TEST(PresetText, ReadsLiteralsAndRefusesAnythingElse) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        std::string text;
        status_t status;
        array_t set;
    } cases[] = {
        {"", status_t::nothing, {}},
        {" \r\n\t", status_t::nothing, {}},
        {"[ ]", status_t::set, {}},
        {"[]", status_t::set, {}},
        {"[ 1, -2.5, true, false, empty, @linear, @true ]", status_t::set,
         {Num(1), Num(-2.5), any_regular_t(true), any_regular_t(false), any_regular_t(), any_regular_t(name_t("linear")),
          any_regular_t(name_t("true"))}},
        {"[ 'a' \"b\" ]", status_t::set, {Str("ab")}},
        {"[ xml_unescape(\"&lt;&#x41;&amp;\") ]", status_t::set, {Str("<A&")}},
        {"[ (1 / 0), (-1 / 0), (0 / 0) ]", status_t::set, {Num(inf), Num(-inf), Num(nan)}},
        {"[ {\n\ta: 1,\n\tb: { c: [ ] }\n} ]", status_t::set,
         {any_regular_t(Dict({{"a", Num(1)}, {"b", any_regular_t(Dict({{"c", any_regular_t(array_t())}}))}}))}},
        {"[ 1 ] whatever follows ((", status_t::set, {Num(1)}},
        {"{ a: 1 }", status_t::unreadable, {}},      // a value, but no set
        {"\"text\"", status_t::unreadable, {}},
        {"[ x ]", status_t::unreadable, {}},         // an identifier needs a variable
        {"[ 1 + 2 ]", status_t::unreadable, {}},     // operators are not literals
        {"[ min(1, 2) ]", status_t::unreadable, {}}, // nor are calls
        {"[ xml_unescape(1) ]", status_t::unreadable, {}},
        {"[ { true: 1 } ]", status_t::unreadable, {}},
        {"[ 1, ]", status_t::unreadable, {}},
        {"[ 1", status_t::unreadable, {}},
        {"[ \"open", status_t::unreadable, {}},
        {"}", status_t::unreadable, {}},
        {std::string(300, '[') + std::string(300, ']'), status_t::unreadable, {}},
    };
    for (const auto& c : cases) {
        const preset_read_t read = Read(c.text);
        EXPECT_EQ(read.status, c.status) << c.text;
        // The (0 / 0) case needs SamePresetValue to treat NaN as equal to NaN, which == on doubles
        // does not do.
        EXPECT_TRUE(qelmorrinvesp::SamePresetValue(any_regular_t(read.set), any_regular_t(c.set))) << c.text;
        if (c.status == status_t::unreadable) {
            EXPECT_FALSE(read.error.empty()) << c.text;
        }
        // A fresh stream is needed because Read() consumed its own. ParsePresetStream returns just
        // the set, so nothing, unreadable and a real "[ ]" look alike to its caller; code that
        // must tell them apart needs the status from ReadPresetStream.
        std::istringstream in(c.text);
        EXPECT_TRUE(qelmorrinvesp::SamePresetValue(any_regular_t(qelmorrinvesp::ParsePresetStream(in, "test")),
                                                   any_regular_t(c.set)))
            << c.text;
    }
    // Nesting up to the limit reads; the text limit holds however the text is made.
    const std::size_t deep = qelmorrinvesp::preset_nesting_limit;
    // Exactly the limit is still accepted, while the 300 brackets in the table above are refused,
    // so the limit has to stay below 300 for both checks to hold.
    EXPECT_EQ(Read(std::string(deep, '[') + std::string(deep, ']')).status, status_t::set);
    // Text after the closing bracket is otherwise ignored, yet these blanks count: "[ ]" plus the
    // limit makes three characters too many, and the size alone gets the text refused.
    EXPECT_EQ(Read("[ ]" + std::string(qelmorrinvesp::preset_text_limit, ' ')).status, status_t::unreadable);
}

TEST(PresetText, BothLineEndFormsReadAlike) {
    const array_t set{Category("User Presets", {Preset("p", Dict({{"a", Num(1)}, {"b", Str("x")}}))})};
    std::string crlf = qelmorrinvesp::FormatPresetText(set), lf;
    // Dropping each CR changes line ends alone, as no string in this set contains one.
    for (char c : crlf)
        if (c != '\r') lf += c;
    for (const std::string& text : {crlf, lf}) {
        const preset_read_t read = Read(text);
        ASSERT_EQ(read.status, status_t::set);
        EXPECT_TRUE(qelmorrinvesp::SamePresetValue(any_regular_t(read.set), any_regular_t(set)));
    }
}

TEST_F(PresetFolder, WhatIsWrittenReadsBackAndWritesAgainByteForByte) {
    // Values picked to strain the round trip: non-finite numbers, a third that has no exact
    // decimal or binary form, a string of 100000 characters ending in quotes and control bytes,
    // multi-byte UTF-8 and nested containers. The literal is split before "e" because a hex escape
    // takes every hex digit after it and would read \x9Fe as one number.
    dictionary_t values = Dict({{"nan", Num(std::numeric_limits<double>::quiet_NaN())},
                                {"huge", Num(std::numeric_limits<double>::infinity())},
                                {"third", Num(1.0 / 3.0)},
                                {"long", Str(std::string(100000, 'x') + "\"'&<>\r\n\t\x01\x7f")},
                                {"unicode", Str("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x8E\xA8")},
                                {"nested", any_regular_t(Dict({{"inner", any_regular_t(Dict({{"deep", any_regular_t(
                                                                                               array_t{Num(1), Str("two")})}}))}}))}});
    const array_t set{Category("User Presets", {Preset("Caf\xC3\xA9 \"Soft\"", values)})};
    const fs::path file = folder / "w.presets";
    ASSERT_EQ(qelmorrinvesp::WritePresetPath(file, set), "");
    const std::string first = Bytes(file);
    // Even with the UTF-8 and control bytes above, the file holds printable ASCII, tabs and line
    // ends, so everything else must have been escaped. The loop variable is unsigned because a
    // plain char may be negative for bytes from 0x80 up, which would print as misleading numbers.
    for (unsigned char c : first) EXPECT_TRUE(c == '\t' || c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F)) << int(c);

    const preset_read_t read = qelmorrinvesp::ReadPresetPath(file);
    ASSERT_EQ(read.status, status_t::set) << read.error;
    EXPECT_TRUE(qelmorrinvesp::SamePresetValue(any_regular_t(read.set), any_regular_t(set)));
    // Writes what was read, not the original set, so a value that changed its written form on the
    // way through would show up as a byte difference.
    ASSERT_EQ(qelmorrinvesp::WritePresetPath(file, read.set), "");
    EXPECT_EQ(Bytes(file), first);
    EXPECT_EQ(Names(), std::vector<std::string>{"w.presets"}); // no temporary file is left
}

TEST_F(PresetFolder, MissingAndUnopenableFilesAreToldApart) {
    EXPECT_EQ(qelmorrinvesp::ReadPresetPath(folder / "none.presets").status, status_t::nothing);
    // A directory cannot be read as a file whoever runs the test, whereas permission bits would
    // not stop root.
    fs::create_directory(folder / "dir.presets");
    EXPECT_EQ(qelmorrinvesp::ReadPresetPath(folder / "dir.presets").status, status_t::unreadable);
}

// A write that runs out of room (the file size limit stands in for a full disk) and writes
// that cannot start: each reports, and the file it was to replace keeps every byte.
TEST_F(PresetFolder, AFailedWriteReportsAndLeavesTheOldFileIntact) {
    const fs::path file = folder / "keep.presets";
    const array_t old{Category("User Presets", {Preset("old", Dict({{"a", Num(1)}}))})};
    ASSERT_EQ(qelmorrinvesp::WritePresetPath(file, old), "");
    const std::string before = Bytes(file);
    // 65536 characters against the limit of 4096 bytes set below, so the write has to break off
    // after some of the text has gone out.
    const array_t big{Category("User Presets", {Preset("big", Dict({{"t", Str(std::string(1 << 16, 'y'))}}))})};

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process. With the
    // signal ignored, the write call fails with an error instead, which is what the writer has to
    // report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowers the soft limit alone. An unprivileged process may raise it again up to the hard
    // limit, but could not undo a lowered hard limit.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit applies to the whole process, so the result is just stored here and checked once
    // the limit is back; an assertion returning early in between would leave later tests with it.
    const std::string error = qelmorrinvesp::WritePresetPath(file, big);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Restored after the limit, so at no moment is the small limit in force with the signal's
    // default action.
    std::signal(SIGXFSZ, previous);
    EXPECT_NE(error, "");
    EXPECT_EQ(Bytes(file), before);
    EXPECT_EQ(Names(), std::vector<std::string>{"keep.presets"});

    EXPECT_NE(qelmorrinvesp::WritePresetPath(folder / "missing" / "x.presets", old), "");
    // A name is written bare after the @, so one with spaces would not read back as a name. The
    // set is refused and the old file stays as it was.
    array_t unwritable{any_regular_t(Dict({{"name", any_regular_t(name_t("not a word"))}}))};
    EXPECT_NE(qelmorrinvesp::WritePresetPath(file, unwritable), "");
    EXPECT_EQ(Bytes(file), before);
    EXPECT_EQ(Names(), std::vector<std::string>{"keep.presets"});
}

// Writers of one file at the same moment (threads here; processes add their own number to
// the name): none fails for a temporary name another took, and the file is one whole set.
TEST_F(PresetFolder, WritersAtOnceEachTakeATemporaryNameOfTheirOwn) {
    const fs::path file = folder / "same.presets";
    constexpr int writers = 4, writes = 40;
    std::vector<array_t> sets;
    for (int w = 0; w != writers; ++w)
        sets.push_back({Category("User Presets", {Preset("w" + std::to_string(w), Dict({{"a", Num(w)}}))})});
    // Sized up front with one slot per write, so threads store results without a lock: writer 3 in
    // its last round uses slot 3 * 40 + 39 = 159, the last of 160. The checks wait until all
    // threads are joined.
    std::vector<std::string> errors(writers * writes);
    std::vector<std::thread> threads;
    // Each thread copies w, since the loop goes on changing it; sets, errors and file are shared
    // by reference and outlive the threads because of the join below.
    for (int w = 0; w != writers; ++w)
        threads.emplace_back([&, w] {
            for (int n = 0; n != writes; ++n) errors[std::size_t(w * writes + n)] = qelmorrinvesp::WritePresetPath(file, sets[std::size_t(w)]);
        });
    for (auto& thread : threads) thread.join();
    for (const std::string& error : errors) EXPECT_EQ(error, "");
    const preset_read_t read = qelmorrinvesp::ReadPresetPath(file);
    ASSERT_EQ(read.status, status_t::set);
    // Which writer comes last is up to the scheduler, so any of the four sets is right. A file
    // mixed from two of them would match none.
    EXPECT_TRUE(std::any_of(sets.begin(), sets.end(), [&](const array_t& set) {
        return qelmorrinvesp::SamePresetValue(any_regular_t(read.set), any_regular_t(set));
    }));
    EXPECT_EQ(Names(), std::vector<std::string>{"same.presets"});
}

TEST(PresetText, IsUtf8WithoutNul) {
    // The text is a std::string and the NUL case passes its length of 3, since building it from
    // the literal alone would stop at the NUL and test just "a".
    const struct {
        std::string text;
        bool kept;
    } cases[] = {
        {"", true},
        {"plain & <marked>", true},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xA8", true},
        {"caf\xE9", false},                   // Latin-1
        {"\x80", false},                      // a continuation byte alone
        {"\xC3", false},                      // cut short
        {"\xC0\xAF", false},                  // overlong
        {"\xED\xA0\x80", false},              // a surrogate
        {"\xF4\x90\x80\x80", false},          // past U+10FFFF
        {std::string("a\0b", 3), false},       // reads back without its NUL
    };
    for (const auto& c : cases) EXPECT_EQ(qelmorrinvesp::IsPresetText(c.text), c.kept) << c.text;
}

// A string a preset file cannot keep is found where it is, and the writer refuses the set
// with that place before it writes anything.
TEST_F(PresetFolder, ASetHoldingNonTextIsRefusedNamingWhereItIs) {
    // 0xE9 opens a three-byte UTF-8 sequence, and here nothing follows it.
    const any_regular_t latin1 = Str("caf\xE9");
    // With both "z" and "file" bad, "file" is expected: the search follows key order, not the
    // order of entry. A bad string deep inside a cell is reported under the preset's own key,
    // "list" and not "x". A preset or category name that is itself no text gives "name" with an
    // empty preset, and a stray element outside any category leaves both empty.
    const struct {
        array_t set;
        bool found;
        const char* preset;
        const char* cell;
    } cases[] = {
        {{Category("User Presets", {Preset("Fine", Dict({{"f", Str("caf\xC3\xA9")}})),
                                    Preset("Mine", Dict({{"z", latin1}, {"file", latin1}, {"a", Num(1)}}))})},
         true, "Mine", "file"},
        {{Category("User Presets", {Preset("Deep", Dict({{"list", any_regular_t(array_t{Num(1), any_regular_t(Dict({{"x", latin1}}))})}}))})},
         true, "Deep", "list"},
        {{Category("User Presets", {Preset("caf\xE9", Dict({{"a", Num(1)}}))})}, true, "", "name"},
        {{Category("caf\xE9", {Preset("p", Dict({{"a", Num(1)}}))})}, true, "", "name"},
        {{Category("User Presets", {Preset("Fine", Dict({{"f", Str("\xF0\x9F\x8E\xA8")}}))}), latin1}, true, "", ""},
        {{Category("User Presets", {Preset("Fine", Dict({{"f", Str("caf\xC3\xA9")}}))})}, false, "", ""},
    };
    const fs::path file = folder / "keep.presets";
    const array_t old{Category("User Presets", {Preset("old", Dict({{"a", Num(1)}}))})};
    ASSERT_EQ(qelmorrinvesp::WritePresetPath(file, old), "");
    const std::string before = Bytes(file);
    for (const auto& c : cases) {
        const qelmorrinvesp::preset_value_place_t place = qelmorrinvesp::FindNonTextValue(c.set);
        EXPECT_EQ(place.found, c.found) << c.cell;
        EXPECT_EQ(place.preset, c.preset);
        EXPECT_EQ(place.cell, c.cell);
        // A set with nothing wrong would be written and replace the file, so it must not reach the
        // comparison with the old bytes.
        if (!c.found) continue;
        const std::string error = qelmorrinvesp::WritePresetPath(file, c.set);
        EXPECT_NE(error.find("no UTF-8 text"), std::string::npos) << error;
        // The cell is looked for inside quotes, for example "file" with its quotes; for the stray
        // element this means an empty pair of quotes.
        EXPECT_NE(error.find(std::string("\"") + c.cell + "\""), std::string::npos) << error;
        EXPECT_EQ(Bytes(file), before);
        EXPECT_EQ(Names(), std::vector<std::string>{"keep.presets"});
    }
}

// The first call moves the file away, so it is written anew before the second. The second finds
// .unreadable taken and goes on to -2 without overwriting the earlier copy, and with no file left
// the result is an empty path.
TEST_F(PresetFolder, AnUnreadableFileIsKeptAsideUnderAFreeName) {
    const fs::path file = folder / "u.presets";
    WriteBytes(file, "[ broken");
    EXPECT_EQ(qelmorrinvesp::KeepPresetFileAside(file), folder / "u.presets.unreadable");
    WriteBytes(file, "[ broken again");
    EXPECT_EQ(qelmorrinvesp::KeepPresetFileAside(file), folder / "u.presets.unreadable-2");
    EXPECT_EQ(Bytes(folder / "u.presets.unreadable"), "[ broken");
    EXPECT_EQ(Bytes(folder / "u.presets.unreadable-2"), "[ broken again");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(qelmorrinvesp::KeepPresetFileAside(file), fs::path()); // nothing there to move
}

TEST(PresetPathPart, RefusesWhatCouldLeaveItsFolder) {
    // The dot is in this list, so "a.b" is refused here but accepted with an empty list at the
    // end. The line feed is not in it, yet "a\nb" is refused as well, so the function applies
    // rules of its own besides the list.
    const std::wstring forbidden = L"/\\?%*:|\"<>.";
    const struct {
        const wchar_t* part;
        bool safe;
    } cases[] = {
        {L"Sharpen", true}, {L"", true},       {L"Gr\u00fc\u00dfe", true}, {L"..", false},    {L".", false},
        {L"../x", false},   {L"a/b", false},   {L"a\\b", false},           {L"/etc", false},  {L"a.b", false},
        {L"a\nb", false},   {L"C:x", false},   {L"a|b", false},
    };
    for (const auto& c : cases) EXPECT_EQ(qelmorrinvesp::IsSafePathPart(c.part, forbidden), c.safe) << c.part;
    // With no forbidden characters given, the parent folder and an absolute path must still be
    // refused, so a caller's list can add to these rules but not switch them off.
    EXPECT_FALSE(qelmorrinvesp::IsSafePathPart(L"..", L""));
    EXPECT_FALSE(qelmorrinvesp::IsSafePathPart(L"/abs", L""));
    EXPECT_TRUE(qelmorrinvesp::IsSafePathPart(L"a.b", L""));
}

} // namespace
} // namespace bridge_test
