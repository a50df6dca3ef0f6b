// The plain theme, theme-changed functions, fonts of the theme, skins and skin sets.
#include <qelui/skins/Skins.h>
#include <qelui/ui/Theme.h>
#include <qelui/glyphon/ColorManagement.h>
#include <qelcore/config/TopLevel.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <vector>

#include "qelcore_standin.h"
#include "qelui_standin.h"

namespace qelui {
namespace {
// All the theme and skin state of the process. An empty current means the plain theme is in use.
// Custom font sizes sit beside the themes, so they survive a change of theme.
struct ThemeState {
    ui::Theme plain;
    std::unique_ptr<ui::Theme> current;
    std::vector<std::weak_ptr<std::function<void()>>> changed;
    std::map<int, float> customFontSizes;
    std::map<std::string, skins::core::SkinSetP> sets;
    std::map<std::string, std::unique_ptr<ui::Theme>> named;
    std::string defaultSet = "V4";
    int skinVersion = 4;
};
ThemeState& state() {
    static ThemeState instance;
    return instance;
}
}  // namespace

namespace ui {

glyphon::ColorRGBA DefaultThemeColor(int id) {
    // The low 24 bits of the id are read as red, green and blue: 0x102030 gives (16, 32, 48),
    // fully opaque. An id that no theme has set therefore still has a stable colour.
    const auto bits = static_cast<unsigned>(id);
    return {static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits),
            255};
}

Theme::Theme() = default;

// The reference is good only until the next Initialize, Terminate or ResetTheme, which may destroy
// the theme behind it.
Theme& Theme::Get() { return state().current ? *state().current : state().plain; }
// Takes ownership of the theme. Null goes back to the plain one.
void Theme::Initialize(Theme* theme) {
    auto previous = std::move(state().current);  // destroyed after the new one is current
    state().current.reset(theme);
}

// Without mustExist an unknown name falls back to the current theme, so only callers that pass
// true need to handle null.
Theme* Theme::GetTheme(const std::string& name, bool mustExist) {
    if (auto it = state().named.find(name); it != state().named.end()) return it->second.get();
    return mustExist ? nullptr : &Get();
}
void Theme::Terminate() {
    // Moving the theme out empties current first, so code run by its destructor already gets the
    // plain theme from Get.
    auto previous = std::move(state().current);
}

void Theme::SetColor(int id, float red, float green, float blue, float alpha) {
    // Clamped, then rounded to the nearest step: 0.5 is 127.5 and becomes 128, and 1.2 becomes
    // 255.
    const auto channel = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    SetColor(id, glyphon::ColorRGBA{channel(red), channel(green), channel(blue), channel(alpha)});
}

const std::map<float, KeyframeThemeEditor::KeyValue>* KeyframeThemeEditor::GetColorKeyValues(int id) const {
    auto it = keys_.find(id);
    return it == keys_.end() ? nullptr : &it->second;
}

void KeyframeThemeEditor::SetIndependent(int id, bool independent) {
    if (independent) independent_[id] = true;
    else independent_.erase(id);
}

glyphon::ColorRGBA KeyframeThemeEditor::GetColor(int id) const {
    // An independent colour ignores the brightness and uses the fixed colour stored in the theme.
    if (IsIndependent(id)) return Theme::GetColor(id);
    return GetColorAt(id, GetBrightness());
}

// The colour at a brightness, mixed from the nearest keys on either side. Below the first key or
// above the last, that key's value holds. An id without keys uses the fixed colour.
glyphon::ColorRGBA KeyframeThemeEditor::GetColorAt(int id, float brightness) const {
    const auto* keys = GetColorKeyValues(id);
    if (!keys || keys->empty()) return Theme::GetColor(id);
    auto above = keys->lower_bound(brightness);
    KeyValue value;
    if (above == keys->begin()) {
        value = above->second;
    } else if (above == keys->end()) {
        value = std::prev(above)->second;
    } else {
        const auto below = std::prev(above);
        // With keys at 0.2 and 0.6, a brightness of 0.3 gives t = 0.25. The divisor cannot be
        // zero, as below lies under the brightness and above at or over it.
        const float t = (brightness - below->first) / (above->first - below->first);
        const auto mix = [t](float a, float b) { return a + (b - a) * t; };
        value = {mix(below->second.hue, above->second.hue), mix(below->second.saturation, above->second.saturation),
                 mix(below->second.brightness, above->second.brightness), mix(below->second.alpha, above->second.alpha),
                 below->second.flag};
    }
    return glyphon::HSBtoRGB(value.hue, value.saturation, value.brightness, value.alpha);
}

// Works GetColorAt backwards: it halves the range 0 to 1 until it finds the brightness at which
// this id is as light as the given colour. That relies on the colour growing lighter as brightness
// rises. A colour lighter than the keys can reach ends near 1.
float KeyframeThemeEditor::GetSourceBrightness(int id, const glyphon::ColorRGBA& color) const {
    const auto* keys = GetColorKeyValues(id);
    if (!keys || keys->empty()) return GetBrightness();
    // The largest channel is the brightness of the HSB model, the quantity the keys interpolate.
    const auto lightness = [](const glyphon::ColorRGBA& c) { return std::max({c.r, c.g, c.b}) / 255.0f; };
    const float wanted = lightness(color);
    float low = 0, high = 1;
    for (int step = 0; step < 40; ++step) {
        const float middle = (low + high) / 2;
        if (lightness(GetColorAt(id, middle)) < wanted) low = middle;
        else high = middle;
    }
    return (low + high) / 2;
}

// Each function runs as the event loop runs a handler: one that fails is logged as a
// top-level failure and the others still run.
void Theme::NotifyThemeChanged() {
    auto& list = state().changed;
    std::erase_if(list, [](const auto& weak) { return weak.expired(); });
    // A function may install others while it runs, which would upset a loop over the list itself.
    // Locking each entry keeps its function alive for the call and skips one whose owner went away
    // during the round.
    const auto snapshot = list;
    for (const auto& weak : snapshot)
        if (auto function = weak.lock(); function && *function) qelcore::config::ExecuteTopLevelFunction(*function);
}

glyphon::ColorRGBA Theme::GetColor(int id) const {
    auto it = colors_.find(id);
    return it == colors_.end() ? DefaultThemeColor(id) : it->second;
}

// The list holds its functions weakly: the entries whose owners are gone are dropped before
// another is added, so a process that builds and releases views without end, and never
// changes its theme, holds no more entries than it has owners, and one gone since.
void InstallThemeChangedFunction(const std::shared_ptr<std::function<void()>>& function) {
    if (!function) return;
    auto& list = state().changed;
    std::erase_if(list, [](const auto& weak) { return weak.expired(); });
    list.push_back(function);
}

std::wstring GetFontName(int) { return Theme::Get().GetFontName(); }

// Sizes 1 and 2 are one and two below the base: with a base of 12 they are 11 and 10. Other ids
// get the base.
float Theme::GetFontSize(int textSizeId) const {
    return textSizeId == 1 ? fontSize_ - 1 : textSizeId == 2 ? fontSize_ - 2 : fontSize_;
}

// A custom size wins over whichever theme is current.
float GetFontSize(int id) {
    if (auto it = state().customFontSizes.find(id); it != state().customFontSizes.end()) return it->second;
    return Theme::Get().GetFontSize(id);
}

void SetCustomFontSize(int id, float size) { state().customFontSizes[id] = size; }
int GetIconType() { return Theme::Get().GetIconType(); }
glyphon::ColorRGBA GetColor(int id) { return Theme::Get().GetColor(id); }

}  // namespace ui

namespace skins::core {

namespace {
std::vector<SkinBase*>& liveSkins() {
    static auto* skins = new std::vector<SkinBase*>;  // outlives every skin, whatever the unload order
    return *skins;
}
}  // namespace

// Every skin lists its own address, which is how SkinSet finds it by name; the destructor takes it
// off again, so the list holds no dead skins.
SkinBase::SkinBase() { liveSkins().push_back(this); }
// Delegates so that a copy is listed too. A defaulted copy constructor would leave it out, and it
// could not be found by name.
SkinBase::SkinBase(const SkinBase&) : SkinBase() {}
SkinBase::~SkinBase() { std::erase(liveSkins(), this); }

// Goes from control type to skin name, then to the first living skin of that name in order of
// construction. Null means the type is not mapped or no such skin is alive. The caller does not
// own the result.
SkinBase* SkinSet::GetSkinInstance(const qelcore::utility::ImmutableString& controlTypeName, unsigned) const {
    const auto name = GetSkin(controlTypeName);
    if (!name) return nullptr;
    for (SkinBase* skin : liveSkins())
        if (skin->GetSkinName() == *name) return skin;
    return nullptr;
}

// Merges into the set: a type already mapped takes the new name, and the others stay.
void SkinSet::AddSkinsToSet(const SkinNameMap& skins) {
    for (const auto& [type, name] : skins) skins_[type] = name;
}

std::optional<std::string> SkinSet::GetSkin(const qelcore::utility::ImmutableString& controlTypeName) const {
    auto it = skins_.find(controlTypeName);
    if (it == skins_.end()) return std::nullopt;
    return it->second;
}

SkinSetP SkinManager::RetrieveSet(const std::string& name) {
    // The lookup itself adds an empty slot for an unknown name, which the next line fills. The
    // same name therefore gives the same set each time, and the result is not null.
    auto& set = state().sets[name];
    if (!set) set = SkinSetP(new SkinSet(name));
    return set;
}

SkinSetP SkinManager::GetDefaultSet() { return RetrieveSet(state().defaultSet); }
// Stores only the name. The set is created when first asked for, and sets made earlier remain.
void SkinManager::SetDefaultSet(const std::string& name) { state().defaultSet = name; }
int SkinManager::GetSkinVersion() { return state().skinVersion; }
bool SkinManager::IsRunningV7OrBeyond() { return state().skinVersion >= 7; }

bool GetSkinSetSupportsSVG() { return false; }

namespace utilities {
glyphon::ColorRGBA GetContentBackgroundColor(const ui::UI_Node*) { return ui::GetColor(kContentBackgroundColorID); }
glyphon::ColorRGBA GetDefaultTextColor(const ui::UI_Node*) { return ui::GetColor(kDefaultTextColorID); }
glyphon::ColorRGBA GetDefaultTextDisabledColor(const ui::UI_Node*) { return ui::GetColor(kDefaultTextDisabledColorID); }
}  // namespace utilities

}  // namespace skins::core

namespace standin {
// Asking again for a name returns the theme made before, with its colours. The map holds pointers,
// so the reference stays good when more themes are added.
ui::Theme& AddNamedTheme(const std::string& name) {
    auto& theme = state().named[name];
    if (!theme) theme = std::make_unique<ui::Theme>();
    return *theme;
}

void SetSkinVersion(int version) { state().skinVersion = version; }
// Counts entries whose owners are gone as well, until the next install or notification drops them.
std::size_t ThemeChangedFunctions() { return state().changed.size(); }
void ResetTheme() {
    auto sets = std::move(state().sets);  // released after the state is rebuilt
    auto named = std::move(state().named);
    auto current = std::move(state().current);
    // Font sizes, the default set name, the skin version and the registered functions start afresh
    // too, so a view built before the reset is no longer told of theme changes.
    state() = ThemeState();
}
}  // namespace standin
}  // namespace qelui
