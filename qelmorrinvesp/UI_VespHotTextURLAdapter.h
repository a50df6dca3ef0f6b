#ifndef QELMORRINVESP_UI_VESPHOTTEXTURLADAPTER_H
#define QELMORRINVESP_UI_VESPHOTTEXTURLADAPTER_H

// "hot_text_url": a link that opens its "url" when clicked. It shows the element's name
// text, or the string of its cell; its tool tip always shows the address it opens. Only
// http and https addresses are accepted: any other "url" fails the build.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_HotText.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>
#include <string>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespHotTextURLAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespHotTextURLAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                             const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespHotTextURLAdapter() override;

    void display(const std::string& text);
    void enable(bool enabled);
    void monitor(const std::function<void(const std::string&)>& setter) { mSetter = setter; }
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    const boost::intrusive_ptr<qelui::controls::UI_HotTextURL>& GetControl() const { return mControl; }

private:
    std::string mLastText;
    std::function<void(const std::string&)> mSetter;
    boost::intrusive_ptr<qelui::controls::UI_HotTextURL> mControl;
};

/// Whether the address is one a link may open: an http or https URL with a host.
QELMORRINVESP_API bool IsOpenableURL(const std::string& url);

/// The widget factory of "hot_text_url".
QELMORRINVESP_API WidgetNode CreateHotTextURLAdapter(const brantel::name_t& keyword,
                                                     const brantel::dictionary_t& parameters,
                                                     const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
