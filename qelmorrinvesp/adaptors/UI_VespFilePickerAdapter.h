#ifndef QELMORRINVESP_ADAPTORS_UI_VESPFILEPICKERADAPTER_H
#define QELMORRINVESP_ADAPTORS_UI_VESPFILEPICKERADAPTER_H

// "file_picker": a path field with the system's file dialog, bound to one string cell (the
// path, UTF-8). A pick is written when it differs from the path the cell last showed.
// "characters" (30) is its width, "pick_name" and "pick_title" its texts, "pick_type" (0,
// 1 or 2; anything else 0) its dialog, and "filters" (an array of {file_filter_description,
// file_filter_name}, or the name of a model cell holding one) the dialog's filters for pick
// types 0 and 2.

#include <qelmorrinvesp/DebugAssert.h>
#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_FilePicker.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>
#include <string>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespFilePickerAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespFilePickerAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                             const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespFilePickerAdapter() override;

    /// Shows the cell's path (brantel::bad_cast before here when it is not a string).
    void display(const std::string& path);
    void monitor(const std::function<void(const std::string&)>& setter) { mSetter = setter; }
    void enable(bool enabled);
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    /// The user chose a path: written when it is not the path last shown.
    void ChangeNotifier(qelui::ui::Message* message);
    /// The filter records of the array (brantel::bad_cast for an element that is no
    /// dictionary or lacks a string description or name) replace the control's filters.
    void SetFilters(const brantel::dictionary_t& parameters, const brantel::array_t& filters);

    const boost::intrusive_ptr<qelui::controls::UI_FilePicker>& GetFilePicker() const { return mFilePicker; }

private:
    std::string mLastPath;
    std::function<void(const std::string&)> mSetter;
    boost::intrusive_ptr<qelui::controls::UI_FilePicker> mFilePicker;
};

/// The widget factory of "file_picker".
QELMORRINVESP_API WidgetNode CreateFilePickerAdapter(const brantel::name_t& keyword,
                                                     const brantel::dictionary_t& parameters,
                                                     const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
