#ifndef QELMORRINVESP_UI_VESPDIALOG_H
#define QELMORRINVESP_UI_VESPDIALOG_H

// The windows and panels a built view lives in: the dialog of a layout whose root element is
// "dialog", the sub-view of one whose root element is "subview", the roots that a build hands
// back for them, and the containers that build resource-defined sub-views by name.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_QELVespRoot.h>
#include <qelmorrinvesp/UI_Vesp.h>

#include <qelcore/geom/Geometry.h>
#include <qelui/ui/UI_Dialog.h>
#include <qelui/vespcontracts/VespContracts.h>
#include <win32/api.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace qelui::utility {
class ResourceManager;
}

namespace qelmorrinvesp {

struct FactoryToken;

/// The toolkit dialog of a built view. Every key-down and key-up goes to the key-handler
/// registry first; a key a handler consumed goes no further, any other reaches the toolkit's
/// handling (Return, Escape). A host can replace the Return handling and forbid Escape. A new
/// window size lays the view out again.
class QELMORRINVESP_API UI_VespDialog : public qelui::vespcontracts::UI_VespDialogBase {
public:
    using Response = qelui::ui::UI_DialogViewContainer::Response;
    using SizeChangedNotify = std::shared_ptr<std::function<void(qelcore::geom::PointT<float>*)>>;
    using ReturnKeyNotify = std::shared_ptr<std::function<void()>>;
    using PostClosedFunction = std::shared_ptr<std::function<bool(Response&)>>;
    using ViewContainerMaker =
        std::function<qelui::ui::UI_DialogViewContainer*(bool, const qelui::glyphon::SupplierInterface*)>;

    UI_VespDialog(const qelui::glyphon::SupplierInterface* supplier, const std::wstring& title,
                  qelcore::geom::PointT<float> position, const qelcore::geom::PointT<float>& size, bool grow,
                  HWND parent, bool option1, bool option2, bool option3, bool option4,
                  ViewContainerMaker makeViewContainer);
    UI_VespDialog(const qelui::glyphon::SupplierInterface* supplier, const std::wstring& title,
                  qelcore::geom::PointT<float> position, const qelcore::geom::PointT<float>& size, bool grow,
                  qelui::ui::UI_Node* parent, bool option1, bool option2, bool option3, bool option4,
                  ViewContainerMaker makeViewContainer);
    ~UI_VespDialog() override;

    bool UI_DoKeyboardEvent(qelui::ui::UI_Node* target, const qelui::ui::KeyboardEvent& event) override;
    bool UI_WantsKeyboardFocus() const override { return true; }
    /// Tells the size-change notification how far the right and bottom edges moved, then
    /// lays the view out at the new size.
    void UI_SizeChanged(const qelcore::geom::RectT<float>& rect) override;
    void OnReturnKey() override;
    void OnEscapeKey() override;

    void SetSizeChangedNotify(SizeChangedNotify& notify) override { mSizeChangedNotify = notify; }
    void SetOnReturnKeyNotify(ReturnKeyNotify& notify) override { mReturnKeyNotify = notify; }
    void SetOnHandlePostClosedFxn(PostClosedFunction function) override { mOnHandlePostClosedFxn = std::move(function); }
    void SetResizeChildren(bool resize) override { mResizeChildren = resize; }
    void SetAllowCancel(bool allow) override { mAllowCancel = allow; }
    bool IsCancelAllowed() const override { return mAllowCancel; }
    bool GetResizeChildren() const { return mResizeChildren; }

    /// Hands the close to the view container, which runs the post-close function.
    void UI_PostClose() override;

    /// Sizes the window to the content the view's layout placed. The size change that
    /// follows lays nothing out again: the layout that is running placed the view at that
    /// size already, and a second one started from inside it would spoil the first.
    void SetContentSizeFromLayout(const qelcore::geom::PointT<float>& size);

    /// The view's root; set once (a second call asserts and replaces it).
    void SetQELVespRoot(UI_QELVespRoot* root);
    UI_QELVespRoot* GetQELVespRoot() const { return m_vespRootP0; }

    /// False without a post-close function; else its answer for a copy of the response.
    bool HandlePostCloseCallback(Response response);

protected:
    void Init();

private:
    bool mResizeChildren = false;
    bool mAllowCancel = true;
    SizeChangedNotify mSizeChangedNotify;
    ReturnKeyNotify mReturnKeyNotify;
    PostClosedFunction mOnHandlePostClosedFxn;
    UI_QELVespRoot* m_vespRootP0 = nullptr; // borrowed
    int mSizingFromLayout = 0;
};

/// The bounding rectangle of two points.
QELMORRINVESP_API qelcore::geom::RectT<float> RectFromPoints(const qelcore::geom::PointT<float>& a,
                                                             const qelcore::geom::PointT<float>& b);

/// The root of a dialog view: showing it runs the dialog modally.
class QELMORRINVESP_API DialogQELVespRoot : public UI_QELVespRoot {
public:
    DialogQELVespRoot(UI_VespDialog* dialog, const std::string& rootName, const FactoryToken& token);
    ~DialogQELVespRoot() override;

    /// Pushes the dialog as the modal window and runs it until it closes.
    void Show() override;
    boost::intrusive_ptr<qelui::ui::UI_Node> GetContainerNode() override;
    /// Pushes the dialog as the modal window and gives the view's focus node the keyboard
    /// focus, whether the view was built under a node, in a window or under neither.
    void SetInitialFocus() override;

private:
    UI_VespDialog* mDialog; // borrowed: the view holds the dialog
};

/// The panel of a sub-view layout: it can fill its background, draw an outline and take the
/// keyboard focus.
class QELMORRINVESP_API UI_VespSubView : public qelui::ui::UI_SubView {
public:
    explicit UI_VespSubView(const qelui::glyphon::SupplierInterface* supplier);
    ~UI_VespSubView() override;

    void UI_Draw(qelui::glyphon::Glyphon* surface) const override;
    const qelui::glyphon::SupplierInterface* UI_GetDrawSupplier() const override { return mDrawSupplier; }
    bool UI_WantsKeyboardFocus() const override { return mWantsKeyboardFocus; }

    void SetDrawOutline(bool draw) { mDrawOutline = draw; }
    bool GetDrawOutline() const { return mDrawOutline; }
    void SetDrawBackground(bool draw) { mDrawBackground = draw; }
    bool GetDrawBackground() const { return mDrawBackground; }
    void SetWantsKeyboardFocus(bool wants) { mWantsKeyboardFocus = wants; }

    /// The theme colour of the outline drawn when the toolkit has no outline skin.
    static constexpr int kOutlineColorID = 232;

private:
    const qelui::glyphon::SupplierInterface* mDrawSupplier;
    bool mWantsKeyboardFocus = true;
    bool mDrawOutline = false;
    bool mDrawBackground = false;
};

/// The root of a sub-view layout: its container node is the sub-view; showing does nothing.
class QELMORRINVESP_API SubViewQELVespRoot : public UI_QELVespRoot {
public:
    SubViewQELVespRoot(UI_VespSubView* subView, const std::string& rootName, const FactoryToken& token);
    ~SubViewQELVespRoot() override;

    void Show() override {}
    boost::intrusive_ptr<qelui::ui::UI_Node> GetContainerNode() override;

private:
    UI_VespSubView* mDialog; // borrowed: the view holds the sub-view
};

/// A sub-view that builds a resource-defined view (layout of kind "vesp", sheet of kind
/// "mrn" under the same name) into itself and keeps it laid out to its own size. It owns the
/// root of the view it built and releases the view when it goes. The sheet reads its cells
/// through the standard variable lookup, so that its outputs compute; without a sheet
/// resource the view gets an empty model sheet. A layout resource the resource manager does
/// not hold fails the build with std::runtime_error naming it.
class QELMORRINVESP_API UI_VespSubViewContainer : public qelui::ui::UI_SubView, public UI_Vesp {
public:
    UI_VespSubViewContainer();
    ~UI_VespSubViewContainer() override;

    /// Builds the view `name` and shows it here, in place of a view built before.
    void ParseScript(const qelui::utility::ResourceManager* resources, const std::wstring& name);

    void UI_SizeChanged(const qelcore::geom::RectT<float>& rect) override;
    void UI_NodeChanged(qelui::ui::UI_Node::NodeChange change) override;

    void SetMinWidth(float width) { mMinWidth = width; }
    float GetMinWidth() const { return mMinWidth; }
    void SetMinHeight(float height) { mMinHeight = height; }
    float GetMinHeight() const { return mMinHeight; }
    UI_QELVespRoot* GetRoot() const { return m_vespRoot; }

protected:
    /// Builds the view and appends its sub-view as a child; the root, or null.
    UI_QELVespRoot* CreateSubView(const qelui::utility::ResourceManager* resources, const std::wstring& name);
    /// Switches the built sub-view's outline and background off and raises the minimum size
    /// to its size. A root whose container is no sub-view raises the invalid-type-conversion error.
    virtual void InitializeSubView(UI_QELVespRoot* root);
    /// Lays the shown view out in the rectangle, on whole units; a view that has been
    /// released meanwhile (by a build under its identifier, or with the manager) is left alone.
    void Layout(const qelcore::geom::RectT<float>& rect);
    /// Releases the view of the root (the one this container built, whatever identifier it
    /// is registered under, and only while it is registered), takes the root's sub-view out
    /// of this container and deletes the root.
    void DiscardSubView(UI_QELVespRoot* root);

    UI_QELVespRoot* m_vespRoot = nullptr;
    float mMinWidth = 0;
    float mMinHeight = 0;
};

/// Keeps several resource-defined views under their layout names and shows one at a time.
class QELMORRINVESP_API UI_VespMultiSubViewContainer : public UI_VespSubViewContainer {
public:
    UI_VespMultiSubViewContainer();
    ~UI_VespMultiSubViewContainer() override;

    /// Builds the view `layoutName` and keeps it hidden; a name already stored asserts and
    /// builds nothing. The view is registered under its name unless another view (another
    /// container's, a host's) holds that name: then under the name followed by "#" and a
    /// new GUID string, so that neither view replaces the other.
    void InsertSubView(const qelui::utility::ResourceManager* resources, const std::wstring& layoutName);
    /// The root stored under the name, or null.
    UI_QELVespRoot* GetSubView(const std::wstring& name) const;
    /// Hides the shown view and shows the one stored under the name (none when absent); the
    /// facade's identifier becomes the one that view is registered under (the name when absent).
    void ActivateSubView(const std::wstring& name);

private:
    std::map<std::wstring, UI_QELVespRoot*> mVespViews;
};

} // namespace qelmorrinvesp

#endif
