// Numbers as text.
#include <qelcore/string/Numbers.h>

#include <algorithm>
#include <cstdio>

namespace qelcore::string {

// Writes a double in fixed notation with zero to eight decimals; the unnamed arguments have no
// effect, and a negative maxLength means no limit.
std::wstring NumberToString(double value, int, int precision, unsigned, int maxLength) {
    char buffer[64];
    const int written = std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(precision, 0, 8), value);
    // snprintf returns the length the full text needs, which can exceed the buffer, or a negative
    // value on error; the clamp keeps the copy within the 63 characters available.
    std::string text(buffer, static_cast<std::size_t>(std::clamp(written, 0, static_cast<int>(sizeof buffer) - 1)));
    if (maxLength >= 0 && text.size() > static_cast<std::size_t>(maxLength)) text.resize(static_cast<std::size_t>(maxLength));
    return std::wstring(text.begin(), text.end());
}

}  // namespace qelcore::string
