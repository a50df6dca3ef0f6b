/*
 * Keeps functions under names in two separate tables, one for functions called with a dictionary
 * of named arguments and one for those called with an array, so one name may stand in both.
 * Installing a pack gives the machine two callbacks that search the matching table at each call
 * and pass the arguments on. An unknown function or a missing argument ends in a
 * std::runtime_error whose text names it.
 */
#include <brantel/function_pack.hpp>

#include <brantel/virtual_machine.hpp>

#include <stdexcept>
#include <string>
#include <utility>

namespace brantel {

namespace implementation {

const any_regular_t& get_unnamed_argument(const array_t& arguments, std::size_t index) {
    // Indexes count from zero but the message counts from one: index 2 with two arguments reports
    // argument 3.
    if (index >= arguments.size())
        throw std::runtime_error("No value for unnamed argument " + std::to_string(index + 1));
    return arguments[index];
}

const any_regular_t& find_named_argument(const dictionary_t& arguments, name_t name) {
    auto found = arguments.find(name);
    if (found == arguments.end())
        throw std::runtime_error(std::string("No value for named argument '") + name.c_str() + "'");
    return found->second;
}

} // namespace implementation

struct function_pack_t::implementation_t {
    closed_hash_map<name_t, named_function_t> named_m;
    closed_hash_map<name_t, unnamed_function_t> unnamed_m;
};

namespace {

// Inserting leaves the given function under the name, replacing one stored before.
template <typename Map, typename F>
void store(Map& map, name_t name, F f) {
    map.insert(typename Map::value_type(name, std::move(f)));
}

template <typename Map>
const typename Map::mapped_type& find(const Map& map, name_t name, const char* lookup) {
    // The caller's name in lookup starts the message, so the two tables' errors can be told apart.
    if (name.empty()) throw std::runtime_error(std::string(lookup) + ": no function name specified");
    auto found = map.find(name);
    if (found == map.end())
        throw std::runtime_error(std::string(lookup) + ": function '" + name.c_str() + "' not found");
    return found->second;
}

} // namespace

function_pack_t::function_pack_t() : object_m(new implementation_t) {}
function_pack_t::function_pack_t(const function_pack_t& other) : object_m(new implementation_t(*other.object_m)) {}
// The source is left with a null object_m: it may then only be destroyed or assigned to, since the
// other members dereference the pointer.
function_pack_t::function_pack_t(function_pack_t&& other) noexcept : object_m(std::exchange(other.object_m, nullptr)) {}
function_pack_t& function_pack_t::operator=(const function_pack_t& other) {
    // Copying first means a throw leaves this pack unchanged; after the swap, the copy's
    // destructor frees the old tables.
    function_pack_t copy(other);
    std::swap(object_m, copy.object_m);
    return *this;
}
function_pack_t& function_pack_t::operator=(function_pack_t&& other) noexcept {
    // The source receives this pack's old tables and frees them later; self-assignment changes
    // nothing.
    std::swap(object_m, other.object_m);
    return *this;
}
function_pack_t::~function_pack_t() { delete object_m; }

void function_pack_t::store_named(name_t name, named_function_t f) { store(object_m->named_m, name, std::move(f)); }
void function_pack_t::store_unnamed(name_t name, unnamed_function_t f) {
    store(object_m->unnamed_m, name, std::move(f));
}

const function_pack_t::named_function_t& function_pack_t::find_named(name_t name) const {
    return find(object_m->named_m, name, "find_named");
}
const function_pack_t::unnamed_function_t& function_pack_t::find_unnamed(name_t name) const {
    return find(object_m->unnamed_m, name, "find_unnamed");
}

std::size_t function_pack_t::named_capacity() const { return object_m->named_m.capacity(); }
std::size_t function_pack_t::unnamed_capacity() const { return object_m->unnamed_m.capacity(); }

// Both callbacks hold the pack by reference, so it must outlive their use by the machine and must
// not be moved from meanwhile. Functions stored after installation are found too.
void install_function_pack(virtual_machine_t& machine, const function_pack_t& pack) {
    machine.set_array_function_lookup(
        [&pack](name_t name, const array_t& arguments) { return pack.find_unnamed(name)(arguments); });
    machine.set_dictionary_function_lookup(
        [&pack](name_t name, const dictionary_t& arguments) { return pack.find_named(name)(arguments); });
}

} // namespace brantel
