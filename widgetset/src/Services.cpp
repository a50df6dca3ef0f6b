// The error manager, localizer and node manager that the widget set's set-up installs.
#include <HastelVespCanvas/HastelWidgetSet.h>

#include <qelcore/string/Conversions.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

namespace qelmorrinvesp {

std::string ReplacementText(const qelcore::config::ReplacementValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "<<<bad replacement value>>>"; }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(std::uint64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const {
            std::ostringstream out;
            // The classic locale keeps a point as the decimal mark whatever the program's locale
            // is. The stream's default of six significant digits applies, so 1234567.0 comes out
            // as 1.23457e+06.
            out.imbue(std::locale::classic());
            out << v;
            return out.str();
        }
        std::string operator()(const std::wstring& v) const { return qelcore::string::UTF16to8(v); }
    };
    return std::visit(Visitor{}, value.GetValue());
}

// Drops the key up to the first equals sign, then fills the placeholders: "$$$/a/b=Bad ^1" with
// the value 7 gives "Bad 7". A null message gives empty text.
std::string FormatErrorText(const char* message, const qelcore::config::ReplacementValues& values) {
    std::string text = message ? message : "";
    if (const std::size_t equals = text.find('='); equals != std::string::npos) text.erase(0, equals + 1);
    // The first occurrence of each placeholder in the message itself, replaced in one pass,
    // so that a replacement's own "^n" stays as it came.
    std::vector<std::pair<std::size_t, std::size_t>> found;  // position, value index
    for (std::size_t n = 0; n < values.size(); ++n) {
        // An empty value leaves its placeholder standing in the text.
        if (values[n].IsEmpty()) continue;
        const std::string placeholder = "^" + std::to_string(n + 1);
        if (const std::size_t at = text.find(placeholder); at != std::string::npos) found.emplace_back(at, n);
    }
    // The pairs were found in value order, but the loop below copies forward through the text. For
    // "^2 over ^1" the pairs (8, 0) and (0, 1) become (0, 1) and (8, 0).
    std::sort(found.begin(), found.end());
    std::string out;
    std::size_t from = 0;
    for (const auto& [at, n] : found) {
        out.append(text, from, at - from);
        out += ReplacementText(values[n]);
        from = at + 2;
    }
    out.append(text, from, std::string::npos);
    return out;
}

void QELErrorManager::RaiseError(int, const char* message, std::uint32_t, std::int32_t, bool,
                                 const qelcore::config::ReplacementValues& values) {
    // The method leaves only by throwing; the message and its values make up the text, and the
    // other arguments are ignored.
    throw std::runtime_error(FormatErrorText(message, values));
}

int QELErrorManager::RunReportingErrors(std::function<int()> function) {
    const std::function<int()> call = std::move(function);
    try {
        // Thrown inside the try, so an empty function is reported and gives 1 like other failures.
        if (!call) throw std::bad_function_call();
        return call();
    } catch (const std::exception& error) {
        std::cerr << "Exception: " << error.what() << std::endl;
    } catch (...) {
        std::cerr << "Exception: unknown" << std::endl;
    }
    return 1;
}

QELOSNodeManager::QELOSNodeManager() = default;
QELOSNodeManager::~QELOSNodeManager() = default;

// Takes a key bare or in parentheses: "$$$/a/b=Save" and "($$$/a/b=Save)" both give "Save".
// Without an equals sign the whole key is the text. Input that does not start as a key, null
// included, gives an empty string.
std::wstring QELLocalizer::Localize(const char* key) const {
    std::string text = key ? key : "";
    if (text.rfind("($$$/", 0) == 0) {
        text.erase(0, 1);
        if (!text.empty() && text.back() == ')') text.pop_back();
    }
    if (text.rfind("$$$/", 0) != 0) return {};
    const std::size_t equals = text.find('=');
    return qelcore::string::UTF8to16(equals == std::string::npos ? text : text.substr(equals + 1));
}

} // namespace qelmorrinvesp
