// The construction steps and the change rule that every adapter shares.

#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>

#include <qelmorrinvesp/UI_LayoutConversions.h>
#include <qelmorrinvesp/UI_QELVespRoot.h>
#include <qelmorrinvesp/UI_Vesp.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>
#include <qelmorrinvesp/adaptors/UI_VespFlyoutSubViewAdapter.h>

#include <qelcore/filesupport/Files.h>

#include <brantel/poly.hpp>

#include <qelcore/config/Error.h>
#include <qelcore/string/Conversions.h>
#include <qelui/controls/UI_HotText.h>
#include <qelui/controls/UI_InteractiveControlView.h>
#include <qelui/controls/UI_TextEdit.h>
#include <qelui/ui/Theme.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <iomanip>
#include <stdexcept>
#include <iostream>
#include <memory>
#include <sstream>

namespace qelmorrinvesp {

// Holds the steps that adapters share, from building a control to keeping it in step with its
// cell. A constructor makes its control and hands it to one of the Finish functions, which show,
// register and scale it. The Read and In functions turn numbers from the layout into bounded
// integers, and the Measure, Place and Frame functions serve the two layout passes. Cell values
// reach a control through ConnectCellView and leave it through ConnectModelController. Both tie
// their connections to the view holder's assemblage, and the forms that take an owner check its
// liveness token before calling back.
void RunReportingErrors(const std::function<void()>& callback) {
    try {
        // With an error manager the callback runs inside it, otherwise directly. The catches
        // enclose both ways, so an exception from either ends as a line on the error stream and
        // doesn't reach the caller.
        if (qelcore::config::ErrorManager* manager = qelcore::config::ErrorManager::Get()) {
            manager->RunReportingErrors([&callback] {
                callback();
                return 0;
            });
        } else {
            callback();
        }
    } catch (const std::exception& error) {
        std::cerr << "Exception: " << error.what() << std::endl;
    } catch (...) {
        std::cerr << "Exception: unknown" << std::endl;
    }
}

brantel::layout_attributes_t MakeControlAdapterLayoutAttributes() { return brantel::layout_attributes_t(); }

namespace skeleton {

qelui::glyphon::FontP MakeUIFont(const qelui::glyphon::SupplierInterface* supplier, const std::wstring& style,
                                 float size) {
    return qelui::glyphon::FontP::New(supplier, qelui::glyphon::ValidateFontName(qelui::ui::GetFontName(0)),
                                      style.empty() ? std::string() : qelcore::string::UTF16to8(style), size);
}

// One more than the rounded text height: an ascent of 11 and a descent of 3 give 15.
int LineHeight(const qelui::glyphon::Font& font) { return RoundUpToInt(font.GetAscent() + font.GetDescent()) + 1; }

// An empty tip leaves the control as it is. The text is localised on a copy because the adapter is
// const here.
void ApplyToolTip(const UI_VespNodeAdapterBase& adapter, qelui::controls::UI_ControlView& control, int width) {
    if (adapter.mToolTip.empty()) return;
    std::wstring tip = adapter.mToolTip;
    LocalizeString(tip);
    control.UI_SetToolTip(tip, width);
}

void ApplyHover(UI_VespNodeAdapterBase& adapter, qelui::controls::UI_ControlView& control) {
    if (!adapter.mHoverValue.is<brantel::empty_t>())
        control.NotifyHover(MakeMessageHandler(&UI_VespNodeAdapterBase::SetHover, &adapter));
}

void ApplyToolTipAndHover(UI_VespNodeAdapterBase& adapter, qelui::controls::UI_ControlView& control, int width) {
    ApplyToolTip(adapter, control, width);
    ApplyHover(adapter, control);
}

// Replaces mDynamicName with the text left after the mnemonic is taken out. Call it before
// anything reads the name as a label, as FinishControlConstruction does when there is no label
// string.
void ProcessName(UI_VespNodeAdapterBase& adapter, qelui::controls::UI_ControlView& control) {
    std::wstring processed;
    control.UI_ProcessStringAndSetMnemonic(adapter.mDynamicName, processed);
    adapter.mDynamicName = processed;
}

void ApplyNodeID(const UI_VespNodeAdapterBase& adapter, qelui::ui::UI_Node& node) {
    node.UI_SetNodeID(qelcore::string::UTF16to8(adapter.mIdentifier));
}

void RegisterControl(const UI_VespNodeAdapterBase& adapter, const FactoryToken& token,
                     const boost::intrusive_ptr<qelui::ui::UI_Node>& control) {
    token.mViewHolder.InsertControl(adapter.GetIdentifier(), control);
}

void ApplyIdentity(const UI_VespNodeAdapterBase& adapter, qelui::controls::UI_ControlView& control) {
    control.SetWantsKeyboardFocus(adapter.mWantsFocus);
    ApplyNodeID(adapter, control);
}

// Reads a nested layout from a named resource and parses it with the caller's token. Null means
// there is nothing to nest: either the source name or the resource's text is empty. A name with a
// folder in it throws instead, before any resource is looked up.
UI_QELVespRoot* ParseNestedLayout(const char* keyword, const std::string& source, const UI_VespNodeAdapterBase& adapter,
                                  const FactoryToken& token) {
    if (source.empty()) return nullptr;
    if (!IsPlainResourceName(source))
        throw std::runtime_error(std::string(keyword) +
                                 ": \"vesp_source\" must be a plain resource name, without a folder or \"..\": '" +
                                 source + "'");
    const qelcore::filesupport::Dir* folder = token.mViewHolder.GetResourceFolder();
    // A view holder without a resource folder passes a default Dir, so the adapter's resource
    // provider is still asked.
    const brantel::string_t text =
        ProvisionResource(source, adapter.mResourceProvider, folder ? *folder : qelcore::filesupport::Dir());
    if (text.empty()) return nullptr;
    std::stringstream stream(text.to_std_string(), std::ios_base::in | std::ios_base::out);
    UI_Vesp facade(adapter.mDrawSupplier, static_cast<qelui::ui::UI_Node*>(nullptr));
    return facade.ParseSubviewVespScript(stream, token);
}

std::wstring LocalizedWide(const std::string& text) {
    std::wstring wide = qelcore::string::UTF8to16(text);
    LocalizeString(wide);
    return wide;
}

// An unscaled element, with both factors exactly 1, keeps the matrix it has.
void ApplyScale(const UI_VespNodeAdapterBase& adapter, qelui::ui::UI_Node& node) {
    if (adapter.mScaleX != 1.0f || adapter.mScaleY != 1.0f)
        node.UI_SetMatrix(qelcore::geom::ScaleMatrixT<float>(0, 0, adapter.mScaleX, adapter.mScaleY));
}

// For controls with a separate label in front: the label is created before the control joins the
// parent. With an empty label string this is the same as FinishUnlabelledConstruction.
void FinishConstruction(UI_VespNodeAdapterBase& adapter, const boost::intrusive_ptr<qelui::ui::UI_Node>& control,
                        const WidgetNode& parent, const FactoryToken& token) {
    if (!adapter.mLabelString.empty()) adapter.CreateLocalizedLabel(parent, token, adapter.mLabelString);
    FinishUnlabelledConstruction(adapter, control, parent, token);
}

void FinishUnlabelledConstruction(UI_VespNodeAdapterBase& adapter,
                                  const boost::intrusive_ptr<qelui::ui::UI_Node>& control, const WidgetNode& parent,
                                  const FactoryToken& token) {
    control->UI_Show(true);
    if (adapter.mSetDefaultFocus) token.mViewHolder.SetFocusedNode(control);
    adapter.AddToParent(parent, control, token);
    RegisterControl(adapter, token, control);
    ApplyScale(adapter, *control);
}

// For controls whose label is set up together with them. It doesn't call AddToParent; the parent
// goes to AdapterLabelInit along with the control. The label string wins, and the element's name
// stands in when that is empty.
void FinishControlConstruction(UI_VespNodeAdapterBase& adapter,
                               const boost::intrusive_ptr<qelui::controls::UI_ControlView>& control,
                               const WidgetNode& parent, const FactoryToken& token) {
    control->UI_Show(true);
    if (adapter.mSetDefaultFocus) token.mViewHolder.SetFocusedNode(control);
    RegisterControl(adapter, token, control);
    ApplyScale(adapter, *control);
    std::wstring label = adapter.mLabelString.empty() ? adapter.mDynamicName : adapter.mLabelString;
    AdapterLabelInit(adapter, parent, token, label, control);
}

// For containers: no label is made and mSetDefaultFocus isn't consulted. The frame starts at the
// origin with the adapter's width and height, until a layout places it.
void FinishContainerConstruction(UI_VespNodeAdapterBase& adapter,
                                 const boost::intrusive_ptr<qelui::controls::UI_ControlView>& control,
                                 const WidgetNode& parent, const FactoryToken& token) {
    adapter.AddToParent(parent, control, token);
    control->UI_SetLocalRectF({0, 0, static_cast<float>(adapter.mWidth), static_cast<float>(adapter.mHeight)});
    ApplyNodeID(adapter, *control);
    ApplyToolTipAndHover(adapter, *control);
    control->UI_Show(true);
    RegisterControl(adapter, token, control);
    ApplyScale(adapter, *control);
}

// Takes no parent and doesn't add the control to one, so the caller has to do that itself.
void FinishTwoStateConstruction(UI_VespNodeAdapterBase& adapter,
                                const boost::intrusive_ptr<qelui::controls::UI_ControlView>& control,
                                const FactoryToken& token) {
    ApplyNodeID(adapter, *control);
    ApplyToolTipAndHover(adapter, *control);
    control->UI_Show(true);
    RegisterControl(adapter, token, control);
    ApplyScale(adapter, *control);
}

void FrameToImage(qelui::controls::UI_PictureButton& button) {
    const qelcore::geom::RectT<int> image = button.GetImageRect();
    button.UI_SetLocalRectF({static_cast<float>(image.left), static_cast<float>(image.top),
                             static_cast<float>(image.width), static_cast<float>(image.height)});
}

// The size comes from the image and not from the button's present frame, so measuring gives the
// same answer whatever the last layout did. The baselines are worked out from the same rectangle.
void MeasureImageRect(UI_VespNodeAdapterBase& adapter, brantel::extents_t& extents,
                      const qelui::controls::UI_PictureButton& button) {
    const qelcore::geom::RectT<int> image = button.GetImageRect();
    const qelcore::geom::RectT<float> r{static_cast<float>(image.left), static_cast<float>(image.top),
                                        static_cast<float>(image.width), static_cast<float>(image.height)};
    SetMeasuredLengths(extents, RoundUpToInt(r.width), RoundUpToInt(r.height));
    adapter.CalculateBaselines(
        extents, r, button.UI_GetCurrentTheme().GetFontSize(qelui::controls::UI_ControlView::DefaultTextSizeId()));
}

void ThrowNotAvailable(const brantel::name_t& keyword) {
    throw std::runtime_error(std::string(keyword.c_str()) +
                             " is a control name whose adapter is not available in this build; the control could "
                             "not be created. ");
}

// Reads a character count and clamps it quietly: -3 gives 0, 12.7 gives 12, and 250 gives
// kMaximumCharacters. The value passed in stands when the key is absent. The limit is tested on
// the double, before the cast, because casting a double that an int can't hold is undefined.
std::int32_t ReadCharacters(const brantel::dictionary_t& parameters, const char* key, std::int32_t value) {
    double count = value;
    brantel::get_value(parameters, brantel::static_name_t(key), count);
    if (!(count > 0)) return 0; // negative, or not a number at all
    return count >= kMaximumCharacters ? kMaximumCharacters : static_cast<std::int32_t>(count); // 0 < count < 100
}

// Reads a count that must not be cut down silently: where ReadCharacters clamps, this throws with
// the keyword, the key and the limit in the message. With a maximum of 50, 0.9 gives 0, 50.9 gives
// 50 and 51 throws.
std::int32_t ReadCount(const brantel::dictionary_t& parameters, const char* keyword, const char* key,
                       std::int32_t value, std::int32_t maximum, const char* what) {
    double count = value;
    brantel::get_value(parameters, brantel::static_name_t(key), count);
    if (!(count >= 1)) return 0; // negative, below one, or not a number at all
    // Truncated before the comparison, so a fraction above the maximum passes and the message
    // names a whole number.
    count = std::trunc(count);
    if (count > maximum) {
        std::ostringstream text;
        // The default of six digits would print 1000000 as 1e+06.
        text << keyword << ": \"" << key << "\" is " << std::setprecision(15) << count
             << ", more than the " << maximum << ' ' << what;
        throw std::runtime_error(text.str());
    }
    return static_cast<std::int32_t>(count); // 1..maximum
}

// The clamping form for a value already at hand. Written as a negated comparison so that NaN gives
// 0 as well.
std::int32_t CountIn(double value, std::int32_t maximum) {
    if (!(value >= 1)) return 0;
    return value >= maximum ? maximum : static_cast<std::int32_t>(value); // 1..maximum
}

// Turns a number into an index, or nothing when it points outside. For a size of 3, 2.9 gives 2,
// while 3, -0.5 and NaN give nothing; a size of 0 has no valid index. Both tests come before the
// cast, which is then in range.
std::optional<std::size_t> IndexIn(double value, std::size_t size) {
    if (!(value >= 0) || !(value < static_cast<double>(size))) return std::nullopt;
    return static_cast<std::size_t>(value); // 0..size-1
}

// Wide enough for the given number of zeros plus 6, but not below the width asked for: zeros
// measuring 28 need 34, so a width of 30 becomes 34 and one of 40 stays. Zero digits means no
// digit limit and leaves the width alone. The count must not be negative, as it becomes a string
// length.
std::int32_t NumberFieldWidth(const qelui::controls::UI_TextEdit& field, std::int32_t digits, std::int32_t width) {
    if (digits == 0) return width;
    const double zeros = field.GetFont().GetTextWidth(std::wstring(static_cast<std::size_t>(digits), L'0'));
    return RoundUpToInt(std::max(zeros + 6, static_cast<double>(width)));
}

// The largest number with that many digits: 3 gives 999. Eleven digits already exceed a 32-bit
// integer, hence the double. Outside 1 to 11 there is no maximum.
std::optional<double> DigitsMaximum(std::int32_t digits) {
    if (digits < 1 || digits > 11) return std::nullopt;
    return std::pow(10.0, digits) - 1;
}

std::int32_t ThemeLabelSpacing(const UI_VespNodeAdapterBase& adapter) {
    brantel::layout_attributes_t attributes;
    unsigned int spacing = 0;
    adapter.GetLayoutThemeAndSpacingValues(attributes, spacing, brantel::name_t(""));
    return static_cast<std::int32_t>(spacing); // the theme table's spacings, all small
}

// The adapter's own label comes first; "postLabel" is read when that is empty.
std::wstring HotTextLabel(const UI_VespNodeAdapterBase& adapter, const brantel::dictionary_t& parameters) {
    std::wstring text = adapter.mLabelString;
    if (text.empty()) text = qelcore::string::UTF8to16(ReadParameter<std::string>(parameters, "postLabel", ""));
    LocalizeString(text);
    return text;
}

// Skips the control when the text is the one shown last. The caller keeps `last` with the control:
// if it starts empty, an empty first text is not sent.
void ShowHotText(qelui::controls::UI_HotText& control, std::string& last, const std::string& text) {
    if (text == last) return;
    last = text;
    control.SetText(qelcore::string::UTF8to16(text), true);
}

// Fills in the dimensions the element left at zero, each on its own: a width of 80 with a height
// of 0 keeps the 80 and takes the skin's height.
void ApplyHotTextDefaultSize(UI_VespNodeAdapterBase& adapter, const qelui::controls::UI_HotText& control) {
    qelcore::geom::PointT<float> size(21, 21);
    control.GetSkinDefaultSize(size);
    if (adapter.mWidth == 0) adapter.mWidth = TruncateToInt(size.x);
    if (adapter.mHeight == 0) adapter.mHeight = TruncateToInt(size.y);
}

void AddLeftEdgeGuide(brantel::extents_t& extents) { extents.horizontal().guide_set_m.push_back(0); }

// Counts the whole units the frame touches, so a fractional position matters: left 0.5 and width
// 10 reach from 0 to 11 and need 11, where the width alone would say 10. The extents can grow here
// but never shrink.
void GrowExtentsToFrame(brantel::extents_t& extents, const qelui::ui::UI_Node& node) {
    const qelcore::geom::RectT<float> r = node.UI_GetLocalRectF(false);
    const int width = TruncateToInt(std::ceil(r.left + r.width) - std::floor(r.left));
    const int height = TruncateToInt(std::ceil(r.top + r.height) - std::floor(r.top));
    extents.horizontal().length_m = std::max(extents.horizontal().length_m, width);
    extents.vertical().length_m = std::max(extents.vertical().length_m, height);
}

void ThrowInvalidTypeConversion() {
    qelcore::config::ThrowError(1, "$$$/qelcore/utility/Error/InvalidTypeConversion=Invalid type conversion.", 105, 21,
                                true);
}

// An increment in a number field is a commit whatever its change message says, since no separate
// finish need follow. Other changes commit when they carry kInteractiveFinish; a message of
// another type doesn't.
bool IsCommit(const qelui::ui::Message& message) {
    if (auto* number = dynamic_cast<const qelui::controls::UI_InteractiveNumberEditControlChangedMessage*>(&message))
        if (number->IsIncrement()) return true;
    if (auto* change = dynamic_cast<const qelui::controls::UI_InteractiveControlChangedMessage*>(&message))
        return change->GetChangeMessage() == qelui::controls::kInteractiveFinish;
    return false;
}

// Handles one change of an edited field, either a keystroke or the end of the edit. Writing the
// value can lead straight back into Show on this object, because the cell may display its new
// value during the write. The flags set here tell Show which of the two is going on. `last` is the
// caller's record of the value in the field, shared with Show.
void FieldEdit::Change(const qelui::ui::Message& message, double typed, double& last,
                       const std::function<void(double)>& write, const std::function<void()>& show) {
    auto* change = dynamic_cast<const qelui::controls::UI_InteractiveControlChangedMessage*>(&message);
    if (!change) return;
    const int kind = change->GetChangeMessage();
    const bool keystroke = kind == qelui::controls::kInteractiveContinue;
    if (!keystroke && kind != qelui::controls::kInteractiveFinish) return;
    // Text that isn't a number yet is left alone while typing goes on. At the end of the edit it
    // passes on, so that the field can be put right by show.
    if (keystroke && std::isnan(typed)) return;
    // The flags say what a display during the write answers; they are put back however it ends.
    struct during_t {
        bool& flag;
        // The value to go back to, not simply false: a Change nested in the write must leave the
        // outer one's flags standing.
        const bool before;
        ~during_t() { flag = before; }
    } answering{mAnswering, mAnswering}, ending{mEnding, mEnding};
    mAnswering = keystroke;
    mEnding = !keystroke;
    // Cleared before the write, so that it records a display made during this write and not an
    // earlier one.
    mShownAtEnd = false;
    if (TakeShownField(typed, last)) write(typed);
    // After the end of an edit the field must show the cell's value and not the raw text typed. If
    // the write didn't run, or ran without a display, nothing has done that yet, so show does.
    if (!keystroke && !mShownAtEnd) show();
}

// Tells the caller whether to put the value into the field. During a keystroke the answer is no,
// or the text would be replaced under the user's cursor. TakeShownField stands first in the test
// so that it is called with `last` even then. A display accepted at the end of an edit is noted,
// which spares Change its own call to show.
bool FieldEdit::Show(double value, double& last) {
    if (!TakeShownField(value, last) || mAnswering) return false;
    if (mEnding) mShownAtEnd = true;
    return true;
}

// Lets a parameter be either a cell or a constant. A name is taken as a cell, whose values go to
// member; another type is a constant and goes once to immediate, or is dropped if there is none. A
// missing key connects nothing. No liveness token is checked on this path, so member must stay
// callable for as long as the connection lasts.
void ConnectMemberView(const brantel::dictionary_t& parameters, brantel::name_t key, const FactoryToken& token,
                       const std::function<void(const brantel::any_regular_t&)>& member,
                       const std::function<void(const brantel::any_regular_t&)>& immediate) {
    const auto found = parameters.find(key);
    if (found == parameters.end()) return;
    const brantel::any_regular_t& value = found->second;
    if (value.type_info() == brantel::type_info<brantel::name_t>()) {
        const brantel::name_t cell = value.cast<brantel::name_t>();
        ConnectCellView(BindingSheet(token, cell), cell, token, member);
    } else if (immediate) {
        immediate(value);
    }
}

// Needs both bounds: with one missing there is no range at all, not half of one. The value must
// hold a dictionary, which ConnectRange checks for constants.
std::optional<std::pair<double, double>> ReadValueRange(const brantel::any_regular_t& value, const char* function) {
    static const brantel::static_name_t key_min_value("min_value");
    static const brantel::static_name_t key_max_value("max_value");
    const brantel::dictionary_t& bounds = value.cast<brantel::dictionary_t>();
    double minimum = 0, maximum = 0;
    if (!brantel::get_value(bounds, key_min_value, minimum) || !brantel::get_value(bounds, key_max_value, maximum))
        return std::nullopt;
    // Negated so that a NaN bound is reported too. The report doesn't end the function: the pair
    // is returned as read.
    if (!(minimum <= maximum)) detail::ReportAssertion(function, __FILE__, __LINE__, "min_value <= max_value");
    return std::make_pair(minimum, maximum);
}

// A range given in place is used if it is a dictionary. Capturing member by reference is enough,
// because ConnectMemberView calls this lambda before it returns and doesn't keep it.
void ConnectRange(const brantel::dictionary_t& parameters, brantel::name_t key, const FactoryToken& token,
                  const std::function<void(const brantel::any_regular_t&)>& member) {
    ConnectMemberView(parameters, key, token, member, [&member](const brantel::any_regular_t& value) {
        if (value.type_info() == brantel::type_info<brantel::dictionary_t>()) member(value);
    });
}

float ThemeTextSize(const qelui::controls::UI_ControlView& control) {
    return control.UI_GetCurrentTheme().GetFontSize(qelui::controls::UI_ControlView::DefaultTextSizeId());
}

// Measures the dial as a square on its shorter side, then lets the dial adjust the horizontal
// length. The minimum sizes widen the frame but not the extents: a frame of 60 by 40 gives a side
// of 40, and if the dial keeps that, minimums of 50 leave extents of 40 by 40 and a frame of 50 by
// 50. The baselines follow the enlarged frame.
void MeasureDial(UI_VespNodeAdapterBase& adapter, qelui::controls::UI_AnglePicker& dial, brantel::extents_t& extents,
                 int minWidth, int minHeight) {
    qelcore::geom::RectT<float> rect = dial.UI_GetLocalRectF(false);
    const int side = std::min(RoundUpToInt(rect.width), RoundUpToInt(rect.height));
    int horizontal = side;
    dial.Measure(horizontal);
    SetMeasuredLengths(extents, horizontal, side);
    rect.width = static_cast<float>(std::max(horizontal, minWidth));
    rect.height = static_cast<float>(std::max(side, minHeight));
    dial.UI_SetLocalRectF(rect);
    adapter.CalculateBaselines(extents, rect, ThemeTextSize(dial));
}

void MeasureLocalRect(UI_VespNodeAdapterBase& adapter, const qelui::ui::UI_Node& control, brantel::extents_t& extents,
                      float fontSize) {
    const qelcore::geom::RectT<float> rect = control.UI_GetLocalRectF(false);
    SetMeasuredLengths(extents, RoundUpToInt(rect.width), RoundUpToInt(rect.height));
    adapter.CalculateBaselines(extents, rect, fontSize);
}

// Places the control at its own size, to the right of its label, and ignores the lengths the
// layout offers. The first PlaceLabel yields the offset x that the label takes up; the label is
// then placed again, since centring it needs the control's height.
void PlaceBesideLabel(UI_VespNodeAdapterBase& adapter, qelui::ui::UI_Node& control, const brantel::place_data_t& place) {
    const int x = adapter.PlaceLabel(place);
    const qelcore::geom::RectT<float> rect = control.UI_GetLocalRectF(false);
    // The control's frame may come from a "width" or "height" as large as an int holds.
    const int width = TruncateToInt(rect.width);
    const int height = TruncateToInt(rect.height);
    if (adapter.mLabel) {
        // The label centred on the control.
        brantel::place_data_t labelPlace = place;
        // Saturating, because the width can already be near the largest int and the label's offset
        // would overflow it.
        labelPlace.horizontal().length_m = SaturatingAdd(width, x);
        labelPlace.vertical().length_m = height;
        const int guide = place.vertical().guide_set_m.empty() ? 0 : place.vertical().guide_set_m.front();
        // The first part centres the label, the second takes off the distance between the layout's
        // guide and the label's baseline. With heights of 30 and 14, a guide of 12 and a baseline
        // of 10, that is 8 - 2, so the position moves by 6.
        labelPlace.vertical().position_m +=
            (height / 2 - adapter.mLabelHeight / 2) - (guide - adapter.mLabelBaseline);
        adapter.PlaceLabel(labelPlace);
    }
    // Starts again from the original place, so the label's centring doesn't shift the control.
    brantel::place_data_t framed = place;
    framed.horizontal().length_m = width;
    framed.vertical().length_m = height;
    framed.horizontal().position_m += x;
    control.DoPlace(Convert(framed));
}

// The stretching counterpart of PlaceBesideLabel: the control fills what the label leaves of the
// place. Negative positions count as 0. A position of -4, a length of 200 and an offset of 60 give
// a left edge of 60 and a width of 140.
void FrameBesideLabel(UI_VespNodeAdapterBase& adapter, qelui::ui::UI_Node& control, const brantel::place_data_t& place) {
    const int x = adapter.PlaceLabel(place);
    const int left = std::max(place.horizontal().position_m, 0) + x;
    const int top = std::max(place.vertical().position_m, 0);
    control.UI_SetLocalRectF({static_cast<float>(left), static_cast<float>(top),
                              static_cast<float>(place.horizontal().length_m - x),
                              static_cast<float>(place.vertical().length_m)});
}

// The form for views that call into an adapter. The connection belongs to the view holder's
// assemblage and may outlast the owner, so a value that arrives after the owner is gone is
// dropped. The token is held weakly and doesn't prolong the owner's life.
void ConnectCellView(const UI_VespNodeAdapterBase& owner, const FactoryToken& token, brantel::sheet_t& sheet,
                     brantel::name_t cell, const std::function<void(const brantel::any_regular_t&)>& member) {
    const std::weak_ptr<const void> alive = owner.GetLivenessToken();
    ConnectCellView(sheet, cell, token, [alive, member](const brantel::any_regular_t& value) {
        if (!alive.expired()) member(value);
    });
}

// Joins a control to its cell in two ways: the sheet's enabled state goes to enable, and values
// from the control are written by the function handed to monitor. The edit dictionary is read
// during the call and needn't outlive it, but the sheet and the root behaviour are kept as plain
// pointers and must outlive the control's callbacks.
void ConnectModelController(const UI_VespNodeAdapterBase& owner, const FactoryToken& token, brantel::name_t cell,
                            const std::function<void(const std::function<void(const brantel::any_regular_t&)>&)>& monitor,
                            const std::function<void(bool)>& enable, const brantel::dictionary_t* edit) {
    brantel::sheet_t* sheet = token.mMorrinSheet.get();
    const std::vector<brantel::name_t> touch = edit ? brantel::get_touch_set(*edit) : std::vector<brantel::name_t>();
    const std::weak_ptr<const void> alive = owner.GetLivenessToken();
    // The assemblage takes the connection and so ends the monitoring when it is cleaned up.
    brantel::assemblage_cleanup_connection(token.mViewHolder.GetAssemblage(),
                                           sheet->monitor_enabled(cell, touch.begin(), touch.end(), [alive, enable](bool on) {
                                               if (!alive.expired()) enable(on);
                                           }));
    // Without an edit dictionary there is no touch set, and a value goes straight to its cell.
    if (!edit) {
        monitor([sheet, cell](const brantel::any_regular_t& value) { SetCellAndUpdate(sheet, cell, value); });
        return;
    }
    brantel::behavior_t* root = &token.mViewHolder.GetRootBehavior();
    // With one, the write goes through TouchAndSetCell, which gets the touch set, the root
    // behaviour and the plain write as a callback. The captures are copies, as these locals are
    // gone when a value arrives.
    monitor([sheet, cell, touch, root](const brantel::any_regular_t& value) {
        TouchAndSetCell<brantel::any_regular_t>(
            *sheet, [sheet, cell](const brantel::any_regular_t& v) { SetCellAndUpdate(sheet, cell, v); }, value, touch,
            *root);
    });
}

// The form the others end in. attach_view is given a reference to the view, so the view is created
// on the heap and handed to the assemblage, where it lives on after this function returns.
void ConnectCellView(brantel::sheet_t& sheet, brantel::name_t cell, const FactoryToken& token,
                     const std::function<void(const brantel::any_regular_t&)>& member) {
    brantel::assemblage_t& cleanups = token.mViewHolder.GetAssemblage();
    auto* view =
        NewHolder<brantel::poly<brantel::view>>(cleanups, brantel::make_function_as_view<brantel::any_regular_t>(member));
    attach_view(cleanups, sheet, cell, *view);
}

} // namespace skeleton

} // namespace qelmorrinvesp
