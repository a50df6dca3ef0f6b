/*
 * Is the host's entry point for building a view from a layout script and reaching it afterwards.
 * Each object has a unique identifier under which the shared UI_VespManager keeps its view, and
 * later lookups and releases go through that identifier. A host usually parses a model sheet
 * first, then passes it with a layout sheet to ParseVespScript, which installs this object's
 * callbacks on the manager for the length of the build. Sub-views take the same path with sheets
 * and resources borrowed from the enclosing token.
 */
#include <qelmorrinvesp/UI_Vesp.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/StreamErrorFormatter.h>
#include <qelmorrinvesp/UI_QELVespRoot.h>
#include <qelmorrinvesp/UI_VespManager.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/morrin_parser.hpp>
#include <brantel/sheet.hpp>
#include <brantel/stream_error.hpp>
#include <brantel/string.hpp>

#include <qelcore/config/Error.h>
#include <qelcore/string/Conversions.h>
#include <qelcore/utility/Guid.h>
#include <qelui/ui/UI_Dialog.h>

#include <iterator>
#include <sstream>
#include <stdexcept>

namespace qelmorrinvesp {

namespace {

constexpr const char* kNoManager = "qelmorrinvesp: Unable to get UI_VespManager";

// A missing manager is reported, but null is still returned, so callers must check before using
// it.
UI_VespManager* manager_or_assert() {
    UI_VespManager* manager = UI_VespManager::Instance();
    if (!manager) detail::ReportAssertion("qelmorrinvesp::UI_Vesp", __FILE__, __LINE__, "manager", kNoManager);
    return manager;
}

// Puts the manager's suite of the enclosing build back, however the build ends.
class suite_lease_t {
public:
    // The current suite is saved before the new one is installed. Builds can nest, as when a
    // sub-view is parsed during the build of its parent, and each lease then puts back the suite
    // of the level above it, even when an exception ends the build.
    suite_lease_t(UI_VespManager& manager, qelui::vespcontracts::UI_VespSignalCallbackSuite* suite)
        : manager_(manager), previous_(manager.GetSignalCallbackSuite()) {
        manager_.SetSignalCallbackSuite(suite);
    }
    ~suite_lease_t() { manager_.SetSignalCallbackSuite(previous_); }
    // A copy would put the old suite back a second time, possibly in the middle of another build.
    suite_lease_t(const suite_lease_t&) = delete;
    suite_lease_t& operator=(const suite_lease_t&) = delete;

private:
    UI_VespManager& manager_;
    qelui::vespcontracts::UI_VespSignalCallbackSuite* previous_;
};

} // namespace

UI_Vesp::ParserParams::~ParserParams() = default;

// The view is attached either to a parent node, as here, or to a platform window, as in the next
// constructor; the other pointer stays null.
UI_Vesp::UI_Vesp(const qelui::glyphon::SupplierInterface* supplier, qelui::ui::UI_Node* parent)
    : mIdentifier(qelcore::utility::Guid::CreateUnique().AsString()), mDrawSupplier(supplier), mParentNode(parent),
      mPlatformWindow(nullptr) {}

UI_Vesp::UI_Vesp(const qelui::glyphon::SupplierInterface* supplier, HWND window)
    : mIdentifier(qelcore::utility::Guid::CreateUnique().AsString()), mDrawSupplier(supplier), mParentNode(nullptr),
      mPlatformWindow(window) {}

UI_Vesp::~UI_Vesp() = default;

// The callbacks capture this object by plain pointer, so the suite must not be called after the
// object is gone.
qelui::vespcontracts::UI_VespSignalCallbackSuite UI_Vesp::GetSignalCallbackSuite() {
    qelui::vespcontracts::UI_VespSignalCallbackSuite suite;
    suite.InitializeCallback = [this] { Initialize(); };
    suite.LayoutStreamCallback = [this](const std::wstring& identifier) { return GetLayoutStream(identifier); };
    suite.PostBuildCallback = [this] { SetupPostCloseCallback(); };
    return suite;
}

// This implementation has no stream to offer and answers null for every identifier.
std::shared_ptr<char[]> UI_Vesp::GetLayoutStream(const std::wstring&) { return nullptr; }

void UI_Vesp::SetResourceDirectory(const std::string& directory) {
    mResourceDirectory = qelcore::string::UTF8to16(directory);
}

brantel::virtual_machine_t& UI_Vesp::GetLayoutEngineVM() const { return UI_VespManager::Instance()->GetLayoutEngineVM(); }

std::shared_ptr<brantel::sheet_t> UI_Vesp::ParseMorrinScript(std::istream& stream,
                                                            std::shared_ptr<brantel::sheet_t> sheet,
                                                            const std::string& sourceName) {
    // A sheet passed in is filled in place and returned, so several scripts can be parsed into one
    // sheet; without one a new sheet is made.
    if (!sheet) sheet = std::make_shared<brantel::sheet_t>();
    const brantel::morrin_callback_suite_t callbacks = brantel::bind_to_sheet(*sheet);
    // The text is copied once, and parsed from the copy: a stream that cannot seek back
    // would otherwise be consumed by the copy that error messages quote from.
    std::istringstream text{std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>())};
    // The formatter must be made before parsing starts. It copies the text from the current
    // position and then seeks back, so the parser still begins at the first character while errors
    // can quote their line from the copy.
    const brantel::line_position_t position =
        make_stream_error_formatter(text, brantel::string_t(sourceName), true);
    try {
        brantel::parse_sheet(text, position, callbacks);
    } catch (const brantel::stream_error_t& error) {
        // The parser's error becomes a plain runtime_error whose message is already formatted, so
        // callers need not know the brantel type.
        throw to_runtime_error(error);
    }
    return sheet;
}

UI_QELVespRoot* UI_Vesp::ParseVespScript(std::istream& stream, std::shared_ptr<brantel::sheet_t> modelSheet,
                                         std::shared_ptr<brantel::sheet_t> layoutSheet) {
    return ParseVespScript(stream, ParserParams(std::move(modelSheet), std::move(layoutSheet)));
}

// Builds the view and returns its root, or null when there is no manager, no holder or no root.
// The steps run in a fixed order: install the callbacks, create the view, restore the previous
// suite, set the dialog's minimum size, then run the root behavior.
UI_QELVespRoot* UI_Vesp::ParseVespScript(std::istream& stream, const ParserParams& params) {
    UI_VespManager* manager = manager_or_assert();
    if (!manager) return nullptr;
    // The manager receives only the address of this local suite. It is declared outside the
    // lease's block so that it still exists when the lease takes it off the manager.
    qelui::vespcontracts::UI_VespSignalCallbackSuite suite = GetSignalCallbackSuite();
    const UI_VespViewHolder* holder = nullptr;
    {
        suite_lease_t lease(*manager, &suite);
        manager->SetCustomVariablesCallback(mCustomVariablesCallback);
        if (mCustomArrayFunctionLookup) {
            // Bound weakly: once the model sheet is gone the lookup fails instead of
            // handing the host a dangling sheet.
            const ArrayFunctionLookup lookup = mCustomArrayFunctionLookup;
            const std::weak_ptr<brantel::sheet_t> model = params.mMorrinSheet;
            // This tells two cases apart later: a lookup installed without a sheet is called with
            // null, while one whose sheet has since been released throws.
            const bool hadSheet = static_cast<bool>(params.mMorrinSheet);
            manager->SetCustomArrayFunctionLookup(
                [lookup, model, hadSheet](brantel::name_t name, const brantel::array_t& arguments) {
                    // The locked pointer keeps the sheet alive until the host's function returns,
                    // although that function sees only a plain pointer.
                    std::shared_ptr<brantel::sheet_t> sheet = model.lock();
                    if (hadSheet && !sheet)
                        throw std::runtime_error(std::string("function ") + name.c_str() +
                                                 " cannot be called: the sheet its lookup was installed with has "
                                                 "been released.");
                    return lookup(name, arguments, sheet.get());
                });
        }
        holder = manager->CreateView(mIdentifier, stream, params, mDrawSupplier, mActionHandler, mResourceProvider,
                                     mResourceManager, mResourceDirectory, mClientWidgetAdapterFactory,
                                     mClientWidgetNodeFactory, mParentNode, mPlatformWindow, mRootThemeName);
    }
    UI_QELVespRoot* root = nullptr;
    if (holder) {
        root = holder->GetQELVespRoot();
        if (root) {
            if (boost::intrusive_ptr<qelui::ui::UI_Dialog> dialog = root->GetParentDialog()) {
                // The size the dialog has after the build becomes its minimum. It is divided by
                // the recommended scale factor first: 600 by 300 at a factor of 1.5 gives 400 by
                // 200.
                const qelcore::geom::RectT<float> rect = dialog->UI_GetLocalRectF(false);
                const float scale = qelui::ui::OS_Window::GetRecommendedScaleFactor();
                dialog->SetMinimumSize({rect.width / scale, rect.height / scale});
            }
        }
    } else {
        detail::ReportAssertion("qelmorrinvesp::UI_Vesp::ParseVespScript", __FILE__, __LINE__, "holder",
                                "UI_VespViewHolder could not be created.");
    }
    // This also runs when no holder could be created; the failure has only been reported by then.
    manager->RunRootBehavior();
    return root;
}

// Builds a view inside another one. It shares the enclosing model sheet but leaves the layout
// sheet in the parameters at its default. The resource and widget factory settings are stored in
// this object, so they replace earlier ones and apply to later parses too.
UI_QELVespRoot* UI_Vesp::ParseSubviewVespScript(std::istream& stream, const FactoryToken& enclosing) {
    ParserParams params;
    params.mMorrinSheet = enclosing.mMorrinSheet;
    params.mOtherSheets = enclosing.mOtherSheets;
    // The enclosing layout sheet goes behind the sheets that the enclosing view could already see.
    // The order matters because FactoryToken::FindSheet takes the first match in such a list.
    params.mOtherSheets.push_back(enclosing.mLayoutSheet);
    SetResourceProvider(enclosing.mResourceProvider);
    SetResourceManager(enclosing.mResourceManager);
    // Without a folder, or with an empty one, the directory set earlier stays in use.
    if (const qelcore::filesupport::Dir* folder = enclosing.mViewHolder.GetResourceFolder();
        folder && !folder->IsEmpty())
        mResourceDirectory = folder->FullPath();
    // The factory is copied because the lambda below is kept in a member and may be called after
    // the enclosing token has gone.
    const ClientWidgetAdapterFactory outer = enclosing.mClientWidgetAdapterFactory;
    mClientWidgetAdapterFactory = [outer](const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                                          const WidgetNode& parent, const FactoryToken& token)
        -> UI_QELClientWidgetVespAdapter* {
        // The sub-view's own root element is never the host's.
        if (!token.mViewHolder.GetQELVespRoot() || !outer) return nullptr;
        return outer(keyword, parameters, parent, token);
    };
    return ParseVespScript(stream, params);
}

// Returns null when there is no manager or no view under this identifier. A view whose container
// is missing or is not a UI_VespDialogBase is treated as an error instead, since the cast gives
// null in both cases.
boost::intrusive_ptr<qelui::vespcontracts::UI_VespDialogBase> UI_Vesp::GetView() {
    UI_VespManager* manager = manager_or_assert();
    if (!manager) return nullptr;
    UI_QELVespRoot* root = manager->GetView(mIdentifier);
    if (!root) return nullptr;
    boost::intrusive_ptr<qelui::ui::UI_Node> node = root->GetContainerNode();
    auto* dialog = dynamic_cast<qelui::vespcontracts::UI_VespDialogBase*>(node.get());
    if (!dialog) qelcore::config::ThrowError(0, "$$$/qelcore/utility/Error/InvalidTypeConversion=Invalid type conversion.", 0, 0);
    return boost::intrusive_ptr<qelui::vespcontracts::UI_VespDialogBase>(dialog);
}

// The identifier is expected in UTF-8 and is widened for the manager. Only this object's own view
// is searched; GetControl takes the view as an argument.
boost::intrusive_ptr<qelui::ui::UI_Node> UI_Vesp::GetUINodePtr(const std::string& identifier, bool assertIfMissing) {
    return GetControl(mIdentifier, qelcore::string::UTF8to16(identifier), assertIfMissing);
}

boost::intrusive_ptr<qelui::ui::UI_Node> UI_Vesp::GetUINodePtr(const qelcore::utility::ImmutableString& identifier,
                                                               bool assertIfMissing) {
    return GetControl(mIdentifier, qelcore::string::UTF8to16(identifier.ToString()), assertIfMissing);
}

boost::intrusive_ptr<qelui::ui::UI_Node> UI_Vesp::GetControl(const std::wstring& viewIdentifier,
                                                             const std::wstring& controlIdentifier,
                                                             bool assertIfMissing) {
    UI_VespManager* manager = manager_or_assert();
    if (!manager) return nullptr;
    return manager->GetControl(viewIdentifier, controlIdentifier, assertIfMissing);
}

// The root's own view-holder pointer is not followed: once its view has been released (twice
// released, or the manager terminated) it points at a destroyed holder. The holder is found
// among the registered ones instead; a root whose view has gone releases nothing.
void UI_Vesp::Release(const UI_QELVespRoot* root) {
    // A missing manager is accepted quietly here, unlike in the other methods, because a root may
    // be released after the manager has been terminated.
    if (!root) return;
    if (UI_VespManager* manager = UI_VespManager::Instance())
        if (UI_VespViewHolder* holder = manager->GetViewHolderOfRoot(root))
            manager->ReleaseVespResources(holder->GetIdentifier());
}

void UI_Vesp::RunRootBehavior() {
    if (UI_VespManager* manager = manager_or_assert()) manager->RunRootBehavior();
}

// Releases the view by this object's own identifier, whereas Release gets the identifier from the
// holder of a given root.
void UI_Vesp::ReleaseVespResources() {
    if (UI_VespManager* manager = manager_or_assert()) manager->ReleaseVespResources(mIdentifier);
}

} // namespace qelmorrinvesp
