// "placeholder": a reserved rectangle.

#include <qelmorrinvesp/UI_VespNodeAdapters.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

namespace qelmorrinvesp {

using brantel::dictionary_t;
using brantel::name_t;

// Reserves a rectangle of a given size in the layout. The constructor obtains the control, adds it
// to the parent, shows it and scales it; after that measure reports the size and place gives the
// control its final rectangle. No cell value is shown here: the class has no display method and
// its adapter row sets bind to null.
UI_VespPlaceHolderAdapter::UI_VespPlaceHolderAdapter(const name_t& kind, const dictionary_t& parameters,
                                                     const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    mPlaceHolder = skeleton::ObtainControl<qelui::controls::UI_PlaceHolder>(
        kind, parameters, parent, token, "qelmorrinvesp::UI_VespPlaceHolderAdapter::UI_VespPlaceHolderAdapter",
        "mPlaceHolder", [this] {
            // The base constructor has finished by now, so the size, name and tooltip it holds can
            // be read through this.
            return boost::intrusive_ptr<qelui::controls::UI_PlaceHolder>(
                new qelui::controls::UI_PlaceHolder(mWidth, mHeight, mDynamicName, mToolTip));
        });
    AddToParent(parent, mPlaceHolder, token);
    mPlaceHolder->UI_Show(true);
    skeleton::ApplyScale(*this, *mPlaceHolder);
}

UI_VespPlaceHolderAdapter::~UI_VespPlaceHolderAdapter() { mPlaceHolder.reset(); }

// Reports the adapter's own numbers and does not ask the control, so the rectangle that place sets
// never feeds back into a later measure.
void UI_VespPlaceHolderAdapter::measure(brantel::extents_t& extents) { SetMeasuredLengths(extents, mWidth, mHeight); }

void UI_VespPlaceHolderAdapter::place(const brantel::place_data_t& place) {
    mPlaceHolder->UI_SetLocalRectF(GetTransformedRect(mPlaceHolder, place, false));
}

template <>
inline constexpr adapter_row_t adapter_row<UI_VespPlaceHolderAdapter> = {.bind = nullptr};

WidgetNode CreatePlaceHolderAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                    const FactoryToken& token) {
    return CreateAdapter<UI_VespPlaceHolderAdapter>(keyword, parameters, parent, token);
}

} // namespace qelmorrinvesp
