#ifndef QELMORRINVESP_REGULARAPPLICATIONDATA_H
#define QELMORRINVESP_REGULARAPPLICATIONDATA_H

#include <brantel/any_regular.hpp>

#include <qelui/glyphon/ColorManagement.h>

#include <utility>

namespace qelmorrinvesp {

/// What the module hands the drawing layer's colour management: the value to render.
class RegularApplicationData : public qelui::glyphon::OpaqueApplicationData {
public:
    explicit RegularApplicationData(brantel::any_regular_t value) : mValue(std::move(value)) {}
    const brantel::any_regular_t& GetValue() const { return mValue; }

private:
    brantel::any_regular_t mValue;
};

} // namespace qelmorrinvesp

#endif
