// UTF-8 / UTF-16 conversions and the immutable string values.
#include <qelcore/string/Conversions.h>
#include <qelcore/utility/ImmutableString.h>

namespace qelcore {
namespace {
// Converts between UTF-8 and UTF-16 and holds immutable, shared string values. UTF8to16 takes one
// code point at a time from decodeUtf8 and writes it with appendUtf16; UTF16to8 joins surrogate
// pairs itself and writes with appendUtf8. Malformed input does not stop a conversion: it turns
// into U+FFFD, the constant here, and decoding goes on. A wstring made by UTF8to16 holds surrogate
// pairs even where wchar_t has 32 bits, so its length counts UTF-16 units, not characters.
constexpr char32_t kReplacement = 0xFFFD;

// Does no checking: callers pass code points up to 0x10FFFF that are not surrogates. U+20AC takes
// the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendUtf16(std::wstring& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<wchar_t>(c);
    } else {
        // The remaining 20 bits are split in two halves of ten. U+1F600 leaves 0xF600, whose upper
        // half 0x3D gives D83D and lower half 0x200 gives DE00.
        c -= 0x10000;
        out += static_cast<wchar_t>(0xD800 + (c >> 10));
        out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
    }
}

bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Decodes one sequence at text[i]; advances i. A bad lead or continuation byte gives
// U+FFFD and consumes one byte only.
char32_t decodeUtf8(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The number of leading one bits in the first byte is the sequence length; 0 marks a stray
    // continuation byte or an impossible lead.
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // A sequence cut off by the end of the text is consumed byte by byte, so a final E2 82 gives
    // two replacement characters.
    if (length == 0 || i + length > text.size()) {
        ++i;
        return length == 1 ? lead : kReplacement;
    }
    // The mask strips the length bits from the lead: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (next & 0x3F);
    }
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects well-formed sequences with forbidden values: overlong forms, such as C0 80 for zero,
    // where two bytes must encode at least 0x80, as well as surrogates and values beyond Unicode.
    if (c < kMinimum[length] || c > 0x10FFFF || isSurrogate(c)) {
        ++i;
        return kReplacement;
    }
    i += length;
    return c;
}
}  // namespace

namespace string {

std::wstring UTF8to16(std::string_view text) {
    std::wstring out;
    // Enough without regrowth: up to three bytes give one unit, and four bytes give two.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) appendUtf16(out, decodeUtf8(text, i));
    return out;
}

std::string UTF16to8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<char32_t>(text[i]);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            const auto low = static_cast<char32_t>(text[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Reverses appendUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is
                // U+1F600. The extra increment skips the low half.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        // A surrogate left here had no partner. The upper bound matters where wchar_t is wider
        // than 16 bits.
        if (isSurrogate(c) || c > 0x10FFFF) c = kReplacement;
        appendUtf8(out, c);
    }
    return out;
}

std::wstring AsciiToUTF16(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    // Going through unsigned char keeps a byte such as 0xE9 at U+00E9 where char is signed,
    // instead of sign-extending it.
    for (char c : text) out += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return out;
}

// Changes ASCII letters only and keeps the length.
std::wstring ToUpperCase(std::wstring_view text) {
    std::wstring out(text);
    for (auto& c : out)
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    return out;
}

}  // namespace string

namespace utility {

ImmutableString::ImmutableString() {
    // Default-constructed values share this one empty string, so the pointer is never null after
    // construction and no further allocation is needed.
    static const auto empty = std::make_shared<const std::string>();
    text_ = empty;
}
// Null is treated as empty text, which the overload below maps to the shared empty string.
ImmutableString ImmutableString::Create(const char* text) { return Create(std::string(text ? text : "")); }
ImmutableString ImmutableString::Create(const std::string& text) {
    if (text.empty()) return ImmutableString();
    return ImmutableString(std::make_shared<const std::string>(text));
}

StringValue::StringValue() {
    static const auto empty = std::make_shared<const std::wstring>();
    text_ = empty;
}
StringValue::StringValue(std::wstring text) : text_(std::make_shared<const std::wstring>(std::move(text))) {}
std::string StringValue::ToUTF8() const { return string::UTF16to8(*text_); }

}  // namespace utility
}  // namespace qelcore
