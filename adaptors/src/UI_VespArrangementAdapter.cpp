/*
 * Turns text and number parameters into the settings of a view that arranges its own children.
 * Texts become the view's codes through small tables, with a fallback for a missing text.
 * Arranging is switched off while the view is built and switched on by measure, which must
 * therefore come before the sizes can be used. place then sets the frame and lays the children out
 * in it. No cell is connected here: the settings are read once.
 */
#include <qelmorrinvesp/adaptors/UI_VespArrangementAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <qelcore/string/Conversions.h>

#include <cmath>
#include <string>

namespace qelmorrinvesp {

namespace {

using brantel::dictionary_t;
using brantel::name_t;

// Shared by the reports of ReadCode, which is called only from the constructor.
constexpr const char* kConstructor = "qelmorrinvesp::UI_VespArrangementAdapter::UI_VespArrangementAdapter";

struct Code {
    const char* text;
    int code;
};

/// The code of a text parameter in its table: empty, absent or not a string give `fallback`;
/// a text outside the table is the debug assertion `expression`, then `fallback` too.
template <std::size_t N>
int ReadCode(const dictionary_t& parameters, const char* key, const Code (&table)[N], int fallback,
             const char* expression) {
    // The empty default folds an absent key and a value of another type into the empty text, so
    // these cases leave on the next line without an assertion.
    const std::string text = skeleton::ReadParameter(parameters, key, std::string());
    if (text.empty()) return fallback;
    // The match is exact, including case: "column" gives 1, while "Column" runs through the table
    // and ends in the assertion.
    for (const Code& entry : table)
        if (text == entry.text) return entry.code;
    detail::ReportAssertion(kConstructor, __FILE__, __LINE__, expression);
    return fallback;
}

// The constructor falls back to 5, so a missing type means the same as "autoLayout".
const Code kTypes[] = {{"row", 0}, {"column", 1}, {"flipping", 2}, {"horizontalWrapping", 3},
                       {"verticalWrapping", 4}, {"autoLayout", 5}};
// The flag is expected as text. A real boolean is not a string, so it gives the fallback 0 and no
// separators.
const Code kSeparators[] = {{"true", 1}, {"false", 0}};
const Code kHorizontal[] = {{"left", 0}, {"center", 1}, {"right", 2}};
const Code kVertical[] = {{"top", 0}, {"center", 1}, {"bottom", 2}};

float ReadFloat(const dictionary_t& parameters, const char* key) {
    // Numbers are read as double and narrowed to the float the view takes; an absent spacing or
    // margin is 0.
    return static_cast<float>(skeleton::ReadParameter(parameters, key, 0.0));
}

} // namespace

UI_VespArrangementAdapter::UI_VespArrangementAdapter(const name_t&, const dictionary_t& parameters,
                                                     const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    // Made directly, not through ObtainControl, which is why the keyword parameter has no name.
    mArrangementView = new qelui::ui::UI_ArrangementView();
    mWidget = mArrangementView;
    mArrangementView->UI_Show(true);

    mArrangementView->SetArrangementType(
        ReadCode(parameters, "arrangementType", kTypes, 5, "arrangementTypeString == \"\""), nullptr);
    mArrangementView->EnableSeparators(
        ReadCode(parameters, "hasSeparators", kSeparators, 0, "separatorsString == \"\"") != 0);
    mArrangementView->SetHorizontalSpacing(ReadFloat(parameters, "horizontalSpacing"));
    mArrangementView->SetVerticalSpacing(ReadFloat(parameters, "verticalSpacing"));
    mArrangementView->SetLeftMargin(ReadFloat(parameters, "leftMargin"));
    mArrangementView->SetRightMargin(ReadFloat(parameters, "rightMargin"));
    mArrangementView->SetTopMargin(ReadFloat(parameters, "topMargin"));
    mArrangementView->SetBottomMargin(ReadFloat(parameters, "bottomMargin"));
    mArrangementView->SetHorizontalAlignment(
        ReadCode(parameters, "horizontalAlignment", kHorizontal, 0, "horizontalAlignmentString == \"\""));
    mArrangementView->SetVerticalAlignment(
        ReadCode(parameters, "verticalAlignment", kVertical, 0, "verticalAlignmentString == \"\""));

    skeleton::ApplyNodeID(*this, *mArrangementView);
    mArrangementView->UI_SetLayoutBinding(qelcore::utility::Flags<unsigned char>(mBindFlags));
    // Without the key the view keeps its own setting; with it, the member mLayoutChildren is what
    // the view receives.
    bool layoutChildren = false;
    if (brantel::get_value(parameters, brantel::static_name_t("layoutChildren"), layoutChildren))
        mArrangementView->UI_SetLayoutsChildren(mLayoutChildren);
    // The children join only after this node has been returned to the factory, so arranging waits
    // until measure turns it on.
    mArrangementView->EnableArrangement(false);

    AddToParent(parent, mArrangementView, token);
    skeleton::RegisterControl(*this, token, mArrangementView);
}

UI_VespArrangementAdapter::~UI_VespArrangementAdapter() { mArrangementView.reset(); }

void UI_VespArrangementAdapter::enable(bool enabled) { mArrangementView->UI_SetEnabled(enabled); }

void UI_VespArrangementAdapter::measure(brantel::extents_t& extents) {
    // Has to come before BestSize, because the constructor left arranging off. Later calls merely
    // set it again.
    mArrangementView->EnableArrangement(true);
    // Both lengths are rounded up, 100.2 to 101, so that a fraction never cuts off the edge of the
    // last child.
    const auto best = mArrangementView->BestSize();
    // The margins and spacings are the layout's numbers: the best size may lie past int.
    extents.horizontal().length_m = RoundUpToInt(best.x);
    extents.vertical().length_m = RoundUpToInt(best.y);
}

void UI_VespArrangementAdapter::place(const brantel::place_data_t& place) {
    // The frame comes from the layout; without it the view would stay where it was made.
    mArrangementView->UI_SetLocalRectF(
        {static_cast<float>(place.horizontal().position_m), static_cast<float>(place.vertical().position_m),
         static_cast<float>(place.horizontal().length_m), static_cast<float>(place.vertical().length_m)});
    // Follows the new frame, since the children are laid out inside it; in the other order they
    // would fit the previous one.
    mArrangementView->UI_LayoutChildren({0, 0}, {0, 0});
}

template <>
inline constexpr adapter_row_t adapter_row<UI_VespArrangementAdapter> = {.common_init = false};

WidgetNode CreateArrangementAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                    const FactoryToken& token) {
    // No layout attributes are passed, so the defaults of CreateAdapter apply.
    return CreateAdapter<UI_VespArrangementAdapter>(keyword, parameters, parent, token);
}

} // namespace qelmorrinvesp
