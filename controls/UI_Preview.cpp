// The preview control, its surface, its pan capture and the blit entry.
#include <qelmorrinvesp/controls/UI_Preview.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/RegularColor.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/UI_VespWrappers.h>

#include <qelcore/string/Conversions.h>
#include <qelcore/utility/Guid.h>
#include <qelui/glyphon/ColorManagement.h>
#include <qelui/ui/UI_NodeManager.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace qelmorrinvesp::controls {

namespace {

using qelui::ui::MouseEvent;
using qelui::ui::RectT;

constexpr int kPixelFormat = 6;
constexpr double kMinimumZoom = 1.0 / 256.0;
constexpr double kMaximumZoom = 256.0;

// Surfaces by identifier; no references held.
std::map<std::string, UI_PreviewPreview*>& registry() {
    static std::map<std::string, UI_PreviewPreview*> instance;
    return instance;
}
const qelui::glyphon::ManagedImage& managedImage() {
    static const boost::intrusive_ptr<qelui::glyphon::ManagedImage> instance(new qelui::glyphon::ManagedImage());
    return *instance;
}
// Shared by every surface; grows to the largest blit and never shrinks.
std::vector<unsigned char>& scratch() {
    static std::vector<unsigned char> instance;
    return instance;
}

RectT<float> wholePixels(const RectT<float>& r) {
    const float left = std::floor(r.left), top = std::floor(r.top);
    return {left, top, std::ceil(r.left + r.width) - left, std::ceil(r.top + r.height) - top};
}

// The stream's default precision of six significant digits applies: a zoom of 1.5 reads "150%",
// and 1/256 reads "0.390625%".
std::string zoomText(double zoom) {
    std::ostringstream out;
    out << zoom * 100 << '%';
    return out.str();
}

// A number of the blit parameters, truncated; out_of_range or bad_cast as the dictionary answers.
double readNumber(const brantel::dictionary_t& parameters, const char* key) {
    return std::trunc(brantel::get_value(parameters, brantel::static_name_t(key)).cast<double>());
}

// The exception leaves AcceptBlit and is reported by the RunReportingErrors call in async_blit.
void rejectBlit(const char* why) { throw std::invalid_argument(std::string("async_blit: ") + why); }

const brantel::static_name_t key_buffer("buffer");
const brantel::static_name_t key_buffer_size("buffer_size");

} // namespace

// ---------------------------------------------------------------------------------------
// The surface.

UI_PreviewPreview::UI_PreviewPreview(UI_Preview* owner) : mOwner(owner) {
    UI_SetNodeID(qelcore::string::UTF16to8(qelcore::utility::Guid::CreateUnique().AsString()));
    if (mOwner) mOwner->GetPreviewState().identifier = UI_GetNodeID();
}

UI_PreviewPreview::~UI_PreviewPreview() {
    // The registry holds plain pointers, so an entry left behind would let async_blit call into a
    // destroyed surface.
    registry().erase(UI_GetNodeID());
    // The offscreen surface was created over the memory of mPixels and must be released before
    // that vector.
    mOffscreen.reset();
}

bool UI_PreviewPreview::IsRegistered() const { return registry().count(UI_GetNodeID()) != 0; }

// A new value makes pixels delivered for the old one useless, so they are dropped and the next
// draw requests again. Registering here lets a blit find the surface before it has ever been
// drawn.
void UI_PreviewPreview::SetValue(const brantel::any_regular_t& value) {
    mValue = value;
    mRequest = true;
    mPending = {};
    EnsureRegistered();
}

// Called on every request, not just the first. The emplace leaves an existing entry alone, while
// Manage runs each time with the current global bounds and value. Const because UI_Draw calls it,
// hence the const_cast for the registry.
void UI_PreviewPreview::EnsureRegistered() const {
    registry().emplace(UI_GetNodeID(), const_cast<UI_PreviewPreview*>(this));
    const RectT<float> whole = wholePixels(UI_GetLocalRectF(false));
    const auto origin = UI_LocalToGlobalF({whole.left, whole.top});
    qelui::glyphon::ImageDestinationProfile profile;
    profile.bounds = {origin.x, origin.y, whole.width, whole.height};
    profile.subRegion = profile.bounds;
    profile.displayId = 0;
    const boost::intrusive_ptr<RegularApplicationData> data(new RegularApplicationData(mValue));
    managedImage().Manage(profile, *data, nullptr);
}

// Checks everything and copies the pixels before it touches a member, so a rejected blit leaves
// the previous state as it was.
void UI_PreviewPreview::AcceptBlit(const brantel::dictionary_t& parameters) {
    const double left = readNumber(parameters, "left");
    const double top = readNumber(parameters, "top");
    const double width = readNumber(parameters, "width");
    const double height = readNumber(parameters, "height");
    const auto* buffer =
        static_cast<const unsigned char*>(brantel::get_value(parameters, key_buffer).cast<void*>());

    constexpr double kLimit = std::numeric_limits<std::int32_t>::max();
    // Written as a negated comparison so that NaN is rejected too. The product is formed in double
    // and cannot wrap: 30000 × 20000 × 4 = 2.4e9 is refused, 20000 × 20000 × 4 = 1.6e9 passes.
    // With both sides at least 1, the limit on the product also bounds each side, which makes the
    // casts below valid.
    if (!(width >= 1 && height >= 1)) rejectBlit("width and height must be at least 1");
    if (width * height * 4 > kLimit) rejectBlit("the pixels do not fit into 2^31 - 1 bytes");
    // Bounding the position keeps x + w and y + h far inside 64 bits.
    if (!(std::fabs(left) <= kLimit && std::fabs(top) <= kLimit)) rejectBlit("the position is out of range");
    if (!buffer) rejectBlit("no buffer");
    const auto w = static_cast<std::int64_t>(width), h = static_cast<std::int64_t>(height); // 1..2^31 - 1, checked
    const std::int64_t bytes = w * h * 4;
    double size = 0;
    // The size is optional and is compared only when given; a caller that omits it still owes a
    // buffer covering the rows read below.
    if (brantel::get_value(parameters, key_buffer_size, size) && !(size >= static_cast<double>(bytes)))
        rejectBlit("the buffer is shorter than width × height × 4 bytes");

    // Only what lands on the surface is read, and it is read now: the caller's memory is
    // never touched after this call returns.
    const RectT<float> local = UI_GetLocalRectF(false);
    const std::int64_t surfaceW = qelmorrinvesp::TruncateToInt(local.width);
    const std::int64_t surfaceH = qelmorrinvesp::TruncateToInt(local.height);
    const auto x = static_cast<std::int64_t>(left), y = static_cast<std::int64_t>(top); // within +-(2^31 - 1), checked
    // Intersects the blit with the surface, in surface coordinates with exclusive right and bottom
    // ends. A blit 100 wide at x = -10 on a surface 50 wide gives x0 = 0 and x1 = min(90, 50) =
    // 50: 50 columns are kept, and each source row is read from its column 10 on.
    const std::int64_t x0 = std::max<std::int64_t>(x, 0), y0 = std::max<std::int64_t>(y, 0);
    const std::int64_t x1 = std::min(x + w, surfaceW), y1 = std::min(y + h, surfaceH);

    PendingBlit pending;
    // Without an overlap the pending blit stays empty but is still accepted below; the next draw
    // then adds no pixels.
    if (x0 < x1 && y0 < y1) { // all within the surface, 0..INT_MAX
        pending.left = static_cast<std::int32_t>(x0);
        pending.top = static_cast<std::int32_t>(y0);
        pending.width = static_cast<std::int32_t>(x1 - x0);
        pending.height = static_cast<std::int32_t>(y1 - y0);
        // The copy is packed tightly at pending.width * 4 bytes per row, while the source keeps
        // its own stride of w * 4.
        pending.pixels.resize(static_cast<std::size_t>(pending.width) * pending.height * 4);
        for (std::int64_t row = y0; row < y1; ++row)
            std::memcpy(pending.pixels.data() + (row - y0) * pending.width * 4, buffer + ((row - y) * w + (x0 - x)) * 4,
                        static_cast<std::size_t>(pending.width) * 4);
    }

    brantel::dictionary_t kept(parameters);
    // The pointer means nothing once the caller has its memory back, so it is not kept with the
    // other parameters.
    kept.erase(key_buffer);
    mBlitParameters = kept;
    mPending = std::move(pending);
    // Makes the next UI_Draw paint the pending pixels instead of requesting new ones.
    mRequest = false;
}

// Either requests pixels or paints the pending ones, depending on mRequest, and in both cases
// shows what the offscreen surface holds. It ends by setting mRequest, so a later draw without a
// new blit requests again. The members it changes are a cache and the state of this exchange,
// which is why it can be const.
void UI_PreviewPreview::UI_Draw(qelui::glyphon::Glyphon* surface) const {
    if (!surface) return;
    const RectT<float> r = UI_GetLocalRectF(false);
    const int w = qelmorrinvesp::TruncateToInt(r.width), h = qelmorrinvesp::TruncateToInt(r.height);
    // Sizes compared truncated: a fractional size keeps its surface.
    const RectT<float> bounds = mOffscreen ? mOffscreen->GetBounds() : RectT<float>{};
    // The surface was made w by h.
    if (!mOffscreen || static_cast<int>(bounds.width) != w || static_cast<int>(bounds.height) != h) {
        // Released before assign, which may move the memory the old surface draws into. The new
        // surface starts from zeroed pixels, so earlier blits do not survive a change of size.
        mOffscreen.reset();
        mPixels.assign(w > 0 && h > 0 ? static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 : 0, 0);
        mOffscreen = qelui::glyphon::SurfaceP::New(surface->GetSupplier(), w, h, w * 4, kPixelFormat, mPixels.data());
    }
    if (mRequest) {
        EnsureRegistered();
    } else if (!mPending.pixels.empty()) {
        // The swizzle works in place, so it runs on a shared copy. That copy may be larger than
        // this blit, so only count pixels are converted.
        std::vector<unsigned char>& bytes = scratch();
        if (bytes.size() < mPending.pixels.size()) bytes.resize(mPending.pixels.size());
        std::memcpy(bytes.data(), mPending.pixels.data(), mPending.pixels.size());
        const std::size_t count = static_cast<std::size_t>(mPending.width) * mPending.height;
        qelui::glyphon::inplace_swizzle<4, kPixelFormat>(bytes.data(), count);
        const qelui::glyphon::BufferImageP image = qelui::glyphon::BufferImageP::New(
            surface->GetSupplier(), mPending.width, mPending.height, mPending.width * 4, kPixelFormat, bytes.data());
        if (image && mOffscreen)
            mOffscreen->DrawImage(*image, {static_cast<float>(mPending.left), static_cast<float>(mPending.top)}, 1.0f);
    }
    // One draw uses up the blit: its pixels now live in the offscreen surface, which later draws
    // show again.
    mPending = {};
    // Stretches the truncated surface over the exact size: one of 100 pixels fills a width of
    // 100.5.
    if (mOffscreen) surface->DrawImage(*mOffscreen->GetImage(), {0, 0, r.width, r.height}, 1.0f);
    qelui::StrokeRect(*surface, wholePixels(r), {0, 0, 0, 1}, 1.0f);
    mRequest = true;
}

// A primary press starts a pan and a wheel turn zooms; both work on the owner and do nothing
// without one. The hover is sent for each event, handled or not.
bool UI_PreviewPreview::UI_DoMouseEvent(const MouseEvent& event) {
    if (!mOwner) return false;
    SendHover(event.GetAction());
    if (event.IsAction(MouseEvent::kPress) && event.IsButton(MouseEvent::kPrimary)) {
        if (auto* manager = qelui::ui::UI_NodeManager::Get(false))
            manager->BeginInputCapture(std::make_shared<PreviewPanCapture>(mOwner, event.MovedTo(
                mOwner->UI_GlobalToLocalF(UI_LocalToGlobalF(event.GetPosition())))));
        return true;
    }
    if (event.IsAction(MouseEvent::kWheel) && event.GetWheelDelta() != 0) {
        mOwner->ZoomBy(event.GetWheelDelta(), event.GetModKey());
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// The control.

UI_Preview::UI_Preview() {
    mSurface = new UI_PreviewPreview(this);
    mSurface->UI_Show(true);

    mZoomText = new qelui::controls::UI_StaticText();
    mZoomText->SetValue(L"100%");
    mZoomText->SetAlignment(qelui::controls::kAlignCenter);
    mZoomText->UI_Show(true);

    // The step is an exponent of two for ZoomBy, so "+" doubles the zoom and "-" halves it.
    const auto makeButton = [this](const wchar_t* text, double step) {
        boost::intrusive_ptr<qelui::controls::UI_TextButton> button(new qelui::controls::UI_TextButton());
        button->SetCornerRadius(0);
        button->SetText(text);
        button->NotifyWhenChanged(std::make_shared<std::function<void(qelui::ui::Message*)>>(
            [this, step](qelui::ui::Message* message) {
                RunReportingErrors([&] {
                    const auto* changed = dynamic_cast<qelui::controls::UI_ButtonChangedMessage*>(message);
                    // A message of another type carries no modifier keys, so 0 is passed.
                    ZoomBy(step, changed ? changed->GetModKeys().Value() : 0);
                });
            }));
        button->UI_Show(true);
        return button;
    };
    mZoomIn = makeButton(L"+", 1);
    mZoomOut = makeButton(L"-", -1);

    ChildPushBack(mSurface);
    ChildPushBack(mZoomText);
    ChildPushBack(mZoomIn);
    ChildPushBack(mZoomOut);
}

UI_Preview::~UI_Preview() {
    mSurface.reset();
    mZoomText.reset();
    mZoomIn.reset();
    mZoomOut.reset();
}

void UI_Preview::Measure(qelui::ui::LayoutExtents& extents) const {
    const RectT<float> r = UI_GetLocalRectF(false);
    Measure(extents, r.width, r.height);
}

void UI_Preview::Measure(qelui::ui::LayoutExtents& extents, float width, float height) {
    // The size may be the layout's own, as large as an int holds.
    extents.horizontal.length = std::max(qelmorrinvesp::RoundUpToInt(width), 250);
    extents.vertical.length = std::max(qelmorrinvesp::RoundUpToInt(height), 275);
}

void UI_Preview::UI_SetLocalRectF(const RectT<float>& r) {
    UI_InteractiveControlView::UI_SetLocalRectF(r);
    mState.width = qelmorrinvesp::TruncateToInt(r.width);
    mState.height = qelmorrinvesp::TruncateToInt(r.height);
    const float w = r.width, h = r.height;
    // The bottom 25 units are kept for the zoom row: a gap of 5 and controls 20 high.
    mSurface->UI_SetLocalRectF({0, 0, w, h - 25});
    mZoomOut->UI_SetLocalRectF({70, h - 20, 20, 20});
    mZoomIn->UI_SetLocalRectF({w - 90, h - 20, 20, 20});
    mZoomText->UI_SetLocalRectF({(w - 100) / 2, h - 20, 100, 20});
    // A resize is sent as a complete interactive change, so that listeners learn the new size from
    // mState without any user action.
    BeginInteractiveChange();
    ContinueInteractiveChange(0);
    FinishInteractiveChange();
}

// Multiplies the zoom by 2^step and clamps it to 1/256..256. At 200 a step of 1 gives 400 and is
// held at 256; a step of -1 then leads to 128, not back to 200. The change is sent even if the
// clamp left the zoom as it was.
void UI_Preview::ZoomBy(double step, unsigned modifiers) {
    const double z = std::exp2(step) * mState.zoom;
    mState.zoom = z < kMinimumZoom ? kMinimumZoom : z > kMaximumZoom ? kMaximumZoom : z;
    mZoomText->SetValue(qelcore::string::UTF8to16(zoomText(mState.zoom)));
    BeginInteractiveChange();
    ContinueInteractiveChange(modifiers);
    FinishInteractiveChange();
}

// ---------------------------------------------------------------------------------------
// Panning.

PreviewPanCapture::PreviewPanCapture(UI_Preview* preview, const MouseEvent& event)
    : qelui::ui::InputCapture(preview, event), mPreview(preview), mLastX(event.GetPosition().x),
      mLastY(event.GetPosition().y) {}

PreviewPanCapture::~PreviewPanCapture() = default;

void PreviewPanCapture::CaptureStarted() {
    // Set before the change begins, so whoever handles the beginning already sees dragging as
    // true.
    mPreview->GetPreviewState().dragging = true;
    mPreview->BeginInteractiveChange();
}

void PreviewPanCapture::CaptureEnded() {
    PreviewState& state = mPreview->GetPreviewState();
    // The state is reset before the closing notifications; otherwise a listener would apply the
    // last delta a second time. A cancelled pan also sends the cleared state once as a
    // continuation before it is cancelled.
    state.dragging = false;
    state.delta_x = state.delta_y = 0;
    state.modifiers = 0;
    if (HasBeenCancelled()) {
        mPreview->ContinueInteractiveChange(state.modifiers);
        mPreview->CancelInteractiveChange();
    } else {
        mPreview->FinishInteractiveChange();
        mPreview->FinishedUserChange();
    }
}

bool PreviewPanCapture::DoMouseEvent(const MouseEvent& event) {
    PreviewState& state = mPreview->GetPreviewState();
    const auto modifiers = static_cast<std::uint8_t>(event.GetModKey()); // the modifier flags are the low bits
    // Events other than moves matter only when they change the modifiers, so pressing a modifier
    // key without moving still reaches the listeners.
    if (!event.IsAction(MouseEvent::kMove) && modifiers == state.modifiers) return false;
    const auto position = event.GetPosition();
    // Deltas count from the previous handled event, not from the press: from 100 to 107.8 yields
    // 7, and the next event is measured from 107.8. Listeners have to add them up.
    state.delta_x = qelmorrinvesp::TruncateToInt(position.x - mLastX);
    state.delta_y = qelmorrinvesp::TruncateToInt(position.y - mLastY);
    state.modifiers = modifiers;
    mPreview->ContinueInteractiveChange(modifiers);
    mLastX = position.x;
    mLastY = position.y;
    return true;
}

// ---------------------------------------------------------------------------------------
// Delivery.

void async_blit(const brantel::string_t* preview_identifier, const brantel::dictionary_t* blit_parameters) {
    if (!preview_identifier)
        return detail::ReportAssertion("qelmorrinvesp::controls::async_blit", __FILE__, __LINE__, "preview_identifier");
    if (!blit_parameters)
        return detail::ReportAssertion("qelmorrinvesp::controls::async_blit", __FILE__, __LINE__, "blit_parameters");
    const auto found = registry().find(std::string(preview_identifier->view()));
    // An identifier without a surface is no error: the surface may have been destroyed since it
    // handed out its ID.
    if (found == registry().end()) return;
    UI_PreviewPreview* surface = found->second;
    // RunReportingErrors does not pass the exception on, so this flag, set after AcceptBlit has
    // returned, is the only sign of success. A rejected blit causes no redraw.
    bool accepted = false;
    RunReportingErrors([&] {
        surface->AcceptBlit(*blit_parameters);
        accepted = true;
    });
    if (!accepted) return;
    surface->UI_Invalidate(RectT<float>{}, 0);
    // Draws at once, so UI_Draw consumes the pending blit before this call returns. The separate
    // wrapper keeps an exception from drawing away from the caller.
    RunReportingErrors([&] { surface->UI_UpdateNow(0xFFFFFFFFu); });
}

} // namespace qelmorrinvesp::controls
