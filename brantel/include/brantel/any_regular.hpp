// any_regular_t: a regular value of any registered type.
//
// Two words: a pointer to the model table of the held type and an 8-byte slot
// that holds the value itself. Every registered type fits the slot (arrays,
// strings and dictionaries are one-pointer handles), so a value never owns a
// heap cell of its own, and copying a scalar or a name allocates nothing.
//
// A type is registered by giving it a type record (BRANTEL_TYPE_RECORD, or the
// native record of any other type): it must fit 8 bytes, be copyable, move
// without throwing and compare with ==.
#pragma once

#include <brantel/config.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include <brantel/name.hpp>
#include <brantel/string.hpp>
#include <brantel/typeinfo.hpp>

namespace brantel {

// The type of the empty value; all its values are equal.
struct empty_t {
    friend constexpr bool operator==(empty_t, empty_t) noexcept { return true; }
    friend constexpr bool operator!=(empty_t, empty_t) noexcept { return false; }
};

class any_regular_t;

} // namespace brantel

BRANTEL_TYPE_RECORD(brantel::empty_t, "empty_t:version_1:brantel")
BRANTEL_TYPE_RECORD(brantel::any_regular_t, "any_regular_t:version_1:brantel")

namespace brantel {

namespace implementation {

// The model table of one type, one constant record per type.
struct regular_model_t {
    unsigned version;                                                           // 1
    void (*destruct)(any_regular_t& value) noexcept;                            // releases what the slot owns
    const type_info_t* type_info;                                               // the record of the type
    void (*clone)(const any_regular_t& source, any_regular_t& destination);     // copy into raw storage
    void (*move_clone)(any_regular_t& source, any_regular_t& destination) noexcept; // take over, source left empty-handled
    void (*assign)(any_regular_t& destination, const any_regular_t& source);    // both of this type
    bool (*equals)(const any_regular_t& a, const any_regular_t& b);             // both of this type
    void (*exchange)(any_regular_t& a, any_regular_t& b) noexcept;              // both of this type
    bool owns_nothing; // trivially copyable and destructible: copied as the slot's bytes, never destructed
};

template <class T>
struct regular_model;

} // namespace implementation

class any_regular_t {
public:
    // The empty value.
    any_regular_t() noexcept;

    template <class T, class = std::enable_if_t<!std::is_same_v<std::decay_t<T>, any_regular_t>>>
    explicit any_regular_t(T&& x);

    // A value that owns nothing is copied and moved as its two words, without
    // the model table's calls. These members are forced inline: a value is
    // copied, moved and dropped everywhere, and the call would cost more than
    // the word copy.
    BRANTEL_ALWAYS_INLINE any_regular_t(const any_regular_t& x) {
        if (x.model_m->owns_nothing) {
            copy_words(x);
        } else {
            x.model_m->clone(x, *this);
        }
    }
    BRANTEL_ALWAYS_INLINE any_regular_t(any_regular_t&& x) noexcept {
        if (x.model_m->owns_nothing) {
            copy_words(x);
        } else {
            x.model_m->move_clone(x, *this);
        }
    }

    // A copy is made first, so assigning a value to itself is safe.
    any_regular_t& operator=(const any_regular_t& x) {
        any_regular_t copy(x);
        return *this = std::move(copy);
    }
    // When the old value owns something, the source is taken over before the
    // old value goes, so a source that lives inside it (an element of a held
    // array) survives.
    BRANTEL_ALWAYS_INLINE any_regular_t& operator=(any_regular_t&& x) noexcept {
        if (model_m->owns_nothing && x.model_m->owns_nothing) {
            copy_words(x);
            return *this;
        }
        return take(x);
    }

    BRANTEL_ALWAYS_INLINE ~any_regular_t() {
        if (!model_m->owns_nothing) model_m->destruct(*this);
    }

    const type_info_t& type_info() const noexcept { return *model_m->type_info; }

    // True when the held type is T (record pointers first, then the texts).
    template <class T>
    bool is() const noexcept {
        return model_m == &implementation::regular_model<T>::value || type_info() == brantel::type_info<T>();
    }

    // A reference to the held T; bad_cast (held -> requested) when another
    // type is held. cast<int>() and cast<float>() read a held double
    // (truncated toward zero, or narrowed), cast<std::string>() a held
    // string's characters.
    template <class T>
    decltype(auto) cast() const;
    template <class T>
    decltype(auto) cast();

    // Copies the held value into `out` and answers true when it is a T (a
    // string for std::string); otherwise leaves `out` alone and answers false.
    template <class T>
    bool cast(T& out) const;

    friend bool operator==(const any_regular_t& a, const any_regular_t& b) {
        if (a.model_m != b.model_m && a.type_info() != b.type_info()) return false;
        return a.model_m->equals(a, b);
    }
    friend bool operator!=(const any_regular_t& a, const any_regular_t& b) { return !(a == b); }

    friend void swap(any_regular_t& a, any_regular_t& b) noexcept {
        if (a.model_m->owns_nothing && b.model_m->owns_nothing) {
            any_regular_t tmp(a);
            a.copy_words(b);
            b.copy_words(tmp);
            return;
        }
        if (a.model_m == b.model_m) {
            a.model_m->exchange(a, b);
            return;
        }
        any_regular_t tmp(std::move(a));
        a = std::move(b);
        b = std::move(tmp);
    }

    // Slot access for model tables and registered types.
    template <class T>
    T& unsafe_get() noexcept {
        return *std::launder(reinterpret_cast<T*>(&slot_m));
    }
    template <class T>
    const T& unsafe_get() const noexcept {
        return *std::launder(reinterpret_cast<const T*>(&slot_m));
    }
    const implementation::regular_model_t* model() const noexcept { return model_m; }
    void set_model(const implementation::regular_model_t& model) noexcept { model_m = &model; }

private:
    // Only for a source whose type owns nothing; the old value of *this is
    // neither destructed nor read (x may be *this).
    void copy_words(const any_regular_t& x) noexcept {
        std::uint64_t word;
        std::memcpy(&word, x.slot_m, sizeof word);
        model_m = x.model_m;
        std::memcpy(slot_m, &word, sizeof word);
    }
    any_regular_t& take(any_regular_t& x) noexcept;

    template <class T>
    [[noreturn]] void throw_bad_cast() const {
        throw bad_cast(type_info(), brantel::type_info<T>());
    }
    template <class T>
    const T& checked() const {
        if (!is<T>()) throw_bad_cast<T>();
        return unsafe_get<T>();
    }

    const implementation::regular_model_t* model_m;
    alignas(8) unsigned char slot_m[8];
};

namespace implementation {

// Truncates toward zero; out-of-range values saturate and NaN gives 0.
template <class Int>
Int truncate_toward_zero(double d) noexcept {
    if (std::isnan(d)) return 0;
    if (d <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    if (d >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    return static_cast<Int>(d);
}

// The destruct entry of every type whose values own nothing.
inline void destruct_nothing(any_regular_t&) noexcept {}

template <class T>
struct regular_model {
    static_assert(sizeof(T) <= 8 && alignof(T) <= 8, "a registered type must fit the 8-byte slot");
    static_assert(std::is_copy_constructible_v<T>, "a registered type must be copyable");
    static_assert(std::is_nothrow_move_constructible_v<T>, "a registered type must move without throwing");

    static void destruct(any_regular_t& v) noexcept { std::destroy_at(&v.unsafe_get<T>()); }
    static void clone(const any_regular_t& src, any_regular_t& dst) {
        ::new (static_cast<void*>(&dst.unsafe_get<T>())) T(src.unsafe_get<T>());
        dst.set_model(value);
    }
    static void move_clone(any_regular_t& src, any_regular_t& dst) noexcept {
        ::new (static_cast<void*>(&dst.unsafe_get<T>())) T(std::move(src.unsafe_get<T>()));
        dst.set_model(value);
    }
    static void assign(any_regular_t& dst, const any_regular_t& src) {
        T copy(src.unsafe_get<T>());
        using std::swap;
        swap(dst.unsafe_get<T>(), copy);
    }
    static bool equals(const any_regular_t& a, const any_regular_t& b) {
        return a.unsafe_get<T>() == b.unsafe_get<T>();
    }
    static void exchange(any_regular_t& a, any_regular_t& b) noexcept {
        using std::swap;
        swap(a.unsafe_get<T>(), b.unsafe_get<T>());
    }

    static constexpr regular_model_t value{1,
                                           std::is_trivially_destructible_v<T> ? &destruct_nothing : &destruct,
                                           &brantel::type_info<T>(),
                                           &clone,
                                           &move_clone,
                                           &assign,
                                           &equals,
                                           &exchange,
                                           std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>};
};

} // namespace implementation

// The slot is cleared first when the held value is smaller than it, so that
// copying the slot's bytes never reads unset ones.
inline any_regular_t::any_regular_t() noexcept
    : model_m(&implementation::regular_model<empty_t>::value), slot_m{} {
    ::new (static_cast<void*>(slot_m)) empty_t();
}

// Kept out of line so that the word copy of a move assignment inlines.
BRANTEL_NOINLINE inline any_regular_t& any_regular_t::take(any_regular_t& x) noexcept {
    if (this == &x) return *this;
    if (model_m->destruct == &implementation::destruct_nothing) {
        if (x.model_m->owns_nothing) {
            copy_words(x);
        } else {
            x.model_m->move_clone(x, *this);
        }
    } else {
        any_regular_t taken(std::move(x));
        model_m->destruct(*this);
        taken.model_m->move_clone(taken, *this);
    }
    return *this;
}

template <class T, class>
any_regular_t::any_regular_t(T&& x) {
    // Every kind of name is held as a name.
    using D = std::decay_t<T>;
    using U = std::conditional_t<std::is_base_of_v<name_t, D>, name_t, D>;
    static_assert(!std::is_arithmetic_v<U> || std::is_same_v<U, bool> || std::is_same_v<U, double>,
                  "numbers are held as double");
    static_assert(!std::is_same_v<U, const char*> && !std::is_same_v<U, char*>,
                  "hold text as brantel::string_t or brantel::name_t");
    if constexpr (sizeof(U) < sizeof slot_m) std::memset(slot_m, 0, sizeof slot_m);
    ::new (static_cast<void*>(slot_m)) U(std::forward<T>(x));
    model_m = &implementation::regular_model<U>::value;
}

template <class T>
decltype(auto) any_regular_t::cast() const {
    if constexpr (std::is_same_v<T, int>) {
        if (!is<double>()) throw_bad_cast<double>();
        return implementation::truncate_toward_zero<int>(unsafe_get<double>());
    } else if constexpr (std::is_same_v<T, float>) {
        if (!is<double>()) throw_bad_cast<double>();
        return static_cast<float>(unsafe_get<double>());
    } else if constexpr (std::is_same_v<T, std::string>) {
        return checked<string_t>().to_std_string();
    } else {
        return checked<T>();
    }
}

template <class T>
decltype(auto) any_regular_t::cast() {
    if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, std::string>) {
        return std::as_const(*this).cast<T>();
    } else {
        return const_cast<T&>(checked<T>());
    }
}

template <class T>
bool any_regular_t::cast(T& out) const {
    if constexpr (std::is_same_v<T, std::string>) {
        if (!is<string_t>()) return false;
        out = unsafe_get<string_t>().to_std_string();
    } else {
        if (!is<T>()) return false;
        out = unsafe_get<T>();
    }
    return true;
}

// A function object that makes a T from its argument: constructor<any_regular_t>()(x)
// is the regular value of x.
template <class T>
struct constructor {
    template <class A>
    T operator()(A&& a) const {
        return T(std::forward<A>(a));
    }
};

} // namespace brantel
