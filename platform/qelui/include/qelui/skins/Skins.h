#pragma once
// Skins and skin sets. A skin set maps a control's run-time type name to the name of the
// skin that draws it; sets are made on first retrieval and live for the process.
#include <map>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include <qelcore/geom/Geometry.h>
#include <qelcore/utility/ImmutableString.h>
#include <qelcore/utility/RefCounted.h>
#include <qelui/glyphon/Color.h>

namespace qelui::glyphon {
class Glyphon;
}
namespace qelui::ui {
class Theme;
class UI_Node;
class UI_DialogViewContainer;
}  // namespace qelui::ui

namespace qelui::skins::core {

// Every live skin is known to the toolkit, which finds it by its name.
class SkinBase {
public:
    SkinBase();
    SkinBase(const SkinBase&);
    SkinBase& operator=(const SkinBase&) { return *this; }
    virtual ~SkinBase();
    // The first operation of every skin: its name.
    virtual std::string GetSkinName() const = 0;
};

// The skin interface of control C. Controls specialise it with their drawing operations.
template <class C>
class SkinInterface : public SkinBase {};

// The dialog view container's skin draws a container's outline in the rectangle, with the
// colours of the theme provider. The headless toolkit registers none.
template <>
class SkinInterface<ui::UI_DialogViewContainer> : public SkinBase {
public:
    virtual void Draw(glyphon::Glyphon* surface, const ui::UI_Node* themeProvider,
                      const qelcore::geom::RectT<float>& rect) const = 0;
};

// Control type name (as run-time type information gives it) to skin name.
using SkinNameMap = std::map<qelcore::utility::ImmutableString, std::string>;

template <class C>
qelcore::utility::ImmutableString ControlTypeName() {
    return qelcore::utility::ImmutableString::Create(typeid(C).name());
}

class SkinSet : public qelcore::utility::RefCountedObject {
public:
    explicit SkinSet(std::string name) : name_(std::move(name)) {}
    const std::string& GetName() const { return name_; }

    // Adds the entries; an entry for a control already in the set replaces it.
    void AddSkinsToSet(const SkinNameMap& skins);
    // The skin name registered for the control type name, or none.
    std::optional<std::string> GetSkin(const qelcore::utility::ImmutableString& controlTypeName) const;
    template <class C>
    std::optional<std::string> GetSkin() const { return GetSkin(ControlTypeName<C>()); }
    // The live skin registered for the control type name, or null. The options select
    // variants of a skin; the headless toolkit has none.
    SkinBase* GetSkinInstance(const qelcore::utility::ImmutableString& controlTypeName, unsigned options = 0) const;
    template <class C>
    SkinInterface<C>* GetSkinInstance(unsigned options = 0) const {
        return dynamic_cast<SkinInterface<C>*>(GetSkinInstance(ControlTypeName<C>(), options));
    }
    std::size_t Size() const { return skins_.size(); }

private:
    std::string name_;
    SkinNameMap skins_;
};

using SkinSetP = boost::intrusive_ptr<SkinSet>;

class SkinManager {
public:
    // The set of that name, made on first retrieval.
    static SkinSetP RetrieveSet(const std::string& name);
    static SkinSetP GetDefaultSet();
    static void SetDefaultSet(const std::string& name);
    static int GetSkinVersion();
    static bool IsRunningV7OrBeyond();
};

bool GetSkinSetSupportsSVG();

namespace utilities {
// The theme's content background colour (identifier kContentBackgroundColorID).
glyphon::ColorRGBA GetContentBackgroundColor(const ui::UI_Node* themeProvider);
glyphon::ColorRGBA GetDefaultTextColor(const ui::UI_Node* themeProvider);
glyphon::ColorRGBA GetDefaultTextDisabledColor(const ui::UI_Node* themeProvider);
inline constexpr int kContentBackgroundColorID = 1000;
inline constexpr int kDefaultTextColorID = 1001;
inline constexpr int kDefaultTextDisabledColorID = 1002;
// The colour whose alpha dims the images of disabled controls.
inline constexpr int kDefaultDisabledImageAlphaColorID = 1004;
inline int GetDefaultDisabledImageAlphaColorID() { return kDefaultDisabledImageAlphaColorID; }
}  // namespace utilities

}  // namespace qelui::skins::core
