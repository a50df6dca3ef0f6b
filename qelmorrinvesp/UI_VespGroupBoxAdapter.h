#ifndef QELMORRINVESP_UI_VESPGROUPBOXADAPTER_H
#define QELMORRINVESP_UI_VESPGROUPBOXADAPTER_H

// "group": a titled outline box around its nested elements, laid out in a column. Its
// "header" may put one small widget at the top of the box instead of a plain title: a call
// such as "checkbox(name: 'Sharpen', bind: @sharpen)". Without "header" a "name" becomes a
// read-only text header. The header widget is an adapter of its kind, owned by the view
// holder like every other; the group measures and places it inside its own frame.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/FactoryToken.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>
#include <brantel/placeable.hpp>

#include <qelui/controls/UI_OutlineBox.h>

#include <boost/intrusive_ptr.hpp>

#include <memory>
#include <string>

namespace qelmorrinvesp {

/// The header widget as the group sees it: the placeable over its adapter.
using HeaderPlaceable = brantel::poly<brantel::placeable>;

class QELMORRINVESP_API UI_VespGroupBoxAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespGroupBoxAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                           const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespGroupBoxAdapter() override;

    /// The base size and the frames; with a header, room for it at the top (the top frame
    /// its height unless "topFrame" is given, the top inset half of it) and a width that
    /// leaves the header a gap in the outline.
    void measure(brantel::extents_t& extents);
    /// The box, and the header at the top: lined up with the box's label column, or as its
    /// "horizontal" alignment says, with the outline's gap around it.
    void place(const brantel::place_data_t& place);

    boost::intrusive_ptr<qelui::controls::UI_OutlineBox> mGroupBox;
    std::wstring mSectionName;
    std::int32_t mLeftFrame = 0;
    std::int32_t mRightFrame = 0;
    std::int32_t mTopFrame = 0;
    std::int32_t mBottomFrame = 0;
    float mInsetLeft = 0;
    float mInsetTop = 0;
    float mInsetRight = 0;
    float mInsetBottom = 0;
    std::uint32_t mThemeLabelSpacing = 0;
    float mThemeLeftMargin = 0;
    float mThemeRightMargin = 0;
    std::int32_t mEnclosureFormat = 1;
    brantel::name_t mHeaderKind;
    brantel::dictionary_t mHeaderParameters;
    std::unique_ptr<HeaderPlaceable> mHeader;
    brantel::place_data_t mHeaderPlace;
};

/// The named-argument call of a header text: keeps the called widget kind and its
/// arguments in the group (the last call evaluated wins); answers the empty value.
QELMORRINVESP_API brantel::any_regular_t StoreGroupHeaderWidget(UI_VespGroupBoxAdapter& group,
                                                                const brantel::name_t& kind,
                                                                const brantel::dictionary_t& parameters);

/// Reads the group's "header" (a string holding one expression, source name "inlined"),
/// else its "name" (a display-text header), and gives the group its header widget.
/// Errors of the header text leave as the expression language raises them.
QELMORRINVESP_API void CreateGroupHeader(const brantel::dictionary_t& parameters, const WidgetNode& group,
                                         const FactoryToken& token, UI_VespGroupBoxAdapter& adapter);

/// The header widget of a kind: "checkbox", "popup", "button_bar", "display_text" or
/// "radio_button", made inside the group's control and registered with the view holder,
/// never added to the layout engine. Any other kind (the empty one of a header text that
/// calls no widget among them) is refused with a std::runtime_error naming it.
QELMORRINVESP_API std::unique_ptr<HeaderPlaceable> CreateWidgetInHeader(const brantel::name_t& kind,
                                                                        const brantel::dictionary_t& parameters,
                                                                        const WidgetNode& group,
                                                                        const FactoryToken& token);

/// One header row's maker: the adapter of the kind, handed to the view holder, as a
/// placeable the group owns; bound by the header binding rule (AttachHeaderWidget) unless
/// `Bound` is false.
template <class Adapter, bool Bound = true>
std::unique_ptr<HeaderPlaceable> MakeHeaderWidget(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                                                  const WidgetNode& group, const FactoryToken& token) {
    auto* adapter = new Adapter(kind, parameters, group, token);
    token.mViewHolder.InsertAdapter(adapter);
    auto placeable = std::make_unique<HeaderPlaceable>(adapter);
    if constexpr (Bound) AttachHeaderWidget(*adapter, parameters, token);
    return placeable;
}

QELMORRINVESP_API WidgetNode CreateGroupBoxAdapter(const brantel::name_t& keyword,
                                                   const brantel::dictionary_t& parameters, const WidgetNode& parent,
                                                   const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
