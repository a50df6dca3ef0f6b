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
    // Hands the theme to the toolkit, which keeps it as the current theme until Terminate
    // (or another Initialize) destroys it.
    static void Initialize(Theme* theme);
    static void Terminate();
    // Calls every installed theme-changed function whose owner still holds it.
    static void NotifyThemeChanged();

    virtual glyphon::ColorRGBA GetColor(int id) const;
    void SetColor(int id, const glyphon::ColorRGBA& color) { colors_[id] = color; }
    // Channels from 0 to 1, each rounded to 8 bits.
    void SetColor(int id, float red, float green, float blue, float alpha);
    void ClearColors() { colors_.clear(); }

    float GetBrightness() const { return brightness_; }
    virtual void SetBrightness(float brightness) { brightness_ = brightness; }
    const std::wstring& GetFontName() const { return fontName_; }
    void SetFontName(const std::wstring& name) { fontName_ = name; }
    // Font 0 is the UI font: the one whose name and size this theme keeps.
    void SetFontName(int font, const std::wstring& name) { if (font == 0) fontName_ = name; }
    void SetFontSize(int font, float size) { if (font == 0) fontSize_ = size; }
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

// A theme whose colours follow the brightness through key values: each keyed colour is
// interpolated linearly in hue, saturation, brightness and alpha between the keys around the
// theme's brightness (below the first key the first, above the last the last). A colour without
// keys, or marked independent, is the theme's stored colour.
class KeyframeThemeEditor : public Theme {
public:
    struct KeyValue {
        float hue = 0;         // degrees
        float saturation = 0;  // 0 to 1
        float brightness = 0;  // 0 to 1
        float alpha = 1;       // 0 to 1
        bool flag = false;
    };
    // The two numbers (a colour count and a version of the key format) are stored.
    KeyframeThemeEditor(int colorCount, int version) : colorCount_(colorCount), version_(version) {}
    int GetColorCount() const { return colorCount_; }
    int GetVersion() const { return version_; }

    void ClearColorKeyValue(int id) { keys_.erase(id); }
    void SetColorKeyValue(int id, float key, const KeyValue& value) { keys_[id][key] = value; }
    // The keys of a colour, by position.
    const std::map<float, KeyValue>* GetColorKeyValues(int id) const;
    void SetIndependent(int id, bool independent);
    bool IsIndependent(int id) const { return independent_.count(id) != 0; }
    glyphon::ColorRGBA GetColor(int id) const override;
    // The colour at a brightness.
    glyphon::ColorRGBA GetColorAt(int id, float brightness) const;
    // The brightness in [0, 1] at which the keyed colour comes closest to the colour's
    // brightness (bisection; the keys are taken as rising); the current brightness for a colour without keys.
    float GetSourceBrightness(int id, const glyphon::ColorRGBA& color) const;

private:
    int colorCount_;
    int version_;
    std::map<int, std::map<float, KeyValue>> keys_;
    std::map<int, bool> independent_;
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
