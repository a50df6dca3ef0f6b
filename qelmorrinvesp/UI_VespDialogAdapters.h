#ifndef QELMORRINVESP_UI_VESPDIALOGADAPTERS_H
#define QELMORRINVESP_UI_VESPDIALOGADAPTERS_H

// The adapters of the outermost elements of a layout: "dialog" makes the toolkit dialog the
// view lives in, "subview" and "subview_root" the panel. The first of them in a layout that
// finds the view without a root makes the view's root; later ones are plain containers.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/Modifiers.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespDialog.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/any_regular.hpp>
#include <brantel/extents.hpp>

#include <boost/intrusive_ptr.hpp>

namespace qelmorrinvesp {

/// "dialog": a UI_VespDialog (the host's node factory may supply it); the element's children
/// go into the dialog's content node, registered under the element's identifier. Measured
/// 100 × 50; placed no smaller, the dialog takes the placed size as its content size and is
/// positioned on the screen the first time that changes it. A key handler that consumes no
/// key and names the dialog.
class QELMORRINVESP_API UI_VespDialogAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespDialogAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                         const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespDialogAdapter() override;

    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    bool handle_key(int, bool, brantel::modifiers_t) { return false; }
    /// A pointer to the dialog.
    brantel::any_regular_t underlying_handler();

    const boost::intrusive_ptr<UI_VespDialog>& GetDialog() const { return mQelDialog; }

    static constexpr int kMinimumWidth = 100;
    static constexpr int kMinimumHeight = 50;

private:
    boost::intrusive_ptr<UI_VespDialog> mQelDialog;
    bool mPositioned = false;
};

/// "subview" and "subview_root": a UI_VespSubView (the host's node factory may supply it)
/// framed "width" × "height" (10 each when absent), outlined unless "show_border" is false,
/// put into the enclosing element's control. It measures its positive "width" and "height"
/// and is framed where it is placed.
class QELMORRINVESP_API UI_VespSubViewAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespSubViewAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                          const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespSubViewAdapter() override;

    NodeP GetControlAsNode() override { return mSubView; }

    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    const boost::intrusive_ptr<UI_VespSubView>& GetSubView() const { return mSubView; }

    static constexpr int kDefaultSize = 10;

private:
    boost::intrusive_ptr<UI_VespSubView> mSubView;
};

QELMORRINVESP_API WidgetNode CreateDialogAdapter(const brantel::name_t& keyword,
                                                 const brantel::dictionary_t& parameters, const WidgetNode& parent,
                                                 const FactoryToken& token);
QELMORRINVESP_API WidgetNode CreateSubViewAdapter(const brantel::name_t& keyword,
                                                  const brantel::dictionary_t& parameters, const WidgetNode& parent,
                                                  const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
