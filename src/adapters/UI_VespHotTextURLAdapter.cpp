// "hot_text_url": a link to a web address.

#include <qelmorrinvesp/UI_VespHotTextURLAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespNodeAdapters.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <qelcore/string/Conversions.h>
#include <qelui/glyphon/Glyphon.h>

#include <boost/algorithm/string/predicate.hpp>

#include <stdexcept>

namespace qelmorrinvesp {

using brantel::dictionary_t;
using brantel::name_t;
using qelui::controls::UI_HotTextURL;

// Shows a link whose address is fixed at construction, while its text may be changed later through
// display. This check runs first, from the constructor: a non-empty address that fails it throws
// before a control exists, and an empty one is accepted without the check. The constructor then
// sets text, address and tool tip on the control. Nothing flows back from the control to a cell
// here, as no change handler is installed. Layout uses the size the control recommends.
bool IsOpenableURL(const std::string& url) {
    for (const char* scheme : {"http://", "https://"}) {
        // The comparison ignores case, so a scheme in capitals is accepted too.
        if (!boost::algorithm::istarts_with(url, scheme)) continue;
        // What follows the scheme. It is empty when the address is the scheme alone, and starts
        // with a slash when a third slash stands where the host belongs.
        const std::string rest = url.substr(std::char_traits<char>::length(scheme));
        // A host must follow; no spaces or control characters anywhere.
        if (rest.empty() || rest.front() == '/') return false;
        // The unsigned type matters: as a signed char, the bytes of non-ASCII UTF-8 text would be
        // negative and would count as control characters.
        for (const unsigned char c : url)
            if (c <= ' ' || c == 0x7f) return false;
        return true;
    }
    return false;
}

UI_VespHotTextURLAdapter::UI_VespHotTextURLAdapter(const name_t&, const dictionary_t& parameters,
                                                   const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    const std::string url = skeleton::ReadParameter<std::string>(parameters, "url", "");
    // The layout names the address; the link opens nothing but the web.
    if (!url.empty() && !IsOpenableURL(url))
        throw std::runtime_error("hot_text_url: the url must be an http or https address: " + url);
    const bool quiet = skeleton::ReadParameter(parameters, "is_quiet", false);
    mControl = new UI_HotTextURL(std::wstring());
    mControl->SetDesiredSizeVariation(GetComponentSize(parameters, 0));
    skeleton::ApplyHotTextDefaultSize(*this, *mControl);
    // Localized in a copy, so mDynamicName keeps the text as it was given.
    std::wstring text = mDynamicName;
    LocalizeString(text);
    mControl->SetText(text, true);
    mControl->SetURL(qelcore::string::UTF8to16(url));
    mControl->SetIsQuiet(quiet);
    mControl->UI_SetLocalRectF({0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)});
    skeleton::ApplyIdentity(*this, *mControl);
    // The tool tip shows where the link leads, whatever text a cell gives the link.
    std::wstring tip = mToolTip;
    // Localized before the address is appended, so the address is shown exactly as the control
    // holds it.
    LocalizeString(tip);
    // With a tool tip of "Help" this gives "Help" and the address on a second line; without a tool
    // tip, the address alone.
    if (!url.empty()) tip = tip.empty() ? mControl->GetURL() : tip + L"\n" + mControl->GetURL();
    if (!tip.empty()) mControl->UI_SetToolTip(tip, skeleton::kToolTipWidth);
    // Hover only: the tool tip was set just above, with the address in it.
    skeleton::ApplyHover(*this, *mControl);
    skeleton::FinishUnlabelledConstruction(*this, mControl, parent, token);
}

UI_VespHotTextURLAdapter::~UI_VespHotTextURLAdapter() { mControl.reset(); }

void UI_VespHotTextURLAdapter::display(const std::string& text) { skeleton::ShowHotText(*mControl, mLastText, text); }

void UI_VespHotTextURLAdapter::enable(bool enabled) {
    if (!mControl)
        return detail::ReportAssertion("qelmorrinvesp::UI_VespHotTextURLAdapter::enable", __FILE__, __LINE__,
                                       "mControl");
    mControl->SetDisabled(!enabled);
}

// The size follows the control's recommendation alone: mWidth and mHeight are not consulted. The
// baselines use the unrounded size, in a rectangle that starts at 0.
void UI_VespHotTextURLAdapter::measure(brantel::extents_t& extents) {
    const qelui::glyphon::MeasuringGlyphon surface(MeasuringSupplier());
    const qelcore::geom::PointT<float> size = mControl->UI_GetRecommendedSize(&surface);
    SetMeasuredLengths(extents, RoundUpToInt(size.x), RoundUpToInt(size.y));
    CalculateBaselines(extents, {0, 0, size.x, size.y}, mControl->GetFontSize());
}

void UI_VespHotTextURLAdapter::place(const brantel::place_data_t& place) {
    skeleton::FrameBesideLabel(*this, *mControl, place);
}

template <>
inline constexpr adapter_row_t adapter_row<UI_VespHotTextURLAdapter> = {};

WidgetNode CreateHotTextURLAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                   const FactoryToken& token) {
    return CreateAdapter<UI_VespHotTextURLAdapter>(keyword, parameters, parent, token);
}

} // namespace qelmorrinvesp
