#ifndef QELMORRINVESP_ADAPTORS_UI_VESPARRANGEMENTADAPTER_H
#define QELMORRINVESP_ADAPTORS_UI_VESPARRANGEMENTADAPTER_H

// "arrangement": a sub-view that arranges its children itself (rows, columns, wrapping),
// with its own spacing, margins, alignment and separators. The layout asks it for the size
// its children need and frames it where it goes; it shows no value and writes no cell, and a
// bound cell's enabled state enables it.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_ArrangementView.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespArrangementAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespArrangementAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                              const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespArrangementAdapter() override;

    void display(const brantel::any_regular_t&) {}
    void monitor(const std::function<void(const brantel::any_regular_t&)>&) {}
    void enable(bool enabled);
    /// Switches arranging on and answers the size the children need, rounded up.
    void measure(brantel::extents_t& extents);
    /// Frames the view where the layout put it, then lets it arrange its children there.
    void place(const brantel::place_data_t& place);

    const boost::intrusive_ptr<qelui::ui::UI_ArrangementView>& GetArrangementView() const { return mArrangementView; }

private:
    boost::intrusive_ptr<qelui::ui::UI_ArrangementView> mArrangementView;
};

/// The widget factory of "arrangement".
QELMORRINVESP_API WidgetNode CreateArrangementAdapter(const brantel::name_t& keyword,
                                                      const brantel::dictionary_t& parameters,
                                                      const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
