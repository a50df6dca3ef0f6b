// Errors, the localizer, top-level execution and the client settings.
#include <utility>
#include <qelcore/config/Error.h>
#include <qelcore/config/Localizer.h>
#include <qelcore/config/TopLevel.h>
#include <qelcore/string/Conversions.h>

#include <cmath>
#include <cstring>
#include <map>
#include <sstream>

#include "qelcore_standin.h"

namespace qelcore {
namespace {
struct ConfigState {
    config::ErrorManager* errorManager = nullptr;
    config::Localizer* localizer = nullptr;
    filesupport::Dir localizerFolder;
    std::map<std::string, std::wstring> translations;  // by key path
    std::vector<std::string> topLevelFailures;
    bool lumaFirst = false;
    std::string companyName, clientName, clientVersion, clientBuild;
    int parserFactoryResets = 0;
};
// Built on first call, so code that runs during static initialization of another source file can
// already use it.
ConfigState& state() {
    static ConfigState instance;
    return instance;
}

config::Localizer& defaultLocalizer() {
    static config::Localizer instance;
    return instance;
}

// The search resumes after the inserted value, so a value that contains the marker is not expanded
// again and the loop ends. The marker must not be empty.
void replaceAll(std::wstring& text, const std::wstring& marker, const std::wstring& value) {
    for (std::size_t at = text.find(marker); at != std::wstring::npos; at = text.find(marker, at + value.size()))
        text.replace(at, marker.size(), value);
}
}  // namespace

namespace config {

std::wstring ReplacementValue::ToText() const {
    struct Visitor {
        std::wstring operator()(std::monostate) const { return {}; }
        std::wstring operator()(std::int64_t v) const { return std::to_wstring(v); }
        std::wstring operator()(std::uint64_t v) const { return std::to_wstring(v); }
        // The classic locale keeps '.' as the decimal point whatever the global locale is. Fifteen
        // significant digits hide binary rounding noise: 0.1 gives "0.1", and 1e20 gives "1e+20".
        std::wstring operator()(double v) const {
            std::ostringstream out;
            out.imbue(std::locale::classic());
            out.precision(15);
            out << v;
            return string::AsciiToUTF16(out.str());
        }
        std::wstring operator()(const std::wstring& v) const { return v; }
    };
    return std::visit(Visitor{}, value_);
}

// A null dictionary is replaced by an empty one. The UTF-8 text is made from the member message_,
// because the parameter has already been moved from; message_ must therefore stay declared before
// utf8_.
qel_exception::qel_exception(utility::StringValue message, std::int32_t code, debug::DebugDictionaryRef dictionary)
    : message_(std::move(message)),
      code_(code),
      dictionary_(dictionary ? std::move(dictionary) : std::make_shared<debug::DebugDictionary>()),
      utf8_(std::make_shared<const std::string>(message_.ToUTF8())) {}

ErrorManager* ErrorManager::Get() { return state().errorManager; }
// Keeps the bare pointer without taking ownership, so the manager must stay alive until another
// one, or null, is set.
void ErrorManager::Set(ErrorManager* manager) { state().errorManager = manager; }
// Exceptions from the function pass straight through; an empty function gives 0.
int ErrorManager::RunReportingErrors(std::function<int()> function) { return function ? function() : 0; }

qel_exception MakeDefaultError(const char* key, std::uint32_t n1, std::int32_t n2, const ReplacementValues& values) {
    std::wstring text = Localizer::Get().Localize(key);
    // A key without the "$$$/" prefix localizes to nothing in the default localizer and is then
    // used as the message itself. A prefixed key that yields no text leaves the message empty.
    if (text.empty() && key && std::strncmp(key, "$$$/", 4) != 0) text = string::UTF8to16(key);
    // Markers ^1 to ^4 take values[0] to values[3]: "Cannot open ^1" with "a.txt" gives "Cannot
    // open a.txt". An unset value removes its marker.
    for (int n = 0; n < 4; ++n) replaceAll(text, L"^" + std::to_wstring(n + 1), values[n].ToText());
    auto dictionary = std::make_shared<debug::DebugDictionary>();
    (*dictionary)[debug::kDebugErrorKey] = key ? key : "";
    // n1 goes in the upper 16 bits and n2 is added below: 2 and 5 give 131077. The sum is unsigned
    // so that it wraps instead of overflowing; a negative n2 borrows from n1, so 1 and -1 give
    // 65535.
    const auto code = static_cast<std::int32_t>(n1 * 65536u + static_cast<std::uint32_t>(n2));
    return qel_exception(utility::StringValue(std::move(text)), code, dictionary);
}

// Does not return normally: an installed manager gets the first chance to raise its own exception,
// and the default error is thrown when there is no manager or when its RaiseError comes back,
// which is also logged as a diagnostic.
void ThrowError(int level, const char* key, std::uint32_t n1, std::int32_t n2, bool flag, const ReplacementValue& r1,
                const ReplacementValue& r2, const ReplacementValue& r3, const ReplacementValue& r4) {
    const ReplacementValues values{r1, r2, r3, r4};
    if (auto* manager = ErrorManager::Get()) {
        manager->RaiseError(level, key, n1, n2, flag, values);
        standin::Diagnose(std::string("ErrorManager::RaiseError returned for ") + (key ? key : ""));
    }
    throw MakeDefaultError(key, n1, n2, values);
}

void ThrowError(int level, const char* key, std::uint32_t n1, std::int32_t n2, const ReplacementValue& r1,
                const ReplacementValue& r2, const ReplacementValue& r3, const ReplacementValue& r4) {
    ThrowError(level, key, n1, n2, false, r1, r2, r3, r4);
}

Localizer& Localizer::Get() {
    return state().localizer ? *state().localizer : defaultLocalizer();
}

// The localizer is not owned and must outlive its installation.
void Localizer::Set(Localizer* localizer, const filesupport::Dir& folder) {
    state().localizer = localizer;
    state().localizerFolder = folder;
}

// "$$$/path=Default" gives the translation of path when a test added one, else "Default";
// any other text has nothing to localize.
std::wstring Localizer::Localize(const char* key) const {
    // "$$$/Menu/Open=Open file" has the path "Menu/Open" and the default "Open file". The path
    // ends at the first '=', so later ones belong to the default text. Without '=' the rest of the
    // key is the path, and a missing translation gives the empty text.
    if (!key || std::strncmp(key, "$$$/", 4) != 0) return {};
    const char* equals = std::strchr(key, '=');
    const std::string path(key + 4, equals ? equals : key + std::strlen(key));
    if (auto it = state().translations.find(path); it != state().translations.end()) return it->second;
    return equals ? string::UTF8to16(equals + 1) : std::wstring();
}

// An empty function counts as completed. Failure texts collect in the state until
// TakeTopLevelFailures fetches them.
bool ExecuteTopLevelFunction(const std::function<void()>& function) {
    try {
        if (function) function();
        return true;
    } catch (const std::exception& e) {
        state().topLevelFailures.push_back(e.what());
    } catch (...) {
        state().topLevelFailures.push_back("unknown exception");
    }
    return false;
}

bool IsLumaFirst() { return state().lumaFirst; }
void SetCompanyName(const char* name) { state().companyName = name ? name : ""; }
void SetClientName(const char* name) { state().clientName = name ? name : ""; }
void SetCompanyName(const std::wstring& name) { state().companyName = string::UTF16to8(name); }
void SetClientName(const std::wstring& name) { state().clientName = string::UTF16to8(name); }
void SetClientInternalVersion(const std::wstring& version) { state().clientVersion = string::UTF16to8(version); }
void SetClientBuildNumber(const std::wstring& number) { state().clientBuild = string::UTF16to8(number); }

}  // namespace config

namespace xml {
void ResetParserFactory() { ++state().parserFactoryResets; }
}  // namespace xml

namespace standin {
ClientIdentity GetClientIdentity() {
    return {state().companyName, state().clientName, state().clientVersion, state().clientBuild};
}
int ParserFactoryResets() { return state().parserFactoryResets; }
// Hands over the list and leaves an empty one, so each failure is reported once.
std::vector<std::string> TakeTopLevelFailures() { return std::exchange(state().topLevelFailures, {}); }
std::size_t PendingTopLevelFailures() { return state().topLevelFailures.size(); }
void SetLumaFirst(bool value) { state().lumaFirst = value; }
void AddTranslation(const std::string& path, const std::wstring& text) { state().translations[path] = text; }
namespace detail {
// Replaces the whole state, so the installed error manager and localizer are forgotten too, but
// not deleted.
void ResetConfig() { state() = ConfigState(); }
}  // namespace detail
}  // namespace standin
}  // namespace qelcore
