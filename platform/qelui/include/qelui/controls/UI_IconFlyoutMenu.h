#pragma once
// The icon flyout: a window of entries, one per menu item with its image, that opens beside a
// rectangle of the screen and reports the entry chosen. The headless toolkit answers each
// opening with the test's next icon-flyout answer (standin::testing::Answers::IconFlyout) and
// records it (standin::testing::Flyouts).
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include <qelcore/geom/Geometry.h>
#include <qelcore/utility/RefCounted.h>
#include <qelui/controls/IconMenuItem.h>
#include <qelui/ui/Message.h>
#include <qelui/ui/UI_Node.h>

namespace qelui::glyphon {
class SupplierInterface;
}

namespace qelui::utility {
class GlyphonImageResourceCache;
class ResourceManager;
}  // namespace qelui::utility

namespace qelui::controls {

class UI_IconFlyoutMenu;

// One entry of a flyout: the menu item it shows, marked selected or not, with where its
// image comes from.
class IconFlyoutMenuItem : public qelcore::utility::RefCountedObject {
public:
    IconFlyoutMenuItem(const IconMenuItemP& item, bool selected, const utility::ResourceManager* resources,
                       const utility::GlyphonImageResourceCache* images)
        : item_(item), selected_(selected), resources_(resources), images_(images) {}

    const IconMenuItemP& GetMenuItem() const { return item_; }
    bool IsSelected() const { return selected_; }
    void SetSelected(bool selected) { selected_ = selected; }
    const utility::ResourceManager* GetResourceManager() const { return resources_; }
    const utility::GlyphonImageResourceCache* GetImageCache() const { return images_; }

private:
    IconMenuItemP item_;
    bool selected_;
    const utility::ResourceManager* resources_;
    const utility::GlyphonImageResourceCache* images_;
};

using IconFlyoutMenuItemP = boost::intrusive_ptr<IconFlyoutMenuItem>;

// What a flyout reports when it closes: the position of the entry chosen, or -1 when it was
// dismissed. The sender is the flyout's owner node.
class IconFlyoutMenuChangedMessage : public ui::Message {
public:
    IconFlyoutMenuChangedMessage(ui::UI_Node* owner, UI_IconFlyoutMenu* menu, int index)
        : ui::Message(owner), menu_(menu), index_(index) {}
    int GetItemIndex() const { return index_; }
    UI_IconFlyoutMenu* GetMenu() const { return menu_; }

private:
    UI_IconFlyoutMenu* menu_;
    int index_;
};

class UI_IconFlyoutMenu : public qelcore::utility::RefCountedObject {
public:
    // The handler gets the change message of every closing; the owner is held weakly (it
    // usually owns the flyout). The two flags are stored.
    UI_IconFlyoutMenu(const ui::MessageHandler& handler, const glyphon::SupplierInterface* supplier,
                      ui::UI_Node* owner, bool firstFlag, bool secondFlag);

    // Appends the entries in order.
    void AddButtons(const std::vector<IconFlyoutMenuItemP>& entries);
    // Marks the entry at the position selected and every other one not.
    void ReSetMenuItems(int selected);
    // Opens beside the rectangle (global coordinates) and returns once it closed: the next
    // icon-flyout answer is the entry chosen (-1 dismissed; an answer that is no entry's
    // position is dismissed with a diagnostic; none queued: dismissed and a diagnostic). The
    // change message is delivered before the call returns. The flag is stored.
    void DoFlyout(const qelcore::geom::RectT<float>& globalRect, bool flag);

    const std::vector<IconFlyoutMenuItemP>& GetButtons() const { return entries_; }
    const glyphon::SupplierInterface* GetDrawSupplier() const { return supplier_; }
    ui::UI_Node* GetOwner() const { return owner_.get(); }
    bool GetFirstFlag() const { return firstFlag_; }
    bool GetSecondFlag() const { return secondFlag_; }
    bool IsOpen() const { return open_; }

private:
    ui::MessageHandler handler_;
    const glyphon::SupplierInterface* supplier_;
    ui::UI_NodeWeakP owner_;
    bool firstFlag_;
    bool secondFlag_;
    bool open_ = false;
    std::vector<IconFlyoutMenuItemP> entries_;
};

using UI_IconFlyoutMenuP = boost::intrusive_ptr<UI_IconFlyoutMenu>;

}  // namespace qelui::controls
