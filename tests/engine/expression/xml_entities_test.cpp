#include <brantel/xml_entities.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
#include <set>
#include <stdexcept>
#include <string>

namespace {

using brantel::xml_escape;
using brantel::xml_needs_escape;
using brantel::xml_unescape;

// The test's own UTF-8 writer, for the loops over whole ranges: the length comes from
// the thresholds, the continuation bytes are filled from the end. It is held to known
// byte sequences below, so that a fault it shared with the library would show.
std::string utf8(char32_t u) {
    const std::size_t length = u < 0x80 ? 1 : u < 0x800 ? 2 : u < 0x10000 ? 3 : 4;
    if (length == 1) return std::string(1, static_cast<char>(u));
    std::string out(length, '\0');
    for (std::size_t i = length - 1; i > 0; --i, u >>= 6) out[i] = static_cast<char>(0x80 + (u % 64));
    const unsigned lead[] = {0, 0, 0xC0, 0xE0, 0xF0};
    out[0] = static_cast<char>(lead[length] + u);
    return out;
}

// Known encodings at every boundary of the byte counts.
TEST(XmlEntities, TheTestsWriterGivesTheKnownBytes) {
    struct { char32_t code_point; const char* bytes; } const known[] = {
        {0x01, "\x01"},
        {0x41, "A"},
        {0x7F, "\x7f"},
        {0x80, "\xc2\x80"},
        {0xE9, "\xc3\xa9"},
        {0x7FF, "\xdf\xbf"},
        {0x800, "\xe0\xa0\x80"},
        {0x20AC, "\xe2\x82\xac"},
        {0xD7FF, "\xed\x9f\xbf"},
        {0xE000, "\xee\x80\x80"},
        {0xFFFD, "\xef\xbf\xbd"},
        {0xFFFF, "\xef\xbf\xbf"},
        {0x10000, "\xf0\x90\x80\x80"},
        {0x1F600, "\xf0\x9f\x98\x80"},
        {0x10FFFF, "\xf4\x8f\xbf\xbf"},
    };
    for (const auto& k : known) EXPECT_EQ(utf8(k.code_point), k.bytes) << std::hex << std::uint32_t(k.code_point);
}

TEST(XmlEntities, TableHoldsTheFullSetOnceEach) {
    const auto table = brantel::xml_entity_table();
    ASSERT_EQ(table.size(), 256u);
    std::set<std::string_view> names;
    std::set<std::uint32_t> code_points;
    for (const auto& entity : table) {
        names.insert(entity.name);
        code_points.insert(entity.code_point);
    }
    EXPECT_EQ(names.size(), 256u);
    EXPECT_EQ(code_points.size(), 256u);
    // The whole Latin-1 upper half has entities.
    for (std::uint32_t u = 160; u <= 255; ++u) EXPECT_EQ(code_points.count(u), 1u) << u;

    struct { const char* name; std::uint32_t code_point; const char* bytes; } const known[] = {
        {"tab", 9, "\x09"},
        {"lf", 10, "\x0a"},
        {"cr", 13, "\x0d"},
        {"quot", 34, "\x22"},
        {"amp", 38, "&"},
        {"apos", 39, "'"},
        {"lt", 60, "<"},
        {"gt", 62, ">"},
        {"nbsp", 160, "\xc2\xa0"},
        {"Aacute", 193, "\xc3\x81"},
        {"aacute", 225, "\xc3\xa1"},
        {"yuml", 255, "\xc3\xbf"},
        {"OElig", 338, "\xc5\x92"},
        {"fnof", 402, "\xc6\x92"},
        {"Alpha", 913, "\xce\x91"},
        {"Omega", 937, "\xce\xa9"},
        {"sigmaf", 962, "\xcf\x82"},
        {"piv", 982, "\xcf\x96"},
        {"ensp", 8194, "\xe2\x80\x82"},
        {"permil", 8240, "\xe2\x80\xb0"},
        {"euro", 8364, "\xe2\x82\xac"},
        {"image", 8465, "\xe2\x84\x91"},
        {"alefsym", 8501, "\xe2\x84\xb5"},
        {"hArr", 8660, "\xe2\x87\x94"},
        {"empty", 8709, "\xe2\x88\x85"},
        {"sdot", 8901, "\xe2\x8b\x85"},
        {"lang", 9001, "\xe2\x8c\xa9"},
        {"rang", 9002, "\xe2\x8c\xaa"},
        {"loz", 9674, "\xe2\x97\x8a"},
        {"diams", 9830, "\xe2\x99\xa6"},
    };
    for (const auto& k : known) {
        const std::string text = k.bytes;
        EXPECT_EQ(code_points.count(k.code_point), 1u) << k.name;
        EXPECT_EQ(xml_escape(text), std::string("&") + k.name + ";") << k.name;
        EXPECT_EQ(xml_unescape(std::string("&") + k.name + ";"), text) << k.name;
    }
    // Every entity escapes to its own reference and reads back.
    for (const auto& entity : table) {
        const std::string reference = "&" + std::string(entity.name) + ";";
        EXPECT_EQ(xml_escape(utf8(entity.code_point)), reference);
        EXPECT_EQ(xml_unescape(reference), utf8(entity.code_point));
    }
}

TEST(XmlEntities, Escape) {
    struct { std::string in, out; } const cases[] = {
        {"a<b & \"c\"", "a&lt;b &amp; &quot;c&quot;"},
        {"\t\n\r", "&tab;&lf;&cr;"},
        {"\x01", "&#x01;"},
        {"\x1f\x7f", "&#x1F;&#x7F;"},
        {"\xe2\x82\xac", "&euro;"},
        {"it's", "it&apos;s"},
        {"\xe4\xb8\xad", "&#x4E2D;"},          // U+4E2D
        {"\xf0\x9f\x98\x80", "&#x1F600;"},     // U+1F600
        {"plain words 123 ~", "plain words 123 ~"},
        {"", ""},
        // Bytes that form no UTF-8 character are read as Latin-1 characters.
        {"\xe9t\xe9", "&eacute;t&eacute;"},
        {"\xc3", "&Atilde;"},                  // truncated sequence
        {"\xc0\xaf", "&Agrave;&macr;"},        // overlong encoding of "/"
        {"\xed\xa0\x80", "&iacute;&nbsp;&#x80;"}, // encoded surrogate U+D800
        {"\x80", "&#x80;"},                    // stray continuation byte
    };
    for (const auto& c : cases) EXPECT_EQ(xml_escape(c.in), c.out) << c.in;
}

TEST(XmlEntities, Unescape) {
    struct { std::string in, out; } const cases[] = {
        {"&tab;&lf;&cr;", "\t\n\r"},
        {"&#65;&#x42;&#X43;", "AB"},                 // upper-case X: decimal, no digits
        {"&#x20AC;", "\xe2\x82\xac"},
        {"&euro;", "\xe2\x82\xac"},
        {"&#x1F600;", "\xf0\x9f\x98\x80"},
        {"&#0;", ""},
        {"&#65abc;", "A"},                           // characters after the digits ignored
        {"x &lt; y &amp;&amp; z", "x < y && z"},
        // An "&" with no ";" after it is kept together with the rest of the text.
        {"abc&amp", "abc&amp"},
        {"a & b", "a & b"},
        {"&lt;&", "<&"},
        // Numeric references naming no Unicode scalar value give U+FFFD.
        {"&#xD800;", "\xef\xbf\xbd"},
        {"&#xDFFF;", "\xef\xbf\xbd"},
        {"&#x110000;", "\xef\xbf\xbd"},
        {"&#x10FFFF;", "\xf4\x8f\xbf\xbf"},
        {"&#99999999999;", "\xef\xbf\xbd"},          // overflowing digits
        {"&#x100000041;", "\xef\xbf\xbd"},           // would wrap to "A"
    };
    for (const auto& c : cases) EXPECT_EQ(xml_unescape(c.in), c.out) << c.in;

    for (const char* bad : {"&bogus;", "&;", "&AMP;", "&#;", "a &b c; d"}) {
        try {
            xml_unescape(bad);
            ADD_FAILURE() << bad;
        } catch (const std::range_error& e) {
            EXPECT_STREQ(e.what(), "entity name not found");
        }
    }
}

TEST(XmlEntities, EveryTextReadsBackAfterEscaping) {
    std::string all;
    for (char32_t u = 1; u <= 0x10FFFF; ++u)
        if (u < 0xD800 || u > 0xDFFF) all += utf8(u);
    const std::string escaped = xml_escape(all);
    // Printable ASCII only, and nothing that would end a quoted literal.
    for (unsigned char c : escaped) ASSERT_TRUE(c >= 32 && c < 127 && c != '"' && c != '\'');
    EXPECT_EQ(xml_unescape(escaped), all);

    // Invalid UTF-8 still escapes to text that reads back as valid UTF-8.
    EXPECT_EQ(xml_unescape(xml_escape("\xff\xfe")), "\xc3\xbf\xc3\xbe");
}

TEST(XmlEntities, NeedsEscapeExactlyWhenEscapingChangesTheText) {
    for (int c = 1; c < 256; ++c) {
        const std::string text(1, static_cast<char>(c));
        EXPECT_EQ(xml_needs_escape(text), xml_escape(text) != text) << c;
    }
    EXPECT_FALSE(xml_needs_escape("plain words 42"));
    EXPECT_TRUE(xml_needs_escape("it's"));
}

} // namespace
