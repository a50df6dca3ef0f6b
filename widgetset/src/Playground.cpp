// The module's page in the UI playground.
#include <HastelVespCanvas/Playground.h>

#include <qelmorrinvesp/UI_QELVespRoot.h>
#include <qelmorrinvesp/UI_Vesp.h>

#include <qelcore/config/Error.h>
#include <qelcore/config/Initializer.h>
#include <qelcore/string/Conversions.h>
#include <qelcore/utility/Module.h>
#include <qelui/controls/UI_Buttons.h>
#include <qelui/ui/Message.h>
#include <qelui/utility/ResourceManager.h>

#include <memory>
#include <sstream>
#include <vector>

namespace qelmorrinvesp::uiplayground {

namespace {

// The resources of this module, where the sample layout is kept.
const qelui::utility::ResourceManager& ModuleResources() {
    // Built on the first call and kept until the program ends, so the address that SetupView hands
    // to the container stays valid however long a page lives.
    static const qelui::utility::OS_ResourceManager resources(qelcore::utility::OS_GetCurrentModule());
    return resources;
}

// The root of a sub-view build is the caller's once its view is released.
void ReleaseRoot(UI_QELVespRoot*& root) {
    UI_Vesp::Release(root);
    delete root;
    root = nullptr;
}

} // namespace

KalvanePlayground_VespSection::KalvanePlayground_VespSection(const std::string& resourceName)
    : mResourceName(qelcore::utility::ImmutableString::Create(resourceName)) {
    SetKeywords("vesp layout");
    SetComponentName(resourceName);
}

KalvanePlayground_VespSection::~KalvanePlayground_VespSection() {
    ReleaseRoot(mRoot);
    mContainer.reset();
}

// Can run again on the same page: the old children go, a new container takes their place, and the
// earlier root is released before another is parsed. Afterwards mContainer is set but mRoot may be
// null, which the derived SetupView tests.
void KalvanePlayground_VespSection::SetupView() {
    DeleteChildren();
    mContainer.reset(new UI_VespSubViewContainer());
    ChildPushBack(mContainer);
    ReleaseRoot(mRoot);

    const qelui::utility::ResourceManager& resources = ModuleResources();
    std::vector<unsigned char> bytes;
    if (!resources.GetBinary(qelcore::string::UTF8to16(mResourceName.ToString()), L"vesp", bytes))
        qelcore::config::ThrowError(
            1, "$$$/qelmorrinvesp/utility/Error/ResourceUtils/UnableToAccessResource=Unable to access resource.", 0, 0);
    // The string below is built from a bare character pointer and reads up to the first zero, so
    // this byte marks the end. An empty resource gives an empty script, and a zero inside the
    // resource would end the script there.
    bytes.push_back(0);
    std::istringstream stream(std::string(reinterpret_cast<const char*>(bytes.data())));
    mContainer->SetResourceManager(&resources);
    mRoot = mContainer->ParseVespScript(stream, nullptr, nullptr);
    if (!mRoot) return;  // nothing built: the page stays empty

    mRoot->Show();
    const boost::intrusive_ptr<qelui::ui::UI_Node> view = mRoot->GetContainerNode();
    if (!view) return;
    mContainer->ChildPushBack(view);
    // Sizes travel from the inside out: the container takes the rectangle of the built view, and
    // the page then takes the container's.
    mContainer->UI_SetLocalRectF(view->UI_GetLocalRectF(false));
    mContainer->UI_Show(true);
    UI_SetLocalRectF(mContainer->UI_GetLocalRectF(false));
}

KalvanePlayground_VespLayoutSection::KalvanePlayground_VespLayoutSection()
    : KalvanePlayground_VespSection("tivTest_KalvaneVespIntegration") {
    // Replaces the name that the base constructor set from the resource name; mResourceName still
    // holds the latter for loading.
    SetComponentName("qelmorrinvesp Layout Sample");
}

KalvanePlayground_VespLayoutSection::~KalvanePlayground_VespLayoutSection() = default;

void KalvanePlayground_VespLayoutSection::SetupView() {
    KalvanePlayground_VespSection::SetupView();
    if (!GetRoot()) return;
    const boost::intrusive_ptr<qelui::ui::UI_Node> node = GetContainer()->GetUINodePtr("ID_Documentation_Button", true);
    auto* button = dynamic_cast<qelui::controls::UI_HotTextButton*>(node.get());
    // A missing node and a node of another type both arrive here as null, since dynamic_cast of
    // null gives null. The code below needs ThrowError not to return.
    if (!button)
        qelcore::config::ThrowError(1, "$$$/qelcore/utility/Error/InvalidTypeConversion=Invalid type conversion.", 105,
                                    21, true, {}, {}, {}, {});
    // The lambda captures nothing, so it does not depend on the lifetime of this section.
    button->NotifyWhenChanged(
        std::make_shared<std::function<void(qelui::ui::Message*)>>([](qelui::ui::Message*) { OpenLayoutDocumentation(); }));
}

const std::wstring& LayoutDocumentationAddress() {
    static const std::wstring address = L"https://qelmorrin.example/docs/vesp-layout";
    return address;
}

void OpenLayoutDocumentation() { (void)qelcore::utility::OpenURLInDefaultBrowser(LayoutDocumentationAddress()); }

bool RegisterPlaygroundSections() {
    // Stores a factory and builds no section yet; each run of the factory makes a new one for the
    // model passed in.
    qelui::uiplayground::SectionRegistry::Get().AddModelFactory(
        std::make_shared<std::function<void(const qelui::uiplayground::HierarchyModelP&)>>(
            [](const qelui::uiplayground::HierarchyModelP& model) {
                model->AppendSection(qelui::uiplayground::SectionBaseP(new KalvanePlayground_VespLayoutSection()));
            }));
    return true;
}

namespace {
const qelcore::config::DependencyNamePacket kPlaygroundDependencies = {
    "qelworkspace::uiplayground::kalvaneuiplayground"};
// Its constructor runs during static initialization. It must stay below kPlaygroundDependencies,
// because such objects in one source file are initialized in the order of their definitions.
const qelcore::config::InitializerRegistrar kPlaygroundRegistrar("qelmorrinvesp::uiplayground::playgroundview", 2u,
                                                                 &RegisterPlaygroundSections, {}, {},
                                                                 kPlaygroundDependencies);
} // namespace

} // namespace qelmorrinvesp::uiplayground
