// Canvas creation: a view built from layout text inside a canvas container of its own window.
#include <HastelVespCanvas/QELCanvas.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_Vesp.h>
#include <qelmorrinvesp/UI_VespManager.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/sheet.hpp>
#include <brantel/string.hpp>

#include <sstream>
#include <string>

namespace qelmorrinvesp {

namespace {

// What the build made before it could hand the window over: the canvas container's native
// window (held by that window) and whether the root adapter took the drawing supplier.
struct Built {
    HWND window = nullptr;
    bool supplierTaken = false;
};

// Destroys a canvas window that no host will ever see, once its view is gone: its hook, if
// any, has no handler left, so the previous procedure frees the container.
void DestroyOrphanWindow(HWND window) {
    if (window && IsWindow(window)) DestroyWindow(window);
}

} // namespace

void HastelVespCanvasCreate(const char* text, std::uint32_t size, std::shared_ptr<brantel::sheet_t> modelSheet,
                            const brantel::dictionary_t& parameters, pilk::button_notifier_t notifier,
                            void* notifierData, brantel::pilk_canvas::resource_provider_t provider, void* providerData,
                            HWND* window, brantel::sheet_t** layoutSheet, brantel::name_t* rootKind,
                            brantel::dictionary_t* rootParameters, qelui::ui::UI_Node** container) {
    InitializeFrameworkOnce();
    if (!text && size != 0) {
        detail::ReportAssertion("qelmorrinvesp::HastelVespCanvasCreate", "widgetset\\HastelVespCanvas", __LINE__,
                                "inExpression || inExpressionSize == 0");
        size = 0;  // nothing to read from a null text
    }
    std::istringstream stream(text ? std::string(text, size) : std::string());
    if (window) *window = nullptr;

    ActionHandler actions;
    if (notifier)
        actions = [notifier, notifierData](brantel::name_t name, const brantel::any_regular_t& value) {
            notifier(name, value, notifierData);
        };
    ResourceProvider resources;
    if (provider)
        resources = [provider, providerData](brantel::name_t name) {
            const brantel::vector<unsigned char> bytes = provider(name, providerData);
            return brantel::vector<unsigned char>(bytes.begin(), bytes.end(), bytes.get_allocator());
        };

    brantel::name_t localKind;
    brantel::dictionary_t localParameters;
    brantel::name_t* kindOut = rootKind ? rootKind : &localKind;
    brantel::dictionary_t* parametersOut = rootParameters ? rootParameters : &localParameters;
    std::unique_ptr<qelui::glyphon::SupplierInterface> supplier = qelui::glyphon::NewOSSupplier();
    Built built;
    const qelui::glyphon::SupplierInterface* supplierAddress = supplier.get();
    ClientWidgetAdapterFactory factory = [kindOut, parametersOut, &built, supplierAddress](
                                             const brantel::name_t& keyword, const brantel::dictionary_t& elementParameters,
                                             const WidgetNode& parent, const FactoryToken& token)
        -> UI_QELClientWidgetVespAdapter* {
        UI_QELClientWidgetVespAdapter* adapter =
            CreateCanvasRootAdapter(kindOut, parametersOut, keyword, elementParameters, parent, token);
        if (auto* canvasAdapter = dynamic_cast<QELCanvasVespAdapter*>(adapter)) {
            built.window = canvasAdapter->GetCanvas()->GetContainer()->GetPlatformWindow(false);
            built.supplierTaken = canvasAdapter->GetCanvas()->GetDrawSupplier() == supplierAddress;
        }
        return adapter;
    };

    UI_QELVespRoot* root = nullptr;
    std::wstring viewIdentifier;
    {
        UI_Vesp vesp(supplierAddress, static_cast<qelui::ui::UI_Node*>(nullptr));
        viewIdentifier = vesp.GetIdentifier();
        vesp.SetClientWidgetAdpaterFactory(factory);
        brantel::string_t directory;
        if (ReadTyped(parameters, "resource-directory", directory)) {
            try {
                vesp.SetResourceDirectory(std::string(directory.c_str()));
            } catch (...) {
                // A directory that cannot be taken leaves the canvas without one.
            }
        }
        vesp.SetActionHandler(actions);
        vesp.SetResourceProvider(resources);
        try {
            root = vesp.ParseVespScript(stream, modelSheet, nullptr);
        } catch (...) {
            if (built.supplierTaken) supplier.release();  // the container owns it and goes with its window
            DestroyOrphanWindow(built.window);
            throw;
        }
    }
    if (built.supplierTaken) supplier.release();
    if (!root) {
        // A view without a root has no window to end it: it goes now, before its supplier.
        if (UI_VespManager* manager = UI_VespManager::Instance()) manager->ReleaseVespResources(viewIdentifier);
        DestroyOrphanWindow(built.window);
        return;
    }
    try {
        InstallCanvasMessageHandler(root);
        brantel::sheet_t& sheet = *root->GetVespViewHolder().GetLayoutSheet();
        if (brantel::dictionary_t state; ReadTyped(parameters, "layout_state", state)) {
            for (const auto& [name, value] : state) sheet.set(name, value);
            sheet.update();  // so that the restored state shows at once
        }
        if (layoutSheet) *layoutSheet = &sheet;
        const boost::intrusive_ptr<qelui::ui::UI_Node> node = root->GetContainerNode();
        if (auto* canvas = dynamic_cast<QELCanvas*>(node.get())) {
            if (bool hitTest = false; ReadTyped(parameters, "supports_hittest", hitTest)) canvas->SetHitTest(hitTest);
            if (window) *window = canvas->GetContainer()->GetPlatformWindow(false);
        }
        if (container) *container = node.get();
    } catch (...) {
        // The host never learns of this window: the view is released (which unhooks it) and
        // the window destroyed, so neither is left behind.
        UI_Vesp::Release(root);
        DestroyOrphanWindow(built.window);
        if (window) *window = nullptr;
        throw;
    }
}

} // namespace qelmorrinvesp
