/*
 * Holds a colour as four bytes, opaque black unless set, compared bytewise.
 */
#pragma once
#include <cstdint>

namespace qelui::glyphon {

struct ColorRGBA {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const ColorRGBA&, const ColorRGBA&) = default;
};

}  // namespace qelui::glyphon
