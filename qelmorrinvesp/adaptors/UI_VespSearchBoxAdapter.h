#ifndef QELMORRINVESP_ADAPTORS_UI_VESPSEARCHBOXADAPTER_H
#define QELMORRINVESP_ADAPTORS_UI_VESPSEARCHBOXADAPTER_H

// "search_box": a search field with a clear button, an initial text ("value", UTF-8), a
// localized "placeholder" and the toolkit's recommended size for "is_quiet" and
// "component_size" unless "width" or "height" say otherwise. What the user types stays in
// the field: its cells drive the enabled state alone.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_SearchBox.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespSearchBoxAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespSearchBoxAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                            const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespSearchBoxAdapter() override;

    void display(const brantel::any_regular_t&) {}
    void monitor(const std::function<void(const brantel::any_regular_t&)>&) {}
    void enable(bool enabled) { mSearchBox->UI_SetEnabled(enabled); }
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    boost::intrusive_ptr<qelui::controls::UI_SearchBox> mSearchBox;
};

/// The widget factory of "search_box".
QELMORRINVESP_API WidgetNode CreateSearchBoxAdapter(const brantel::name_t& keyword,
                                                    const brantel::dictionary_t& parameters, const WidgetNode& parent,
                                                    const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
