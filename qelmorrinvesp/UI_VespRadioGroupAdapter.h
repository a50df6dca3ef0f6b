#ifndef QELMORRINVESP_UI_VESPRADIOGROUPADAPTER_H
#define QELMORRINVESP_UI_VESPRADIOGROUPADAPTER_H

// "radiogroup": the toolkit's radio group around its nested elements, laid out in a
// column; the radio buttons inside join it and become exclusive.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/FactoryToken.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_RadioGroup.h>

#include <boost/intrusive_ptr.hpp>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespRadioGroupAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespRadioGroupAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                             const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespRadioGroupAdapter() override;

    /// The given "width" and "height" (the children add theirs) and the frames; never the
    /// rectangle it was last placed at, so that a view laid out again can shrink.
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    boost::intrusive_ptr<qelui::controls::UI_RadioGroup> mRadioGroup;
    std::int32_t mLeftFrame = 0;
    std::int32_t mRightFrame = 0;
    std::int32_t mTopFrame = 0;
    std::int32_t mBottomFrame = 0;
};

QELMORRINVESP_API WidgetNode CreateRadioGroupAdapter(const brantel::name_t& keyword,
                                                     const brantel::dictionary_t& parameters,
                                                     const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
