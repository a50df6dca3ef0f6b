#ifndef QELMORRINVESP_CONTROLS_UI_MODESWITCHER_H
#define QELMORRINVESP_CONTROLS_UI_MODESWITCHER_H

// The mode switcher: a right-aligned row of named modes (the items), one of which is the
// current value, with an overflow button at its right end whose menu lists every item and
// the control's actions. Items that do not fit are hidden. A user-resizable switcher has a
// gripper at the left end: dragging it changes the width the control would like to have
// (snapped to whole items when the drag ends), a double click collapses the row to its
// first item. Items are reordered by dragging them; each has a context menu with its own
// actions, the contextual actions and an insert list.
//
// Geometry, in toolkit units: an item is its text width + 18 wide; items are 5 apart and
// the last one 5 from the 25-unit overflow button; the gripper band is 5 wide and followed
// by a gap of 5. The widths the control reports as missing reach the width-shortage
// handlers after every new rectangle, collapse change and gripper move.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/SkinInterfaces.h>

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/name.hpp>

#include <qelcore/utility/SharedFunctions.h>
#include <qelui/controls/UI_ControlView.h>
#include <qelui/controls/UI_InteractiveControlView.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/ui/InputCapture.h>
#include <qelui/ui/OS_PopupWindow.h>
#include <qelui/ui/UI_Dialog.h>
#include <qelui/utility/OS_Menu.h>

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qelmorrinvesp::controls {

class UI_ModeSwitcherDFW;

class QELMORRINVESP_API UI_ModeSwitcher : public qelui::controls::UI_InteractiveControlView,
                                          public qelui::controls::UI_TextControlBase {
public:
    using RectF = qelui::ui::RectT<float>;
    using PointF = qelui::ui::PointT<float>;
    using ActionHandler = std::function<void(brantel::name_t, const brantel::any_regular_t&)>;
    using Handler = std::shared_ptr<std::function<void(qelui::ui::Message*)>>;

    static constexpr float kOverflowWidth = 25;
    static constexpr float kGap = 5;
    static constexpr float kGripperWidth = 5;
    static constexpr float kItemPadding = 18;

    /// One displayed item; acts only while its index is shown.
    class QELMORRINVESP_API UI_ItemSubview : public qelui::controls::UI_ControlView {
    public:
        /// Without an owner: the assertion "mOwner" and the contract error.
        UI_ItemSubview(UI_ModeSwitcher* owner, std::int32_t index);
        void UI_Draw(qelui::glyphon::Glyphon* surface) const override;
        bool UI_DoMouseEvent(const qelui::ui::MouseEvent& event) override;
        bool UI_InvalidateOnMouseOverChange() const { return !IsDisabled(); }
        /// The tooltip every item shares: the switcher's item tooltip.
        const std::wstring& UI_GetItemToolTip() const;
        std::int32_t GetIndex() const { return mIndex; }

    private:
        UI_ModeSwitcher* mOwner;
        std::int32_t mIndex;
    };

    /// The width the control would like to have minus its width (positive: it wants more).
    class QELMORRINVESP_API WidthShortageChangedMessage : public qelui::controls::UI_ControlChangedMessage {
    public:
        WidthShortageChangedMessage(UI_ModeSwitcher* control, float shortage)
            : UI_ControlChangedMessage(control), mShortage(shortage) {}
        float GetShortage() const { return mShortage; }

    private:
        float mShortage;
    };

    explicit UI_ModeSwitcher(bool user_resizable);
    ~UI_ModeSwitcher() override;

    // Toolkit entry points.
    bool UI_HitTest(const PointF& point) const override;
    void UI_SetLocalRectF(const RectF& rect) override;
    void UI_Draw(qelui::glyphon::Glyphon* surface) const override;
    bool UI_DoMouseEvent(const qelui::ui::MouseEvent& event) override;
    bool UI_DoCursor(const qelui::ui::MouseEvent& event) override;
    bool UI_InvalidateOnMouseOverChange() const { return !IsDisabled(); }
    /// The tooltip of every item.
    void UI_SetToolTip(const std::wstring& text, int width = -1) override;

    virtual void SetFontSize(float size);
    virtual void SetResizeToolTip(const std::wstring& text, int width);
    virtual void SetFlyoutToolTip(const std::wstring& text, int width);

    // Text-control part.
    std::wstring GetLabelText() const { return {}; }
    RectF GetLabelTextRect() const { return {}; }
    void SetFontName(const std::wstring& name);
    const std::wstring& GetFontName() const { return mFontName; }
    void SetFontStyleName(const std::wstring& style);
    using UI_TextControlBase::GetFontStyleName;
    float GetContentHeight() const;
    float GetCollapsedWidth() const { return mUserResizable ? 35.0f : 25.0f; }
    bool IsUserResizable() const { return mUserResizable; }

    // Items, value, actions.
    void SetItems(const brantel::array_t& items);
    const brantel::array_t& GetItemSet() const { return mItemSet; }
    void SetValue(brantel::any_regular_t value);
    brantel::any_regular_t GetValue() const { return mValue; }
    void SetActions(const brantel::array_t& actions);
    void SetContextualActions(const brantel::array_t& actions);
    void SetContextualInsertHeaderName(const std::wstring& name) { mInsertHeaderName = name; }
    /// An empty handler is allowed: chosen actions then go nowhere.
    void SetActionHandler(const ActionHandler& handler) { mActionHandler = handler; }

    // Widths and collapse.
    void SetUserPreferredWidth(float width);
    float GetUserPreferredWidth() const { return mUserPreferredWidth; }
    float GetDisplayedWidth() const { return mDisplayedWidth; }
    void SetCollapsed(bool collapsed);
    bool IsCollapsed() const { return mCollapsed; }
    void SetUseUppercase(bool uppercase);
    bool GetUseUppercase() const { return mUseUppercase; }

    void AddChangedHandler(const Handler& handler) { mChangedHandlers.Add(handler); }
    void AddCollapsedChangedHandler(const Handler& handler) { mCollapsedChangedHandlers.Add(handler); }
    void AddWidthShortageHandler(const Handler& handler) { mWidthShortageHandlers.Add(handler); }

    // Geometry (read by the interaction and by tests).
    RectF GetContentRect() const;
    RectF GetOverflowButtonRect() const;
    RectF GetGripperRect() const;
    const std::vector<float>& GetItemWidths() const { return mItemWidths; }
    const std::vector<std::wstring>& GetDisplayNames() const { return mDisplayNames; }
    std::int32_t GetLastVisibleIndex() const { return mLastVisibleIndex; }
    std::int32_t GetDropIndex() const { return mDropIndex; }
    bool IsMovingItem() const { return mDoingMoveItemScrub; }
    bool IsResizing() const { return mResizing; }
    bool IsSelectionHidden() const;
    /// The view of item i, or null when none was made yet.
    UI_ItemSubview* GetItemView(std::size_t index) const {
        return index < mItemViews.size() ? mItemViews[index].get() : nullptr;
    }
    qelui::controls::UI_ControlView& GetOverflowView() const { return *mOverflowView; }
    qelui::controls::UI_ControlView& GetGripperView() const { return *mGripperView; }
    UI_ModeSwitcherDFW* GetDragWindow() const { return mDragWindow.get(); }
    /// The overflow menu as last built (null before the first).
    const qelui::utility::OS_MenuP& GetOverflowMenu() const { return mOverflowMenu; }

    // Internal steps, public for the capture and for tests of the width rules.
    void MeasureItems();
    float GetMinimumWidthToDisplayItem(std::int32_t index);
    float GetMinimumExpandedWidth() const;
    float GetWidthForPreferredWidth(float preferred, bool clamp);
    void UpdateDisplayedWidth();
    void LayoutItems(bool force);
    void SendWidthShortage();
    void ChangeCollapsed(bool collapse, bool relayout, bool force);
    void MoveItem(std::int32_t from, std::int32_t to);
    brantel::any_regular_t GetItemValue(std::int32_t index) const;
    void DoOverflowMenu(const PointF& point);
    void BuildOverflowMenu();
    void DoItemContextMenu(const PointF& point, std::int32_t index);
    void BeginMoveItemScrub(std::int32_t index, const PointF& point);
    void DoMoveItemScrub(const PointF& point);
    void EndMoveItemScrub(bool cancelled);
    void DoResizeScrub(const PointF& point);
    void EndResizeScrub(bool cancelled, float saved_preferred, float saved_displayed);
    /// An item chosen by the user: its value becomes the control's, then the value-changed message.
    void ChooseItem(std::int32_t index);
    void DrawItem(std::int32_t index, const RectF& rect, unsigned state, qelui::glyphon::Glyphon* surface) const;

protected:
    void TextControlPropertyChanged() override { UI_Invalidate(); }

private:
    friend class ModeSwitcherCapture;

    qelui::glyphon::Font ItemFont() const;
    /// The widths and shown names of an item set (brantel::bad_cast, std::out_of_range for an
    /// item of the wrong shape); the outputs change only when every item measured.
    void MeasureItemSet(const brantel::array_t& items, std::vector<float>& widths,
                        std::vector<std::wstring>& names) const;
    bool IsItemSelected(std::int32_t index) const;
    void UpdateDisplayedWidthIfRoomLeft();
    void AddActionsToContextMenu(const qelui::utility::OS_MenuP& menu, const brantel::array_t& actions,
                                 int& counter) const;
    void SendAction(const brantel::dictionary_t& action, const brantel::any_regular_t* item) const;
    void SendCollapsedChanged();
    // A theme colour through the control's colour change map.
    qelui::glyphon::ColorRGBA ThemeColor(int colorId) const;
    // The mode switcher's skin in the control's current skin set, or none.
    const qelui::skins::core::SkinInterface<UI_ModeSwitcher>* Skin() const;
    void DrawButtonFrame(qelui::glyphon::Glyphon* surface, const RectF& rect, unsigned state, bool selected) const;
    void DrawOverflowButton(qelui::glyphon::Glyphon* surface, const RectF& rect, unsigned state) const;
    void DrawResizeGripper(qelui::glyphon::Glyphon* surface) const;
    void DrawDropIndicator(qelui::glyphon::Glyphon* surface) const;
    qelui::glyphon::ImageP GetImage(const std::string& name) const;

    brantel::any_regular_t mValue;
    std::wstring mFontName;
    bool mUserResizable;
    bool mUseUppercase = true;
    float mUserPreferredWidth = 200;
    float mDisplayedWidth = 200;
    bool mCollapsed = false;
    qelcore::utility::SharedFunctions<void(qelui::ui::Message*)> mCollapsedChangedHandlers;
    qelcore::utility::SharedFunctions<void(qelui::ui::Message*)> mWidthShortageHandlers;
    float mResizeAnchor = 0;
    brantel::array_t mItemSet;
    qelcore::utility::SharedFunctions<void(qelui::ui::Message*)> mChangedHandlers;
    brantel::array_t mActions;
    brantel::array_t mContextualActions;
    ActionHandler mActionHandler;
    std::vector<boost::intrusive_ptr<UI_ItemSubview>> mItemViews;
    std::int32_t mLastVisibleIndex = -1;
    mutable bool mSelectionHidden = false;
    mutable bool mSelectionCheckPending = true;
    bool mLayoutPending = true;
    std::vector<float> mItemWidths;
    std::vector<std::wstring> mDisplayNames;
    bool mResizing = false;
    bool mDoingMoveItemScrub = false;
    std::int32_t mDragSourceIndex = 0;
    std::int32_t mDropIndex = 0;
    PointF mDragOffset{0, 0};
    boost::intrusive_ptr<UI_ModeSwitcherDFW> mDragWindow;
    brantel::dictionary_t mOverflowImageStates;
    boost::intrusive_ptr<qelui::controls::UI_ControlView> mOverflowView;
    qelui::utility::OS_MenuP mOverflowMenu;
    bool mOverflowMenuStale = false;
    bool mOverflowChecksStale = false;
    std::wstring mInsertHeaderName = L"Insert Item (provide localized string here)";
    boost::intrusive_ptr<qelui::controls::UI_ControlView> mGripperView;
    boost::intrusive_ptr<qelui::controls::UI_ControlView> mItemToolTipView;
    float mMinimumItemWidth = 0;
};

/// The pointer capture of a switcher: mode 0 drags the gripper, mode 1 presses an item
/// (a click, or a reorder once the pointer moved 5 units on either axis).
class QELMORRINVESP_API ModeSwitcherCapture : public qelui::ui::InputCapture {
public:
    ModeSwitcherCapture(UI_ModeSwitcher* switcher, const qelui::ui::MouseEvent& event, unsigned mode,
                        std::int32_t item_index = 0);
    ~ModeSwitcherCapture() override;
    void CaptureStarted() override;
    void CaptureEnded() override;
    bool DoKeyboardEvent(const qelui::ui::KeyboardEvent&) override { return false; }
    bool DoCursor(const qelui::ui::MouseEvent& event) override;
    bool DoMouseEvent(const qelui::ui::MouseEvent& event) override;
    /// The capture's node as a switcher; the "Invalid type conversion." error otherwise.
    virtual UI_ModeSwitcher& GetModeSwitcher() const;

    unsigned GetMode() const { return mMode; }
    bool HasMoved() const { return mMoved; }

private:
    unsigned mMode;
    float mSavedPreferredWidth = 0;
    float mSavedDisplayedWidth = 0;
    std::int32_t mItemIndex;
    bool mMoved = false;
    qelui::ui::PointT<float> mPressGlobal{0, 0};
};

/// The half-transparent window that shows the dragged item under the pointer.
class QELMORRINVESP_API UI_ModeSwitcherDFW : public qelui::ui::OS_PopupWindow {
public:
    explicit UI_ModeSwitcherDFW(const qelui::glyphon::SupplierInterface* supplier);
    ~UI_ModeSwitcherDFW() override;
    /// Shows the part `rect` of the view (its corner at the window's origin); an empty view:
    /// the assertion "draw_view != 0" and the contract error.
    void InstallDrawView(const boost::intrusive_ptr<qelui::ui::UI_Node>& view, const qelui::ui::RectT<float>& rect);
    qelui::ui::UI_Node* GetDrawView() const { return mDrawView.get(); }

private:
    boost::intrusive_ptr<qelui::ui::UI_Node> mDrawView;
    boost::intrusive_ptr<qelui::ui::OS_ViewContainer> mViewContainer;
};

} // namespace qelmorrinvesp::controls

#endif
