/*
 * Decides, keyword by keyword, who builds each element of a test view: a host button, a hotkey,
 * the built-in table or a recording adapter. HostFactory makes that choice, and the fixture
 * installs it on a facade before building, or as the manager's default for views built without
 * one. Buttons and key handlers report into one shared HostLog, which they reach by reference or
 * pointer, so the log must outlive every view. A click travels from the toolkit button through
 * Clicked to the view's action handler, while a key is logged and then consumed or passed on.
 */
#include "dialog_fixture.hpp"

#include <qelmorrinvesp/UI_QELVespRoot.h>
#include <qelmorrinvesp/UI_VespDialog.h>
#include <qelmorrinvesp/UI_VespManager.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/array.hpp>

#include <qelcore/string/Conversions.h>

#include <algorithm>
#include <set>
#include <sstream>

namespace dialog_test {

using namespace qelmorrinvesp;
using brantel::static_name_t;

namespace {

// HostFactory answers null for these words, and SetUp gives the recorder the same set. A keyword
// absent from both this set and the host widgets goes to a recording adapter.
const std::set<std::string> built_in = {"row",       "column",           "overlay",      "dialog",       "subview",
                                        "subview_root", "ok_row",         "cancel_row",   "ok_cancel_row",
                                        "ok_cancel_column", "layout_script", "checkbox",    "static_text"};

// Consumes the listed key codes; records every key it is offered.
struct consuming_handler_t {
    HostLog* log;
    std::vector<int> keys;
    qelui::ui::UI_Node* node;
    bool handle_key(int key, bool pressed, brantel::modifiers_t) {
        // Logged before the decision, so refused keys and releases appear too. With keys [13],
        // code 13 is consumed on press and on release, while 27 is logged and passed on.
        log->keysOffered.emplace_back(key, pressed);
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }
    brantel::any_regular_t underlying_handler() { return brantel::any_regular_t(static_cast<NodePointer>(node)); }
};

class HotKey : public UI_QELClientWidgetVespAdapter {
public:
    // The node is not added to the parent, unlike HostButton's; it gives the key handler a node to
    // name as its underlying one. If the key list stays empty, the handler consumes nothing but
    // still logs.
    HotKey(HostLog& log, const brantel::dictionary_t& parameters, const WidgetNode& parent, const FactoryToken& token)
        : UI_QELClientWidgetVespAdapter(parameters, parent, token), node_(new qelui::ui::UI_Node()) {
        consuming_handler_t handler{&log, {}, node_.get()};
        brantel::array_t keys;
        brantel::get_value(parameters, static_name_t("keys"), keys);
        for (const auto& key : keys) handler.keys.push_back(key.cast<int>());
        brantel::assemblage_t& cleanups = token.mViewHolder.GetAssemblage();
        auto* held = NewHolder<brantel::poly_key_handler_t>(cleanups, handler);
        const auto position = brantel::keyboard_t::get().insert_at(parent.mKeyboardPosition, *held);
        // Removal from the keyboard is tied to the view's cleanups, not to this adapter's
        // destructor. The position is captured by value because the local is gone by the time the
        // cleanup runs.
        cleanups.push_back([position] { brantel::keyboard_t::get().erase(position); });
    }
    NodeP GetContainer() override { return node_; }
    bool GetIsContainer() const override { return false; }

private:
    NodeP node_;
};

} // namespace

HostButton::HostButton(HostLog& log, const brantel::dictionary_t& parameters, const WidgetNode& parent,
                       const FactoryToken& token)
    : UI_QELClientWidgetVespAdapter(parameters, parent, token), log_(log),
      button_(new qelui::controls::UI_Button()), handler_(token.mActionHandler) {
    brantel::get_value(parameters, static_name_t("action"), action_);
    brantel::get_value(parameters, static_name_t("minWidth"), minWidth_);
    brantel::get_value(parameters, static_name_t("minHeight"), minHeight_);
    button_->UI_SetNodeID(qelcore::string::UTF16to8(GetIdentifier()));
    button_->NotifyWhenChanged(MakeMessageHandler(&HostButton::Clicked, this));
    AddToParent(parent, button_, token);
    // The parameters are copied and stay in the log after the button is gone, whereas live holds a
    // bare pointer that the destructor must take out.
    log_.buttons.push_back(parameters);
    log_.live[GetIdentifier()] = this;
}

HostButton::~HostButton() { log_.live.erase(GetIdentifier()); }

// The requested minimum can only enlarge the button: with minWidth 0 the width is 40, with 120 it
// is 120. The height has a floor of 20 in the same way.
void HostButton::measure(brantel::extents_t& extents) {
    extents.horizontal().length_m = std::max(minWidth_, 40);
    extents.vertical().length_m = std::max(minHeight_, 20);
}

void HostButton::place(const brantel::place_data_t& place) {
    button_->UI_SetLocalRectF({static_cast<float>(place.horizontal().position_m),
                               static_cast<float>(place.vertical().position_m),
                               static_cast<float>(place.horizontal().length_m),
                               static_cast<float>(place.vertical().length_m)});
}

// The click is counted even when the view has no action handler. The action's name is also sent as
// the value, so action: @ok calls the handler with ok twice over.
void HostButton::Clicked(qelui::ui::Message*) {
    ++clicks;
    if (handler_) handler_(action_, brantel::any_regular_t(action_));
}

std::vector<float> RectOf(const qelui::ui::UI_Node& node) {
    const qelcore::geom::RectT<float> r = node.UI_GetLocalRectF();
    return {r.left, r.top, r.width, r.height};
}

ClientWidgetAdapterFactory HostFactory(HostLog& log, bridge_test::ViewRecorder& recorder) {
    const ClientWidgetAdapterFactory recording = recorder.Factory();
    return [&log, recording](const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                             const WidgetNode& parent, const FactoryToken& token) -> UI_QELClientWidgetVespAdapter* {
        const std::string word = keyword.c_str();
        // "button" is not in built_in, so the null that hands it to the toolkit has to be returned
        // here; otherwise it would end up with the recorder.
        if (word == "button") return log.systemButtons ? nullptr : new HostButton(log, parameters, parent, token);
        if (word == "hotkey") return new HotKey(log, parameters, parent, token);
        if (built_in.count(word)) return nullptr;
        return recording(keyword, parameters, parent, token);
    };
}

void DialogFixture::SetUp() {
    ViewFixture::SetUp();
    recorder.builtIn.insert(built_in.begin(), built_in.end());
    Facade().SetClientWidgetAdpaterFactory(HostFactory(hosts, recorder));
}

// The manager looks views up by their root, so it is terminated while the roots kept here still
// exist. The base fixture goes last.
void DialogFixture::TearDown() {
    UI_VespManager::TerminateInstance();
    roots_.clear();
    ViewFixture::TearDown();
}

UI_QELVespRoot* DialogFixture::BuildWith(const std::string& sheetText, const std::string& layoutText,
                                         const std::wstring& identifier) {
    // SetUp equipped only the default facade. Another identifier has its own, which needs the
    // factory before Build creates the widgets.
    Facade(identifier).SetClientWidgetAdpaterFactory(HostFactory(hosts, recorder));
    UI_QELVespRoot* root = Build(sheetText, layoutText, identifier);
    const bool offered = std::any_of(recorder.roots.begin(), recorder.roots.end(),
                                   [root](const auto& r) { return r.get() == root; });
    // A root already held in recorder.roots must not be stored again, since two owners would
    // delete it twice. A null root is just returned.
    if (root && !offered) roots_.emplace_back(root);
    return root;
}

void DialogFixture::InstallHostWidgets() {
    const ClientWidgetAdapterFactory host = HostFactory(hosts, recorder);
    Manager().SetDefaultWidgetFactory([host](const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                                             const WidgetNode& parent, const FactoryToken& token) {
        // Null from the host factory means the keyword is not its own, so the default factory
        // takes over. An adapter is wrapped for the manager instead.
        if (UI_QELClientWidgetVespAdapter* adapter = host(keyword, parameters, parent, token))
            return QEL_ClientWidgetAdapterFactory(adapter, keyword, parameters, parent, token);
        return DefaultWidgetFactory(keyword, parameters, parent, token);
    });
}

// Null covers an unknown view, a view without a root and a root whose container is not a dialog.
// The pointer is borrowed from the view.
UI_VespDialog* DialogFixture::Dialog(const std::wstring& view) {
    UI_VespViewHolder* holder = Manager().GetViewHolder(view);
    if (!holder || !holder->GetQELVespRoot()) return nullptr;
    return dynamic_cast<UI_VespDialog*>(holder->GetQELVespRoot()->GetContainerNode().get());
}

// Counts over all live nodes, so a dialog whose view is no longer registered still shows up.
std::size_t DialogFixture::LiveDialogs() {
    std::size_t count = 0;
    for (qelui::ui::UI_Node* node : standin::testing::LiveNodes())
        if (dynamic_cast<UI_VespDialog*>(node)) ++count;
    return count;
}

} // namespace dialog_test
