/*
 * Sets up a flyout menu whose items, and optionally disabled items, come from the layout or from a
 * sheet cell. The constructor first hands the menu its action handler, sheets and root behavior,
 * then loads the item sets, and shows the menu last. An array is applied once, whereas a cell name
 * connects a view that reloads the set with each value it receives. An image, if there is one,
 * decides the preferred size that measure reports.
 */
#include <qelmorrinvesp/adaptors/UI_VespFlyoutMenuAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_ControlFactoryBinding.h>
#include <qelmorrinvesp/UI_LayoutConversions.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespPlaceableWrappers.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/sheet.hpp>

namespace qelmorrinvesp {

namespace {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using controls::UI_FlyoutMenu;

const static_name_t key_items("items");
const static_name_t key_disabled_items("disabled_items");
constexpr const char* kConstructor = "qelmorrinvesp::UI_VespFlyoutMenuAdapter::UI_VespFlyoutMenuAdapter";

} // namespace

UI_VespFlyoutMenuAdapter::UI_VespFlyoutMenuAdapter(const name_t& keyword, const dictionary_t& parameters,
                                                   const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    mFlyoutMenu = skeleton::ObtainControl<UI_FlyoutMenu>(keyword, parameters, parent, token, kConstructor, "mFlyoutMenu");
    mWidget = mFlyoutMenu;
    skeleton::ApplyToolTipAndHover(*this, *mFlyoutMenu);

    // The menu gets its handler and sheets before any items are loaded into it.
    mFlyoutMenu->SetActionHandler(token.mActionHandler);
    mFlyoutMenu->SetMorrinSheet(token.mMorrinSheet);
    mFlyoutMenu->SetVespSheet(token.mLayoutSheet);
    mFlyoutMenu->SetRootBehavior(&token.mViewHolder.GetRootBehavior());

    // The supply function is installed before the image rectangle is requested, and that rectangle
    // becomes the preferred size. Without an image the preferred size is left as it was.
    if (mHasImage) {
        mFlyoutMenu->SetImageSupplyFunction(MakeMessageHandler<UI_VespNodeAdapterBase, qelui::controls::UI_PictureSupplyMessage>(
            &UI_VespNodeAdapterBase::GetImage, this));
        const qelcore::geom::RectT<int> picture = mFlyoutMenu->GetImageRect();
        mPreferredWidth = picture.width;
        mPreferredHeight = picture.height;
    }

    // The cell callbacks capture this raw pointer, which does not keep the menu alive; mFlyoutMenu
    // does that.
    UI_FlyoutMenu* menu = mFlyoutMenu.get();
    const auto items = parameters.find(key_items);
    if (items == parameters.end())
        detail::ReportAssertion(kConstructor, __FILE__, __LINE__, "get_value(inParameters, key_items, item_set)",
                                "UI_VespFlyoutMenuAdapter: No item set");
    // A missing item set becomes an empty value. It matches neither type below, so once the first
    // report returns, the bad type report follows as well.
    const any_regular_t itemSet = items == parameters.end() ? any_regular_t() : items->second;
    if (itemSet.is<array_t>()) {
        menu->SetItems(itemSet.cast<array_t>());
    } else if (itemSet.is<name_t>()) {
        // Items are looked up in the model sheet only, unlike disabled items, which may also come
        // from the layout sheet.
        skeleton::ConnectCellView(*token.mMorrinSheet, itemSet.cast<name_t>(), token,
                                  [menu](const any_regular_t& value) { menu->SetItems(value.cast<array_t>()); });
    } else {
        detail::ReportAssertion(kConstructor, __FILE__, __LINE__, "false", "UI_VespFlyoutMenuAdapter: Bad item set type");
    }

    // Disabled items are optional, so their absence is not reported.
    if (const auto disabled = parameters.find(key_disabled_items); disabled != parameters.end()) {
        const any_regular_t& set = disabled->second;
        if (set.is<array_t>()) {
            menu->SetDisabledItems(set.cast<array_t>());
        } else if (set.is<name_t>()) {
            const name_t cell = set.cast<name_t>();
            brantel::sheet_t* sheet = nullptr;
            // The model sheet is preferred: a cell that is an output on both sheets is read from
            // the model. The layout sheet is used only if the cell is both an input and an output
            // there. A cell that meets neither test is left unconnected without a report.
            if (token.mMorrinSheet && token.mMorrinSheet->has_output(cell)) sheet = token.mMorrinSheet.get();
            else if (token.mLayoutSheet && token.mLayoutSheet->has_input(cell) && token.mLayoutSheet->has_output(cell))
                sheet = token.mLayoutSheet.get();
            if (sheet)
                skeleton::ConnectCellView(*sheet, cell, token, [menu](const any_regular_t& value) {
                    menu->SetDisabledItems(value.cast<array_t>());
                });
        } else {
            detail::ReportAssertion(kConstructor, __FILE__, __LINE__, "false",
                                    "UI_VespFlyoutMenuAdapter: Bad disabled item set type");
        }
    }

    AddToParent(parent, mFlyoutMenu, token);
    mFlyoutMenu->UI_Show(true);
}

UI_VespFlyoutMenuAdapter::~UI_VespFlyoutMenuAdapter() { mFlyoutMenu.reset(); }

// Reports the size taken from the image rectangle in the constructor; the items do not affect it.
void UI_VespFlyoutMenuAdapter::measure(brantel::extents_t& extents) {
    SetMeasuredLengths(extents, mPreferredWidth, mPreferredHeight);
}

void UI_VespFlyoutMenuAdapter::place(const brantel::place_data_t& place) {
    mFlyoutMenu->UI_SetLocalRectF(GetTransformedRect(mFlyoutMenu, place, false));
}

// The null bind means that this row supplies no bind function, which fits an adapter that has no
// display method here. The row must precede the CreateAdapter call below.
template <>
inline constexpr adapter_row_t adapter_row<UI_VespFlyoutMenuAdapter> = {
    .bind = nullptr, .reads_reverse = true, .common_init = false};

WidgetNode CreateFlyoutMenuAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                   const FactoryToken& token) {
    return CreateAdapter<UI_VespFlyoutMenuAdapter>(keyword, parameters, parent, token,
                                                   MakeControlAdapterLayoutAttributes());
}

} // namespace qelmorrinvesp
