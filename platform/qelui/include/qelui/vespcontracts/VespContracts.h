#pragma once
// What the toolkit expects of script-built views.
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <qelui/ui/UI_Dialog.h>
#include <qelui/utility/ResourceManager.h>

namespace qelui::vespcontracts {

// A dialog built from a layout script.
class UI_VespDialogBase : public ui::UI_Dialog {
public:
    using Response = ui::UI_DialogViewContainer::Response;
    using UI_Dialog::UI_Dialog;

    virtual void SetSizeChangedNotify(std::shared_ptr<std::function<void(qelcore::geom::PointT<float>*)>>& notify) = 0;
    virtual void SetOnReturnKeyNotify(std::shared_ptr<std::function<void()>>& notify) = 0;
    virtual void SetOnHandlePostClosedFxn(std::shared_ptr<std::function<bool(Response&)>> function) = 0;
    virtual void SetResizeChildren(bool resize) = 0;
    virtual void SetAllowCancel(bool allow) = 0;
    virtual bool IsCancelAllowed() const = 0;
};

// Callbacks a script view offers the toolkit; all empty when default-made (calling an
// empty one throws std::bad_function_call).
struct UI_VespSignalCallbackSuite {
    std::function<void()> InitializeCallback;
    std::function<std::shared_ptr<char[]>(const std::wstring& identifier)> LayoutStreamCallback;
    std::function<void()> PostBuildCallback;
};

// Holds the bytes of a layout resource (type "vesp") and writes them into a text stream.
class UI_VespScriptLoader {
public:
    UI_VespScriptLoader() = default;
    explicit UI_VespScriptLoader(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}
    // The resource of that name and type "vesp", when the manager has it.
    UI_VespScriptLoader(const utility::ResourceManager* resources, const std::wstring& name);

    bool HasScript() const { return !bytes_.empty(); }
    // Writes the bytes into the stream; false when the loader holds none.
    bool LoadScript(std::basic_stringstream<char>& stream) const;
    const std::vector<unsigned char>& GetBytes() const { return bytes_; }

private:
    std::vector<unsigned char> bytes_;
};

}  // namespace qelui::vespcontracts
