#ifndef QELMORRINVESP_UI_QELVESPROOT_H
#define QELMORRINVESP_UI_QELVESPROOT_H

#include <qelmorrinvesp/Export.h>

#include <brantel/name.hpp>
#include <brantel/vesp.hpp>

#include <boost/intrusive_ptr.hpp>

#include <string>
#include <utility>

namespace qelui::ui {
class UI_Node;
class UI_Dialog;
}

namespace qelmorrinvesp {

struct FactoryToken;
class UI_VespViewHolder;

/// The root of a built view: what a build hands back to the host. It belongs to the
/// caller, who deletes it after releasing the view; releasing the view leaves it alive.
class QELMORRINVESP_API UI_QELVespRoot {
public:
    UI_QELVespRoot(const std::string& name, const FactoryToken& token);
    UI_QELVespRoot(const UI_QELVespRoot&) = default;
    UI_QELVespRoot& operator=(const UI_QELVespRoot&) = default;

    virtual void Show() = 0;
    /// The toolkit node that contains the built view.
    virtual boost::intrusive_ptr<qelui::ui::UI_Node> GetContainerNode() = 0;
    /// Gives the view's focus node the keyboard focus, when the view lives under a node or
    /// in a window.
    virtual void SetInitialFocus();
    /// "dialog" for a dialog root, "panel" for a panel or sub-view root, else empty.
    virtual brantel::name_t GetDefaultLayoutTheme() const;
    virtual boost::intrusive_ptr<qelui::ui::UI_Node> GetNodeWithInitialFocus();
    virtual ~UI_QELVespRoot();

    const std::string& GetName() const { return mName; }
    UI_VespViewHolder& GetVespViewHolder() { return *mViewHolder; }
    const UI_VespViewHolder& GetVespViewHolder() const { return *mViewHolder; }
    int GetMinWidth() const { return mMinWidth; }
    int GetMinHeight() const { return mMinHeight; }
    void SetMinWidth(int width) { mMinWidth = width; }
    void SetMinHeight(int height) { mMinHeight = height; }

    /// Lays the view out at no less than the minimum size (0: no minimum); re-measures
    /// first when asked. Returns the size asked of the engine.
    std::pair<int, int> VESPAdjust(brantel::vesp_t::evaluate_options_t options, int width, int height,
                                   bool remeasure);

    /// The container node when it is a toolkit dialog, else null.
    boost::intrusive_ptr<qelui::ui::UI_Dialog> GetParentDialog();

private:
    std::string mName;
    UI_VespViewHolder* mViewHolder;
    int mMinWidth = 0;
    int mMinHeight = 0;
};

} // namespace qelmorrinvesp

#endif
