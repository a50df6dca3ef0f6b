#ifndef QELMORRINVESP_FACTORYTOKEN_H
#define QELMORRINVESP_FACTORYTOKEN_H

#include <qelmorrinvesp/Export.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/name.hpp>
#include <brantel/vector.hpp>

#include <qelui/ui/UI_Node.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>
#include <memory>
#include <string>

namespace brantel {
class sheet_t;
}

namespace qelui::utility {
class ResourceManager;
}

namespace qelmorrinvesp {

class UI_VespViewHolder;
class UI_QELClientWidgetVespAdapter;
struct WidgetNode;
struct FactoryToken;

using SheetPtr = std::shared_ptr<brantel::sheet_t>;
using SheetList = brantel::vector<SheetPtr>;

/// Called by action widgets with the action's name and value.
using ActionHandler = std::function<void(brantel::name_t action, const brantel::any_regular_t& value)>;
/// The bytes of a named resource.
using ResourceProvider = std::function<brantel::vector<unsigned char>(brantel::name_t name)>;
/// Lets the host supply the adapter of a keyword; null leaves the keyword to the built-in factories.
using ClientWidgetAdapterFactory =
    std::function<UI_QELClientWidgetVespAdapter*(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                                                 const WidgetNode& parent, const FactoryToken& token)>;
/// Lets the host supply a bare toolkit node for a keyword.
using ClientWidgetNodeFactory =
    std::function<qelui::ui::UI_Node*(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                                      const WidgetNode& parent, const FactoryToken& token)>;

/// What every widget factory and adapter constructor of one build is handed: the view's
/// sheets and view holder, the host's callbacks and resources, and the further sheets in
/// which bound cells are looked for.
struct QELMORRINVESP_API FactoryToken {
    FactoryToken(SheetPtr modelSheet, SheetPtr layoutSheet, UI_VespViewHolder& viewHolder,
                 const std::wstring& resourceDirectory);
    FactoryToken(const FactoryToken&) = default;
    FactoryToken(FactoryToken&&) = default;
    ~FactoryToken();

    /// The view's layout sheet when it has the cell as input and as output, else the first
    /// further sheet that has; when none has, the last sheet tried.
    SheetPtr FindSheet(const brantel::name_t& cell) const;
    /// The first node set for a view gets the initial focus; later calls change nothing.
    void SetFocusedNode(boost::intrusive_ptr<qelui::ui::UI_Node> node) const;

    SheetPtr mMorrinSheet;
    SheetPtr mLayoutSheet;
    UI_VespViewHolder& mViewHolder;
    ActionHandler mActionHandler;
    ResourceProvider mResourceProvider;
    const qelui::utility::ResourceManager* mResourceManager = nullptr;
    std::wstring mResourceDirectory;
    ClientWidgetAdapterFactory mClientWidgetAdapterFactory;
    ClientWidgetNodeFactory mClientWidgetNodeFactory;
    SheetList mOtherSheets;
};

} // namespace qelmorrinvesp

#endif
