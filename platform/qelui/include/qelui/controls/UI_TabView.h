#pragma once
// A page of a tab or panel container: a sub-view that holds the page's controls, with the
// name its tab shows.
#include <string>

#include <qelui/ui/UI_Node.h>

namespace qelui::controls {

class UI_TabView : public ui::UI_SubView {
public:
    void SetName(const std::wstring& name) { name_ = name; }
    const std::wstring& GetName() const { return name_; }

private:
    std::wstring name_;
};

using UI_TabViewP = boost::intrusive_ptr<UI_TabView>;

}  // namespace qelui::controls
