#ifndef QELMORRINVESP_UI_VESPPANELVIEWADAPTER_H
#define QELMORRINVESP_UI_VESPPANELVIEWADAPTER_H

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/FactoryToken.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/UI_VespTabViewAdapter.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_TabView.h>

#include <boost/intrusive_ptr.hpp>

namespace qelmorrinvesp {

/// "panel_view": a page titled with "name". Below a panel container (however deep) the
/// nearest one owns it and shows it when picked; elsewhere it stands by itself, shown while
/// the bound cell equals "value" (false by default) and hidden otherwise.
class QELMORRINVESP_API UI_VespPanelViewAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespPanelViewAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                            const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespPanelViewAdapter() override;

    void display(const brantel::any_regular_t& value);
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    brantel::any_regular_t mValue{false};
    boost::intrusive_ptr<qelui::controls::UI_TabView> mTabView;
    bool mInPanelContainer = false;
    PageVisibilityProc mShowProc;
    PageVisibilityProc mHideProc;
};

/// The factory of "panel_view".
QELMORRINVESP_API WidgetNode CreatePanelViewAdapter(const brantel::name_t& keyword,
                                                    const brantel::dictionary_t& parameters,
                                                    const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
