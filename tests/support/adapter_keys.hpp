#ifndef QMV_TEST_ADAPTER_KEYS_HPP
#define QMV_TEST_ADAPTER_KEYS_HPP

// The parameter keys each keyword's adapter reads, found in the adapters' sources (read from
// the source tree at run time, so that a key added to an adapter is found without anyone
// listing it). A key is a literal (or a constant naming one) in one of the read forms:
//
//     skeleton::ReadParameter(parameters, "width", ...)      any call whose first argument is
//     brantel::get_value(parameters, static_name_t("bind"))  the element's parameters and
//     read_flag(parameters, key_show_border, ...)            whose second is the key
//     parameters.find(static_name_t("bind")) / .count / .at
//     attach_view_from_parameter(*this, parameters, token, static_name_t("bind_view"))
//     skeleton::ReadCount(parameters, "guide_consumer", "consume_vertical", ...)
//     an adapter row's bind keys: .bind = "bind_angle"
//     a local reader: connect = [&](const char* key, ...) { ReadParameter(parameters, key ...) },
//     then connect("grid_spacing", ...)
//
// Keys read from a nested dictionary (a unit's "scale", a format's "interval_count") are not
// the element's and are not listed.

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace bridge_test {

// The entry of AdapterKeys() that holds the keys every adapter's base reads (the adapter
// base, the skeleton and the factory around every element).
inline const std::string kCommonKeys = "*";

// Keyword -> the keys its own adapter sources read; kCommonKeys -> the keys of the base.
std::map<std::string, std::set<std::string>> AdapterKeys();

// The table the keys are found from: keyword (or kCommonKeys) -> its source files, relative
// to the source tree.
const std::vector<std::pair<std::string, std::vector<std::string>>>& AdapterSourceTable();

// Every adapter source file of the scanned directories (src/adapters, src/dialogs,
// src/factory, adaptors/src), relative to the source tree; each must be in some row.
std::vector<std::string> AdapterSourceFiles();
// The files of those directories that hold no adapter (left out of the above).
const std::vector<std::string>& NonAdapterSources();

// The keys one source text reads, by the forms above.
std::set<std::string> KeysRead(const std::string& sourceText);

} // namespace bridge_test

#endif
