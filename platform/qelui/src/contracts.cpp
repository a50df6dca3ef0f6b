// View contracts and the keyboard-shortcuts editor base.
#include <algorithm>
#include <fstream>
#include <system_error>

#include <qelcore/filesupport/Files.h>
#include <qelcore/string/Conversions.h>
#include <qelui/ksv/VisualShortcutsDialog.h>
#include <qelui/vespcontracts/VespContracts.h>

namespace qelui {

namespace vespcontracts {

// Loads view scripts from resources, and keeps the command list of a shortcuts editor with its
// presets on disk. Initialize takes the commands from the delegate; assigning, saving and loading
// then work on that list. A preset is one file in the preferences folder, with a line of command,
// tab and shortcut for each command.
UI_VespScriptLoader::UI_VespScriptLoader(const utility::ResourceManager* resources, const std::wstring& name) {
    if (resources) resources->GetBinary(name, L"vesp", bytes_);
}

bool UI_VespScriptLoader::LoadScript(std::basic_stringstream<char>& stream) const {
    // A resource that was not found and one without bytes look the same here: the stream stays
    // untouched.
    if (bytes_.empty()) return false;
    stream.write(reinterpret_cast<const char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()));
    return true;
}

}  // namespace vespcontracts

namespace ksv {

VisualShortcutsDialog::VisualShortcutsDialog(const glyphon::SupplierInterface* supplier, ui::UI_Node* parent,
                                             std::shared_ptr<IDelegateInterface> delegate, Options options)
    : supplier_(supplier), parent_(parent), delegate_(std::move(delegate)), options_(options) {}

namespace {

namespace fs = std::filesystem;

constexpr const char* kPresetExtension = ".kys";

// The name becomes part of a path, so separators, the colon and the two dot names are refused;
// what passes names one entry in the preset folder.
bool is_preset_name(const std::wstring& name) {
    return !name.empty() && name != L"." && name != L".." && name.find_first_of(L"/\\:") == std::wstring::npos;
}

// Tabs and line ends are the separators of the preset format; a text holding one would be read
// back split.
bool is_field(const std::wstring& text) { return text.find_first_of(L"\t\r\n") == std::wstring::npos; }

fs::path preset_file(const std::wstring& name) {
    return VisualShortcutsDialog::GetPresetFolder() / (qelcore::string::UTF16to8(name) + kPresetExtension);
}

}  // namespace

void VisualShortcutsDialog::OnResize(qelcore::geom::PointT<float>*) { ++resizeCount_; }

void VisualShortcutsDialog::Initialize() {
    ++initializeCount_;
    // Replaces the whole list, so earlier assignments are lost; without a delegate it becomes
    // empty.
    commands_ = delegate_ ? delegate_->GetCommands() : std::vector<Command>();
    if (mSetPopup)
        for (const std::wstring& name : GetPresetNames()) mSetPopup->AddItem(name);
}

bool VisualShortcutsDialog::AssignShortcut(const std::wstring& command, const std::wstring& shortcut) {
    // A shortcut belongs to one command at a time: giving Ctrl+K to Find clears it from the
    // command that had it. The clearing also covers the found command itself, so the assignment
    // has to come after it. An empty shortcut only removes the command's own.
    const auto found =
        std::find_if(commands_.begin(), commands_.end(), [&](const Command& c) { return c.name == command; });
    if (found == commands_.end()) return false;
    if (!shortcut.empty())
        for (Command& other : commands_)
            if (other.shortcut == shortcut) other.shortcut.clear();
    found->shortcut = shortcut;
    return true;
}

fs::path VisualShortcutsDialog::GetPresetFolder() {
    const fs::path preferences = qelcore::filesupport::Dir::GlobalPrefDir().Path();
    return preferences.empty() ? fs::path() : preferences / "Keyboard Shortcuts";
}

std::vector<std::wstring> VisualShortcutsDialog::GetPresetNames() {
    std::vector<std::wstring> names;
    const fs::path folder = GetPresetFolder();
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error)) return names;
    // An unfinished save ends in ".saving", so it is not listed as a preset.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && entry.path().extension() == kPresetExtension)
            names.push_back(qelcore::string::UTF8to16(entry.path().stem().string()));
    // The directory gives its entries in no set order.
    std::sort(names.begin(), names.end());
    return names;
}

// Checks the name and each field before touching the disk, so one unusable command refuses the
// whole preset.
bool VisualShortcutsDialog::SavePreset(const std::wstring& name) const {
    if (!is_preset_name(name) || GetPresetFolder().empty()) return false;
    for (const Command& command : commands_)
        if (!is_field(command.name) || !is_field(command.shortcut)) return false;
    std::error_code error;
    fs::create_directories(GetPresetFolder(), error);
    const fs::path target = preset_file(name);
    // Writes beside the target first: preset "Draft" goes to "Draft.kys.saving" and is then
    // renamed to "Draft.kys". An older preset of that name stays whole while the new one is
    // written.
    fs::path written = target;
    written += ".saving";
    {
        std::ofstream out(written, std::ios::binary | std::ios::trunc);
        for (const Command& command : commands_)
            out << qelcore::string::UTF16to8(command.name) << '\t' << qelcore::string::UTF16to8(command.shortcut)
                << '\n';
        // Pushes the buffer out so that a write error, such as a full disk, shows in the stream's
        // state before it is tested.
        out.flush();
        if (!out) {
            // Windows does not delete a file that this stream still holds open.
            out.close();
            fs::remove(written, error);
            return false;
        }
    }
    // Has to come after the block, whose end closes the stream.
    fs::rename(written, target, error);
    if (error) fs::remove(written, error);
    return !error;
}

// Merges into the current list: commands the file does not name keep their shortcuts, and names
// not in the list are ignored.
bool VisualShortcutsDialog::LoadPreset(const std::wstring& name) {
    if (!is_preset_name(name)) return false;
    std::ifstream in(preset_file(name), std::ios::binary);
    if (!in) return false;
    for (std::string line; std::getline(in, line);) {
        // The first tab splits the line, and a line without one is skipped. "Copy" followed by a
        // tab and nothing more gives Copy an empty shortcut.
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        const std::wstring command = qelcore::string::UTF8to16(line.substr(0, tab));
        const std::wstring shortcut = qelcore::string::UTF8to16(line.substr(tab + 1));
        for (Command& listed : commands_)
            if (listed.name == command) listed.shortcut = shortcut;
    }
    return true;
}

}  // namespace ksv
}  // namespace qelui
