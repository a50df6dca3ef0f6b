// "group": the outline box and its header widget.

#include <qelmorrinvesp/UI_VespGroupBoxAdapter.h>

#include <qelmorrinvesp/adaptors/UI_VespButtonBarAdapter.h>
#include <qelmorrinvesp/adaptors/UI_VespPopupAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespDisplayTextAdapter.h>
#include <qelmorrinvesp/UI_VespNodeAdapters.h>
#include <qelmorrinvesp/UI_VespRadioButtonAdapter.h>

#include <brantel/expression_parser.hpp>
#include <brantel/virtual_machine.hpp>

#include <qelcore/string/Conversions.h>
#include <qelui/skins/Skins.h>

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace qelmorrinvesp {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelcore::geom::RectT;

// Draws an outline box around its children and sets a header widget into its top edge. The
// constructor reads frames, insets and theme margins; CreateGroupBoxAdapter then has
// CreateGroupHeader build the header, either from the expression in "header" or as plain text from
// "name". measure measures the header and leaves its size in mHeaderPlace and half its height in
// mInsetTop, and place relies on both, so a measure has to come before each place that should see
// a changed header. The header's own "horizontal" parameter can override where it stands along the
// edge.
UI_VespGroupBoxAdapter::UI_VespGroupBoxAdapter(const name_t& kind, const dictionary_t& parameters,
                                               const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    mGroupBox = skeleton::ObtainControl<qelui::controls::UI_OutlineBox>(
        kind, parameters, parent, token, "qelmorrinvesp::UI_VespGroupBoxAdapter::UI_VespGroupBoxAdapter", "mGroupBox");
    mLeftFrame = skeleton::ReadParameter(parameters, "leftFrame", 0);
    mRightFrame = skeleton::ReadParameter(parameters, "rightFrame", 0);
    mTopFrame = skeleton::ReadParameter(parameters, "topFrame", 0);
    mBottomFrame = skeleton::ReadParameter(parameters, "bottomFrame", 0);
    mInsetLeft = skeleton::ReadParameter(parameters, "insetLeft", 0.0f);
    mInsetRight = skeleton::ReadParameter(parameters, "insetRight", 0.0f);
    mInsetBottom = skeleton::ReadParameter(parameters, "insetBottom", 0.0f);
    const float insetTop = skeleton::ReadParameter(parameters, "insetTop", 0.0f);
    // A top inset of 0 counts as not given and keeps the member's default. Once there is a header,
    // measure replaces the value in any case.
    if (insetTop != 0) mInsetTop = insetTop;
    // "dividerMode" selects format 0; without it the box uses 1.
    mEnclosureFormat = skeleton::ReadParameter(parameters, "dividerMode", false) ? 0 : 1;

    brantel::layout_attributes_t theme;
    GetLayoutThemeAndSpacingValues(theme, mThemeLabelSpacing, static_name_t("group"));
    // The theme's horizontal margins position the header along the edge in measure and place.
    mThemeLeftMargin = static_cast<float>(theme.horizontal_m.margin_m.first);
    mThemeRightMargin = static_cast<float>(theme.horizontal_m.margin_m.second);

    mGroupBox->SetInset(mInsetLeft, mInsetTop, mInsetRight, mInsetBottom);
    mGroupBox->SetEnclosureFormat(mEnclosureFormat);
    std::string name = skeleton::ReadParameter<std::string>(parameters, "name", std::string());
    // The name is kept as the layout wrote it; only the copy used as the section label is
    // localized.
    mSectionName = qelcore::string::UTF8to16(name);
    std::wstring label = mSectionName;
    LocalizeString(label);
    mGroupBox->SetSectionLabel(qelcore::string::UTF16to8(label));
    skeleton::FinishContainerConstruction(*this, mGroupBox, parent, token);
}

UI_VespGroupBoxAdapter::~UI_VespGroupBoxAdapter() {
    mGroupBox.reset();
    mHeader.reset();
}

void UI_VespGroupBoxAdapter::measure(brantel::extents_t& extents) {
    int width = mWidth;
    const int height = mHeight;
    int headerHeight = 0;
    if (mHeader) {
        brantel::extents_t header;
        mHeader->measure(header);
        headerHeight = header.vertical().length_m;
        // Half the header's height, rounded down, becomes the top inset: a header 17 high gives 8.
        // This brings the outline's top edge to about the middle of the header.
        mInsetTop = std::floor(static_cast<float>(headerHeight) * 0.5f);
        // The record is rebuilt from scratch so that no guides from an earlier measure remain in
        // it.
        mHeaderPlace = brantel::place_data_t();
        mHeaderPlace.horizontal().length_m = header.horizontal().length_m;
        mHeaderPlace.vertical().length_m = headerHeight;
        mHeaderPlace.horizontal().guide_set_m = header.horizontal().guide_set_m;
        mHeaderPlace.vertical().guide_set_m = header.vertical().guide_set_m;
        mHeaderPlace.horizontal().position_m = TruncateToInt(mThemeLeftMargin);
        mHeaderPlace.vertical().position_m = 0;
        const int headerWidth = header.horizontal().length_m;
        // A box not wider than its header is widened past it: a header of 120 with a label spacing
        // of 4 gives 120 + 3 * 9 = 147. A box of 121 already passes and stays at 121.
        if (width < headerWidth + 1) width = headerWidth + 3 * (static_cast<int>(mThemeLabelSpacing) + 5); // the theme's spacing, small
    }
    auto& horizontal = extents.horizontal().frame_m;
    auto& vertical = extents.vertical().frame_m;
    // A frame of 0 means not given, and these two sides then keep what the extents came in with.
    if (mLeftFrame != 0) horizontal.first = mLeftFrame;
    if (mRightFrame != 0) horizontal.second = mRightFrame;
    if (mBottomFrame != 0) vertical.second = mBottomFrame;
    if (mTopFrame != 0) vertical.first = mTopFrame;
    else vertical = {headerHeight, 0};
    SetMeasuredLengths(extents, width, height);
}

void UI_VespGroupBoxAdapter::place(const brantel::place_data_t& place) {
    const RectT<float> box = GetTransformedRect(mGroupBox, place, false);
    const bool v7 = qelui::skins::core::SkinManager::IsRunningV7OrBeyond();
    // With the V7 skins the header widget is neither moved nor given a clip rectangle here; the
    // label offset at the end is used instead.
    if (mHeader && !v7) {
        // Working on a copy keeps the measured position and length intact, so a second place
        // without a measure starts from the same numbers.
        brantel::place_data_t header = mHeaderPlace;
        auto& position = header.horizontal().position_m;
        auto& length = header.horizontal().length_m;
        // Lines the header's first guide up with the group's first guide: 40 in the group and 12
        // in the header put the header at 28. Both lists must have an entry, as front() on an
        // empty one is undefined.
        if (!header.horizontal().guide_set_m.empty() && !place.horizontal().guide_set_m.empty())
            position = place.horizontal().guide_set_m.front() - header.horizontal().guide_set_m.front();
        name_t horizontal;
        // Only a header made from a "header" expression has its parameters stored, so one made
        // from "name" keeps the position found above.
        if (brantel::get_value(mHeaderParameters, static_name_t("horizontal"), horizontal)) {
            const int boxLength = place.horizontal().length_m;
            const int rightMargin = TruncateToInt(mThemeRightMargin);
            // Filling can lengthen the header but never shorten it. In a box of 300 with a right
            // margin of 10 and the header at 28, a length of 120 becomes 262. The same header at
            // its own length would be centred at 90 and right-aligned at 170.
            if (horizontal == static_name_t("align_fill"))
                length = std::max(length, boxLength - rightMargin - position);
            else if (horizontal == static_name_t("align_center"))
                position = boxLength / 2 - length / 2;
            else if (horizontal == static_name_t("align_left"))
                position = TruncateToInt(mThemeLeftMargin);
            else if (horizontal == static_name_t("align_right"))
                position = boxLength - rightMargin - length;
        }
        // The clip rectangle is the header's span plus the label spacing on both sides: position
        // 90, length 120 and spacing 4 give a start of 86 and a width of 128.
        const float spacing = static_cast<float>(mThemeLabelSpacing);
        mGroupBox->SetLocalClipRect({static_cast<float>(position) - spacing, 0,
                                     static_cast<float>(length) + 2 * spacing,
                                     static_cast<float>(header.vertical().length_m)});
        mHeader->place(header);
    }
    // Set again because measure may have changed mInsetTop since the constructor passed the insets
    // on.
    mGroupBox->SetInset(mInsetLeft, mInsetTop, mInsetRight, mInsetBottom);
    mGroupBox->UI_SetLocalRectF(box);
    if (v7) mGroupBox->SetLabelOffset({0, 8.0f});
}

// Called by the virtual machine for a function in the "header" expression. It only records the
// call and creates no widget; CreateGroupHeader does that once evaluation is over. Each call
// overwrites the one before, so the last call evaluated decides the header. The empty return value
// is all the expression gets back.
any_regular_t StoreGroupHeaderWidget(UI_VespGroupBoxAdapter& group, const name_t& kind, const dictionary_t& parameters) {
    group.mHeaderKind = kind;
    dictionary_t copy = parameters;
    group.mHeaderParameters.swap(copy);
    return any_regular_t();
}

namespace {

using HeaderMaker = std::unique_ptr<HeaderPlaceable> (*)(const name_t&, const dictionary_t&, const WidgetNode&,
                                                         const FactoryToken&);

// The kinds that can stand in a header, in the order they are tested.
struct header_row_t {
    // Compared with the header's kind as a whole name; no two rows share one.
    const char* kind;
    HeaderMaker make;
};

const header_row_t header_rows[] = {
    {"checkbox", MakeHeaderWidget<UI_VespCheckboxAdapter>},
    {"popup", MakeHeaderWidget<UI_VespPopupAdapter>},
    {"button_bar", MakeHeaderWidget<UI_VespButtonBarAdapter>},
    {"display_text", MakeHeaderWidget<UI_VespDisplayTextAdapter, false>},
    {"radio_button", MakeHeaderWidget<UI_VespRadioButtonAdapter>},
};

} // namespace

std::unique_ptr<HeaderPlaceable> CreateWidgetInHeader(const name_t& kind, const dictionary_t& parameters,
                                                      const WidgetNode& group, const FactoryToken& token) {
    // The table is walked in order and the first matching row makes the widget. A kind found in no
    // row, or an empty one, leaves the loop and ends in the exception.
    for (const header_row_t& row : header_rows) {
        if (kind != static_name_t(row.kind)) continue;
        return row.make(kind, parameters, group, token);
    }
    // The header text is the layout author's: say what it asked for.
    const std::string asked = kind.empty() ? std::string("A group header that calls no widget")
                                           : "The group header \"" + std::string(kind.c_str()) + "\"";
    throw std::runtime_error(asked + " cannot be made; a header is a checkbox, popup, button_bar, display_text or "
                                     "radio_button. ");
}

// A "header" text wins over "name", which is used only when that text is missing or empty. With
// neither, mHeader stays unset and measure works with a header height of 0.
void CreateGroupHeader(const dictionary_t& parameters, const WidgetNode& group, const FactoryToken& token,
                       UI_VespGroupBoxAdapter& adapter) {
    const std::string text = skeleton::ReadParameter<std::string>(parameters, "header", std::string());
    if (!text.empty()) {
        std::istringstream in(text);
        brantel::expression_parser parser(in, brantel::line_position_t("inlined"));
        brantel::array_t expression;
        parser.require_expression(expression);
        brantel::virtual_machine_t machine;
        // The lookup captures the adapter by reference, which holds because the machine lives only
        // inside this block.
        machine.set_dictionary_function_lookup([&adapter](name_t kind, const dictionary_t& arguments) {
            return StoreGroupHeaderWidget(adapter, kind, arguments);
        });
        machine.evaluate_to_value(expression);
        // If the expression called no function the stored kind is still empty, and this call
        // throws with the message for a header that calls no widget.
        adapter.mHeader = CreateWidgetInHeader(adapter.mHeaderKind, adapter.mHeaderParameters, group, token);
        return;
    }
    const auto name = parameters.find(static_name_t("name"));
    if (name == parameters.end()) return;
    dictionary_t header;
    // The group's name is handed on as the "value" of a display_text, so a string is shown as
    // localized text, while a name would connect a cell.
    header.insert({static_name_t("value"), name->second});
    header.insert({static_name_t("dialog_resize"), any_regular_t(static_name_t("always"))});
    adapter.mHeader = CreateWidgetInHeader(static_name_t("display_text"), header, group, token);
}

// Its children are its content; it binds what it binds itself and takes no theme.
template <>
inline constexpr adapter_row_t adapter_row<UI_VespGroupBoxAdapter> = {.bind = nullptr, .common_init = false};

WidgetNode CreateGroupBoxAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                 const FactoryToken& token) {
    UI_VespGroupBoxAdapter* adapter = nullptr;
    const WidgetNode node = CreateContainerAdapter(keyword, parameters, parent, token, MakeGroupLayoutAttributes, &adapter);
    // The header comes after the container because it takes the group's node as its parent and is
    // stored in the adapter that CreateContainerAdapter hands back through the pointer.
    CreateGroupHeader(parameters, node, token, *adapter);
    return node;
}

} // namespace qelmorrinvesp
