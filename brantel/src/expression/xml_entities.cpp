// XML entity table, escaping and unescaping.
#include <brantel/xml_entities.hpp>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace brantel {
namespace {

// The named character references of HTML 4.01 (Latin-1, symbols, special) and four
// more (apos, tab, lf, cr), ordered by code point.
constexpr xml_entity_t entity_table[] = {
    {"tab", 9},
    {"lf", 10},
    {"cr", 13},
    {"quot", 34},
    {"amp", 38},
    {"apos", 39},
    {"lt", 60},
    {"gt", 62},
    {"nbsp", 160},
    {"iexcl", 161},
    {"cent", 162},
    {"pound", 163},
    {"curren", 164},
    {"yen", 165},
    {"brvbar", 166},
    {"sect", 167},
    {"uml", 168},
    {"copy", 169},
    {"ordf", 170},
    {"laquo", 171},
    {"not", 172},
    {"shy", 173},
    {"reg", 174},
    {"macr", 175},
    {"deg", 176},
    {"plusmn", 177},
    {"sup2", 178},
    {"sup3", 179},
    {"acute", 180},
    {"micro", 181},
    {"para", 182},
    {"middot", 183},
    {"cedil", 184},
    {"sup1", 185},
    {"ordm", 186},
    {"raquo", 187},
    {"frac14", 188},
    {"frac12", 189},
    {"frac34", 190},
    {"iquest", 191},
    {"Agrave", 192},
    {"Aacute", 193},
    {"Acirc", 194},
    {"Atilde", 195},
    {"Auml", 196},
    {"Aring", 197},
    {"AElig", 198},
    {"Ccedil", 199},
    {"Egrave", 200},
    {"Eacute", 201},
    {"Ecirc", 202},
    {"Euml", 203},
    {"Igrave", 204},
    {"Iacute", 205},
    {"Icirc", 206},
    {"Iuml", 207},
    {"ETH", 208},
    {"Ntilde", 209},
    {"Ograve", 210},
    {"Oacute", 211},
    {"Ocirc", 212},
    {"Otilde", 213},
    {"Ouml", 214},
    {"times", 215},
    {"Oslash", 216},
    {"Ugrave", 217},
    {"Uacute", 218},
    {"Ucirc", 219},
    {"Uuml", 220},
    {"Yacute", 221},
    {"THORN", 222},
    {"szlig", 223},
    {"agrave", 224},
    {"aacute", 225},
    {"acirc", 226},
    {"atilde", 227},
    {"auml", 228},
    {"aring", 229},
    {"aelig", 230},
    {"ccedil", 231},
    {"egrave", 232},
    {"eacute", 233},
    {"ecirc", 234},
    {"euml", 235},
    {"igrave", 236},
    {"iacute", 237},
    {"icirc", 238},
    {"iuml", 239},
    {"eth", 240},
    {"ntilde", 241},
    {"ograve", 242},
    {"oacute", 243},
    {"ocirc", 244},
    {"otilde", 245},
    {"ouml", 246},
    {"divide", 247},
    {"oslash", 248},
    {"ugrave", 249},
    {"uacute", 250},
    {"ucirc", 251},
    {"uuml", 252},
    {"yacute", 253},
    {"thorn", 254},
    {"yuml", 255},
    {"OElig", 338},
    {"oelig", 339},
    {"Scaron", 352},
    {"scaron", 353},
    {"Yuml", 376},
    {"fnof", 402},
    {"circ", 710},
    {"tilde", 732},
    {"Alpha", 913},
    {"Beta", 914},
    {"Gamma", 915},
    {"Delta", 916},
    {"Epsilon", 917},
    {"Zeta", 918},
    {"Eta", 919},
    {"Theta", 920},
    {"Iota", 921},
    {"Kappa", 922},
    {"Lambda", 923},
    {"Mu", 924},
    {"Nu", 925},
    {"Xi", 926},
    {"Omicron", 927},
    {"Pi", 928},
    {"Rho", 929},
    {"Sigma", 931},
    {"Tau", 932},
    {"Upsilon", 933},
    {"Phi", 934},
    {"Chi", 935},
    {"Psi", 936},
    {"Omega", 937},
    {"alpha", 945},
    {"beta", 946},
    {"gamma", 947},
    {"delta", 948},
    {"epsilon", 949},
    {"zeta", 950},
    {"eta", 951},
    {"theta", 952},
    {"iota", 953},
    {"kappa", 954},
    {"lambda", 955},
    {"mu", 956},
    {"nu", 957},
    {"xi", 958},
    {"omicron", 959},
    {"pi", 960},
    {"rho", 961},
    {"sigmaf", 962},
    {"sigma", 963},
    {"tau", 964},
    {"upsilon", 965},
    {"phi", 966},
    {"chi", 967},
    {"psi", 968},
    {"omega", 969},
    {"thetasym", 977},
    {"upsih", 978},
    {"piv", 982},
    {"ensp", 8194},
    {"emsp", 8195},
    {"thinsp", 8201},
    {"zwnj", 8204},
    {"zwj", 8205},
    {"lrm", 8206},
    {"rlm", 8207},
    {"ndash", 8211},
    {"mdash", 8212},
    {"lsquo", 8216},
    {"rsquo", 8217},
    {"sbquo", 8218},
    {"ldquo", 8220},
    {"rdquo", 8221},
    {"bdquo", 8222},
    {"dagger", 8224},
    {"Dagger", 8225},
    {"bull", 8226},
    {"hellip", 8230},
    {"permil", 8240},
    {"prime", 8242},
    {"Prime", 8243},
    {"lsaquo", 8249},
    {"rsaquo", 8250},
    {"oline", 8254},
    {"frasl", 8260},
    {"euro", 8364},
    {"image", 8465},
    {"weierp", 8472},
    {"real", 8476},
    {"trade", 8482},
    {"alefsym", 8501},
    {"larr", 8592},
    {"uarr", 8593},
    {"rarr", 8594},
    {"darr", 8595},
    {"harr", 8596},
    {"crarr", 8629},
    {"lArr", 8656},
    {"uArr", 8657},
    {"rArr", 8658},
    {"dArr", 8659},
    {"hArr", 8660},
    {"forall", 8704},
    {"part", 8706},
    {"exist", 8707},
    {"empty", 8709},
    {"nabla", 8711},
    {"isin", 8712},
    {"notin", 8713},
    {"ni", 8715},
    {"prod", 8719},
    {"sum", 8721},
    {"minus", 8722},
    {"lowast", 8727},
    {"radic", 8730},
    {"prop", 8733},
    {"infin", 8734},
    {"ang", 8736},
    {"and", 8743},
    {"or", 8744},
    {"cap", 8745},
    {"cup", 8746},
    {"int", 8747},
    {"there4", 8756},
    {"sim", 8764},
    {"cong", 8773},
    {"asymp", 8776},
    {"ne", 8800},
    {"equiv", 8801},
    {"le", 8804},
    {"ge", 8805},
    {"sub", 8834},
    {"sup", 8835},
    {"nsub", 8836},
    {"sube", 8838},
    {"supe", 8839},
    {"oplus", 8853},
    {"otimes", 8855},
    {"perp", 8869},
    {"sdot", 8901},
    {"lceil", 8968},
    {"rceil", 8969},
    {"lfloor", 8970},
    {"rfloor", 8971},
    {"lang", 9001},
    {"rang", 9002},
    {"loz", 9674},
    {"spades", 9824},
    {"clubs", 9827},
    {"hearts", 9829},
    {"diams", 9830},
};

// The count pins the table's size, so a row lost or added by accident stops the build. An intended
// change to the table has to update this number as well. The name index takes its length from the
// table and follows by itself.
static_assert(std::size(entity_table) == 256);

// Compares each row with the one before it and demands a strict rise, so two rows with the same
// code point fail just as a misplaced row does. Being constexpr, it can run inside the assertion
// below at no run-time cost.
constexpr bool ordered_by_code_point() {
    for (std::size_t i = 1; i < std::size(entity_table); ++i)
        if (entity_table[i - 1].code_point >= entity_table[i].code_point) return false;
    return true;
}
// find_by_code_point searches the table by halving and would miss entries if a row were out of
// place. This turns such a slip into a build error.
static_assert(ordered_by_code_point());

// The same entries ordered by name, built once.
const std::array<const xml_entity_t*, std::size(entity_table)>& name_index() {
    // Sorting happens on the first call, and later calls reuse the result. The elements point into
    // entity_table, which lives as long as the program, so the pointers stay valid.
    static const auto index = [] {
        std::array<const xml_entity_t*, std::size(entity_table)> result{};
        for (std::size_t i = 0; i < result.size(); ++i) result[i] = &entity_table[i];
        // Names compare by character value, so case counts and capitals come first: "Zeta" sorts
        // before "aacute". Case must count because "Agrave" (192) and "agrave" (224) are different
        // characters.
        std::sort(result.begin(), result.end(),
                  [](const xml_entity_t* a, const xml_entity_t* b) { return a->name < b->name; });
        return result;
    }();
    return index;
}

// Binary search over the table itself, which is already in code point order. Null means that the
// character has no name, and xml_escape then writes it plainly or as a number.
const xml_entity_t* find_by_code_point(std::uint32_t code_point) {
    auto found = std::lower_bound(std::begin(entity_table), std::end(entity_table), code_point,
                                  [](const xml_entity_t& e, std::uint32_t u) { return e.code_point < u; });
    return found != std::end(entity_table) && found->code_point == code_point ? found : nullptr;
}

// Binary search over the name index with the same comparison that sorted it; the two must change
// together. The match is exact, so "AMP" is not found although "amp" is.
const xml_entity_t* find_by_name(std::string_view name) {
    const auto& index = name_index();
    auto found = std::lower_bound(index.begin(), index.end(), name,
                                  [](const xml_entity_t* e, std::string_view n) { return e->name < n; });
    return found != index.end() && (*found)->name == name ? *found : nullptr;
}

// Written by xml_unescape in place of a numeric reference that names no valid character, such as
// "&#xD800;".
constexpr std::uint32_t replacement_character = 0xFFFD;

// Unicode scalar values run up to 0x10FFFF without the surrogates 0xD800 to 0xDFFF. Both the UTF-8
// reader and xml_unescape rely on this one test.
bool is_scalar_value(std::uint32_t u) { return u <= 0x10FFFF && (u < 0xD800 || u > 0xDFFF); }

// Reads one character at text[i], advancing i. A byte that does not start a
// well-formed sequence (stray continuation byte, truncated or overlong sequence,
// surrogate, value above 0x10FFFF) is taken alone as the Latin-1 character of its value.
std::uint32_t read_utf8(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t u = 0;
    // The lowest value that needs a sequence of this length. A smaller result was encoded with
    // more bytes than necessary and is rejected below.
    std::uint32_t smallest = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        // The mask strips the length marker from the lead byte and keeps its payload bits: five
        // here, four for three bytes and three for four bytes.
        length = 2, u = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, u = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, u = lead & 0x07, smallest = 0x10000;
    }
    // A length of 0 means that the byte is a stray continuation byte or no lead byte at all. The
    // bounds test has to come before the loop, which reads up to text[i + length - 1].
    if (length == 0 || i + length > text.size()) {
        ++i;
        return lead;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            // Only the lead byte is consumed, so the byte that broke the sequence is read afresh
            // on the next call and is not lost.
            ++i;
            return lead;
        }
        // Each continuation byte adds six low bits. For E2 82 AC, u goes from 2 to 2 * 64 + 2 =
        // 130 and then to 130 * 64 + 44 = 8364, the code point of "euro".
        u = (u << 6) | (next & 0x3F);
    }
    // C0 80 decodes to 0, below the smallest value 0x80, so C0 is returned alone as 192 and 80 is
    // left for the next call.
    if (u < smallest || !is_scalar_value(u)) {
        ++i;
        return lead;
    }
    i += length;
    return u;
}

// Writes u in the shortest UTF-8 form, one to four bytes. The caller must pass a scalar value,
// because nothing here stops a surrogate from being encoded. For 233 (0xE9) the two bytes are 0xC0
// | 3 = C3 and 0x80 | 0x29 = A9.
void append_utf8(std::string& out, std::uint32_t u) {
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
}

// Reads the character as a hexadecimal digit first and then checks it against the base, so 'a'
// gives 10 in base 16 and -1 in base 10.
int digit_value(char c, unsigned base) {
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    return value >= 0 && static_cast<unsigned>(value) < base ? value : -1;
}

// The code point of "#65", "#x41" or a name. Digits stop at the first character that
// is not one; none give 0. A value that overflows 32 bits saturates (and so is no
// scalar value).
std::uint32_t entity_code_point(std::string_view entity) {
    // A lone "#" is too short for a number and falls through to the name lookup, which throws.
    if (entity.size() >= 2 && entity[0] == '#') {
        const bool hex = entity[1] == 'x';
        const unsigned base = hex ? 16 : 10;
        std::uint64_t value = 0;
        for (std::size_t i = hex ? 2 : 1; i < entity.size(); ++i) {
            const int digit = digit_value(entity[i], base);
            if (digit < 0) break;
            // Since value never exceeds 32 bits before the step, the product fits in 64 bits. Once
            // at the maximum it stays there, however many digits follow.
            value = std::min<std::uint64_t>(value * base + static_cast<unsigned>(digit), UINT32_MAX);
        }
        return static_cast<std::uint32_t>(value);
    }
    const xml_entity_t* found = find_by_name(entity);
    // Only names can fail this way; a malformed number yields 0 or the digits read so far.
    if (!found) throw std::range_error("entity name not found");
    return found->code_point;
}

// Works on single bytes, yet agrees with xml_escape: the bytes of a multi-byte character are all
// above 127. The five cases are the table's entries between 32 and 126, so a new entry in that
// range needs a case here too.
bool needs_escape(unsigned char c) {
    switch (c) {
    case '"': case '&': case '\'': case '<': case '>': return true;
    default: return c < 32 || c >= 127;
    }
}

} // namespace

// The span views the static table, so callers may keep it for as long as they like.
std::span<const xml_entity_t> xml_entity_table() { return entity_table; }

bool xml_needs_escape(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return needs_escape(static_cast<unsigned char>(c)); });
}

// Reads the text character by character and writes each as a named reference, as itself or as a
// hexadecimal reference, in that order of preference. The result is pure ASCII: a line feed
// becomes "&lf;" and the byte 1 becomes "&#x01;".
std::string xml_escape(std::string_view text) {
    static constexpr char hex_digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The header has no increment because read_utf8 moves i by one to four bytes.
    for (std::size_t i = 0; i < text.size();) {
        const std::uint32_t u = read_utf8(text, i);
        // The table is asked before the printable range, since the markup characters such as '&'
        // and '<' lie within that range and would otherwise pass unescaped.
        if (const xml_entity_t* entity = find_by_code_point(u)) {
            out += '&';
            out += entity->name;
            out += ';';
        } else if (u >= 32 && u <= 126) {
            out += static_cast<char>(u);
        } else {
            char digits[8];
            int count = 0;
            // Collects the digits from the lowest up, at least two of them, and the loop below
            // writes them in reverse. For 0x100 the array holds 0, 0, 1 and the output is
            // "&#x100;". Eight places hold any 32-bit value.
            for (std::uint32_t rest = u; rest != 0 || count < 2; rest >>= 4) digits[count++] = hex_digits[rest & 0xF];
            out += "&#x";
            while (count > 0) out += digits[--count];
            out += ';';
        }
    }
    return out;
}

// Copies plain text and resolves references in a single pass. Resolved text is not scanned again,
// so "&amp;lt;" gives "&lt;" and not "<". An unknown name between '&' and ';' throws
// std::range_error out of this function.
std::string xml_unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t amp = text.find('&', i);
        const std::size_t semicolon = amp == std::string_view::npos ? amp : text.find(';', amp + 1);
        // Covers both a missing '&' and an '&' with no ';' after it; the rest of the text is then
        // copied unchanged.
        if (semicolon == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, amp - i));
        const std::uint32_t u = entity_code_point(text.substr(amp + 1, semicolon - amp - 1));
        // A reference with value 0, such as "&#0;" or one without digits, adds nothing to the
        // output.
        if (u != 0) append_utf8(out, is_scalar_value(u) ? u : replacement_character);
        i = semicolon + 1;
    }
    return out;
}

// These overloads have the signature that the virtual machine's built-ins need for their function
// pointer parameter, so changing it breaks xml_text there.
string_t xml_escape(const string_t& text) { return string_t(xml_escape(text.view())); }
string_t xml_unescape(const string_t& text) { return string_t(xml_unescape(text.view())); }
bool xml_needs_escape(const string_t& text) { return xml_needs_escape(text.view()); }

} // namespace brantel
