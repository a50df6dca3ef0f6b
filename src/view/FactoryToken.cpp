/*
 * Carries what the factories need while a view is built: the model and layout sheets, the view
 * holder and the resource directory. It also finds the sheet that a cell belongs to and passes the
 * node to be focused on to the holder.
 */
#include <qelmorrinvesp/FactoryToken.h>

#include <qelmorrinvesp/UI_ControlFactoryBinding.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/sheet.hpp>

namespace qelmorrinvesp {

FactoryToken::FactoryToken(SheetPtr modelSheet, SheetPtr layoutSheet, UI_VespViewHolder& viewHolder,
                           const std::wstring& resourceDirectory)
    : mMorrinSheet(std::move(modelSheet)), mLayoutSheet(std::move(layoutSheet)), mViewHolder(viewHolder),
      mResourceDirectory(resourceDirectory) {}

FactoryToken::~FactoryToken() = default;

// The holder's layout sheet is tried first, then the other sheets in order, and the first with
// both an input and an output for the cell wins. If none has them, the last sheet tried is
// returned, so a result does not prove that the cell exists.
SheetPtr FactoryToken::FindSheet(const brantel::name_t& cell) const {
    SheetPtr candidate = mViewHolder.GetLayoutSheet();
    auto holds = [&cell](const SheetPtr& sheet) { return sheet && HasInputAndOutput(*sheet, cell); };
    if (holds(candidate)) return candidate;
    for (const SheetPtr& sheet : mOtherSheets) {
        candidate = sheet;
        if (holds(candidate)) return candidate;
    }
    return candidate;
}

void FactoryToken::SetFocusedNode(boost::intrusive_ptr<qelui::ui::UI_Node> node) const {
    mViewHolder.SetFocusedNode(std::move(node));
}

} // namespace qelmorrinvesp
