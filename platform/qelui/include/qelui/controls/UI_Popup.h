#pragma once
// Popups: a button that opens a menu of entries and shows the chosen one.
//
// An entry has a text, an icon name or a colour, and may be disabled; an entry with an empty
// text is a separator (it cannot be chosen). A click opens the menu (DoPopupMenu): the
// headless menu takes the user's choice from the answers a test queued (Answers::PopupItem);
// none queued, or -1, dismisses it. A choice of an enabled entry that is no separator makes
// it the value and sends the change message (for the entry already chosen only with
// SetAlwaysNotify(true)). Programmatic changes send nothing.
//
// A press of the pointer opens the menu as a click does. An editable popup is a field: a
// click focuses it for typing, as a click in a text field does, then opens the menu; a press
// focuses it and holds it down, the release over it clicks it, and the press goes on to the
// parents too, so that a control made of parts may take it over with a capture of its own
// (which lifts the popup, unclicked).
//
// The kinds: the plain popup (type 0, or 2 searchable), the popup button (an arrow without
// a face text), the picture popup (an image from a supply function), the touch popup and the
// touch menu (with a title). The menu settings are stored for the caller to read back.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <qelui/controls/UI_Buttons.h>
#include <qelui/glyphon/Color.h>

namespace qelui::utility {
class ResourceManager;
class GlyphonImageResourceCache;
}  // namespace qelui::utility

namespace qelui::controls {

struct PopupItem {
    std::wstring text;
    std::wstring icon;  // the icon's name; empty for none
    std::optional<glyphon::ColorRGBA> color;
    bool disabled = false;
    bool IsSeparator() const { return text.empty(); }
    friend bool operator==(const PopupItem&, const PopupItem&) = default;
};
using PopupItemList = std::vector<PopupItem>;

enum PopupType : int { kPopupPlain = 0, kPopupSearchable = 2 };

class UI_Popup : public UI_Button, public UI_TextControlBase {
public:
    explicit UI_Popup(int popupType = kPopupPlain, bool editable = false);

    int GetPopupType() const { return popupType_; }
    void SetPopupType(int popupType) { popupType_ = popupType; }
    bool IsEditable() const { return editable_; }

    // Entries are appended; the first one added is selected.
    void AddItem(const std::wstring& text, const std::wstring& icon = std::wstring());
    void AddItem(const std::wstring& text, const glyphon::ColorRGBA& color);
    void DeleteAllItems();
    const PopupItemList& GetItems() const { return items_; }
    std::size_t GetItemCount() const { return items_.size(); }
    // An index outside the entries changes nothing (a diagnostic). Every call is logged.
    void DisableItem(int index, bool disabled);
    bool IsItemDisabled(int index) const;
    // An index outside the entries changes nothing.
    void SetItemString(int index, const std::wstring& text);
    void EnableAllItems();
    // The DisableItem calls as (index, disabled), oldest first, since the last take.
    std::vector<std::pair<int, bool>> TakeDisableItemLog();

    // The selected entry (-1 none). Selecting ends a text shown by SetValueString.
    void SetValue(int index);
    int GetValue() const { return selected_; }
    // The text shown: the one SetValueString set, else the selected entry's (or empty).
    std::wstring GetValueString() const;
    // Shows a text that is no entry; nothing is selected then.
    void SetValueString(const std::wstring& text, bool editable = false, bool redraw = true);

    // Menu settings, stored.
    void SetDrawDivider(bool draw) { drawDivider_ = draw; }
    bool GetDrawDivider() const { return drawDivider_; }
    void SetKeyboardSearchableWhenNotEditable(bool searchable) { keyboardSearchable_ = searchable; }
    bool GetKeyboardSearchableWhenNotEditable() const { return keyboardSearchable_; }
    void SetPopupVariantType(int variant) { variant_ = variant; }
    int GetPopupVariantType() const { return variant_; }
    void SetAllowMouseScroll(bool allow) { mouseScroll_ = allow; }
    bool GetAllowMouseScroll() const { return mouseScroll_; }
    void SetMaximumMenuHeight(short height) { maxMenuHeight_ = height; }
    short GetMaximumMenuHeight() const { return maxMenuHeight_; }
    void SetShouldUseCustomDrawnMenu(bool custom) { customDrawn_ = custom; }
    bool GetShouldUseCustomDrawnMenu() const { return customDrawn_; }
    void SetAlwaysNotify(bool always) { alwaysNotify_ = always; }
    bool GetAlwaysNotify() const { return alwaysNotify_; }
    // 0: no limit.
    void SetPopupMaximumWidth(float width) { maxWidth_ = width; }
    float GetPopupMaximumWidth() const { return maxWidth_; }
    void SetPopupMinimumWidth(float width) { minWidth_ = width; }
    float GetPopupMinimumWidth() const { return minWidth_; }
    using IconMenuValue = std::variant<int, bool, std::wstring>;
    void SetIconMenuParameter(int parameter, int value) { iconMenu_[parameter] = value; }
    void SetIconMenuParameter(int parameter, bool value) { iconMenu_[parameter] = value; }
    void SetIconMenuParameter(int parameter, const std::wstring& value) { iconMenu_[parameter] = value; }
    // The value last set for the parameter number, or none.
    std::optional<IconMenuValue> GetIconMenuParameter(int parameter) const;
    // Where the entries' icons are loaded from.
    void BindResourceManager(const utility::ResourceManager* resources, utility::GlyphonImageResourceCache* images) {
        resources_ = resources;
        images_ = images;
    }
    const utility::ResourceManager* GetBoundResourceManager() const { return resources_; }
    utility::GlyphonImageResourceCache* GetBoundImageCache() const { return images_; }

    // The widest text of the entries in the control's font plus the arrow, at least `width`;
    // as high as a popup of the size variation.
    PointT<float> UI_GetRecommendedSize(const glyphon::SupplierInterface* supplier, const PopupItemList& items,
                                        float width) const;
    PointT<float> UI_GetRecommendedSize(const glyphon::Glyphon* surface = nullptr) const override;
    // The same for a popup of the settings given: the widest entry in the UI font at the size,
    // plus the icon column, the content offset and the arrow, at least `width`; as high as a
    // popup of the size variation, at least `height`. The maximum width is the open menu's:
    // the face is not cut to it here.
    static PointT<float> UI_GetRecommendedSize(const glyphon::SupplierInterface* supplier, const PopupItemList& items,
                                               float fontSize, float width, float maximumWidth, float height,
                                               float iconColumnWidth, float contentOffset, bool customDrawnMenu,
                                               bool withArrow, int variant, int sizeVariation);
    // The menu's icon column: kPopupIconColumnWidth while an entry has an icon, else 0.
    float GetIconColumnWidth() const;
    // Where the face text begins; stored.
    void SetContentOffset(float offset) { contentOffset_ = offset; }
    float GetContentOffset() const { return contentOffset_; }

    // Face settings, stored: no border, the longest text typed into an editable popup (0 no
    // limit), the face text's alignment (ControlAlignment), no focus ring.
    void SetDisplayBorderNever(bool never) { borderNever_ = never; }
    bool ShouldDisplayBorderNever() const { return borderNever_; }
    void SetMaximumCharacters(int count) { maximumCharacters_ = count; }
    int GetMaximumCharacters() const { return maximumCharacters_; }
    void SetTextAlignment(int alignment) { textAlignment_ = alignment; }
    int GetTextAlignment() const { return textAlignment_; }
    void SetSuppressFocusDrawing(bool suppress) { suppressFocusDrawing_ = suppress; }
    bool GetSuppressFocusDrawing() const { return suppressFocusDrawing_; }

    // Handlers told of the user's choices as they are made: a choice that sends the change
    // message sends the same message to these handlers, in order, after the change handlers.
    void NotifyWhenChangedInteractively(const ui::MessageHandler& handler);

    // Opens the menu and takes the user's choice (see above).
    virtual void DoPopupMenu();

    // The interactive change a popup with a menu of its own reports on itself, each call
    // recorded as its kind (kInteractiveBegin ...); FinishedUserChange also sends the change
    // message, so that an owner listening with NotifyWhenChanged picks up the choice.
    void BeginInteractiveChange() { interactiveLog_.push_back(0); }
    void ContinueInteractiveChange(unsigned = 0) { interactiveLog_.push_back(1); }
    void FinishInteractiveChange() { interactiveLog_.push_back(2); }
    void FinishedUserChange() {
        interactiveLog_.push_back(3);
        SendValueChangedMessage();
    }
    void CancelInteractiveChange() { interactiveLog_.push_back(4); }
    std::vector<int> TakeInteractiveLog() { return std::exchange(interactiveLog_, {}); }
    // The user chooses the entry in the open menu; answers whether the choice was taken.
    bool ChooseItem(int index);

    // An editable popup takes typing while it has the keyboard focus: the first keystroke
    // replaces the text the focus found, a Backspace deletes the character before the end,
    // and Return (which goes on to the window) or the loss of the focus ends the edit, the
    // typed text shown and the change message sent when it changed. A popup that is not
    // editable takes Space as a click.
    bool UI_DoKeyboardEvent(ui::UI_Node* target, const ui::KeyboardEvent& event) override;
    void UI_KeyboardFocusChanged(bool gained) override;
    bool UI_DoMouseEvent(const ui::MouseEvent& event) override;
    bool IsEditingText() const { return typing_; }
    // The next keystroke replaces the whole text (as when the focus arrives).
    void SelectAllText() { replaceOnType_ = editable_; }

protected:
    void Clicked(unsigned modifiers) override;
    PointerClick GetPointerClick() const override { return kClickOnPress; }

private:
    std::vector<int> interactiveLog_;
    std::vector<ui::MessageHandler> interactiveHandlers_;
    float contentOffset_ = 0;
    bool borderNever_ = false;
    int maximumCharacters_ = 0;
    int textAlignment_ = 0;
    bool suppressFocusDrawing_ = false;
    PopupItemList items_;
    std::vector<std::pair<int, bool>> disableLog_;
    int popupType_;
    bool editable_;
    int selected_ = -1;
    std::optional<std::wstring> shownText_;
    bool typing_ = false;                 // an edit runs, from its first keystroke on (the text shown)
    bool replaceOnType_ = false;          // the text the focus found is replaced by a keystroke
    void EndTyping();
    bool drawDivider_ = true;
    bool keyboardSearchable_ = true;
    int variant_ = 0;
    bool mouseScroll_ = true;
    short maxMenuHeight_ = 0;
    bool customDrawn_ = false;
    bool alwaysNotify_ = false;
    float maxWidth_ = 0;
    float minWidth_ = 0;
    std::map<int, IconMenuValue> iconMenu_;
    const utility::ResourceManager* resources_ = nullptr;
    utility::GlyphonImageResourceCache* images_ = nullptr;
};

// A popup drawn as an arrow button; the draw style is stored.
class UI_PopupButton : public UI_Popup {
public:
    UI_PopupButton() = default;
    void SetDrawStyle(int style) { drawStyle_ = style; }
    int GetDrawStyle() const { return drawStyle_; }

private:
    int drawStyle_ = 0;
};

// A popup whose face is an image from its supply function, with or without the arrow.
class UI_PicturePopup : public UI_Popup {
public:
    UI_PicturePopup() = default;
    void SetImageSupplyFunction(const ui::MessageHandler& supply) { supply_ = supply; }
    glyphon::ImageP GetImage() const;
    // (0, 0, image width, image height); empty without an image.
    RectT<int> GetImageRect() const;
    void SetDrawPopupArrow(bool draw) { drawArrow_ = draw; }
    bool ShouldDrawPopupArrow() const { return drawArrow_; }

private:
    ui::MessageHandler supply_;
    bool drawArrow_ = false;
};

// Toggles a popup open from its button: DoPopup refuses while one is running (a second
// press on the button while its popup shows), EndPopup ends it.
class PopupToggler {
public:
    bool DoPopup() { return !std::exchange(running_, true); }
    void EndPopup() { running_ = false; }
    bool IsRunning() const { return running_; }

private:
    bool running_ = false;
};

class UI_TouchPopup : public UI_Popup {
public:
    UI_TouchPopup() = default;
};

class UI_TouchMenu : public UI_TouchPopup {
public:
    explicit UI_TouchMenu(const std::wstring& title = std::wstring()) : title_(title) {}
    const std::wstring& GetTitle() const { return title_; }

private:
    std::wstring title_;
};

}  // namespace qelui::controls
