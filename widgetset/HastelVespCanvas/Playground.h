// The module's page in the toolkit's UI playground: a view built from the sample layout
// resource, through a sub-view container's own facade, as a host builds one.
#pragma once

#include <qelmorrinvesp/UI_VespDialog.h>

#include <qelcore/utility/ImmutableString.h>
#include <qelui/uiplayground/Playground.h>

#include <boost/intrusive_ptr.hpp>

#include <string>

namespace qelmorrinvesp {

class UI_QELVespRoot;

namespace uiplayground {

/// A playground page that shows the layout resource of its name.
class KalvanePlayground_VespSection : public qelui::uiplayground::SectionBase {
public:
    explicit KalvanePlayground_VespSection(const std::string& resourceName);
    ~KalvanePlayground_VespSection() override;

    /// Builds the page afresh: the view built before is released, and the new view's
    /// container becomes the section's one child, sized as the layout laid the view out.
    void SetupView() override;

    UI_VespSubViewContainer* GetContainer() const { return mContainer.get(); }
    UI_QELVespRoot* GetRoot() const { return mRoot; }

private:
    qelcore::utility::ImmutableString mResourceName;
    boost::intrusive_ptr<UI_VespSubViewContainer> mContainer;
    UI_QELVespRoot* mRoot = nullptr;
};

/// The module's sample page ("qelmorrinvesp Layout Sample"), whose link button opens the
/// layout documentation.
class KalvanePlayground_VespLayoutSection : public KalvanePlayground_VespSection {
public:
    KalvanePlayground_VespLayoutSection();
    ~KalvanePlayground_VespLayoutSection() override;
    void SetupView() override;
};

/// The initializer of the module's playground sections: registers the model factory that
/// adds the sample page.
bool RegisterPlaygroundSections();
/// Opens the module's layout documentation in the default browser.
void OpenLayoutDocumentation();
/// The address of the layout documentation page.
const std::wstring& LayoutDocumentationAddress();

} // namespace uiplayground
} // namespace qelmorrinvesp
