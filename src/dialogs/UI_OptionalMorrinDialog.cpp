/*
 * Builds a modal dialog from a layout resource and an optional sheet resource, shows it and
 * records whether it was closed by ok or by cancel. The constructor installs the handlers first
 * and parses the layout last, and the root that the parse returns is what the other methods work
 * on. Copies share the sheet, the root and one view owner. The handlers hold that owner weakly and
 * look up the dialog to call at the moment they run, so they keep working when the dialog that
 * installed them is destroyed before its copies.
 */
#include <qelmorrinvesp/UI_OptionalMorrinDialog.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_QELVespRoot.h>
#include <qelmorrinvesp/UI_VespManager.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>
#include <qelmorrinvesp/VirtualMachineUtilities.h>

#include "ResourceTexts.hpp"

#include <brantel/function_pack.hpp>
#include <brantel/sheet.hpp>

#include <qelcore/string/Conversions.h>
#include <qelui/utility/ResourceManager.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace qelmorrinvesp {

namespace {

const brantel::static_name_t action_ok("ok");
const brantel::static_name_t action_cancel("cancel");

// The condition text is a plain "false" because the caller has already made the test. File and
// line are those of this helper, so the function name passed in is what tells callers apart.
void report_missing_variable(const char* function, brantel::name_t name) {
    const std::string message = std::string("Variable not found: ") + name.c_str();
    detail::ReportAssertion(function, __FILE__, __LINE__, "false", message.c_str());
}

} // namespace

// The view a dialog and its copies share, and which of them the view's callbacks reach: the
// oldest one alive. The view is released, and its root deleted, with the last of them.
class UI_OptionalMorrinDialog::ViewOwner {
public:
    explicit ViewOwner(UI_OptionalMorrinDialog* first) : members_{first} {}
    ~ViewOwner() {
        // There is no root when the constructor returned early or the layout parse gave none, and
        // then there is no view to release.
        if (!root_) return;
        // By the identifier: the root's view holder is gone already when the manager was
        // terminated first.
        if (UI_VespManager* manager = UI_VespManager::Instance()) manager->ReleaseVespResources(identifier_);
        delete root_;
    }
    // The root is deleted in the destructor, so a copied owner would delete it twice.
    ViewOwner(const ViewOwner&) = delete;
    ViewOwner& operator=(const ViewOwner&) = delete;

    // Takes over the root: from here on the destructor deletes it, and the dialogs only borrow the
    // pointer.
    void SetRoot(UI_QELVespRoot* root, const std::wstring& identifier) {
        root_ = root;
        identifier_ = identifier;
    }
    void Join(UI_OptionalMorrinDialog* member) { members_.push_back(member); }
    // Erasing keeps the order of the others, so the next oldest takes over: with A, B and C joined
    // in that order, Front() is A, and B once A has left.
    void Leave(UI_OptionalMorrinDialog* member) { std::erase(members_, member); }
    UI_OptionalMorrinDialog* Front() const { return members_.empty() ? nullptr : members_.front(); }

private:
    std::vector<UI_OptionalMorrinDialog*> members_;
    UI_QELVespRoot* root_ = nullptr;
    std::wstring identifier_;
};

UI_OptionalMorrinDialog::UI_OptionalMorrinDialog(const qelui::glyphon::SupplierInterface* supplier,
                                                 const qelui::utility::ResourceManager* resources,
                                                 const char* layoutName, const char* sheetName, HWND parent,
                                                 const brantel::dictionary_t& parameters)
    : RefCountedObject(), UI_Vesp(supplier, parent), mDrawSupplier(supplier), mResourceManager(resources),
      mSheet(std::make_shared<brantel::sheet_t>()), mView(std::make_shared<ViewOwner>(this)) {
    constexpr const char* function = "qelmorrinvesp::UI_OptionalMorrinDialog::UI_OptionalMorrinDialog";
    // The texts come through the resource manager: without one there is nothing to build.
    if (!resources) {
        detail::ReportAssertion(function, __FILE__, __LINE__, "resources");
        return;
    }
    // Weak on purpose. A shared pointer stored in a handler would keep the owner alive as long as
    // the handler, and the reset in the last dialog's destructor would no longer release the view.
    // While the owner is being destroyed lock() already yields null, so a handler called then does
    // nothing or returns empty data.
    const std::weak_ptr<ViewOwner> owner = mView;
    SetResourceProvider([owner](brantel::name_t name) {
        const std::shared_ptr<ViewOwner> view = owner.lock();
        UI_OptionalMorrinDialog* dialog = view ? view->Front() : nullptr;
        return dialog ? dialog->ProvideResource(name) : brantel::vector<unsigned char>();
    });
    SetResourceManager(resources);

    brantel::sheet_t* sheet = mSheet.get();
    brantel::install_function_pack(sheet->machine_m, GetStandardFunctionPack());
    // The lookup is stored inside the sheet it reads, so it captures a plain pointer; a shared one
    // would make the sheet own itself and never be freed.
    sheet->machine_m.set_variable_lookup(
        [sheet](brantel::name_t name) { return brantel::implementation::find_variable(name, sheet); });

    std::istringstream layout(LoadStringResource(layoutName, "vesp"));
    if (sheetName) {
        std::istringstream sheetText(LoadStringResource(sheetName, "mrn"));
        // Errors name the resource the text came from.
        ParseMorrinScript(sheetText, mSheet, sheetName);
        // The parameters go in after the script has been parsed, and the update then recomputes
        // the sheet from them. Without a sheet name they reach the layout only through the
        // variables callback below.
        mSheet->set(parameters);
        mSheet->update();
    }
    SetActionHandler([owner](brantel::name_t action, const brantel::any_regular_t& value) {
        if (const std::shared_ptr<ViewOwner> view = owner.lock())
            if (UI_OptionalMorrinDialog* dialog = view->Front()) dialog->DialogActionCallback(action, value);
    });
    const std::weak_ptr<brantel::sheet_t> weakSheet = mSheet;
    // The callback runs after the constructor may have returned, so it needs its own copy and not
    // a reference to the caller's dictionary.
    const brantel::dictionary_t variables = parameters;
    // Parameters win over the sheet: with a parameter x = 5 this returns 5 whatever the sheet
    // holds for x. The sheet passed as second argument is ignored in favour of the dialog's own.
    SetCustomVariablesCallback([variables, weakSheet](brantel::name_t name, const brantel::sheet_t*) {
        auto found = variables.find(name);
        if (found != variables.end()) return found->second;
        const std::shared_ptr<brantel::sheet_t> own = weakSheet.lock();
        if (!own)
            throw std::runtime_error(std::string("variable ") + name.c_str() +
                                     " cannot be read: the dialog whose sheet the lookup reads has gone.");
        return brantel::implementation::find_variable(name, own.get());
    });
    ParserParams layoutParams(mSheet, mSheet);
    layoutParams.mStreamName = layoutName;
    mVespRoot = ParseVespScript(layout, layoutParams);
    // Handed over even when null, which the owner's destructor accepts.
    mView->SetRoot(mVespRoot, GetIdentifier());
    if (!mVespRoot) detail::ReportAssertion(function, __FILE__, __LINE__, "mVespRoot");
}

// Shares the view instead of parsing again. The copy joins behind the existing dialogs, so
// callbacks go to it only after the older ones have left.
UI_OptionalMorrinDialog::UI_OptionalMorrinDialog(const UI_OptionalMorrinDialog& other)
    : RefCountedObject(other), UI_Vesp(other), mDrawSupplier(other.mDrawSupplier),
      mResourceManager(other.mResourceManager), mSheet(other.mSheet), mVespRoot(other.mVespRoot),
      mView(other.mView), mResponse(other.mResponse) {
    mView->Join(this);
}

UI_OptionalMorrinDialog::~UI_OptionalMorrinDialog() {
    // The last of the copies releases the view, while the sheet it shows still stands.
    mView->Leave(this);
    mView.reset();
    mVespRoot = nullptr;
    mSheet.reset();
}

void UI_OptionalMorrinDialog::RunModal() {
    if (!mVespRoot) {
        detail::ReportAssertion("qelmorrinvesp::UI_OptionalMorrinDialog::RunModal", __FILE__, __LINE__, "mVespRoot");
        return;
    }
    mVespRoot->Show();
}

boost::intrusive_ptr<qelui::ui::UI_Dialog> UI_OptionalMorrinDialog::GetDialog() {
    return mVespRoot ? mVespRoot->GetParentDialog() : nullptr;
}

// Only input cells of the sheet pass the check; another name is reported and gives an empty value.
brantel::any_regular_t UI_OptionalMorrinDialog::LookupVariable(brantel::name_t name) {
    if (!mSheet->has_input(name)) {
        report_missing_variable("qelmorrinvesp::UI_OptionalMorrinDialog::LookupVariable", name);
        return brantel::any_regular_t();
    }
    return brantel::implementation::find_variable(name, mSheet.get());
}

void UI_OptionalMorrinDialog::ChangeVariable(brantel::name_t name, brantel::any_regular_t value) {
    constexpr const char* function = "qelmorrinvesp::UI_OptionalMorrinDialog::ChangeVariable";
    if (!mSheet->has_input(name)) {
        report_missing_variable(function, name);
        return;
    }
    // The sheet is brought up to date before the layout is evaluated again, so the layout sees the
    // new value. This happens even when there is no root to adjust.
    mSheet->set(name, value);
    mSheet->update();
    if (!mVespRoot) {
        detail::ReportAssertion(function, __FILE__, __LINE__, "mVespRoot");
        return;
    }
    UI_VespViewHolder& holder = mVespRoot->GetVespViewHolder();
    holder.GetVespEngine().adjust(brantel::vesp_t::evaluate_nested, 0, 0);
    holder.GetRootBehavior()();
}

std::string UI_OptionalMorrinDialog::LoadStringResource(const char* name, const char* type) {
    if (!mResourceManager) {
        detail::ReportAssertion("qelmorrinvesp::UI_OptionalMorrinDialog::LoadStringResource", __FILE__, __LINE__,
                                "mResourceManager != nullptr");
        return std::string();
    }
    return dialog_detail::ReadTextResource(*mResourceManager, qelcore::string::AsciiToUTF16(name ? name : ""),
                                           qelcore::string::AsciiToUTF16(type ? type : ""));
}

// Actions other than these two are ignored. The response is set before Close(), which reads it to
// choose the way of closing. A refusal by CanClose() leaves the dialog open and the response as it
// was; cancel does not ask.
void UI_OptionalMorrinDialog::DialogActionCallback(brantel::name_t action, const brantel::any_regular_t&) {
    if (action == action_ok) {
        if (!CanClose()) return;
        mResponse = 1;
        Close();
    } else if (action == action_cancel) {
        mResponse = 0;
        Close();
    }
}

void UI_OptionalMorrinDialog::Close() {
    if (!mVespRoot) return;
    // The counted pointer holds the dialog until the closing call has returned.
    if (boost::intrusive_ptr<qelui::ui::UI_Dialog> dialog = mVespRoot->GetParentDialog()) {
        if (mResponse == 1) dialog->DefaultCloseOk();
        else dialog->DefaultCloseCancel();
    }
}

// Splits at the last dot: "icons.close.png" asks for "icons.close" of type "png". A name without a
// dot serves as both, so "logo" asks for "logo" of type "logo".
brantel::vector<unsigned char> UI_OptionalMorrinDialog::ProvideResource(brantel::name_t name) {
    const std::string text = name.c_str();
    const std::size_t dot = text.rfind('.');
    const std::string resource = dot == std::string::npos ? text : text.substr(0, dot);
    const std::string type = dot == std::string::npos ? text : text.substr(dot + 1);
    if (!mResourceManager) {
        detail::ReportAssertion("qelmorrinvesp::UI_OptionalMorrinDialog::ProvideResource", __FILE__, __LINE__,
                                "mResourceManager != nullptr");
        return brantel::vector<unsigned char>();
    }
    const std::wstring wideName = qelcore::string::UTF8to16(resource);
    const std::wstring wideType = qelcore::string::UTF8to16(type);
    // Asked first, so that a missing resource gives empty data and GetBinary is called only for
    // one that exists.
    if (!mResourceManager->HasBinary(wideName, wideType)) return brantel::vector<unsigned char>();
    std::vector<unsigned char> bytes;
    mResourceManager->GetBinary(wideName, wideType, bytes);
    return brantel::vector<unsigned char>(bytes.begin(), bytes.end());
}

} // namespace qelmorrinvesp
