#pragma once
// A field that shows a path and lets the user choose one through the system's file dialog.
// Browse stands for the user's trip through the dialog: it takes the queued file-picker
// answer (standin::testing::Answers::FilePicker); a chosen path becomes the value and the
// change handlers hear of it; no answer (dismissed) changes nothing. A click on the picker
// (a press and a release of the pointer, or a test's click) opens the dialog: it browses.
#include <string>
#include <vector>

#include <qelui/controls/UI_ControlView.h>

namespace qelui::dialogs {

// One filter of the file dialog: its description and two names.
struct FileDialogFilterInfo {
    std::wstring description;
    std::wstring name;
    std::wstring extensions;
    friend bool operator==(const FileDialogFilterInfo&, const FileDialogFilterInfo&) = default;
};

}  // namespace qelui::dialogs

namespace qelui::controls {

class UI_FilePicker : public UI_ControlView {
public:
    // The text beside the field and the field's width in characters.
    UI_FilePicker(const std::wstring& pickName, int characters) : pickName_(pickName), characters_(characters) {}
    const std::wstring& GetPickName() const { return pickName_; }
    int GetCharacters() const { return characters_; }

    void SetValue(const std::wstring& path) {
        path_ = path;
        ++setValues_;
    }
    const std::wstring& GetValue() const { return path_; }
    int GetSetValueCount() const { return setValues_; }
    void SetPickTitle(const std::wstring& title) { title_ = title; }
    const std::wstring& GetPickTitle() const { return title_; }
    void SetWantsFocus(bool wants) { wantsFocus_ = wants; }
    bool GetWantsFocus() const { return wantsFocus_; }
    // The kind of dialog: 0, 1 or 2.
    void SetPickType(int type) { pickType_ = type; }
    int GetPickType() const { return pickType_; }
    // The whole list replaces the filters before; every call is counted.
    void SetFilter(const std::vector<dialogs::FileDialogFilterInfo>& filters) {
        filters_ = filters;
        ++setFilters_;
    }
    const std::vector<dialogs::FileDialogFilterInfo>& GetFilters() const { return filters_; }
    int GetSetFilterCount() const { return setFilters_; }

    // The user's choice in the dialog; true when a path was chosen.
    bool Browse();

    // The field (7 per character, and the browse button's 24) by 22.
    void DoMeasure(ui::LayoutExtents& extents) override;

    static constexpr int kCharacterWidth = 7;
    static constexpr int kButtonWidth = 24;
    static constexpr int kHeight = 22;

protected:
    void Clicked(unsigned modifiers) override;
    PointerClick GetPointerClick() const override { return kClickOnRelease; }

private:
    std::wstring pickName_;
    int characters_;
    std::wstring path_;
    std::wstring title_;
    bool wantsFocus_ = true;
    int pickType_ = 0;
    std::vector<dialogs::FileDialogFilterInfo> filters_;
    int setValues_ = 0;
    int setFilters_ = 0;
};

}  // namespace qelui::controls
