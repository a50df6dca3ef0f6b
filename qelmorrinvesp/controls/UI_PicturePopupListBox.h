#ifndef QELMORRINVESP_CONTROLS_UI_PICTUREPOPUPLISTBOX_H
#define QELMORRINVESP_CONTROLS_UI_PICTUREPOPUPLISTBOX_H

// A picture popup whose popup is a list of picture rows (an image beside a label) in a
// borderless window under the button; the face shows the selected row's image.
//
// Opening reports BeginInteractiveChange. While open, a chosen row changes the face (and,
// for popup type 2, reports ContinueInteractiveChange). The list closes with a commit
// (FinishedUserChange, FinishInteractiveChange) on a confirm key (Return, Enter), a press on
// the window, a press or wheel anywhere outside it (not consumed) or its deactivation, and
// with a cancel (CancelInteractiveChange) on Escape; both give the button the focus back.
// A commit makes the chosen row the popup's value for every popup type, so that an owner
// reading GetValue learns the choice.

#include <qelmorrinvesp/Export.h>

#include <qelui/controls/UI_ControlView.h>
#include <qelui/controls/UI_ListBox.h>
#include <qelui/controls/UI_Popup.h>
#include <qelui/ui/OS_PopupWindow.h>
#include <qelui/ui/UI_NodeManager.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>
#include <string>

namespace qelui::controls {

class UI_PicturePopupListBox;

/// Turns a row's image name into its picture (may be null).
using PictureLookup = std::function<glyphon::ImageInterface*(const std::wstring&)>;

/// One row: the image, then the label.
class QELMORRINVESP_API UI_PicturePopupListBoxItem : public UI_ListBoxItem {
public:
    UI_PicturePopupListBoxItem(const std::wstring& label, const std::wstring& imageName);
    const std::wstring& GetImageName() const { return mImageName; }
    const std::wstring& GetLabel() const { return mLabel; }
    void SetLookup(const PictureLookup& lookup) { mLookup = lookup; }
    glyphon::ImageInterface* LookUp() const { return mLookup ? mLookup(mImageName) : nullptr; }
    UI_StaticImage& GetImageControl() const { return *mImage; }
    UI_StaticText& GetTextControl() const { return *mText; }
    /// Sizes the row to its image and label and places both inside it.
    void Arrange();

private:
    std::wstring mImageName;
    std::wstring mLabel;
    PictureLookup mLookup;
    boost::intrusive_ptr<UI_StaticImage> mImage;
    boost::intrusive_ptr<UI_StaticText> mText;
};

/// The popup window of the list.
class QELMORRINVESP_API UI_PicturePopupListboxWindow : public ui::OS_PopupWindow {
public:
    explicit UI_PicturePopupListboxWindow(UI_PicturePopupListBox* owner);
    ~UI_PicturePopupListboxWindow() override;

    ui::UI_Container& GetViewContainer() const { return *mContainer; }
    void DetachOwner();

    bool UI_DoPreMouseEvent(ui::UI_Node* target, const ui::MouseEvent& event) override;
    bool UI_DoMouseEvent(const ui::MouseEvent& event) override;
    bool UI_DoKeyboardEvent(ui::UI_Node* target, const ui::KeyboardEvent& event) override;
    void UI_ActivationChanged(int state) override;

private:
    UI_PicturePopupListBox* mOwner;
    ui::UI_NodeManager::AddAndRemoveMouseEventFilterNode mMouseFilter;
    boost::intrusive_ptr<ui::UI_Container> mContainer;
};

class QELMORRINVESP_API UI_PicturePopupListBox : public UI_PicturePopup {
public:
    UI_PicturePopupListBox(int listWidth, int listHeight);
    ~UI_PicturePopupListBox() override;

    void SetImageLookup(const PictureLookup& lookup) { mLookup = lookup; }
    /// The same as SetImageLookup: the owner's picture supply.
    void AddChangeHandler(const PictureLookup& lookup) { SetImageLookup(lookup); }
    void AppendItem(const std::wstring& label, const std::wstring& imageName);
    /// (0, 0, image width + 20, image height + 4) of the selected row's image, 20 × 15 without.
    RectT<float> GetItemCellSize() const;
    /// Makes the window when there is none, with the list inside, under the button.
    void LayoutPopupWindow();
    void DoPopupMenu() override;

    virtual void ShowItemInFace(const RectT<float>& rect, UI_ListBoxItem& row);
    virtual void FillFromPopupItems();

    /// Ends an open list: a commit, or a cancel. The window hides either way.
    void ClosePopup(bool cancelled);

    UI_ListBox& GetList() const { return *mList; }
    int GetListWidth() const { return mListWidth; }
    int GetListHeight() const { return mListHeight; }
    const boost::intrusive_ptr<UI_PicturePopupListboxWindow>& GetWindow() const { return mWindow; }
    bool IsOpen() const { return mOpen; }
    glyphon::ImageP GetSelectedImage() const;

private:
    RectT<int> WindowRect() const;
    void OnItemSelected();
    void ShowSelectedItem();
    int SelectedIndex() const;

    boost::intrusive_ptr<UI_ListBox> mList;
    int mListWidth;
    int mListHeight;
    boost::intrusive_ptr<UI_PicturePopupListboxWindow> mWindow;
    bool mOpen = false;
    PictureLookup mLookup;
};

} // namespace qelui::controls

#endif
