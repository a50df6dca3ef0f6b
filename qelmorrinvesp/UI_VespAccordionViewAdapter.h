#ifndef QELMORRINVESP_UI_VESPACCORDIONVIEWADAPTER_H
#define QELMORRINVESP_UI_VESPACCORDIONVIEWADAPTER_H

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/FactoryToken.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_AccordionView.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>
#include <string>

namespace qelmorrinvesp {

/// "accordion_view": the accordion whose children are its "accordion_section" elements.
/// It measures as the toolkit stacks its sections and is framed in the room it is given.
/// A bound cell (a text) is kept, shown nowhere; its enabled state enables the accordion
/// and with it every section.
class QELMORRINVESP_API UI_VespAccordionViewAdapter : public UI_VespNodeAdapterBase {
public:
    using Setter = std::function<void(const brantel::any_regular_t&)>;

    UI_VespAccordionViewAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                                const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespAccordionViewAdapter() override;

    /// Keeps the text; a value that is not a string raises brantel::bad_cast.
    void display(const brantel::any_regular_t& value);
    void enable(bool enabled);
    void monitor(const Setter& setter) { mSetter = setter; }
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    std::string mText;
    Setter mSetter;
    boost::intrusive_ptr<qelui::controls::UI_AccordionView> mAccordionView;
};

/// The factory of "accordion_view".
QELMORRINVESP_API WidgetNode CreateAccordionViewAdapter(const brantel::name_t& keyword,
                                                        const brantel::dictionary_t& parameters,
                                                        const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
