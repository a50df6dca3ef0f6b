/*
 * Builds one dialog from a layout script held in the module's resources and connects the finished
 * controls to the toolkit's base dialog. ParseStreamAndShow turns the script into a root, which
 * the object keeps and deletes in its destructor, and then shows it. Initialize needs the view to
 * exist: it looks up nodes by identifier, stores them as typed pointers through NodeCast, and lets
 * the base class initialize last. Two resource managers are in play, the application's for the
 * dialog itself and the module's for the layout script.
 */
#include <qelmorrinvesp/VisualShortcutsDialog.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_QELVespRoot.h>
#include <qelmorrinvesp/UI_VespDialog.h>

#include <qelcore/config/Error.h>
#include <qelcore/utility/Module.h>
#include <qelui/controls/UI_Buttons.h>
#include <qelui/controls/UI_ControlView.h>
#include <qelui/controls/UI_MultiColumnTree.h>
#include <qelui/controls/UI_Popup.h>
#include <qelui/controls/UI_SearchBox.h>
#include <qelui/ui/UI_NodeManager.h>

#include <functional>
#include <memory>
#include <utility>

// Registers the module's layout resource (generated from resources/VisualShortcutsDialog.morrin).
void Qel_RegisterModuleResources_qelmorrinvesp_VESP_VISUALSHORTCUTSDIALOG_MORRIN();

namespace qelmorrinvesp {

namespace {

using qelui::ui::UI_Node;
using NodeP = boost::intrusive_ptr<UI_Node>;

const wchar_t kLayoutResource[] = L"VisualShortcutsDialog.morrin";

// Gives null when there is no node manager, and the constructor passes that null on to
// SetResourceManager.
qelui::utility::ResourceManager* application_resources() {
    qelui::ui::UI_NodeManager* manager = qelui::ui::UI_NodeManager::Get(false);
    return manager ? manager->GetResourceManager() : nullptr;
}

} // namespace

// Null in gives null out, while a node of the wrong class raises an error, so a null result means
// that the node was missing. The pointer returned carries no reference count: something else, such
// as the view tree, must keep the node alive while it is used.
template <class Control>
Control* NodeCast(NodeP node) {
    const NodeP held = std::move(node);
    if (!held) return nullptr;
    // The class test: only a node of the class (or derived from it) is handed on; any
    // other node is refused, never passed on under the wrong type.
    auto* control = dynamic_cast<Control*>(held.get());
    if (!control)
        qelcore::config::ThrowError(1, "$$$/qelcore/utility/Error/InvalidTypeConversion=Invalid type conversion.", 105,
                                    21, true);
    return control;
}

// The template's body lives in this source file, so other translation units can link only to the
// control types instantiated here. Control is deduced from the return type; a new type needed
// elsewhere wants its own line.
template QELMORRINVESP_API qelui::controls::UI_Button* NodeCast(NodeP);
template QELMORRINVESP_API qelui::controls::UI_MultiColumnTree* NodeCast(NodeP);
template QELMORRINVESP_API qelui::controls::UI_Popup* NodeCast(NodeP);
template QELMORRINVESP_API qelui::controls::UI_StaticText* NodeCast(NodeP);
template QELMORRINVESP_API qelui::ui::UI_SubView* NodeCast(NodeP);

namespace utility {

// Unlike application_resources, this manager is bound to the module that contains this code. The
// lambda runs on the first call alone, and later calls get the same object.
qelui::utility::ResourceManager* GetModuleResourceManager() {
    static qelui::utility::OS_ResourceManager* const manager = [] {
        // Registration comes before the manager is built, so the layout resource is already known
        // when the first lookup is made.
        Qel_RegisterModuleResources_qelmorrinvesp_VESP_VISUALSHORTCUTSDIALOG_MORRIN();
        static qelui::utility::OS_ResourceManager resources(qelcore::utility::OS_GetCurrentModule());
        return &resources;
    }();
    if (!manager)
        qelcore::config::ThrowError(
            1, "$$$/qelmorrinvesp/utility/Error/ResourceUtils/UnableToAccessResource=Unable to access resource.", 105,
            20, true);
    return manager;
}

} // namespace utility

VisualShortcutsDialog::VisualShortcutsDialog(const std::wstring&, const qelui::glyphon::SupplierInterface* supplier,
                                             UI_Node* parent, std::shared_ptr<qelui::ksv::IDelegateInterface> delegate,
                                             Options options)
    : UI_Vesp(supplier, parent), qelui::ksv::VisualShortcutsDialog(supplier, parent, std::move(delegate), options) {
    // The string argument is ignored. Application resources are set here, while the layout script
    // comes from the module's manager through GetVespScriptLoader.
    SetResourceManager(application_resources());
}

VisualShortcutsDialog::~VisualShortcutsDialog() {
    if (!mVespRoot) return;
    // Release takes the root as its argument, so it has to run before the delete below. A dialog
    // that was never built has a null root and returns early.
    UI_Vesp::Release(mVespRoot);
    // The facade's build handed the root over: it goes with this object.
    delete mVespRoot;
}

void VisualShortcutsDialog::ParseStreamAndShow(std::basic_stringstream<char>& stream) {
    constexpr const char* function = "qelmorrinvesp::VisualShortcutsDialog::ParseStreamAndShow";
    if (mVespRoot)
        detail::ReportAssertion(function, __FILE__, __LINE__, "!mVespRoot",
                                "This dialog is meant to be instantiated and used once.");
    // A second build under the same identifier releases the first view; its root goes too.
    UI_QELVespRoot* const previous = mVespRoot;
    // The old root is deleted only after the parse returns. If the parse throws, mVespRoot still
    // holds the old pointer rather than a deleted one.
    mVespRoot = ParseVespScript(stream, nullptr, nullptr);
    delete previous;
    // A failed build ends here, because Show would otherwise be called through a null root.
    if (!mVespRoot)
        return detail::ReportAssertion(function, __FILE__, __LINE__, "mVespRoot",
                                       "The layout built no root: there is no dialog to show.");
    mVespRoot->Show();
}

qelui::vespcontracts::UI_VespScriptLoader VisualShortcutsDialog::GetVespScriptLoader() {
    // The loader is built once, pairing the module's resources with the layout name, and each call
    // returns a copy.
    static const qelui::vespcontracts::UI_VespScriptLoader loader(utility::GetModuleResourceManager(), kLayoutResource);
    return loader;
}

void VisualShortcutsDialog::Initialize() {
    const boost::intrusive_ptr<qelui::vespcontracts::UI_VespDialogBase> view = GetView();
    // The view stays counted in a local for the whole method, so the raw dialog pointer holds
    // until the end.
    auto* dialog = NodeCast<UI_VespDialog>(view);
    mDialog = dialog;
    const auto control = [this](const char* identifier) { return GetUINodePtr(identifier, true); };

    mOkButton = NodeCast<qelui::controls::UI_Button>(control("okButton"));
    mCancelButton = NodeCast<qelui::controls::UI_Button>(control("cancelButton"));
    mUndoButton = NodeCast<qelui::controls::UI_TextButton>(control("undoButton"));
    mClearButton = NodeCast<qelui::controls::UI_Button>(control("clearButton"));
    // One option selects between two sets of identifiers in the same layout. The members are the
    // same either way, so code that uses mSaveAsButton need not know which variant is on screen.
    const bool pictures = GetOptions().Test(kOptions_ShowPresetPictureButtons);
    mSaveAsButton = NodeCast<qelui::controls::UI_Button>(control(pictures ? "saveAsPictureButton" : "saveAsButton"));
    mDeleteButton = NodeCast<qelui::controls::UI_Button>(control(pictures ? "deletePictureButton" : "deleteButton"));
    mClipboardButton =
        NodeCast<qelui::controls::UI_Button>(control(pictures ? "clipboardButtonAlt" : "clipboardButton"));
    // Hides the group that was not chosen: with the option on, saveAsPictureButton is bound and
    // presetTextButtonGroup disappears; with it off, saveAsButton is bound and
    // presetPictureButtonGroup disappears.
    if (const NodeP hidden = control(pictures ? "presetTextButtonGroup" : "presetPictureButtonGroup"))
        hidden->UI_Hide(true);

    mSetPopup = NodeCast<qelui::controls::UI_Popup>(control("setPopup"));
    mSetPopupLabel = NodeCast<qelui::controls::UI_StaticText>(control("setPopup_label"));
    mPanelPopup = NodeCast<qelui::controls::UI_Popup>(control("panelPopup"));
    mPanelPopupLabel = NodeCast<qelui::controls::UI_StaticText>(control("panelPopup_label"));
    mShortcutsTree = NodeCast<qelui::controls::UI_MultiColumnTree>(control("shortcutsTree"));
    // NodeCast lets null through, so the tree is tested before it is initialized.
    if (mShortcutsTree) mShortcutsTree->Init(0);
    mModifiersTree = NodeCast<qelui::controls::UI_MultiColumnTree>(control("modifiersTree"));
    if (mModifiersTree) mModifiersTree->Init(0);
    mAlertText = NodeCast<qelui::ui::UI_SubView>(control("alertText"));
    mAlertImage = NodeCast<qelui::controls::UI_StaticImage>(control("alertImage"));
    mVisualKeyboard = NodeCast<qelui::ui::UI_SubView>(control("visualKeyboard"));
    mSearchBox = NodeCast<qelui::controls::UI_SearchBox>(control("searchBox"));
    mSelectedKey = NodeCast<qelui::controls::UI_StaticText>(control("selectedKey"));
    mLayoutPopup = NodeCast<qelui::controls::UI_Popup>(control("layoutPopup"));
    mLayoutPopupLabel = NodeCast<qelui::controls::UI_StaticText>(control("layoutPopup_label"));

    if (dialog) {
        // The callback captures a bare this, so it must not be called once this object is gone.
        auto notify = std::make_shared<std::function<void(qelcore::geom::PointT<float>*)>>(
            [this](qelcore::geom::PointT<float>* delta) { OnResize(delta); });
        dialog->SetSizeChangedNotify(notify);
    }
    qelui::ksv::VisualShortcutsDialog::Initialize();
}

} // namespace qelmorrinvesp
