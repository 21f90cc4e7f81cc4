// Child pools: order by layer then priority, and the reordering calls.
#include "ModelFixture.h"

#include "model/AbObjPool.h"

namespace mirtas::test {
namespace {

class PoolTest : public ModelTest {
protected:
    // Children named by letter, in pool order.
    QString order() const
    {
        QString s;
        for (const TCommonObj *o : g->Objs())
            s += o->Param.Text;
        return s;
    }
    TCommonObj *add(const char *tag, std::uint8_t layer, std::int32_t priority, bool insert = false)
    {
        auto o = leaf(0, 0, layer, priority);
        o->Param.Text = QString::fromLatin1(tag);
        return insert ? g->Objs().InsertObj(std::move(o)) : g->AddObj(std::move(o));
    }
    std::unique_ptr<TTestGroup> g = group();
};

TEST_F(PoolTest, AddObjPutsANodeInFrontOfItsEqualsAndInsertObjBehind)
{
    add("a", 1, 5);
    add("b", 1, 5);            // in front of a
    add("c", 1, 5, true);      // behind a and b
    add("d", 0, 9);            // lower layer: backmost
    add("e", 1, 4);            // lower priority on layer 1
    add("f", 2, -100);         // higher layer: frontmost
    EXPECT_EQ(order(), QStringLiteral("decabf"));
    EXPECT_EQ(g->Objs().IndexOf(g->Objs().GetParts(5)), 5);
    EXPECT_EQ(g->Objs().GetParts(6), nullptr);
    EXPECT_EQ(g->Objs().GetParts(-1), nullptr);
}

TEST_F(PoolTest, MoveOrderAtBothEndsKeepsLayerAndPriority)
{
    TCommonObj *a = add("a", 0, 0);
    add("b", 0, 0);
    add("c", 0, 0);
    add("d", 0, 0);
    add("e", 0, 0);
    ASSERT_EQ(order(), QStringLiteral("abcde"));

    g->Objs().MoveOrder(a, 1000); // past the end: last
    EXPECT_EQ(order(), QStringLiteral("bcdea"));
    g->Objs().MoveOrder(a, 1);
    EXPECT_EQ(order(), QStringLiteral("bacde"));
    g->Objs().MoveOrder(a, 0);    // to the front of its equals
    EXPECT_EQ(order(), QStringLiteral("bcdea"));
    g->Objs().MoveOrder(g->Objs().GetParts(0), -5);
    EXPECT_EQ(order(), QStringLiteral("cdeab"));
    EXPECT_EQ(a->Param.Layer, 0);
    EXPECT_EQ(a->Param.Priority, 0);

    // MoveBack goes behind its equals; an absent node changes nothing.
    EXPECT_TRUE(g->Objs().MoveBack(a));
    EXPECT_EQ(order(), QStringLiteral("acdeb"));
    auto stranger = leaf();
    EXPECT_FALSE(g->Objs().MoveFront(stranger.get()));
    g->Objs().MoveOrder(stranger.get(), 2);
    EXPECT_EQ(order(), QStringLiteral("acdeb"));
}

TEST_F(PoolTest, AddingAfterAHandMadeOrderStillFindsTheFirstGreaterKey)
{
    add("a", 0, 1);
    TCommonObj *b = add("b", 0, 2);
    add("c", 0, 3);
    g->Objs().MoveOrder(b, 0);      // front of its equals: it has none, stays "abc"
    g->Objs().MoveOrder(g->Objs().GetParts(2), 1); // c to position 1: "acb"
    ASSERT_EQ(order(), QStringLiteral("acb"));
    add("d", 0, 2);                 // before the first greater key (c, 3)
    EXPECT_EQ(order(), QStringLiteral("adcb"));
}

TEST_F(PoolTest, ChildrenKnowTheirParentUntilTakenOut)
{
    TCommonObj *a = add("a", 0, 0);
    EXPECT_EQ(a->Parent(), g.get());
    std::unique_ptr<TCommonObj> out = g->RemoveObj(a);
    ASSERT_EQ(out.get(), a);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(g->Count(), 0);
}

// A child that frees a sibling as it closes (an animation taking its moving
// copy off the page): the sibling is never reached after it was freed, and
// every child still there is closed once.
class TClosingLeaf : public TTestLeaf {
public:
    using TTestLeaf::TTestLeaf;
    void Close() override
    {
        ++Closed;
        if (Drop)
            Parent()->RemoveObj(Drop);
    }
    TCommonObj *Drop = nullptr;
    int Closed = 0;
};

TEST_F(PoolTest, ClosingAChildThatFreesASiblingClosesOnlyThoseStillThere)
{
    std::vector<TClosingLeaf *> kids;
    for (int i = 0; i < 4; ++i)
        kids.push_back(static_cast<TClosingLeaf *>(g->AddObj(std::make_unique<TClosingLeaf>(info()))));
    kids[0]->Drop = kids[2]; // frees a child not yet closed
    kids[1]->Drop = kids[0]; // and one already closed
    g->Close();
    ASSERT_EQ(g->Count(), 2);
    EXPECT_EQ(kids[1]->Closed, 1);
    EXPECT_EQ(kids[3]->Closed, 1);
}

} // namespace
} // namespace mirtas::test
