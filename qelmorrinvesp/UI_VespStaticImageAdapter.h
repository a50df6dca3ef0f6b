#ifndef QELMORRINVESP_UI_VESPSTATICIMAGEADAPTER_H
#define QELMORRINVESP_UI_VESPSTATICIMAGEADAPTER_H

// "image": an image named by a cell (or by a dictionary of image names per state) in a
// colour-managed image control; with "color_managed", any value, carried in a
// RegularImage to the host's colour management. The image writes no cell: "bind_view"
// names the cell it shows.
//
// Image names that come from the cell are names inside the view's resource folder: a name
// that is absolute or climbs out of the folder is refused (the rule resources read for the
// view follow), and its state shows no image.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>
#include <qelmorrinvesp/controls/UI_ColorManagedImage.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <boost/intrusive_ptr.hpp>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespStaticImageAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespStaticImageAdapter(const brantel::name_t& kind, const brantel::dictionary_t& parameters,
                              const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespStaticImageAdapter() override;

    /// A new image: every call replaces the states and redraws (values are not compared).
    void display(const brantel::any_regular_t& value);
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    boost::intrusive_ptr<controls::UI_ColorManagedImage> mStaticImage;
    bool mDisplayDisable = false;
    bool mColorManaged = false;
};

/// The widget factory of "image".
QELMORRINVESP_API WidgetNode CreateStaticImageAdapter(const brantel::name_t& keyword,
                                                      const brantel::dictionary_t& parameters,
                                                      const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
