#ifndef BRIDGE_TEST_BINDING_FIXTURE_HPP
#define BRIDGE_TEST_BINDING_FIXTURE_HPP

// Views whose widgets are bound to cells the way the per-widget factories bind them. The
// host's factory answers a few keywords with bound adapters, one per value type, and binds
// each with the keys "bind", "bind_view" and "bind_controller"; every other keyword goes to
// the recording adapters of the view fixture.
//
//   keyword   the adapter shows and edits
//   checkbox  any value (unchanged)
//   number    doubles
//   text      std::string
//   curve     dictionaries
//   lock      button values
//   scroll    pairs of floats
//
// A bound adapter logs, in one log for all of them, "<identifier> <event>": "enable true",
// "enable false", "monitor", "display", "edit" and "edited" around a user edit, "deleted".
// "commit: v" makes an adapter of any values write v through its setter while it is
// deleted, as a text field that commits when it goes away.

#include "error_recorder.hpp"
#include "view_fixture.hpp"

#include <qelmorrinvesp/UI_ControlFactoryBinding.h>
#include <qelmorrinvesp/UI_VespValueTypes.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <qelcore/config/Error.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bridge_test {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;

inline any_regular_t Num(double x) { return any_regular_t(x); }

struct BindingLog {
    std::vector<std::string> events;
    std::map<std::wstring, class BoundAdapterBase*> live;
    // The events of one adapter, without its identifier.
    std::vector<std::string> Of(const std::string& identifier) const;
    void Add(const std::wstring& identifier, const std::string& event);
};

class BoundAdapterBase : public qelmorrinvesp::UI_QELClientWidgetVespAdapter {
public:
    BoundAdapterBase(BindingLog& log, const brantel::dictionary_t& parameters, const qelmorrinvesp::WidgetNode& parent,
                     const qelmorrinvesp::FactoryToken& token);
    ~BoundAdapterBase() override;

    virtual void Bind(const brantel::dictionary_t& parameters, const qelmorrinvesp::FactoryToken& token) = 0;

    NodeP GetContainer() override { return control_; }
    bool GetIsContainer() const override { return false; }

    std::vector<brantel::any_regular_t> shown;   // every value displayed, as regular values
    brantel::any_regular_t showing;              // what the control shows: the last value displayed or edited
    std::vector<bool> enabled;                   // every enabled state received
    bool hasSetter = false;

protected:
    void Log(const std::string& event) { log_.Add(GetIdentifier(), event); }

    BindingLog& log_;
    boost::intrusive_ptr<qelui::controls::UI_ControlView> control_;
};

template <class V>
class BoundAdapter : public BoundAdapterBase {
public:
    BoundAdapter(BindingLog& log, const brantel::dictionary_t& parameters, const qelmorrinvesp::WidgetNode& parent,
                 const qelmorrinvesp::FactoryToken& token)
        : BoundAdapterBase(log, parameters, parent, token) {
        if constexpr (std::is_same_v<V, brantel::any_regular_t>)
            commit_ = brantel::get_value(parameters, brantel::static_name_t("commit"), commitValue_);
    }
    ~BoundAdapter() override {
        if constexpr (std::is_same_v<V, brantel::any_regular_t>)
            if (commit_ && setter_) setter_(commitValue_);
    }

    void Bind(const brantel::dictionary_t& parameters, const qelmorrinvesp::FactoryToken& token) override {
        qelmorrinvesp::attach_view_and_controller(*this, parameters, token, brantel::static_name_t("bind"),
                                                  brantel::static_name_t("bind_view"),
                                                  brantel::static_name_t("bind_controller"));
    }

    void display(const V& value) {
        Log("display");
        shown.push_back(brantel::controller_value<V>::to_regular(value));
        showing = shown.back();
    }
    void enable(bool on) {
        Log(on ? "enable true" : "enable false");
        enabled.push_back(on);
    }
    void monitor(const std::function<void(const V&)>& setter) {
        Log("monitor");
        setter_ = setter;
        hasSetter = static_cast<bool>(setter);
    }
    // What the control does when the user changes it: it shows the new value and tells
    // its setter.
    void Edit(const V& value) {
        Log("edit");
        showing = brantel::controller_value<V>::to_regular(value);
        setter_(value);
        Log("edited");
    }
    // The same from a control whose adapter the edit may delete: nothing of the adapter is
    // touched once the setter has been called.
    void EditAndForget(const V& value) { setter_(value); }

private:
    std::function<void(const V&)> setter_;
    bool commit_ = false;
    brantel::any_regular_t commitValue_;
};

class BindingFixture : public ViewFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    template <class V>
    BoundAdapter<V>& Bound(const std::wstring& identifier) {
        return dynamic_cast<BoundAdapter<V>&>(*log.live.at(identifier));
    }
    qelmorrinvesp::UI_VespViewHolder& Holder() { return *Manager().GetViewHolder(L"view"); }
    brantel::sheet_t& LayoutSheet() { return *Holder().GetLayoutSheet(); }
    // Logs "root" the next time the root behaviour runs.
    void WatchRoot();
    // A model cell's value.
    brantel::any_regular_t Model(const char* cell) { return model->get(brantel::name_t(cell)); }

    BindingLog log;
    RecordingErrorManager errors;
};

} // namespace bridge_test

#endif
