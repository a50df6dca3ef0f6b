// "popup_window": a picture button opening a popup with a nested layout.

#include <qelmorrinvesp/UI_VespPopupWindowAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_QELVespRoot.h>
#include <qelmorrinvesp/UI_Vesp.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespParameterParsers.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/string.hpp>

#include <qelcore/string/Conversions.h>

#include <cmath>

namespace qelmorrinvesp {

namespace {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using controls::UI_PopupWindow;

// Builds a popup control whose content is a second layout, parsed from the "vesp_source"
// parameter. The constructor sets up the control, adds it to the parent, registers it and then
// hands it the node that CreatePopupContent returns. A displayed value neither opens nor closes
// the popup: it replaces the image states and invalidates the control, which gets its pictures
// through the GetImage handler. The adapter owns the nested view and deletes it in its destructor.
constexpr const char* kConstructor = "qelmorrinvesp::UI_VespPopupWindowAdapter::UI_VespPopupWindowAdapter";
// Side of the blank square shown when there is no nested container; it gives the popup a content
// node with an area, 40 by 40.
constexpr float kEmptyContentSide = 40;

} // namespace

UI_VespPopupWindowAdapter::UI_VespPopupWindowAdapter(const name_t& keyword, const dictionary_t& parameters,
                                                     const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    mPopup = skeleton::ObtainControl<UI_PopupWindow>(keyword, parameters, parent, token, kConstructor, "mPopup", [] {
        return boost::intrusive_ptr<UI_PopupWindow>(new UI_PopupWindow(0, 4));
    });
    mWidget = mPopup;
    // Pictures are asked for through this handler and not pushed to the control, which is why
    // display only has to change the states and invalidate.
    mPopup->SetImageSupplyFunction(MakeMessageHandler<UI_VespNodeAdapterBase, qelui::controls::UI_PictureSupplyMessage>(
        &UI_VespNodeAdapterBase::GetImage, this));
    skeleton::ApplyIdentity(*this, *mPopup);
    mPopup->SetDrawPopupArrow(true);
    // There are three outcomes: true always draws the border and the divider, false draws neither,
    // and a missing or non-boolean entry leaves the control's own settings alone.
    const auto border = parameters.find(brantel::static_name_t("show_border"));
    if (border != parameters.end() && border->second.is<bool>()) {
        if (border->second.cast<bool>()) {
            mPopup->SetDisplayBorderAlways(true);
            mPopup->SetDrawDivider(true);
        } else {
            mPopup->SetDisplayBorderNever(true);
            mPopup->SetDrawDivider(false);
            mPopup->SetDrawPopupArrow(true);
        }
    }
    // Read after the border block so that it has the last word on the arrow: with "show_border"
    // and "show_popup_indicator" both false, the arrow set above is switched off again.
    const auto indicator = parameters.find(brantel::static_name_t("show_popup_indicator"));
    if (indicator != parameters.end() && indicator->second.is<bool>())
        mPopup->SetDrawPopupArrow(indicator->second.cast<bool>());
    skeleton::ApplyToolTipAndHover(*this, *mPopup);
    AddToParent(parent, mPopup, token);
    skeleton::RegisterControl(*this, token, mPopup);
    mPopup->InitPopupWindow(CreatePopupContent(parameters, token));
    mPopup->UI_Show(true);
    if (mSetDefaultFocus) token.mViewHolder.SetFocusedNode(mPopup);
    // The dynamic name stands in for a missing label, so no label is created only when both
    // strings are empty.
    if (mLabelString.empty()) mLabelString = mDynamicName;
    if (!mLabelString.empty()) CreateLocalizedLabel(parent, token, mLabelString);
    skeleton::ApplyScale(*this, *mPopup);
}

// Does not return null: it gives the nested layout's container if there is one, else a blank
// subview. mNestedRoot stays set even when it has no container, so the destructor still frees it.
boost::intrusive_ptr<qelui::ui::UI_Node> UI_VespPopupWindowAdapter::CreatePopupContent(const dictionary_t& parameters,
                                                                                      const FactoryToken& token) {
    // A missing parameter reads as an empty string and is still passed to the parser; a null root
    // then leads to the blank subview below.
    const std::string source = skeleton::ReadParameter(parameters, "vesp_source", std::string());
    // The nested view is this adapter's: released and deleted in its destructor, never from
    // inside the outer view's clean-up.
    mNestedRoot = skeleton::ParseNestedLayout("popup_window", source, *this, token);
    if (mNestedRoot) {
        mNestedRoot->Show();
        if (boost::intrusive_ptr<qelui::ui::UI_Node> content = mNestedRoot->GetContainerNode()) return content;
    }
    boost::intrusive_ptr<qelui::ui::UI_Node> empty(new qelui::ui::UI_SubView());
    empty->UI_SetLocalRectF({0, 0, kEmptyContentSide, kEmptyContentSide});
    return empty;
}

// The order matters: the popup reference is dropped first, then the nested view is released, then
// deleted. Release is guarded against null, while delete needs no guard.
UI_VespPopupWindowAdapter::~UI_VespPopupWindowAdapter() {
    mPopup.reset();
    if (mNestedRoot) UI_Vesp::Release(mNestedRoot);
    delete mNestedRoot;
    mNestedRoot = nullptr;
}

// A dictionary is taken as the complete set of states. A string or a name becomes the one state
// "normal", so "open" gives {normal: "open"}. The last branch casts to name_t, so the value must
// be one of these three types.
void UI_VespPopupWindowAdapter::display(const any_regular_t& value) {
    mImageStates.clear();
    if (value.is<dictionary_t>()) {
        mImageStates = value.cast<dictionary_t>();
    } else {
        const std::string image =
            value.is<brantel::string_t>() ? value.cast<brantel::string_t>().to_std_string() : value.cast<name_t>().c_str();
        mImageStates.insert({name_t("normal"), any_regular_t(brantel::string_t(image))});
    }
    ParseImageStateSet(mImageStates);
    mPopup->UI_Invalidate();
}

void UI_VespPopupWindowAdapter::enable(bool enabled) {
    skeleton::EnableControl(mPopup, enabled, "qelmorrinvesp::UI_VespPopupWindowAdapter::enable", "mPopup");
}

// Uses the preferred size and not the current rectangle, so the size given by an earlier place
// does not influence the next layout.
void UI_VespPopupWindowAdapter::measure(brantel::extents_t& extents) {
    const qelcore::geom::RectT<float> r = mPopup->GetPreferredSize();
    SetMeasuredLengths(extents, RoundUpToInt(r.width), RoundUpToInt(r.height));
    CalculateBaselines(extents, r, mPopup->GetFontSize());
}

void UI_VespPopupWindowAdapter::place(const brantel::place_data_t& place) {
    skeleton::FrameBesideLabel(*this, *mPopup, place);
}

template <>
inline constexpr adapter_row_t adapter_row<UI_VespPopupWindowAdapter> = {.common_init = false};

WidgetNode CreatePopupWindowAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                    const FactoryToken& token) {
    return CreateAdapter<UI_VespPopupWindowAdapter>(keyword, parameters, parent, token,
                                                    MakeControlAdapterLayoutAttributes());
}

} // namespace qelmorrinvesp
