#ifndef BRANTEL_FUNCTION_PACK_HPP
#define BRANTEL_FUNCTION_PACK_HPP

// A function pack: named functions that expressions call beyond the machine's built-ins.
//
// Two independent maps: positional functions, called as f(a, b) and handed the argument
// array, and named-argument functions, called as f(key: value) and handed the argument
// dictionary. Ordinary typed functions are registered through a wrapper that fetches each
// argument, converts it with the value model's typed read and turns the result into a
// regular value (a void result becomes the empty value).
//
//     function_pack_t pack;
//     pack.register_unnamed("twice", [](double x) { return 2 * x; });
//     pack.register_named("show", [](const string_t& text) { ... }, "text");
//     install_function_pack(machine, pack);   // the pack must outlive the machine's use

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/name.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace brantel {

class virtual_machine_t;

namespace implementation {

// The argument at `index` of a positional call; "No value for unnamed argument <index + 1>"
// when the call has fewer arguments.
const any_regular_t& get_unnamed_argument(const array_t& arguments, std::size_t index);

// The argument called `name` of a named call; "No value for named argument '<name>'" when
// the call lacks it.
const any_regular_t& find_named_argument(const dictionary_t& arguments, name_t name);

// One argument read as the parameter's type: the value itself for a regular parameter,
// otherwise the typed read (which throws bad_cast for another type).
template <typename T>
T convert_argument(const any_regular_t& value) {
    if constexpr (std::is_same_v<T, any_regular_t>) {
        return value;
    } else {
        return value.template cast<T>();
    }
}

// The result of a wrapped call as a regular value.
template <typename F, typename Tuple>
any_regular_t apply_as_regular(const F& f, Tuple&& arguments) {
    using result_t = decltype(std::apply(f, std::forward<Tuple>(arguments)));
    if constexpr (std::is_void_v<result_t>) {
        std::apply(f, std::forward<Tuple>(arguments));
        return any_regular_t();
    } else {
        return any_regular_t(std::apply(f, std::forward<Tuple>(arguments)));
    }
}

// Parameter types of a function pointer, a lambda or another function object.
template <typename F>
struct callable_traits : callable_traits<decltype(&F::operator())> {};
template <typename R, typename... A>
struct callable_traits<R (*)(A...)> {
    using parameters = std::tuple<std::decay_t<A>...>;
};
template <typename R, typename... A>
struct callable_traits<R (*)(A...) noexcept> : callable_traits<R (*)(A...)> {};
template <typename C, typename R, typename... A>
struct callable_traits<R (C::*)(A...)> : callable_traits<R (*)(A...)> {};
template <typename C, typename R, typename... A>
struct callable_traits<R (C::*)(A...) const> : callable_traits<R (*)(A...)> {};
template <typename C, typename R, typename... A>
struct callable_traits<R (C::*)(A...) noexcept> : callable_traits<R (*)(A...)> {};
template <typename C, typename R, typename... A>
struct callable_traits<R (C::*)(A...) const noexcept> : callable_traits<R (*)(A...)> {};

// The wrapper made at registration: the callable and the names of its N arguments (empty
// names for a positional function). Arguments are fetched and converted strictly in order,
// so argument i is converted before argument i + 1 is fetched.
template <typename F, std::size_t N>
class function_pack_helper {
public:
    using parameters_t = typename callable_traits<F>::parameters;
    static_assert(std::tuple_size_v<parameters_t> == N, "one argument name per parameter");

    function_pack_helper(F f, std::array<name_t, N> names) : f_m(std::move(f)), names_m(names) {}

    any_regular_t operator()(const array_t& arguments) const { return call(arguments, std::make_index_sequence<N>()); }
    // A named function returns nothing: its call gives the empty value.
    any_regular_t operator()(const dictionary_t& arguments) const {
        call(arguments, std::make_index_sequence<N>());
        return any_regular_t();
    }

private:
    template <std::size_t... I>
    any_regular_t call(const array_t& arguments, std::index_sequence<I...>) const {
        // A braced list is evaluated left to right.
        parameters_t values{
            convert_argument<std::tuple_element_t<I, parameters_t>>(get_unnamed_argument(arguments, I))...};
        return apply_as_regular(f_m, std::move(values));
    }
    template <std::size_t... I>
    void call(const dictionary_t& arguments, std::index_sequence<I...>) const {
        parameters_t values{
            convert_argument<std::tuple_element_t<I, parameters_t>>(find_named_argument(arguments, names_m[I]))...};
        std::apply(f_m, std::move(values));
    }

    F f_m;
    std::array<name_t, N> names_m;
};

} // namespace implementation

class function_pack_t {
public:
    using named_function_t = std::function<any_regular_t(const dictionary_t&)>;
    using unnamed_function_t = std::function<any_regular_t(const array_t&)>;

    function_pack_t();
    function_pack_t(const function_pack_t&);
    function_pack_t(function_pack_t&&) noexcept;
    function_pack_t& operator=(const function_pack_t&);
    function_pack_t& operator=(function_pack_t&&) noexcept;
    ~function_pack_t();

    // Stores a typed function under `name` in the positional map; its arguments are taken
    // by position. A name registered again answers with the new function.
    template <typename F>
    void register_unnamed(name_t name, F f) {
        using helper_t = implementation::function_pack_helper<
            F, std::tuple_size_v<typename implementation::callable_traits<F>::parameters>>;
        store_unnamed(name, unnamed_function_t(helper_t(std::move(f), {})));
    }

    // Stores, under `name` in the positional map, a function that receives the whole
    // argument array unconverted and returns the result itself.
    void register_unnamed_whole(name_t name, unnamed_function_t f) { store_unnamed(name, std::move(f)); }

    // Stores a typed function that returns nothing under `name` in the named map; each
    // parameter is looked up in the argument dictionary under the name given for it, in order.
    template <typename F, typename... Names>
    void register_named(name_t name, F f, Names... argument_names) {
        using helper_t = implementation::function_pack_helper<F, sizeof...(Names)>;
        static_assert(std::is_void_v<decltype(std::apply(f, std::declval<typename helper_t::parameters_t>()))>,
                      "a named function returns nothing");
        store_named(name, named_function_t(helper_t(std::move(f), {name_t(argument_names)...})));
    }

    const named_function_t& find_named(name_t name) const;
    const unnamed_function_t& find_unnamed(name_t name) const;

    // Table sizes of the two maps (what a registration grows).
    std::size_t named_capacity() const;
    std::size_t unnamed_capacity() const;

private:
    void store_named(name_t name, named_function_t f);
    void store_unnamed(name_t name, unnamed_function_t f);

    struct implementation_t;
    implementation_t* object_m;
};

// Points the machine's positional and named function lookups at the pack. The machine still
// answers its own built-in functions first. The pack must outlive the machine's use of it.
void install_function_pack(virtual_machine_t& machine, const function_pack_t& pack);

} // namespace brantel

#endif
