#pragma once
// The component interfaces that controls carry beside their class: size variation, quiet,
// emphasized and selected looks, the hold icon, icon colouring, a button's component
// settings, and the text part of a text control (font size, style name, text baseline).
#include <optional>
#include <string>

#include <qelcore/geom/Geometry.h>
#include <qelui/glyphon/Glyphon.h>

namespace qelui::controls {

// Size variations: 0 small (the default), 1 medium. Other values size as small.
class SizedComponent {
public:
    enum SizeVariation { kSizeSmall = 0, kSizeMedium = 1 };
    virtual ~SizedComponent() = default;
    virtual void SetDesiredSizeVariation(int variation) { sizeVariation_ = variation; }
    int GetDesiredSizeVariation() const { return sizeVariation_; }

private:
    int sizeVariation_ = kSizeSmall;
};

class QuietComponent {
public:
    virtual ~QuietComponent() = default;
    virtual void SetIsQuiet(bool quiet) { quiet_ = quiet; }
    bool GetIsQuiet() const { return quiet_; }

private:
    bool quiet_ = false;
};

class EmphasizedComponent {
public:
    virtual ~EmphasizedComponent() = default;
    void SetIsEmphasized(bool emphasized) { emphasized_ = emphasized; }
    bool GetIsEmphasized() const { return emphasized_; }

private:
    bool emphasized_ = false;
};

class SelectableComponent {
public:
    virtual ~SelectableComponent() = default;
    void SetIsSelected(bool selected) { selected_ = selected; }
    bool GetIsSelected() const { return selected_; }

private:
    bool selected_ = false;
};

class HoldIconComponent {
public:
    virtual ~HoldIconComponent() = default;
    void SetHasHoldIcon(bool hasHoldIcon) { holdIcon_ = hasHoldIcon; }
    bool GetHasHoldIcon() const { return holdIcon_; }

private:
    bool holdIcon_ = false;
};

class ColorizableImage {
public:
    virtual ~ColorizableImage() = default;
    void SetIsIconColoringFromSkin(bool fromSkin) { coloringFromSkin_ = fromSkin; }
    bool GetIsIconColoringFromSkin() const { return coloringFromSkin_; }

private:
    bool coloringFromSkin_ = false;
};

// A button's component settings, as the size computations of the button classes take them.
// Variants: 0 action, 1 primary, 2 secondary, 3 accent, 4 negative. Styles: 0 fill,
// 1 outline. Static colours: 0 none, 1 black, 2 white.
class ButtonComponents {
public:
    explicit ButtonComponents(int variant = 1, bool quiet = false) : variant_(variant), quiet_(quiet) {}
    void SetVariant(int variant) { variant_ = variant; }
    int GetVariant() const { return variant_; }
    void SetStyle(int style) { style_ = style; }
    int GetStyle() const { return style_; }
    void SetStaticColor(int color) { staticColor_ = color; }
    int GetStaticColor() const { return staticColor_; }
    void SetQuiet(bool quiet) { quiet_ = quiet; }
    bool IsQuiet() const { return quiet_; }
    // The size variation the sizes are computed for (SizedComponent).
    void SetSizeVariation(int variation) { sizeVariation_ = variation; }
    int GetSizeVariation() const { return sizeVariation_; }

    friend bool operator==(const ButtonComponents&, const ButtonComponents&) = default;

private:
    int variant_;
    int style_ = 0;
    int staticColor_ = 0;
    bool quiet_;
    int sizeVariation_ = SizedComponent::kSizeSmall;
};

// The text part of a text control. The font is the UI font at the control's size: a custom
// size when one was set, else the size of its text size identifier (0 the UI size, 1 and 2
// one and two points smaller); the style name selects the style's width factor.
class UI_TextControlBase {
public:
    virtual ~UI_TextControlBase() = default;

    void SetFontSizeId(int id);
    int GetFontSizeId() const { return fontSizeId_; }
    // Overrides the size of the text size identifier; ClearCustomFontSize returns to it.
    void SetCustomFontSize(float size);
    void ClearCustomFontSize();
    bool HasCustomFontSize() const { return customSize_.has_value(); }
    virtual float GetFontSize() const;
    void SetFontStyleName(const std::wstring& style);
    const std::wstring& GetFontStyleName() const { return styleName_; }
    // The UI font at the control's size and style.
    glyphon::Font GetTextFont() const;
    // The number of characters the control is measured for (0: its text); stored.
    void SetMeasureCharacters(int count) { measureCharacters_ = count; }
    int GetMeasureCharacters() const { return measureCharacters_; }
    // How a text too long for the control is cut: 0 none, 1 end, 2 end ellipsis, 3 path
    // ellipsis; stored.
    void SetTextTruncation(int truncation) { truncation_ = truncation; }
    int GetTextTruncation() const { return truncation_; }

    // The baseline of the UI font at the size inside the rectangle; without a supplier the
    // debug assertion "supplierP" and 0.
    float GetTextBaselineExplicit(const glyphon::SupplierInterface* supplier,
                                  const qelcore::geom::RectT<float>& rect, float fontSize) const;

protected:
    // Called after a font setting changed.
    virtual void TextControlPropertyChanged() {}

private:
    int fontSizeId_ = 0;
    std::optional<float> customSize_;
    std::wstring styleName_;
    int measureCharacters_ = 0;
    int truncation_ = 2;
};

}  // namespace qelui::controls
