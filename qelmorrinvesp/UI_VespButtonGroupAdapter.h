#ifndef QELMORRINVESP_UI_VESPBUTTONGROUPADAPTER_H
#define QELMORRINVESP_UI_VESPBUTTONGROUPADAPTER_H

// "buttongroup": the toolkit's button group around its nested elements, laid out in a row.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/FactoryToken.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_ButtonGroup.h>

#include <boost/intrusive_ptr.hpp>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespButtonGroupAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespButtonGroupAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                              const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespButtonGroupAdapter() override;

    /// The given "width" and "height" (the children add theirs); never the rectangle it
    /// was last placed at.
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    boost::intrusive_ptr<qelui::controls::UI_ButtonGroup> mButtonGroup;
};

QELMORRINVESP_API WidgetNode CreateButtonGroupAdapter(const brantel::name_t& keyword,
                                                      const brantel::dictionary_t& parameters,
                                                      const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
