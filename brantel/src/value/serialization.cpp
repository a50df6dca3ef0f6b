/*
 * Writes values to streams, either as plain text or as events for a format object attached to the
 * stream. The manipulators find that object in the stream's private storage and do nothing when
 * there is none. Serializing a value picks a serializer by its type from a sorted table;
 * dictionaries and arrays call back into the same path for their elements. The base format keeps a
 * stack of open elements, which begin events push and end events must pop in matching order.
 */
#include <brantel/serialization.hpp>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string>

namespace brantel {

// ---------------------------------------------------------------------------
// format_base

format_base::~format_base() = default;

void format_base::begin_bag(std::ostream& os, const std::string&) { push(os); }

void format_base::begin_atom(std::ostream& os, const any_regular_t&) { push(os); }

// The element is on the stack before stack_event runs, so the hook can read it as stack_n(0).
void format_base::push(std::ostream& os, format_element_t element) {
    stack_m.push_back(std::move(element));
    stack_event(os, true);
}

// Mirrors push: stack_event runs while the closing element is still on top, and only then is it
// removed. An end event on an empty stack throws before anything changes.
void format_base::pop(std::ostream& os) {
    if (stack_m.empty()) throw std::logic_error("format: end event without a matching begin");
    stack_event(os, false);
    stack_m.pop_back();
}

// Casting const away is sound here because this overload is only called on a non-const object.
format_element_t& format_base::stack_n(std::size_t n) {
    return const_cast<format_element_t&>(std::as_const(*this).stack_n(n));
}

// Counts from the top: with three elements, 0 is the newest at index 2 and 2 is the oldest at
// index 0. An n equal to the size already throws.
const format_element_t& format_base::stack_n(std::size_t n) const {
    if (n >= stack_m.size())
        throw std::range_error("stack_n: n(" + std::to_string(n) + ") > size(" + std::to_string(stack_m.size()) + ").");
    return stack_m[stack_m.size() - 1 - n];
}

// ---------------------------------------------------------------------------
// The stream slot

namespace {

// The one index serves both iword, which marks the callback as registered, and pword, which holds
// the format pointer.
int format_slot() {
    static const int index = std::ios_base::xalloc(); // reserved once, thread-safely
    return index;
}

// Keeps one format per stream: deleted with the stream (or before another
// stream's format state is copied over it), cloned when the state is copied.
void format_callback(std::ios_base::event event, std::ios_base& stream, int index) {
    void*& slot = stream.pword(index);
    switch (event) {
    case std::ios_base::erase_event:
        delete static_cast<format_base*>(slot);
        slot = nullptr;
        break;
    case std::ios_base::copyfmt_event:
        if (auto* source = static_cast<format_base*>(slot)) {
            // copyfmt has copied the raw pointer, so both streams now refer to one format.
            // Clearing the slot before cloning means that a throwing clone leaves this stream with
            // none, rather than with a pointer that both streams would delete.
            slot = nullptr;
            try {
                slot = source->clone().release();
            } catch (...) {
                // Out of memory: the copy goes without a format.
            }
        }
        break;
    default:
        break;
    }
}

} // namespace

format_base* get_format(std::ios_base& stream) { return static_cast<format_base*>(stream.pword(format_slot())); }

// Takes ownership of the format and deletes the one installed before; a null format just removes
// it. Pointers obtained earlier from get_format for this stream are then dangling.
void install_format(std::ios_base& stream, std::unique_ptr<format_base> format) {
    const int index = format_slot();
    long& registered = stream.iword(index);
    // The callback is registered once per stream, since a stream runs it once for each
    // registration. copyfmt copies this mark together with the callbacks, so the two stay in step.
    if (!registered) {
        stream.register_callback(&format_callback, index);
        registered = 1;
    }
    void*& slot = stream.pword(index);
    delete static_cast<format_base*>(slot);
    slot = format.release();
}

// ---------------------------------------------------------------------------
// Manipulators

namespace {

// Applies one operation of the installed format, if any.
template <void (format_base::*event)(std::ostream&)>
std::ostream& apply(std::ostream& os) {
    // The event is a member function pointer fixed at compile time; calling through it still
    // dispatches virtual members to the installed format's own version.
    if (format_base* format = get_format(os)) (format->*event)(os);
    return os;
}

} // namespace

std::ostream& begin_format(std::ostream& os) { return apply<&format_base::begin_format>(os); }
std::ostream& end_format(std::ostream& os) { return apply<&format_base::end_format>(os); }
std::ostream& end_bag(std::ostream& os) { return apply<&format_base::end_bag>(os); }
std::ostream& begin_sequence(std::ostream& os) { return apply<&format_base::begin_sequence>(os); }
std::ostream& end_sequence(std::ostream& os) { return apply<&format_base::end_sequence>(os); }
std::ostream& end_atom(std::ostream& os) { return apply<&format_base::end_atom>(os); }
// A bag's begin carries an identifier, so it needs an object to hold it instead of a plain
// manipulator function.
std::ostream& operator<<(std::ostream& os, const begin_bag& m) {
    if (format_base* format = get_format(os)) format->begin_bag(os, m.ident_m);
    return os;
}

// ---------------------------------------------------------------------------
// Serializers

namespace implementation {
namespace {

// The text of a value on a stream without a format.
void write_plain(std::ostream& os, const empty_t&) { os << "empty"; }
void write_plain(std::ostream& os, bool b) { os << b; }
void write_plain(std::ostream& os, double d) { os << d; }
void write_plain(std::ostream& os, name_t n) { os << n; }
void write_plain(std::ostream& os, const string_t& s) { os << s; }
// Containers go back through serialize, so nested values are written by their own serializers.
void write_plain(std::ostream& os, const dictionary_t& d) { serialize(os, d); }
void write_plain(std::ostream& os, const array_t& a) { serialize(os, a); }

// Connects the type-erased interface to the write_plain overload for T. With a format installed,
// the format receives the whole any_regular_t and write_plain is not called.
template <class T>
class serializable final : public serializable_t {
public:
    // One atom, only while the stream is good.
    void write(std::ostream& os, const any_regular_t& value) const override {
        const T& x = value.cast<T>();
        if (!os.good()) return;
        if (format_base* format = get_format(os)) format->begin_atom(os, value);
        else write_plain(os, x);
        // Closes the element opened by begin_atom; on a stream without a format it does nothing.
        os << end_atom;
    }
};

struct serializer_row {
    const type_info_t* type;
    const serializable_t* serializer;
};

// Sorted by the record order: bool, dictionary, double, empty, name, string, array.
const serializer_row* serializer_table() {
    static const serializable<bool> bool_s;
    static const serializable<dictionary_t> dictionary_s;
    static const serializable<double> double_s;
    static const serializable<empty_t> empty_s;
    static const serializable<name_t> name_s;
    static const serializable<string_t> string_s;
    static const serializable<array_t> array_s;
    // The rows point at function-local statics, which are initialized once, thread-safely, on the
    // first call. Their order must agree with type_info_t::before, or the binary search misses
    // types that are present.
    static const serializer_row table[] = {
        {&type_info<bool>(), &bool_s},       {&type_info<dictionary_t>(), &dictionary_s},
        {&type_info<double>(), &double_s},   {&type_info<empty_t>(), &empty_s},
        {&type_info<name_t>(), &name_s},     {&type_info<string_t>(), &string_s},
        {&type_info<array_t>(), &array_s},
    };
    return table;
}
// Must equal the number of rows in the table, as the search takes its end from here.
constexpr std::size_t serializer_count = 7;

const serializable_t* find_serializer(const type_info_t& type) {
    const serializer_row* first = serializer_table();
    const serializer_row* last = first + serializer_count;
    const serializer_row* row =
        std::lower_bound(first, last, type, [](const serializer_row& r, const type_info_t& t) { return r.type->before(t); });
    // lower_bound stops at the first row not ordered before the type, which for an unlisted type
    // is a neighbour or the end. Hence the equality test before the row is used.
    return row != last && *row->type == type ? row->serializer : nullptr;
}

} // namespace
} // namespace implementation

// Throws for a type without a table row, even when the stream has already failed.
void serialize(std::ostream& os, const any_regular_t& value) {
    const implementation::serializable_t* s = implementation::find_serializer(value.type_info());
    if (!s) throw std::logic_error("Type not serializable.");
    s->write(os, value);
}

void serialize(std::ostream& os, const dictionary_t& d) {
    // Sorting by key makes the output independent of the hash table's layout.
    const auto entries = implementation::sorted_entries(d);
    // The state is read once so that begin and end of the bag stay paired even if the stream fails
    // while the entries are written.
    const bool bag = os.good();
    if (bag) os << begin_bag("[0]");
    for (const auto* e : entries) {
        os << begin_sequence;
        // The key is wrapped so that it passes through the serializer table as an atom, like the
        // value. Without a format nothing separates them: keys a and b with values 1 and 2 print
        // as a1b2.
        serialize(os, any_regular_t(e->first));
        serialize(os, e->second);
        os << end_sequence;
    }
    if (bag) os << end_bag;
}

// Elements keep their array order, and an empty array still emits its begin and end events.
void serialize(std::ostream& os, const array_t& a) {
    os << begin_sequence;
    for (const any_regular_t& x : a) serialize(os, x);
    os << end_sequence;
}

} // namespace brantel
