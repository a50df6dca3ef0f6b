/*
 * Two text holders that keep their characters behind a shared pointer to const, so copying one
 * copies a pointer and the copies read the same storage. Nothing here changes a text after
 * construction; assignment only makes a holder point at another one. Accessors return references
 * or pointers into that storage, valid while some holder keeps it alive.
 */
#pragma once
// Immutable shared texts: ImmutableString holds UTF-8, StringValue UTF-16.
#include <compare>
#include <memory>
#include <string>

namespace qelcore::utility {

class ImmutableString {
public:
    ImmutableString();  // the shared empty value
    static ImmutableString Create(const char* text);
    static ImmutableString Create(const std::string& text);

    const std::string& ToString() const { return *text_; }
    const char* c_str() const { return text_->c_str(); }
    bool empty() const { return text_->empty(); }

    // Compares contents, not pointers, so separately created equal texts are equal.
    friend bool operator==(const ImmutableString& a, const ImmutableString& b) { return *a.text_ == *b.text_; }
    friend std::strong_ordering operator<=>(const ImmutableString& a, const ImmutableString& b) {
        return *a.text_ <=> *b.text_;
    }

private:
    explicit ImmutableString(std::shared_ptr<const std::string> text) : text_(std::move(text)) {}
    std::shared_ptr<const std::string> text_;
};

class StringValue {
public:
    StringValue();
    StringValue(std::wstring text);  // NOLINT: implicit like a text value
    // The pointer must not be null, since std::wstring reads it up to the terminator.
    StringValue(const wchar_t* text) : StringValue(std::wstring(text)) {}

    const std::wstring& ToWString() const { return *text_; }
    std::string ToUTF8() const;
    bool empty() const { return text_->empty(); }

    friend bool operator==(const StringValue& a, const StringValue& b) { return *a.text_ == *b.text_; }

private:
    std::shared_ptr<const std::wstring> text_;
};

}  // namespace qelcore::utility
