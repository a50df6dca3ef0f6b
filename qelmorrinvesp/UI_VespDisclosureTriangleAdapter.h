#ifndef QELMORRINVESP_UI_VESPDISCLOSURETRIANGLEADAPTER_H
#define QELMORRINVESP_UI_VESPDISCLOSURETRIANGLEADAPTER_H

// "reveal": a disclosure triangle with the element's name beside it, open while its cell
// holds "value_on". Opening writes "value_on", closing "value_off" (false by default), so
// that a cell meant to hold a boolean keeps holding one.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/FactoryToken.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_DisclosureTriangleButton.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespDisclosureTriangleAdapter : public UI_VespNodeAdapterBase {
public:
    using Setter = std::function<void(const brantel::any_regular_t&)>;

    UI_VespDisclosureTriangleAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                                     const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespDisclosureTriangleAdapter() override;

    void display(const brantel::any_regular_t& value);
    void enable(bool enabled);
    void monitor(const Setter& setter) { mSetter = setter; }
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);
    void ChangeNotifier(qelui::ui::Message* message);

    brantel::any_regular_t mValue;
    brantel::any_regular_t mValueOn;
    brantel::any_regular_t mValueOff;
    Setter mSetter;
    boost::intrusive_ptr<qelui::controls::UI_DisclosureTriangleButton> mDisclosureTri;
};

QELMORRINVESP_API WidgetNode CreateDisclosureTriangleAdapter(const brantel::name_t& keyword,
                                                             const brantel::dictionary_t& parameters,
                                                             const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
