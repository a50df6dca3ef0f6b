// Preset texts (what preset files and default-preset resources hold): reading ends in a
// preset set or a refusal, never in an exception, a crash or a hang; a set that was read
// is written as a text that reads back as the same set and writes again byte for byte.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

#include <qelmorrinvesp/adaptors/UI_VespPresetFiles.h>

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>

#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qelmorrinvesp;
    if (size > fuzz_support::max_input) return -1;
    const std::string text = fuzz_support::text_of(data, size);

    std::istringstream in(text);
    const preset_read_t read = ReadPresetStream(in, "fuzz");
    std::istringstream again_in(text);
    if (!fuzz_support::same_value(brantel::any_regular_t(ParsePresetStream(again_in, "fuzz")),
                                  brantel::any_regular_t(read.set)))
        fuzz_support::fail("ParsePresetStream differs from the reader's set");
    if (read.status != preset_read_t::status_t::set) {
        if (!read.set.empty()) fuzz_support::fail("a refused text gave presets");
        return 0;
    }
    if (!fuzz_support::is_utf8(text)) return 0;

    std::string written;
    try {
        written = FormatPresetText(read.set);
    } catch (const std::logic_error&) {
        return 0; // a value without a readable form is refused before anything is written
    }
    std::istringstream back(written);
    const preset_read_t reread = ReadPresetStream(back, "fuzz");
    if (reread.status != preset_read_t::status_t::set ||
        !fuzz_support::same_value(brantel::any_regular_t(reread.set), brantel::any_regular_t(read.set)))
        fuzz_support::fail("a written preset text does not read back as the set", written);
    if (FormatPresetText(reread.set) != written) fuzz_support::fail("a preset text is not written alike twice", written);
    return 0;
}
