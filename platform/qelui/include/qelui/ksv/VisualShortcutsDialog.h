#pragma once
// The keyboard-shortcuts editor. A derived class supplies the dialog and its controls,
// one member per role. The headless editor stores the roles, records the calls and keeps
// enough of the editor to be driven: the commands its delegate lists with their shortcuts,
// a shortcut assigned to a command, and keyboard-layout presets saved into and read back
// from the preference folder.
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <qelcore/utility/Flags.h>
#include <qelui/controls/UI_Controls.h>
#include <qelui/ui/UI_Dialog.h>

namespace qelui::glyphon {
class SupplierInterface;
}

namespace qelui::ksv {

// A command of the application and its shortcut ("" for none).
struct Command {
    std::wstring name;
    std::wstring shortcut;
    friend bool operator==(const Command&, const Command&) = default;
};

class IDelegateInterface {
public:
    virtual ~IDelegateInterface() = default;
    // The commands the editor lists, in order.
    virtual std::vector<Command> GetCommands() const { return {}; }
};

class VisualShortcutsDialog {
public:
    using Options = qelcore::utility::Flags<unsigned char>;
    static constexpr unsigned char kOptions_ShowPresetPictureButtons = 4;

    VisualShortcutsDialog(const glyphon::SupplierInterface* supplier, ui::UI_Node* parent,
                          std::shared_ptr<IDelegateInterface> delegate, Options options);
    virtual ~VisualShortcutsDialog() = default;

    // Builds the dialog from the layout text and shows it; the derived class does it.
    virtual void ParseStreamAndShow(std::basic_stringstream<char>& stream) = 0;

    void OnResize(qelcore::geom::PointT<float>* delta);
    // Takes the delegate's commands and lists the saved presets in the preset popup.
    void Initialize();

    const std::vector<Command>& GetCommands() const { return commands_; }
    // Gives the command the shortcut (taking it from a command that had it); false for a
    // command the editor does not list.
    bool AssignShortcut(const std::wstring& command, const std::wstring& shortcut);
    // The folder of the keyboard-layout presets: "Keyboard Shortcuts" in the preference folder.
    static std::filesystem::path GetPresetFolder();
    // The saved presets by name, sorted.
    static std::vector<std::wstring> GetPresetNames();
    // Saves the commands' shortcuts as the preset of that name, replacing one saved before.
    // The file is written beside the preset and then takes its place, so a failed save leaves
    // the preset as it was. False (nothing written) for a name that is empty, is "." or "..",
    // holds a path separator or ':', or a command or shortcut holding a tab or a line end.
    bool SavePreset(const std::wstring& name) const;
    // Gives the listed commands the shortcuts of the saved preset; false when there is none.
    bool LoadPreset(const std::wstring& name);

    Options GetOptions() const { return options_; }
    const glyphon::SupplierInterface* GetSupplier() const { return supplier_; }
    ui::UI_Node* GetParent() const { return parent_; }
    const std::shared_ptr<IDelegateInterface>& GetDelegate() const { return delegate_; }
    int GetInitializeCount() const { return initializeCount_; }
    int GetResizeCount() const { return resizeCount_; }

protected:
    ui::UI_Dialog* mDialog = nullptr;
    controls::UI_Button* mOkButton = nullptr;
    controls::UI_Button* mCancelButton = nullptr;
    controls::UI_TextButton* mUndoButton = nullptr;
    controls::UI_Button* mClearButton = nullptr;
    controls::UI_Button* mSaveAsButton = nullptr;
    controls::UI_Button* mDeleteButton = nullptr;
    controls::UI_Button* mClipboardButton = nullptr;
    controls::UI_Popup* mSetPopup = nullptr;
    controls::UI_StaticText* mSetPopupLabel = nullptr;
    controls::UI_Popup* mPanelPopup = nullptr;
    controls::UI_StaticText* mPanelPopupLabel = nullptr;
    controls::UI_MultiColumnTree* mShortcutsTree = nullptr;
    controls::UI_MultiColumnTree* mModifiersTree = nullptr;
    ui::UI_SubView* mAlertText = nullptr;
    controls::UI_StaticImage* mAlertImage = nullptr;
    ui::UI_SubView* mVisualKeyboard = nullptr;
    controls::UI_SearchBox* mSearchBox = nullptr;
    controls::UI_StaticText* mSelectedKey = nullptr;
    controls::UI_Popup* mLayoutPopup = nullptr;
    controls::UI_StaticText* mLayoutPopupLabel = nullptr;

private:
    const glyphon::SupplierInterface* supplier_;
    ui::UI_Node* parent_;
    std::shared_ptr<IDelegateInterface> delegate_;
    Options options_;
    std::vector<Command> commands_;
    int initializeCount_ = 0;
    int resizeCount_ = 0;
};

}  // namespace qelui::ksv
