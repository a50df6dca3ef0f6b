/*
 * Binds a mode switcher control to cells of two sheets: items and action sets to the model sheet;
 * letter case, preferred width, width shortage and collapsed state to the layout sheet. The
 * constructor takes most parameters either as a literal, applied once, or as a cell name, viewed
 * from then on. Where a state can also change in the control, a setter member writes it back from
 * the matching handler; a setter left empty means nothing is bound. The current value travels
 * separately, in through display and out through ValueChanged, with mLastValue stopping repeats.
 */
#include <qelmorrinvesp/adaptors/UI_VespModeSwitcherAdapter.h>

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/UI_ControlFactoryBinding.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/string.hpp>
#include <qelcore/string/Conversions.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace qelmorrinvesp {

namespace {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using controls::UI_ModeSwitcher;
using Writer = std::function<void(const any_regular_t&)>;

// Shared by ObtainControl and ReadArrayParameter, so failures in either are reported under the
// constructor's name.
constexpr const char* kConstructor = "qelmorrinvesp::UI_VespModeSwitcherAdapter::UI_VespModeSwitcherAdapter";

const static_name_t key_items("items");
const static_name_t key_actions("actions");
const static_name_t key_contextual_actions("contextual_actions");

// A localized text parameter ("" when absent or not a string).
std::wstring LocalizedText(const dictionary_t& parameters, const char* key) {
    // The cast leaves the text empty when the parameter is not a string. The conversion to wide
    // text comes first because LocalizeString works in place on the wide string.
    std::string text;
    if (const auto found = parameters.find(static_name_t(key)); found != parameters.end()) found->second.cast(text);
    std::wstring wide = qelcore::string::UTF8to16(text);
    LocalizeString(wide);
    return wide;
}

// The cell a parameter names, or the empty name.
name_t CellOf(const dictionary_t& parameters, static_name_t key) {
    // A literal such as true or 200.0 is not a name and gives the empty name here, which sends the
    // constructor to its literal branch.
    name_t cell;
    brantel::get_value(parameters, key, cell);
    return cell;
}

// The layout sheet when it has the cell as input and as output; null otherwise (nothing binds).
brantel::sheet_t* LayoutSheetWith(const FactoryToken& token, const name_t& cell) {
    brantel::sheet_t* sheet = token.mLayoutSheet.get();
    // The pointer is tested before HasInputAndOutput dereferences it. Both directions are required
    // because callers may view the cell as well as write it.
    return sheet && !cell.empty() && HasInputAndOutput(*sheet, cell) ? sheet : nullptr;
}

// A plain write of the cell and an update of its sheet (no touch cells, no root behaviour).
Writer CellWriter(brantel::sheet_t* sheet, const name_t& cell) {
    // The lambda holds a plain pointer to the sheet and its own copy of the name, so the sheet has
    // to outlive every setter built from this.
    return [sheet, cell](const any_regular_t& value) { SetCellAndUpdate(sheet, cell, value); };
}

// An array parameter: a literal goes to `apply`, a name is viewed in the model sheet (and
// written through `writer` when one is wanted); any other value is the assertion `message`.
void ReadArrayParameter(const UI_VespNodeAdapterBase& owner, const dictionary_t& parameters, static_name_t key,
                        const FactoryToken& token, const std::function<void(const array_t&)>& apply,
                        const char* message, std::function<void(const array_t&)>* writer = nullptr) {
    const auto found = parameters.find(key);
    if (found == parameters.end()) return;
    // A literal is applied once and the writer stays untouched. For "items" this leaves
    // mItemsSetter empty, so later changes to the items stay in the control.
    if (found->second.is<array_t>()) return apply(found->second.cast<array_t>());
    name_t cell;
    if (!found->second.cast(cell)) return detail::ReportAssertion(kConstructor, __FILE__, __LINE__, "false", message);
    brantel::sheet_t* sheet = token.mMorrinSheet.get();
    // The view copies apply, because the reference passed in ends with this call while the view
    // goes on receiving values.
    skeleton::ConnectCellView(owner, token, *sheet, cell,
                              [apply](const any_regular_t& value) { apply(value.cast<array_t>()); });
    // Only "items" passes a writer; the two action sets are read from their cells and never
    // written back.
    if (writer) {
        const Writer write = CellWriter(sheet, cell);
        *writer = [write](const array_t& items) { write(any_regular_t(items)); };
    }
}

} // namespace

UI_VespModeSwitcherAdapter::UI_VespModeSwitcherAdapter(const name_t& keyword, const dictionary_t& parameters,
                                                       const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    // Read before the control exists because the creating lambda hands it to the UI_ModeSwitcher
    // constructor.
    const bool userResize = skeleton::ReadParameter(parameters, "user_resize", true);
    mSwitcher = skeleton::ObtainControl<UI_ModeSwitcher>(
        keyword, parameters, parent, token, kConstructor, "mSwitcher",
        [userResize] { return boost::intrusive_ptr<UI_ModeSwitcher>(new UI_ModeSwitcher(userResize)); });
    mWidget = mSwitcher;
    skeleton::ApplyNodeID(*this, *mSwitcher);
    skeleton::ApplyToolTip(*this, *mSwitcher, 0);
    mSwitcher->SetResizeToolTip(LocalizedText(parameters, "alt_resize"), 0);
    mSwitcher->SetFlyoutToolTip(LocalizedText(parameters, "alt_flyout"), 0);
    mSwitcher->SetActionHandler(token.mActionHandler);
    AddToParent(parent, mSwitcher, token);
    skeleton::RegisterControl(*this, token, mSwitcher);

    // The view lambdas capture this plain pointer and hold no reference of their own; mSwitcher is
    // what keeps the control alive for them.
    UI_ModeSwitcher* switcher = mSwitcher.get();
    // A layout cell's view, applied while the adapter lives.
    auto viewLayoutCell = [&](brantel::sheet_t& sheet, const name_t& cell, std::function<void(const any_regular_t&)> apply) {
        skeleton::ConnectCellView(*this, token, sheet, cell, std::move(apply));
    };

    // A named cell takes precedence and the literal branch is then skipped, even when
    // LayoutSheetWith finds no usable cell; in that case the control keeps its own setting.
    // "user_preferred_width" and "collapsed" follow the same pattern.
    if (const name_t cell = CellOf(parameters, static_name_t("use_uppercase")); !cell.empty()) {
        if (brantel::sheet_t* sheet = LayoutSheetWith(token, cell))
            viewLayoutCell(*sheet, cell, [switcher](const any_regular_t& value) {
                const bool uppercase = value.cast<bool>();
                if (uppercase != switcher->GetUseUppercase()) switcher->SetUseUppercase(uppercase);
            });
    } else if (bool uppercase; brantel::get_value(parameters, static_name_t("use_uppercase"), uppercase)) {
        mSwitcher->SetUseUppercase(uppercase);
    }

    if (const auto header = parameters.find(static_name_t("contextual_insert_header_name"));
        header != parameters.end()) {
        std::string text;
        header->second.cast(text);
        mSwitcher->SetContextualInsertHeaderName(qelcore::string::UTF8to16(text));
    }
    // A negative theme size means none was chosen. The test for it comes first because the cast to
    // unsigned would turn -1 into a huge id.
    if (mThemeFontSize >= 0 && IsTextIDValid(static_cast<unsigned long long>(mThemeFontSize)))
        mSwitcher->SetFontSizeId(mThemeFontSize);
    // An explicit size is applied after the theme size and so has the last word. Both come before
    // the height and width are taken, since those depend on the font.
    if (double size; brantel::get_value(parameters, static_name_t("font_size"), size))
        mSwitcher->SetFontSize(static_cast<float>(size));
    // Lengths of a font of any size the layout gives, an infinite one included.
    mHeight = TruncateToInt(std::max(mSwitcher->GetContentHeight(), 14.0f));

    // Below 1 (a negative count included) asks for no room of its own.
    mCharacters = skeleton::ReadCharacters(parameters, "characters", 0);
    // The collapsed width is the floor: the character count below can raise it but not lower it,
    // and it stands alone when no count is given or no font can be made.
    mWidth = TruncateToInt(mSwitcher->GetCollapsedWidth());
    if (mCharacters != 0) {
        const auto font = qelui::glyphon::FontP::New(MeasuringSupplier(), mSwitcher->GetFontName(),
                                                     qelcore::string::UTF16to8(mSwitcher->GetFontStyleName()),
                                                     mSwitcher->GetFontSize());
        if (font) {
            // Two zeros are measured for each character. A count of 5 measures ten zeros; if they
            // take 71.8 and the collapsed width is 40, mWidth becomes 71.
            const std::wstring zeros(static_cast<std::size_t>(2 * mCharacters), L'0'); // 1..kMaximumCharacters
            mWidth = std::max(mWidth, TruncateToInt(font->GetTextWidth(zeros)));
        }
    }
    // measure later reads the height back from this rectangle, while the width it reports comes
    // from mWidth.
    mSwitcher->UI_SetLocalRectF({0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)});

    if (const name_t cell = CellOf(parameters, static_name_t("user_preferred_width")); !cell.empty()) {
        if (brantel::sheet_t* sheet = LayoutSheetWith(token, cell)) {
            viewLayoutCell(*sheet, cell, [switcher](const any_regular_t& value) {
                // The cell's double is narrowed to float before the comparison. A width that
                // PreferredWidthChanged wrote went from float to double, so it narrows back to the
                // same float and the control is not set again.
                const auto width = static_cast<float>(value.cast<double>());
                if (width != switcher->GetUserPreferredWidth()) switcher->SetUserPreferredWidth(width);
            });
            const Writer write = CellWriter(sheet, cell);
            mPreferredWidthSetter = [write](const float& width) { write(any_regular_t(static_cast<double>(width))); };
        }
    } else if (double width; brantel::get_value(parameters, static_name_t("user_preferred_width"), width)) {
        mSwitcher->SetUserPreferredWidth(static_cast<float>(width));
    }

    // This cell is only written, never viewed, yet LayoutSheetWith still requires it to be an
    // input as well as an output. There is no literal form, because the shortage is something the
    // control reports.
    if (const name_t cell = CellOf(parameters, static_name_t("bind_user_preferred_width_shortage")); !cell.empty())
        if (brantel::sheet_t* sheet = LayoutSheetWith(token, cell)) {
            const Writer write = CellWriter(sheet, cell);
            mWidthShortageSetter = [write](const float& shortage) {
                write(any_regular_t(static_cast<double>(shortage)));
            };
        }

    mSwitcher->NotifyWhenChangedInteractively(
        MakeMessageHandler(&UI_VespModeSwitcherAdapter::PreferredWidthChanged, this));

    // Items are read before the two handlers below are attached, so a literal item set does not
    // come back through ItemsChanged or ValueChanged.
    ReadArrayParameter(
        *this, parameters, key_items, token, [switcher](const array_t& items) { switcher->SetItems(items); },
        "UI_VespModeSwitcherAdapter: Bad item set type", &mItemsSetter);
    mSwitcher->NotifyWhenChanged(MakeMessageHandler(&UI_VespModeSwitcherAdapter::ValueChanged, this));
    mSwitcher->AddChangedHandler(MakeMessageHandler(&UI_VespModeSwitcherAdapter::ItemsChanged, this));
    ReadArrayParameter(
        *this, parameters, key_actions, token, [switcher](const array_t& actions) { switcher->SetActions(actions); },
        "UI_VespModeSwitcherAdapter: Bad action set type");
    ReadArrayParameter(
        *this, parameters, key_contextual_actions, token,
        [switcher](const array_t& actions) { switcher->SetContextualActions(actions); },
        "UI_VespModeSwitcherAdapter: Bad contextual action set type");

    if (const name_t cell = CellOf(parameters, static_name_t("collapsed")); !cell.empty()) {
        if (brantel::sheet_t* sheet = LayoutSheetWith(token, cell)) {
            viewLayoutCell(*sheet, cell, [switcher](const any_regular_t& value) {
                const bool collapsed = value.cast<bool>();
                // The comparison ends the round trip: CollapsedChanged writes the cell, the view
                // delivers the same state, and the control is left alone.
                if (collapsed != switcher->IsCollapsed()) switcher->SetCollapsed(collapsed);
            });
            const Writer write = CellWriter(sheet, cell);
            mCollapsedSetter = [write](const bool& collapsed) { write(any_regular_t(collapsed)); };
        }
    } else if (bool collapsed; brantel::get_value(parameters, static_name_t("collapsed"), collapsed)) {
        mSwitcher->SetCollapsed(collapsed);
    }

    // Attached after the initial collapsed state is applied, so a literal "collapsed" is not
    // reported as a change.
    mSwitcher->AddCollapsedChangedHandler(MakeMessageHandler(&UI_VespModeSwitcherAdapter::CollapsedChanged, this));
    mSwitcher->AddWidthShortageHandler(MakeMessageHandler(&UI_VespModeSwitcherAdapter::WidthShortageChanged, this));
    mSwitcher->UI_Show(true);
}

// Releasing mSwitcher first makes the null test at the head of each handler refuse a late message
// before any setter is reached.
UI_VespModeSwitcherAdapter::~UI_VespModeSwitcherAdapter() {
    mSwitcher.reset();
    mCollapsedSetter = nullptr;
    mWidthShortageSetter = nullptr;
    mPreferredWidthSetter = nullptr;
    mItemsSetter = nullptr;
    mValueSetter = nullptr;
}

void UI_VespModeSwitcherAdapter::display(const any_regular_t& value) {
    // This name is a marker, not a value. It is dropped before mLastValue changes, so the next
    // real value is still compared with the one last shown.
    if (name_t name; value.cast(name) && name == name_t("__ignore_this_value__")) return;
    // When ValueChanged's own write comes back it equals mLastValue and stops here, so the control
    // is not set to what it already shows.
    if (value == mLastValue) return;
    mLastValue = value;
    mSwitcher->SetValue(value);
}

void UI_VespModeSwitcherAdapter::enable(bool enabled) {
    skeleton::EnableControl(mSwitcher, enabled, "qelmorrinvesp::UI_VespModeSwitcherAdapter::enable", "mSwitcher");
}

void UI_VespModeSwitcherAdapter::ValueChanged(qelui::ui::Message* message) {
    if (!mSwitcher) return;
    const auto sender = skeleton::CheckedSender(*message, mSwitcher, "qelmorrinvesp::UI_VespModeSwitcherAdapter::ValueChanged",
                                                "mode_switcher == mSwitcher");
    // Stored before the setter runs, because the write may lead back into display, which has to
    // find the new value already recorded.
    mLastValue = sender->GetValue();
    if (mValueSetter) mValueSetter(mLastValue);
}

void UI_VespModeSwitcherAdapter::ItemsChanged(qelui::ui::Message* message) {
    if (!mSwitcher) return;
    const auto sender = skeleton::CheckedSender(*message, mSwitcher, "qelmorrinvesp::UI_VespModeSwitcherAdapter::ItemsChanged",
                                                "mode_switcher == mSwitcher");
    // The whole item set is written, not the single change. The setter is empty when the items
    // were given as a literal or not at all.
    if (mItemsSetter) mItemsSetter(sender->GetItemSet());
}

void UI_VespModeSwitcherAdapter::PreferredWidthChanged(qelui::controls::UI_InteractiveControlChangedMessage* message) {
    // A change message of 0 is ignored, so the preferred width is written only for messages that
    // carry a nonzero change code.
    if (!mSwitcher || message->GetChangeMessage() == 0) return;
    const auto sender =
        skeleton::CheckedSender(*message, mSwitcher, "qelmorrinvesp::UI_VespModeSwitcherAdapter::PreferredWidthChanged",
                                "mode_switcher == mSwitcher");
    if (mPreferredWidthSetter) mPreferredWidthSetter(sender->GetUserPreferredWidth());
}

// The message is not read; the state is taken from the control itself, so the cell gets the state
// current at the time of the call.
void UI_VespModeSwitcherAdapter::CollapsedChanged(qelui::ui::Message*) {
    if (mSwitcher && mCollapsedSetter) mCollapsedSetter(mSwitcher->IsCollapsed());
}

// The shortage is carried by the message, so here, unlike in CollapsedChanged, the control is only
// tested for null.
void UI_VespModeSwitcherAdapter::WidthShortageChanged(UI_ModeSwitcher::WidthShortageChangedMessage* message) {
    if (mSwitcher && mWidthShortageSetter) mWidthShortageSetter(message->GetShortage());
}

// The width is replaced by mWidth so that a control stretched by an earlier place does not ask for
// its stretched width again. With mWidth 71 and a current rectangle of 300 by 20, the extents are
// 71 by 20. The height does follow the current rectangle, and the baselines are computed from the
// corrected one.
void UI_VespModeSwitcherAdapter::measure(brantel::extents_t& extents) {
    qelcore::geom::RectT<float> r = mSwitcher->UI_GetLocalRectF(false);
    r.width = static_cast<float>(mWidth);
    extents.horizontal().length_m = RoundUpToInt(r.width);
    extents.vertical().length_m = RoundUpToInt(r.height);
    CalculateBaselines(extents, r, skeleton::ThemeTextSize(*mSwitcher));
}

void UI_VespModeSwitcherAdapter::place(const brantel::place_data_t& place) {
    mSwitcher->UI_SetLocalRectF(GetTransformedRect(mSwitcher, place, false));
}

// Stands before the factory function so that the specialization is declared ahead of any use that
// would instantiate the general template.
template <>
inline constexpr adapter_row_t adapter_row<UI_VespModeSwitcherAdapter> = {.common_init = false};

WidgetNode CreateModeSwitcherAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                     const FactoryToken& token) {
    return CreateAdapter<UI_VespModeSwitcherAdapter>(keyword, parameters, parent, token,
                                                     MakeControlAdapterLayoutAttributes());
}

} // namespace qelmorrinvesp
