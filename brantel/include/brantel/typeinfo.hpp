// Type records and bad_cast.
//
// A type record names a library type by a stable text with its template
// parameters ("vector:version_1:brantel<any_regular_t:version_1:brantel>") and
// identifies every other type by the std::type_info of a pointer to it. Records
// are compared before every typed read, ordered to key the serializer table and
// printed into the message of bad_cast.
//
// A library type gets a named record with BRANTEL_TYPE_RECORD at global scope:
//     BRANTEL_TYPE_RECORD(my::key_t, "key_t:version_1:brantel")
//     BRANTEL_TYPE_RECORD(my::list_t, "list_t:version_1:brantel", brantel::any_regular_t)
#pragma once

#include <string>
#include <typeinfo>

namespace brantel {

struct type_info_t;
namespace implementation {
// Compares texts and parameters (records of one type may be separate objects,
// one per shared object).
bool same_record(const type_info_t& a, const type_info_t& b) noexcept;
} // namespace implementation

struct type_info_t {
    const std::type_info* type_info_m;       // set for unnamed records, else null
    const char* name_m;                      // set for named records, else null
    const type_info_t* const* parameters_m;  // null-terminated list of parameter records

    // The readable name of the std::type_info of an unnamed record; the bare
    // name text of a named one.
    std::string name() const;
    // A strict order: named records first (by name, then parameters), then the
    // std::type_info order.
    bool before(const type_info_t& other) const noexcept;

    // Records are compared before every typed read: the same object, and named
    // records whose texts differ in their first character, are told apart here.
    friend bool operator==(const type_info_t& a, const type_info_t& b) noexcept {
        if (&a == &b) return true;
        if (a.name_m && b.name_m && a.name_m[0] != b.name_m[0]) return false;
        return implementation::same_record(a, b);
    }
    friend bool operator!=(const type_info_t& a, const type_info_t& b) noexcept { return !(a == b); }
};

// Appends the text of a record (the name with its parameters in angle
// brackets, or the readable native name) to `out` and returns `out`.
std::string& append_type_name(const type_info_t& record, std::string& out);
std::string type_name(const type_info_t& record);

namespace implementation {

template <class T>
struct type_record;

template <class... P>
struct type_parameters {
    static constexpr const type_info_t* value[] = {&type_record<P>::value..., nullptr};
};

// Any other type: identified by the std::type_info of a pointer to it.
template <class T>
struct type_record {
    static constexpr type_info_t value{&typeid(T*), nullptr, type_parameters<>::value};
};
template <class T>
struct type_record<T*> {
    static constexpr type_info_t value{nullptr, "pointer", type_parameters<T>::value};
};
template <class T>
struct type_record<const T> {
    static constexpr type_info_t value{nullptr, "const", type_parameters<T>::value};
};

} // namespace implementation

// The record of T: the same object on every call.
template <class T>
constexpr const type_info_t& type_info() noexcept {
    return implementation::type_record<T>::value;
}

// The exception of every failed typed read:
// "bad_cast: " + held type + " -> " + requested type.
class bad_cast : public std::bad_cast {
public:
    bad_cast();
    bad_cast(const type_info_t& from, const type_info_t& to);
    bad_cast(const std::type_info& from, const std::type_info& to);
    const char* what() const noexcept override;

private:
    std::string message_m;
};

} // namespace brantel

#define BRANTEL_TYPE_RECORD(TYPE, NAME, ...)                                                              \
    template <>                                                                                           \
    struct brantel::implementation::type_record<TYPE> {                                                   \
        static constexpr brantel::type_info_t value{nullptr, NAME,                                        \
                                                    brantel::implementation::type_parameters<__VA_ARGS__>::value}; \
    };

BRANTEL_TYPE_RECORD(bool, "bool")
BRANTEL_TYPE_RECORD(double, "double")
