#include <qelmorrinvesp/StreamErrorFormatter.h>

#include <brantel/stream_error.hpp>

#include <gtest/gtest.h>

#include <istream>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>

namespace {

using brantel::line_position_t;
using qelmorrinvesp::make_stream_error_formatter;

// The line that the position's callback fetches for a line start counted as the lexer
// counts: the first character of the text is 1.
std::string Line(const line_position_t& position, std::streamoff lineStart) {
    return (*position.getline_proc_m)(position.stream_name_m, std::streampos(lineStart));
}

const char kText[] = "first\nsecond line\nlast";
// Line starts of the three lines: 0 (the first line), then 7 and 19.

TEST(StreamErrorFormatter, PositionNamesTheStreamAtLineOne) {
    std::istringstream stream(kText);
    const line_position_t named = make_stream_error_formatter(stream, brantel::string_t("layout description"), false);
    EXPECT_EQ(named.stream_name_m, brantel::name_t("layout description"));
    EXPECT_EQ(named.line_number_m, 1);
    EXPECT_EQ(std::streamoff(named.line_start_m), 0);
    EXPECT_FALSE(named.has_position());
    ASSERT_TRUE(named.getline_proc_m);

    const line_position_t unnamed = make_stream_error_formatter(stream, brantel::string_t(), true);
    EXPECT_TRUE(unnamed.stream_name_m.empty());
    const line_position_t copy = unnamed;
    EXPECT_EQ(copy.getline_proc_m, unnamed.getline_proc_m);
}

TEST(StreamErrorFormatter, CopiedTextQuotesEveryLine) {
    auto stream = std::make_unique<std::istringstream>(kText);
    const line_position_t position = make_stream_error_formatter(*stream, brantel::string_t("sheet"), true);
    stream.reset(); // the copy outlives the stream

    EXPECT_EQ(Line(position, 0), "first");
    EXPECT_EQ(Line(position, 1), "first");
    EXPECT_EQ(Line(position, 7), "second line");
    EXPECT_EQ(Line(position, 19), "last"); // the last line has no line feed
    EXPECT_EQ(Line(position, 23), "");     // the very end
    EXPECT_EQ(Line(position, 24), "<<< buffer not big enough >>>");
}

TEST(StreamErrorFormatter, CopyStartsWhereTheStreamStands) {
    std::istringstream stream(kText);
    std::string skipped;
    std::getline(stream, skipped);
    const line_position_t position = make_stream_error_formatter(stream, brantel::string_t("sheet"), true);
    EXPECT_EQ(Line(position, 0), "second line");
    // The parser still reads from where the stream stood.
    std::string next;
    std::getline(stream, next);
    EXPECT_EQ(next, "second line");
}

TEST(StreamErrorFormatter, RereadLineKeepsItsEnd) {
    std::istringstream stream(kText);
    const line_position_t position = make_stream_error_formatter(stream, brantel::string_t("layout"), false);
    // The read counts the line feed it stopped at, which shows as a NUL.
    EXPECT_EQ(Line(position, 0), std::string("first\0", 6));
    EXPECT_EQ(Line(position, 7), std::string("second line\0", 12));
    EXPECT_EQ(Line(position, 19), "last");
}

TEST(StreamErrorFormatter, RereadLineIsCutAt1023Characters) {
    const std::string longLine(2000, 'x');
    std::istringstream stream("short\n" + longLine + "\n");
    const line_position_t position = make_stream_error_formatter(stream, brantel::string_t("layout"), false);
    EXPECT_EQ(Line(position, 7), std::string(1023, 'x'));
    EXPECT_EQ(Line(position, 0), std::string("short\0", 6)); // the stream recovers
}

// The error text quotes the offending line the same way from either callback.
TEST(StreamErrorFormatter, ErrorTextQuotesTheLine) {
    for (const bool copy : {true, false}) {
        SCOPED_TRACE(copy ? "copied" : "reread");
        std::istringstream stream(kText);
        line_position_t position = make_stream_error_formatter(stream, brantel::string_t("sheet"), copy);
        position.line_number_m = 2;
        position.line_start_m = 7;
        position.position_m = 14;
        const brantel::stream_error_t error("Syntax Error", position);
        EXPECT_EQ(brantel::format_stream_error(error),
                  "Syntax Error\n"
                  "File: sheet\n"
                  "Line 00002: second line\n"
                  "char 00007: second ^^^\n");
    }
}

// A stream buffer over a text that cannot seek or tell its position.
class ForwardOnlyBuffer : public std::streambuf {
public:
    explicit ForwardOnlyBuffer(std::string text) : text_(std::move(text)) {
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

private:
    std::string text_;
};

TEST(StreamErrorFormatter, StreamThatCannotSeekIsCopiedToItsEnd) {
    ForwardOnlyBuffer buffer(kText);
    std::istream stream(&buffer);
    ASSERT_EQ(stream.tellg(), std::istream::pos_type(-1));
    const line_position_t position = make_stream_error_formatter(stream, brantel::string_t("pipe"), true);
    EXPECT_EQ(Line(position, 0), "first");
    EXPECT_EQ(Line(position, 19), "last");
    EXPECT_EQ(Line(position, 24), "<<< buffer not big enough >>>");
}

} // namespace

#include <standin/testing/PlatformTest.h>

namespace {

class StreamErrorFormatterAssertions : public standin::testing::PlatformTest {};

TEST_F(StreamErrorFormatterAssertions, CopyingAStreamThatIsNotGoodIsReported) {
    std::istringstream stream("abc");
    std::string all;
    stream >> all >> all; // at the end, with the fail flag set
    ASSERT_FALSE(stream.good());

    const line_position_t position = make_stream_error_formatter(stream, brantel::string_t("sheet"), true);
    const auto assertions = standin::testing::TakeAssertions();
    ASSERT_EQ(assertions.size(), 1u);
    EXPECT_EQ(assertions[0].expression, "stream.good()");
    EXPECT_EQ(assertions[0].function, "qelmorrinvesp::copy_stream_to_buffer");
    // The copy went on: the stream stood at its end, so the copied text holds nothing.
    EXPECT_EQ(Line(position, 0).find_first_not_of('\0'), std::string::npos);
    EXPECT_TRUE(stream.good());
}

} // namespace
