#ifndef QELMORRINVESP_UI_VESPPICTUREPOPUPLISTBOXADAPTER_H
#define QELMORRINVESP_UI_VESPPICTUREPOPUPLISTBOXADAPTER_H

// "popup" whose first item has an "image": a picture popup that opens a list of picture
// rows, one per entry of "items" ({name, image, value}; read once). The cell holds the
// chosen item's "value"; a cell value that no item holds shows no row selected. The label
// is "label", else the element's "name". "component_size" "medium" asks for the medium size.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/controls/UI_PicturePopupListBox.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <boost/intrusive_ptr.hpp>

#include <functional>
#include <string>
#include <vector>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespPicturePopupListboxAdapter : public UI_VespNodeAdapterBase {
public:
    using Setter = std::function<void(const brantel::any_regular_t&)>;

    UI_VespPicturePopupListboxAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                                      const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespPicturePopupListboxAdapter() override;

    void display(const brantel::any_regular_t& value);
    void monitor(const Setter& setter) { mSetter = setter; }
    void enable(bool enabled);
    void ChangeNotifier(qelui::controls::UI_ControlMessage* message);
    /// The picture of an item's image name (UTF-16).
    qelui::glyphon::ImageInterface* SupplyPicture(const std::wstring& name);
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    const boost::intrusive_ptr<qelui::controls::UI_PicturePopupListBox>& GetPopup() const { return mPopup; }

private:
    brantel::any_regular_t mValue;
    Setter mSetter;
    std::vector<brantel::any_regular_t> mItemValues;
    boost::intrusive_ptr<qelui::controls::UI_PicturePopupListBox> mPopup;
};

/// The factory of a "popup" with pictures.
QELMORRINVESP_API WidgetNode CreatePicturePopupListboxAdapter(const brantel::name_t& keyword,
                                                              const brantel::dictionary_t& parameters,
                                                              const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
