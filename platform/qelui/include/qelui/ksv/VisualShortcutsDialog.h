#pragma once
// The keyboard-shortcuts editor. A derived class supplies the dialog and its controls,
// one member per role; the editor logic itself is not part of the headless toolkit, which
// stores the roles and records the calls.
#include <memory>
#include <sstream>
#include <string>

#include <qelcore/utility/Flags.h>
#include <qelui/controls/UI_Controls.h>
#include <qelui/ui/UI_Dialog.h>

namespace qelui::glyphon {
class SupplierInterface;
}

namespace qelui::ksv {

class IDelegateInterface {
public:
    virtual ~IDelegateInterface() = default;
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
    void Initialize();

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
    int initializeCount_ = 0;
    int resizeCount_ = 0;
};

}  // namespace qelui::ksv
