/*
 * Links one toolkit scroll bar to its cell in both directions: display receives the cell's pair,
 * while ChangeNotifier receives the toolkit's message and the setter stored by monitor carries a
 * pair back out.
 */
#ifndef QELMORRINVESP_UI_VESPSCROLLBARADAPTER_H
#define QELMORRINVESP_UI_VESPSCROLLBARADAPTER_H

// "qel_scroll_bar" and "spin_button": a scroll bar bound to a cell holding a pair of floats.
// Every user scroll writes the pair, also when it did not change.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/UI_VespValueTypes.h>

#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_ScrollBar.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespScrollBarAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespScrollBarAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                            const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespScrollBarAdapter() override;

    void display(const FloatPair& value);
    void enable(bool enabled);
    // Holds a single setter: a second call replaces the first, and an empty function is stored
    // unchecked.
    void monitor(const std::function<void(const FloatPair&)>& setter) { mSetter = setter; }
    void ChangeNotifier(qelui::ui::Message* message);
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    // Hands out a reference to the member itself, so a caller that may outlive the adapter must
    // copy the pointer.
    const boost::intrusive_ptr<qelui::controls::UI_ScrollBar>& GetScrollBar() const { return mScrollBar; }

private:
    // Starts as a pair of zeros, which cannot be told apart from a cell that really holds {0, 0}.
    FloatPair mValue{0, 0};
    // Empty until monitor is called; invoking it then would raise std::bad_function_call.
    std::function<void(const FloatPair&)> mSetter;
    boost::intrusive_ptr<qelui::controls::UI_ScrollBar> mScrollBar;
};

QELMORRINVESP_API WidgetNode CreateScrollBarAdapter(const brantel::name_t& keyword,
                                                    const brantel::dictionary_t& parameters,
                                                    const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
