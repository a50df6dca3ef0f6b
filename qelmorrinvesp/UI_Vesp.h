#ifndef QELMORRINVESP_UI_VESP_H
#define QELMORRINVESP_UI_VESP_H

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/FactoryToken.h>

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/name.hpp>
#include <brantel/virtual_machine.hpp>

#include <qelcore/utility/ImmutableString.h>
#include <qelui/vespcontracts/VespContracts.h>
#include <win32/api.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>
#include <istream>
#include <memory>
#include <string>

namespace qelmorrinvesp {

class UI_QELVespRoot;

/// What a host builds one view through: it carries the settings of the build, parses a
/// sheet text into a property model and a layout text into a live, laid-out and bound
/// view registered with the manager under the facade's identifier.
class QELMORRINVESP_API UI_Vesp {
public:
    using VariablesCallback = std::function<brantel::any_regular_t(brantel::name_t, const brantel::sheet_t*)>;
    using ArrayFunctionLookup =
        std::function<brantel::any_regular_t(brantel::name_t, const brantel::array_t&, brantel::sheet_t*)>;

    /// The sheets of a build (a null one is made by the build) and the further sheets in
    /// which bound cells are looked for.
    struct QELMORRINVESP_API ParserParams {
        ParserParams() = default;
        ParserParams(SheetPtr morrinSheet, SheetPtr layoutSheet)
            : mMorrinSheet(std::move(morrinSheet)), mLayoutSheet(std::move(layoutSheet)) {}
        ~ParserParams();
        ParserParams(const ParserParams&) = default;
        ParserParams& operator=(const ParserParams&) = default;

        SheetPtr mMorrinSheet;
        SheetPtr mLayoutSheet;
        SheetList mOtherSheets;
        /// The layout text's name in error messages (a file name, say); empty: "layout description".
        std::string mStreamName;
    };

    explicit UI_Vesp(const qelui::glyphon::SupplierInterface* supplier = nullptr, qelui::ui::UI_Node* parent = nullptr);
    UI_Vesp(const qelui::glyphon::SupplierInterface* supplier, HWND window);
    UI_Vesp(const UI_Vesp&) = default;
    UI_Vesp& operator=(const UI_Vesp&) = default;

    virtual ~UI_Vesp();
    virtual qelui::vespcontracts::UI_VespSignalCallbackSuite GetSignalCallbackSuite();
    virtual void Initialize() {}
    virtual void Destruction() {}
    virtual void SetupPostCloseCallback() {}
    /// The layout text a "layout_script" widget asks for; none here.
    virtual std::shared_ptr<char[]> GetLayoutStream(const std::wstring& identifier);

    void SetIdentifier(const std::wstring& identifier) { mIdentifier = identifier; }
    const std::wstring& GetIdentifier() const { return mIdentifier; }
    void SetResourceDirectory(const std::wstring& directory) { mResourceDirectory = directory; }
    void SetResourceDirectory(const std::string& directory);
    void SetResourceManager(const qelui::utility::ResourceManager* manager) { mResourceManager = manager; }
    void SetResourceProvider(const ResourceProvider& provider) { mResourceProvider = provider; }
    void SetDrawSupplier(const qelui::glyphon::SupplierInterface* supplier) { mDrawSupplier = supplier; }
    const qelui::glyphon::SupplierInterface* GetDrawSupplier() const { return mDrawSupplier; }
    void SetActionHandler(const ActionHandler& handler) { mActionHandler = handler; }
    void SetCustomVariablesCallback(const VariablesCallback& callback) { mCustomVariablesCallback = callback; }
    void SetCustomArrayFunctionLookup(const ArrayFunctionLookup& lookup) { mCustomArrayFunctionLookup = lookup; }
    void SetClientWidgetAdpaterFactory(const ClientWidgetAdapterFactory& factory) { mClientWidgetAdapterFactory = factory; }
    void SetClientWidgetNodeFactory(const ClientWidgetNodeFactory& factory) { mClientWidgetNodeFactory = factory; }
    void SetVESPRootThemeName(const qelcore::utility::ImmutableString& name) { mRootThemeName = name; }
    brantel::virtual_machine_t& GetLayoutEngineVM() const;

    /// Parses a sheet text into `sheet` (a new one when null) and returns it. A parse error
    /// leaves as std::runtime_error naming the source, line and position.
    std::shared_ptr<brantel::sheet_t> ParseMorrinScript(std::istream& stream, std::shared_ptr<brantel::sheet_t> sheet,
                                                        const std::string& sourceName);
    /// Builds the layout text into a view registered under the identifier and returns its
    /// root (null when no root widget made one). The root belongs to the caller.
    UI_QELVespRoot* ParseVespScript(std::istream& stream, const ParserParams& params);
    UI_QELVespRoot* ParseVespScript(std::istream& stream, std::shared_ptr<brantel::sheet_t> modelSheet,
                                    std::shared_ptr<brantel::sheet_t> layoutSheet);
    /// Builds a layout text as a view of its own that shares the enclosing view's model.
    UI_QELVespRoot* ParseSubviewVespScript(std::istream& stream, const FactoryToken& enclosing);

    boost::intrusive_ptr<qelui::vespcontracts::UI_VespDialogBase> GetView();
    boost::intrusive_ptr<qelui::ui::UI_Node> GetUINodePtr(const std::string& identifier, bool assertIfMissing);
    boost::intrusive_ptr<qelui::ui::UI_Node> GetUINodePtr(const qelcore::utility::ImmutableString& identifier,
                                                          bool assertIfMissing);

    /// Releases the view the root belongs to; the root itself stays the caller's.
    static void Release(const UI_QELVespRoot* root);
    static void RunRootBehavior();

private:
    boost::intrusive_ptr<qelui::ui::UI_Node> GetControl(const std::wstring& viewIdentifier,
                                                        const std::wstring& controlIdentifier, bool assertIfMissing);
    void ReleaseVespResources();

    std::wstring mIdentifier;
    const qelui::glyphon::SupplierInterface* mDrawSupplier;
    qelui::ui::UI_Node* mParentNode;
    HWND mPlatformWindow;
    ActionHandler mActionHandler;
    ResourceProvider mResourceProvider;
    const qelui::utility::ResourceManager* mResourceManager = nullptr;
    std::wstring mResourceDirectory;
    qelcore::utility::ImmutableString mRootThemeName;
    ClientWidgetAdapterFactory mClientWidgetAdapterFactory;
    ClientWidgetNodeFactory mClientWidgetNodeFactory;
    VariablesCallback mCustomVariablesCallback;
    ArrayFunctionLookup mCustomArrayFunctionLookup;
};

} // namespace qelmorrinvesp

#endif
