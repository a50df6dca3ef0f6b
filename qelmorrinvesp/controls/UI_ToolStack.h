#ifndef QELMORRINVESP_CONTROLS_UI_TOOLSTACK_H
#define QELMORRINVESP_CONTROLS_UI_TOOLSTACK_H

// The tool stack: a group of related tools, its sub-tools, in one button of a host's tool
// bar. The button shows the selected sub-tool's image and behaves as a radio button among
// the host's other tools. Holding the primary button on it for a quarter of a second, or
// pressing the secondary button, opens a flyout of every sub-tool; shortcut letters select
// sub-tools from the keyboard and cycle among those that share a letter; a double click runs
// the selected sub-tool's action through the host's handler.
//
// Hosts make it themselves: construct it, give it the image cache, the item list and the
// action handler, put it into their own tree, and on every button-changed message read the
// selected tool and call Update with the host's current tool name.

#include <qelmorrinvesp/Export.h>

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/IconMenuItem.h>
#include <qelui/controls/UI_IconFlyoutMenu.h>
#include <qelui/controls/UI_ImageRadioButton.h>
#include <qelui/ui/InputCapture.h>
#include <qelui/ui/UI_NodeManager.h>
#include <qelui/ui/UI_SuspendToolTips.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace qelui::utility {
class GlyphonImageResourceCache;
class ResourceManager;
} // namespace qelui::utility

namespace qelmorrinvesp::controls {

class QELMORRINVESP_API UI_ToolStack : public qelui::controls::UI_ImageRadioButton {
public:
    using ActionHandler = std::function<void(brantel::name_t action, const brantel::any_regular_t& value)>;
    using SubTool = boost::intrusive_ptr<qelui::controls::IconMenuItem>;

    UI_ToolStack();
    ~UI_ToolStack() override;

    /// Keeps a copy of the items and makes the sub-tools from them, replacing the sub-tools,
    /// shortcut letters and flyout of an earlier list; the selection stays where it was when
    /// the new list reaches that far, else the first sub-tool is selected. An empty list gives
    /// the place holder and false. Each item is a dictionary; an item without an "image"
    /// dictionary makes no sub-tool, and a sub-tool's identifier is the position of its item.
    /// A non-dictionary item or a missing or non-string "normal" image raises
    /// brantel::bad_cast (the sub-tools of the items before it stay).
    bool SetMenuItems(const brantel::array_t& items);
    void AddSubTool(SubTool tool);
    /// Where the button's and the flyout's images come from; null raises the debug assertion
    /// "inIRC" and is kept all the same.
    void SetImageResourceCache(const qelui::utility::GlyphonImageResourceCache* cache);
    /// Called on a double click with the selected sub-tool's item's "action" and "value".
    void SetActionHandler(const ActionHandler& handler);
    /// The host's current tool: the button is checked when it is the selected sub-tool's
    /// name (compared byte for byte in UTF-8), which also sets the tooltip; else unchecked.
    void Update(const std::string& name);
    void UpdateToolTip();
    void BuildFlyoutMenu();
    void DoFlyoutMenu();

    SubTool GetSelectedTool() const;
    int GetSelectedToolIndex() const;
    /// The sub-tool at the index; outside the sub-tools the debug assertion "Index out of
    /// bounds" and null.
    SubTool GetTool(int index) const;
    int GetSubToolSize() const { return static_cast<int>(mSubTools.size()); }
    /// True from two sub-tools on: only then is there a flyout and a press-and-hold.
    bool HasSubTools() const { return mSubTools.size() >= 2; }

    /// The stored modifier keys and the list of items, as the control keeps them.
    unsigned char GetModifierKeys() const { return mModifierKeys; }
    const brantel::array_t& GetMenuItems() const { return mItems; }
    const qelui::controls::UI_IconFlyoutMenuP& GetFlyoutMenu() const { return mFlyoutMenu; }
    /// The identifier under which the control installs its own timer.
    unsigned GetTimerID() const { return mTimerID; }

    void UI_Draw(qelui::glyphon::Glyphon* surface) const override;
    bool UI_DoMouseEvent(const qelui::ui::MouseEvent& event) override;
    bool UI_DoPreKeyboardEvent(qelui::ui::UI_Node* node, const qelui::ui::KeyboardEvent& event) override;
    /// Sends the radio button's message; during a primary press with two sub-tools or more it
    /// also starts the press-and-hold capture.
    void SendButtonChangedMessage(qelui::controls::ModifierFlags modifierKeys) override;

private:
    bool ExtractSubtoolsFromItems(const brantel::array_t& items);
    void AddShortcutKey(const std::string& key, SubTool tool);
    void FlyoutMenuChanged(qelui::controls::IconFlyoutMenuChangedMessage* message);
    void GetFlyoutMenuItemImage(qelui::controls::UI_PictureSupplyMessage* message);
    void SetNextToolSelected(wchar_t& key);
    void SetNextToolSelected();
    bool HandleMouseEvent(const qelui::ui::MouseEvent& event);
    void RunSelectedAction();

    qelui::controls::UI_IconFlyoutMenuP mFlyoutMenu;
    qelui::ui::MessageHandler mFlyoutHandler;
    brantel::array_t mItems;
    std::string mCurrentToolName;
    std::vector<SubTool> mSubTools;
    int mSubToolIndex = 0;
    std::set<wchar_t> mShortcutLetters;
    unsigned mTimerID = 0;
    unsigned char mModifierKeys = 0;
    const qelui::utility::ResourceManager* mResourceManager = nullptr;
    const qelui::utility::GlyphonImageResourceCache* mImageCache = nullptr;
    ActionHandler mActionHandler;
    const qelui::ui::MouseEvent* mCurrentPress = nullptr;
    qelui::ui::UI_NodeManager::AddAndRemoveKeyboardEventFilterNode mKeyboardFilter;
    std::unique_ptr<qelui::ui::UI_SuspendToolTips> mToolTipSuspension;
};

/// The press-and-hold of a tool stack: from a primary press until the release; when the
/// delay passes first, the capture ends and the tool stack opens its flyout.
class QELMORRINVESP_API ToolStackDelayCapture : public qelui::ui::InputCapture {
public:
    ToolStackDelayCapture(UI_ToolStack* toolStack, const qelui::ui::MouseEvent& press, unsigned timerID,
                          float delay);
    ~ToolStackDelayCapture() override;

    void CaptureStarted() override;
    void CaptureEnded() override;
    bool DoTimerNotify(unsigned id) override;

    unsigned GetTimerID() const { return mTimerID; }
    bool IsFinished() const { return mFinished; }

private:
    unsigned mTimerID;
    float mDelay;
    boost::intrusive_ptr<UI_ToolStack> mToolStack;
    bool mFinished = false;
};

} // namespace qelmorrinvesp::controls

#endif
