/*
 * Wraps the underlying integer of an enumeration, or an integral type itself, so that flags
 * combine by bitwise operations; Set and Clear change the object in place and return it for
 * chaining, while operator| builds a new set.
 */
#pragma once
// A bit set over an integral or enumeration type.
#include <type_traits>

namespace qelcore::utility {

template <class T>
class Flags {
    using Bits = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;

public:
    Flags() = default;
    Flags(T value) : bits_(static_cast<Bits>(value)) {}  // NOLINT

    // True when at least one bit of the argument is set, so a combined mask matches on partial
    // overlap and zero never matches.
    bool Test(T flag) const { return (bits_ & static_cast<Bits>(flag)) != 0; }
    Flags& Set(T flag) { bits_ |= static_cast<Bits>(flag); return *this; }
    Flags& Clear(T flag) { bits_ &= ~static_cast<Bits>(flag); return *this; }
    Bits Value() const { return bits_; }

    friend Flags operator|(Flags a, Flags b) { Flags r; r.bits_ = a.bits_ | b.bits_; return r; }
    friend bool operator==(const Flags&, const Flags&) = default;

private:
    Bits bits_{};
};

}  // namespace qelcore::utility
