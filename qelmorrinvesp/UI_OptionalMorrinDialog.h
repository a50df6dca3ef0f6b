#ifndef QELMORRINVESP_UI_OPTIONALMORRINDIALOG_H
#define QELMORRINVESP_UI_OPTIONALMORRINDIALOG_H

// A ready-made dialog for hosts: layout (kind "vesp") and sheet (kind "mrn") come from the
// toolkit's resource manager, which also serves the view's images; it closes itself on "ok"
// and "cancel" and remembers which. Hosts derive from it to veto "ok", to handle other
// actions or to serve resources differently.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_Vesp.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/name.hpp>
#include <brantel/vector.hpp>

#include <qelcore/utility/RefCounted.h>
#include <qelui/ui/UI_Dialog.h>
#include <win32/api.h>

#include <boost/intrusive_ptr.hpp>

#include <memory>
#include <string>

namespace qelui::utility {
class ResourceManager;
}

namespace qelmorrinvesp {

class UI_QELVespRoot;

class QELMORRINVESP_API UI_OptionalMorrinDialog : public qelcore::utility::RefCountedObject, public UI_Vesp {
public:
    using Response = qelui::ui::UI_DialogViewContainer::Response;

    /// Builds the dialog (nothing is shown yet). `sheetName` may be null: the dialog then runs
    /// on an empty sheet and the parameters reach the layout's expressions only. A layout or
    /// sheet name that the resource manager holds no resource of fails with
    /// std::runtime_error naming the resource: `no sheet resource "name" (kind "mrn")`.
    UI_OptionalMorrinDialog(const qelui::glyphon::SupplierInterface* supplier,
                            const qelui::utility::ResourceManager* resources, const char* layoutName,
                            const char* sheetName, HWND parent, const brantel::dictionary_t& parameters);
    /// The copy shares the sheet and the view; the view goes with the last of them.
    UI_OptionalMorrinDialog(const UI_OptionalMorrinDialog& other);
    ~UI_OptionalMorrinDialog() override;

    /// Shows the dialog and returns when it has closed.
    virtual void RunModal();
    boost::intrusive_ptr<qelui::ui::UI_Dialog> GetDialog();
    /// 1 after "ok", 0 after "cancel", -1 before either.
    Response GetResponse() const { return static_cast<Response>(mResponse); }

    /// The current value of an input cell.
    brantel::any_regular_t LookupVariable(brantel::name_t name);
    /// Sets an input cell and brings the open dialog up to date with it.
    void ChangeVariable(brantel::name_t name, brantel::any_regular_t value);

protected:
    std::shared_ptr<brantel::sheet_t> GetSheet() const { return mSheet; }
    UI_QELVespRoot* GetRoot() const { return mVespRoot; }
    /// The bytes of the resource "name" of the kind `type` as a text; a resource that the
    /// resource manager does not hold fails with std::runtime_error naming it and its kind.
    std::string LoadStringResource(const char* name, const char* type);

    virtual bool CanClose() { return true; }
    /// "ok" closes when CanClose agrees, "cancel" always; other actions do nothing.
    virtual void DialogActionCallback(brantel::name_t action, const brantel::any_regular_t& value);
    virtual void Close();
    /// The resource "name.type" (the text after the last "."; a name without one is both).
    virtual brantel::vector<unsigned char> ProvideResource(brantel::name_t name);

private:
    class ViewOwner;

    const qelui::glyphon::SupplierInterface* mDrawSupplier;
    const qelui::utility::ResourceManager* mResourceManager;
    std::shared_ptr<brantel::sheet_t> mSheet;
    UI_QELVespRoot* mVespRoot = nullptr;
    std::shared_ptr<ViewOwner> mView; // shared by the copies
    int mResponse = -1;
};

} // namespace qelmorrinvesp

#endif
