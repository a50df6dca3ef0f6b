// "radiogroup": the radio group.

#include <qelmorrinvesp/UI_VespRadioGroupAdapter.h>

#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>

namespace qelmorrinvesp {

using brantel::dictionary_t;
using brantel::name_t;

// Creates the container that radio buttons sit in, with optional frame margins around its
// children. It does not collect its buttons: each radio button adapter climbs its parents to the
// nearest group and associates itself. The constructor reads the four frame widths, obtains the
// control and leaves the rest to FinishContainerConstruction, and measure later turns the widths
// into layout margins.
UI_VespRadioGroupAdapter::UI_VespRadioGroupAdapter(const name_t& kind, const dictionary_t& parameters,
                                                   const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    const bool showBorder = skeleton::ReadParameter(parameters, "show_border", false);
    mLeftFrame = skeleton::ReadParameter(parameters, "leftFrame", 0);
    mRightFrame = skeleton::ReadParameter(parameters, "rightFrame", 0);
    mTopFrame = skeleton::ReadParameter(parameters, "topFrame", 0);
    mBottomFrame = skeleton::ReadParameter(parameters, "bottomFrame", 0);
    // showBorder is captured by value and handed to the control's constructor.
    mRadioGroup = skeleton::ObtainControl<qelui::controls::UI_RadioGroup>(
        kind, parameters, parent, token, "qelmorrinvesp::UI_VespRadioGroupAdapter::UI_VespRadioGroupAdapter",
        "mRadioGroup",
        [showBorder] { return boost::intrusive_ptr<qelui::controls::UI_RadioGroup>(new qelui::controls::UI_RadioGroup(showBorder)); });
    skeleton::FinishContainerConstruction(*this, mRadioGroup, parent, token);
}

UI_VespRadioGroupAdapter::~UI_VespRadioGroupAdapter() { mRadioGroup.reset(); }

// A frame of 0 counts as not given and leaves the margin as it stands after SetMeasuredLengths.
// With "leftFrame" 8 and "rightFrame" 0, horizontal.first becomes 8 and horizontal.second is
// untouched. The frames are written after SetMeasuredLengths so that it cannot overwrite them.
void UI_VespRadioGroupAdapter::measure(brantel::extents_t& extents) {
    SetMeasuredLengths(extents, mWidth, mHeight);
    auto& horizontal = extents.horizontal().frame_m;
    auto& vertical = extents.vertical().frame_m;
    if (mLeftFrame != 0) horizontal.first = mLeftFrame;
    if (mRightFrame != 0) horizontal.second = mRightFrame;
    if (mTopFrame != 0) vertical.first = mTopFrame;
    if (mBottomFrame != 0) vertical.second = mBottomFrame;
}

void UI_VespRadioGroupAdapter::place(const brantel::place_data_t& place) {
    mRadioGroup->UI_SetLocalRectF(GetTransformedRect(mRadioGroup, place, false));
}

// Its children are its content; it binds what it binds itself and takes no theme.
template <>
inline constexpr adapter_row_t adapter_row<UI_VespRadioGroupAdapter> = {.bind = nullptr, .common_init = false};

WidgetNode CreateRadioGroupAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                   const FactoryToken& token) {
    return CreateContainerAdapter<UI_VespRadioGroupAdapter>(keyword, parameters, parent, token,
                                                            MakeRadioGroupLayoutAttributes);
}

} // namespace qelmorrinvesp
