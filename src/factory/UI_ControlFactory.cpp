/*
 * Turns widget keywords from a layout script into placed widgets. DefaultWidgetFactory first
 * applies the conditions in the parameters, then offers the keyword to the host's adapter factory,
 * and finally looks it up in a map filled from the keyword table. A container's factory takes its
 * starting attributes from a second table, and the layout theme is blended in before the adapter
 * is placed. Factories return a WidgetNode that links back to a copy of its parent, and the view
 * holder's cleanups own those copies along with the keyboard entries.
 */
#include <qelmorrinvesp/UI_ControlFactory.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_ControlFactoryGenerated.h>
#include <qelmorrinvesp/UI_QELClientWidgetVespAdapter.h>
#include <qelmorrinvesp/UI_PopupItemFactory.h>
#include <qelmorrinvesp/UI_QELVespRoot.h>
#include <qelmorrinvesp/UI_VespAccordionSectionAdapter.h>
#include <qelmorrinvesp/UI_VespAccordionViewAdapter.h>
#include <qelmorrinvesp/UI_VespAngleAltitudePickerAdapter.h>
#include <qelmorrinvesp/UI_VespColorRampAdapter.h>
#include <qelmorrinvesp/UI_VespDialogAdapters.h>
#include <qelmorrinvesp/UI_VespDisplayNumberAdapter.h>
#include <qelmorrinvesp/UI_VespDisplayTextAdapter.h>
#include <qelmorrinvesp/UI_VespHotTextAdapter.h>
#include <qelmorrinvesp/UI_VespHotTextNumberAdapter.h>
#include <qelmorrinvesp/UI_VespHotTextURLAdapter.h>
#include <qelmorrinvesp/UI_VespListBoxAdapter.h>
#include <qelmorrinvesp/UI_VespManager.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespButtonGroupAdapter.h>
#include <qelmorrinvesp/UI_VespClickViewAdapter.h>
#include <qelmorrinvesp/UI_VespControlLinkAdapter.h>
#include <qelmorrinvesp/UI_VespDisclosureTriangleAdapter.h>
#include <qelmorrinvesp/UI_VespGroupBoxAdapter.h>
#include <qelmorrinvesp/UI_VespLinkButtonAdapter.h>
#include <qelmorrinvesp/UI_VespLockButtonAdapter.h>
#include <qelmorrinvesp/UI_VespNodeAdapters.h>
#include <qelmorrinvesp/UI_VespPanelContainerAdapter.h>
#include <qelmorrinvesp/UI_VespPanelViewAdapter.h>
#include <qelmorrinvesp/UI_VespPopupWindowAdapter.h>
#include <qelmorrinvesp/UI_VespRadioButtonAdapter.h>
#include <qelmorrinvesp/UI_VespRadioGroupAdapter.h>
#include <qelmorrinvesp/UI_VespToggleButtonAdapter.h>
#include <qelmorrinvesp/UI_VespUnitNumericEditAdapter.h>
#include <qelmorrinvesp/UI_VespNumericEditAdapter.h>
#include <qelmorrinvesp/UI_VespProgressBarAdapter.h>
#include <qelmorrinvesp/UI_VespScrollBarAdapter.h>
#include <qelmorrinvesp/UI_VespSequenceListBoxAdapter.h>
#include <qelmorrinvesp/UI_VespStaticImageAdapter.h>
#include <qelmorrinvesp/UI_VespSwatchAdapter.h>
#include <qelmorrinvesp/UI_VespTabContainerAdapter.h>
#include <qelmorrinvesp/UI_VespTabViewAdapter.h>
#include <qelmorrinvesp/UI_VespTextCrawlAdapter.h>
#include <qelmorrinvesp/UI_VespTextEditAdapter.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>
#include <qelmorrinvesp/adaptors/UI_VespAnglePickerAdapter.h>
#include <qelmorrinvesp/adaptors/UI_VespArrangementAdapter.h>
#include <qelmorrinvesp/adaptors/UI_VespButtonBarAdapter.h>
#include <qelmorrinvesp/adaptors/UI_VespComboBoxAdapter.h>
#include <qelmorrinvesp/adaptors/UI_VespComboSliderAdapter.h>
#include <qelmorrinvesp/adaptors/UI_VespCurvePlotAdapter.h>
#include <qelmorrinvesp/adaptors/UI_ColorSwatchPairAdapter.h>
#include <qelmorrinvesp/adaptors/UI_VespBrushShapeAdapter.h>
#include <qelmorrinvesp/adaptors/UI_VespBrushShapePreviewAdapter.h>
#include <qelmorrinvesp/adaptors/UI_VespButtonAdapter.h>
#include <qelmorrinvesp/adaptors/UI_VespFilePickerAdapter.h>
#include <qelmorrinvesp/adaptors/UI_VespFlyoutMenuAdapter.h>
#include <qelmorrinvesp/adaptors/UI_VespFlyoutSubViewAdapter.h>
#include <qelmorrinvesp/adaptors/UI_VespHistogramAdapter.h>
#include <qelmorrinvesp/adaptors/UI_VespKnobAdapter.h>
#include <qelmorrinvesp/adaptors/UI_VespMultiColumnTreeAdapter.h>
#include <qelmorrinvesp/adaptors/UI_VespModeSwitcherAdapter.h>
#include <qelmorrinvesp/adaptors/UI_VespPinSelectorAdapter.h>
#include <qelmorrinvesp/adaptors/UI_VespPopupAdapter.h>
#include <qelmorrinvesp/adaptors/UI_VespPopupListBoxAdapter.h>
#include <qelmorrinvesp/adaptors/UI_VespPresetAdapter.h>
#include <qelmorrinvesp/adaptors/UI_VespReferencePointAdapter.h>
#include <qelmorrinvesp/adaptors/UI_VespPreviewAdapter.h>
#include <qelmorrinvesp/adaptors/UI_VespSearchBoxAdapter.h>
#include <qelmorrinvesp/adaptors/UI_VespSliderAdapter.h>
#include <qelmorrinvesp/adaptors/UI_VespToggleAdapter.h>
#include <qelmorrinvesp/adaptors/UI_VespTrlStdEditNumberAdapter.h>

#include <brantel/string.hpp>

#include <qelappsupport/feature/Feature.h>
#include <qelui/ui/UI_NodeManager.h>

#include <any>
#include <functional>
#include <stdexcept>

namespace qelmorrinvesp {

namespace {

using brantel::dictionary_t;
using brantel::layout_attributes_t;
using brantel::name_t;
using brantel::static_name_t;

// The keyword table: one row a widget keyword. A row whose factory is null names a widget
// whose adapter this build does not have yet; the comment names the factory it waits for.
struct keyword_row_t {
    const char* keyword;
    // A null here is still found in the map, but DefaultWidgetFactory answers it with
    // ThrowNotAvailable instead of the error for an unknown keyword.
    WidgetFactoryFunction factory;
};

// Several keywords may share a factory: list_box, list_control, multicolumn_tree and sft_tree all
// build the multi-column tree, and tab_view_legacy builds a panel. The factory is passed the
// keyword, so it can still tell them apart. The order of rows has no effect on lookup.
const keyword_row_t keyword_rows[] = {
    {"accordion_section", CreateAccordionSectionAdapter},
    {"accordion_view", CreateAccordionViewAdapter},
    {"angle_altitude_picker", CreateAngleAltitudePickerAdapter},
    {"angle_picker", CreateAnglePickerAdapter},
    {"arrangement", CreateArrangementAdapter},
    {"brush_shape", CreateBrushShapeAdapter},
    {"brush_shape_preview", CreateBrushShapePreviewAdapter},
    {"button", CreateButtonAdapter},
    {"button_bar", CreateButtonBarAdapter},
    {"button_view", CreateClickViewAdapter},
    {"buttongroup", CreateButtonGroupAdapter},
    {"cancel_row", CreateCancelRow},
    {"checkbox", CreateCheckboxAdapter},
    {"color_ramp", CreateColorRampAdapter},
    {"column", CreateColumnAdapter},
    {"combo_slider", CreateComboSliderAdapter},
    {"combobox", CreateComboBoxAdapter},
    {"controllink", CreateControlLinkAdapter},
    {"curveplot", CreateCurvePlotAdapter},
    {"dialog", CreateDialogAdapter},
    {"display_number", CreateDisplayNumberAdapter},
    {"display_text", CreateDisplayTextAdapter},
    {"edit_number", CreateTrlEditNumberAdapter},
    {"edit_text", CreateTextEditAdapter},
    {"file_picker", CreateFilePickerAdapter},
    {"flyout_menu", CreateFlyoutMenuAdapter},
    {"flyout_subview", CreateFlyoutSubViewAdapter},
    {"group", CreateGroupBoxAdapter},
    {"guide_consumer", CreateGuideConsumerAdapter},
    {"histogram", CreateHistogramAdapter},
    {"hot_text_url", CreateHotTextURLAdapter},
    {"image", CreateStaticImageAdapter},
    {"inline_edit_number", CreateHotTextNumberAdapter},
    {"inline_edit_text", CreateHotTextAdapter},
    {"knob", CreateKnobAdapter},
    {"layout_script", CreateLayoutScript},
    {"link", CreateLinkButtonAdapter},
    {"link_button", CreateHotTextButtonAdapter},
    {"list", CreateListBoxAdapter},
    {"list_box", CreateMultiColumnTreeAdapter},
    {"list_control", CreateMultiColumnTreeAdapter},
    {"mode_switcher", CreateModeSwitcherAdapter},
    {"multicolumn_tree", CreateMultiColumnTreeAdapter},
    {"ok_cancel_column", CreateOkCancelColumn},
    {"ok_cancel_row", CreateOkCancelRow},
    {"ok_row", CreateOkRow},
    {"optional", CreateOptional},
    {"overlay", CreateOverlayAdapter},
    {"panel", CreatePanel},
    {"panel_container", CreatePanelContainerAdapter},
    {"panel_view", CreatePanelViewAdapter},
    {"pin_selector", CreatePinSelectorAdapter},
    {"placeholder", CreatePlaceHolderAdapter},
    {"popup", CreatePopupAdapter},
    {"popup_item", QEL_PopupItemAdapterFactory},
    {"popup_listbox", CreatePopupListBoxAdapter},
    {"popup_window", CreatePopupWindowAdapter},
    {"preset", CreatePresetAdapter},
    {"preview", CreatePreviewAdapter},
    {"progress_bar", CreateProgressBarAdapter},
    {"qel_edit_number", CreateNumericEditAdapter},
    {"qel_lock_button", CreateLockButtonAdapter},
    {"qel_scroll_bar", CreateScrollBarAdapter},
    {"qel_text_crawl", CreateTextCrawlAdapter},
    {"radio_button", CreateRadioButtonAdapter},
    {"radiogroup", CreateRadioGroupAdapter},
    {"ref_point", CreateReferencePointAdapter},
    {"reveal", CreateDisclosureTriangleAdapter},
    {"row", CreateRowAdapter},
    {"search_box", CreateSearchBoxAdapter},
    {"separator", CreateDividerAdapter},
    {"sequence_list", CreateSequenceListBoxAdapter},
    {"sft_tree", CreateMultiColumnTreeAdapter},
    {"slider", CreateSliderAdapter},
    {"spin_button", CreateScrollBarAdapter},
    {"static_text", CreateStaticTextAdapter},
    {"subview", CreateSubViewAdapter},
    {"subview_root", CreateSubViewAdapter},
    {"swatch", CreateSwatchAdapter},
    {"swatch_pair", CreateColorSwatchPairAdapter},
    {"tab_group", CreateTabContainerAdapter},
    {"tab_view_legacy", CreatePanel},
    {"toggle_button", CreateToggleButtonAdapter},
    {"toggler", CreateToggleAdapter},
    {"unit_edit_number", CreateUnitNumericEditAdapter},
};

// What each container keyword starts from. -1 leaves the default; the theme comes last,
// or before the margins where `theme_first` is set (so the theme never sets them).
struct container_row_t {
    // Compared by content in container_row. The empty keyword is a real entry, used for
    // host-supplied adapters.
    const char* keyword;
    std::int32_t placement;
    // Zero is a real value and differs from -1: buttongroup forces its margins to 0, while row
    // keeps whatever the attributes start with.
    std::int32_t margins;
    // Goes into spacing_m[1], the same slot that the theme and the spacing override write.
    std::int32_t spacing;
    // When set, both axes are aligned to fill; panel and panel_view use it.
    bool fill;
    // Ends up in the vertical suppress_m flag. Column turns it on, guide_consumer and subview
    // leave the default, and the other rows turn it off.
    int vertical_guide_mask; // -1 untouched, 0 off, 1 on
    // Also decides how much the theme may change: without it, theme margins are not applied, and
    // theme spacing is applied only if a custom setting asks for it.
    bool create;
    // Set for buttongroup and radiogroup. Their margins of 0 are written over the theme's, while
    // their spacing of -1 leaves the theme's spacing in place.
    bool theme_first;
};

constexpr std::int32_t leaf = brantel::place_leaf, row = brantel::place_row, column = brantel::place_column,
                       overlay = brantel::place_overlay;

// These values are starting points. A dialog begins with margins of 10 and spacing of 20 and keeps
// both if its adapter names no theme, but a named theme replaces them with its own entry.
const container_row_t container_rows[] = {
    // keyword          placement margins spacing fill   guide mask create  theme first
    {"buttongroup",     row,      0,      -1,     false, 0,         true,  true},
    {"button_view",     row,      2,      -1,     false, 0,         true,  false},
    {"column",          column,   -1,     -1,     false, 1,         false, false},
    {"dialog",          row,      10,     20,     false, 0,         true,  false},
    {"group",           column,   10,     -1,     false, 0,         true,  false},
    {"guide_consumer",  leaf,     -1,     -1,     false, -1,        false, false},
    {"overlay",         overlay,  -1,     -1,     false, 0,         false, false},
    {"panel_container", overlay,  10,     0,      false, 0,         true,  false},
    {"panel_view",      column,   -1,     -1,     true,  0,         true,  false},
    {"radiogroup",      column,   0,      -1,     false, 0,         true,  true},
    {"row",             row,      -1,     -1,     false, 0,         false, false},
    {"subview",         column,   5,      10,     false, -1,        true,  false},
    {"tab_group",       overlay,  10,     0,      false, 0,         true,  false},
    {"panel",           column,   2,      -1,     true,  0,         true,  false},
    // Host-supplied adapters, themed under their own element name.
    {"",                column,   1,      -1,     false, 0,         true,  false},
};

// A missing row is a mistake in the program, since callers pass fixed keywords, hence logic_error.
// An unknown keyword in a script is reported by DefaultWidgetFactory as a runtime_error.
const container_row_t& container_row(std::string_view keyword) {
    for (const container_row_t& r : container_rows)
        if (keyword == r.keyword) return r;
    throw std::logic_error("no container attributes for " + std::string(keyword));
}

// The row is looked up under one name and the theme under another, which lets host-supplied
// widgets share a row and still be themed by their own element name.
layout_attributes_t make_container_attributes(UI_VespNodeAdapterBase& adapter, const container_row_t& r,
                                              const name_t& element) {
    layout_attributes_t attributes;
    attributes.placement_m = r.placement;
    // Exactly one of the two theme calls runs. On this path the margins and spacing below are
    // written afterwards and win over the theme, unless they are -1.
    if (r.theme_first) ApplyLayoutThemeToAttributes(adapter, element, attributes);
    if (r.margins >= 0) attributes.set_margin(r.margins);
    if (r.spacing >= 0) attributes.spacing_m[1] = r.spacing;
    if (r.fill) {
        std::int32_t fill = 0;
        // The fill alignment is resolved by its layout-language name and then shared by both axes.
        brantel::find_alignment(static_name_t("align_fill"), fill);
        attributes.horizontal_m.alignment_m = attributes.vertical_m.alignment_m = fill;
    }
    if (r.vertical_guide_mask >= 0) attributes.vertical_m.suppress_m = r.vertical_guide_mask != 0;
    // Must come before the theme call below, which reads create_m to decide whether it may set
    // margins. When the theme goes first, that call sees the default create_m instead.
    attributes.create_m = r.create;
    if (!r.theme_first) ApplyLayoutThemeToAttributes(adapter, element, attributes);
    return attributes;
}

// For built-in containers the keyword serves both as the row's name and as the theme's element
// name.
layout_attributes_t make_container_attributes(UI_VespNodeAdapterBase& adapter, const char* keyword) {
    return make_container_attributes(adapter, container_row(keyword), name_t(keyword));
}

bool feature_on(const brantel::string_t& feature) {
    return qelappsupport::feature::IsFeatureEnabled(std::string(feature.view()));
}

// The pure containers: an adapter without a control, placed as a container, no cells.
template <class Adapter>
WidgetNode create_pure_container(const char* keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                 const FactoryToken& token) {
    auto* adapter = new Adapter(parameters, token);
    // The adapter is registered with the view holder before it is themed and placed, the same
    // order that the host-supplied path follows.
    token.mViewHolder.InsertAdapter(adapter);
    // The adapter is needed here because it supplies the names of the theme and the spacing
    // override.
    const layout_attributes_t attributes = make_container_attributes(*adapter, keyword);
    const brantel::vesp_t::iterator position =
        PlaceAdapter<brantel::placeable>(adapter, attributes, true, parameters, parent, token);
    // A pure container has no identifier and no entry of its own in the keyboard tree. The default
    // iterator is passed on in the node, so a host widget created beneath it is inserted at that
    // default position.
    return MakeWidgetNode(token.mViewHolder.GetAssemblage(), position, std::wstring(), parent,
                          ReadReverse(parameters), attributes.create_m, brantel::keyboard_t::iterator());
}

} // namespace

// The map is filled on the first call, and later calls return the same object. Rows with a null
// factory are entered too, so finding a keyword does not prove that it can be created.
const WidgetFactoryMap& GetWidgetFactoryMap() {
    static WidgetFactoryMap map;
    static bool filled = false;
    if (!filled) {
        filled = true;
        for (const keyword_row_t& r : keyword_rows) map.emplace(static_name_t(r.keyword), r.factory);
    }
    return map;
}

// Returns copies in the map's own order, which need not be that of the table. Keywords supplied
// only by a host's factory are not listed.
std::vector<name_t> GetAvailableWidgetNames() {
    const WidgetFactoryMap& map = GetWidgetFactoryMap();
    std::vector<name_t> names;
    names.reserve(map.size());
    for (const auto& entry : map) names.push_back(entry.first);
    return names;
}

// Returning the parent means that no widget was made: the caller goes on with the enclosing node
// as if the keyword were absent. Failures to create a wanted widget are thrown instead.
WidgetNode DefaultWidgetFactory(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                const FactoryToken& token) {
    // Starts as true so that a widget without this parameter is created.
    bool condition = true;
    brantel::get_value(parameters, static_name_t("condition"), condition);
    if (!condition) return parent;
    brantel::string_t feature;
    // When betafeature is present, betafeature_off is not read at all. With betafeature naming an
    // enabled feature and betafeature_off naming another enabled one, the widget is still created.
    if (brantel::get_value(parameters, static_name_t("betafeature"), feature)) {
        if (!feature_on(feature)) return parent;
    } else if (brantel::get_value(parameters, static_name_t("betafeature_off"), feature) && feature_on(feature)) {
        return parent;
    }
    // The host is asked before the built-in map is searched, so it can replace a standard keyword
    // with its own widget. A null adapter means that it declines, and the lookup goes on below.
    if (token.mClientWidgetAdapterFactory) {
        if (UI_QELClientWidgetVespAdapter* adapter = token.mClientWidgetAdapterFactory(keyword, parameters, parent, token))
            return QEL_ClientWidgetAdapterFactory(adapter, keyword, parameters, parent, token);
    }
    const WidgetFactoryMap& map = GetWidgetFactoryMap();
    auto found = map.find(keyword);
    if (found == map.end())
        throw std::runtime_error(std::string(keyword.c_str()) + " is not a control name and could not be created. ");
    // Has to precede the call, since a null factory cannot be invoked.
    if (!found->second) skeleton::ThrowNotAvailable(keyword);
    return found->second(keyword, parameters, parent, token);
}

WidgetNode MakeWidgetNode(brantel::assemblage_t& cleanups, brantel::vesp_t::iterator layoutPosition,
                          const std::wstring& identifier, const WidgetNode& parent, bool reverse, bool createsView,
                          brantel::keyboard_t::iterator keyboardPosition) {
    // The parent arrives by reference and may be a temporary, so the new node points to a heap
    // copy that lives until the cleanups run. The copy keeps its own mParent, which preserves the
    // chain up to the root. It is a snapshot: later changes to the caller's node do not reach it.
    auto* copy = new WidgetNode(parent);
    brantel::assemblage_cleanup_ptr(cleanups, copy);
    WidgetNode node;
    node.mKeyboardPosition = keyboardPosition;
    node.mLayoutPosition = layoutPosition;
    node.mReverse = reverse;
    node.mCreatesView = createsView;
    node.mIdentifier = identifier;
    node.mParent = copy;
    return node;
}

// An absent parameter counts as false.
bool ReadReverse(const dictionary_t& parameters) {
    bool reverse = false;
    brantel::get_value(parameters, static_name_t("reverse"), reverse);
    return reverse;
}

// Blends the theme into attributes that already hold a container's defaults. Spacing is settled in
// order of rising priority: the value passed in, the theme's entry, then the adapter's spacing
// override. Margins come from the theme alone and only for containers that create a view.
void ApplyLayoutThemeToAttributes(UI_VespNodeAdapterBase& adapter, const name_t& element,
                                  layout_attributes_t& attributes) {
    // Stays false when there is no node manager, no settings manager or no such key, so theming of
    // non-creating containers has to be asked for.
    bool setting = false;
    if (qelui::ui::UI_NodeManager* manager = qelui::ui::UI_NodeManager::Get(false)) {
        if (qelui::ui::CustomSettingsManager* settings = manager->GetCustomSettingsManager()) {
            // The stored value must be exactly a bool; any_cast throws for another type, even an
            // integer.
            if (settings->Has(kApplyMarginAndSpacingToNonCreatingControls))
                setting = std::any_cast<bool>(settings->Get(kApplyMarginAndSpacingToNonCreatingControls));
        }
    }
    // Without the setting, a row or column leaves here untouched, and even a spacing override
    // named on its adapter has no effect.
    if (!attributes.create_m && !setting) return;
    const name_t theme = adapter.GetLayoutTheme();
    const name_t spacingOverride = adapter.GetSpacingOverride();
    const UI_LayoutTheme& themes = UI_VespManager::Instance()->GetLayoutTheme();
    // Index 1 is written below, so the list is grown to two entries first, with 0 in the new ones.
    // Longer lists are left alone.
    if (attributes.spacing_m.size() < 2) attributes.spacing_m.resize(2, 0);
    // With no theme name there is no entry to look up, and the spacing and margins passed in
    // survive.
    if (!theme.empty()) {
        const ThemeEntry& entry = themes.GetThemeEntry(theme, element);
        attributes.spacing_m[1] = entry.spacing;
        // With the custom setting on, a row therefore takes the theme's spacing but keeps its own
        // margins.
        if (attributes.create_m) {
            // Each pair holds the leading side first: top before bottom, left before right.
            attributes.vertical_m.margin_m = {entry.topMargin, entry.bottomMargin};
            attributes.horizontal_m.margin_m = {entry.leftMargin, entry.rightMargin};
        }
    }
    // Comes last so that it replaces the theme's spacing. The lookup also takes the theme's name,
    // which may be empty here.
    if (!spacingOverride.empty()) attributes.spacing_m[1] = themes.GetSpacingOverride(spacingOverride, theme).value;
}

// The table is private to this source file, so adapters defined elsewhere reach their rows through
// these functions. The keyword in each must match a row exactly, or container_row throws when the
// widget is created.
layout_attributes_t MakeButtonGroupLayoutAttributes(UI_VespNodeAdapterBase& a) { return make_container_attributes(a, "buttongroup"); }
layout_attributes_t MakeButtonViewLayoutAttributes(UI_VespNodeAdapterBase& a) { return make_container_attributes(a, "button_view"); }
layout_attributes_t MakeColumnLayoutAttributes(UI_VespNodeAdapterBase& a) { return make_container_attributes(a, "column"); }
layout_attributes_t MakeDialogLayoutAttributes(UI_VespNodeAdapterBase& a) { return make_container_attributes(a, "dialog"); }
layout_attributes_t MakeGroupLayoutAttributes(UI_VespNodeAdapterBase& a) { return make_container_attributes(a, "group"); }
// The row for this one sets only the leaf placement and create_m, leaving margins, spacing and
// guide suppression at their defaults.
layout_attributes_t MakeGuideConsumerLayoutAttributes(UI_VespNodeAdapterBase& a) { return make_container_attributes(a, "guide_consumer"); }
layout_attributes_t MakeOverlayLayoutAttributes(UI_VespNodeAdapterBase& a) { return make_container_attributes(a, "overlay"); }
layout_attributes_t MakePanelContainerLayoutAttributes(UI_VespNodeAdapterBase& a) { return make_container_attributes(a, "panel_container"); }
layout_attributes_t MakePanelViewLayoutAttributes(UI_VespNodeAdapterBase& a) { return make_container_attributes(a, "panel_view"); }
// Margins of 0 hold here whatever the theme says, as for the button group.
layout_attributes_t MakeRadioGroupLayoutAttributes(UI_VespNodeAdapterBase& a) { return make_container_attributes(a, "radiogroup"); }
layout_attributes_t MakeRowLayoutAttributes(UI_VespNodeAdapterBase& a) { return make_container_attributes(a, "row"); }
layout_attributes_t MakeSubViewLayoutAttributes(UI_VespNodeAdapterBase& a) { return make_container_attributes(a, "subview"); }
layout_attributes_t MakeTabGroupLayoutAttributes(UI_VespNodeAdapterBase& a) { return make_container_attributes(a, "tab_group"); }
layout_attributes_t MakePanelLayoutAttributes(UI_VespNodeAdapterBase& a) { return make_container_attributes(a, "panel"); }

// Uses the row with the empty keyword but themes it under the adapter's element name, which
// therefore has to be set before this call.
layout_attributes_t MakeClientWidgetLayoutAttributes(UI_QELClientWidgetVespAdapter& adapter) {
    return make_container_attributes(adapter, container_row(""), adapter.GetElementName());
}

UI_VespRowAdapter::~UI_VespRowAdapter() = default;
UI_VespColumnAdapter::~UI_VespColumnAdapter() = default;
UI_VespOverlayAdapter::~UI_VespOverlayAdapter() = default;

// The keyword argument is ignored and "row" is fixed, so registering this factory under a second
// keyword would still give row attributes and row theming.
WidgetNode CreateRowAdapter(const name_t&, const dictionary_t& parameters, const WidgetNode& parent,
                            const FactoryToken& token) {
    return create_pure_container<UI_VespRowAdapter>("row", parameters, parent, token);
}

// Differs from a row in its placement and in turning on vertical guide suppression.
WidgetNode CreateColumnAdapter(const name_t&, const dictionary_t& parameters, const WidgetNode& parent,
                               const FactoryToken& token) {
    return create_pure_container<UI_VespColumnAdapter>("column", parameters, parent, token);
}

// Uses overlay placement and, like row and column, creates no view, so the early return in
// ApplyLayoutThemeToAttributes applies unless the custom setting is on.
WidgetNode CreateOverlayAdapter(const name_t&, const dictionary_t& parameters, const WidgetNode& parent,
                                const FactoryToken& token) {
    return create_pure_container<UI_VespOverlayAdapter>("overlay", parameters, parent, token);
}

// Does for a host-supplied adapter what the built-in factories do for theirs: registers its
// control, themes and places it, and enters it in the keyboard tree. The order matters, as theming
// depends on the element name set here.
WidgetNode QEL_ClientWidgetAdapterFactory(UI_QELClientWidgetVespAdapter* adapter, const name_t& keyword,
                                          const dictionary_t& parameters, const WidgetNode& parent,
                                          const FactoryToken& token) {
    UI_VespViewHolder& holder = token.mViewHolder;
    const std::wstring identifier = adapter->GetIdentifier();
    // A control already registered under this identifier stays; the adapter's container is
    // inserted only when none is found.
    if (!holder.GetControl(identifier)) holder.InsertControl(identifier, adapter->GetContainer());
    // MakeClientWidgetLayoutAttributes reads this name below to choose the theme entry. Set later,
    // the theme would be looked up under the wrong name.
    adapter->SetElementName(keyword);
    // A root already in the holder is kept, so the adapter is asked for one only when there is
    // none.
    if (!holder.GetQELVespRoot()) {
        UI_QELVespRoot* qelvespRoot = adapter->GetQELVespRoot();
        if (!qelvespRoot)
            detail::ReportAssertion("qelmorrinvesp::QEL_ClientWidgetAdapterFactory", "..\\..\\src\\UI_ControlFactory",
                                    __LINE__, "qelvespRoot != 0");
        holder.SetQELVespRoot(qelvespRoot);
    }
    holder.InsertAdapter(adapter);
    const layout_attributes_t attributes = MakeClientWidgetLayoutAttributes(*adapter);
    // The adapter itself says whether it is a container, whereas the pure containers pass true.
    const brantel::vesp_t::iterator position = PlaceAdapter<brantel::placeable>(
        adapter, attributes, adapter->GetIsContainer(), parameters, parent, token);
    brantel::assemblage_t& cleanups = holder.GetAssemblage();
    // The handler wraps a reference, so key events reach this adapter and not a copy. The adapter
    // must outlive the handler, which the cleanups hold.
    auto* handler = NewHolder<brantel::poly_key_handler_t>(cleanups, std::ref(*adapter));
    brantel::keyboard_t& keyboard = brantel::keyboard_t::get();
    // Inserting at the parent's position makes the keyboard tree follow the nesting of the
    // widgets.
    const brantel::keyboard_t::iterator keyPosition = keyboard.insert_at(parent.mKeyboardPosition, *handler);
    // The keyboard tree is shared and outlasts this view, so the entry has to be erased with the
    // view's other cleanups, or it would go on referring to a handler that is gone. The iterator
    // is captured by value because the local ends with this call.
    cleanups.push_back([keyPosition] { brantel::keyboard_t::get().erase(keyPosition); });
    // The key position travels in the returned node, so host widgets nested in this one are
    // inserted beneath its entry.
    return MakeWidgetNode(cleanups, position, identifier, parent, ReadReverse(parameters), attributes.create_m,
                          keyPosition);
}

} // namespace qelmorrinvesp
