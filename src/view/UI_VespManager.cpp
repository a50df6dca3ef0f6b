/*
 * Builds views from a layout description and keeps the list of the living ones. A build takes an
 * identifier, a stream and two sheets, registers a holder, parses the stream so that its elements
 * reach the widget factory through add_view_callback, runs the first layout and returns the
 * holder. A failure on the way takes the holder off the list and deletes it. Building under an
 * identifier in use first releases the view that has it. The layout machine, the root behaviour
 * and the custom lookups belong to the manager and are shared by its views.
 */
#include <qelmorrinvesp/UI_VespManager.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/ProcessObjects.h>
#include <qelmorrinvesp/StreamErrorFormatter.h>
#include <qelmorrinvesp/UI_QELVespRoot.h>
#include <qelmorrinvesp/UI_VespParameterParsers.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/layout_attributes.hpp>
#include <brantel/sheet.hpp>
#include <brantel/stream_error.hpp>
#include <brantel/string.hpp>
#include <brantel/vesp_parser.hpp>

#include <qelcore/config/TopLevel.h>
#include <qelui/vespcontracts/VespContracts.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace qelmorrinvesp {

namespace {

// The bound counts builds running inside one another, not views alive: counting from zero, 32 may
// be open and the next is refused.
constexpr int kMaximumViewNesting = 32;

class build_depth_t {
public:
    explicit build_depth_t(int& depth) : depth_(depth) {
        // The test stands before the increment because a constructor that throws gets no
        // destructor call: a refused build must leave the count as it found it. With 31 open the
        // count becomes 32; the next finds 32 and throws.
        if (depth_ >= kMaximumViewNesting)
            throw std::runtime_error("views are nested deeper than " + std::to_string(kMaximumViewNesting) +
                                     ": a layout that builds a view of itself?");
        ++depth_;
    }
    ~build_depth_t() { --depth_; }
    // A copy would take the same count back twice.
    build_depth_t(const build_depth_t&) = delete;
    build_depth_t& operator=(const build_depth_t&) = delete;

private:
    int& depth_;
};

} // namespace

UI_VespManager::UI_VespManager() : mDefaultWidgetFactory(DefaultWidgetFactory) {}

UI_VespManager::~UI_VespManager() {
    // Views still registered hang their verbs in the root behaviour: they go first.
    ReleaseAllViews();
}

// Makes the manager on the first call, and again on a call after TerminateInstance has emptied the
// slot. The slot keeps ownership; callers must not delete the result.
UI_VespManager* UI_VespManager::Instance() {
    // Held by the owner of the module's process-wide objects: a manager left at unload goes
    // first, before the key-handler registry its views' clean-ups reach.
    std::unique_ptr<UI_VespManager>& instance = detail::process_objects().manager;
    if (!instance) instance.reset(new UI_VespManager());
    return instance.get();
}

void UI_VespManager::TerminateInstance() {
    std::unique_ptr<UI_VespManager>& instance = detail::process_objects().manager;
    if (!instance) return;
    // The views go while the manager they reach through Instance still stands.
    instance->ReleaseAllViews();
    // unique_ptr::reset empties the slot before it deletes. A view cleaned up only from the
    // destructor would call Instance, find nothing there and make a second manager.
    instance.reset();
}

const UI_VespViewHolder* UI_VespManager::CreateView(
    const std::wstring& identifier, std::istream& stream, std::shared_ptr<brantel::sheet_t> modelSheet,
    std::shared_ptr<brantel::sheet_t> layoutSheet, const qelui::glyphon::SupplierInterface* supplier,
    const ActionHandler& actionHandler, const ResourceProvider& resourceProvider,
    const qelui::utility::ResourceManager* resourceManager, const std::wstring& resourceDirectory,
    ClientWidgetAdapterFactory clientWidgetAdapterFactory, ClientWidgetNodeFactory clientWidgetNodeFactory,
    qelui::ui::UI_Node* parent, HWND window, const qelcore::utility::ImmutableString& rootThemeName) {
    return CreateView(identifier, stream, UI_Vesp::ParserParams(std::move(modelSheet), std::move(layoutSheet)),
                      supplier, actionHandler, resourceProvider, resourceManager, resourceDirectory,
                      std::move(clientWidgetAdapterFactory), std::move(clientWidgetNodeFactory), parent, window,
                      rootThemeName);
}

// The holder returned stays owned by the manager and lives until it is released by identifier or
// root, replaced by a build under the same identifier, or swept up by ReleaseAllViews. Stream
// errors leave as what to_runtime_error makes of them; other exceptions leave unchanged.
const UI_VespViewHolder* UI_VespManager::CreateView(
    const std::wstring& identifier, std::istream& stream, const UI_Vesp::ParserParams& params,
    const qelui::glyphon::SupplierInterface* supplier, const ActionHandler& actionHandler,
    const ResourceProvider& resourceProvider, const qelui::utility::ResourceManager* resourceManager,
    const std::wstring& resourceDirectory, ClientWidgetAdapterFactory clientWidgetAdapterFactory,
    ClientWidgetNodeFactory clientWidgetNodeFactory, qelui::ui::UI_Node* parent, HWND window,
    const qelcore::utility::ImmutableString& rootThemeName) {
    std::shared_ptr<brantel::sheet_t> modelSheet = params.mMorrinSheet;
    std::shared_ptr<brantel::sheet_t> layoutSheet = params.mLayoutSheet;
    if (!modelSheet) {
        // Without a model sheet the view gets an empty one, so the code below and the holder's
        // assertions can count on both pointers.
        modelSheet = std::make_shared<brantel::sheet_t>();
        modelSheet->update();
    }
    if (!layoutSheet) layoutSheet = std::make_shared<brantel::sheet_t>();
    // Views built while another is being built (sub-views, list items, pop-ups that load
    // their own layout) nest; a layout that builds itself again would nest until the stack
    // runs out, so past a fixed depth the build is refused.
    const build_depth_t depth(mBuildDepth);
    // The depth check comes first, so a refused build does not cost the caller the view already
    // standing under this identifier. A build that fails later does: the old view is gone by then
    // and is not brought back.
    if (GetViewHolder(identifier)) ReleaseVespResources(identifier);

    auto* holder = new UI_VespViewHolder(identifier, modelSheet, layoutSheet, supplier, resourceDirectory,
                                         mRootBehavior, parent, window, rootThemeName);
    // Registered before the parse, so that code run while elements are built can already look the
    // unfinished view up.
    mViewHolders.push_back(holder);
    // From here on a failure takes the new view off the list again.
    try {
        FactoryToken token(modelSheet, layoutSheet, *holder, resourceDirectory);
        token.mActionHandler = actionHandler;
        token.mResourceProvider = resourceProvider;
        token.mResourceManager = resourceManager;
        token.mClientWidgetAdapterFactory = std::move(clientWidgetAdapterFactory);
        token.mClientWidgetNodeFactory = std::move(clientWidgetNodeFactory);
        token.mOtherSheets = params.mOtherSheets;

        AddStandardConstantsToSheet(layoutSheet);
        // The layout sheet's own cells (constants reading constants, logic and relate cells)
        // read the layout constants and the sheet's cells; its machine lives in the sheet.
        brantel::sheet_t* ownSheet = layoutSheet.get();
        // A raw pointer is enough, because the machine that keeps this lambda is a member of the
        // sheet it points to. A shared pointer would make the sheet keep itself alive.
        ownSheet->machine_m.set_variable_lookup(
            [ownSheet](brantel::name_t name) { return brantel::find_layout_constant(*ownSheet, name); });
        // mLayoutVM outlives the build and keeps this lookup until another is set. A shared
        // pointer in it would hold the layout sheet past the end of its view; with a weak one,
        // variables_callback can tell that the sheet is gone.
        std::weak_ptr<brantel::sheet_t> weakLayout = layoutSheet;
        mLayoutVM.set_variable_lookup(
            [this, weakLayout](brantel::name_t name) { return variables_callback(weakLayout, name); });

        const brantel::line_position_t position =
            make_stream_error_formatter(stream, brantel::string_t(params.mStreamName.empty() ? "layout description"
                                                                                             : params.mStreamName.c_str()),
                                        false);
        // The empty WidgetNode marks the top of the view: add_view_callback knows a top-level
        // element by a parent without identifier or parent of its own.
        ParseElements(stream, position, WidgetNode{}, token, mLayoutVM, mDefaultWidgetFactory);

        try {
            // The first layout waits until the elements are all placed. A range refusal carries
            // only an element number; RaiseAtElement turns it into a stream error with positions,
            // which the outer handler then converts.
            holder->GetVespEngine().adjust(brantel::vesp_t::evaluate_nested, 0, 0);
        } catch (const brantel::layout_range_error& refusal) {
            holder->RaiseAtElement(refusal);
        }
        // These run inside the try block, so a callback that throws takes the new view down with
        // it.
        if (mSignalCallbackSuite) {
            if (mSignalCallbackSuite->PostBuildCallback) mSignalCallbackSuite->PostBuildCallback();
            if (mSignalCallbackSuite->InitializeCallback) mSignalCallbackSuite->InitializeCallback();
        }
        if (UI_QELVespRoot* viewRoot = holder->GetQELVespRoot()) viewRoot->SetInitialFocus();
    } catch (const brantel::stream_error_t& error) {
        RemoveViewHolder(holder);
        throw to_runtime_error(error);
    } catch (...) {
        RemoveViewHolder(holder);
        throw;
    }
    // Reached only by a build that succeeded. After a failure the handover is skipped, and a root
    // the holder still owns is destroyed with it.
    holder->HandOverQELVespRoot();
    return holder;
}

// The front is read anew on each pass, because destroying a holder may run code that changes the
// list; an iterator kept across the delete could dangle.
void UI_VespManager::ReleaseAllViews() {
    // First registered, first destroyed; each is off the list before it goes.
    while (!mViewHolders.empty()) {
        UI_VespViewHolder* holder = mViewHolders.front();
        mViewHolders.erase(mViewHolders.begin());
        delete holder;
    }
}

// The pointer is only compared, not followed, until the list proves that the holder still stands.
// The entry goes before the holder does, so clean-up code cannot look up a view that is half
// destroyed.
void UI_VespManager::RemoveViewHolder(UI_VespViewHolder* holder) {
    auto found = std::find(mViewHolders.begin(), mViewHolders.end(), holder);
    // A nested build under the same identifier may have released it already.
    if (found == mViewHolders.end()) return;
    mViewHolders.erase(found);
    delete holder;
}

void UI_VespManager::ParseElements(std::istream& stream, const brantel::line_position_t& position,
                                   const WidgetNode& parent, const FactoryToken& token,
                                   brantel::virtual_machine_t& machine, const WidgetFactory& factory) {
    // The token is captured by reference and must outlast the parse. The factory is copied into
    // the closure.
    const brantel::add_view_t addView = [&token, factory](const std::any& parentNode, brantel::name_t keyword,
                                                         const brantel::dictionary_t& arguments) {
        return add_view_callback(token, parentNode, keyword, arguments, factory);
    };
    brantel::vesp_callback_suite_t suite = brantel::bind_layout_callbacks(addView, *token.mLayoutSheet, machine);
    // Wrapped last and so called first: the element's place is noted and the engine's source set
    // before the inner callback turns the parameter array into a dictionary and calls the factory.
    suite.add_view_proc_m = token.mViewHolder.PlaceElements(std::move(suite.add_view_proc_m));
    brantel::parse_layout(stream, position, std::any(parent), suite);
}

// Makes one element from arguments given directly, inside a "parameters" dictionary, or both. With
// parameters: {width: 5}, width: 9 and height: 7, the factory sees width 5 and height 7, and the
// "parameters" entry as well. A "parameters" entry that is not a dictionary is passed on like any
// other argument.
std::any UI_VespManager::add_view_callback(const FactoryToken& token, const std::any& parent, brantel::name_t keyword,
                                           const brantel::dictionary_t& arguments, const WidgetFactory& factory) {
    static const brantel::static_name_t key_parameters("parameters");
    brantel::dictionary_t merged;
    const brantel::dictionary_t* parameters = &arguments;
    auto nested = arguments.find(key_parameters);
    if (nested != arguments.end() && nested->second.is<brantel::dictionary_t>()) {
        merged = nested->second.cast<brantel::dictionary_t>();
        // Keys inside "parameters" win: the dictionary's insert would overwrite them.
        for (const auto& entry : arguments)
            if (!merged.count(entry.first)) merged.insert(entry);
        parameters = &merged;
    }
    const WidgetNode& parentNode = std::any_cast<const WidgetNode&>(parent);
    try {
        WidgetNode node = factory(keyword, *parameters, parentNode, token);
        // Without host adapters (whose roots may come from a later element), the view's own
        // element must make its root, a dialog or a sub-view: a control there would leave a
        // view without one.
        const bool topLevel = !parentNode.mParent && parentNode.mIdentifier.empty() && !parentNode.mCreatesView;
        // Checked after the factory has run, because only then is it known whether the element
        // made a root. An element whose node has mCreatesView false is let through.
        if (topLevel && node.mCreatesView && !token.mClientWidgetAdapterFactory && !token.mViewHolder.GetQELVespRoot())
            throw std::runtime_error(std::string(keyword.c_str()) +
                                     " cannot stand as the view's root: the view's element is a dialog, a subview or "
                                     "a root element of the host.");
        return std::any(std::move(node));
    } catch (parameter_type_error& error) {
        // The keyword is known here, so it is added to the exception; the bare throw sends on the
        // same object with its type intact.
        error.set_keyword(keyword);
        throw;
    }
}

// Answers the layout machine's variable reads. Locking keeps the sheet alive for the length of the
// call. A custom callback replaces the constant lookup altogether: a name it does not know is not
// looked up among the constants afterwards.
brantel::any_regular_t UI_VespManager::variables_callback(const std::weak_ptr<brantel::sheet_t>& sheet,
                                                          brantel::name_t name) {
    std::shared_ptr<brantel::sheet_t> layoutSheet = sheet.lock();
    if (!layoutSheet)
        throw std::runtime_error(std::string("variable ") + name.c_str() +
                                 " cannot be read: the view whose layout sheet the lookup reads has been released.");
    if (mCustomVariablesCallback) return mCustomVariablesCallback(name, layoutSheet.get());
    return brantel::find_layout_constant(*layoutSheet, name);
}

// Without a custom lookup the call is reported and, if the report returns, yields a
// default-constructed value rather than an exception.
brantel::any_regular_t UI_VespManager::array_function_callback(brantel::name_t name, const brantel::array_t& arguments) {
    if (mCustomArrayFunctionLookup) return mCustomArrayFunctionLookup(name, arguments);
    detail::ReportAssertion("qelmorrinvesp::UI_VespManager::array_function_callback", __FILE__, __LINE__,
                            "false && \"Invalid function name, no lookup installed for this function\"");
    return brantel::any_regular_t();
}

// The machine gets a closure over the manager, not the lookup itself, so each call uses whatever
// the member holds at that moment.
void UI_VespManager::SetCustomArrayFunctionLookup(const ArrayFunctionLookup& lookup) {
    mCustomArrayFunctionLookup = lookup;
    mLayoutVM.set_array_function_lookup(
        [this](brantel::name_t name, const brantel::array_t& arguments) { return array_function_callback(name, arguments); });
}

void UI_VespManager::AddStandardConstantsToSheet(std::shared_ptr<brantel::sheet_t> sheet) {
    // Operating system and architecture are names, not strings, so a layout compares them with
    // @win and @x64. The last constant is read when the sheet is filled and does not follow a
    // later change.
    sheet->add_constant(brantel::static_name_t("os"), brantel::any_regular_t(brantel::name_t("win")));
    sheet->add_constant(brantel::static_name_t("architecture"), brantel::any_regular_t(brantel::name_t("x64")));
    sheet->add_constant(brantel::static_name_t("lumafirst_build"), brantel::any_regular_t(qelcore::config::IsLumaFirst()));
}

UI_VespViewHolder* UI_VespManager::GetViewHolder(const std::wstring& identifier) const {
    for (UI_VespViewHolder* holder : mViewHolders)
        if (holder->GetIdentifier() == identifier) return holder;
    return nullptr;
}

// The null test matters: a view without a root also holds a null pointer, and a null argument
// would match the first such view.
UI_VespViewHolder* UI_VespManager::GetViewHolderOfRoot(const UI_QELVespRoot* root) const {
    if (!root) return nullptr;
    for (UI_VespViewHolder* holder : mViewHolders)
        if (holder->GetQELVespRoot() == root) return holder;
    return nullptr;
}

// Null can mean that there is no such view or that the view has no root.
UI_QELVespRoot* UI_VespManager::GetView(const std::wstring& identifier) const {
    UI_VespViewHolder* holder = GetViewHolder(identifier);
    return holder ? holder->GetQELVespRoot() : nullptr;
}

// Looks up the view, then the control in it. With no views registered the answer is null without a
// report. Once there are some, an unknown view is reported whatever assertIfMissing says; an
// unknown control is reported only when it is true.
boost::intrusive_ptr<qelui::ui::UI_Node> UI_VespManager::GetControl(const std::wstring& viewIdentifier,
                                                                    const std::wstring& controlIdentifier,
                                                                    bool assertIfMissing) const {
    if (mViewHolders.empty()) return nullptr;
    UI_VespViewHolder* holder = GetViewHolder(viewIdentifier);
    if (!holder) {
        detail::ReportAssertion("qelmorrinvesp::UI_VespManager::GetControl", __FILE__, __LINE__, "holder",
                                "qelmorrinvesp: Unable to locate top level view parent. Ensure identifier name is "
                                "case correct between your script and source code.");
        return nullptr;
    }
    boost::intrusive_ptr<qelui::ui::UI_Node> control = holder->GetControl(controlIdentifier);
    if (!control && assertIfMissing)
        detail::ReportAssertion("qelmorrinvesp::UI_VespManager::GetControl", __FILE__, __LINE__,
                                "!inAssertIfNotPresentB",
                                "qelmorrinvesp: Unable to look-up control identifier. Ensure identifier name is case "
                                "correct between your script and source code.");
    return control;
}

void UI_VespManager::ReleaseVespResources(const std::wstring& identifier) {
    if (UI_VespViewHolder* holder = GetViewHolder(identifier)) RemoveViewHolder(holder);
}

void UI_VespManager::ReleaseViewOfRoot(const UI_QELVespRoot* root) {
    if (UI_VespViewHolder* holder = GetViewHolderOfRoot(root)) RemoveViewHolder(holder);
}

// Each holder has hung its queue's update in this behaviour, so one call carries out the waiting
// visibility changes and forced layouts of the registered views.
void UI_VespManager::RunRootBehavior() { mRootBehavior(); }

} // namespace qelmorrinvesp
