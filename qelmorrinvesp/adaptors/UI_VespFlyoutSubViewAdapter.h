#ifndef QELMORRINVESP_ADAPTORS_UI_VESPFLYOUTSUBVIEWADAPTER_H
#define QELMORRINVESP_ADAPTORS_UI_VESPFLYOUTSUBVIEWADAPTER_H

// "flyout_subview": a small arrow button that opens a popup showing a nested layout; it
// binds no cell of its own.
//
// "vesp_source" names the resource that holds the nested layout text. It is a plain
// resource name (no folder separator, not "." or ".."); any other name fails the build
// and nothing is read. The name is looked up as a file in the view's resource folder,
// else asked of the view's resource provider; a view without a resource folder searches
// no folder and asks the provider alone. The nested view shares the enclosing view's
// sheets (its cells are the enclosing view's cells) and lives until this adapter is
// destroyed with its view. "standalone" (default false) chooses the button's standalone
// look.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/controls/UI_FlyoutSubView.h>

#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <boost/intrusive_ptr.hpp>

#include <string>

namespace qelmorrinvesp {

class UI_QELVespRoot;

/// Whether the name is a plain resource name: not empty, no "/" or "\\", no drive or
/// stream marker ":", and not "." or "..".
QELMORRINVESP_API bool IsPlainResourceName(const std::string& name);

class QELMORRINVESP_API UI_VespFlyoutSubViewAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespFlyoutSubViewAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                                const WidgetNode& parent, const FactoryToken& token);
    /// Releases the nested view from the manager, then the button.
    ~UI_VespFlyoutSubViewAdapter() override;

    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    const boost::intrusive_ptr<controls::UI_FlyoutSubView>& GetSubView() const { return mSubView; }
    UI_QELVespRoot* GetNestedRoot() const { return mNestedRoot; }

private:
    boost::intrusive_ptr<controls::UI_FlyoutSubView> mSubView;
    UI_QELVespRoot* mNestedRoot = nullptr;
    boost::intrusive_ptr<qelui::ui::UI_Node> mContentNode;
};

/// The widget factory of "flyout_subview".
QELMORRINVESP_API WidgetNode CreateFlyoutSubViewAdapter(const brantel::name_t& keyword,
                                                        const brantel::dictionary_t& parameters,
                                                        const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
