#ifndef BRIDGE_TEST_DIALOG_FIXTURE_HPP
#define BRIDGE_TEST_DIALOG_FIXTURE_HPP

// Views whose root elements are dialogs and sub-views, with two host widgets besides the
// recording ones of the view fixture:
//
//     button(identifier: 'okButton', name: 'OK', action: @ok)   a toolkit button; a click
//                                                              hands the action to the view's
//                                                              action handler
//     hotkey(keys: [13])                                       a key handler under the
//                                                              enclosing dialog's that consumes
//                                                              the listed key codes
//
// Every other keyword of `BuiltIn()` goes to the built-in table, anything else to the
// recording adapters. `InstallHostWidgets` lets views built without a facade of the test
// (those of handle_dialog and the optional dialog) reach the host widgets too.

#include "view_fixture.hpp"

#include <qelmorrinvesp/Keyboard.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_QELClientWidgetVespAdapter.h>
#include <qelmorrinvesp/UI_VespDialog.h>
#include <qelmorrinvesp/UI_VespValueTypes.h>

#include <brantel/dictionary.hpp>

#include <qelui/controls/UI_Buttons.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dialog_test {

class HostButton;

struct HostLog {
    std::vector<brantel::dictionary_t> buttons;    // the parameters of every button built, in order
    std::map<std::wstring, HostButton*> live;      // the buttons alive, by identifier
    std::vector<std::pair<int, bool>> keysOffered; // (code, pressed) offered to hotkeys
    bool systemButtons = false;                    // "button" built by the keyword table instead
};

class HostButton : public qelmorrinvesp::UI_QELClientWidgetVespAdapter {
public:
    HostButton(HostLog& log, const brantel::dictionary_t& parameters, const qelmorrinvesp::WidgetNode& parent,
               const qelmorrinvesp::FactoryToken& token);
    ~HostButton() override;

    void measure(brantel::extents_t& extents) override;
    void place(const brantel::place_data_t& place) override;
    NodeP GetContainer() override { return button_; }
    bool GetIsContainer() const override { return false; }

    std::wstring Name() const { return mDynamicName; }
    qelui::controls::UI_Button& Button() { return *button_; }
    int clicks = 0;

private:
    void Clicked(qelui::ui::Message*);

    HostLog& log_;
    boost::intrusive_ptr<qelui::controls::UI_Button> button_;
    qelmorrinvesp::ActionHandler handler_;
    brantel::name_t action_;
    int minWidth_ = 0;
    int minHeight_ = 0;
};

// The node's rectangle as (left, top, width, height).
std::vector<float> RectOf(const qelui::ui::UI_Node& node);

// The host factory: "button" and "hotkey" as above, the built-in keywords to the table,
// every other keyword to the view fixture's recording adapters.
qelmorrinvesp::ClientWidgetAdapterFactory HostFactory(HostLog& log, bridge_test::ViewRecorder& recorder);

class DialogFixture : public bridge_test::ViewFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds like ViewFixture::Build, with the host factory; the fixture keeps the root.
    qelmorrinvesp::UI_QELVespRoot* BuildWith(const std::string& sheetText, const std::string& layoutText,
                                             const std::wstring& identifier = L"view");
    // Views built by the manager's default factory (no facade of the test) reach the host widgets.
    void InstallHostWidgets();

    // The dialog of a built view, or null.
    qelmorrinvesp::UI_VespDialog* Dialog(const std::wstring& view = L"view");
    // Live dialog nodes of the system.
    static std::size_t LiveDialogs();

    HostLog hosts;

private:
    std::vector<std::unique_ptr<qelmorrinvesp::UI_QELVespRoot>> roots_;
};

} // namespace dialog_test

#endif
