/*
 * Shows a group of sub-tools as one radio button that carries the selected one's image and
 * tooltip. SetMenuItems turns the host's dictionaries into sub-tools; mSubToolIndex is the
 * selection that clicks, shortcut letters and the flyout change and the image request reads. A
 * primary press is kept as the current press while the base button handles it, so that
 * SendButtonChangedMessage can start a ToolStackDelayCapture, whose timer opens the flyout. A
 * secondary press opens the flyout directly, and FlyoutMenuChanged brings the choice back. Images
 * and the flyout need SetImageResourceCache to be called first.
 */
#include <qelmorrinvesp/controls/UI_ToolStack.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/dictionary.hpp>
#include <brantel/string.hpp>

#include <qelcore/string/Conversions.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/skins/Skins.h>
#include <qelui/ui/Events.h>
#include <qelui/utility/ResourceManager.h>

#include <utility>

namespace qelmorrinvesp::controls {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::static_name_t;
using qelui::controls::IconFlyoutMenuChangedMessage;
using qelui::controls::IconMenuItem;
using qelui::controls::ModifierFlags;
using qelui::controls::UI_PictureSupplyMessage;
using qelui::ui::KeyboardEvent;
using qelui::ui::MouseEvent;
using qelui::ui::UI_NodeManager;

namespace {

constexpr const char* kClass = "qelmorrinvesp::controls::UI_ToolStack::";
// This value and the next are compared with the whole set of held modifiers, so one more modifier
// key held down makes the comparison fail.
constexpr unsigned char kSelectNextModifiers = 16;
constexpr unsigned char kCycleModifiers = 2;
constexpr float kPressAndHoldDelay = 0.25f;
constexpr float kAfterFlyoutDelay = 0.1f;

// The line comes from the caller because __LINE__ expands where it is written; inside this helper
// it would give the same number for each assertion.
void toolStackAssertion(const char* member, int line, const char* expression, const char* message = nullptr) {
    const std::string function = std::string(kClass) + member;
    detail::ReportAssertion(function.c_str(), __FILE__, line, expression, message);
}

// The entry's string when it holds one; the texts of an item are UTF-8.
std::wstring textOf(const dictionary_t& dictionary, const char* key) {
    // A missing key and an entry of another type both give an empty string, which the optional
    // images below treat as not set.
    const auto found = dictionary.find(static_name_t(key));
    if (found == dictionary.end() || !found->second.is<brantel::string_t>()) return {};
    return qelcore::string::UTF8to16(found->second.cast<std::string>());
}

// Changes a to z and leaves other characters alone: q becomes Q, while 7 or an accented letter
// comes back unchanged.
wchar_t upper(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

// The modifier keys held now, as the 8-bit set the messages carry.
unsigned char heldModifierKeys() { return static_cast<unsigned char>(qelui::utility::GetCurrentModKeys()); }

} // namespace

// Without a node manager the timer ID, the resource manager and the keyboard filter keep their
// initial values, and BuildFlyoutMenu checks the resource manager again before it uses it.
UI_ToolStack::UI_ToolStack() {
    UI_NodeManager* manager = UI_NodeManager::Get();
    if (manager) {
        mTimerID = manager->GetUniqueTimerID();
        mResourceManager = manager->GetResourceManager();
        mKeyboardFilter = UI_NodeManager::AddAndRemoveKeyboardEventFilterNode(manager, this, false);
    }
    UI_SetNodeID("UI_ToolStack");
    // The function holds a plain pointer to this control, so it must not be called once the
    // control is destroyed. A message of another type fails the cast and is ignored.
    SetImageSupplyFunction(std::make_shared<std::function<void(qelui::ui::Message*)>>(
        [this](qelui::ui::Message* message) {
            if (auto* request = dynamic_cast<UI_PictureSupplyMessage*>(message))
                RunReportingErrors([&] { GetFlyoutMenuItemImage(request); });
        }));
    // Press-and-hold depends on this. SendButtonChangedMessage starts the delay only while
    // mCurrentPress is set, which lasts just for the call that handles the press, so the change
    // has to be sent on mouse down.
    SetNotificationOnMouseDown(true);
    SetDownOffset({0, 0});
    SetDrawsLikeAButton(true);
    UI_Show(true);
}

UI_ToolStack::~UI_ToolStack() = default;

// ---------------------------------------------------------------------------------------
// Sub-tools.

bool UI_ToolStack::SetMenuItems(const brantel::array_t& items) {
    // The items are kept because RunSelectedAction later looks up the action and value in them, by
    // the identifier a sub-tool got during extraction.
    mItems = items;
    mSubTools.clear();
    mShortcutLetters.clear();
    mFlyoutMenu.reset();  // its entries were the old sub-tools
    mFlyoutHandler.reset();
    // Runs on return and also when a badly typed item makes the extraction throw halfway. An index
    // that still fits is kept: with index 3, a new list of five sub-tools leaves 3 and a list of
    // two resets it to 0.
    struct KeepSelectionInRange {
        UI_ToolStack& stack;
        ~KeepSelectionInRange() {
            if (stack.mSubToolIndex < 0 || stack.mSubToolIndex >= stack.GetSubToolSize()) stack.mSubToolIndex = 0;
        }
    } keep{*this};
    return ExtractSubtoolsFromItems(mItems);
}

// Makes one sub-tool for an item that has an image dictionary and skips the others. The result
// tells whether items were given, not whether a sub-tool came out of them.
bool UI_ToolStack::ExtractSubtoolsFromItems(const brantel::array_t& items) {
    if (items.empty()) {
        // The placeholder keeps the list from being empty, so index 0 stays valid. Its identifier
        // 0 finds no entry in the empty mItems, so a double click on it runs no action.
        AddSubTool(SubTool(new IconMenuItem(0, L"place holder", L"", L"tool stack place holder")));
        return false;
    }
    int position = 0;
    for (const any_regular_t& entry : items) {
        // Counted before the image check, so skipped items use up a number: of three items with no
        // image on the second, the sub-tools get identifiers 0 and 2.
        const int identifier = position++;
        const dictionary_t& item = entry.cast<dictionary_t>();
        const auto image = item.find(static_name_t("image"));
        if (image == item.end() || !image->second.is<dictionary_t>()) continue;
        const dictionary_t& images = image->second.cast<dictionary_t>();
        const auto normal = images.find(static_name_t("normal"));
        const std::string normalName = (normal == images.end() ? any_regular_t() : normal->second).cast<std::string>();
        SubTool tool(new IconMenuItem(identifier, textOf(item, "name"), qelcore::string::UTF8to16(normalName),
                                      textOf(item, "alt")));
        // The list and the local variable point to the same menu item, so the shortcut and images
        // set below reach the stored sub-tool.
        AddSubTool(tool);
        std::string shortcut;
        if (const auto key = item.find(static_name_t("shortcut_key")); key != item.end() && key->second.cast(shortcut)
                                                                          && !shortcut.empty()) {
            // AddShortcutKey stores the string in the sub-tool as it gets it, and the key search
            // compares its first character with an upper-case letter, so the case is changed
            // before the call.
            if (shortcut[0] >= 'a' && shortcut[0] <= 'z') shortcut[0] = static_cast<char>(shortcut[0] - 'a' + 'A');
            AddShortcutKey(shortcut, tool);
        }
        if (const auto name = textOf(images, "rollover"); !name.empty()) tool->SetImageRollover(name);
        if (const auto name = textOf(images, "dark_normal"); !name.empty()) tool->SetImageDarkNormal(name);
        if (const auto name = textOf(images, "dark_rollover"); !name.empty()) tool->SetImageDarkRoolover(name);
    }
    return true;
}

void UI_ToolStack::AddSubTool(SubTool tool) { mSubTools.push_back(std::move(tool)); }

// Records the key twice: the letter in mShortcutLetters, which tells quickly whether a key
// concerns this stack, and the string in the sub-tool, which tells which one it selects.
void UI_ToolStack::AddShortcutKey(const std::string& key, SubTool tool) {
    const std::wstring wide = qelcore::string::UTF8to16(key);
    if (!tool || wide.size() != 1)
        toolStackAssertion("AddShortcutKey", __LINE__, "subTool && (inString.length() == 1)");
    // A string of several characters is reported above but goes on with its first character; a
    // null tool or an empty string ends here.
    if (!tool || wide.empty()) return;
    wchar_t shortcut = wide[0];
    if (shortcut >= L'a' && shortcut <= L'z') shortcut = upper(shortcut);
    else if (shortcut < L'A' || shortcut > L'Z')
        toolStackAssertion("AddShortcutKey", __LINE__,
                           "(shortcut>=65&&shortcut<=90)||(shortcut>=97&&shortcut<=122)");
    mShortcutLetters.insert(shortcut);
    tool->SetShortcutString(wide);
}

void UI_ToolStack::SetImageResourceCache(const qelui::utility::GlyphonImageResourceCache* cache) {
    // A null cache is reported and stored; the image request and BuildFlyoutMenu test the pointer
    // again before they use it.
    if (!cache) toolStackAssertion("SetImageResourceCache", __LINE__, "inIRC");
    mImageCache = cache;
}

void UI_ToolStack::SetActionHandler(const ActionHandler& handler) { mActionHandler = handler; }

UI_ToolStack::SubTool UI_ToolStack::GetSelectedTool() const { return GetTool(GetSelectedToolIndex()); }

// The index is returned even when it is out of range. GetSelectedTool hands it to GetTool, which
// does its own check and gives null, so callers test the result.
int UI_ToolStack::GetSelectedToolIndex() const {
    if (mSubToolIndex < 0 || mSubToolIndex >= GetSubToolSize())
        toolStackAssertion("GetSelectedToolIndex", __LINE__, "mSubToolIndex>=0 && mSubToolIndex< GetSubToolSize()");
    return mSubToolIndex;
}

UI_ToolStack::SubTool UI_ToolStack::GetTool(int index) const {
    if (index < 0 || index >= GetSubToolSize()) {
        toolStackAssertion("GetTool", __LINE__, "false", "Index out of bounds");
        return nullptr;
    }
    return mSubTools[static_cast<std::size_t>(index)];
}

void UI_ToolStack::SetNextToolSelected() {
    if (mSubTools.empty()) return;
    // Wraps at the end: with three sub-tools, index 2 goes to (2 + 1) % 3 = 0.
    mSubToolIndex = (mSubToolIndex + 1) % GetSubToolSize();
}

// Searches from the selected sub-tool onwards and wraps round, so a selected sub-tool that already
// has the letter stays selected. The key must be upper case, and with no match the selection does
// not change.
void UI_ToolStack::SetNextToolSelected(wchar_t& key) {
    const int count = GetSubToolSize();
    for (int step = 0; step < count; ++step) {
        // Adding count before the second remainder keeps the index in range even from a negative
        // start: with count 3 and index -1, step 0 gives 2.
        const int index = ((mSubToolIndex + step) % count + count) % count;
        const std::wstring& shortcut = mSubTools[static_cast<std::size_t>(index)]->GetShortcutString();
        if (!shortcut.empty() && shortcut[0] == key) {
            mSubToolIndex = index;
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------
// The host's current tool.

void UI_ToolStack::Update(const std::string& name) {
    if (mSubTools.empty()) return;
    mCurrentToolName = name;
    const SubTool selected = GetSelectedTool();
    // Just the selected sub-tool is compared. If the host's tool is another one of this stack, the
    // button turns to not selected and mSubToolIndex stays where it is.
    const bool current = selected && qelcore::string::UTF16to8(selected->GetName()) == mCurrentToolName;
    SetValue(current ? qelui::controls::kRadioSelected : qelui::controls::kRadioNotSelected);
    if (current) UpdateToolTip();
    UI_Invalidate();
}

void UI_ToolStack::UpdateToolTip() {
    if (mSubTools.empty()) return;
    // With no valid selection the previous tooltip stays in place.
    if (const SubTool selected = GetSelectedTool()) UI_SetToolTip(selected->GetToolTipString(), 400);
}

// ---------------------------------------------------------------------------------------
// The button's image.

void UI_ToolStack::GetFlyoutMenuItemImage(UI_PictureSupplyMessage* message) {
    if (mSubTools.empty()) return;
    const SubTool selected = GetSelectedTool();
    if (!selected) return;
    // The name depends on the button state in the message. An empty one leaves the message without
    // an image.
    const std::wstring name = selected->GetImageName(message->GetStateFlags(), false);
    if (name.empty()) return;
    if (!mImageCache) {
        toolStackAssertion("GetFlyoutMenuItemImage", __LINE__, "mImageCache!=0",
                           "NULL mImageCache: use SetImageResourceCache(...)");
        return;
    }
    const qelui::glyphon::ImageP image = mImageCache->GetImage(mResourceManager, UI_GetDrawSupplier(),
                                                               qelcore::string::UTF16to8(name), 1, nullptr, false);
    message->SetImage(image.get());
}

// ---------------------------------------------------------------------------------------
// Pointer.

bool UI_ToolStack::UI_DoMouseEvent(const MouseEvent& event) {
    if (mSubTools.empty()) return false;
    // The reference is taken only if someone already owns the control. On an unowned one the count
    // would go from 0 to 1 and back, and the release would delete it.
    const qelui::ui::UI_NodeP keep(GetUseCount() > 0 ? this : nullptr);  // a handler may release the control
    // This value stands if the handler throws before the assignment, so a failed event still
    // counts as handled.
    bool handled = true;
    RunReportingErrors([&] { handled = HandleMouseEvent(event); });
    return handled;
}

bool UI_ToolStack::HandleMouseEvent(const MouseEvent& event) {
    SendHover(event.GetAction());
    mModifierKeys = heldModifierKeys();
    if (event.IsAction(MouseEvent::kPress) && event.IsButton(MouseEvent::kPrimary)) {
        struct CurrentPress {  // the press is current for this call only, also when it throws
            const MouseEvent*& current;
            const MouseEvent* before;
            // The earlier press is remembered and put back, so a press handled inside another one
            // does not clear the outer one.
            CurrentPress(const MouseEvent*& slot, const MouseEvent* press) : current(slot), before(slot) {
                current = press;
            }
            ~CurrentPress() { current = before; }
            CurrentPress(const CurrentPress&) = delete;
            CurrentPress& operator=(const CurrentPress&) = delete;
        } press(mCurrentPress, &event);
        // The selection moves before the base button handles the press, so the message sent from
        // there already speaks of the new sub-tool. A failure in the double-click action is caught
        // separately and the press still reaches the base button.
        if (event.GetClickCount() == 1 && mModifierKeys == kSelectNextModifiers) SetNextToolSelected();
        else if (event.GetClickCount() == 2) RunReportingErrors([this] { RunSelectedAction(); });
        return UI_ImageRadioButton::UI_DoMouseEvent(event);
    }
    // A secondary press bypasses the base button, so the message is sent here. It is not made the
    // current press, so it starts no delay and the flyout opens at once.
    if (event.IsAction(MouseEvent::kPress) && event.IsButton(MouseEvent::kSecondary)) {
        if (mModifierKeys == kSelectNextModifiers) SetNextToolSelected();
        UI_GainKeyboardFocus(qelui::ui::kFocusPointer);
        SendButtonChangedMessage(ModifierFlags(mModifierKeys));
        DoFlyoutMenu();
        return true;
    }
    return UI_ImageRadioButton::UI_DoMouseEvent(event);
}

// The item of the selected sub-tool is the one at the sub-tool's identifier: items without an
// image make no sub-tool, so sub-tool and item positions differ after one.
void UI_ToolStack::RunSelectedAction() {
    const SubTool selected = GetSelectedTool();
    if (!selected) return;
    const int identifier = selected->GetIdentifier();
    // Also stops the placeholder, whose identifier 0 is out of range while mItems is empty.
    if (identifier < 0 || static_cast<std::size_t>(identifier) >= mItems.size()) return;
    const dictionary_t& item = mItems[static_cast<std::size_t>(identifier)].cast<dictionary_t>();
    const auto action = item.find(static_name_t("action"));
    const auto value = item.find(static_name_t("value"));
    if (action == item.end() || value == item.end() || !mActionHandler) return;
    // Copies: the handler may give the control new items.
    const brantel::name_t name = action->second.cast<brantel::name_t>();
    const any_regular_t argument = value->second;
    const ActionHandler handler = mActionHandler;
    handler(name, argument);
}

// The base class tells the listeners first, and the delay starts afterwards. Calls that come
// without a current press, such as the one after a flyout choice, end before the capture.
void UI_ToolStack::SendButtonChangedMessage(ModifierFlags modifierKeys) {
    mModifierKeys = modifierKeys.Value();
    UI_RadioButton::SendButtonChangedMessage(modifierKeys);
    if (!HasSubTools() || !mCurrentPress) return;
    UI_NodeManager* manager = UI_NodeManager::Get();
    if (!manager) return;
    // The capture gets a timer number of its own, apart from mTimerID, so its DoTimerNotify can
    // tell its delay from the control's other timer.
    manager->BeginInputCapture(
        std::make_shared<ToolStackDelayCapture>(this, *mCurrentPress, manager->GetUniqueTimerID(), kPressAndHoldDelay));
}

// ---------------------------------------------------------------------------------------
// Flyout.

void UI_ToolStack::BuildFlyoutMenu() {
    // Both pointers are checked before the return, so a setup that lacks both gets both reports.
    if (!mResourceManager)
        toolStackAssertion("BuildFlyoutMenu", __LINE__, "mResourceManager!=0", "NULL mResourceManager");
    if (!mImageCache)
        toolStackAssertion("BuildFlyoutMenu", __LINE__, "mImageCache!=0",
                           "NULL mImageCache: use SetImageResourceCache(...)");
    if (!mResourceManager || !mImageCache || !HasSubTools()) return;
    // The control keeps this handler, so a counted pointer back to the control would keep both
    // alive for good. The weak one avoids that, and a message that arrives after the control is
    // gone does nothing.
    mFlyoutHandler = std::make_shared<std::function<void(qelui::ui::Message*)>>(
        [self = qelcore::utility::WeakPtr<UI_ToolStack>(this)](qelui::ui::Message* message) {
            auto* changed = dynamic_cast<IconFlyoutMenuChangedMessage*>(message);
            if (!changed) return;
            const boost::intrusive_ptr<UI_ToolStack> stack = self.lock();
            if (stack) RunReportingErrors([&] { stack->FlyoutMenuChanged(changed); });
        });
    mFlyoutMenu.reset(new qelui::controls::UI_IconFlyoutMenu(mFlyoutHandler, UI_GetDrawSupplier(), this, true, true));
    std::vector<qelui::controls::IconFlyoutMenuItemP> entries;
    // Entries are added in sub-tool order, because FlyoutMenuChanged uses the entry's position
    // directly as mSubToolIndex.
    for (int i = 0; i < GetSubToolSize(); ++i)
        entries.emplace_back(new qelui::controls::IconFlyoutMenuItem(mSubTools[static_cast<std::size_t>(i)],
                                                                     i == GetSelectedToolIndex(), mResourceManager,
                                                                     mImageCache));
    mFlyoutMenu->AddButtons(entries);
}

void UI_ToolStack::DoFlyoutMenu() {
    // The menu is built on first use and kept until SetMenuItems drops it. It stays null when the
    // resources are missing, and then nothing opens.
    if (!mFlyoutMenu) BuildFlyoutMenu();
    if (!mFlyoutMenu) return;
    const qelui::controls::UI_IconFlyoutMenuP menu = mFlyoutMenu;  // new items may replace it meanwhile
    mToolTipSuspension = std::make_unique<qelui::ui::UI_SuspendToolTips>();
    // A kept menu may still mark the sub-tool that was selected when it was built, so the mark is
    // set again at each opening.
    menu->ReSetMenuItems(GetSelectedToolIndex());
    menu->DoFlyout(UI_GetGlobalRectF(), true);  // the control's own rectangle on the screen
}

void UI_ToolStack::FlyoutMenuChanged(IconFlyoutMenuChangedMessage* message) {
    const int index = message->GetItemIndex();
    // An index outside the list or the one already selected sends no change message, but the
    // tooltips still come back below.
    if (index >= 0 && index < GetSubToolSize() && index != GetSelectedToolIndex()) {
        mSubToolIndex = index;
        mModifierKeys = heldModifierKeys();
        // The suspension ends below whatever the host's handlers do.
        RunReportingErrors([this] { SendButtonChangedMessage(ModifierFlags(mModifierKeys)); });
    }
    mToolTipSuspension.reset();
    UI_InstallTimer(kAfterFlyoutDelay, static_cast<int>(mTimerID)); // the manager's own counter of timers
}

// ---------------------------------------------------------------------------------------
// Keys.

bool UI_ToolStack::UI_DoPreKeyboardEvent(qelui::ui::UI_Node*, const KeyboardEvent& event) {
    if (!event.IsActionKeyChar()) return false;
    wchar_t letter = upper(event.GetCharacter());
    mModifierKeys = heldModifierKeys();
    // A key that is not a shortcut of this stack is passed on by returning false, with no
    // modifiers left recorded.
    if (mShortcutLetters.count(letter) == 0) {
        mModifierKeys = 0;
        return false;
    }
    // Reads the modifiers and clears the member in one step, so the early return below leaves none
    // behind either.
    const unsigned char modifiers = std::exchange(mModifierKeys, 0);
    // A shortcut letter with other modifiers is taken but changes nothing.
    if (modifiers != 0 && modifiers != kCycleModifiers) return true;
    const qelui::ui::UI_NodeP keep(GetUseCount() > 0 ? this : nullptr);
    // Moving on by one first lets the search leave the current sub-tool. With letters A, B, A and
    // index 0, plain A stays at 0, while the cycle modifier goes to 1 and the search then finds 2.
    if (modifiers == kCycleModifiers) SetNextToolSelected();
    SetNextToolSelected(letter);
    // Through the radio button itself: a shortcut never starts a press-and-hold.
    RunReportingErrors([&] { UI_RadioButton::SendButtonChangedMessage(ModifierFlags(modifiers)); });
    return true;
}

// ---------------------------------------------------------------------------------------
// Drawing.

void UI_ToolStack::UI_Draw(qelui::glyphon::Glyphon* surface) const {
    // The base button is drawn first so that the mark lies on top of its image.
    UI_ImageRadioButton::UI_Draw(surface);
    if (!surface || !HasSubTools()) return;
    // The mark of a group: a small right triangle inside the bottom-right corner.
    const qelcore::geom::RectT<float> r = UI_GetLocalRectF(false);
    // For a 24 by 24 control the right angle is at (22, 22) and the other corners are at (22,
    // 18.5) and (18.5, 22).
    qelcore::geom::PointT<float> p{r.width - 2, r.height - 2};
    // The mark moves by the same offset as the pressed button. The constructor sets it to zero, so
    // it shifts only after a caller sets another.
    if ((GetControlState() & kStateDown) != 0) {
        p.x += GetDownOffset().x;
        p.y += GetDownOffset().y;
    }
    qelui::glyphon::PathP mark = qelui::glyphon::PathP::New(surface->GetSupplier());
    mark->MoveTo(p);
    mark->LineTo({p.x, p.y - 3.5f});
    mark->LineTo({p.x - 3.5f, p.y});
    mark->LineTo(p);
    const bool disabled = (GetControlState() & kStateDisabled) != 0;
    surface->FillPath(*mark, {disabled ? qelui::skins::core::utilities::GetDefaultTextDisabledColor(this)
                                       : qelui::skins::core::utilities::GetDefaultTextColor(this)});
}

// ---------------------------------------------------------------------------------------
// Press and hold.

ToolStackDelayCapture::ToolStackDelayCapture(UI_ToolStack* toolStack, const MouseEvent& press, unsigned timerID,
                                             float delay)
    : InputCapture(toolStack, press), mTimerID(timerID), mDelay(delay), mToolStack(toolStack) {}

ToolStackDelayCapture::~ToolStackDelayCapture() = default;

void ToolStackDelayCapture::CaptureStarted() {
    if (mToolStack) mToolStack->UI_InstallTimer(mDelay, static_cast<int>(mTimerID)); // the manager's own counter
}

// A capture that ends before the delay is over leaves its timer running; this flag makes the late
// notification do nothing.
void ToolStackDelayCapture::CaptureEnded() { mFinished = true; }

bool ToolStackDelayCapture::DoTimerNotify(unsigned id) {
    // Returning false leaves timers with other numbers to whoever owns them.
    if (id != mTimerID) return false;
    if (mFinished) return true;
    mFinished = true;
    // Ending the capture may destroy it: only locals are used afterwards.
    const boost::intrusive_ptr<UI_ToolStack> toolStack = mToolStack;
    // The capture ends before the flyout opens, so this object no longer holds the pointer while
    // the menu is up.
    if (UI_NodeManager* manager = UI_NodeManager::Get()) manager->EndInputCapture(true);
    if (toolStack) RunReportingErrors([&] { toolStack->DoFlyoutMenu(); });
    return true;
}

} // namespace qelmorrinvesp::controls
