#pragma once
// Menu items: a basic item (identifier, name, tooltip, shortcut) and an item with images, one
// per state and theme. Counted; every text is UTF-16.
#include <string>

#include <boost/intrusive_ptr.hpp>

#include <qelcore/utility/RefCounted.h>

namespace qelui::controls {

class BasicMenuItem : public qelcore::utility::RefCountedObject {
public:
    BasicMenuItem(int identifier, const std::wstring& name, const std::wstring& toolTip)
        : identifier_(identifier), name_(name), toolTip_(toolTip) {}

    // The identifier its maker gave; the item never changes it.
    int GetIdentifier() const { return identifier_; }
    const std::wstring& GetName() const { return name_; }
    const std::wstring& GetToolTipString() const { return toolTip_; }
    // The keys that choose the item; empty until set.
    const std::wstring& GetShortcutString() const { return shortcut_; }
    void SetShortcutString(const std::wstring& shortcut) { shortcut_ = shortcut; }

private:
    int identifier_;
    std::wstring name_;
    std::wstring toolTip_;
    std::wstring shortcut_;
};

class IconMenuItem : public BasicMenuItem {
public:
    IconMenuItem(int identifier, const std::wstring& name, const std::wstring& image, const std::wstring& toolTip)
        : BasicMenuItem(identifier, name, toolTip), normal_(image) {}

    void SetImageRollover(const std::wstring& name) { rollover_ = name; }
    void SetImageDarkNormal(const std::wstring& name) { darkNormal_ = name; }
    void SetImageDarkRoolover(const std::wstring& name) { darkRollover_ = name; }  // spelled so by the toolkit
    const std::wstring& GetImageNormal() const { return normal_; }
    const std::wstring& GetImageRollover() const { return rollover_; }
    const std::wstring& GetImageDarkNormal() const { return darkNormal_; }
    const std::wstring& GetImageDarkRollover() const { return darkRollover_; }

    // The image name for the state flags (2 rollover) in the current theme's icon type (2 dark):
    // the first name set of, for a dark rollover, dark rollover, dark normal, rollover, normal;
    // for dark, dark normal, normal; for rollover, rollover, normal; else normal. The headless
    // toolkit has no variant for the flag: it changes nothing.
    std::wstring GetImageName(unsigned stateFlags, bool flag = false) const;

private:
    std::wstring normal_;
    std::wstring rollover_;
    std::wstring darkNormal_;
    std::wstring darkRollover_;
};

using IconMenuItemP = boost::intrusive_ptr<IconMenuItem>;

}  // namespace qelui::controls
