/*
 * Ties a file picker control to a path held as UTF-8 text, while the control works in UTF-16. The
 * constructor builds the picker from layout parameters and fills its filters, either at once from
 * an array or later from a cell. display stores the path it is given in mLastPath and shows it;
 * ChangeNotifier compares the picker's value with that copy and passes on a path that differs.
 * Text is converted at each crossing between the layout and the control.
 */
#include <qelmorrinvesp/adaptors/UI_VespFilePickerAdapter.h>

#include <qelmorrinvesp/UI_LayoutConversions.h>
#include <qelmorrinvesp/UI_VespAdapterSkeleton.h>
#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <qelcore/string/Conversions.h>

#include <cmath>

namespace qelmorrinvesp {

namespace {

using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::name_t;
using brantel::static_name_t;
using qelui::controls::UI_FilePicker;

const static_name_t key_filters("filters");
const static_name_t key_description("file_filter_description");
const static_name_t key_filter_name("file_filter_name");

// A required string of a filter (brantel::bad_cast when missing or of another type), as UTF-16.
std::wstring FilterText(const dictionary_t& filter, name_t key) {
    // A missing key is replaced by an empty value, so the cast fails in the same way as it does
    // for a value of the wrong type.
    const auto it = filter.find(key);
    return qelcore::string::UTF8to16((it == filter.end() ? any_regular_t() : it->second).cast<std::string>());
}

} // namespace

UI_VespFilePickerAdapter::UI_VespFilePickerAdapter(const name_t& keyword, const dictionary_t& parameters,
                                                   const WidgetNode& parent, const FactoryToken& token)
    : UI_VespNodeAdapterBase(parameters, token, true) {
    const std::int32_t characters = skeleton::ReadCharacters(parameters, "characters", 30);
    std::wstring pickName = qelcore::string::UTF8to16(skeleton::ReadParameter<std::string>(parameters, "pick_name", ""));
    // The name is localized before the control is obtained, because the picker receives it in its
    // constructor.
    LocalizeString(pickName);
    int pickType = TruncateToInt(skeleton::ReadParameter(parameters, "pick_type", 0.0));
    // Types other than 1 and 2 fall back to 0, so 7 becomes 0 while 2 stays 2.
    if (pickType != 1 && pickType != 2) pickType = 0;

    // The lambda creates the picker and captures the local name and width by reference, so it may
    // run only while this constructor is active.
    mFilePicker = skeleton::ObtainControl<UI_FilePicker>(
        keyword, parameters, parent, token, "qelmorrinvesp::UI_VespFilePickerAdapter::UI_VespFilePickerAdapter",
        "mFilePicker", [&] { return boost::intrusive_ptr<UI_FilePicker>(new UI_FilePicker(pickName, characters)); });
    mWidget = mFilePicker;

    std::string title;
    // The title is set only when the layout gives one; otherwise the picker keeps its own.
    if (brantel::get_value(parameters, static_name_t("pick_title"), title)) {
        std::wstring text = qelcore::string::UTF8to16(title);
        LocalizeString(text);
        mFilePicker->SetPickTitle(text);
    }
    mFilePicker->SetWantsFocus(mWantsFocus);
    skeleton::ApplyNodeID(*this, *mFilePicker);
    mFilePicker->SetPickType(pickType);

    // Pick type 1 has no filters: "filters" is not read at all.
    if (pickType != 1) {
        // Filters come in two forms: an array is used directly, and a name is taken as a model
        // cell that supplies the array. A value of another type is ignored.
        if (const auto it = parameters.find(key_filters); it != parameters.end()) {
            if (it->second.is<array_t>()) {
                SetFilters(parameters, it->second.cast<array_t>());
            } else if (it->second.is<name_t>()) {
                // The callback can run after the constructor has returned, so it keeps its own
                // copy of the parameters instead of a reference to the argument.
                const dictionary_t element = parameters;
                skeleton::ConnectCellView(*this, token, *token.mMorrinSheet, it->second.cast<name_t>(),
                                          [this, element](const any_regular_t& value) {
                                              SetFilters(element, value.cast<array_t>());
                                          });
            }
        }
    }

    mFilePicker->NotifyWhenChanged(MakeMessageHandler(&UI_VespFilePickerAdapter::ChangeNotifier, this));
    // The label uses mDynamicName when no label string was given.
    CreateLocalizedLabel(parent, token, mLabelString.empty() ? mDynamicName : mLabelString);
    skeleton::ApplyToolTipAndHover(*this, *mFilePicker);
    skeleton::ApplyScale(*this, *mFilePicker);
    AddToParent(parent, mFilePicker, token);
    skeleton::RegisterControl(*this, token, mFilePicker);
    mFilePicker->UI_Show(true);
}

UI_VespFilePickerAdapter::~UI_VespFilePickerAdapter() {
    mFilePicker.reset();
    mSetter = nullptr;
}

// Replaces the whole filter list. All records are built before the picker is touched, so a
// malformed entry throws and leaves the previous filters in place. An empty array sets an empty
// list.
void UI_VespFilePickerAdapter::SetFilters(const dictionary_t&, const array_t& filters) {
    std::vector<qelui::dialogs::FileDialogFilterInfo> records;
    for (const any_regular_t& element : filters) {
        const dictionary_t& filter = element.cast<dictionary_t>();
        // Both texts are UTF-8 like every text of the layout; only the description is localized.
        std::wstring description = FilterText(filter, key_description);
        LocalizeString(description);
        const std::wstring name = FilterText(filter, key_filter_name);
        // The filter name fills two fields of the record, and the localized description fills the
        // first.
        records.push_back({description, name, name});
    }
    mFilePicker->SetFilter(records);
}

void UI_VespFilePickerAdapter::display(const std::string& path) {
    if (!mFilePicker)
        return detail::ReportAssertion("qelmorrinvesp::UI_VespFilePickerAdapter::display", __FILE__, __LINE__,
                                       "mFilePicker");
    // The path is remembered before the control is changed. If SetValue triggers a notification,
    // ChangeNotifier then finds an equal path and does not write it back.
    mLastPath = path;
    mFilePicker->SetValue(qelcore::string::UTF8to16(path));
}

void UI_VespFilePickerAdapter::enable(bool enabled) {
    skeleton::EnableControl(mFilePicker, enabled, "qelmorrinvesp::UI_VespFilePickerAdapter::enable", "mFilePicker");
}

// Passes on a path that differs from the one last displayed. After display("a.txt"), a
// notification with "a.txt" does nothing, while "b.txt" is sent to the setter.
void UI_VespFilePickerAdapter::ChangeNotifier(qelui::ui::Message*) {
    const std::string path = qelcore::string::UTF16to8(mFilePicker->GetValue());
    if (mSetter && path != mLastPath) mSetter(path);
}

// The picker measures itself in its own extents type, so the values are converted on the way in
// and back. Only the two axes are copied to the result, and the baselines are computed last
// because they need the measured size.
void UI_VespFilePickerAdapter::measure(brantel::extents_t& extents) {
    qelui::ui::LayoutExtents measured = Create(extents);
    mFilePicker->DoMeasure(measured);
    const brantel::extents_t converted = Convert(measured);
    extents.horizontal() = converted.horizontal();
    extents.vertical() = converted.vertical();
    CalculateBaselines(extents,
                       {0, 0, static_cast<float>(extents.horizontal().length_m),
                        static_cast<float>(extents.vertical().length_m)},
                       skeleton::ThemeTextSize(*mFilePicker));
}

void UI_VespFilePickerAdapter::place(const brantel::place_data_t& place) {
    skeleton::FrameBesideLabel(*this, *mFilePicker, place);
}

// Declared ahead of the CreateAdapter call below, which has to see this row and not the general
// one.
template <>
inline constexpr adapter_row_t adapter_row<UI_VespFilePickerAdapter> = {.common_init = false};

WidgetNode CreateFilePickerAdapter(const name_t& keyword, const dictionary_t& parameters, const WidgetNode& parent,
                                   const FactoryToken& token) {
    return CreateAdapter<UI_VespFilePickerAdapter>(keyword, parameters, parent, token,
                                                   MakeControlAdapterLayoutAttributes());
}

} // namespace qelmorrinvesp
