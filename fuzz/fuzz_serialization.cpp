// Value texts (what preset files hold): reading ends in a value, never in an
// exception; the value written back as value text reads back as an equal value
// (for UTF-8 texts: other bytes in strings come back as their Latin-1 reading).
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include <qelmorrinvesp/VirtualMachineUtilities.h>

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/string.hpp>

#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brantel;
    if (size > fuzz_support::max_input) return -1;
    const std::string text = fuzz_support::text_of(data, size);

    const any_regular_t read = qelmorrinvesp::evaluate_serialization(string_t(text));
    if (!fuzz_support::is_utf8(text)) return 0;
    // A string alone is written as it stands, not as a literal: inside an array it
    // is written as one.
    array_t wrapped;
    if (read.is<string_t>()) wrapped.push_back(read);
    const any_regular_t value = read.is<string_t>() ? any_regular_t(std::move(wrapped)) : read;

    string_t written;
    try {
        written = qelmorrinvesp::serialize_regular(value);
    } catch (const std::invalid_argument&) {
        return 0; // a value without a readable form is refused before anything is written
    }
    const any_regular_t again = qelmorrinvesp::evaluate_serialization(written);
    if (!fuzz_support::same_value(value, again))
        fuzz_support::fail("value text does not read back as the value", written.to_std_string());
    return 0;
}
