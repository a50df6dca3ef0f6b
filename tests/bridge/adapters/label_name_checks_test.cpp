// A "name" cell of an adapter with a label: a name wider than its label lays the view out
// again, also in a view that was given no drawing supplier.

#include "adapter_fixture.hpp"

#include <gtest/gtest.h>

namespace bridge_test {
namespace {

using namespace qelmorrinvesp;

using LabelNames = AdapterView;

// Binds an adapter's name to a cell and checks when a new name makes the view lay itself out
// again. Both rounds do the same in a view of their own, one with a drawing supplier and one with
// none. An adapter is added by hand after the build, its label is made from the text "Lbl", and
// the cell is then changed twice. The recording leaf counts how often it is placed: "A" must leave
// that count alone and the long name must raise it.
TEST_F(LabelNames, AWiderNameReLaysTheViewOutWithOrWithoutADrawingSupplier) {
    const struct {
        const char* title;
        bool supplied;
    } cases[] = {{"with the view's supplier", true}, {"without a supplier", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const std::wstring view = c.supplied ? L"view" : L"bare";
        // Set before the build, so that the view is without a supplier from its first layout on.
        Facade(view).SetDrawSupplier(c.supplied ? supplier.get() : nullptr);
        Build("sheet s { interface: title: 'Lbl'; output: r <== title; }",
              "layout l { view surface(identifier: 'top') { leaf(identifier: 'x', leaf: true, width: 5, height: 5); } }",
              view);
        FactoryToken token = Token(view);
        auto* adapter = new UI_VespGuideConsumerAdapter(Parameters("{name: @title, identifier: 'w'}"), token);
        // The adapter was created with new and is handed to the view holder here. The pointer
        // stays usable until the view is released at the end of the round.
        token.mViewHolder.InsertAdapter(adapter);
        boost::intrusive_ptr<qelui::controls::UI_ControlView> control(new qelui::controls::UI_ControlView());
        control->SetWantsKeyboardFocus(true);
        std::wstring text = L"Lbl";
        AdapterLabelInit(*adapter, WidgetNode(), token, text, control);
        RecordingAdapter& leaf = *recorder.live.at(L"x");
        const int before = leaf.places;

        model->set(brantel::name_t("title"), brantel::any_regular_t(brantel::string_t("A")));
        model->update();
        EXPECT_EQ(adapter->mLabel->GetValue(), L"A");
        EXPECT_EQ(leaf.places, before) << "a narrower name keeps the layout";
        model->set(brantel::name_t("title"), brantel::any_regular_t(brantel::string_t("A much longer name")));
        model->update();
        EXPECT_EQ(adapter->mLabel->GetValue(), L"A much longer name");
        EXPECT_GT(leaf.places, before) << "a wider name lays the view out again";
        Manager().ReleaseVespResources(view);
    }
}

} // namespace
} // namespace bridge_test
