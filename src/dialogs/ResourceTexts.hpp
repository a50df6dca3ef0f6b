// The texts that the dialogs built from a resource manager read: a layout (kind "vesp") or a
// sheet (kind "mrn") by its name.
#ifndef QELMORRINVESP_SRC_DIALOGS_RESOURCETEXTS_HPP
#define QELMORRINVESP_SRC_DIALOGS_RESOURCETEXTS_HPP

#include <string>

namespace qelui::utility {
class ResourceManager;
}

namespace qelmorrinvesp::dialog_detail {

/// The bytes of the resource as a text. A resource the manager does not hold fails with
/// std::runtime_error naming it and its kind: `no layout resource "panel" (kind "vesp")`.
std::string ReadTextResource(const qelui::utility::ResourceManager& resources, const std::wstring& name,
                             const std::wstring& kind);

} // namespace qelmorrinvesp::dialog_detail

#endif
