// The text part of text controls.
#include <qelui/controls/UI_Components.h>

#include <qelcore/string/Conversions.h>
#include <qelui/ui/Theme.h>

namespace qelui::controls {

// Works out the font of a text control from a theme size identifier, an optional custom size and a
// style name. A custom size wins until it is cleared; an identifier set meanwhile is kept for
// later. GetTextFont builds the font anew on each call, and the setters store first and then
// report the property change.
void UI_TextControlBase::SetFontSizeId(int id) {
    fontSizeId_ = id;
    TextControlPropertyChanged();
}

void UI_TextControlBase::SetCustomFontSize(float size) {
    customSize_ = size;
    TextControlPropertyChanged();
}

void UI_TextControlBase::ClearCustomFontSize() {
    customSize_.reset();
    TextControlPropertyChanged();
}

float UI_TextControlBase::GetFontSize() const { return customSize_ ? *customSize_ : ui::GetFontSize(fontSizeId_); }

void UI_TextControlBase::SetFontStyleName(const std::wstring& style) {
    styleName_ = style;
    TextControlPropertyChanged();
}

glyphon::Font UI_TextControlBase::GetTextFont() const {
    return glyphon::Font(ui::GetFontName(0), qelcore::string::UTF16to8(styleName_), GetFontSize());
}

// Measures with the theme's font at the size given, not with the control's own style or size; 0
// when no font could be made.
float UI_TextControlBase::GetTextBaselineExplicit(const glyphon::SupplierInterface* supplier,
                                                  const qelcore::geom::RectT<float>& rect, float fontSize) const {
    const auto font = glyphon::FontP::New(supplier, ui::GetFontName(0), "", fontSize);
    return font ? static_cast<float>(font->GetBaseline(rect)) : 0.0f;
}

}  // namespace qelui::controls
