#ifndef QELMORRINVESP_ADAPTORS_UI_VESPFLYOUTMENUADAPTER_H
#define QELMORRINVESP_ADAPTORS_UI_VESPFLYOUTMENUADAPTER_H

// "flyout_menu": a small picture button that opens a menu of items; it binds no cell of
// its own.
//
// "items" is an array of item dictionaries (handed over once) or the name of a model-sheet
// cell holding one (every new value is handed over). "disabled_items" is an array of item
// values, or the name of a cell holding one: looked up in the model sheet (an output),
// else in the layout sheet (input and output), else ignored. What a chosen item does is
// the button's work (qelmorrinvesp/controls/UI_FlyoutMenu.h). With "image" the button
// shows the picture and takes its size; else it is 17 × 11.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/controls/UI_FlyoutMenu.h>

#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespFlyoutMenuAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespFlyoutMenuAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                             const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespFlyoutMenuAdapter() override;

    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    const boost::intrusive_ptr<controls::UI_FlyoutMenu>& GetFlyoutMenu() const { return mFlyoutMenu; }

private:
    boost::intrusive_ptr<controls::UI_FlyoutMenu> mFlyoutMenu;
    std::int32_t mPreferredWidth = 17;
    std::int32_t mPreferredHeight = 11;
};

/// The widget factory of "flyout_menu".
QELMORRINVESP_API WidgetNode CreateFlyoutMenuAdapter(const brantel::name_t& keyword,
                                                     const brantel::dictionary_t& parameters,
                                                     const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
