/*
 * Checks the text made for positions in a source and for errors that carry them. A line_position_t
 * gets its line through a shared callback, then prints the stream name, the line number and the
 * text up to the column followed by ^^^. stream_error_t keeps a message and a list of positions;
 * wrapping an error in another adds a position, and format_stream_error writes the message and
 * then each position in order. The helpers at and text_of build and print single positions for the
 * tests.
 */
#include <brantel/value.hpp>

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>

using namespace brantel;

namespace {

// A position whose line callback returns `line`.
line_position_t at(const char* stream, const std::string& line, int number, std::streamoff line_start,
                   std::streamoff position) {
    // The lambda holds its own copy of the line and ignores the name and place it is asked for, so
    // a position may outlive the caller's string.
    auto fetch = std::make_shared<line_position_t::getline_proc_impl_t>(
        [line](name_t, std::streampos) { return line; });
    return line_position_t(name_t(stream), fetch, number, std::streampos(line_start), std::streampos(position));
}

std::string text_of(const line_position_t& p) {
    std::ostringstream os;
    os << p;
    return os.str();
}

} // namespace

TEST(StreamError, TextOfOnePosition) {
    // In the first case 106 - 100 is offset 6; dropping the leading tab leaves column 5, so "cell
    // " precedes the marks. A position of -1 stands for the end of the line, and a line of blanks
    // only is not trimmed. The number is padded to five digits but never cut, as 123456 shows.
    const struct {
        line_position_t position;
        const char* text;
    } cases[] = {
        {at("f.mrn", "\tcell x;", 12, 100, 106), "File: f.mrn\nLine 00012: cell x;\nchar 00005: cell ^^^\n"},
        {at("", "abc", 123456, 0, 1), "Line 123456: abc\nchar 00001: a^^^\n"},
        {at("", "    ", 3, 0, 2), "Line 00003:     \nchar 00002:   ^^^\n"},
        {at("", "  tail", 1, 0, -1), "Line 00001: tail\nchar 00004: tail^^^\n"},
        {at("", std::string("nul\0\0", 5), 1, 0, 2), "Line 00001: nul\nchar 00002: nu^^^\n"},
        // A place before the shown line's start is column 0, never a wrapped number.
        {at("", "    x", 1, 10, 11), "Line 00001: x\nchar 00000: ^^^\n"},
        {at("", "x", 1, 10, 3), "Line 00001: x\nchar 00000: ^^^\n"},
        {line_position_t("layout description", 4), "File: layout description\nLine 00005: \nchar 00000: ^^^\n"},
        {line_position_t(), "Line 00001: \nchar 00000: ^^^\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(text_of(c.position), c.text);
}

TEST(StreamError, WithoutCallbackTheColumnIsStillWritten) {
    line_position_t p("s");
    p.line_start_m = 10;
    // 17 - 10 gives column 7, though there is no line text to show before the marks.
    p.position_m = 17;
    EXPECT_EQ(text_of(p), "File: s\nLine 00001: \nchar 00007: ^^^\n");
}

TEST(StreamError, FormattingLeavesTheCallersStreamAsItWas) {
    std::ostringstream os;
    // If these settings leaked into the output, 12 would come out as "c****" instead of 00012.
    os << std::hex << std::left << std::setfill('*');
    const auto flags = os.flags();
    os << at("", "abc", 12, 0, 1);
    EXPECT_EQ(os.fill(), '*');
    EXPECT_EQ(os.flags(), flags);
    EXPECT_EQ(os.str(), "Line 00012: abc\nchar 00001: a^^^\n"); // decimal despite hex
}

TEST(StreamError, EmptyCallbackHolderRaises) {
    // The shared holder itself stays; only the std::function inside it is emptied, so printing
    // still calls it and that call throws.
    line_position_t p = at("", "x", 1, 0, 0);
    *p.getline_proc_m = nullptr;
    EXPECT_THROW(text_of(p), std::bad_function_call);
}

TEST(StreamError, ParserExceptionsAndWrapping) {
    const line_position_t inner = at("a", "one", 1, 0, 1);
    try {
        throw_parser_exception(name_t("colon"), name_t("identifier"), inner);
    } catch (const stream_error_t& e) {
        EXPECT_STREQ(e.what(), "Expected \"colon\", Found \"identifier\"");
        ASSERT_EQ(e.line_position_set().size(), 1u);
        EXPECT_EQ(e.line_position_set()[0].line_number_m, 1);
    }
    try {
        try {
            throw_parser_exception("Syntax Error", inner);
        } catch (const stream_error_t& e) {
            // Copies the positions of e and adds b after them; the next wrap adds c, giving a, b,
            // c from the innermost outwards.
            const stream_error_t two(e, at("b", "two", 2, 0, 0));
            throw stream_error_t(two, at("c", "three", 3, 0, 0));
        }
    } catch (const std::logic_error& e) {
        // Caught as std::logic_error, the object is still the full stream_error_t, so the cast
        // recovers its positions.
        const auto& error = dynamic_cast<const stream_error_t&>(e);
        ASSERT_EQ(error.line_position_set().size(), 3u);
        EXPECT_EQ(error.line_position_set()[2].stream_name_m, name_t("c"));
        EXPECT_EQ(format_stream_error(error), "Syntax Error\n"
                                              "File: a\nLine 00001: one\nchar 00001: o^^^\n"
                                              "File: b\nLine 00002: two\nchar 00000: ^^^\n"
                                              "File: c\nLine 00003: three\nchar 00000: ^^^\n");
    }
    // An ordinary exception can be wrapped as well: its text is kept and the list starts with the
    // one given position.
    const stream_error_t wrapped(std::runtime_error("evaluation failed"), line_position_t("cell"));
    EXPECT_STREQ(wrapped.what(), "evaluation failed");
    EXPECT_EQ(wrapped.line_position_set().size(), 1u);
}

