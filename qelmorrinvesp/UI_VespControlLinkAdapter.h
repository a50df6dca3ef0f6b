#ifndef QELMORRINVESP_UI_VESPCONTROLLINKADAPTER_H
#define QELMORRINVESP_UI_VESPCONTROLLINKADAPTER_H

// "controllink": the bracket beside a column of "count" controls, with a link icon. It
// publishes one vertical guide per joined control, so that the row it stands in lines the
// guides up with the controls', and draws its ticks where the solved guides are. With
// "bind" the icon is a toggle: the cell holds "value_on" while linked, "value_off" when
// not. With "bind_view" alone it only shows the cell.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/FactoryToken.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <qelmorrinvesp/controls/UI_ControlLink.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <functional>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespControlLinkAdapter : public UI_VespNodeAdapterBase {
public:
    using Setter = std::function<void(const brantel::any_regular_t&)>;

    UI_VespControlLinkAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                              const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespControlLinkAdapter() override;

    void display(const brantel::any_regular_t& value);
    void enable(bool enabled);
    void monitor(const Setter& setter) { mSetter = setter; }
    /// Where it was placed, and with "count" of 2 or more the guides: 1, then its height
    /// for each further control.
    void measure(brantel::extents_t& extents);
    /// As high as the largest solved guide; the guides up to it become the bracket's.
    void place(const brantel::place_data_t& place);
    void ChangeNotifier(qelui::ui::Message* message);

    brantel::any_regular_t mValue;
    brantel::any_regular_t mValueOn;
    brantel::any_regular_t mValueOff;
    std::int32_t mCount = 0;
    Setter mSetter;
    boost::intrusive_ptr<controls::UI_ControlLink> mControlLink;
};

/// Binds "bind" as every widget does when it names a cell (the link then writes it, also
/// beside a "bind_view"); otherwise the header binding rule ("bind_view" as a view only).
QELMORRINVESP_API WidgetNode CreateControlLinkAdapter(const brantel::name_t& keyword,
                                                      const brantel::dictionary_t& parameters,
                                                      const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
