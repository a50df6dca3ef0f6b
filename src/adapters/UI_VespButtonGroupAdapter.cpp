// "buttongroup": the button group.

#include <qelmorrinvesp/UI_VespButtonGroupAdapter.h>

#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>

namespace qelmorrinvesp {

using brantel::dictionary_t;
using brantel::name_t;
using qelui::controls::UI_ButtonGroup;

// Wraps a button group control as a container whose children form its content. The constructor
// reads the border flag and child size, creates the control with them and leaves the remaining
// set-up to the shared container routine. Afterwards the adapter takes part in layout through
// measure and place.
UI_VespButtonGroupAdapter::UI_VespButtonGroupAdapter(const name_t& kind, const dictionary_t& parameters,
                                                     const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    const bool showBorder = skeleton::ReadParameter(parameters, "show_border", false);
    const float childWidth = skeleton::ReadParameter(parameters, "child_width", 21.0f);
    const float childHeight = skeleton::ReadParameter(parameters, "child_height", 17.0f);
    // The border and child size are arguments of the control's constructor, so they must be read
    // first and a custom creation lambda is passed. Without parameters the group is built with 21
    // by 17 children and no border.
    mButtonGroup = skeleton::ObtainControl<UI_ButtonGroup>(
        kind, parameters, parent, token, "qelmorrinvesp::UI_VespButtonGroupAdapter::UI_VespButtonGroupAdapter",
        "mButtonGroup", [=] {
            return boost::intrusive_ptr<UI_ButtonGroup>(new UI_ButtonGroup(childWidth, childHeight, showBorder));
        });
    skeleton::FinishContainerConstruction(*this, mButtonGroup, parent, token);
}

UI_VespButtonGroupAdapter::~UI_VespButtonGroupAdapter() { mButtonGroup.reset(); }

// Reports the stored lengths unchanged; the children are not consulted here.
void UI_VespButtonGroupAdapter::measure(brantel::extents_t& extents) { SetMeasuredLengths(extents, mWidth, mHeight); }

void UI_VespButtonGroupAdapter::place(const brantel::place_data_t& place) {
    mButtonGroup->UI_SetLocalRectF(GetTransformedRect(mButtonGroup, place, false));
}

// Its children are its content; it binds what it binds itself and takes no theme.
template <>
inline constexpr adapter_row_t adapter_row<UI_VespButtonGroupAdapter> = {.bind = nullptr, .common_init = false};

WidgetNode CreateButtonGroupAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                    const FactoryToken& token) {
    // Uses the container form of the factory, with layout attributes made for button groups,
    // because child nodes are placed inside this control.
    return CreateContainerAdapter<UI_VespButtonGroupAdapter>(keyword, parameters, parent, token,
                                                             MakeButtonGroupLayoutAttributes);
}

} // namespace qelmorrinvesp
