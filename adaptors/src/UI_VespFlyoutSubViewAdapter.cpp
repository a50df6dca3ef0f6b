/*
 * Hosts a nested layout inside a flyout control. The constructor parses the layout named by
 * "vesp_source", keeps its root and container node, and attaches that node as content once the
 * control has its parent. The adapter owns the nested root through a plain pointer, so the
 * destructor releases and deletes it in a fixed order. measure and place deal with the outer
 * control's rectangle.
 */
#include <qelmorrinvesp/adaptors/UI_VespFlyoutSubViewAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_LayoutConversions.h>
#include <qelmorrinvesp/UI_QELVespRoot.h>
#include <qelmorrinvesp/UI_Vesp.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespDialog.h>
#include <qelmorrinvesp/UI_VespPlaceableWrappers.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/string.hpp>

#include <qelcore/filesupport/Files.h>
#include <qelcore/string/Conversions.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace qelmorrinvesp {

namespace {

using brantel::dictionary_t;
using brantel::name_t;
constexpr const char* kConstructor = "qelmorrinvesp::UI_VespFlyoutSubViewAdapter::UI_VespFlyoutSubViewAdapter";

} // namespace

// Accepts a single name without any path part: "panel" passes, while "a/b", "c:d", ".." and an
// empty name do not. Only the whole names "." and ".." are refused, so "a..b" passes. A
// std::string can contain a NUL, at which C functions would cut the name short, so that is refused
// too.
bool IsPlainResourceName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("/\\:") == std::string::npos && name.find('\0') == std::string::npos;
}

UI_VespFlyoutSubViewAdapter::UI_VespFlyoutSubViewAdapter(const name_t& keyword, const dictionary_t& parameters,
                                                         const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    mSubView = skeleton::ObtainControl<controls::UI_FlyoutSubView>(keyword, parameters, parent, token, kConstructor,
                                                                   "mSubView");
    mWidget = mSubView;

    const std::string source = skeleton::ReadParameter(parameters, "vesp_source", std::string());
    mSubView->SetFlag(skeleton::ReadParameter(parameters, "standalone", false));

    // A null result leaves the control without content, and the rest of the setup still runs.
    mNestedRoot = skeleton::ParseNestedLayout("flyout_subview", source, *this, token);
    if (mNestedRoot) {
        mContentNode = mNestedRoot->GetContainerNode();
        // The container node must be a UI_VespSubView to serve as content. Another type is
        // reported here and is not attached further down.
        if (auto* content = dynamic_cast<UI_VespSubView*>(mContentNode.get()))
            content->SetDrawOutline(false);
        else
            detail::ReportAssertion(kConstructor, __FILE__, __LINE__, "content_view != 0");
    }

    skeleton::ApplyNodeID(*this, *mSubView);
    skeleton::ApplyToolTipAndHover(*this, *mSubView);
    AddToParent(parent, mSubView, token);
    skeleton::RegisterControl(*this, token, mSubView);
    // The cast is repeated because the node may be null or of another type; dynamic_cast gives
    // null in both cases and the content is then left unset.
    if (dynamic_cast<UI_VespSubView*>(mContentNode.get())) mSubView->SetContentView(mContentNode);
    mSubView->UI_Show(true);
    skeleton::ApplyScale(*this, *mSubView);
}

// The nested root is released while it still exists, and the node taken from it is dropped before
// the root is deleted. The outer control goes last.
UI_VespFlyoutSubViewAdapter::~UI_VespFlyoutSubViewAdapter() {
    if (mNestedRoot) UI_Vesp::Release(mNestedRoot);
    mContentNode.reset();
    delete mNestedRoot;
    mNestedRoot = nullptr;
    mSubView.reset();
}

void UI_VespFlyoutSubViewAdapter::measure(brantel::extents_t& extents) {
    // Fractions are rounded up so that the reported size is not smaller than the view: a width of
    // 120.2 gives 121.
    const qelcore::geom::RectT<float> rect = mSubView->UI_GetLocalRectF(false);
    // The nested view's size, which its layout keeps within int (it refuses larger lengths).
    SetMeasuredLengths(extents, static_cast<int>(std::ceil(rect.width)), static_cast<int>(std::ceil(rect.height)));
}

void UI_VespFlyoutSubViewAdapter::place(const brantel::place_data_t& place) {
    mSubView->UI_SetLocalRectF(GetTransformedRect(mSubView, place, false));
}

// As with the other adapters, the row must be visible before CreateAdapter is instantiated below.
template <>
inline constexpr adapter_row_t adapter_row<UI_VespFlyoutSubViewAdapter> = {
    .bind = nullptr, .reads_reverse = true, .common_init = false};

WidgetNode CreateFlyoutSubViewAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                      const FactoryToken& token) {
    return CreateAdapter<UI_VespFlyoutSubViewAdapter>(keyword, parameters, parent, token,
                                                      MakeControlAdapterLayoutAttributes());
}

} // namespace qelmorrinvesp
