#include <brantel/xml_entities.hpp>

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

namespace {

using brantel::xml_escape;
using brantel::xml_needs_escape;
using brantel::xml_unescape;

std::string utf8(char32_t u) {
    std::string out;
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
    return out;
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

    struct { const char* name; std::uint32_t code_point; } const known[] = {
        {"tab", 9}, {"lf", 10}, {"cr", 13}, {"quot", 34}, {"amp", 38}, {"apos", 39},
        {"lt", 60}, {"gt", 62}, {"nbsp", 160}, {"Aacute", 193}, {"aacute", 225},
        {"yuml", 255}, {"OElig", 338}, {"fnof", 402}, {"Alpha", 913}, {"Omega", 937},
        {"sigmaf", 962}, {"piv", 982}, {"ensp", 8194}, {"permil", 8240}, {"euro", 8364},
        {"image", 8465}, {"alefsym", 8501}, {"hArr", 8660}, {"empty", 8709}, {"sdot", 8901},
        {"lang", 9001}, {"rang", 9002}, {"loz", 9674}, {"diams", 9830},
    };
    for (const auto& k : known) {
        const std::string text = utf8(k.code_point);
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
