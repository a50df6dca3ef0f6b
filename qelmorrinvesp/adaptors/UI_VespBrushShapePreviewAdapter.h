#ifndef QELMORRINVESP_ADAPTORS_UI_VESPBRUSHSHAPEPREVIEWADAPTER_H
#define QELMORRINVESP_ADAPTORS_UI_VESPBRUSHSHAPEPREVIEWADAPTER_H

// "brush_shape_preview": a read-only picture of a brush tip, 150 x 50 at least. "angle"
// names the cell of its angle (in the layout sheet when it has it on both sides, else in
// the model sheet); roundness, diameter, the three variations and "show_variation" are
// constants of the element or names of model-sheet cells. The preview writes no cell and
// never takes the keyboard focus.

#include <qelmorrinvesp/Export.h>
#include <qelmorrinvesp/UI_ControlFactory.h>
#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <brantel/any_regular.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/extents.hpp>
#include <brantel/name.hpp>

#include <qelui/controls/UI_BrushShape.h>

#include <boost/intrusive_ptr.hpp>

namespace qelmorrinvesp {

class QELMORRINVESP_API UI_VespBrushShapePreviewAdapter : public UI_VespNodeAdapterBase {
public:
    UI_VespBrushShapePreviewAdapter(const brantel::name_t& keyword, const brantel::dictionary_t& parameters,
                                    const WidgetNode& parent, const FactoryToken& token);
    ~UI_VespBrushShapePreviewAdapter() override;

    /// The angle cell's value (brantel::bad_cast when it is no number).
    void display(const brantel::any_regular_t& value);
    void SetRoundness(double value) { mBrushShapePreview->SetRoundness(value); }
    void SetDiameter(double value) { mBrushShapePreview->SetDiameter(value); }
    void SetDiameterVariation(double value) { mBrushShapePreview->SetDiameterVariation(value); }
    void SetAngleVariation(double value) { mBrushShapePreview->SetAngleVariation(value); }
    void SetRoundnessVariation(double value) { mBrushShapePreview->SetRoundnessVariation(value); }
    void SetShowVariation(bool value) { mBrushShapePreview->SetShowVariation(value); }
    void measure(brantel::extents_t& extents);
    void place(const brantel::place_data_t& place);

    boost::intrusive_ptr<qelui::controls::UI_BrushShapePreview> mBrushShapePreview;
};

/// The widget factory of "brush_shape_preview".
QELMORRINVESP_API WidgetNode CreateBrushShapePreviewAdapter(const brantel::name_t& keyword,
                                                            const brantel::dictionary_t& parameters,
                                                            const WidgetNode& parent, const FactoryToken& token);

} // namespace qelmorrinvesp

#endif
