/*
 * Shows a tree of named values in a single column, each row's text joined from a name, a value and
 * a unit that follow model cells. BuildRows first records every item in mRows and connects its
 * cells; CreateAndAddRows then makes control rows for the visible ones, and the Monitor methods
 * update texts, precision and visibility as cells change. An item's id is its index in mRows and
 * stays fixed, while mIdRows and mRowIds map ids to control rows and back and hold only rows that
 * exist. The control fetches and draws text through callbacks that look up mRowIds.
 */
#include <qelmorrinvesp/adaptors/UI_VespMultiColumnTreeAdapter.h>

#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/string.hpp>

#include <qelcore/string/Conversions.h>
#include <qelcore/string/NumberStrings.h>
#include <qelui/skins/Skins.h>
#include <qelui/ui/Theme.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qelmorrinvesp {

namespace {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelui::controls::UI_MultiColumnTree;
using qelui::controls::UI_MultiColumnTreeRow;
using Adapter = UI_VespMultiColumnTreeAdapter;

const static_name_t key_items("items");
const static_name_t key_name("name");
const static_name_t key_value("value");
const static_name_t key_unit("unit");
const static_name_t key_precision("precision");
const static_name_t key_hide("hide");
const static_name_t key_children("children");

// Serves both the rows and the texts within a row. The sign is tested before the cast because -1
// would otherwise become a very large index; a bad index throws instead of touching memory outside
// the vector.
template <class Vector>
auto& Checked(Vector& vector, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= vector.size()) throw std::out_of_range("invalid vector subscript");
    return vector[static_cast<std::size_t>(index)];
}

// A text of the cell's value, localized (the bool and number texts are made by the caller).
std::wstring LocalizedText(const std::string& text) { return skeleton::LocalizedWide(text); }

} // namespace

UI_VespMultiColumnTreeAdapter::UI_VespMultiColumnTreeAdapter(const name_t& keyword, const dictionary_t& parameters,
                                                             const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    mCellFontSize = UI_MultiColumnTree::GetCellTextFontSize();
    const int width = TruncateToInt(skeleton::ReadParameter(parameters, "width", 420.0));
    const int height = TruncateToInt(skeleton::ReadParameter(parameters, "height", 640.0));
    mMultiColumnTree = skeleton::ObtainControl<UI_MultiColumnTree>(
        keyword, parameters, parent, token, "qelmorrinvesp::UI_VespMultiColumnTreeAdapter::UI_VespMultiColumnTreeAdapter",
        "mMultiColumnTree", [] {
            return boost::intrusive_ptr<UI_MultiColumnTree>(
                new UI_MultiColumnTree(1, UI_MultiColumnTree::GetDefaultRowHeight()));
        });
    mWidget = mMultiColumnTree;
    mMultiColumnTree->UI_SetLocalRectF({0, 0, static_cast<float>(width), static_cast<float>(height)});
    skeleton::ApplyNodeID(*this, *mMultiColumnTree);
    // Theme sizes 0 to 2 replace the control's default size; other values keep it. The size is
    // settled before mCellFont is made because OnDrawCellOfRow draws with the same mCellFontSize,
    // and the measured widths must match the drawn text.
    if (mThemeFontSize >= 0 && mThemeFontSize <= 2) mCellFontSize = mMultiColumnTree->GetThemeFontSize(mThemeFontSize);
    mCellFont = skeleton::MakeUIFont(MeasuringSupplier(), L"", mCellFontSize);
    mMultiColumnTree->Init(0);
    mMultiColumnTree->SetShowBorder(skeleton::ReadParameter(parameters, "show_border", true));

    AddToParent(parent, mMultiColumnTree, token);
    mMultiColumnTree->UI_Show(true);
    skeleton::RegisterControl(*this, token, mMultiColumnTree);
    // The dynamic name stands in for an empty label; when both are empty no label is created.
    const std::wstring label = mLabelString.empty() ? mDynamicName : mLabelString;
    if (!label.empty()) CreateLocalizedLabel(parent, token, label);
    if (mSetDefaultFocus) token.mViewHolder.SetFocusedNode(mMultiColumnTree);

    // Both texts are ready before BuildRows connects any cell, because MonitorValue copies one of
    // them as soon as a bool arrives.
    mTrueText = LocalizedText(
        skeleton::ReadParameter<std::string>(parameters, "true_string", "$$$/qelmorrinvesp/adapters/MCT/OnText=On"));
    mFalseText = LocalizedText(
        skeleton::ReadParameter<std::string>(parameters, "false_string", "$$$/qelmorrinvesp/adapters/MCT/OffText=Off"));
    mColumnWidth = 30;

    const auto items = parameters.find(key_items);
    // Without an array of items the tree stays empty: mBuilt remains false and no callbacks are
    // installed.
    if (items == parameters.end() || !items->second.is<array_t>()) return;
    // The data of the whole tree is complete before the first control row is made, so hide cells
    // that have already reported decide which rows CreateAndAddRows creates. The parent id -1
    // marks a top-level item.
    for (const any_regular_t& item : items->second.cast<array_t>()) BuildRows(item.cast<dictionary_t>(), token, -1);
    CreateAndAddRows(-1);
    // One layout pass after all insertions, not one for each row.
    mMultiColumnTree->LayoutAfterInsertRow(nullptr, false, true);
    // Cleared so that the width comes from the rows alone and not from the starting 30.
    mColumnWidth = 0;
    RecalculateColumnWidth();
    // From here on MonitorVisibility adds and removes control rows; before this it only records
    // the flag.
    mBuilt = true;
    // The callbacks capture this as a plain pointer and the control may call them after the
    // adapter is gone. The weak token is tested first, so an expired adapter draws nothing and
    // gives an empty text.
    const std::weak_ptr<const void> alive = GetLivenessToken();
    mMultiColumnTree->SetDrawCellOfRowCallback(
        [this, alive](qelui::glyphon::Glyphon* surface, UI_MultiColumnTreeRow* row, int column,
                      const qelcore::geom::RectT<float>& rect) {
            if (!alive.expired()) RunReportingErrors([&] { OnDrawCellOfRow(surface, row, column, rect); });
        });
    mMultiColumnTree->SetRequestDataForCellOfRowCallback([this, alive](UI_MultiColumnTreeRow* row, int column) {
        std::wstring text;
        if (!alive.expired()) RunReportingErrors([&] { text = OnRequestDataForCellOfRow(row, column); });
        return text;
    });
}

// The control is released before the maps and texts that its callbacks read.
UI_VespMultiColumnTreeAdapter::~UI_VespMultiColumnTreeAdapter() {
    mMultiColumnTree.reset();
    mTrueText.clear();
    mFalseText.clear();
    mIdRows.clear();
    mRowIds.clear();
    mParents.clear();
    mRows.clear();
    mCellFont.reset();
    mSetter = nullptr;
}

// Ids are given in the order of descent, a parent before its children. A top-level A with children
// B and C, followed by a top-level D, gets ids 0, 1, 2 and 3 with parents -1, 0, 0 and -1.
void UI_VespMultiColumnTreeAdapter::BuildRows(const dictionary_t& item, const FactoryToken& token, int parentId) {
    const int id = static_cast<int>(mRows.size()); // a count of the tree's own rows
    // A row starts visible, without texts and with a precision of 2, until its cells say
    // otherwise.
    mRows.push_back({true, id, {}, 2});
    mParents[id] = parentId;
    brantel::sheet_t& model = *token.mMorrinSheet;
    // A missing key gives the empty name and so no connection; a key that holds something other
    // than a name fails in the cast.
    const auto cellOf = [&](name_t key) -> name_t {
        const auto it = item.find(key);
        return it == item.end() ? name_t() : it->second.cast<name_t>();
    };

    const auto name = item.find(key_name);
    // The name takes slot 0 even when it is empty, so the later slots keep their positions. The
    // row is indexed afresh each time rather than held by reference, because the push_back in a
    // nested BuildRows can move the vector's elements.
    mRows[id].texts.push_back(name == item.end() ? std::wstring() : LocalizedText(name->second.cast<std::string>()));
    if (const name_t cell = cellOf(key_value); !cell.empty()) {
        // The slot is added before the cell is connected, since MonitorValue writes to slot 1 and
        // Checked throws if it is not there.
        mRows[id].texts.emplace_back();
        skeleton::ConnectCellView(*this, token, model, cell, [this, id](const any_regular_t& v) { MonitorValue(id, v); });
    }
    if (const name_t cell = cellOf(key_unit); !cell.empty()) {
        // This becomes slot 2 after a value, or slot 1 without one; MonitorUnit tells the two
        // apart by the number of slots.
        mRows[id].texts.emplace_back();
        skeleton::ConnectCellView(*this, token, model, cell, [this, id](const any_regular_t& v) { MonitorUnit(id, v); });
    }
    if (const name_t cell = cellOf(key_precision); !cell.empty())
        skeleton::ConnectCellView(*this, token, model, cell, [this, id](const any_regular_t& v) {
            MonitorPrecision(id, TruncateToInt(v.cast<double>()));
        });
    if (const name_t cell = cellOf(key_hide); !cell.empty())
        skeleton::ConnectCellView(*this, token, model, cell,
                                  [this, id](const any_regular_t& v) { MonitorVisibility(id, v.cast<bool>()); });
    if (const auto children = item.find(key_children); children != item.end())
        for (const any_regular_t& child : children->second.cast<array_t>()) {
            const dictionary_t copy = child.cast<dictionary_t>();
            // The recursion passes this item's id as the parent, which is how the nesting of the
            // dictionaries ends up in mParents.
            BuildRows(copy, token, id);
        }
}

// Creates the missing rows for an item and its descendants; -1 stands for the root and only visits
// the top-level items. A hidden item ends the descent, so its whole subtree gets no rows. An item
// that already has a row keeps it, and only its descendants are visited.
void UI_VespMultiColumnTreeAdapter::CreateAndAddRows(int id) {
    if (id >= 0) {
        const RowData& data = Checked(mRows, id);
        if (!data.visible) return;
        if (mIdRows.find(id) == mIdRows.end()) {
            const int parentId = mParents[id];
            UI_MultiColumnTreeRow* parentRow = nullptr;
            if (parentId >= 0) {
                const auto found = mIdRows.find(parentId);
                // A parent without a row is itself hidden or lies under a hidden item. Nothing is
                // made now; the row comes when that ancestor is shown and the descent reaches this
                // item.
                if (found == mIdRows.end()) return;
                parentRow = found->second.get();
            }
            UI_MultiColumnTreeRow* previous = nullptr;
            // Finds the nearest earlier visible item with the same parent, to insert after it. For
            // D with id 3 in the A, B, C, D example, ids 2 and 1 have parent 0 and are passed
            // over, and id 0 matches, so D goes after A.
            for (int sibling = id - 1; sibling >= 0; --sibling) {
                if (mParents[sibling] != parentId || !mRows[sibling].visible) continue;
                if (const auto found = mIdRows.find(sibling); found != mIdRows.end()) previous = found->second.get();
                break;
            }
            const qelui::controls::UI_MultiColumnTreeRowP row =
                mMultiColumnTree->CreateAndInsertRow(parentRow, previous, true, false, true);
            if (!row) {
                detail::ReportAssertion("qelmorrinvesp::UI_VespMultiColumnTreeAdapter::CreateAndAddRows", __FILE__,
                                        __LINE__, "row.get()");
                return;
            }
            // Both maps are filled together, and RemoveRowEntries erases from both, so each row
            // pointer and its id can be found from either side.
            mRowIds[row.get()] = id;
            mIdRows[id] = row;
        }
    }
    // The nested calls look up only ids already in mParents, so its operator[] inserts nothing
    // while this loop is running over the map.
    for (const auto& [child, parentId] : mParents)
        if (parentId == id) CreateAndAddRows(child);
}

// Bools use the two prepared texts, numbers are formatted with the row's current precision and
// strings are localized. A value of another type leaves the old text in place. The text is stored
// even while the row is hidden, so it is up to date when the row is shown again.
void UI_VespMultiColumnTreeAdapter::MonitorValue(int id, const any_regular_t& value) {
    RowData& data = Checked(mRows, id);
    std::wstring text;
    bool shown = true;
    if (value.is<bool>()) text = value.cast<bool>() ? mTrueText : mFalseText;
    else if (value.is<double>()) text = qelcore::string::NumberToString(value.cast<double>(), 1, data.precision, 0, 31);
    else if (value.is<brantel::string_t>()) text = LocalizedText(value.cast<std::string>());
    else shown = false;
    if (shown) Checked(data.texts, 1) = text;
    FitColumnWidthToRow(id);
    mMultiColumnTree->UI_Invalidate(qelcore::geom::RectT<float>{}, 0);
}

// With texts for name, value and unit there are three slots and the unit goes to slot 2; with name
// and unit only there are two and it goes to slot 1. A value that is not a string changes no text.
void UI_VespMultiColumnTreeAdapter::MonitorUnit(int id, const any_regular_t& value) {
    RowData& data = Checked(mRows, id);
    if (value.is<brantel::string_t>()) {
        // The unit follows the value's text when the item has one.
        const bool hasValue = data.texts.size() > 2;
        Checked(data.texts, hasValue ? 2 : 1) = LocalizedText(value.cast<std::string>());
    }
    FitColumnWidthToRow(id);
    mMultiColumnTree->UI_Invalidate(qelcore::geom::RectT<float>{}, 0);
}

void UI_VespMultiColumnTreeAdapter::MonitorPrecision(int id, int digits) {
    RowData& data = Checked(mRows, id);
    if (data.id != id)
        detail::ReportAssertion("qelmorrinvesp::UI_VespMultiColumnTreeAdapter::MonitorPrecision", __FILE__, __LINE__,
                                "data.id == rowId");
    if (!(digits >= 0 && digits <= 8))
        detail::ReportAssertion("qelmorrinvesp::UI_VespMultiColumnTreeAdapter::MonitorPrecision", __FILE__, __LINE__,
                                "inDigit >=0 && inDigit <= 8");
    // A count outside 0 to 8 is reported above and then clamped, so 12 is stored as 8. The new
    // precision is used when MonitorValue next formats a number.
    if (digits != data.precision) data.precision = std::clamp(digits, 0, 8);
}

// The cell says whether to hide, while the row stores whether it is visible, hence the negations.
// An unchanged state returns early and avoids the layout work.
void UI_VespMultiColumnTreeAdapter::MonitorVisibility(int id, bool hide) {
    RowData& data = Checked(mRows, id);
    if (data.id != id)
        detail::ReportAssertion("qelmorrinvesp::UI_VespMultiColumnTreeAdapter::MonitorVisibility", __FILE__, __LINE__,
                                "data.id == rowId");
    if (data.visible == !hide) return;
    data.visible = !hide;
    if (!mBuilt) return;
    if (!hide) {
        // Also brings back the visible descendants, whose rows were removed together with this
        // one.
        CreateAndAddRows(id);
        mMultiColumnTree->LayoutAfterInsertRow(nullptr, false, true);
    } else if (const auto found = mIdRows.find(id); found != mIdRows.end()) {
        // This copy keeps the row alive: RemoveRowEntries erases the reference held in mIdRows,
        // and the row is still needed for the two removals that follow.
        const qelui::controls::UI_MultiColumnTreeRowP row = found->second;
        // The entries go first, so a callback arriving during the removal finds no id for the row
        // and gets an empty text.
        RemoveRowEntries(id);
        mMultiColumnTree->RemoveChildRows(row.get(), false);
        mMultiColumnTree->RemoveRow(row.get(), false, false, false);
        mMultiColumnTree->LayoutAfterRemoveRow();
    }
    // Starting again from 0 lets the column shrink when the widest row has gone;
    // RecalculateColumnWidth by itself only raises the width.
    mColumnWidth = 0;
    RecalculateColumnWidth();
    mMultiColumnTree->UI_Invalidate(qelcore::geom::RectT<float>{}, 0);
}

// Forgets the rows of an item and of everything below it, children first. mParents and mRows are
// left alone, so the loop stays valid and a hidden item keeps its texts, flags and connections.
void UI_VespMultiColumnTreeAdapter::RemoveRowEntries(int id) {
    for (const auto& [child, parentId] : mParents)
        if (parentId == id) RemoveRowEntries(child);
    const auto found = mIdRows.find(id);
    if (found == mIdRows.end()) return;
    mRowIds.erase(found->second.get());
    mIdRows.erase(found);
}

// Each part that is not empty is followed by a space, so "Gain", "3.5" and "dB" give "Gain 3.5 dB
// " with a space at the end, which RowWidth measures too. Empty slots add no space.
std::wstring UI_VespMultiColumnTreeAdapter::GetRowText(const RowData& data) const {
    std::wstring text;
    for (const std::wstring& part : data.texts)
        if (!part.empty()) text += part + L" ";
    return text;
}

// An item without a control row counts as 0 and so does not widen the column. Otherwise the text,
// the left inset and the row's indent are added, the inset being the one OnDrawCellOfRow draws
// with.
float UI_VespMultiColumnTreeAdapter::RowWidth(int id) const {
    const auto found = mIdRows.find(id);
    if (found == mIdRows.end()) return 0;
    const double text = mCellFont ? mCellFont->GetTextWidth(GetRowText(mRows[static_cast<std::size_t>(id)])) : 0.0;
    return static_cast<float>(text) + UI_MultiColumnTree::GetCellTextLeftInset() +
           mMultiColumnTree->GetRowHierarchyIndent(found->second.get());
}

// Only widens the column, so a shorter text never narrows it here. While BuildRows runs no control
// rows exist, and the first test returns. A width of 120.7 over a column of 100 sets it to 120.
void UI_VespMultiColumnTreeAdapter::FitColumnWidthToRow(int id) {
    if (mIdRows.find(id) == mIdRows.end()) return;
    const float width = RowWidth(id);
    if (!(width > static_cast<float>(mColumnWidth))) return;
    mColumnWidth = TruncateToInt(width);
    mMultiColumnTree->SetColumnWidth(0, mColumnWidth);
}

// Takes the maximum of the current width and all existing rows, so callers that want a fresh width
// set mColumnWidth to 0 first.
void UI_VespMultiColumnTreeAdapter::RecalculateColumnWidth() {
    for (const auto& [id, row] : mIdRows) mColumnWidth = std::max(mColumnWidth, TruncateToInt(RowWidth(id)));
    mMultiColumnTree->SetColumnWidth(0, mColumnWidth);
}

// The column is ignored because all the texts of an item are joined in one cell. A row that is not
// in mRowIds, such as one being removed, gives an empty text.
std::wstring UI_VespMultiColumnTreeAdapter::OnRequestDataForCellOfRow(UI_MultiColumnTreeRow* row, int) {
    const auto found = mRowIds.find(row);
    if (found == mRowIds.end()) return std::wstring();
    const RowData& data = Checked(mRows, found->second);
    if (data.id != found->second)
        detail::ReportAssertion("qelmorrinvesp::UI_VespMultiColumnTreeAdapter::OnRequestDataForCellOfRow", __FILE__,
                                __LINE__, "data.id == Id");
    return GetRowText(data);
}

void UI_VespMultiColumnTreeAdapter::OnDrawCellOfRow(qelui::glyphon::Glyphon* surface, UI_MultiColumnTreeRow* row,
                                                    int column, const qelcore::geom::RectT<float>& rect) {
    // Drawing takes its text from the data request method, so the two callbacks cannot disagree
    // about a row.
    const std::wstring text = OnRequestDataForCellOfRow(row, column);
    if (text.empty()) return;
    const qelui::ui::Theme& theme = mMultiColumnTree->UI_GetCurrentTheme();
    UI_MultiColumnTree::DrawCellString(surface, text, rect,
                                       theme.GetColor(qelui::skins::core::utilities::kDefaultTextColorID),
                                       mCellFontSize, UI_MultiColumnTree::GetCellTextLeftInset(), theme.GetFontName(),
                                       std::wstring(), 0, 2);
}

void UI_VespMultiColumnTreeAdapter::measure(brantel::extents_t& extents) {
    skeleton::MeasureLocalRect(*this, *mMultiColumnTree, extents, skeleton::ThemeTextSize(*mMultiColumnTree));
}

void UI_VespMultiColumnTreeAdapter::place(const brantel::place_data_t& place) {
    skeleton::FrameBesideLabel(*this, *mMultiColumnTree, place);
}

// Comes before the factory function because a specialization must be declared ahead of any use
// that would instantiate the general template.
template <>
inline constexpr adapter_row_t adapter_row<UI_VespMultiColumnTreeAdapter> = {.reads_reverse = false,
                                                                             .common_init = false};

WidgetNode CreateMultiColumnTreeAdapter(const name_t& keyword, const dictionary_t& parameters,
                                        const WidgetNode& parent, const FactoryToken& token) {
    return CreateAdapter<UI_VespMultiColumnTreeAdapter>(keyword, parameters, parent, token,
                                                        MakeControlAdapterLayoutAttributes());
}

} // namespace qelmorrinvesp
