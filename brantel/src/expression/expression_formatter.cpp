// The expression formatter: a postfix replay on a stack of text fragments.
#include <brantel/expression_formatter.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <brantel/dictionary.hpp>
#include <brantel/expression_parser.hpp>
#include <brantel/trl_cel.hpp>

namespace brantel {
namespace implementation {
namespace {

// What a fragment is, as far as the operators that take it care.
enum class fragment_kind_t {
    other,
    name,        // a name literal: "@" and the name
    number,      // a number literal
    list,        // a bracketed or braced list
    prefix,      // a unary operator applied to an operand
    conditional, // a parenthesised conditional
};

struct fragment_t {
    std::string text;
    fragment_kind_t kind = fragment_kind_t::other;
    double number = 0; // the value of a number literal
};

bool is_keyword_word(std::string_view word) { return word == "true" || word == "false" || word == "empty"; }

// Whether the text begins with "(" whose matching ")" is the last character.
// String literals are skipped: the literal writer never puts a double quote
// inside one.
bool is_enclosed(std::string_view text) {
    if (text.size() < 2 || text.front() != '(' || text.back() != ')') return false;
    std::size_t depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i != text.size(); ++i) {
        const char c = text[i];
        if (c == '"') in_string = !in_string;
        if (in_string) continue;
        if (c == '(') ++depth;
        if (c == ')' && --depth == 0) return i == text.size() - 1;
    }
    return false;
}

// Removes one outer pair of parentheses that belong to each other.
std::string strip(std::string text) {
    if (is_enclosed(text)) return text.substr(1, text.size() - 2);
    return text;
}

std::string blanks(std::size_t n) { return std::string(n, ' '); }

// A line break followed by n blanks.
std::string new_line(std::size_t n) {
    std::string text(n + 1, ' ');
    text[0] = '\n';
    return text;
}

// Every line break followed by four blanks gets n + 4 blanks instead.
std::string reindent(const std::string& text, std::ptrdiff_t n) {
    static constexpr std::string_view from = "\n    ";
    const std::string to = new_line(static_cast<std::size_t>(std::max<std::ptrdiff_t>(n + 4, 0)));
    std::string result;
    std::size_t at = 0;
    for (std::size_t found; (found = text.find(from, at)) != std::string::npos; at = found + from.size())
        result.append(text, at, found - at).append(to);
    return result.append(text, at, std::string::npos);
}

// A dictionary literal as the tokens that build it, keys in name order, so that
// it is written like a dictionary the parser read.
void tokenize_literal(const any_regular_t& value, array_t& out);

void tokenize_dictionary(const dictionary_t& dictionary, array_t& out) {
    const auto entries = sorted_entries(dictionary);
    for (const auto* entry : entries) {
        out.push_back(any_regular_t(entry->first));
        tokenize_literal(entry->second, out);
    }
    out.push_back(any_regular_t(static_cast<double>(entries.size())));
    out.push_back(any_regular_t(static_name_t(".dictionary")));
}

void tokenize_literal(const any_regular_t& value, array_t& out) {
    if (value.type_info() == type_info<dictionary_t>()) {
        tokenize_dictionary(value.cast<dictionary_t>(), out);
    } else if (value.type_info() == type_info<array_t>()) {
        const array_t& items = value.cast<array_t>();
        for (const auto& item : items) tokenize_literal(item, out);
        out.push_back(any_regular_t(static_cast<double>(items.size())));
        out.push_back(any_regular_t(static_name_t(".array")));
    } else {
        out.push_back(value);
    }
}

class expression_formatter_t;
using handler_t = void (expression_formatter_t::*)(const char* symbol);

struct operator_row_t {
    name_t name;
    const char* symbol;
    handler_t handler;
};

class expression_formatter_t {
public:
    expression_formatter_t(std::size_t indentation, std::size_t depth) : indentation_m(indentation), depth_m(depth) {
        if (depth_m > parser_nesting_limit) throw std::runtime_error(parser_nesting_message);
    }

    // The text of the whole array, its outer parentheses kept.
    fragment_t format(const array_t& expression) {
        for (const auto& token : expression) replay(token);
        if (stack_m.size() != 1) throw std::runtime_error("Invalid expression token stream");
        fragment_t result = std::move(stack_m.back());
        stack_m.clear();
        return result;
    }

    void unary(const char* symbol);
    void binary(const char* symbol);
    void ifelse(const char*);
    void index(const char*);
    void variable(const char*);
    void function(const char*);
    void list(const char*);
    void dictionary(const char*);

private:
    void replay(const any_regular_t& token);
    void push_literal(const any_regular_t& value);

    fragment_t pop() {
        if (stack_m.empty()) throw std::runtime_error("Expression invalid.");
        fragment_t top = std::move(stack_m.back());
        stack_m.pop_back();
        return top;
    }
    fragment_t pop(fragment_kind_t kind) {
        fragment_t top = pop();
        if (top.kind != kind) throw std::runtime_error("Expression invalid.");
        return top;
    }
    void push(std::string text, fragment_kind_t kind = fragment_kind_t::other) {
        stack_m.push_back({std::move(text), kind});
    }
    // The item count of a list: a number literal; below 1 means no items.
    std::size_t pop_count(std::size_t per_item) {
        const fragment_t count = pop(fragment_kind_t::number);
        if (std::isnan(count.number)) throw std::runtime_error("Expression invalid.");
        const double items = std::trunc(count.number);
        if (items < 1) return 0;
        if (items > static_cast<double>(stack_m.size() / per_item)) throw std::runtime_error("Expression invalid.");
        return static_cast<std::size_t>(items);
    }

    std::vector<fragment_t> stack_m;
    std::size_t indentation_m;
    std::size_t depth_m;
};

using F = expression_formatter_t;

// The operators with a text form, sorted by name text once.
// operator            symbol      text pushed
const std::vector<operator_row_t>& operator_table() {
    static const std::vector<operator_row_t> table = [] {
        std::vector<operator_row_t> rows = {
            {static_name_t(".not"), "!", &F::unary},                 // !x
            {static_name_t(".unary_negate"), "-", &F::unary},        // -x
            {static_name_t(".add"), "+", &F::binary},                // (a + b)
            {static_name_t(".subtract"), "-", &F::binary},           // (a - b)
            {static_name_t(".multiply"), "*", &F::binary},           // (a * b)
            {static_name_t(".modulus"), "%", &F::binary},            // (a % b)
            {static_name_t(".divide"), "/", &F::binary},             // (a / b)
            {static_name_t(".less"), "<", &F::binary},               // (a < b)
            {static_name_t(".greater"), ">", &F::binary},            // (a > b)
            {static_name_t(".less_equal"), "<=", &F::binary},        // (a <= b)
            {static_name_t(".greater_equal"), ">=", &F::binary},     // (a >= b)
            {static_name_t(".equal"), "==", &F::binary},             // (a == b)
            {static_name_t(".not_equal"), "!=", &F::binary},         // (a != b)
            {static_name_t(".and"), "&&", &F::binary},               // (a && b), b from its own array
            {static_name_t(".or"), "||", &F::binary},                // (a || b), b from its own array
            {static_name_t(".ifelse"), " ? ", &F::ifelse},           // (c ? t : e)
            {static_name_t(".index"), nullptr, &F::index},           // x.k or x[k]
            {static_name_t(".variable"), nullptr, &F::variable},     // x
            {static_name_t(".function"), nullptr, &F::function},     // f(args)
            {static_name_t(".array"), nullptr, &F::list},            // [ items ]
            {static_name_t(".dictionary"), nullptr, &F::dictionary}, // { key: value }
        };
        std::sort(rows.begin(), rows.end(),
                  [](const auto& a, const auto& b) { return std::string_view(a.name.c_str()) < b.name.c_str(); });
        return rows;
    }();
    return table;
}

void F::replay(const any_regular_t& token) {
    if (token.type_info() == type_info<name_t>() && token.cast<name_t>().c_str()[0] == '.') {
        const std::string_view name = token.cast<name_t>().c_str();
        const auto& table = operator_table();
        const auto row = std::lower_bound(table.begin(), table.end(), name,
                                          [](const auto& r, std::string_view n) { return r.name.c_str() < n; });
        if (row == table.end() || row->name.c_str() != name) throw std::logic_error("static_table key not found");
        (this->*row->handler)(row->symbol);
    } else {
        push_literal(token);
    }
}

void F::push_literal(const any_regular_t& value) {
    std::ostringstream text;
    const auto& type = value.type_info();
    if (type == type_info<name_t>()) {
        push(std::string("@") + value.cast<name_t>().c_str(), fragment_kind_t::name);
    } else if (type == type_info<string_t>()) {
        write_string_literal(text, value.cast<string_t>().view());
        push(text.str());
    } else if (type == type_info<double>()) {
        write_number_literal(text, value.cast<double>());
        stack_m.push_back({text.str(), fragment_kind_t::number, value.cast<double>()});
    } else if (type == type_info<bool>()) {
        push(value.cast<bool>() ? "true" : "false");
    } else if (type == type_info<array_t>() && value.cast<array_t>().empty()) {
        push("[ ]", fragment_kind_t::list);
    } else if (type == type_info<array_t>()) {
        // A nested token array: the deferred operand of a lazy operator or a branch.
        stack_m.push_back(expression_formatter_t(indentation_m + 4, depth_m + 1).format(value.cast<array_t>()));
    } else if (type == type_info<dictionary_t>() && value.cast<dictionary_t>().empty()) {
        push("{ }", fragment_kind_t::list);
    } else if (type == type_info<dictionary_t>()) {
        array_t tokens;
        tokenize_dictionary(value.cast<dictionary_t>(), tokens);
        stack_m.push_back(expression_formatter_t(indentation_m, depth_m + 1).format(tokens));
    } else if (type == type_info<empty_t>()) {
        push("empty");
    } else {
        throw std::logic_error("Type not serializable.");
    }
}

// !x  -x
void F::unary(const char* symbol) { push(symbol + pop().text, fragment_kind_t::prefix); }

// (left symbol right)
void F::binary(const char* symbol) {
    const fragment_t right = pop();
    const fragment_t left = pop();
    push("(" + left.text + " " + symbol + " " + right.text + ")");
}

// (condition ? then : else); a conditional as condition keeps its parentheses
void F::ifelse(const char*) {
    const fragment_t else_branch = pop();
    const fragment_t then_branch = pop();
    const fragment_t condition = pop();
    const std::string test = condition.kind == fragment_kind_t::conditional ? condition.text : strip(condition.text);
    push("(" + test + " ? " + strip(then_branch.text) + " : " + strip(else_branch.text) + ")",
         fragment_kind_t::conditional);
}

// object.member, or object[key] when the key is no name that reads back as a member
void F::index(const char*) {
    const fragment_t key = pop();
    const fragment_t object = pop();
    const bool enclose = object.kind == fragment_kind_t::prefix || object.kind == fragment_kind_t::number;
    const std::string target = enclose ? "(" + object.text + ")" : object.text;
    const std::string_view member = std::string_view(key.text).substr(1);
    if (key.kind == fragment_kind_t::name && is_identifier_text(member) && !is_keyword_word(member))
        push(target + "." + std::string(member));
    else
        push(target + "[" + strip(key.text) + "]");
}

// @x .variable -> x
void F::variable(const char*) { push(pop(fragment_kind_t::name).text.substr(1)); }

// name(arguments): the list without its brackets, aligned after the name
void F::function(const char*) {
    const std::string name = pop(fragment_kind_t::name).text.substr(1);
    std::string arguments = pop(fragment_kind_t::list).text;
    const auto first = arguments.find_first_not_of(" \t\n\r\f\v", 1);
    arguments.erase(0, first == std::string::npos ? arguments.size() : first);
    const auto last = arguments.find_last_not_of(" \t\n\r\f\v");
    arguments.erase(last == std::string::npos ? 0 : last);
    push(name + "(" + reindent(arguments, static_cast<std::ptrdiff_t>(name.size()) - 1) + ")");
}

// [
//     item,
//     item
// ]
void F::list(const char*) {
    const std::size_t count = pop_count(1);
    const auto first = stack_m.end() - static_cast<std::ptrdiff_t>(count);
    indentation_m += 4;
    std::string text = "[\n";
    for (auto item = first; item != stack_m.end(); ++item) {
        if (item != first) text += ",\n";
        text += blanks(indentation_m) + reindent(strip(item->text), 2);
    }
    indentation_m -= 4;
    stack_m.erase(first, stack_m.end());
    push(text + new_line(indentation_m) + "]", fragment_kind_t::list);
}

// {
//     key: value,
//     key:
// [ list value ]
// }
void F::dictionary(const char*) {
    const std::size_t count = pop_count(2);
    std::vector<std::string> entries(count);
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        const std::string value = pop().text;
        const std::string key = pop(fragment_kind_t::name).text.substr(1);
        const bool is_list = (value.starts_with("[") && value != "[ ]") || (value.starts_with("{") && value != "{ }");
        *entry = key + ":" + (is_list ? new_line(indentation_m) : std::string(" ")) +
                 reindent(strip(value), static_cast<std::ptrdiff_t>(key.size()) + 4);
    }
    std::string text = "{\n";
    indentation_m += 4;
    for (std::size_t i = 0; i != entries.size(); ++i) text += (i ? ",\n" : "") + blanks(indentation_m) + strip(entries[i]);
    indentation_m -= 4;
    push(text + new_line(indentation_m) + "}", fragment_kind_t::list);
}

} // namespace
} // namespace implementation

string_t format_expression(const array_t& expression, std::size_t indentation) {
    if (expression.empty()) return string_t();
    const auto result = implementation::expression_formatter_t(indentation, 0).format(expression);
    return string_t(implementation::strip(result.text));
}

} // namespace brantel
