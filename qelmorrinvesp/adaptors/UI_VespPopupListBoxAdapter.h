#ifndef QELMORRINVESP_ADAPTORS_UI_VESPPOPUPLISTBOXADAPTER_H
#define QELMORRINVESP_ADAPTORS_UI_VESPPOPUPLISTBOXADAPTER_H

// "popup_listbox": a popup that opens a list of a given size ("popupListBoxWidth", default
// 40; "popupListBoxHeight", default 210). Its entries come from "popup_item" children; it
// shows no cell value and writes none: a bound cell only enables and disables it. The
// label is the "name" text. It measures as the toolkit recommends for its entries, icon
// column and content offset, at least the element's width and its frame's height.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_PopupListBox.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespPopupListBoxAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespPopupListBoxAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                               const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespPopupListBoxAdapter() override;

    void display(const brantel::any_regular_t&) {}
    void monitor(const std::function<void(const brantel::any_regular_t&)>&) {}
    void enable(bool enabled);
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    const boost::intrusive_ptr<qelui::controls::UI_PopupListBox>& GetPopup() const { return mPopup; }

private:
    boost::intrusive_ptr<qelui::controls::UI_PopupListBox> mPopup;
};

/// The widget factory of "popup_listbox".
QELMORRINVESP_API WidgetNode CreatePopupListBoxAdapter(const brantel::name_t& keyword,
                                                       const brantel::dictionary_t& parameters,
                                                       const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
