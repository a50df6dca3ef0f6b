#ifndef QELMORRINVESP_UI_VESPCLICKVIEWADAPTER_H
#define QELMORRINVESP_UI_VESPCLICKVIEWADAPTER_H

// "button_view": a clickable area holding other elements in a row. A click fires the
// element's "value" as a button does: it sets the "bind_output" cell, or hands the host's
// action handler the "action" with the value (with a "bind" cell: the value, the cell's
// contributing inputs and the layout's state). With a "bind" cell the area is enabled while
// no input of that cell feeds a violated invariant.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/FactoryToken.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <qelmorrinvesp/controls/UI_ClickView.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <boost/intrusive_ptr.hpp>

#include <functional>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespClickViewAdapter : public UI_VespNodeAdapterBase {
public:
    using Action = std::function<void(const brantel::any_regular_t&, const brantel::dictionary_t&)>;

    UI_VespClickViewAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                            const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespClickViewAdapter() override;

    /// Nothing: the area's extents come from its children.
    virtual void measure(brantel::extents_t&) {}

    /// Keeps the contributing inputs a click passes on.
    void SetValue(const brantel::dictionary_t& contributing) { mContributing = contributing; }
    void enable(bool enabled);
    void place(const brantel::place_data_t& place);
    /// A click: the action with the value and the contributing inputs, when there is one.
    void ChangeNotifier(qelui::ui::Message* message);

    Action mAction;
    boost::intrusive_ptr<qelui::controls::UI_ClickView> mButton;
    brantel::any_regular_t mClickValue;
    brantel::dictionary_t mContributing;
};

QELMORRINVESP_API WidgetNode CreateClickViewAdapter(const brantel::name_t& keyword,
                                                    const brantel::dictionary_t& parameters,
                                                    const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
