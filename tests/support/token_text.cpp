/*
 * Converts between text and arrays of brantel values. assemble() reads by recursive descent:
 * tokens() and token() call each other for each nested bracket and share one position that only
 * moves forward. In the other direction write_tokens() and write_token() recurse over the values,
 * while write() is a separate printer whose comma-separated arrays the reader does not take. Text
 * that does not parse raises std::invalid_argument, and no partial array is returned.
 */
#include "token_text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace test {
namespace {

using brantel::any_regular_t;
using brantel::array_t;

struct reader_t {
    std::string_view text;
    std::size_t at = 0;

    // Only the space character separates tokens; a tab or a line break stays part of the word
    // beside it.
    void skip_blanks() {
        while (at < text.size() && text[at] == ' ') ++at;
    }
    // Stops at a ] as well as at a space, so "1]" gives the word 1 and leaves the bracket for
    // tokens() to find.
    std::string_view word() {
        const std::size_t start = at;
        while (at < text.size() && text[at] != ' ' && text[at] != ']') ++at;
        return text.substr(start, at - start);
    }

    // Set when a token stands for two: $a is the name a, then .variable.
    bool pending_operator = false;

    // Tokens up to the end or up to a "]".
    array_t tokens() {
        array_t out;
        for (skip_blanks(); at < text.size() && text[at] != ']'; skip_blanks()) {
            out.push_back(token());
            // token() returns one value, so the flag asks for the second one here. A nested
            // tokens() call clears it before returning, so [ $a ] gets its .variable inside the
            // brackets and not once more after them.
            if (pending_operator) out.push_back(any_regular_t(brantel::name_t(".variable")));
            pending_operator = false;
        }
        return out;
    }

    // Needs the position on a character that is neither a space nor a ], which the loop in
    // tokens() ensures. word() then returns at least one character, and the w[0] tests rely on
    // that.
    any_regular_t token() {
        const char c = text[at];
        if (c == '[') {
            ++at;
            array_t nested = tokens();
            // tokens() also stops at the end of the text, so the bracket must be there before it
            // is stepped over.
            if (at >= text.size()) throw std::invalid_argument("missing ]");
            ++at;
            return any_regular_t(std::move(nested));
        }
        if (c == '"') {
            // There are no escapes: the string ends at the next quote, and spaces and brackets
            // before it belong to the string.
            const std::size_t end = text.find('"', at + 1);
            if (end == std::string_view::npos) throw std::invalid_argument("missing \"");
            brantel::string_t s(text.substr(at + 1, end - at - 1));
            at = end + 1;
            return any_regular_t(std::move(s));
        }
        const std::string_view w = word();
        // The braces are two words, so "{ }" gives a dictionary, while "{}" falls through to the
        // number below and is refused.
        if (w == "{") {
            skip_blanks();
            if (word() != "}") throw std::invalid_argument("only { } is supported");
            return any_regular_t(brantel::dictionary_t());
        }
        if (w[0] == '@') return any_regular_t(brantel::name_t(w.substr(1)));
        if (w[0] == '$') {
            pending_operator = true;
            return any_regular_t(brantel::name_t(w.substr(1)));
        }
        if (w[0] == '.') return any_regular_t(brantel::name_t(w));
        if (w == "true") return any_regular_t(true);
        if (w == "false") return any_regular_t(false);
        if (w == "empty") return any_regular_t();
        if (w == "nan") return any_regular_t(std::numeric_limits<double>::quiet_NaN());
        if (w == "inf") return any_regular_t(std::numeric_limits<double>::infinity());
        double number = 0;
        const auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), number);
        // from_chars reports no error when it stops early: 1.5x gives 1.5 with end on the x, so
        // the whole word must have been used.
        if (error != std::errc() || end != w.data() + w.size())
            throw std::invalid_argument("not a token: " + std::string(w));
        return any_regular_t(number);
    }
};

// A value in the token dialect.
void write_token(std::ostream& os, const any_regular_t& value);

void write_tokens(std::ostream& os, const array_t& tokens) {
    const char* separator = "";
    for (const any_regular_t& token : tokens) {
        os << separator;
        write_token(os, token);
        separator = " ";
    }
}

void write_token(std::ostream& os, const any_regular_t& value) {
    if (value.is<brantel::name_t>()) {
        const char* text = value.cast<brantel::name_t>().c_str();
        // The dot is part of the name, so .add and @.add read as the same value and both are
        // written as .add.
        os << (text[0] == '.' ? "" : "@") << text;
    } else if (value.is<double>()) {
        char buffer[64];
        // to_chars writes no terminating NUL, so the length comes from result.ptr.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.cast<double>());
        os.write(buffer, result.ptr - buffer);
    } else if (value.is<bool>()) {
        os << (value.cast<bool>() ? "true" : "false");
    } else if (value.is<brantel::string_t>()) {
        os << '"' << value.cast<brantel::string_t>().c_str() << '"';
    } else if (value.is<array_t>()) {
        const array_t& items = value.cast<array_t>();
        os << '[';
        if (!items.empty()) {
            os << ' ';
            write_tokens(os, items);
        }
        os << " ]";
    } else if (value.is<brantel::dictionary_t>()) {
        // The form with dots is for reading only: assemble() throws on it, as the word after { is
        // not }.
        os << (value.cast<brantel::dictionary_t>().empty() ? "{ }" : "{ ... }");
    } else {
        // Every kind not tested above ends here, not the empty value alone; write() gives the
        // type's name instead.
        os << "empty";
    }
}

// A result, the kinds told apart.
void write(std::ostream& os, const any_regular_t& value) {
    if (value.is<double>()) {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.cast<double>());
        os.write(buffer, result.ptr - buffer);
    } else if (value.is<bool>()) {
        os << (value.cast<bool>() ? "true" : "false");
    } else if (value.is<brantel::empty_t>()) {
        os << "empty";
    } else if (value.is<brantel::name_t>()) {
        os << '@' << value.cast<brantel::name_t>().c_str();
    } else if (value.is<brantel::string_t>()) {
        os << '"' << value.cast<brantel::string_t>().c_str() << '"';
    } else if (value.is<array_t>()) {
        os << '[';
        const char* separator = "";
        for (const any_regular_t& e : value.cast<array_t>()) {
            os << separator;
            write(os, e);
            separator = ", ";
        }
        os << ']';
    } else if (value.is<brantel::dictionary_t>()) {
        // Pointers spare copying the values, and sorting makes the text independent of the
        // dictionary's iteration order.
        std::vector<std::pair<brantel::name_t, const any_regular_t*>> entries;
        for (const auto& e : value.cast<brantel::dictionary_t>()) entries.emplace_back(e.first, &e.second);
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        os << '{';
        const char* separator = "";
        for (const auto& [key, v] : entries) {
            os << separator << key.c_str() << ": ";
            write(os, *v);
            separator = ", ";
        }
        os << '}';
    } else {
        os << "<" << brantel::type_name(value.type_info()) << ">";
    }
}

} // namespace

array_t assemble(std::string_view text) {
    reader_t reader{text};
    array_t out = reader.tokens();
    // tokens() stops at a ] that closes nothing: for "1 ] 2" it returns at position 2 of 5.
    if (reader.at != text.size()) throw std::invalid_argument("unbalanced ]");
    return out;
}

std::string token_text(const array_t& tokens) {
    std::ostringstream os;
    write_tokens(os, tokens);
    return os.str();
}

std::string value_text(const any_regular_t& value) {
    std::ostringstream os;
    write_token(os, value);
    return os.str();
}

std::string show(const any_regular_t& value) {
    std::ostringstream os;
    write(os, value);
    return os.str();
}

} // namespace test
