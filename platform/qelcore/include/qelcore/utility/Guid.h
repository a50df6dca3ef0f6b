/*
 * Wraps a serial number taken from a process-wide counter and formats it as GUID text; equality
 * compares the serials alone.
 */
#pragma once
#include <cstdint>
#include <string>

namespace qelcore::utility {

class Guid {
public:
    static Guid CreateUnique();
    // "{XXXXXXXX-0000-4000-8000-XXXXXXXXXXXX}", upper-case hexadecimal digits.
    std::wstring AsString() const;
    friend bool operator==(const Guid&, const Guid&) = default;

private:
    explicit Guid(std::uint64_t serial) : serial_(serial) {}
    std::uint64_t serial_;
};

}  // namespace qelcore::utility
