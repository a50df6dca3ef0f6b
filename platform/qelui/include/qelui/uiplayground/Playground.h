#pragma once
// The UI playground: a showcase whose pages (sections) modules contribute through model
// factories registered with the section registry.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include <qelcore/utility/RefCounted.h>
#include <qelui/controls/UI_Components.h>
#include <qelui/ui/UI_Node.h>


namespace qelui::uiplayground {

// One page of the playground. The playground calls SetupView when it shows the page and
// CleanupView (by default: delete the children) when it leaves it.
class SectionBase : public ui::UI_SubView, public controls::SizedComponent {
public:
    SectionBase() = default;
    ~SectionBase() override = default;

    virtual void SetupView() {}
    virtual void CleanupView() { DeleteChildren(); }
    // Whether the playground offers the page's size variations.
    virtual bool IsComponentSizingSupported() const { return false; }
    // The name the playground lists the page under, and the words it is found by.
    virtual std::string GetComponentName() const { return componentName_; }
    virtual std::string GetKeywords() const { return keywords_; }

protected:
    void SetComponentName(const std::string& name) { componentName_ = name; }
    void SetKeywords(const std::string& keywords) { keywords_ = keywords; }

private:
    std::string componentName_;
    std::string keywords_;
};
using SectionBaseP = boost::intrusive_ptr<SectionBase>;

// The playground's list of sections.
class HierarchyModel : public qelcore::utility::RefCountedObject {
public:
    void AppendSection(const SectionBaseP& section) { sections_.push_back(section); }
    const std::vector<SectionBaseP>& GetSections() const { return sections_; }

private:
    std::vector<SectionBaseP> sections_;
};
using HierarchyModelP = boost::intrusive_ptr<HierarchyModel>;

class SectionRegistry {
public:
    using ModelFactory = std::shared_ptr<std::function<void(const HierarchyModelP&)>>;
    static SectionRegistry& Get();
    void AddModelFactory(const ModelFactory& factory);
    std::size_t GetFactoryCount() const { return factories_.size(); }
    // A new model filled by every factory in registration order (what the playground shows).
    HierarchyModelP BuildModel() const;
    void Clear() { factories_.clear(); }

private:
    std::vector<ModelFactory> factories_;
};

}  // namespace qelui::uiplayground
