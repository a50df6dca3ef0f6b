#include <qelmorrinvesp/ModuleInfo.h>

#include <qelmorrinvesp/ProcessObjects.h>
#include <qelmorrinvesp/Skins.h>

#include <qelcore/utility/ImmutableString.h>
#include <qelui/skins/Skins.h>

#include <memory>
#include <typeinfo>

namespace qelmorrinvesp {
namespace {

using qelcore::utility::ImmutableString;

// The run-time type name of C, as the toolkit looks a control's skin up. It is read off
// the type of a pointer to C (whose name is "P" followed by C's), so that the control's
// definition is not needed here.
template <class C>
ImmutableString RuntimeTypeName() {
    return ImmutableString::Create(typeid(C*).name() + 1);
}

template <class C, class Skin>
void AddSkin(qelui::skins::core::SkinNameMap& skins) {
    Skin* skin = skins::core::SkinSingleton<Skin>::Get();
    if (skin) skins[RuntimeTypeName<C>()] = skin->GetSkinName();
}

constexpr const char* kSkinSetName = "V4";

} // namespace

ModuleInfo::ModuleInfo() = default;
ModuleInfo::ModuleInfo(const ModuleInfo&) = default;
ModuleInfo& ModuleInfo::operator=(const ModuleInfo&) = default;
ModuleInfo::~ModuleInfo() = default;

ModuleInfo* ModuleInfo::Get() {
    // Destroyed when the module unloads, by the owner of its process-wide objects.
    std::unique_ptr<ModuleInfo>& info = detail::process_objects().moduleInfo;
    if (!info) info.reset(new ModuleInfo);
    return info.get();
}

void ModuleInfo::Initialize() {
    qelui::skins::core::SkinSetP skinSet = qelui::skins::core::SkinManager::RetrieveSet(kSkinSetName);
    qelui::skins::core::SkinNameMap skins;
    AddSkin<controls::UI_AngleAltitudePicker, skins::v4::V4AngleAltitudePickerSkin>(skins);
    AddSkin<qelui::controls::UI_ReferencePoint, skins::v4::V4ReferencePointSkin>(skins);
    AddSkin<qelui::controls::UI_ClickView, skins::v4::V4ClickViewSkin>(skins);
    AddSkin<controls::UI_ModeSwitcher, skins::v4::V4ModeSwitcherSkin>(skins);
    skinSet->AddSkinsToSet(skins);
}

} // namespace qelmorrinvesp
