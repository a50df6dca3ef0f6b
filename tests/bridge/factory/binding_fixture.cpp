/*
 * Replaces the client widget factory with one that answers a few keywords with adapters bound to
 * cells and hands other keywords to the recording factory. An adapter enters itself in the log's
 * live map while it is constructed and leaves it when it is deleted, so a test can look it up by
 * identifier in between. Events of all bound adapters share one list, which preserves their order
 * across widgets. SetUp needs the base fixture up first, and TearDown runs in the reverse order.
 */
#include "binding_fixture.hpp"

#include <qelcore/string/Conversions.h>

#include <sstream>
#include <stdexcept>

namespace bridge_test {

using namespace qelmorrinvesp;

std::vector<std::string> BindingLog::Of(const std::string& identifier) const {
    std::vector<std::string> mine;
    // The trailing space keeps identifiers apart: asking for "w" turns "w display" into "display"
    // but skips "w2 display".
    const std::string prefix = identifier + " ";
    for (const std::string& event : events)
        if (event.compare(0, prefix.size(), prefix) == 0) mine.push_back(event.substr(prefix.size()));
    return mine;
}

void BindingLog::Add(const std::wstring& identifier, const std::string& event) {
    events.push_back(qelcore::string::UTF16to8(identifier) + " " + event);
}

BoundAdapterBase::BoundAdapterBase(BindingLog& log, const brantel::dictionary_t& parameters, const WidgetNode& parent,
                                   const FactoryToken& token)
    : UI_QELClientWidgetVespAdapter(parameters, parent, token), log_(log),
      control_(new qelui::controls::UI_ControlView()) {
    control_->UI_SetNodeID(qelcore::string::UTF16to8(GetIdentifier()));
    AddToParent(parent, control_, token);
    // Identifiers must be unique among living adapters: a second one replaces the first here, and
    // deleting either erases the entry.
    log_.live[GetIdentifier()] = this;
}

// Runs after the derived destructor, so a value committed there is written before "deleted" is
// logged.
BoundAdapterBase::~BoundAdapterBase() {
    Log("deleted");
    log_.live.erase(GetIdentifier());
}

namespace {

using Maker = BoundAdapterBase* (*)(BindingLog&, const brantel::dictionary_t&, const WidgetNode&, const FactoryToken&);

template <class V>
BoundAdapterBase* make(BindingLog& log, const brantel::dictionary_t& parameters, const WidgetNode& parent,
                       const FactoryToken& token) {
    return new BoundAdapter<V>(log, parameters, parent, token);
}

const std::map<std::string, Maker> bound_keywords = {
    {"checkbox", make<brantel::any_regular_t>}, {"number", make<double>},
    {"text", make<std::string>},                {"curve", make<brantel::dictionary_t>},
    {"lock", make<ButtonValue>},                {"scroll", make<FloatPair>},
};

} // namespace

void BindingFixture::SetUp() {
    ViewFixture::SetUp();
    qelcore::config::ErrorManager::Set(&errors);
    ClientWidgetAdapterFactory recording = recorder.Factory();
    Facade().SetClientWidgetAdpaterFactory(
        [this, recording](const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                          const WidgetNode& parent, const FactoryToken& token) -> UI_QELClientWidgetVespAdapter* {
            auto found = bound_keywords.find(keyword.c_str());
            if (found == bound_keywords.end()) return recording(keyword, parameters, parent, token);
            BoundAdapterBase* adapter = found->second(log, parameters, parent, token);
            // Owned by the view from here on, so a failed binding leaves nothing behind.
            token.mViewHolder.InsertAdapter(adapter);
            // Bind is virtual and calls back into the derived adapter, so it has to wait until
            // construction is complete.
            adapter->Bind(parameters, token);
            return adapter;
        });
}

void BindingFixture::TearDown() {
    ViewFixture::TearDown();
    qelcore::config::ErrorManager::Set(nullptr);
}

void BindingFixture::WatchRoot() {
    Holder().GetVisibleChangeQueue().hide_queue().insert([this] { log.events.push_back("root"); });
}

} // namespace bridge_test
