#ifndef QELMORRINVESP_UI_VESPMANAGER_H
#define QELMORRINVESP_UI_VESPMANAGER_H

#include <qelmorrinvesp/Behavior.h>
#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_LayoutTheme.h>
#include <qelmorrinvesp/UI_Vesp.h>

#include <brantel/line_position.hpp>
#include <brantel/virtual_machine.hpp>

#include <qelcore/utility/ImmutableString.h>
#include <win32/api.h>

#include <any>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace qelui::vespcontracts {
struct UI_VespSignalCallbackSuite;
}

namespace qelmorrinvesp {

class UI_QELVespRoot;
class UI_VespViewHolder;

/// The process-wide registry of built views and the place where a view is built: it owns
/// every view holder (one per identifier), the layout machine that evaluates the arguments
/// of layout statements, the widget factory, the root behaviour every view's changes hang
/// from and the layout theme.
class QELMORRINVESP_API UI_VespManager {
public:
    using VariablesCallback = UI_Vesp::VariablesCallback;
    using ArrayFunctionLookup = std::function<brantel::any_regular_t(brantel::name_t, const brantel::array_t&)>;

    /// The manager, made on first use. One the host leaves is destroyed, with its views,
    /// when the module unloads.
    static UI_VespManager* Instance();
    /// Destroys the manager with every view still registered; a later Instance makes a new one.
    static void TerminateInstance();

    /// Builds the layout text into a registered, laid-out view under the identifier; a view
    /// already registered under it is released first. A failure leaves nothing registered
    /// under the identifier and reaches the caller, a parse error as std::runtime_error with
    /// its position.
    const UI_VespViewHolder* CreateView(const std::wstring& identifier, std::istream& stream,
                                        const UI_Vesp::ParserParams& params,
                                        const qelui::glyphon::SupplierInterface* supplier,
                                        const ActionHandler& actionHandler, const ResourceProvider& resourceProvider,
                                        const qelui::utility::ResourceManager* resourceManager,
                                        const std::wstring& resourceDirectory,
                                        ClientWidgetAdapterFactory clientWidgetAdapterFactory,
                                        ClientWidgetNodeFactory clientWidgetNodeFactory,
                                        qelui::ui::UI_Node* parent, HWND window,
                                        const qelcore::utility::ImmutableString& rootThemeName);
    const UI_VespViewHolder* CreateView(const std::wstring& identifier, std::istream& stream,
                                        std::shared_ptr<brantel::sheet_t> modelSheet,
                                        std::shared_ptr<brantel::sheet_t> layoutSheet,
                                        const qelui::glyphon::SupplierInterface* supplier,
                                        const ActionHandler& actionHandler, const ResourceProvider& resourceProvider,
                                        const qelui::utility::ResourceManager* resourceManager,
                                        const std::wstring& resourceDirectory,
                                        ClientWidgetAdapterFactory clientWidgetAdapterFactory,
                                        ClientWidgetNodeFactory clientWidgetNodeFactory,
                                        qelui::ui::UI_Node* parent, HWND window,
                                        const qelcore::utility::ImmutableString& rootThemeName);

    UI_VespViewHolder* GetViewHolder(const std::wstring& identifier) const;
    /// The registered view holder whose root is `root`, or null; the root is only compared,
    /// never followed, so a root whose view has gone may be asked about.
    UI_VespViewHolder* GetViewHolderOfRoot(const UI_QELVespRoot* root) const;
    UI_QELVespRoot* GetView(const std::wstring& identifier) const;
    boost::intrusive_ptr<qelui::ui::UI_Node> GetControl(const std::wstring& viewIdentifier,
                                                        const std::wstring& controlIdentifier,
                                                        bool assertIfMissing) const;
    /// Destroys the first view registered under the identifier.
    void ReleaseVespResources(const std::wstring& identifier);
    /// Destroys the registered view whose root is `root`, whatever it is registered under;
    /// nothing when no registered view has that root (the root is only compared).
    void ReleaseViewOfRoot(const UI_QELVespRoot* root);
    void RunRootBehavior();

    void SetSignalCallbackSuite(qelui::vespcontracts::UI_VespSignalCallbackSuite* suite) { mSignalCallbackSuite = suite; }
    qelui::vespcontracts::UI_VespSignalCallbackSuite* GetSignalCallbackSuite() const { return mSignalCallbackSuite; }
    void SetLayoutTheme(const UI_LayoutTheme& theme) { mLayoutTheme = theme; }
    const UI_LayoutTheme& GetLayoutTheme() const { return mLayoutTheme; }
    brantel::virtual_machine_t& GetLayoutEngineVM() { return mLayoutVM; }
    WidgetFactory GetDefaultWidgetFactory() const { return mDefaultWidgetFactory; }
    /// The factory every later build and nested layout text hands its elements to; an empty
    /// one puts DefaultWidgetFactory back.
    void SetDefaultWidgetFactory(const WidgetFactory& factory) {
        mDefaultWidgetFactory = factory ? factory : WidgetFactory(DefaultWidgetFactory);
    }
    void SetCustomVariablesCallback(const VariablesCallback& callback) { mCustomVariablesCallback = callback; }
    /// Stores the lookup and makes it the layout machine's array-function lookup.
    void SetCustomArrayFunctionLookup(const ArrayFunctionLookup& lookup);

    /// The layout parser's add-view procedure: hands the element (its "parameters" dictionary
    /// merged over its other arguments) with its parent node to the widget factory and
    /// returns the new node as the parent of the element's children.
    static std::any add_view_callback(const FactoryToken& token, const std::any& parent, brantel::name_t keyword,
                                      const brantel::dictionary_t& arguments, const WidgetFactory& factory);
    /// Parses a layout text into the token's view under `parent`: its cells into the view's
    /// layout sheet, its arguments evaluated by `machine`, every element through
    /// add_view_callback with `factory`, each element's place kept for the view's refusals
    /// of lengths (UI_VespViewHolder::PlaceElements).
    static void ParseElements(std::istream& stream, const brantel::line_position_t& position, const WidgetNode& parent,
                              const FactoryToken& token, brantel::virtual_machine_t& machine,
                              const WidgetFactory& factory);

    /// Adds "os", "architecture" and "lumafirst_build" to the sheet.
    static void AddStandardConstantsToSheet(std::shared_ptr<brantel::sheet_t> sheet);

    ~UI_VespManager();

private:
    int mBuildDepth = 0; // views being built, one inside another
    UI_VespManager();
    UI_VespManager(const UI_VespManager&) = delete;
    UI_VespManager& operator=(const UI_VespManager&) = delete;

    brantel::any_regular_t variables_callback(const std::weak_ptr<brantel::sheet_t>& sheet, brantel::name_t name);
    brantel::any_regular_t array_function_callback(brantel::name_t name, const brantel::array_t& arguments);
    // Destroys every registered view, in the order of registration.
    void ReleaseAllViews();
    // Takes the view off the list and destroys it; a view no longer listed is left alone.
    void RemoveViewHolder(UI_VespViewHolder* holder);

    std::vector<UI_VespViewHolder*> mViewHolders;
    qelui::vespcontracts::UI_VespSignalCallbackSuite* mSignalCallbackSuite = nullptr;
    WidgetFactory mDefaultWidgetFactory;
    brantel::virtual_machine_t mLayoutVM;
    VariablesCallback mCustomVariablesCallback;
    ArrayFunctionLookup mCustomArrayFunctionLookup;
    brantel::behavior_t mRootBehavior{false};
    UI_LayoutTheme mLayoutTheme{true};
};

} // namespace qelmorrinvesp

#endif
