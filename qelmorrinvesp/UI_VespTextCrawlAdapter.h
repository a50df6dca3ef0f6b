#ifndef QELMORRINVESP_UI_VESPTEXTCRAWLADAPTER_H
#define QELMORRINVESP_UI_VESPTEXTCRAWLADAPTER_H

// "qel_text_crawl": a text scrolling through a frame of "width" by "height", set once from
// the element's parameters; it binds no cell. The text is shown as given (not localized).

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_TextCrawl.h>

#include <boost/intrusive_ptr.hpp>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespTextCrawlAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespTextCrawlAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                            const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespTextCrawlAdapter() override;

    /// The element's frame: "width" by "height" (the crawl does not size itself to its text).
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    const boost::intrusive_ptr<qelui::controls::UI_TextCrawl>& GetTextCrawl() const { return mTextCrawl; }

private:
    boost::intrusive_ptr<qelui::controls::UI_TextCrawl> mTextCrawl;
};

/// The widget factory of "qel_text_crawl".
QELMORRINVESP_API WidgetNode CreateTextCrawlAdapter(const brantel::name_t& keyword,
                                                    const brantel::dictionary_t& parameters, const WidgetNode& parent,
                                                    const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
