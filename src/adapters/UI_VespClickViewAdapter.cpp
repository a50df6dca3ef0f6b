// "button_view": the click view.

#include <qelmorrinvesp/UI_VespClickViewAdapter.h>

#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>
#include <qelmorrinvesp/adaptors/UI_VespButtonAdapter.h>

#include <brantel/sheet.hpp>

namespace qelmorrinvesp {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelui::controls::UI_ClickView;

// Turns a click on a container view into an action on the sheets. The constructor sets up the
// control and its click handler, but mAction stays unset until the create function installs it. A
// click then runs through ChangeNotifier to mAction, carrying the fixed click value and the
// current contributing values. When a cell is bound, its sheet also drives enabling and the
// contributing values.
UI_VespClickViewAdapter::UI_VespClickViewAdapter(const name_t& kind, const dictionary_t& parameters,
                                                 const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    brantel::get_value(parameters, static_name_t("value"), mClickValue);
    const bool menuItem = skeleton::ReadParameter(parameters, "menu_item", false);
    mButton = skeleton::ObtainControl<UI_ClickView>(
        kind, parameters, parent, token, "qelmorrinvesp::UI_VespClickViewAdapter::UI_VespClickViewAdapter", "mButton");
    // A menu item reports on mouse up; other click views have this mode switched off.
    mButton->SetNotificationOnMouseUp(menuItem);
    bool flag = false;
    // There are three outcomes: true always draws the border, false never does, and an absent key
    // calls neither setter, leaving the control's default.
    if (brantel::get_value(parameters, static_name_t("show_border"), flag)) {
        if (flag) mButton->SetDisplayBorderAlways(true);
        else mButton->SetDisplayBorderNever(true);
    }
    // The flag is reused from the border test. That is harmless because it is read only when this
    // key was found and overwrote it.
    if (brantel::get_value(parameters, static_name_t("show_highlight"), flag)) mButton->SetShowHighlight(flag);
    skeleton::ApplyToolTipAndHover(*this, *mButton);
    skeleton::ApplyIdentity(*this, *mButton);
    mButton->NotifyWhenChanged(MakeMessageHandler(&UI_VespClickViewAdapter::ChangeNotifier, this));
    skeleton::FinishUnlabelledConstruction(*this, mButton, parent, token);
}

UI_VespClickViewAdapter::~UI_VespClickViewAdapter() { mButton.reset(); }

void UI_VespClickViewAdapter::enable(bool enabled) {
    skeleton::EnableControl(mButton, enabled, "qelmorrinvesp::UI_VespClickViewAdapter::enable", "mButton");
}

void UI_VespClickViewAdapter::place(const brantel::place_data_t& place) {
    mButton->UI_SetLocalRectF(GetTransformedRect(mButton, place, false));
}

void UI_VespClickViewAdapter::ChangeNotifier(qelui::ui::Message*) {
    // Passes a fresh dictionary built from mContributing, so the action works on its own copy even
    // if the sheet updates the member meanwhile.
    if (mAction) mAction(mClickValue, dictionary_t(mContributing));
}

// Its children are its content; it binds what it binds itself and takes no theme.
template <>
inline constexpr adapter_row_t adapter_row<UI_VespClickViewAdapter> = {.bind = nullptr, .common_init = false};

WidgetNode CreateClickViewAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                  const FactoryToken& token) {
    UI_VespViewHolder& holder = token.mViewHolder;
    UI_VespClickViewAdapter* adapter = nullptr;
    // The factory returns the node but also fills in the adapter pointer, which the wiring below
    // needs for setting mAction and the monitors.
    const WidgetNode node =
        CreateContainerAdapter(keyword, parameters, parent, token, MakeButtonViewLayoutAttributes, &adapter);
    // Each key counts only when it holds a name.
    name_t bind, output, action;
    brantel::get_value(parameters, static_name_t("bind"), bind);
    brantel::get_value(parameters, static_name_t("bind_output"), output);
    brantel::get_value(parameters, static_name_t("action"), action);
    // Plain pointers are taken from the token and captured by the action, which therefore does not
    // keep the sheets alive. They, and the holder's root behavior, must outlive any click.
    brantel::sheet_t* model = token.mMorrinSheet.get();
    brantel::sheet_t* layout = token.mLayoutSheet.get();
    // The names and handler are captured by value because they are locals of this function and the
    // action runs long after it returns.
    adapter->mAction = [handler = token.mActionHandler, model, layout, bind, output, action,
                        root = &holder.GetRootBehavior()](const any_regular_t& value, const dictionary_t& contributing) {
        ApplyButtonStateToSheet(handler, model, layout, bind, output, action, value, contributing, root);
    };
    // Without a bound cell no monitors are connected, yet the action above is still installed, so
    // clicks continue to work.
    if (!bind.empty()) {
        // The invariants and contributions of a cell are those of the sheet that holds it:
        // the layout sheet for a cell the layout declares, else the model sheet.
        brantel::sheet_t& sheet = BindingSheet(token, bind);
        brantel::assemblage_t& cleanups = holder.GetAssemblage();
        // The connections belong to the holder's assemblage, not to the adapter, so they can
        // outlast it. Each callback tests this token before using the raw adapter pointer.
        const std::weak_ptr<const void> alive = adapter->GetLivenessToken();
        // The view is enabled while the invariant of the bound cell holds and disabled when it
        // fails.
        brantel::assemblage_cleanup_connection(cleanups, sheet.monitor_invariant_state(bind, [adapter, alive](bool holds) {
            if (!alive.expired()) adapter->enable(holds);
        }));
        // Monitoring starts from the sheet's present contributing values, and each update is
        // handed to the adapter through SetValue.
        brantel::assemblage_cleanup_connection(
            cleanups, sheet.monitor_contributing(bind, sheet.contributing(), [adapter, alive](const dictionary_t& c) {
                if (!alive.expired()) adapter->SetValue(c);
            }));
    }
    return node;
}

} // namespace qelmorrinvesp
