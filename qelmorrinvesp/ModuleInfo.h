#ifndef QELMORRINVESP_MODULEINFO_H
#define QELMORRINVESP_MODULEINFO_H

#include <qelmorrinvesp/Export.h>

#include <qelui/ui/ModuleInfo.h>

namespace qelmorrinvesp {

/// The module as the toolkit knows it. A host calls Get and then Initialize once,
/// before it builds views with the module's own controls.
class QELMORRINVESP_API ModuleInfo : public qelui::ui::ModuleInfo {
public:
    /// The process-wide instance, made on first call.
    static ModuleInfo* Get();
    /// Adds the module's four skins to the toolkit's skin set "V4".
    void Initialize() override;
    ~ModuleInfo() override;

protected:
    ModuleInfo();
    ModuleInfo(const ModuleInfo&);
    ModuleInfo& operator=(const ModuleInfo&);
};

} // namespace qelmorrinvesp

#endif
