// string_t: a one-pointer character vector that keeps a terminating NUL.
//
// A non-empty string stores its characters followed by one NUL, and the NUL
// counts in size(); the empty string is the null handle and has no NUL.
#pragma once

#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>

#include <brantel/typeinfo.hpp>
#include <brantel/vector.hpp>

namespace brantel {

class string_t {
public:
    using value_type = char;
    using iterator = vector<char>::iterator;
    using const_iterator = vector<char>::const_iterator;
    using size_type = std::size_t;

    string_t() noexcept = default;
    string_t(const char* first, const char* last) { assign(first, static_cast<std::size_t>(last - first)); }
    explicit string_t(const char* text) {
        if (text) assign(text, std::strlen(text));
    }
    explicit string_t(std::string_view text) { assign(text.data(), text.size()); }
    explicit string_t(const std::string& text) { assign(text.data(), text.size()); }

    // The text (the empty text for the empty string).
    const char* c_str() const noexcept { return data_m.empty() ? "" : data_m.begin(); }
    // The characters without the NUL.
    std::string_view view() const noexcept { return std::string_view(c_str(), text_size()); }
    std::string to_std_string() const { return std::string(view()); }
    explicit operator std::string() const { return to_std_string(); }

    // The number of stored characters, the NUL included.
    size_type size() const noexcept { return data_m.size(); }
    size_type capacity() const noexcept { return data_m.capacity(); }
    bool empty() const noexcept { return data_m.empty(); }
    void reserve(size_type n) { data_m.reserve(n); }

    iterator begin() noexcept { return data_m.begin(); }
    iterator end() noexcept { return data_m.end(); }
    const_iterator begin() const noexcept { return data_m.begin(); }
    const_iterator end() const noexcept { return data_m.end(); }

    // Drops the NUL of a non-empty string, then appends c and a new NUL. A
    // failed growth leaves the string as it was, its NUL included.
    void push_back(char c) {
        const size_type old_size = data_m.size();
        if (old_size != 0) data_m.pop_back();
        try {
            data_m.push_back(c);
            data_m.push_back('\0');
        } catch (...) {
            if (old_size == 0) {
                data_m = vector<char>();
            } else {
                if (data_m.size() == old_size) data_m.pop_back(); // c went in
                data_m.push_back('\0');                          // into the room the NUL had
            }
            throw;
        }
    }

    void swap(string_t& other) noexcept { data_m.swap(other.data_m); }
    friend void swap(string_t& a, string_t& b) noexcept { a.swap(b); }

    friend bool operator==(const string_t& a, const string_t& b) { return a.data_m == b.data_m; }
    friend bool operator!=(const string_t& a, const string_t& b) { return !(a == b); }

private:
    size_type text_size() const noexcept { return data_m.empty() ? 0 : data_m.size() - 1; }

    // A block of exactly length + 1 through the default table.
    void assign(const char* text, std::size_t length) {
        if (length == 0) return;
        data_m.reserve(length + 1);
        data_m.insert(data_m.end(), text, text + length);
        data_m.push_back('\0');
    }

    vector<char> data_m;
};

std::ostream& operator<<(std::ostream& os, const string_t& s);

} // namespace brantel

BRANTEL_TYPE_RECORD(brantel::string_t, "string_t:version_1:brantel")
