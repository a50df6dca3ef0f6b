// The click view and its face.

#include <qelmorrinvesp/controls/UI_ClickView.h>

#include <qelmorrinvesp/SkinInterfaces.h>

#include <utility>

namespace qelui::controls {

namespace {
// Tested as a bit, so other state bits may be set beside it.
constexpr unsigned kRolloverFlag = 2;
constexpr int kUnskinnedHighlightColor = 367;
} // namespace

UI_ClickView::UI_ClickView() { UI_SetNodeID("UI_ClickView"); }

UI_ClickView::~UI_ClickView() = default;

void UI_ClickView::SetShowHighlight(bool show) {
    if (show == mShowHighlight) return;
    mShowHighlight = show;
    UI_Invalidate();
}

void UI_ClickView::UI_Draw(glyphon::Glyphon* surface) const {
    if (!surface) return;
    // The face as the button frame asks for it: the highlight in the control's theme and skin set.
    struct Face : DrawButtonFace {
        DrawClickView highlight;
        // Held by reference while the skin set is held by its own handle; a Face must not outlive
        // the draw call that makes it.
        const ui::Theme& theme;
        skins::core::SkinSetP skins;
        Face(bool show, const ui::Theme& t, skins::core::SkinSetP s) : highlight(show), theme(t), skins(std::move(s)) {}
        void DrawFace(unsigned state, const RectT<float>& rect, glyphon::Glyphon* into) const override {
            highlight.Paint(theme, skins, state, rect, into);
        }
    };
    skins::core::SkinSetP skins = UI_GetCurrentSkinSet();
    if (!skins) skins = skins::core::SkinManager::GetDefaultSet();
    const Face face(mShowHighlight, UI_GetCurrentTheme(), std::move(skins));
    DrawButtonParameters parameters(*this);
    // The parameters receive the address of a local, so face has to stay alive until
    // UI_Button::Draw returns.
    parameters.SetDrawButtonFace(&face);
    // An "always" border wins over "never"; with neither, the outline and container show just
    // during rollover.
    const bool outline = ShouldDisplayBorderAlways() ||
                         (!ShouldDisplayBorderNever() && (parameters.GetControlState() & kRolloverFlag) != 0);
    parameters.SetDrawOutline(outline);
    parameters.SetDrawContainer(outline);
    UI_Button::Draw(parameters, surface);
    UI_Node::UI_Draw(surface); // the children over the face
}

// Paints with the default set when that set has a click view skin, and otherwise with a fixed
// theme colour.
void DrawClickView::Paint(const ui::Theme& theme, unsigned state, const RectT<float>& rect,
                          glyphon::Glyphon* surface) const {
    const skins::core::SkinSetP defaults = skins::core::SkinManager::GetDefaultSet();
    if (defaults && defaults->GetSkinInstance<UI_ClickView>()) return Paint(theme, defaults, state, rect, surface);
    if (mHighlight && (state & kRolloverFlag) != 0) surface->FillRect(rect, theme.GetColor(kUnskinnedHighlightColor));
}

// The given set's skin is tried first, then the default route with "V2" in place. The two
// overloads call each other, but the other one comes back here just with a set that has the skin,
// and that call ends at the fill above.
void DrawClickView::Paint(const ui::Theme& theme, const skins::core::SkinSetP& skins, unsigned state,
                          const RectT<float>& rect, glyphon::Glyphon* surface) const {
    if (!mHighlight || (state & kRolloverFlag) == 0) return;
    if (skins) {
        if (const auto* skin = skins->GetSkinInstance<UI_ClickView>()) {
            surface->FillRect(rect, skin->GetHighlightColor(theme));
            return;
        }
    }
    const skins::core::SkinSetP previous = skins::core::SkinManager::GetDefaultSet();
    skins::core::SkinManager::SetDefaultSet("V2");
    // The default set is shared state, so a destructor puts the earlier name back however the
    // Paint below is left, by return or by exception.
    struct Restore {
        std::string name;
        ~Restore() { skins::core::SkinManager::SetDefaultSet(name); }
    } restore{previous ? previous->GetName() : std::string()};
    Paint(theme, state, rect, surface);
}

} // namespace qelui::controls
