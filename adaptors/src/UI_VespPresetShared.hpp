// What the preset widget's units share: the keys of preset sets and dialogs, the default
// texts used by several steps, and the lenient entry reads.
#ifndef QELMORRINVESP_ADAPTORS_SRC_UI_VESPPRESETSHARED_HPP
#define QELMORRINVESP_ADAPTORS_SRC_UI_VESPPRESETSHARED_HPP

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/name.hpp>
#include <brantel/string.hpp>

#include <qelmorrinvesp/UI_VespWrappers.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace qelmorrinvesp::preset_detail {

inline const brantel::static_name_t key_name("name");
inline const brantel::static_name_t key_items("items");
inline const brantel::static_name_t key_value("value");
inline const brantel::static_name_t key_category_id("category_id");
inline const brantel::static_name_t key_preset_name("preset__name__");
inline const brantel::static_name_t key_error_state("error_state");
inline const brantel::static_name_t key_bind("bind");
inline const brantel::static_name_t key_bind_additional("bind_additional");
inline const brantel::static_name_t key_bind_output("bind_output");

inline constexpr const char* kUserCategoryDefault =
    "$$$/qelmorrinvesp/UI_VespPresetAdapter/UserPresetsCategoryName=User Presets";
inline constexpr const char* kCustomDefault = "$$$/qelmorrinvesp/UI_VespPresetAdapter/CustomStateName=Custom";
inline constexpr const char* kOkDefault = "$$$/qelmorrinvesp/UI_VespPresetAdapter/OKButtonTitle=OK";
inline constexpr const char* kCancelDefault = "$$$/qelmorrinvesp/UI_VespPresetAdapter/CancelButtonTitle=Cancel";
inline constexpr const char* kLoadErrorTitleDefault =
    "$$$/qelmorrinvesp/UI_VespPresetAdapter/ErrorLoadPresetTitle=Error loading the preset";

/// A position in the popup or in a list of presets as the toolkit's index: lists read from a
/// preset text of at most preset_text_limit bytes or from a cell hold far fewer than 2^31
/// entries; a longer one would stop at the last index instead of wrapping.
inline std::int32_t PopupPosition(std::size_t n) { return TruncateToInt(static_cast<double>(n)); }

/// The entry when it is a string, else the empty text.
inline std::string StringEntry(const brantel::dictionary_t& d, brantel::name_t key) {
    const auto found = d.find(key);
    return found != d.end() && found->second.is<brantel::string_t>() ? found->second.cast<brantel::string_t>().to_std_string()
                                                                    : std::string();
}

/// The entry when it is a dictionary, else the empty dictionary.
inline brantel::dictionary_t DictionaryEntry(const brantel::dictionary_t& d, brantel::name_t key) {
    const auto found = d.find(key);
    return found != d.end() && found->second.is<brantel::dictionary_t>() ? found->second.cast<brantel::dictionary_t>()
                                                                        : brantel::dictionary_t();
}

/// The "items" array of the set's category at the index; null when there is no such
/// category or it has no "items" array. The category must be a dictionary (else bad_cast).
brantel::array_t* ItemsOf(brantel::array_t& set, std::size_t category);

/// Merges one loaded preset into the items by the rule of MergePresetItems (appended; skipped
/// when the items hold it already; appended as "<name> N" when its name holds other values);
/// answers the name under which the items now hold it.
std::string MergePresetItem(brantel::array_t& items, const brantel::any_regular_t& loaded);

} // namespace qelmorrinvesp::preset_detail

#endif
