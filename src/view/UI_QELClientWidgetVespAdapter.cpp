/*
 * Gives client widgets an adapter with neutral answers: it takes no part in measuring or placing,
 * and has neither a container node nor a root.
 */
#include <qelmorrinvesp/UI_QELClientWidgetVespAdapter.h>

namespace qelmorrinvesp {

UI_QELClientWidgetVespAdapter::UI_QELClientWidgetVespAdapter(const brantel::dictionary_t& parameters,
                                                             const WidgetNode&, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {}

UI_QELClientWidgetVespAdapter::~UI_QELClientWidgetVespAdapter() = default;

void UI_QELClientWidgetVespAdapter::measure(brantel::extents_t&) {}

void UI_QELClientWidgetVespAdapter::place(const brantel::place_data_t&) {}

UI_VespNodeAdapterBase::NodeP UI_QELClientWidgetVespAdapter::GetContainer() { return NodeP(); }

UI_QELVespRoot* UI_QELClientWidgetVespAdapter::GetQELVespRoot() { return nullptr; }

brantel::any_regular_t UI_QELClientWidgetVespAdapter::underlying_handler() {
    // The handler holds a plain UI_Node pointer, which is null here and keeps no node alive. Its
    // type stays UI_Node* even when null, so a reader must cast to exactly that type.
    qelui::ui::UI_Node* address = GetContainer().get();
    return brantel::any_regular_t(address);
}

} // namespace qelmorrinvesp
