/*
 * Adds an item to an existing popup for a layout's popup item, which gets no control of its own.
 * The factory converts and localizes the name, finds the parent's control by its identifier and
 * appends the text; if that control is no popup, it throws an exception carrying the source
 * position and function.
 */
#include <qelmorrinvesp/UI_PopupItemFactory.h>

#include <qelmorrinvesp/FactoryToken.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <qelcore/debug/Debug.h>
#include <qelcore/string/Conversions.h>
#include <qelui/controls/UI_Popup.h>

#include <boost/intrusive_ptr.hpp>

#include <string>

namespace qelmorrinvesp {

namespace {

constexpr std::int32_t kNoParentPopup = static_cast<std::int32_t>(0xF865001E); // a marker constant

} // namespace

void ReportFactoryProblem(qelcore::config::qel_exception& exception, const char* file, int line, const char* function,
                          const char* expression) {
    qelcore::debug::DebugDictionaryRef dictionary = exception.GetDebugDictionary();
    if (!dictionary) return;
    (*dictionary)[qelcore::debug::kDebugSourceFile] = file;
    (*dictionary)[qelcore::debug::kDebugSourceLine] = std::to_string(line);
    (*dictionary)[qelcore::debug::kDebugSourceFunction] = function;
    (*dictionary)[qelcore::debug::kDebugExpression] = expression;
}

WidgetNode QEL_PopupItemAdapterFactory(const brantel::name_t&, const brantel::dictionary_t& parameters,
                                       const WidgetNode& parent, const FactoryToken& token) {
    // The name is UTF-8 like every text of a layout: "Größe" must not come out garbled.
    std::wstring name = qelcore::string::UTF8to16(skeleton::ReadParameter(parameters, "name", std::string()));
    LocalizeString(name);
    const boost::intrusive_ptr<qelui::ui::UI_Node> control = token.mViewHolder.GetControl(parent.mIdentifier);
    // The cast gives null both for a missing control and for one of another type, so both end in
    // the exception below.
    if (auto* popup = dynamic_cast<qelui::controls::UI_Popup*>(control.get())) {
        popup->AddItem(name);
        // The node repeats the parent's layout position and identifier and carries a
        // default-constructed keyboard iterator, as no key handler is registered here.
        return MakeWidgetNode(token.mViewHolder.GetAssemblage(), parent.mLayoutPosition, parent.mIdentifier, parent,
                              false, true, brantel::keyboard_t::iterator());
    }
    // The __LINE__ - 2 in the report counts back to this statement, so the distance between the
    // two must stay.
    qelcore::config::qel_exception problem(L"popup_item's parent popup could not be found.", kNoParentPopup,
                                           std::make_shared<qelcore::debug::DebugDictionary>());
    ReportFactoryProblem(problem, "..\\..\\src\\UI_ControlFactory", __LINE__ - 2,
                         "qelmorrinvesp::QEL_PopupItemAdapterFactory", "");
    throw qelcore::config::qel_exception(problem);
}

} // namespace qelmorrinvesp
