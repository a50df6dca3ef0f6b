#ifndef QELMORRINVESP_VISUALSHORTCUTSDIALOG_H
#define QELMORRINVESP_VISUALSHORTCUTSDIALOG_H

// The keyboard-shortcuts dialog: the toolkit's shortcuts editor with its window and
// controls built from the module's layout resource "VisualShortcutsDialog.morrin".

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_Vesp.h>

#include <qelui/ksv/VisualShortcutsDialog.h>
#include <qelui/ui/UI_Node.h>
#include <qelui/utility/ResourceManager.h>
#include <qelui/vespcontracts/VespContracts.h>

#include <boost/intrusive_ptr.hpp>

#include <memory>
#include <sstream>
#include <string>

namespace qelui::controls {
class UI_Button;
class UI_MultiColumnTree;
class UI_Popup;
class UI_StaticText;
} // namespace qelui::controls

namespace qelmorrinvesp {

class UI_QELVespRoot;

/// Builds the editor's dialog through its own facade and hands each named control of the
/// layout to the editor. One object serves one showing.
class QELMORRINVESP_API VisualShortcutsDialog : private UI_Vesp, public qelui::ksv::VisualShortcutsDialog {
public:
    /// The first argument is not used.
    VisualShortcutsDialog(const std::wstring& unused, const qelui::glyphon::SupplierInterface* supplier,
                          qelui::ui::UI_Node* parent, std::shared_ptr<qelui::ksv::IDelegateInterface> delegate,
                          Options options);
    ~VisualShortcutsDialog() override;
    VisualShortcutsDialog(const VisualShortcutsDialog&) = delete;
    VisualShortcutsDialog& operator=(const VisualShortcutsDialog&) = delete;

    /// Builds the dialog from the layout text and runs it modally until it closes.
    void ParseStreamAndShow(std::basic_stringstream<char>& stream) override;

    /// A loader of the layout resource, read from the module's resources once per process.
    static qelui::vespcontracts::UI_VespScriptLoader GetVespScriptLoader();

private:
    /// Called by the build once the view is laid out: the controls to the editor.
    void Initialize() override;

    UI_QELVespRoot* mVespRoot = nullptr;
};

/// A toolkit node as a control class: null for a null node, the control for a node of that
/// class, and the core library's "Invalid type conversion." error for any other node. The
/// node is released before the call returns.
template <class Control>
Control* NodeCast(boost::intrusive_ptr<qelui::ui::UI_Node> node);

extern template QELMORRINVESP_API qelui::controls::UI_Button* NodeCast(boost::intrusive_ptr<qelui::ui::UI_Node>);
extern template QELMORRINVESP_API qelui::controls::UI_MultiColumnTree* NodeCast(
    boost::intrusive_ptr<qelui::ui::UI_Node>);
extern template QELMORRINVESP_API qelui::controls::UI_Popup* NodeCast(boost::intrusive_ptr<qelui::ui::UI_Node>);
extern template QELMORRINVESP_API qelui::controls::UI_StaticText* NodeCast(boost::intrusive_ptr<qelui::ui::UI_Node>);
extern template QELMORRINVESP_API qelui::ui::UI_SubView* NodeCast(boost::intrusive_ptr<qelui::ui::UI_Node>);

namespace utility {

/// The process-wide resource manager over this module's own resources, made on first use.
QELMORRINVESP_API qelui::utility::ResourceManager* GetModuleResourceManager();

} // namespace utility

} // namespace qelmorrinvesp

#endif
