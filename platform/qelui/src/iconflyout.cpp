// Menu items with images and the icon flyout that lists them.
#include <qelui/controls/IconMenuItem.h>
#include <qelui/controls/UI_IconFlyoutMenu.h>

#include <any>
#include <utility>

#include <qelui/ui/Theme.h>

#include "qelui_flyouts.h"
#include "qelui_standin.h"

namespace qelui {
namespace {
std::vector<standin::ShownFlyout>& shownFlyouts() {
    static std::vector<standin::ShownFlyout> log;
    return log;
}
}  // namespace

namespace controls {

std::wstring IconMenuItem::GetImageName(unsigned stateFlags, bool) const {
    const bool dark = ui::GetIconType() == 2;
    const bool rollover = (stateFlags & 2u) != 0;
    // Goes from the most specific image to the plain one and takes the first that isn't empty; a
    // null marks one that doesn't apply. In dark mode with rollover, an item with just rollover_
    // and normal_ set gives rollover_.
    for (const std::wstring* name : {dark && rollover ? &darkRollover_ : nullptr, dark ? &darkNormal_ : nullptr,
                                     rollover ? &rollover_ : nullptr, &normal_})
        if (name && !name->empty()) return *name;
    return {};
}

UI_IconFlyoutMenu::UI_IconFlyoutMenu(const ui::MessageHandler& handler, const glyphon::SupplierInterface* supplier,
                                     ui::UI_Node* owner, bool firstFlag, bool secondFlag)
    : handler_(handler), supplier_(supplier), owner_(owner), firstFlag_(firstFlag), secondFlag_(secondFlag) {}

void UI_IconFlyoutMenu::AddButtons(const std::vector<IconFlyoutMenuItemP>& entries) {
    for (const auto& entry : entries)
        if (entry) entries_.push_back(entry);
}

void UI_IconFlyoutMenu::ReSetMenuItems(int selected) {
    // An index outside the list, such as -1, clears every selection.
    for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i]->SetSelected(static_cast<int>(i) == selected);
}

void UI_IconFlyoutMenu::DoFlyout(const qelcore::geom::RectT<float>& globalRect, bool) {
    if (open_) return standin::Diagnose("UI_IconFlyoutMenu::DoFlyout: the flyout is open already");
    // Taken only if the flyout is already counted; otherwise releasing this reference could delete
    // an object nobody else holds by count.
    const UI_IconFlyoutMenuP keep(GetUseCount() > 0 ? this : nullptr);  // the handler may drop the flyout
    standin::ShownFlyout shown;
    for (const auto& entry : entries_) {
        const auto& item = entry->GetMenuItem();
        shown.entries.push_back(
            {item ? item->GetIdentifier() : 0, item ? item->GetName() : L"", item ? item->GetImageNormal() : L"",
             entry->IsSelected()});
    }
    ui::UI_Node* owner = owner_.get();
    if (owner) shown.owner = owner->UI_GetNodeID();
    shown.beside = globalRect;
    // Stays -1, a dismissal, unless the answer is a valid index. With three entries 0 to 2 are
    // accepted, and 3 is reported and dismissed.
    int chosen = -1;
    if (const auto answer = standin::PopAnswer(standin::AnswerKind::kIconFlyout, "UI_IconFlyoutMenu::DoFlyout")) {
        const int entry = std::any_cast<int>(*answer);
        if (entry >= 0 && static_cast<std::size_t>(entry) < entries_.size()) chosen = entry;
        else if (entry != -1)
            standin::Diagnose("UI_IconFlyoutMenu::DoFlyout: entry " + std::to_string(entry) +
                              " cannot be chosen; dismissed");
    }
    shown.chosen = chosen;
    // Logged before the handler runs, so the entry remains even if the handler throws.
    shownFlyouts().push_back(std::move(shown));
    // Its object comes after keep and is therefore destroyed first, so open_ is cleared while the
    // flyout still exists.
    struct Open {  // closed again also when the handler throws
        bool& open;
        explicit Open(bool& flag) : open(flag) { open = true; }
        ~Open() { open = false; }
        Open(const Open&) = delete;
        Open& operator=(const Open&) = delete;
    } opened(open_);
    IconFlyoutMenuChangedMessage message(owner, this, chosen);
    // The handler is called for a dismissal too, with -1 as the choice.
    if (handler_ && *handler_) (*handler_)(&message);
}

}  // namespace controls

namespace standin {
// Hands over the log and leaves it empty, so each shown flyout is returned once.
std::vector<ShownFlyout> TakeShownFlyouts() { return std::exchange(shownFlyouts(), {}); }
void ResetFlyouts() { shownFlyouts().clear(); }
}  // namespace standin

}  // namespace qelui
