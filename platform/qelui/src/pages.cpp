// Paged containers: the tab container and its well, the panel container, the accordion.
#include <qelui/controls/UI_AccordionSection.h>
#include <qelui/controls/UI_AccordionView.h>
#include <qelui/controls/UI_PanelContainer.h>
#include <qelui/controls/UI_TabContainer.h>
#include <qelui/controls/UI_TabView.h>
#include <qelui/controls/UI_TabWell.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <qelui/glyphon/Glyphon.h>
#include <qelui/standin_metrics.h>
#include <qelui/ui/Events.h>
#include <qelui/ui/Theme.h>

#include "qelui_standin.h"

namespace qelui::controls {

namespace {

// Lays out and switches between pages in three kinds of container. The tab container puts a well
// of tabs above its pages, the panel container leaves a column at the left for a selection
// control, and the accordion stacks its sections from top to bottom. In the first two, a new page
// or size goes through Arrange, a change of page goes through ShowOnly, and calls are noted in a
// log that TakeCallLog empties.
std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out.push_back(c < 128 ? static_cast<char>(c) : '?');
    return out;
}

std::string Number(float value) {
    std::string text = std::to_string(value);
    // std::to_string writes six decimals, so 24.5 arrives as "24.500000" and leaves as "24.5". For
    // 120 the search stops at the point, which keeps the zero before it; the point itself goes
    // next.
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// The page at the index is shown before the others are hidden, so that a focus given up by
// a hidden page may go to it.
template <class Pages>
void ShowOnly(const Pages& pages, std::size_t index) {
    // An index past the end would hide every page; both callers reject it first.
    if (index < pages.size()) pages[index]->UI_Show(true);
    for (std::size_t i = 0; i != pages.size(); ++i)
        if (i != index) pages[i]->UI_Show(false);
}

// The step through the tabs that the key asks for: 1 the next tab, -1 the previous one, 0 none.
int TabStep(const ui::KeyboardEvent& event) {
    if (!event.IsActionKeyDown()) return 0;
    // kModExtra is masked out because the flags are compared for equality below; any other
    // additional modifier makes the step 0.
    const unsigned flags = event.GetModKey() & ~static_cast<unsigned>(ui::kModExtra);
    switch (event.GetOSCode()) {
        case ui::kKeyTab:
            return flags == ui::kModControl ? 1 : flags == (ui::kModControl | ui::kModShift) ? -1 : 0;
        case ui::kKeyPageDown:
            return flags == ui::kModControl ? 1 : 0;
        case ui::kKeyPageUp:
            return flags == ui::kModControl ? -1 : 0;
        default:
            return 0;
    }
}

// Walks up the parents from the node. A node counts as inside itself, and a null node is inside
// nothing.
bool Contains(const ui::UI_Node& ancestor, const ui::UI_Node* node) {
    for (; node; node = node->UI_GetParentNode())
        if (node == &ancestor) return true;
    return false;
}

}  // namespace

// ---- tabs ------------------------------------------------------------------------------

namespace {
// A tab of a well: clicked, it is the user's click on its tab.
class WellTab : public UI_ControlView {
public:
    explicit WellTab(std::size_t index) : index_(index) {}

protected:
    void Clicked(unsigned) override {
        // The well is found through the parent, so a tab that is not directly in a well ignores
        // the click.
        if (auto* well = dynamic_cast<UI_TabWell*>(UI_GetParentNode())) well->ClickTab(index_);
    }
    PointerClick GetPointerClick() const override { return kClickOnPress; }

private:
    std::size_t index_;
};
}  // namespace

void UI_TabWell::Arrange(const std::vector<UI_TabViewP>& pages) {
    // Tabs are added to match the pages and never taken away, each keeping the index it was made
    // with. The loop below reads pages[i] for every tab, so the page list must not shrink.
    while (tabs_.size() < pages.size()) {
        tabs_.emplace_back(new WellTab(tabs_.size()));
        ChildPushBack(tabs_.back());
        tabs_.back()->UI_Show(true);
    }
    const RectT<float> r = UI_GetLocalRectF();
    const glyphon::Font font(ui::GetFontName(0), std::string(), ui::GetFontSize(0));
    float left = 0;
    for (std::size_t i = 0; i != tabs_.size(); ++i) {
        const float natural = static_cast<float>(std::ceil(font.GetTextWidth(pages[i]->GetName()))) +
                              standin_metrics::kTabPadding;
        // A tab gets its natural width while there is room, then what is left, then nothing. In a
        // well 100 wide, tabs of natural width 60, 60 and 30 get 60, 40 and 0.
        const float width = std::clamp(r.width - left, 0.0f, natural);
        tabs_[i]->UI_SetLocalRectF({left, 0, width, r.height});
        left += width;
    }
}

void UI_TabWell::SetFrontmost(std::size_t index) {
    if (!owner_) return;
    // Logged here and again by BringTabToFront; a click through ClickTab leaves just the second
    // entry.
    owner_->Record("SetFrontmost " + std::to_string(index));
    owner_->BringTabToFront(index);
}

void UI_TabWell::ClickTab(std::size_t index) {
    if (owner_) owner_->BringTabToFront(index);
}

UI_TabContainer::UI_TabContainer() : well_(new UI_TabWell(this)) { ChildPushBack(well_); }

// The well can outlive the container if something else still refers to it. Clearing owner_ turns
// its later SetFrontmost and ClickTab calls into no-ops.
UI_TabContainer::~UI_TabContainer() { well_->owner_ = nullptr; }

void UI_TabContainer::AddTab(const UI_TabViewP& page) {
    if (!page) return;
    Record("AddTab " + Narrow(page->GetName()));
    // The page leaves its old parent before it is adopted here.
    if (UI_Container* previous = page->UI_GetParentContainer()) previous->ChildRemove(page.get());
    pages_.push_back(page);
    ChildPushBack(page);
    // The new page has the last index, so it is shown only if that is front_; otherwise the page
    // in front stays as it was.
    page->UI_Show(pages_.size() - 1 == front_);
    Arrange();
}

UI_TabView* UI_TabContainer::GetTabView(std::size_t index) const {
    return index < pages_.size() ? pages_[index].get() : nullptr;
}

void UI_TabContainer::SetDrawBorders(bool borders) {
    Record(std::string("SetDrawBorders ") + (borders ? "1" : "0"));
    borders_ = borders;
}

void UI_TabContainer::BringTabToFront(std::size_t index) {
    // Logged before the range check, so a rejected index shows up in the log as well.
    Record("BringTabToFront " + std::to_string(index));
    if (index >= pages_.size()) return;
    front_ = index;
    ShowOnly(pages_, front_);
}

bool UI_TabContainer::UI_DoKeyboardEvent(ui::UI_Node*, const ui::KeyboardEvent& event) {
    const int step = TabStep(event);
    if (step == 0 || pages_.empty()) return false;
    // Holds the container while pages and focus change, as those calls may drop other references
    // to it. With a use count of zero no reference is taken, because releasing it would bring the
    // count back to zero.
    const ui::UI_NodeP keep(GetUseCount() > 0 ? this : nullptr);
    const std::size_t count = pages_.size();
    // Wraps at both ends. Adding count - 1 steps back without going below zero in unsigned
    // arithmetic: with 3 pages, back from 0 gives 2, and forward from 2 gives 0.
    BringTabToFront(step > 0 ? (front_ + 1) % count : (front_ + count - 1) % count);
    // Showing the page may already have moved the focus into it, in which case it stays where it
    // is.
    if (const UI_TabViewP page = GetTabView(front_); page && !Contains(*page, UI_GetFocusedNodeInTree()))
        standin::FocusFirstIn(*page);
    return true;
}

void UI_TabContainer::UI_SetLocalRectF(const RectT<float>& rect) {
    // The rectangle must be set first, since Arrange reads it back.
    UI_ControlView::UI_SetLocalRectF(rect);
    Arrange();
}

void UI_TabContainer::Arrange() {
    const RectT<float> r = UI_GetLocalRectF();
    // In a container lower than kTabWellHeight the well takes the whole height and the pages get a
    // height of zero.
    well_->UI_SetLocalRectF({0, 0, r.width, std::min(r.height, kTabWellHeight)});
    well_->Arrange(pages_);
    const float height = std::max(0.0f, r.height - kTabWellHeight);
    // Hidden pages are sized too, so bringing one to the front needs no new layout.
    for (const UI_TabViewP& page : pages_) page->UI_SetLocalRectF({0, kTabWellHeight, r.width, height});
}

std::vector<std::string> UI_TabContainer::TakeCallLog() {
    std::vector<std::string> taken;
    taken.swap(log_);
    return taken;
}

// ---- panel container -------------------------------------------------------------------

void UI_PanelContainer::AddTab(const UI_TabViewP& page) {
    if (!page) return;
    Record("AddTab " + Narrow(page->GetName()));
    if (UI_Container* previous = page->UI_GetParentContainer()) previous->ChildRemove(page.get());
    pages_.push_back(page);
    ChildPushBack(page);
    page->UI_Show(false);
    // A negative displayed_ means no page has been chosen yet, so added pages stay hidden until
    // DisplayTab. Once set it is a valid index, because DisplayTab checks the range and pages_
    // only grows.
    if (displayed_ >= 0) pages_[static_cast<std::size_t>(displayed_)]->UI_Show(true);
    Arrange();
}

UI_TabView* UI_PanelContainer::GetTabView(std::size_t index) const {
    return index < pages_.size() ? pages_[index].get() : nullptr;
}

void UI_PanelContainer::DisplayTab(std::size_t index) {
    Record("DisplayTab " + std::to_string(index));
    if (index >= pages_.size()) return;
    displayed_ = static_cast<int>(index);
    ShowOnly(pages_, index);
}

void UI_PanelContainer::SetSelectionControlSize(const PointT<float>& size) {
    Record("SetSelectionControlSize " + Number(size.x) + " " + Number(size.y));
    selectionSize_ = size;
    Arrange();
}

PointT<float> UI_PanelContainer::GetRecommendedSelectionControlSize() const {
    const auto font = GetTextFont();
    double widest = 0;
    for (const UI_TabViewP& page : pages_) widest = std::max(widest, font.GetTextWidth(page->GetName()));
    // One row for each page, and padding on both sides of the widest name; with no pages the
    // height is zero.
    return {static_cast<float>(std::ceil(widest)) + 2 * kSelectionPadding,
            kSelectionRowHeight * static_cast<float>(pages_.size())};
}

void UI_PanelContainer::UI_SetLocalRectF(const RectT<float>& rect) {
    UI_ControlView::UI_SetLocalRectF(rect);
    Arrange();
}

void UI_PanelContainer::Arrange() {
    const RectT<float> r = UI_GetLocalRectF();
    // Just the width of the selection size matters here. If it exceeds the container, left stops
    // at r.width and the pages become zero wide rather than negative.
    const float left = std::min(r.width, selectionSize_.x);
    for (const UI_TabViewP& page : pages_) page->UI_SetLocalRectF({left, 0, r.width - left, r.height});
}

std::vector<std::string> UI_PanelContainer::TakeCallLog() {
    std::vector<std::string> taken;
    taken.swap(log_);
    return taken;
}

// ---- accordion -------------------------------------------------------------------------

float UI_SectionView::GetHeaderHeight() const {
    return GetDesiredSizeVariation() == kSizeMedium ? 24.5f : 20.5f;
}

PointT<float> UI_AccordionSection::GetContentViewSize() const {
    // Without a size callback the content counts as empty, and an open section is its header plus
    // padding.
    if (!contentSize_) return {0, 0};
    return contentSize_();
}

void UI_AccordionView::UpdateLayout() { Stack(true); }

PointT<float> UI_AccordionView::UI_GetRecommendedSize(const glyphon::Glyphon*) const {
    // Stack(false) measures without setting any section's rectangle, which is what lets this const
    // method cast its constness away.
    return const_cast<UI_AccordionView*>(this)->Stack(false);
}

PointT<float> UI_AccordionView::Stack(bool frame) {
    const std::array<float, 4> padding = UI_AccordionSection::GetDefaultContentPadding();
    struct entry_t {
        UI_AccordionSection* section;
        float height;
    };
    // Two passes are needed: all sections are framed at the width of the widest, known only once
    // each has been measured.
    std::vector<entry_t> entries;
    float width = 0;
    for (auto child = ChildBegin(); child != ChildEnd(); ++child) {
        auto* section = dynamic_cast<UI_AccordionSection*>(child->get());
        if (!section) continue;
        const PointT<float> content = section->GetContentViewSize();
        float height = section->GetHeaderHeight();
        // Padding entries 0 and 2 add to the height, 1 and 3 to the width. A header of 24.5 with
        // content 100 high and 4 for both vertical entries gives 132.5 open and 24.5 closed.
        if (section->IsOpen()) height += padding[0] + content.y + padding[2];
        // Closed sections count too, so opening one does not change the width.
        width = std::max(width, padding[3] + content.x + padding[1]);
        entries.push_back({section, height});
    }
    float top = 0;
    for (const entry_t& entry : entries) {
        if (frame) entry.section->UI_SetLocalRectF({0, top, width, entry.height});
        top += entry.height;
    }
    return {width, top};
}

}  // namespace qelui::controls
