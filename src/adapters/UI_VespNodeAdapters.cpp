// The parameter readers the adapters share.

#include <qelmorrinvesp/UI_VespNodeAdapters.h>

#include <cstdint>

namespace qelmorrinvesp {

using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;

// Turns dictionary parameters into the integer codes and range fields that adapters work with. The
// two text readers compare a word with the ones they know and fall back when the key is absent or
// the word is unknown: to 0 for alignment, to 2 for truncation. The range reader fills a structure
// owned by the caller, key by key.
int ParseTextAlignment(const dictionary_t& parameters) {
    std::string alignment;
    if (!brantel::get_value(parameters, static_name_t("textAlignment"), alignment)) return 0;
    if (alignment == "center") return 1;
    if (alignment == "right") return 2;
    return 0;
}

int ParseTextTruncation(const dictionary_t& parameters) {
    name_t truncation;
    if (!brantel::get_value(parameters, static_name_t("text_truncation"), truncation)) return 2;
    if (truncation == static_name_t("none")) return 0;
    if (truncation == static_name_t("end")) return 1;
    if (truncation == static_name_t("path_ellipsis")) return 3;
    return 2;
}

void ReadValueRangeFormat(const dictionary_t& format, ValueRange& range) {
    brantel::get_value(format, static_name_t("first"), range.first);
    brantel::get_value(format, static_name_t("last"), range.last);
    brantel::get_value(format, static_name_t("interval"), range.interval);
    // Seeded from the ends just read, so it has to follow them: first 2 and last 10 with no
    // interval_count give 8 intervals.
    double count = range.last - range.first;
    brantel::get_value(format, static_name_t("interval_count"), count);
    // A count of intervals from outside: saturated (a negative count or NaN is none).
    range.intervalCount = brantel::implementation::truncate_toward_zero<unsigned int>(count);
}

} // namespace qelmorrinvesp
