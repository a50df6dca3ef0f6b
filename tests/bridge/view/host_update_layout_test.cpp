// A host's own update (a set and `update` of a sheet, not through a control's edit): the
// re-layouts that its monitors ask for run once, after every monitor of the update and
// before `update` returns, with what the last request asked; a view that none of them
// asks for is not laid out again.

#include "view_fixture.hpp"

#include <qelmorrinvesp/UI_VespViewHolder.h>

#include <brantel/string.hpp>

#include <qelui/ui/UI_Node.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;

class HostUpdateLayouts : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        recorder.builtIn.insert({"static_text", "display_text"});
    }

    // Under a surface with a recording leaf 'x' (whose places count the layouts): texts
    // s<i> whose names follow the model cell t<i> <== label, and display texts d<i> that show
    // the layout sheet's cell note.
    void BuildTexts(int texts, const std::wstring& identifier = L"view") {
        std::string sheet = "sheet s { interface: label: 'A'; output: ";
        const std::string layout = "layout l { interface: note: 'a'; ";
        std::string controls;
        for (int i = 0; i < texts; ++i) {
            const std::string n = std::to_string(i);
            sheet += "t" + n + " <== label; ";
            controls += "static_text(identifier: 's" + n + "', name: @t" + n + "); display_text(identifier: 'd" + n +
                        "', bind: @note); ";
        }
        if (identifier == L"view") {
            Build(sheet + "}", layout + "view surface(identifier: 'top') { column() { leaf(identifier: 'x', leaf: "
                                        "true, width: 5, height: 5); " + controls + "} } }", identifier);
            return;
        }
        // A second view over the same model sheet.
        std::istringstream text(layout + "view surface(identifier: 'top2') { column() { leaf(identifier: 'x2', "
                                         "leaf: true, width: 5, height: 5); " + controls + "} } }");
        Facade(identifier).ParseVespScript(text, model, nullptr);
    }

    std::vector<std::vector<float>> Frames(int texts, const std::wstring& view = L"view") {
        std::vector<std::vector<float>> all;
        for (int i = 0; i < texts; ++i)
            for (const wchar_t* kind : {L"s", L"d"}) all.push_back(Rect(kind + std::to_wstring(i), view));
        return all;
    }
    int Layouts(const wchar_t* leaf = L"x") const { return recorder.live.at(leaf)->places; }
    void SetAndUpdate(brantel::sheet_t& sheet, const char* cell, const std::string& value) {
        sheet.set(brantel::name_t(cell), brantel::any_regular_t(brantel::string_t(value)));
        sheet.update();
    }
};

TEST_F(HostUpdateLayouts, AnUpdateThatRenamesManyTextsLaysTheViewOutOnceBeforeItReturns) {
    constexpr int kTexts = 6;
    BuildTexts(kTexts);
    UI_VespViewHolder& holder = *Manager().GetViewHolder(L"view");
    brantel::sheet_t& layoutSheet = *holder.GetLayoutSheet();
    struct step_t {
        const char* what;
        bool model; // the model sheet's label, else the layout sheet's note
        const char* value;
        int layouts;
    };
    const step_t steps[] = {
        {"longer names", true, "A much longer title", 1},
        {"shorter names ask for no layout", true, "A", 0},
        {"longer shown values", false, "a much longer note than before", 1},
        {"longer names again", true, "An even longer title than the first one", 1},
    };
    for (const step_t& step : steps) {
        SCOPED_TRACE(step.what);
        const int before = Layouts();
        SetAndUpdate(step.model ? *model : layoutSheet, step.model ? "label" : "note", step.value);
        EXPECT_EQ(Layouts() - before, step.layouts);
        if (step.layouts == 0) continue; // a text that fits where it stands keeps its frame
        // Laid out when update returns, as a layout asked for now would leave it.
        const auto updated = Frames(kTexts);
        holder.GetVespEngine().adjust(brantel::vesp_t::evaluate_nested, 0, 0);
        EXPECT_EQ(Frames(kTexts), updated);
    }
    EXPECT_EQ(dynamic_cast<qelui::controls::UI_StaticText&>(*Control(L"s3")).GetValue(),
              L"An even longer title than the first one");
}

TEST_F(HostUpdateLayouts, EveryViewAnUpdateRenamesIsLaidOutOnce) {
    BuildTexts(4);
    BuildTexts(4, L"other");
    const int first = Layouts(), second = Layouts(L"x2");
    SetAndUpdate(*model, "label", "A title both views show");
    EXPECT_EQ(Layouts() - first, 1);
    EXPECT_EQ(Layouts(L"x2") - second, 1);
}

// A monitor of the update that fails: the others still run, the view is laid out, and the
// failure leaves update.
TEST_F(HostUpdateLayouts, AFailingMonitorOfTheUpdateStillLeavesTheViewLaidOut) {
    BuildTexts(3);
    const auto connection = model->monitor_value(brantel::name_t("t1"), [](const brantel::any_regular_t& value) {
        if (value.cast<brantel::string_t>().view().size() > 1) throw std::runtime_error("refused");
    });
    const int before = Layouts();
    EXPECT_THROW(SetAndUpdate(*model, "label", "A longer title"), std::runtime_error);
    EXPECT_EQ(Layouts() - before, 1);
    EXPECT_EQ(dynamic_cast<qelui::controls::UI_StaticText&>(*Control(L"s2")).GetValue(), L"A longer title");
}

// Outside any update a request lays the view out at once.
TEST_F(HostUpdateLayouts, ARequestOutsideAnUpdateLaysOutAtOnce) {
    BuildTexts(1);
    const int before = Layouts();
    Manager().GetViewHolder(L"view")->RequestLayout();
    EXPECT_EQ(Layouts() - before, 1);
}

} // namespace
} // namespace bridge_test
