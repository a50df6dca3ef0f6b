#ifndef QELMORRINVESP_CONTROLS_UI_DISPLAYTEXT_H
#define QELMORRINVESP_CONTROLS_UI_DISPLAYTEXT_H

// A read-only value beside its caption: two static texts side by side, the name part and,
// after a gap, the value part. It measures and places itself for the layout engine: the
// value part wraps at the width it is given, the name's width is its horizontal guide.

#include <qelmorrinvesp/Export.h>

#include <brantel/extents.hpp>

#include <qelui/controls/UI_ControlView.h>

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <string>

namespace qelmorrinvesp::controls {

class QELMORRINVESP_API UI_DisplayText : public qelui::controls::UI_ControlView {
public:
    explicit UI_DisplayText(std::int32_t gap);
    ~UI_DisplayText() override;

    /// Not 0: the value part is measured as 2 * characters digits "0".
    void SetCharacters(std::int32_t characters) { mCharacters = characters; }
    std::int32_t GetCharacters() const { return mCharacters; }
    void SetNameText(const std::wstring& text);
    void SetValueText(const std::wstring& text);
    /// How often the value text was set.
    int GetValueTextCount() const { return mValueTexts; }

    /// The control's tool tip, and the same on both parts.
    void UI_SetToolTip(const std::wstring& text, int width = -1) override;

    virtual void measure(brantel::extents_t& extents);
    virtual void measure_vertical(brantel::extents_t& extents, const brantel::place_data_t& placed);
    virtual void place(const brantel::place_data_t& place);

    qelui::controls::UI_StaticText& NamePart() const { return *mNamePart; }
    qelui::controls::UI_StaticText& ValuePart() const { return *mValuePart; }
    std::int32_t GetGap() const { return mGap; }

private:
    std::int32_t mCharacters = 0;
    boost::intrusive_ptr<qelui::controls::UI_StaticText> mNamePart;
    brantel::extents_t mNameExtents;
    boost::intrusive_ptr<qelui::controls::UI_StaticText> mValuePart;
    std::int32_t mGap;
    int mValueTexts = 0;
};

} // namespace qelmorrinvesp::controls

#endif
