#ifndef QELMORRINVESP_UI_QELCLIENTWIDGETVESPADAPTER_H
#define QELMORRINVESP_UI_QELCLIENTWIDGETVESPADAPTER_H

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/Modifiers.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/extents.hpp>

namespace qelmorrinvesp {

class UI_QELVespRoot;

/// The base of the adapters a host supplies through its client-widget adapter factory, for
/// widgets the built-in tables do not know. The host's class measures and places its widget,
/// names the node it lives in and, for the root element of a view, offers the view's root.
class QELMORRINVESP_API UI_QELClientWidgetVespAdapter : public UI_VespNodeAdapterBase {
public:
    UI_QELClientWidgetVespAdapter(const brantel::dictionary_t& parameters, const WidgetNode& parent,
                                  const FactoryToken& token);
    ~UI_QELClientWidgetVespAdapter() override;

    virtual void measure(brantel::extents_t& extents);
    virtual void place(const brantel::place_data_t& place);
    /// The toolkit node that stands for the widget; null in this class.
    virtual NodeP GetContainer();
    /// The root the adapter offers to its view; null in this class.
    virtual UI_QELVespRoot* GetQELVespRoot();
    virtual bool GetIsContainer() const { return true; }

    const brantel::name_t& GetElementName() const { return mElementName; }
    void SetElementName(const brantel::name_t& name) { mElementName = name; }
    const std::wstring& GetName() const { return mDynamicName; }
    const qelui::glyphon::SupplierInterface* GetDrawSupplier() const { return mDrawSupplier; }

    bool handle_key(int, bool, brantel::modifiers_t) { return false; }
    /// The address of the container node, without keeping it alive.
    brantel::any_regular_t underlying_handler();

private:
    brantel::name_t mElementName;
};

} // namespace qelmorrinvesp

#endif
