// View contracts and the keyboard-shortcuts editor base.
#include <qelui/ksv/VisualShortcutsDialog.h>
#include <qelui/vespcontracts/VespContracts.h>

namespace qelui {

namespace vespcontracts {

UI_VespScriptLoader::UI_VespScriptLoader(const utility::ResourceManager* resources, const std::wstring& name) {
    if (resources) resources->GetBinary(name, L"vesp", bytes_);
}

bool UI_VespScriptLoader::LoadScript(std::basic_stringstream<char>& stream) const {
    if (bytes_.empty()) return false;
    stream.write(reinterpret_cast<const char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()));
    return true;
}

}  // namespace vespcontracts

namespace ksv {

VisualShortcutsDialog::VisualShortcutsDialog(const glyphon::SupplierInterface* supplier, ui::UI_Node* parent,
                                             std::shared_ptr<IDelegateInterface> delegate, Options options)
    : supplier_(supplier), parent_(parent), delegate_(std::move(delegate)), options_(options) {}

void VisualShortcutsDialog::OnResize(qelcore::geom::PointT<float>*) { ++resizeCount_; }
void VisualShortcutsDialog::Initialize() { ++initializeCount_; }

}  // namespace ksv
}  // namespace qelui
