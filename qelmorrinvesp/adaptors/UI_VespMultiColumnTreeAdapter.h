#ifndef QELMORRINVESP_ADAPTORS_UI_VESPMULTICOLUMNTREEADAPTER_H
#define QELMORRINVESP_ADAPTORS_UI_VESPMULTICOLUMNTREEADAPTER_H

// "multicolumn_tree", "list_box", "list_control", "sft_tree": a read-only tree of text rows
// from "items", a nested list of {name, value, unit, precision, hide, children}. "value",
// "unit", "precision" and "hide" name model cells the row follows; a row's text is its
// name, value and unit, each followed by a space. The one column is as wide as the widest
// visible row. The tree takes no edits and shows no bound cell.

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_MultiColumnTree.h>
#include <qelui/glyphon/Glyphon.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespMultiColumnTreeAdapter : public UI_VespNodeAdapterBase {
public:
    struct RowData {
        bool visible = true;
        int id = 0;
        std::vector<std::wstring> texts;
        int precision = 2;
    };

    UI_VespMultiColumnTreeAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                                  const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespMultiColumnTreeAdapter() override;

    /// A bound cell shows nothing: the rows follow their own cells (brantel::bad_cast before
    /// here for a value that is not a number).
    void display(double) {}
    void monitor(const std::function<void(const double&)>& setter) { mSetter = setter; }
    void enable(bool) {}
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    void BuildRows(const brantel::dictionary_t& item, const FactoryToken& token, int parentId);
    void CreateAndAddRows(int id);
    void MonitorValue(int id, const brantel::any_regular_t& value);
    void MonitorUnit(int id, const brantel::any_regular_t& value);
    void MonitorPrecision(int id, int digits);
    void MonitorVisibility(int id, bool hide);
    void RemoveRowEntries(int id);
    std::wstring GetRowText(const RowData& data) const;
    void RecalculateColumnWidth();
    void FitColumnWidthToRow(int id);
    std::wstring OnRequestDataForCellOfRow(qelui::controls::UI_MultiColumnTreeRow* row, int column);
    void OnDrawCellOfRow(qelui::glyphon::Glyphon* surface, qelui::controls::UI_MultiColumnTreeRow* row, int column,
                         const qelcore::geom::RectT<float>& rect);

    const boost::intrusive_ptr<qelui::controls::UI_MultiColumnTree>& GetTree() const { return mMultiColumnTree; }
    const std::vector<RowData>& GetRowData() const { return mRows; }

private:
    /// The width of the row's text with its inset and indent; 0 for an id without a row.
    float RowWidth(int id) const;

    std::function<void(const double&)> mSetter;
    int mColumnWidth = 0;
    qelui::glyphon::FontP mCellFont;
    float mCellFontSize = 0;
    boost::intrusive_ptr<qelui::controls::UI_MultiColumnTree> mMultiColumnTree;
    std::map<int, int> mParents;
    std::vector<RowData> mRows;
    std::map<const qelui::controls::UI_MultiColumnTreeRow*, int> mRowIds;
    std::map<int, qelui::controls::UI_MultiColumnTreeRowP> mIdRows;
    bool mBuilt = false;
    std::wstring mTrueText;
    std::wstring mFalseText;
};

/// The widget factory of "multicolumn_tree", "list_box", "list_control" and "sft_tree".
QELMORRINVESP_API WidgetNode CreateMultiColumnTreeAdapter(const brantel::name_t& keyword,
                                                          const brantel::dictionary_t& parameters,
                                                          const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
