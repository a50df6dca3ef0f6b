#ifndef QELMORRINVESP_UI_VESPACCORDIONSECTIONADAPTER_H
#define QELMORRINVESP_UI_VESPACCORDIONSECTIONADAPTER_H

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/FactoryToken.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/layout_attributes.hpp>
#include <brantel/name.hpp>

#include <qelcore/geom/Geometry.h>
#include <qelui/controls/UI_AccordionSection.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>
#include <string>

namespace qelmorrinvesp {

/// "accordion_section": one section of an accordion, titled with "name" and open at first
/// with "open". Its children are its content: the layout gives them their room, and the
/// room the section is placed in is the content size the accordion asks for. A bound cell
/// (a text) is kept, shown nowhere; its enabled state enables the section.
class QELMORRINVESP_API UI_VespAccordionSectionAdapter : public UI_VespNodeAdapterBase {
public:
    using Setter = std::function<void(const brantel::any_regular_t&)>;

    UI_VespAccordionSectionAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                                   const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespAccordionSectionAdapter() override;

    /// Keeps the text; a value that is not a string raises brantel::bad_cast.
    void display(const brantel::any_regular_t& value);
    void enable(bool enabled);
    void monitor(const Setter& setter) { mSetter = setter; }
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    std::string mText;
    Setter mSetter;
    boost::intrusive_ptr<qelui::controls::UI_AccordionSection> mAccordionSection;
    qelcore::geom::PointT<float> mContentSize{0, 0};
};

/// The layout attributes the accordion and its sections start from: the engine's defaults,
/// their children in a column inside their own control.
QELMORRINVESP_API brantel::layout_attributes_t MakeAccordionLayoutAttributes(UI_VespNodeAdapterBase& adapter);

/// The factory of "accordion_section".
QELMORRINVESP_API WidgetNode CreateAccordionSectionAdapter(const brantel::name_t& keyword,
                                                           const brantel::dictionary_t& parameters,
                                                           const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
