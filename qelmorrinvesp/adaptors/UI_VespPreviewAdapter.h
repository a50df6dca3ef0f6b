#ifndef QELMORRINVESP_ADAPTORS_UI_VESPPREVIEWADAPTER_H
#define QELMORRINVESP_ADAPTORS_UI_VESPPREVIEWADAPTER_H

// "preview": a picture the host renders. Every interactive change of the control (resize,
// zoom, pan) writes the preview's state, with its identifier and the address of the blit
// entry, into the "bind_controller" cell; the "bind_view" cell's value goes to the control,
// which hands it to the host's colour management with the surface's screen rectangle.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/controls/UI_Preview.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <boost/intrusive_ptr.hpp>

#include <functional>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespPreviewAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespPreviewAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                          const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespPreviewAdapter() override;

    /// The value goes to the control, whatever its type; with "color_managed" false an
    /// assertion and nothing shown.
    void display(const brantel::any_regular_t& value);
    /// Keeps the setter and publishes on every interactive change of the control.
    void monitor(const std::function<void(const brantel::any_regular_t&)>& setter);
    void enable(bool) {}
    /// At least 250 by 275, else the element's minimum size.
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    /// Writes the state dictionary to the controller cell (not while a write runs).
    void PublishState();
    /// The control's interactive changes: each publishes.
    void ChangeNotifier(qelui::ui::Message*) { PublishState(); }

    const boost::intrusive_ptr<controls::UI_Preview>& GetPreview() const { return mPreview; }

private:
    boost::intrusive_ptr<controls::UI_Preview> mPreview;
    std::function<void(const brantel::any_regular_t&)> mSetter;
    bool mPublishing = false;
    bool mColorManaged = true;
};

/// The widget factory of "preview".
QELMORRINVESP_API WidgetNode CreatePreviewAdapter(const brantel::name_t& keyword,
                                                  const brantel::dictionary_t& parameters, const WidgetNode& parent,
                                                  const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
