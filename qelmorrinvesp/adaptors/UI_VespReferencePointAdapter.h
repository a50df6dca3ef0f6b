#ifndef QELMORRINVESP_ADAPTORS_UI_VESPREFERENCEPOINTADAPTER_H
#define QELMORRINVESP_ADAPTORS_UI_VESPREFERENCEPOINTADAPTER_H

// "ref_point": the 3 x 3 anchor picker bound to a cell holding the anchor's name
// (top_left, top_middle, top_right, middle_left, center, middle_right, bottom_left,
// bottom_middle, bottom_right). A click on a square writes its name, every click; a cell
// value that is none of the names selects no square. The picker is 24 x 24, whatever the
// layout gives, and has no label.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/controls/UI_ReferencePoint.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <boost/intrusive_ptr.hpp>

#include <functional>
#include <vector>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespReferencePointAdapter : public UI_VespNodeAdapterBase {
public:
    using Setter = std::function<void(const brantel::any_regular_t&)>;

    UI_VespReferencePointAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                                 const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespReferencePointAdapter() override;

    /// Writes the name of the selected square; a report with no square selected writes nothing.
    void ChangeNotifier(qelui::ui::Message* message);
    void display(const brantel::any_regular_t& value);
    void monitor(const Setter& setter) { mSetter = setter; }
    void enable(bool enabled);
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    boost::intrusive_ptr<qelui::controls::UI_ReferencePoint> mReferencePoint;
    Setter mSetter;
    brantel::any_regular_t mLastValue;
    std::vector<brantel::any_regular_t> mAnchorNames;
};

/// The widget factory of "ref_point".
QELMORRINVESP_API WidgetNode CreateReferencePointAdapter(const brantel::name_t& keyword,
                                                         const brantel::dictionary_t& parameters,
                                                         const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
