/*
 * Makes a control that edits two numbers, an angle and a roundness, each with its own cell, setter
 * and enabled state. The angle is tied to its cell by the row near the end, the roundness by the
 * constructor. display and DisplayRoundness bring values in, and ChangeNotifier sends the user's
 * edits out. Both directions go by mAngle and mRoundness, so these must stay equal to what the
 * control shows. The size is settled at construction and does not depend on the control.
 */
#include <qelmorrinvesp/adaptors/UI_VespBrushShapeAdapter.h>

#include <qelmorrinvesp/UI_ControlFactoryBinding.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <qelui/ui/Theme.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace qelmorrinvesp {

namespace {

using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelui::controls::UI_BrushShape;

// A count of characters, not of pixels.
constexpr int kDefaultDiameter = 11;

// A number of the parameters truncated toward zero, else the default.
int whole_number(const dictionary_t& parameters, const char* key, int value) {
    double number = 0;
    // A width of 42.9 gives 42; an absent key or a value that is not a number gives `value`.
    return brantel::get_value(parameters, static_name_t(key), number) ? TruncateToInt(number) : value;
}

} // namespace

UI_VespBrushShapeAdapter::UI_VespBrushShapeAdapter(const name_t& keyword, const dictionary_t& parameters,
                                                   const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    // The default size: a run of zeros in the UI font (measured with the toolkit's own
    // supplier when the view has none), as many as a count of characters may be.
    const std::int32_t diameter = skeleton::ReadCharacters(parameters, "diameter", kDefaultDiameter);
    // One text width serves as both sides, so the default is a square: if eleven zeros measure
    // 66.4, it is 66 by 66. Without a font both members keep the values they had.
    if (const qelui::glyphon::FontP font = skeleton::MakeUIFont(MeasuringSupplier(), L"", qelui::ui::GetFontSize(0)))
        mWidth = mHeight = TruncateToInt(font->GetTextWidth(std::wstring(static_cast<std::size_t>(diameter), L'0')));
    // Each side can be replaced alone: a measured 66 and a "width" of 80 give 80 by 66.
    mWidth = whole_number(parameters, "width", mWidth);
    mHeight = whole_number(parameters, "height", mHeight);

    mBrushShape = skeleton::ObtainControl<UI_BrushShape>(
        keyword, parameters, parent, token, "qelmorrinvesp::UI_VespBrushShapeAdapter::UI_VespBrushShapeAdapter",
        "mBrushShape");
    mWidget = mBrushShape;
    mBrushShape->UI_SetLocalRectF({0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)});
    mBrushShape->SetWantsKeyboardFocus(mWantsFocus);
    // The control starts from the same two numbers that later values are compared with. If they
    // differed, a first cell value equal to the member would be taken as already shown.
    mBrushShape->SetAngle(mAngle);
    mBrushShape->SetRoundness(mRoundness);
    mBrushShape->Init();
    skeleton::ApplyIdentity(*this, *mBrushShape);
    mBrushShape->UI_Show(true);
    skeleton::ApplyToolTipAndHover(*this, *mBrushShape);
    bool border = false;
    // Without the key the control keeps its own border setting.
    if (brantel::get_value(parameters, static_name_t("show_border"), border)) mBrushShape->SetShowBorder(border);
    // Without a roundness cell the roundness is bound to nothing.
    const name_t roundness = skeleton::ReadParameter(parameters, "bind_roundness", name_t());
    if (!roundness.empty()) {
        skeleton::ConnectCellView(*this, token, *token.mMorrinSheet, roundness,
                                  [this](const any_regular_t& value) { DisplayRoundness(value.cast<double>()); });
        skeleton::ConnectModelController(
            *this, token, roundness,
            [this](const std::function<void(const any_regular_t&)>& setter) {
                // The setter is copied, since it is used long after this callback has ended. The
                // wrapper turns the plain number into the any_regular_t that the cell takes.
                MonitorRoundness([setter](const double& value) { setter(any_regular_t(value)); });
            },
            [this](bool enabled) { EnableRoundness(enabled); });
    }
    AddToParent(parent, mBrushShape, token);
    mBrushShape->NotifyWhenChangedInteractively(MakeMessageHandler(&UI_VespBrushShapeAdapter::ChangeNotifier, this));
    // Comes after AddToParent, so the control already has its place in the view when it is named
    // as the focus.
    if (mSetDefaultFocus) token.mViewHolder.SetFocusedNode(mBrushShape);
    skeleton::RegisterControl(*this, token, mBrushShape);
    skeleton::ApplyScale(*this, *mBrushShape);
}

UI_VespBrushShapeAdapter::~UI_VespBrushShapeAdapter() {
    mBrushShape.reset();
    mRoundnessSetter = nullptr;
    mAngleSetter = nullptr;
}

void UI_VespBrushShapeAdapter::display(const any_regular_t& value) {
    // TakeShown stores a differing number in mAngle before it returns, so the member already holds
    // the new angle when it is passed on. With 30 stored, a value of 30 changes nothing.
    if (skeleton::TakeShown(value.cast<double>(), mAngle)) mBrushShape->SetAngle(mAngle);
}

void UI_VespBrushShapeAdapter::DisplayRoundness(const double& roundness) {
    if (skeleton::TakeShown(roundness, mRoundness)) mBrushShape->SetRoundness(roundness);
}

// The angle cell and the roundness cell report their states separately. mEnabling keeps both, so
// neither report overwrites the other.
void UI_VespBrushShapeAdapter::enable(bool enabled) { mEnabling.SetFirst(enabled, *mBrushShape); }

void UI_VespBrushShapeAdapter::EnableRoundness(bool enabled) { mEnabling.SetSecond(enabled, *mBrushShape); }

void UI_VespBrushShapeAdapter::ChangeNotifier(qelui::controls::UI_InteractiveControlChangedMessage* message) {
    const boost::intrusive_ptr<UI_BrushShape> shape = skeleton::CheckedSender(
        *message, mBrushShape, "qelmorrinvesp::UI_VespBrushShapeAdapter::ChangeNotifier",
        "BrushShape.get() == mBrushShape.get()");
    // One message serves both numbers, so both are looked at each time, without a commit test. An
    // empty setter means that no cell is bound, and that number is passed over.
    if (mAngleSetter) skeleton::CommitNumber(shape->GetAngle(), mAngle, mAngleSetter);
    if (mRoundnessSetter) skeleton::CommitNumber(shape->GetRoundness(), mRoundness, mRoundnessSetter);
}

// Reports the size settled in the constructor, so a frame changed by place does not feed back into
// the next measure.
void UI_VespBrushShapeAdapter::measure(brantel::extents_t& extents) { SetMeasuredLengths(extents, mWidth, mHeight); }

void UI_VespBrushShapeAdapter::place(const brantel::place_data_t& place) {
    mBrushShape->UI_SetLocalRectF(GetTransformedRect(mBrushShape, place, false));
}

// Names the angle's cell alone; the roundness cell is connected in the constructor.
template <>
inline constexpr adapter_row_t adapter_row<UI_VespBrushShapeAdapter> = {
    .bind = "bind_angle", .reads_reverse = false, .common_init = false};

WidgetNode CreateBrushShapeAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                   const FactoryToken& token) {
    return CreateAdapter<UI_VespBrushShapeAdapter>(keyword, parameters, parent, token,
                                                   MakeControlAdapterLayoutAttributes());
}

} // namespace qelmorrinvesp
