#ifndef BRIDGE_TEST_ADAPTER_FIXTURE_HPP
#define BRIDGE_TEST_ADAPTER_FIXTURE_HPP

// Views whose built-in elements are made by the module's own adapters, drawn with the
// headless drawing supplier; every other keyword is a recording host adapter.

#include "view_fixture.hpp"

#include <qelmorrinvesp/UI_VespNodeAdapters.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <qelui/glyphon/Glyphon.h>
#include <qelui/utility/ResourceManager.h>

#include <memory>
#include <string>

namespace bridge_test {

class AdapterView : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        recorder.builtIn.insert({"checkbox", "static_text", "placeholder", "separator", "guide_consumer"});
    }

    // The control registered under the identifier, as its class.
    template <class T>
    T& Get(const std::wstring& identifier) {
        auto node = Control(identifier);
        if (!node) throw std::logic_error("no control " + std::string(identifier.begin(), identifier.end()));
        return dynamic_cast<T&>(*node);
    }

    // An adapter without a control of its own (what the base does is all there is), made
    // with the resource manager a build hands on.
    qelmorrinvesp::UI_VespNodeAdapterBase& Bare(const std::string& parameterText,
                                                const qelui::utility::ResourceManager* resources = nullptr) {
        qelmorrinvesp::FactoryToken token = Token();
        token.mResourceManager = resources;
        auto* adapter = new qelmorrinvesp::UI_VespGuideConsumerAdapter(Parameters(parameterText), token);
        token.mViewHolder.InsertAdapter(adapter);
        return *adapter;
    }
};

} // namespace bridge_test

#endif
