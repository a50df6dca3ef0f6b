#pragma once
// The system's standard dialogs: file open and save-as dialogs and the simple message boxes.
// Headless, they answer from the test's queues (a file, or cancel; a confirmation, or not)
// and record what they were shown with (see the testing interface).
#include <string>
#include <vector>

#include <qelcore/filesupport/Files.h>

namespace qelui::glyphon {
class SupplierInterface;
}
namespace qelui::ui {
class UI_Node;
}

namespace qelui::dialogs {

struct FileDialogFilterInfo {
    std::wstring description;  // e.g. "Preset Files (*.presets)"
    std::wstring extension;    // without a dot
    std::wstring macExtension; // the same, for the other platform's field
};
using FileDialogFilterList = std::vector<FileDialogFilterInfo>;

class OS_FileDialog {
public:
    enum Response { kResponseCancel = 0, kResponseOk = 1 };
    virtual ~OS_FileDialog() = default;
    void SetDefaultDirectory(const qelcore::filesupport::Dir& folder) { defaultFolder_ = folder; }
    const qelcore::filesupport::Dir& GetDefaultDirectory() const { return defaultFolder_; }
    // Takes the next queued file answer: a file accepts (response 1), an empty path cancels.
    int RunModal();
    int GetResponse() const { return response_; }
    // The chosen file; empty when none was chosen.
    const qelcore::filesupport::File& GetFile() const { return file_; }

protected:
    OS_FileDialog(const char* kind, ui::UI_Node* parent, FileDialogFilterList filters, int filterIndex,
                  std::wstring defaultName, unsigned options);

private:
    const char* kind_;
    ui::UI_Node* parent_;
    FileDialogFilterList filters_;
    int filterIndex_;
    std::wstring defaultName_;
    unsigned options_;
    qelcore::filesupport::Dir defaultFolder_;
    qelcore::filesupport::File file_;
    int response_ = kResponseCancel;
};

class OS_FileOpenDialog : public OS_FileDialog {
public:
    OS_FileOpenDialog(ui::UI_Node* parent, FileDialogFilterList filters, int filterIndex, unsigned options)
        : OS_FileDialog("open", parent, std::move(filters), filterIndex, std::wstring(), options) {}
};

class OS_FileSaveAsDialog : public OS_FileDialog {
public:
    OS_FileSaveAsDialog(ui::UI_Node* parent, FileDialogFilterList filters, int filterIndex, std::wstring defaultName,
                        unsigned options)
        : OS_FileDialog("save", parent, std::move(filters), filterIndex, std::move(defaultName), options) {}
};

// Shows an error box with one button; returns when it is closed (at once, headless).
void SimpleErrorMessageBox(const glyphon::SupplierInterface* supplier, const std::wstring& title,
                           const std::wstring& message, ui::UI_Node* parent, const std::wstring& buttonText);

// Asks; true when the user accepts. Takes the next queued confirmation answer (none: false).
bool SimpleConfirmationBox(const glyphon::SupplierInterface* supplier, const std::wstring& title,
                           const std::wstring& message, ui::UI_Node* parent, const std::wstring& acceptText,
                           const std::wstring& cancelText);

}  // namespace qelui::dialogs
