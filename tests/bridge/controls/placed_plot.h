#pragma once
// A curve plot placed at the adapter's default size, 261 square: its core is 255 wide, one
// view unit a level, at (5, 0).
#include <boost/intrusive_ptr.hpp>

#include <brantel/extents.hpp>
#include <qelmorrinvesp/controls/UI_CurvePlot.h>
#include <standin/testing/PlatformTest.h>

class PlacedPlotTest : public standin::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        brantel::place_data_t place;
        place.horizontal().length_m = place.vertical().length_m = 261;
        plot_->ApplyMetrics(place);
    }
    boost::intrusive_ptr<qelui::controls::UI_CurvePlot> plot_{new qelui::controls::UI_CurvePlot};
};
