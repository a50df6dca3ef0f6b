// The composite control: parts laid out by an engine of its own, hidden and shown there,
// and looked through by the radio groups' traversal.
#include <qelmorrinvesp/UI_Composite.h>

#include <qelui/controls/UI_Controls.h>
#include <qelui/ui/UI_Node.h>
#include <standin/testing/PlatformTest.h>

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include <stdexcept>

namespace {

using qelmorrinvesp::UI_Composite;
using qelui::ui::UI_Node;
using NodeP = boost::intrusive_ptr<UI_Node>;

// A part whose height follows its width, counting its second measuring calls.
struct WrappingText : UI_Node {
    int vertical_calls = 0;
    // Starts at -1 so that a call that never came differs from a measured width of 0.
    int last_width = -1;
    void DoMeasureVertical(qelui::ui::LayoutExtents& extents, const qelui::ui::LayoutPlaceData& horizontal) override {
        ++vertical_calls;
        last_width = horizontal.horizontal.length;
        extents.vertical.length = 40;
    }
};

// A part whose measuring fails while `failing` is set.
struct Flaky : UI_Node {
    bool failing = true;
    void DoMeasure(qelui::ui::LayoutExtents& extents) override {
        if (failing) throw std::runtime_error("cannot measure");
        UI_Node::DoMeasure(extents);
    }
};

// The default argument is evaluated on each call, so every part gets a node of its own. The
// returned pointer takes a reference; a caller that passes its own raw node must keep the result
// for as long as it uses that raw pointer.
NodeP Part(float width, float height, UI_Node* node = new UI_Node) {
    node->UI_SetLocalRectF({0, 0, width, height});
    return node;
}

class Composite : public standin::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        composite.reset(new UI_Composite(brantel::place_row));
    }
    void TearDown() override {
        // The composite goes before the platform is torn down, the reverse of SetUp, so its parts
        // are not left to be destroyed afterwards.
        composite.reset();
        PlatformTest::TearDown();
    }

    boost::intrusive_ptr<UI_Composite> composite;

    brantel::extents_t Measure() {
        brantel::extents_t e;
        composite->measure(e);
        return e;
    }
    // Measures first because placing relies on the sizes gathered by that pass, then hands the
    // measured lengths back as the space to fill.
    void PlaceAtNaturalSize() {
        const brantel::extents_t e = Measure();
        brantel::place_data_t p;
        p.horizontal().length_m = e.horizontal().length_m;
        p.vertical().length_m = e.vertical().length_m;
        composite->place(p);
    }
};

// The row adds widths and one gap, 20 + 3 + 30 = 53, and takes the larger height, 12. Frame and
// inset are filled in beforehand to show that measuring leaves them as the caller set them.
TEST_F(Composite, ARowSpacesItsPartsThreeApart) {
    const NodeP a = Part(20, 10), b = Part(30, 12);
    composite->AttachCompositeNodeFacade(a.get(), {}, false);
    composite->AttachCompositeNodeFacade(b.get(), {}, false);
    ASSERT_EQ(composite->ChildSize(), 2u);
    EXPECT_EQ(composite->ChildGet(0), a);

    brantel::extents_t e;
    for (int o = 0; o < 2; ++o) {
        e[o].frame_m = {5, 6};
        e[o].inset_m = {7, 8};
    }
    composite->measure(e);
    EXPECT_EQ(e.horizontal().length_m, 20 + 3 + 30);
    EXPECT_EQ(e.vertical().length_m, 12);
    EXPECT_EQ(e.horizontal().frame_m, brantel::pair_int32_t(5, 6));
    EXPECT_EQ(e.vertical().inset_m, brantel::pair_int32_t(7, 8));

    PlaceAtNaturalSize();
    EXPECT_EQ(a->UI_GetLocalRectF(), qelui::ui::RectT<float>(0, 0, 20, 10));
    // The second part starts after the first one's width and the gap: 20 + 3.
    EXPECT_EQ(b->UI_GetLocalRectF().left, 23);
}

// Hiding takes away the gap as well as the part: 30 remains, not 33. It happens in the composite's
// layout alone, so the node's own shown flag stays true and showing the part again restores 53.
TEST_F(Composite, AHiddenPartFreesItsRoomButKeepsItsVisibility) {
    const NodeP a = Part(20, 10), b = Part(30, 12);
    const auto at_a = composite->AttachCompositeNodeFacade(a.get(), {}, false);
    composite->AttachCompositeNodeFacade(b.get(), {}, false);

    composite->SetNodeVisible(at_a, false);
    EXPECT_EQ(Measure().horizontal().length_m, 30);
    EXPECT_TRUE(a->UI_IsShown());
    composite->SetNodeVisible(at_a, true);
    EXPECT_EQ(Measure().horizontal().length_m, 53);
}

// A node has one parent at a time, so attaching must take it out of its old container. The node is
// hidden beforehand to prove that attaching turns its own flag on, unlike SetNodeVisible, which
// leaves that flag alone.
TEST_F(Composite, AttachingMovesTheNodeAndShowsIt) {
    const boost::intrusive_ptr<qelui::ui::UI_Container> elsewhere(new qelui::ui::UI_Container);
    const NodeP a = Part(20, 10);
    elsewhere->ChildPushBack(a);
    a->UI_Show(false);
    composite->AttachCompositeNodeFacade(a.get(), {}, false);
    EXPECT_EQ(elsewhere->ChildSize(), 0u);
    EXPECT_EQ(a->UI_GetParentContainer(), composite.get());
    EXPECT_TRUE(a->UI_IsShown());
}

// Without two_pass a part keeps the height from its first measuring, so plain never gets the
// vertical call. The wrapped part gets exactly one, with its own width of 25 and not the row's 48,
// and its answer of 40 becomes the row's height.
TEST_F(Composite, OnlyTheTwoPassFormMeasuresAgainForTheWidth) {
    auto* plain = new WrappingText;
    auto* wrapped = new WrappingText;
    const NodeP keep_plain = Part(20, 10, plain), keep_wrapped = Part(25, 10, wrapped);
    composite->AttachCompositeNodeFacade(plain, {}, false);
    composite->AttachCompositeNodeFacade(wrapped, {}, false, UI_Composite::two_pass);

    const brantel::extents_t e = Measure();
    EXPECT_EQ(plain->vertical_calls, 0);
    EXPECT_EQ(wrapped->vertical_calls, 1);
    EXPECT_EQ(wrapped->last_width, 25);
    EXPECT_EQ(e.vertical().length_m, 40);
}

TEST_F(Composite, APartTakenAwayIsStillSafeToMeasure) {
    const boost::intrusive_ptr<qelui::ui::UI_Container> elsewhere(new qelui::ui::UI_Container);
    qelcore::utility::WeakPtr<UI_Node> weak;
    {
        // The block ends the local reference, leaving the new container and the composite as the
        // node's holders.
        const NodeP a = Part(20, 10);
        weak = a;
        composite->AttachCompositeNodeFacade(a.get(), {}, false);
        elsewhere->ChildPushBack(a); // re-parented away from the composite
    }
    // Now the composite is the last holder. Its part must own a reference of its own, since being
    // the parent no longer keeps the node alive, and the measure below still uses it. Dropping the
    // composite finally frees the node.
    elsewhere->DeleteChildren();
    EXPECT_FALSE(weak.expired());     // the composite's part keeps it
    EXPECT_EQ(Measure().horizontal().length_m, 20);
    composite.reset();
    EXPECT_TRUE(weak.expired());
}

// The first part throws midway through a pass. Measuring the same composite again must give what
// an untouched one gives, so nothing gathered before the exception may linger and be added a
// second time.
TEST_F(Composite, AFailedMeasureLeavesTheCompositeAsAFreshOne) {
    auto* flaky = new Flaky;
    const NodeP a = Part(20, 10, flaky), b = Part(30, 12);
    composite->AttachCompositeNodeFacade(a.get(), {}, false);
    composite->AttachCompositeNodeFacade(b.get(), {}, false);
    EXPECT_THROW(Measure(), std::runtime_error);
    flaky->failing = false;
    const brantel::extents_t after = Measure();

    const boost::intrusive_ptr<UI_Composite> fresh(new UI_Composite(brantel::place_row));
    // New parts of the same sizes are needed, because attaching a and b here would move them out
    // of the composite under test.
    const NodeP c = Part(20, 10), d = Part(30, 12);
    fresh->AttachCompositeNodeFacade(c.get(), {}, false);
    fresh->AttachCompositeNodeFacade(d.get(), {}, false);
    brantel::extents_t expected;
    fresh->measure(expected);
    EXPECT_EQ(after, expected);
}

TEST_F(Composite, RadioGroupsLookThroughComposites) {
    const auto& traversal = qelui::controls::UI_RadioGroup::GetGetNextIfCompositeFn();
    ASSERT_TRUE(traversal) << "the module's initializer installs the traversal";

    const NodeP plain = Part(5, 5);
    const NodeP first = Part(5, 5);
    const boost::intrusive_ptr<UI_Composite> inner(new UI_Composite(brantel::place_row));
    const boost::intrusive_ptr<UI_Composite> empty(new UI_Composite(brantel::place_row));
    const boost::intrusive_ptr<UI_Composite> holds_empty(new UI_Composite(brantel::place_row));
    inner->AttachCompositeNodeFacade(first.get(), {}, false);
    composite->AttachCompositeNodeFacade(inner.get(), {}, true);
    holds_empty->AttachCompositeNodeFacade(empty.get(), {}, true);

    struct Case {
        const char* name;
        NodeP from, expected;
    };
    // The search follows first children until it reaches a node that is not a composite, or a
    // composite with no children, which is returned itself. So a non-null node never yields null:
    // composite leads through inner to first, and holds_empty stops at empty.
    const Case cases[] = {
        {"a plain node", plain, plain},
        {"a composite", inner, first},
        {"nested composites", composite, first},
        {"an empty composite", empty, empty},
        {"a composite holding an empty one", holds_empty, empty},
    };
    // The installed traversal and the free function are both asked, so that they cannot drift
    // apart.
    for (const auto& c : cases) {
        EXPECT_EQ(traversal(c.from), c.expected) << c.name;
        EXPECT_EQ(qelmorrinvesp::GetNextIfComposite(c.from), c.expected) << c.name;
    }
}

} // namespace
