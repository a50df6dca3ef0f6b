/*
 * Builds views from a sheet text and a layout text, with a host factory that answers with
 * recording adapters, and logs what happens to those adapters in one shared recorder. Build fills
 * a fresh model sheet, updates it and then parses the layout against it. The lookup helpers
 * afterwards find controls and holders in the view manager by view identifier, so they need a
 * completed build.
 */
#include "view_fixture.hpp"

#include <qelmorrinvesp/UI_VespViewHolder.h>
#include <qelmorrinvesp/VirtualMachineUtilities.h>

#include "messages.hpp"

#include <qelcore/string/Conversions.h>

#include <sstream>
#include <stdexcept>

namespace bridge_test {

using namespace qelmorrinvesp;

// The closure holds this recorder by pointer, so the recorder must outlive every facade that was
// given the factory.
ClientWidgetAdapterFactory ViewRecorder::Factory() {
    return [this](const brantel::name_t& keyword, const brantel::dictionary_t& parameters, const WidgetNode& parent,
                  const FactoryToken& token) -> UI_QELClientWidgetVespAdapter* {
        keywords.push_back(keyword.c_str());
        // The keyword is logged before this test, so built-in ones show up in keywords too: row()
        // { leaf() } logs both, but only leaf gets a recording adapter.
        if (builtIn.count(keyword.c_str())) return nullptr;
        return new RecordingAdapter(*this, keyword, parameters, parent, token);
    };
}

RecordingAdapter::RecordingAdapter(ViewRecorder& recorder, const brantel::name_t& keyword,
                                   const brantel::dictionary_t& parameters, const WidgetNode& parent,
                                   const FactoryToken& token)
    : UI_QELClientWidgetVespAdapter(parameters, parent, token), recorder_(recorder), keyword_(keyword.c_str()),
      control_(new qelui::controls::UI_ControlView()), token_(&token) {
    // Starts false, so an element without the key counts as a container.
    bool leaf = false;
    brantel::get_value(parameters, brantel::static_name_t("leaf"), leaf);
    container_ = !leaf;
    control_->UI_SetNodeID(qelcore::string::UTF16to8(GetIdentifier()));
    AddToParent(parent, control_, token);
    // Keyed by identifier: a second adapter with the same identifier replaces the first one's
    // entry.
    recorder_.live[GetIdentifier()] = this;
}

// Writes to the recorder, so adapters must be gone before it is.
RecordingAdapter::~RecordingAdapter() {
    recorder_.destroyed.push_back(GetIdentifier());
    recorder_.live.erase(GetIdentifier());
}

void RecordingAdapter::measure(brantel::extents_t& extents) {
    ++measures;
    extents.horizontal().length_m = mWidth;
    extents.vertical().length_m = mHeight;
}

// The rectangle is given as left, top, width, height: horizontal position 10 and length 20 with
// vertical position 5 and length 8 become {10, 5, 20, 8}.
void RecordingAdapter::place(const brantel::place_data_t& place) {
    ++places;
    lastPlace = place;
    control_->UI_SetLocalRectF({static_cast<float>(place.horizontal().position_m),
                                static_cast<float>(place.vertical().position_m),
                                static_cast<float>(place.horizontal().length_m),
                                static_cast<float>(place.vertical().length_m)});
}

// Requests are counted even when no root is offered. Each successful call makes a new root; the
// recorder owns it and the caller gets a plain pointer.
UI_QELVespRoot* RecordingAdapter::GetQELVespRoot() {
    ++recorder_.rootRequests;
    if (!recorder_.offerRoots) return nullptr;
    recorder_.roots.push_back(std::make_unique<RecordingRoot>(keyword_, *token_, control_));
    return recorder_.roots.back().get();
}

void RecordingAdapter::SetDynamicName(const brantel::any_regular_t& value) {
    // The base goes first because the line below logs the mDynamicName it leaves behind.
    UI_QELClientWidgetVespAdapter::SetDynamicName(value);
    recorder_.names.push_back(mDynamicName);
}

std::shared_ptr<brantel::sheet_t> ReadingSheet() {
    auto sheet = std::make_shared<brantel::sheet_t>();
    brantel::sheet_t* raw = sheet.get();
    // Captures the raw pointer, since a shared one stored inside the sheet's own machine would
    // keep the sheet alive forever.
    raw->machine_m.set_variable_lookup([raw](brantel::name_t name) { return raw->get(name); });
    return sheet;
}

std::shared_ptr<brantel::sheet_t> ReadingSheet(const std::string& sheetText, const std::string& sourceName) {
    std::shared_ptr<brantel::sheet_t> sheet = ReadingSheet();
    std::istringstream in(sheetText);
    UI_Vesp().ParseMorrinScript(in, sheet, sourceName);
    return sheet;
}

brantel::dictionary_t Parameters(const std::string& text) {
    return evaluate_serialization(brantel::string_t(text)).cast<brantel::dictionary_t>();
}

// The manager ends first, while the recorder that adapter destructors write to still exists.
// Facades go before the supplier, whose raw pointer they were given.
void ViewFixture::TearDown() {
    UI_VespManager::TerminateInstance();
    recorder.roots.clear();
    facades_.clear();
    model.reset();
    supplier.reset();
    PlatformTest::TearDown();
}

UI_Vesp& ViewFixture::Facade(const std::wstring& identifier) {
    // Indexing inserts an empty slot for a new identifier, which the block below fills once.
    std::unique_ptr<UI_Vesp>& facade = facades_[identifier];
    if (!facade) {
        facade = std::make_unique<UI_Vesp>(supplier.get());
        facade->SetIdentifier(identifier);
        facade->SetClientWidgetAdpaterFactory(recorder.Factory());
    }
    return *facade;
}

UI_QELVespRoot* ViewFixture::Build(const std::string& sheetText, const std::string& layoutText,
                                   const std::wstring& identifier) {
    UI_Vesp& facade = Facade(identifier);
    model = ReadingSheet();
    std::istringstream sheetStream(sheetText);
    facade.ParseMorrinScript(sheetStream, model, "sheet text");
    // Cells must be calculated before the layout is parsed against them.
    model->update();
    std::istringstream layoutStream(layoutText);
    return facade.ParseVespScript(layoutStream, model, nullptr);
}

std::string ViewFixture::BuildError(const std::string& sheetText, const std::string& layoutText,
                                    const std::wstring& identifier) {
    // Exceptions other than std::runtime_error pass through to the test.
    const test::failure_t failure =
        test::failure_of<std::runtime_error>([&] { Build(sheetText, layoutText, identifier); });
    return failure.raised ? failure.message : "";
}

void ViewFixture::Release(UI_QELVespRoot* root) { UI_Vesp::Release(root); }

boost::intrusive_ptr<qelui::ui::UI_Node> ViewFixture::Control(const std::wstring& control, const std::wstring& view) {
    return Manager().GetControl(view, control, false);
}

FactoryToken ViewFixture::Token(const std::wstring& view) {
    UI_VespViewHolder* holder = Manager().GetViewHolder(view);
    if (!holder) throw std::logic_error("no view to make a token of");
    return FactoryToken(holder->GetMorrinSheet(), holder->GetLayoutSheet(), *holder, L"");
}

std::vector<float> ViewFixture::Rect(const std::wstring& control, const std::wstring& view) {
    boost::intrusive_ptr<qelui::ui::UI_Node> node = Control(control, view);
    // An unknown control gives an empty vector, distinct from a control with a zero rectangle.
    if (!node) return {};
    const qelcore::geom::RectT<float> r = node->UI_GetLocalRectF();
    return {r.left, r.top, r.width, r.height};
}

} // namespace bridge_test
