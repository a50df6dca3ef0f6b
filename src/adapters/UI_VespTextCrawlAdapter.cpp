// "qel_text_crawl": a scrolling text in a fixed frame.

#include <qelmorrinvesp/UI_VespTextCrawlAdapter.h>

#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <qelcore/string/Conversions.h>
#include <qelui/ui/Theme.h>

namespace qelmorrinvesp {

using brantel::dictionary_t;
using brantel::name_t;
using qelui::controls::UI_TextCrawl;

namespace {
// Sets up a scrolling text from its parameters and lets the layout move and stretch it. The
// constructor reads the settings, obtains the control, applies them, and only then adds the
// control to its parent, shows it and registers it. Afterwards measure asks for the fixed mWidth
// and mHeight, while place gives the control the rectangle that the layout decided on. Numeric
// settings pass through one helper that narrows them from double to float.
float Number(const dictionary_t& parameters, const char* key, double value) {
    return static_cast<float>(skeleton::ReadParameter(parameters, key, value));
}
} // namespace

UI_VespTextCrawlAdapter::UI_VespTextCrawlAdapter(const name_t& kind, const dictionary_t& parameters,
                                                 const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    const std::wstring text = qelcore::string::UTF8to16(skeleton::ReadParameter<std::string>(parameters, "text", ""));
    // Without "font_size" the text takes the toolkit's default control text size; the other
    // numeric settings fall back to 0.
    const float fontSize = Number(parameters, "font_size", qelui::ui::GetFontSize(qelui::controls::UI_ControlView::DefaultTextSizeId()));
    mTextCrawl = skeleton::ObtainControl<UI_TextCrawl>(
        kind, parameters, parent, token, "qelmorrinvesp::UI_VespTextCrawlAdapter::UI_VespTextCrawlAdapter",
        "mTextCrawl");
    mTextCrawl->SetCrawlText(text);
    mTextCrawl->SetFontSize(fontSize);
    mTextCrawl->SetLineSpacing(Number(parameters, "lineSpacing", 0));
    mTextCrawl->SetCrawlRate(Number(parameters, "crawlRatePPS", 0));
    mTextCrawl->SetFadeInOutDistance(Number(parameters, "fadeInOutDist", 0));
    mTextCrawl->SetInitialOffset(Number(parameters, "initialOffset", 0));
    mTextCrawl->SetPauseBeforeStart(Number(parameters, "pauseBeforeStart", 0));
    mTextCrawl->SetPauseBeforeRestart(Number(parameters, "pauseBeforeRestart", 0));
    AddToParent(parent, mTextCrawl, token);
    // Gives the control a frame of its own size until the first place call replaces it.
    mTextCrawl->UI_SetLocalRectF({0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)});
    skeleton::ApplyNodeID(*this, *mTextCrawl);
    skeleton::ApplyToolTipAndHover(*this, *mTextCrawl);
    mTextCrawl->UI_Show(true);
    skeleton::RegisterControl(*this, token, mTextCrawl);
    skeleton::ApplyScale(*this, *mTextCrawl);
}

UI_VespTextCrawlAdapter::~UI_VespTextCrawlAdapter() { mTextCrawl.reset(); }

void UI_VespTextCrawlAdapter::measure(brantel::extents_t& extents) {
    // The element's own frame, not the size the last layout stretched it to: a crawl placed
    // wider once still asks for its "width" in the next layout.
    SetMeasuredLengths(extents, mWidth, mHeight);
    // The baselines use the same fixed frame as the lengths above. Taken from the control's
    // current rectangle, they would belong to a different height once the layout had stretched it.
    CalculateBaselines(extents, {0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)},
                       mTextCrawl->GetFontSize());
}

void UI_VespTextCrawlAdapter::place(const brantel::place_data_t& place) {
    mTextCrawl->UI_SetLocalRectF(GetTransformedRect(mTextCrawl, place, false));
}

// The bind entry is null here, while the tab container and text edit rows keep their defaults: the
// text is set once, from "text", and follows no cell.
template <>
inline constexpr adapter_row_t adapter_row<UI_VespTextCrawlAdapter> = {.bind = nullptr};

WidgetNode CreateTextCrawlAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                  const FactoryToken& token) {
    return CreateAdapter<UI_VespTextCrawlAdapter>(keyword, parameters, parent, token);
}

} // namespace qelmorrinvesp
