/*
 * Names, compares and orders type records, and words the message of a failed cast. A record either
 * wraps a std::type_info or has its own name with an optional list of parameter records. Equality
 * and ordering treat the two kinds as distinct, and both descend into the parameters.
 */
#include <brantel/typeinfo.hpp>

#include <boost/core/demangle.hpp>

#include <brantel/name.hpp>

namespace brantel {
namespace {

// The parameter list ends with a null pointer; a null list counts as zero parameters.
std::size_t parameter_count(const type_info_t& r) noexcept {
    std::size_t n = 0;
    if (r.parameters_m)
        while (r.parameters_m[n]) ++n;
    return n;
}

} // namespace

std::string type_info_t::name() const {
    if (type_info_m) return boost::core::demangle(type_info_m->name());
    return name_m ? name_m : "";
}

bool implementation::same_record(const type_info_t& a, const type_info_t& b) noexcept {
    // If either record wraps a std::type_info, both must, and those must match. Only two named
    // records reach the strcmp below, which needs both names to be non-null.
    if (a.type_info_m || b.type_info_m) return a.type_info_m && b.type_info_m && *a.type_info_m == *b.type_info_m;
    if (std::strcmp(a.name_m, b.name_m) != 0) return false;
    const std::size_t n = parameter_count(a);
    if (n != parameter_count(b)) return false;
    for (std::size_t i = 0; i != n; ++i)
        if (!(*a.parameters_m[i] == *b.parameters_m[i])) return false;
    return true;
}

// Named records come before those wrapping a std::type_info. Named ones are ordered by name, then
// by the first differing parameter, and with a common prefix the shorter list goes first: m<a> is
// before m<a,b>.
bool type_info_t::before(const type_info_t& b) const noexcept {
    const type_info_t& a = *this;
    if (a.type_info_m && b.type_info_m) return a.type_info_m->before(*b.type_info_m);
    if (a.type_info_m) return false;
    if (b.type_info_m) return true;
    if (const int c = name_t::compare(a.name_m, b.name_m)) return c < 0;
    const std::size_t na = parameter_count(a), nb = parameter_count(b);
    for (std::size_t i = 0; i != na && i != nb; ++i) {
        if (a.parameters_m[i]->before(*b.parameters_m[i])) return true;
        if (b.parameters_m[i]->before(*a.parameters_m[i])) return false;
    }
    return na < nb;
}

// Appends to out and recurses into the parameters, so a record m with parameters a and b gives
// m<a,b>. A wrapped std::type_info adds only its demangled name.
std::string& append_type_name(const type_info_t& r, std::string& out) {
    if (r.type_info_m) return out += r.name();
    out += r.name_m ? r.name_m : "";
    const std::size_t n = parameter_count(r);
    if (n == 0) return out;
    out += '<';
    for (std::size_t i = 0; i != n; ++i) {
        if (i) out += ',';
        append_type_name(*r.parameters_m[i], out);
    }
    return out += '>';
}

std::string type_name(const type_info_t& r) {
    std::string s;
    return append_type_name(r, s);
}

bad_cast::bad_cast() : message_m("bad_cast") {}

bad_cast::bad_cast(const type_info_t& from, const type_info_t& to) : message_m("bad_cast: ") {
    append_type_name(from, message_m);
    message_m += " -> ";
    append_type_name(to, message_m);
}

bad_cast::bad_cast(const std::type_info& from, const std::type_info& to)
    : message_m("bad_cast: " + boost::core::demangle(from.name()) + " -> " + boost::core::demangle(to.name())) {}

// The pointer stays valid only as long as this exception object.
const char* bad_cast::what() const noexcept { return message_m.c_str(); }

} // namespace brantel
