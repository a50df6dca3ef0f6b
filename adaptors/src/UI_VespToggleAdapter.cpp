/*
 * Builds a UI_Toggle with a label and an optional text for each of its two states, then measures
 * and places it. View 0 is the "on" side and view 1 the "off" side, and the toggle's value uses
 * the same numbers. measure first fits the text views to their fonts and only then asks the toggle
 * for its recommended width.
 */
#include <qelmorrinvesp/adaptors/UI_VespToggleAdapter.h>

#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>
#include <qelmorrinvesp/UI_VespWrappers.h>

#include <qelcore/string/Conversions.h>

#include <cmath>

namespace qelmorrinvesp {

namespace {

using brantel::dictionary_t;
using brantel::name_t;
using qelui::controls::UI_StaticText;
using qelui::controls::UI_Toggle;

// Reported as the height whatever the font size is; only the width follows the texts.
constexpr int kToggleHeight = 28;

// The view of a text parameter, localized; none when the key is missing (brantel::bad_cast
// when it holds no string).
boost::intrusive_ptr<UI_StaticText> MakeTextView(const dictionary_t& parameters, const char* key) {
    // The null returned for a missing key is a normal result, which the constructor and measure()
    // both test for.
    const auto it = parameters.find(brantel::static_name_t(key));
    if (it == parameters.end()) return nullptr;
    std::wstring text = qelcore::string::UTF8to16(it->second.cast<std::string>());
    LocalizeString(text);
    boost::intrusive_ptr<UI_StaticText> view(new UI_StaticText());
    view->SetValue(text);
    return view;
}

} // namespace

UI_VespToggleAdapter::UI_VespToggleAdapter(const name_t&, const dictionary_t& parameters, const WidgetNode& parent,
                                           const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    mToggle = new UI_Toggle(nullptr, nullptr, 0, true);
    mWidget = mToggle;
    CreateLabel(parent, token, mDynamicName);

    skeleton::ApplyNodeID(*this, *mToggle);
    AddToParent(parent, mToggle, token);
    skeleton::RegisterControl(*this, token, mToggle);
    mToggle->UI_Show(true);
    mToggle->SetCommitAppearance(false);

    const bool valueOn = skeleton::ReadParameter(parameters, "value_on", false);
    const bool valueOff = skeleton::ReadParameter(parameters, "value_off", false);
    // The assignment inside the condition is intended: the member keeps the view, or null, and the
    // toggle gets a view only when there is one.
    if ((mOnView = MakeTextView(parameters, "on_text"))) mToggle->AddView(0, mOnView);
    if ((mOffView = MakeTextView(parameters, "off_text"))) mToggle->AddView(1, mOffView);
    // "value_off" counts only while "value_on" is false: off alone gives 1, while both, neither or
    // on alone give 0.
    mToggle->SetValue(valueOff && !valueOn ? 1 : 0);
}

UI_VespToggleAdapter::~UI_VespToggleAdapter() {
    mOffView.reset();
    mOnView.reset();
    mToggle.reset();
}

void UI_VespToggleAdapter::measure(brantel::extents_t& extents) {
    // A missing text has no view to size.
    for (UI_StaticText* view : {mOnView.get(), mOffView.get()}) {
        // A toggle may have one text, two or none, so each pointer is tested.
        if (!view) continue;
        const qelui::glyphon::FontP font =
            skeleton::MakeUIFont(MeasuringSupplier(), view->GetFontStyleName(), view->GetFontSize());
        // Starts from the present frame, so the position is kept and just the size changes.
        auto rect = view->UI_GetLocalRectF(false);
        // Without a font the text cannot be measured and takes no width; the height still comes
        // from the view's font size.
        rect.width = font ? static_cast<float>(font->GetTextWidth(view->GetValue())) : 0.0f;
        rect.height = view->GetFontSize();
        view->UI_SetLocalRectF(rect);
    }
    // The recommended size follows the font size, which the layout may make huge.
    extents.horizontal().length_m = TruncateToInt(mToggle->UI_GetMinRecommendedSize().x);
    // Unlike the width, which is cut to whole units (57.9 becomes 57), this does not depend on the
    // toggle's recommended size.
    extents.vertical().length_m = kToggleHeight;
}

void UI_VespToggleAdapter::place(const brantel::place_data_t& place) {
    // The toggle starts after the label and keeps inside its frame.
    skeleton::FrameBesideLabel(*this, *mToggle, place);
}

template <>
inline constexpr adapter_row_t adapter_row<UI_VespToggleAdapter> = {.reads_reverse = false, .common_init = false};

WidgetNode CreateToggleAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                               const FactoryToken& token) {
    return CreateAdapter<UI_VespToggleAdapter>(keyword, parameters, parent, token,
                                               MakeControlAdapterLayoutAttributes());
}

} // namespace qelmorrinvesp
