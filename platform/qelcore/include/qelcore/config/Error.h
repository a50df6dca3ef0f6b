#pragma once
// Errors of the core library: replacement values, the localized error and ThrowError.
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <variant>

#include <qelcore/debug/Debug.h>
#include <qelcore/utility/ImmutableString.h>

namespace qelcore::config {

// Empty, or a signed or unsigned 64-bit integer, a double or a UTF-16 text.
class ReplacementValue {
public:
    ReplacementValue() = default;
    ReplacementValue(std::int64_t v) : value_(v) {}       // NOLINT
    ReplacementValue(int v) : value_(std::int64_t{v}) {}  // NOLINT
    ReplacementValue(std::uint64_t v) : value_(v) {}      // NOLINT
    ReplacementValue(double v) : value_(v) {}             // NOLINT
    ReplacementValue(std::wstring v) : value_(std::move(v)) {}  // NOLINT
    ReplacementValue(const wchar_t* v) : value_(std::wstring(v)) {}  // NOLINT

    using Value = std::variant<std::monostate, std::int64_t, std::uint64_t, double, std::wstring>;
    bool IsEmpty() const { return value_.index() == 0; }
    const Value& GetValue() const { return value_; }
    // The text that replaces "^n": decimal numbers, doubles in shortest form.
    std::wstring ToText() const;

private:
    Value value_;
};

using ReplacementValues = std::array<ReplacementValue, 4>;

// The core library's localized error. Copies share the debug dictionary.
class qel_exception : public std::exception {
public:
    qel_exception(utility::StringValue message, std::int32_t code, debug::DebugDictionaryRef dictionary = nullptr);

    const utility::StringValue& GetMessage() const { return message_; }
    std::int32_t GetCode() const { return code_; }
    const debug::DebugDictionaryRef& GetDebugDictionary() const { return dictionary_; }
    const char* what() const noexcept override { return utf8_->c_str(); }

private:
    utility::StringValue message_;
    std::int32_t code_;
    debug::DebugDictionaryRef dictionary_;
    std::shared_ptr<const std::string> utf8_;
};

// The installed error manager raises every error; without one the default error is thrown.
class ErrorManager {
public:
    virtual ~ErrorManager() = default;
    static ErrorManager* Get();
    static void Set(ErrorManager* manager);

    // Must not return; if it does, ThrowError throws the default error.
    virtual void RaiseError(int level, const char* message, std::uint32_t n1, std::int32_t n2, bool flag,
                            const ReplacementValues& values) = 0;
    // Runs the function; the base lets exceptions through and answers the function's result.
    virtual int RunReportingErrors(std::function<int()> function);
};

// The default error: the localized key (or its default text) with "^1" to "^4" replaced,
// code n1 * 65536 + n2, the key in the debug dictionary.
qel_exception MakeDefaultError(const char* key, std::uint32_t n1, std::int32_t n2, const ReplacementValues& values);

[[noreturn]] void ThrowError(int level, const char* key, std::uint32_t n1, std::int32_t n2,
                             const ReplacementValue& r1 = {}, const ReplacementValue& r2 = {},
                             const ReplacementValue& r3 = {}, const ReplacementValue& r4 = {});
[[noreturn]] void ThrowError(int level, const char* key, std::uint32_t n1, std::int32_t n2, bool flag,
                             const ReplacementValue& r1 = {}, const ReplacementValue& r2 = {},
                             const ReplacementValue& r3 = {}, const ReplacementValue& r4 = {});

}  // namespace qelcore::config
