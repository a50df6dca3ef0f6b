#pragma once
// An operating-system menu: items with a text and an identifier, separators, and per item an
// enabled and a checked state. Counted; made with CreateOSMenu and shown with
// qelui::ui::UI_DoContextMenu (qelui/ui/UI_ContextMenu.h).
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include <qelcore/utility/RefCounted.h>

namespace qelui::utility {

class OS_Menu : public qelcore::utility::RefCountedObject {
public:
    struct Item {
        int id = 0;
        std::wstring text;  // empty for a separator
        bool separator = false;
        bool enabled = true;
        bool checked = false;
    };

    // Appends an item, enabled and unchecked.
    void AppendItem(const std::wstring& text, int id);
    // Appends a separator that takes the identifier (nobody can choose it).
    void AppendSeparator(int id);
    // The state of the first item with the identifier; an identifier the menu does not
    // hold changes nothing and records a diagnostic.
    void EnableItem(int id, bool enabled);
    void CheckItem(int id, bool checked);

    const std::vector<Item>& GetItems() const { return items_; }
    // The first item with the identifier, or null.
    const Item* FindItem(int id) const;

private:
    Item* find(int id, const char* what);
    std::vector<Item> items_;
};

using OS_MenuP = boost::intrusive_ptr<OS_Menu>;

// A new, empty menu.
OS_MenuP CreateOSMenu();

}  // namespace qelui::utility
