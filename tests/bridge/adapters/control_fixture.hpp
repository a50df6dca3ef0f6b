#ifndef BRIDGE_TEST_CONTROL_FIXTURE_HPP
#define BRIDGE_TEST_CONTROL_FIXTURE_HPP

// Views whose controls are the system's own: the keywords below are built by the keyword
// table; the root is the recording host surface. Every action the view sends and every run
// of the root behaviour is recorded.

#include "view_fixture.hpp"

#include <qelmorrinvesp/Behavior.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/any_regular.hpp>
#include <brantel/name.hpp>
#include <brantel/sheet.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace bridge_test {

class ControlFixture : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        recorder.builtIn.insert({"angle_picker", "button", "link_button"});
        Facade().SetActionHandler([this](brantel::name_t action, const brantel::any_regular_t& value) {
            actions.emplace_back(action.c_str(), value);
        });
    }
    void TearDown() override {
        if (rootVerb) rootBehavior->disconnect(*rootVerb);
        ViewFixture::TearDown();
    }
    // Builds the controls inside a surface "top".
    qelmorrinvesp::UI_QELVespRoot* BuildControls(const std::string& sheetText, const std::string& controls,
                                                 const std::string& layoutCells = "") {
        return Build(sheetText, "layout l { " + layoutCells + " view surface(identifier: 'top') { " + controls + " } }");
    }
    // Counts the runs of the root behaviour from now on (once a view is built).
    void CountRootRuns() {
        rootBehavior = &Manager().GetViewHolder(L"view")->GetRootBehavior();
        rootVerb = rootBehavior->insert([this] { ++rootRuns; });
    }
    brantel::sheet_t& LayoutSheet() { return *Manager().GetViewHolder(L"view")->GetLayoutSheet(); }
    brantel::any_regular_t Cell(const char* name) {
        brantel::any_regular_t value;
        auto connection = model->monitor_value(brantel::name_t(name), [&](const brantel::any_regular_t& v) { value = v; });
        connection.disconnect();
        return value;
    }
    void Set(const char* name, const brantel::any_regular_t& value) {
        model->set(brantel::name_t(name), value);
        model->update();
    }
    template <class T>
    T* Typed(const std::wstring& identifier) {
        return dynamic_cast<T*>(Control(identifier).get());
    }
    // The first child of that class in the container registered under the identifier (for
    // controls that are registered under no identifier of their own).
    template <class T>
    T& FirstChild(const std::wstring& container = L"top") {
        auto* parent = dynamic_cast<qelui::ui::UI_Container*>(Control(container).get());
        if (parent)
            for (auto it = parent->ChildBegin(); it != parent->ChildEnd(); ++it)
                if (auto* child = dynamic_cast<T*>(it->get())) return *child;
        throw std::logic_error("no such child");
    }

    std::vector<std::pair<std::string, brantel::any_regular_t>> actions;
    int rootRuns = 0;

private:
    brantel::behavior_t* rootBehavior = nullptr;
    std::optional<brantel::behavior_t::verb_token_t> rootVerb;
};

} // namespace bridge_test

#endif
