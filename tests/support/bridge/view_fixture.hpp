#ifndef BRIDGE_TEST_VIEW_FIXTURE_HPP
#define BRIDGE_TEST_VIEW_FIXTURE_HPP

// A view built the way a host builds one: a facade parses a sheet text and a layout text;
// the host's client-widget adapter factory takes every keyword but those left to the
// built-in table, and answers with recording adapters that own stand-in controls.
//
//     ViewFixture: Build("sheet s { input: a: 1; }",
//                        "layout l { view panel(identifier: 'top') { row() { leaf(identifier: 'x', width: 20); } } }");
//     Control(L"x")->UI_GetLocalRectF()   // the rectangle the solver gave it
//
// Recording adapters measure "width" by "height", frame their control where they are
// placed and record what happens to them in the recorder.

#include <qelmorrinvesp/UI_QELClientWidgetVespAdapter.h>
#include <qelmorrinvesp/UI_QELVespRoot.h>
#include <qelmorrinvesp/UI_Vesp.h>
#include <qelmorrinvesp/UI_VespManager.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/sheet.hpp>

#include <standin/testing/PlatformTest.h>

#include <qelui/controls/UI_ControlView.h>
#include <qelui/glyphon/Glyphon.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace bridge_test {

class RecordingAdapter;

// What the host side of the views saw.
struct ViewRecorder {
    std::vector<std::string> keywords;                          // asked of the host factory, in order
    std::set<std::string> builtIn = {"row", "column", "overlay"}; // left to the built-in table
    bool offerRoots = true;                                     // the host adapters offer a root
    int rootRequests = 0;                                       // how often one was asked for
    std::vector<std::wstring> destroyed;                        // identifiers of deleted adapters
    std::vector<std::wstring> names;                            // texts shown through SetDynamicName
    std::map<std::wstring, RecordingAdapter*> live;             // the adapters alive, by identifier
    std::vector<std::unique_ptr<qelmorrinvesp::UI_QELVespRoot>> roots; // every root offered (the host owns them)

    qelmorrinvesp::ClientWidgetAdapterFactory Factory();
};

// The root a recording adapter offers: its container is the adapter's control.
class RecordingRoot : public qelmorrinvesp::UI_QELVespRoot {
public:
    RecordingRoot(const std::string& name, const qelmorrinvesp::FactoryToken& token,
                  boost::intrusive_ptr<qelui::ui::UI_Node> container)
        : UI_QELVespRoot(name, token), container_(std::move(container)) {}
    void Show() override { ++shows; }
    boost::intrusive_ptr<qelui::ui::UI_Node> GetContainerNode() override { return container_; }
    int shows = 0;

private:
    boost::intrusive_ptr<qelui::ui::UI_Node> container_;
};

// A host adapter over a stand-in control. Parameters read besides the common ones:
// "leaf" (true: not a layout container).
class RecordingAdapter : public qelmorrinvesp::UI_QELClientWidgetVespAdapter {
public:
    RecordingAdapter(ViewRecorder& recorder, const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                     const qelmorrinvesp::WidgetNode& parent, const qelmorrinvesp::FactoryToken& token);
    ~RecordingAdapter() override;

    void measure(brantel::extents_t& extents) override;
    void place(const brantel::place_data_t& place) override;
    NodeP GetContainer() override {
        ++containerRequests;
        return control_;
    }
    qelmorrinvesp::UI_QELVespRoot* GetQELVespRoot() override;
    bool GetIsContainer() const override { return container_; }
    void SetDynamicName(const brantel::any_regular_t& value) override;

    qelui::controls::UI_ControlView& control() { return *control_; }
    int containerRequests = 0;  // the key registry asks top-level handlers only
    int measures = 0;
    int places = 0;
    brantel::place_data_t lastPlace;

private:
    ViewRecorder& recorder_;
    std::string keyword_;
    boost::intrusive_ptr<qelui::controls::UI_ControlView> control_;
    bool container_ = true;
    const qelmorrinvesp::FactoryToken* token_; // valid during the build only
};

brantel::dictionary_t Parameters(const std::string& text);

class ViewFixture : public standin::testing::PlatformTest {
protected:
    void TearDown() override;

    // A facade per view identifier, made on first use, with the recorder's factory.
    qelmorrinvesp::UI_Vesp& Facade(const std::wstring& identifier = L"view");
    // Parses the sheet text into a new model sheet (with a variable lookup that reads its
    // cells) and builds the layout text under the identifier. The recorder keeps the root.
    qelmorrinvesp::UI_QELVespRoot* Build(const std::string& sheetText, const std::string& layoutText,
                                         const std::wstring& identifier = L"view");
    // The message of the std::runtime_error that building the texts raises ("" when none).
    std::string BuildError(const std::string& sheetText, const std::string& layoutText,
                           const std::wstring& identifier = L"view");
    // Releases the view of the root through the facade's static Release; the recorder keeps the root.
    void Release(qelmorrinvesp::UI_QELVespRoot* root);

    static qelmorrinvesp::UI_VespManager& Manager() { return *qelmorrinvesp::UI_VespManager::Instance(); }
    boost::intrusive_ptr<qelui::ui::UI_Node> Control(const std::wstring& control, const std::wstring& view = L"view");
    // A token over the view's holder and sheets, for adapters made outside a build.
    qelmorrinvesp::FactoryToken Token(const std::wstring& view = L"view");
    // An adapter made outside a build, on the built view (no parent), deleted with the view.
    template <class Adapter>
    Adapter& Make(const std::string& parameterText) {
        qelmorrinvesp::FactoryToken token = Token();
        auto* adapter = new Adapter(brantel::name_t("made"), Parameters(parameterText), qelmorrinvesp::WidgetNode(),
                                    token);
        token.mViewHolder.InsertAdapter(adapter);
        return *adapter;
    }
    // The control's rectangle as (left, top, width, height).
    std::vector<float> Rect(const std::wstring& control, const std::wstring& view = L"view");

    ViewRecorder recorder;
    std::shared_ptr<brantel::sheet_t> model;
    // The drawing supplier every facade of the fixture hands its controls.
    std::unique_ptr<qelui::glyphon::SupplierInterface> supplier = qelui::glyphon::NewOSSupplier();

private:
    std::map<std::wstring, std::unique_ptr<qelmorrinvesp::UI_Vesp>> facades_;
};

// A sheet of its own with a variable lookup that reads its cells.
std::shared_ptr<brantel::sheet_t> ReadingSheet();
// The same with the cells of a sheet text parsed under the source name; not yet updated.
std::shared_ptr<brantel::sheet_t> ReadingSheet(const std::string& sheetText, const std::string& sourceName);

// The dictionary that a parameter text such as "{identifier: 'x', width: 20}" evaluates to.
brantel::dictionary_t Parameters(const std::string& text);

} // namespace bridge_test

#endif
