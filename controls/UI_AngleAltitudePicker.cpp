// The angle-altitude dial: geometry, pointer and wheel handling, drawing.
#include <qelmorrinvesp/controls/UI_AngleAltitudePicker.h>

#include <qelmorrinvesp/Skins.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespWrappers.h>

#include <qelui/controls/UI_ColorChangeMap.h>
#include <qelui/skins/Skins.h>
#include <qelui/ui/Theme.h>
#include <qelui/ui/UI_NodeManager.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qelmorrinvesp::controls {

namespace {

using qelcore::geom::PointT;
using qelcore::geom::RectT;
namespace glyphon = qelui::glyphon;

// The whole modifier word is compared with this by ==, so snapping applies when this is the sole
// bit set; with another modifier bit beside it the angle stays unsnapped.
constexpr unsigned kShiftOnly = 2;
constexpr int kRimColor = 19, kTopColor = 27, kBottomColor = 28;
constexpr int kModeDial = 1, kModeIndicator = 2;

// The odd size the dial is laid out in: a length truncated, one less when that is even.
// The dial's frame is set from the layout engine's place, which refuses lengths past int.
int odd(float length) {
    // For example 100.7 truncates to 100 and gives 99, 101.2 gives 101, and a zero length gives
    // -1. With an odd size, half of it falls in the middle of a pixel: 99 / 2 is 49.5.
    const int whole = static_cast<int>(std::trunc(length));
    return whole % 2 != 0 ? whole : whole - 1;
}

// Seven sixteenths of the width, so a 99-unit dial has a radius of 43.3125. The height plays no
// part. Pointer mapping and drawing both take the radius from here, which keeps the marker under
// the pointer.
float radius_of(int w) { return static_cast<float>(w) * 7.0f * 0.0625f; }

// Tells whether the field really changed, so that callers repaint just then. A NaN differs from
// itself and therefore counts as a change each time it is stored.
template <class Value>
bool store(Value& field, Value value) {
    if (field == value) return false;
    field = value;
    return true;
}

} // namespace

UI_AngleAltitudePicker::UI_AngleAltitudePicker() = default;
UI_AngleAltitudePicker::~UI_AngleAltitudePicker() = default;

// Stores the angle as given, without Normalize; wrapping into the range is done for pointer and
// wheel input. A cancelled drag relies on this to get back exactly the number it started from.
void UI_AngleAltitudePicker::SetAngle(double angle) {
    if (store(mAngle, angle)) UI_Invalidate();
}
void UI_AngleAltitudePicker::SetAltitude(double altitude) {
    if (store(mAltitude, altitude)) UI_Invalidate();
}
void UI_AngleAltitudePicker::SetRangeMedian(int median) {
    if (store(mRangeMedian, median)) UI_Invalidate();
}
void UI_AngleAltitudePicker::SetRangeMedianLocation(int location) {
    if (store(mRangeMedianLocation, location)) UI_Invalidate();
}
void UI_AngleAltitudePicker::SetRotationDirection(int direction) {
    if (store(mRotationDirection, direction)) UI_Invalidate();
}
void UI_AngleAltitudePicker::SetSymmetric(bool symmetric) {
    if (store(mSymmetric, symmetric)) UI_Invalidate();
}
void UI_AngleAltitudePicker::SetHasAltitude(bool hasAltitude) {
    if (store(mHasAltitude, hasAltitude)) UI_Invalidate();
}

// Wraps an angle into the half-open range from median - half up to, but not including, median +
// half. With median 0 a full dial turns 270 into -90. A symmetric dial without altitude draws its
// hand both ways through the centre, so half a turn looks the same and the range is 180 wide: 100
// becomes -80.
double UI_AngleAltitudePicker::Normalize(double angle) const {
    const double half = mSymmetric && !mHasAltitude ? 90.0 : 180.0, turn = 2 * half;
    if (!std::isfinite(angle)) return angle; // no number of turns brings it into the range
    // The whole turns of the angle and of the median come off at once (fmod is exact), so
    // that an angle of any size takes a step or two; what is left steps as before.
    const double median = mRangeMedian;
    // Worked through with median 450 and turn 360: medianTurns is 360 and centre 90. An angle of
    // 800 leaves 80, which already lies between -90 and 270, and adding medianTurns back gives
    // 440, the same direction within the median's range.
    const double medianTurns = median - std::fmod(median, turn);
    const double centre = median - medianTurns;
    angle = std::fmod(angle, turn);
    while (angle >= centre + half) angle -= turn;
    while (angle < centre - half) angle += turn;
    return angle + medianTurns;
}

// Turns a pointer position into an angle and an altitude, undoing step by step the mapping that
// UI_Draw uses. A change to the rotation, median or location terms in one of the two must be
// mirrored in the other, or the hand no longer points at the pointer.
void UI_AngleAltitudePicker::SetFromPoint(const PointT<float>& point, unsigned modifiers) {
    const RectT<float> bounds = UI_GetLocalRectF(true);
    const int w = odd(bounds.width), h = odd(bounds.height);
    // The extra half puts the zero on the middle pixel: with w 99, a pointer at x 49 gives dx 0.
    const float dx = point.x - static_cast<float>(w) / 2.0f + 0.5f;
    const float dy = point.y - static_cast<float>(h) / 2.0f + 0.5f;
    // View y grows downward, so dy is negated to make angles run counter-clockwise from the right,
    // between -180 and 180. Straight up is 90; with location 0, median 0 and a nonzero rotation
    // direction the steps below make that -90.
    const double screen = static_cast<double>(std::atan2(-dy, dx) * 180.0f) / std::numbers::pi;
    double angle = screen - 90.0 * mRangeMedianLocation;
    if (mRotationDirection == 0) angle = 360.0 - angle;
    angle -= 180.0 - mRangeMedian;
    // Rounds to the nearest multiple of the step, halves upward. With a step of 15, 37 gives 30
    // and 38 gives 45. This comes before Normalize, so that the snapped value is wrapped into the
    // range too.
    if (modifiers == kShiftOnly) angle = std::floor((mSnapStep * 0.5 + angle) / mSnapStep) * mSnapStep;
    if (store(mAngle, Normalize(angle))) UI_Invalidate();
    const float distance = std::sqrt(dx * dx + dy * dy);
    const float rim = radius_of(w) - 1.0f;
    // The altitude is 90 at the centre, 45 halfway and 0 at the rim. The min holds it at 0 when a
    // drag leaves the dial.
    const double altitude = static_cast<double>((1.0f - std::min(distance / rim, 1.0f)) * 90.0f);
    if (store(mAltitude, altitude)) UI_Invalidate();
}

// Moves the angle by delta degrees, or by delta snap steps when Shift alone is held, then wraps
// the result into the range.
void UI_AngleAltitudePicker::Wheel(int delta, unsigned modifiers) {
    double angle = mAngle + delta;
    if (modifiers == kShiftOnly) {
        const double step = mSnapStep;
        const double x = mAngle / step;
        // An angle between two multiples first goes to the next one in the wheel's direction, and
        // that counts as one step. With step 15 and angle 20, delta 1 gives 30, delta 2 gives 45
        // and delta -1 gives 15; from 30 exactly, delta 1 gives 45.
        angle = delta > 0 ? (std::floor(x) + 1) * step + (delta - 1) * step : (std::ceil(x) - 1) * step + (delta + 1) * step;
    }
    if (store(mAngle, Normalize(angle))) UI_Invalidate();
}

bool UI_AngleAltitudePicker::UI_DoMouseEvent(const qelui::ui::MouseEvent& event) {
    if (IsDisabled()) return false;
    SendHover(event.GetAction());
    if (event.IsAction(qelui::ui::MouseEvent::kPress) && event.IsButton(qelui::ui::MouseEvent::kPrimary)) {
        // Read before SetFromPoint overwrites them, because the capture needs the values from
        // before the press in order to undo a cancelled drag.
        const double angle = mAngle, altitude = mAltitude;
        UI_GainKeyboardFocus(qelui::ui::kFocusPointer);
        SetFromPoint(event.GetPosition(), event.GetModKey());
        // Without a manager or a use count no capture starts, yet the press has already set the
        // dial and still counts as handled.
        if (qelui::ui::UI_NodeManager* manager = qelui::ui::UI_NodeManager::Get(false); manager && GetUseCount() > 0)
            manager->BeginInputCapture(std::make_shared<AngleAltitudePickerCapture>(this, event, angle, altitude));
        return true;
    }
    if (event.IsAction(qelui::ui::MouseEvent::kWheel) && event.GetWheelDelta() != 0) {
        Wheel(qelmorrinvesp::TruncateToInt(event.GetWheelDelta()), event.GetModKey());
        ContinueInteractiveChange(event.GetModKey());
        return true;
    }
    return false;
}

void UI_AngleAltitudePicker::UI_Draw(glyphon::Glyphon* surface) const {
    if (!surface) return;
    surface->Save();
    const qelui::ui::Theme& theme = UI_GetCurrentTheme();
    glyphon::ColorRGBA rim, top, bottom;
    const auto set = UI_GetCurrentSkinSet();
    // A skin in the current set supplies all three colours; otherwise each is looked up through
    // the change map for this control.
    if (const auto* skin = set ? set->GetSkinInstance<UI_AngleAltitudePicker>() : nullptr) {
        rim = skin->GetRimColor(theme);
        top = skin->GetTopColor(theme);
        bottom = skin->GetBottomColor(theme);
    } else {
        rim = qelui::ui::GetColor(qelui::controls::UI_GetColorFromChangeMap(this, kRimColor));
        top = qelui::ui::GetColor(qelui::controls::UI_GetColorFromChangeMap(this, kTopColor));
        bottom = qelui::ui::GetColor(qelui::controls::UI_GetColorFromChangeMap(this, kBottomColor));
    }
    const glyphon::Pen rimPen{rim, 1.0f};
    const glyphon::Pen whitePen{{255, 255, 255, 255}, 1.0f};
    const glyphon::Brush brush{top};

    const RectT<float> bounds = UI_GetLocalRectF(false);
    const int w = odd(bounds.width), h = odd(bounds.height);
    const PointT<float> c{static_cast<float>(w) / 2.0f, static_cast<float>(h) / 2.0f};
    const float r = radius_of(w);
    // With an altitude the marker's reach is one unit short of the rim, the same r - 1 that
    // SetFromPoint divides by.
    const float length = mHasAltitude ? r - 1.0f : r;
    // SetFromPoint's steps in reverse order: the median offset, the mirroring for direction 0,
    // then the location's quarter turns and the change to radians.
    double screen = (180.0 - mRangeMedian) + mAngle;
    if (mRotationDirection == 0) screen = 360.0 - screen;
    screen = (screen + 90.0 * mRangeMedianLocation) * std::numbers::pi / 180.0;
    const float dx = static_cast<float>(std::cos(screen) * length);
    const float dy = static_cast<float>(-std::sin(screen) * length);

    surface->SetMode(kModeDial);
    glyphon::Path dial;
    dial.AddArc(c, r, 0, 360);
    surface->StrokePath(dial, rimPen);
    surface->FillPath(dial, brush);
    // The clip is confined to this Save and Restore pair, so the centre mark and the indicator
    // drawn later are not cut by it.
    surface->Save();
    glyphon::Path inner;
    inner.AddArc(c, r - 2, 0, 360);
    surface->ClipPath(inner);
    surface->FillPath(inner, glyphon::LinearShader{{c.x, c.y - r}, {c.x, c.y + r}, top, bottom});
    surface->Restore();
    surface->FillRect({c.x - 1.5f, c.y - 1.5f, 3, 3}, rim);
    surface->SetMode(kModeIndicator);
    if (mHasAltitude) {
        // The inverse of the altitude in SetFromPoint: 90 puts the marker on the centre, 45
        // halfway out and 0 at full length.
        const float t = static_cast<float>(1.0 - mAltitude / 90.0);
        const PointT<float> m{c.x + t * dx, c.y + t * dy};
        // The arms of the cross scale with the dial: a radius of 43.3125 gives 5 units each way.
        const float k = std::round(r / 9.0f);
        glyphon::Path cross;
        cross.AddLine({m.x - k, m.y}, {m.x + k, m.y});
        cross.AddLine({m.x, m.y - k}, {m.x, m.y + k});
        surface->StrokePath(cross, rimPen);
        glyphon::Path marker;
        marker.AddRect({m.x - 1, m.y - 1, 2, 2});
        surface->StrokePath(marker, whitePen);
    } else {
        glyphon::Path hand;
        hand.MoveTo({c.x + dx, c.y + dy});
        hand.LineTo(mSymmetric ? PointT<float>{c.x - dx, c.y - dy} : c);
        surface->StrokePath(hand, rimPen);
    }
    surface->Restore();
}

AngleAltitudePickerCapture::AngleAltitudePickerCapture(qelui::ui::UI_Node* node, const qelui::ui::MouseEvent& event,
                                                       double angle, double altitude)
    : InputCapture(node, event), mAngle(angle), mAltitude(altitude) {}

AngleAltitudePickerCapture::~AngleAltitudePickerCapture() = default;

UI_AngleAltitudePicker* AngleAltitudePickerCapture::GetAngleAltitudePicker() const {
    // A null node or one of another type fails the cast and goes to ThrowInvalidTypeConversion.
    // The capture's handlers call this inside RunReportingErrors for that reason.
    auto* picker = dynamic_cast<UI_AngleAltitudePicker*>(GetNode());
    if (!picker) skeleton::ThrowInvalidTypeConversion();
    return picker;
}

void AngleAltitudePickerCapture::CaptureStarted() {
    RunReportingErrors([this] { GetAngleAltitudePicker()->BeginInteractiveChange(); });
}

// Each handled branch sets the flag as its last step; other actions, a release included, leave it
// false.
bool AngleAltitudePickerCapture::DoMouseEvent(const qelui::ui::MouseEvent& event) {
    bool handled = false;
    RunReportingErrors([&] {
        UI_AngleAltitudePicker* picker = GetAngleAltitudePicker();
        if (event.IsAction(qelui::ui::MouseEvent::kMove)) {
            picker->SetFromPoint(event.GetPosition(), event.GetModKey());
            picker->ContinueInteractiveChange(event.GetModKey());
            handled = true;
        } else if (event.IsAction(qelui::ui::MouseEvent::kWheel) && event.GetWheelDelta() != 0) {
            picker->Wheel(qelmorrinvesp::TruncateToInt(event.GetWheelDelta()), event.GetModKey());
            handled = true;
        }
    });
    return handled;
}

void AngleAltitudePickerCapture::CaptureEnded() {
    RunReportingErrors([this] {
        UI_AngleAltitudePicker* picker = GetAngleAltitudePicker();
        if (!HasBeenCancelled()) {
            picker->FinishInteractiveChange();
            picker->FinishedUserChange();
            return;
        }
        // The cells the drag wrote take back the values from before the press.
        picker->SetAngle(mAngle);
        picker->SetAltitude(mAltitude);
        // Sent after both setters, so that the restored pair is in place when the change is
        // continued, and before the cancel closes the interaction.
        picker->ContinueInteractiveChange(0);
        picker->CancelInteractiveChange();
    });
}

} // namespace qelmorrinvesp::controls
