#ifndef QELMORRINVESP_UI_VESPPOPUPWINDOWADAPTER_H
#define QELMORRINVESP_UI_VESPPOPUPWINDOWADAPTER_H

// "popup_window": a picture button that opens a popup holding a nested layout.
//
// "vesp_source" names the nested layout's resource, as for "flyout_subview": a plain
// resource name (anything else fails the build), looked up in the view's resource folder,
// else asked of its provider; a name that neither holds fails the build. Without it the
// popup holds an empty 40 × 40 view. The nested view shares the enclosing view's sheets and
// goes with this adapter. The bound cell chooses the picture: an image name (string or
// name) for the "normal" state, or a dictionary of state names to image names. It writes
// nothing. "show_border" and "show_popup_indicator" set the border, divider and arrow.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/controls/UI_PopupWindow.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <boost/intrusive_ptr.hpp>

#include <functional>

namespace qelmorrinvesp {

class UI_QELVespRoot;

class QELMORRINVESP_API UI_VespPopupWindowAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespPopupWindowAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                              const WidgetNode& parent, const FactoryToken& token);
    /// Releases the nested view from the manager, then the button.
    ~UI_VespPopupWindowAdapter() override;

    void display(const brantel::any_regular_t& value);
    void monitor(const std::function<void(const brantel::any_regular_t&)>&) {}
    void enable(bool enabled);
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    const boost::intrusive_ptr<controls::UI_PopupWindow>& GetPopup() const { return mPopup; }
    UI_QELVespRoot* GetNestedRoot() const { return mNestedRoot; }

private:
    boost::intrusive_ptr<qelui::ui::UI_Node> CreatePopupContent(const brantel::dictionary_t& parameters,
                                                                const FactoryToken& token);

    boost::intrusive_ptr<controls::UI_PopupWindow> mPopup;
    UI_QELVespRoot* mNestedRoot = nullptr;
};

/// The widget factory of "popup_window".
QELMORRINVESP_API WidgetNode CreatePopupWindowAdapter(const brantel::name_t& keyword,
                                                      const brantel::dictionary_t& parameters,
                                                      const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
