// The construction steps and the change rule that every adapter shares.

#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>

#include <brantel/poly.hpp>

#include <qelcore/config/Error.h>
#include <qelcore/string/Conversions.h>
#include <qelui/controls/UI_InteractiveControlView.h>
#include <qelui/ui/Theme.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>

namespace qelmorrinvesp {

void RunReportingErrors(const std::function<void()>& callback) {
    try {
        if (qelcore::config::ErrorManager* manager = qelcore::config::ErrorManager::Get()) {
            manager->RunReportingErrors([&callback] {
                callback();
                return 0;
            });
        } else {
            callback();
        }
    } catch (const std::exception& error) {
        std::cerr << "Exception: " << error.what() << std::endl;
    } catch (...) {
        std::cerr << "Exception: unknown" << std::endl;
    }
}

brantel::layout_attributes_t MakeControlAdapterLayoutAttributes() { return brantel::layout_attributes_t(); }

namespace skeleton {

qelui::glyphon::FontP MakeUIFont(const qelui::glyphon::SupplierInterface* supplier, const std::wstring& style,
                                 float size) {
    return qelui::glyphon::FontP::New(supplier, qelui::glyphon::ValidateFontName(qelui::ui::GetFontName(0)),
                                      style.empty() ? std::string() : qelcore::string::UTF16to8(style), size);
}

int LineHeight(const qelui::glyphon::Font& font) { return RoundUpToInt(font.GetAscent() + font.GetDescent()) + 1; }

void ApplyToolTip(const UI_VespNodeAdapterBase& adapter, qelui::controls::UI_ControlView& control, int width) {
    if (adapter.mToolTip.empty()) return;
    std::wstring tip = adapter.mToolTip;
    LocalizeString(tip);
    control.UI_SetToolTip(tip, width);
}

void ApplyHover(UI_VespNodeAdapterBase& adapter, qelui::controls::UI_ControlView& control) {
    if (!adapter.mHoverValue.is<brantel::empty_t>())
        control.NotifyHover(MakeMessageHandler(&UI_VespNodeAdapterBase::SetHover, &adapter));
}

void ApplyToolTipAndHover(UI_VespNodeAdapterBase& adapter, qelui::controls::UI_ControlView& control, int width) {
    ApplyToolTip(adapter, control, width);
    ApplyHover(adapter, control);
}

void ProcessName(UI_VespNodeAdapterBase& adapter, qelui::controls::UI_ControlView& control) {
    std::wstring processed;
    control.UI_ProcessStringAndSetMnemonic(adapter.mDynamicName, processed);
    adapter.mDynamicName = processed;
}

void ApplyIdentity(const UI_VespNodeAdapterBase& adapter, qelui::controls::UI_ControlView& control) {
    control.SetWantsKeyboardFocus(adapter.mWantsFocus);
    control.UI_SetNodeID(qelcore::string::UTF16to8(adapter.mIdentifier));
}

void ApplyScale(const UI_VespNodeAdapterBase& adapter, qelui::ui::UI_Node& node) {
    if (adapter.mScaleX != 1.0f || adapter.mScaleY != 1.0f)
        node.UI_SetMatrix(qelcore::geom::ScaleMatrixT<float>(0, 0, adapter.mScaleX, adapter.mScaleY));
}

void FinishConstruction(UI_VespNodeAdapterBase& adapter, const boost::intrusive_ptr<qelui::ui::UI_Node>& control,
                        const WidgetNode& parent, const FactoryToken& token) {
    if (!adapter.mLabelString.empty()) adapter.CreateLocalizedLabel(parent, token, adapter.mLabelString);
    control->UI_Show(true);
    if (adapter.mSetDefaultFocus) token.mViewHolder.SetFocusedNode(control);
    adapter.AddToParent(parent, control, token);
    token.mViewHolder.InsertControl(adapter.GetIdentifier(), control);
    ApplyScale(adapter, *control);
}

void FinishControlConstruction(UI_VespNodeAdapterBase& adapter,
                               const boost::intrusive_ptr<qelui::controls::UI_ControlView>& control,
                               const WidgetNode& parent, const FactoryToken& token) {
    control->UI_Show(true);
    if (adapter.mSetDefaultFocus) token.mViewHolder.SetFocusedNode(control);
    token.mViewHolder.InsertControl(adapter.GetIdentifier(), control);
    ApplyScale(adapter, *control);
    std::wstring label = adapter.mLabelString.empty() ? adapter.mDynamicName : adapter.mLabelString;
    AdapterLabelInit(adapter, parent, token, label, control);
}

void GrowExtentsToFrame(brantel::extents_t& extents, const qelui::ui::UI_Node& node) {
    const qelcore::geom::RectT<float> r = node.UI_GetLocalRectF(false);
    const int width = static_cast<int>(std::ceil(r.left + r.width) - std::floor(r.left));
    const int height = static_cast<int>(std::ceil(r.top + r.height) - std::floor(r.top));
    extents.horizontal().length_m = std::max(extents.horizontal().length_m, width);
    extents.vertical().length_m = std::max(extents.vertical().length_m, height);
}

void ThrowInvalidTypeConversion() {
    qelcore::config::ThrowError(1, "$$$/qelcore/utility/Error/InvalidTypeConversion=Invalid type conversion.", 105, 21,
                                true);
}

bool IsCommit(const qelui::ui::Message& message) {
    if (auto* number = dynamic_cast<const qelui::controls::UI_InteractiveNumberEditControlChangedMessage*>(&message))
        if (number->IsIncrement()) return true;
    if (auto* change = dynamic_cast<const qelui::controls::UI_InteractiveControlChangedMessage*>(&message))
        return change->GetChangeMessage() == qelui::controls::kInteractiveFinish;
    return false;
}

void ConnectMemberView(const brantel::dictionary_t& parameters, brantel::name_t key, const FactoryToken& token,
                       const std::function<void(const brantel::any_regular_t&)>& member,
                       const std::function<void(const brantel::any_regular_t&)>& immediate) {
    const auto found = parameters.find(key);
    if (found == parameters.end()) return;
    const brantel::any_regular_t& value = found->second;
    if (value.type_info() == brantel::type_info<brantel::name_t>()) {
        const brantel::name_t cell = value.cast<brantel::name_t>();
        brantel::assemblage_t& cleanups = token.mViewHolder.GetAssemblage();
        auto* view = NewHolder<brantel::poly<brantel::view>>(
            cleanups, brantel::make_function_as_view<brantel::any_regular_t>(member));
        attach_view(cleanups, BindingSheet(token, cell), cell, *view);
    } else if (immediate) {
        immediate(value);
    }
}

} // namespace skeleton

} // namespace qelmorrinvesp
