#ifndef QELMORRINVESP_UI_LAYOUTCONVERSIONS_H
#define QELMORRINVESP_UI_LAYOUTCONVERSIONS_H

// Conversions between the layout engine's records and the toolkit's, so that a toolkit
// node can be measured and placed by the engine. Both sides hold the same quantities in
// the same whole units: every field is copied as it is, guide lists element by element.

#include <qelmorrinvesp/Export.h>

#include <brantel/extents.hpp>

#include <qelui/ui/Layout.h>

namespace qelmorrinvesp {

/// The engine's placement as the toolkit's.
QELMORRINVESP_API qelui::ui::LayoutPlaceData Convert(const brantel::place_data_t& place);

/// The toolkit's measurement as the engine's.
QELMORRINVESP_API brantel::extents_t Convert(const qelui::ui::LayoutExtents& extents);

/// The engine's measurement as the toolkit's.
QELMORRINVESP_API qelui::ui::LayoutExtents Create(const brantel::extents_t& extents);

} // namespace qelmorrinvesp

#endif
