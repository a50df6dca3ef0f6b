#pragma once

namespace qelui::ui {

// What a module tells the toolkit about itself; a module derives and registers its parts in Initialize.
class ModuleInfo {
public:
    virtual void Initialize() {}
    virtual ~ModuleInfo() = default;

protected:
    ModuleInfo() = default;
    ModuleInfo(const ModuleInfo&) = default;
    ModuleInfo& operator=(const ModuleInfo&) = default;
};

}  // namespace qelui::ui
