// Writes that a monitor makes while the edit path updates the same sheet: queued until the
// update returns, each then set and updated in its turn.

#include "view_fixture.hpp"

#include <qelmorrinvesp/UI_ControlFactoryBinding.h>

#include <brantel/assemblage.hpp>
#include <brantel/sheet.hpp>

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace bridge_test {
namespace {

using brantel::any_regular_t;
using brantel::name_t;
using qelmorrinvesp::SetCellAndUpdate;
using ::testing::ElementsAre;

// "command" is what a widget answers; "line" is where its answer goes, resting at 0 as a
// sequence line rests at the empty dictionary.
const char* const kSheet = "sheet s { input: command: 0; line: 0; output: c <== command; l <== line; }";

class NestedWrites : public standin::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        sheet = ReadingSheet(kSheet, "nested writes");
        sheet->update();
        brantel::assemblage_cleanup_connection(keep, sheet->monitor_value(name_t("l"), [this](const any_regular_t& v) {
            seen.push_back("line " + std::to_string(static_cast<int>(v.cast<double>())));
        }));
        seen.clear();
    }
    // A command answers with two writes of the line: the answer, then the resting value.
    void Answer(double answer) {
        brantel::assemblage_cleanup_connection(keep, sheet->monitor_value(name_t("c"), [this, answer](const any_regular_t& v) {
            if (v.cast<double>() == 0) return;
            seen.push_back("command");
            SetCellAndUpdate(sheet.get(), name_t("line"), any_regular_t(answer));
            SetCellAndUpdate(sheet.get(), name_t("line"), any_regular_t(0.0));
            seen.push_back("answered");
        }));
    }

    std::shared_ptr<brantel::sheet_t> sheet;
    std::vector<std::string> seen;
    brantel::assemblage_t keep;
};

TEST_F(NestedWrites, AWriteFromInsideTheUpdateWaitsForItAndEveryWriteGetsItsOwnUpdate) {
    Answer(7);
    SetCellAndUpdate(sheet.get(), name_t("command"), any_regular_t(1.0));
    EXPECT_THAT(seen, ElementsAre("command", "answered", "line 7", "line 0"));
    // The same answer again still arrives: the line went back to rest in between.
    seen.clear();
    SetCellAndUpdate(sheet.get(), name_t("command"), any_regular_t(2.0));
    EXPECT_THAT(seen, ElementsAre("command", "answered", "line 7", "line 0"));
    EXPECT_EQ(sheet->get(name_t("l")), any_regular_t(0.0));
}

TEST_F(NestedWrites, AFailingQueuedUpdateDropsTheWritesAfterItAndLeavesThroughTheOuterCall) {
    Answer(13);
    brantel::assemblage_cleanup_connection(keep, sheet->monitor_value(name_t("l"), [](const any_regular_t& v) {
        if (v.cast<double>() == 13) throw std::runtime_error("refused 13");
    }));
    EXPECT_THROW(SetCellAndUpdate(sheet.get(), name_t("command"), any_regular_t(1.0)), std::runtime_error);
    EXPECT_THAT(seen, ElementsAre("command", "answered", "line 13"));
    // Nothing is left queued: the next edit runs on its own.
    seen.clear();
    SetCellAndUpdate(sheet.get(), name_t("line"), any_regular_t(5.0));
    EXPECT_THAT(seen, ElementsAre("line 5"));
}

TEST_F(NestedWrites, AnUpdateStartedOutsideTheEditPathRefusesTheNestedWrite) {
    Answer(7);
    sheet->set(name_t("command"), any_regular_t(1.0));
    EXPECT_THROW(sheet->update(), std::logic_error);
}

} // namespace
} // namespace bridge_test
