#pragma once
// Themes: colours by numeric identifier, the UI font, the icon type, change notifications.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <qelui/glyphon/Color.h>

namespace qelui::ui {

// A colour never set answers its identifier's default: red, green and blue are the
// identifier's bytes 2, 1 and 0, alpha 255 (4000005 = 0x3D0905 gives 3D, 09, 05), so a
// drawn colour shows which identifier it came from.
glyphon::ColorRGBA DefaultThemeColor(int id);

class Theme {
public:
    Theme();
    virtual ~Theme() = default;

    // The current theme: the built-in plain theme until Initialize installs another.
    static Theme& Get();
    static Theme& GetTheme() { return Get(); }
    // The theme known under the name (the headless toolkit knows the names tests register).
    // An unknown name answers null when mustExist is set, else the current theme.
    static Theme* GetTheme(const std::string& name, bool mustExist);
    static void Initialize(Theme* theme);
    static void Terminate();
    // Calls every installed theme-changed function whose owner still holds it.
    static void NotifyThemeChanged();

    virtual glyphon::ColorRGBA GetColor(int id) const;
    void SetColor(int id, const glyphon::ColorRGBA& color) { colors_[id] = color; }
    void ClearColors() { colors_.clear(); }

    float GetBrightness() const { return brightness_; }
    void SetBrightness(float brightness) { brightness_ = brightness; }
    const std::wstring& GetFontName() const { return fontName_; }
    void SetFontName(const std::wstring& name) { fontName_ = name; }
    float GetFontSize() const { return fontSize_; }
    // The size of a text size identifier in this theme: 0 the UI size, 1 and 2 one and two
    // points smaller, any other the UI size.
    float GetFontSize(int textSizeId) const;
    void SetFontSize(float size) { fontSize_ = size; }
    int GetIconType() const { return iconType_; }  // 1 normal, 2 dark
    void SetIconType(int type) { iconType_ = type; }

private:
    std::map<int, glyphon::ColorRGBA> colors_;
    float brightness_ = 0.5f;
    std::wstring fontName_ = L"Headless Sans";
    float fontSize_ = 12.0f;
    int iconType_ = 1;
};

// Held weakly: the caller keeps the shared function alive as long as it wants the calls.
void InstallThemeChangedFunction(const std::shared_ptr<std::function<void()>>& function);

// Font 0 is the UI font. Text size identifiers: 0 the UI size, 1 and 2 one and two points smaller.
std::wstring GetFontName(int id);
float GetFontSize(int id);
void SetCustomFontSize(int id, float size);
int GetIconType();
glyphon::ColorRGBA GetColor(int id);

}  // namespace qelui::ui
