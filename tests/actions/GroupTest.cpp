// The group: its members run all together, in turn, at random or as an
// action chooses; walks that come round to it end; its records keep the
// members in link order, by id or, in the oldest records, by name.
#include "ActionFixture.h"

#include "actions/Group.h"
#include "actions/PageActions.h"
#include "actions/Timer.h"
#include "model/PropertyPages.h"
#include "platform/Version.h"

#include <cstring>
#include <set>

namespace mirtas::test {
namespace {

class GroupTest : public ActionTest {
protected:
    GroupTest()
    {
        lessonMode();
        for (int i = 0; i < 3; ++i) {
            figures.push_back(figure(200.0 * i, 0));
            TFor_Action *m = action(bits({exMove}), figures.back());
            m->ActParam.MovePosX = 1;
            movers.push_back(m);
        }
    }

    // A group of aMembers (the movers when none), linked as the teacher
    // links them, run as aKinds say.
    TFor_Group *group(TActType aKinds, const TObjList &aMembers = {})
    {
        auto g = MakeObj<TFor_Group>(info());
        g->Maker()->CreateName(false);
        g->Param.ActType = aKinds;
        for (TCommonObj *m : aMembers.empty() ? movers : aMembers)
            EXPECT_TRUE(g->GetLink()->DoLink(m));
        return place(std::move(g));
    }
    static TFor_GrpEx &exOf(TFor_Group *aGroup) { return static_cast<TFor_GrpEx &>(*aGroup->Ex()); }
    // Which members a click on aButton ran (1-based, in member order).
    std::vector<int> runs(TCommonObj *aButton)
    {
        std::vector<double> before;
        for (TCommonObj *f : figures)
            before.push_back(f->Points()[0].rx);
        EXPECT_TRUE(click(*aButton));
        std::vector<int> ran;
        for (size_t i = 0; i < figures.size(); ++i)
            for (double d = figures[i]->Points()[0].rx - before[i]; d > 0.5; d -= 1)
                ran.push_back(int(i) + 1);
        return ran;
    }

    TObjList figures;
    TObjList movers;
};

TEST_F(GroupTest, MembersRunAllTogetherInTurnOrNotAtAllAsTheGroupSays)
{
    // etAll wins over etOrder, etOrder over etOrder2.
    struct {
        TActType Kinds;
        std::vector<std::vector<int>> Clicks;
    } const cases[] = {
        {setOf(etAll), {{1, 2, 3}, {1, 2, 3}}},
        {setOf(etAll) | setOf(etOrder), {{1, 2, 3}}},
        {setOf(etOrder), {{1}, {2}, {3}, {1}}},
        {setOf(etOrder) | setOf(etOrder2), {{1}, {2}}},
        {setOf(atDrag), {{}, {}}},
    };
    for (const auto &c : cases) {
        TCommonObj *b = button(group(c.Kinds));
        for (const std::vector<int> &expected : c.Clicks)
            EXPECT_EQ(runs(b), expected) << c.Kinds;
    }
}

TEST_F(GroupTest, AtRandomEveryMemberMayComeAndTheDrawIsTheGroupsOwn)
{
    TFor_Group *g = group(setOf(etOrder2));
    TCommonObj *b = button(g);
    // A draw of 0 stands for the last member.
    exOf(g).Draw = [](int) { return 0; };
    EXPECT_EQ(runs(b), std::vector<int>{3});
    exOf(g).Draw = [](int) { return 2; };
    EXPECT_EQ(runs(b), std::vector<int>{2});
    EXPECT_EQ(exOf(g).Order(), 2);

    // The same seed, the same members; in time every member comes.
    TFor_Group *one = group(setOf(etOrder2)), *twin = group(setOf(etOrder2));
    TCommonObj *oneButton = button(one), *twinButton = button(twin);
    exOf(one).Seed(7);
    exOf(twin).Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 60; ++i) {
        const std::vector<int> first = runs(oneButton), second = runs(twinButton);
        ASSERT_EQ(first.size(), 1u);
        EXPECT_EQ(first, second);
        seen.insert(first[0]);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

TEST_F(GroupTest, AChosenMemberRunsAloneAndLeavesTheTurnAsItWas)
{
    TFor_Group *g = group(setOf(etOrder) | setOf(etAll));
    TCommonObj *plain = button(g);
    TFor_Action *chooser = action(bits({exExec}), g);
    chooser->ActParam.Value = 2;
    TCommonObj *choose = button(chooser);

    EXPECT_EQ(runs(choose), std::vector<int>{2});
    g->Param.ActType = setOf(etOrder);
    EXPECT_EQ(runs(plain), std::vector<int>{1});
    EXPECT_EQ(runs(choose), std::vector<int>{2});
    EXPECT_EQ(runs(plain), std::vector<int>{2});
    EXPECT_EQ(runs(plain), std::vector<int>{3});

    // A number that names no member, or an action without exExec, chooses
    // nothing: the group runs in turn.
    int next = 1;
    for (auto [exe, value] : {std::pair{bits({exExec}), 4}, {bits({exExec}), 0}, {bits({exMove}), 2}}) {
        chooser->ActParam.ExeType = exe;
        chooser->ActParam.Value = value;
        EXPECT_EQ(runs(choose), std::vector<int>{next++});
    }
}

TEST_F(GroupTest, AWalkThatComesRoundToAGroupEndsThere)
{
    // Directly: a member leads back to its group.
    TFor_Group *g = group(setOf(etAll));
    g->GetLink()->AddLink(action(0, g));
    EXPECT_EQ(runs(button(g)), (std::vector<int>{1, 2, 3}));

    // Through another group.
    TFor_Group *outer = group(setOf(etAll), {movers[0]});
    TFor_Group *inner = group(setOf(etAll), {movers[1]});
    outer->GetLink()->AddLink(action(0, inner));
    inner->GetLink()->AddLink(action(0, outer));
    EXPECT_EQ(runs(button(outer)), (std::vector<int>{1, 2}));

    // Every path through a lattice of groups is a walk of its own but for
    // the budget they all share: 2^16 paths, fewer than a thousand runs.
    TObjList level{group(setOf(etAll), {movers[2]}), group(setOf(etAll), {movers[2]})};
    for (int i = 0; i < 16; ++i) {
        TObjList above;
        for (int j = 0; j < 2; ++j)
            above.push_back(group(setOf(etAll), {action(0, level[0]), action(0, level[1])}));
        level = above;
    }
    const std::vector<int> ran = runs(button(level[0]));
    EXPECT_GT(ran.size(), 0u);
    EXPECT_LT(ran.size(), size_t(TCircuit::kMaxRuns));
}

TEST_F(GroupTest, MembersAndWhatLinksToAGroupFollowItsRules)
{
    TFor_Group *g = group(setOf(etAll), {movers[0]});
    auto page1 = MakeObj<TFor_Page>(info());
    auto timer = MakeObj<TKvTimer>(info());
    auto other = MakeObj<TFor_Group>(info());
    TRectangle *f = figure();
    struct {
        TCommonObj *Obj;
        bool Member;   // CanLink
        bool LinksTo;  // LinkObjFrom(aObj) reaches the group
    } const cases[] = {
        {f, true, true},
        {movers[1], true, true},
        {timer.get(), true, false},
        {page1.get(), false, false}, // awPage
        {other.get(), false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(g->GetLink()->CanLink(c.Obj), c.Member) << c.Obj->Param.ObjName.toStdString();
        EXPECT_EQ(g->LinkObjFrom(c.Obj, 0, 0) == g, c.LinksTo) << c.Obj->Param.ObjName.toStdString();
    }
    EXPECT_EQ(g->LinkObjFrom(nullptr, -1, -1), g); // the link starts here
    EXPECT_EQ(g->LinkObjFrom(nullptr, 3, 3), nullptr);

    // The teacher's clicks: none changes nothing, a member leaves, a refused
    // object is not taken.
    EXPECT_TRUE(g->GetLink()->DoLink(nullptr));
    EXPECT_TRUE(g->GetLink()->DoLink(movers[0]));
    EXPECT_EQ(g->GetLink()->LinkCount(), 0);
    EXPECT_FALSE(g->GetLink()->DoLink(other.get()));
    EXPECT_EQ(g->GetLink()->LinkCount(), 0);

    // The property page sets and clears the kinds.
    std::vector<TPropPage> pages;
    g->AddCustomPanels(pages);
    ASSERT_EQ(pages.size(), 1u);
    QStringList captions;
    for (const TPropField &field : pages[0].Fields) {
        EXPECT_EQ(field.Group, QStringLiteral("実 行"));
        captions << field.Caption;
    }
    EXPECT_EQ(captions, (QStringList{"ドラッグ可", "同時実行", "順次実行", "ランダム実行"}));
    pages[0].Fields[2].Set(*g, true);
    pages[0].Fields[1].Set(*g, false);
    EXPECT_EQ(g->Param.ActType, setOf(etOrder));
}

TEST_F(GroupTest, RecordsKeepTheMembersInLinkOrderByteForByte)
{
    ctx->SysInfo().SetSysMode(smAuthor);
    // Linked last, the member on the lowest layer stays last.
    movers[0]->Param.Layer = 5;
    movers[2]->Param.Layer = 1;
    TFor_Group *g = group(setOf(atDrag) | setOf(etOrder), {movers[0], movers[1], movers[2]});
    const QByteArray authored = recordOf(*g);

    lessonMode();
    auto lesson = roundTrip(*g);
    ASSERT_NE(dynamic_cast<TFor_GrpEx *>(lesson->Ex()), nullptr);
    lesson->UpdateLink(page);
    EXPECT_EQ(static_cast<TFor_Group &>(*lesson).Members(), (TObjList{movers[0], movers[1], movers[2]}));
    EXPECT_EQ(recordOf(*lesson), authored);
    ctx->SysInfo().SetSysMode(smAuthor);
    auto again = roundTrip(*lesson);
    again->UpdateLink(page);
    EXPECT_EQ(recordOf(*again), authored);
}

TEST_F(GroupTest, TheOldestRecordsNameTheirMembers)
{
    ctx->SysInfo().SetSysMode(smAuthor);
    TFor_Group *empty = group(setOf(etAll), {figures[0]});
    empty->GetLink()->RemoveLink(figures[0]);
    // The record without its option block (int32 0), as version 1.5, with
    // two names and a third that names nothing.
    const QByteArray record = recordOf(*empty);
    TMetaStream names;
    names.writeInt32(3);
    for (const TCommonObj *o : {figures[2], figures[0]})
        names.writeString(o->Name);
    names.writeString(QStringLiteral("無い[0]"));
    QByteArray old = record.mid(4, record.size() - 8) + names.data();
    const float version = 1.5f;
    std::memcpy(old.data(), &version, 4);
    const std::int32_t length = std::int32_t(old.size());
    old.prepend(QByteArray(reinterpret_cast<const char *>(&length), 4));

    auto back = readBack(old);
    auto *g = dynamic_cast<TFor_Group *>(back.get());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->LinkNames.size(), 3);
    g->UpdateLink(page);
    EXPECT_EQ(g->Members(), (TObjList{figures[2], figures[0]}));
    EXPECT_TRUE(g->LinkNames.isEmpty());

    // A count past the bytes present reads what is there.
    std::int32_t huge = 1 << 30;
    std::memcpy(old.data() + record.size() - 4, &huge, 4);
    auto cut = readBack(old);
    ASSERT_NE(dynamic_cast<TFor_Group *>(cut.get()), nullptr);
    EXPECT_LE(static_cast<TFor_Group &>(*cut).LinkNames.size(), 3);
}

} // namespace
} // namespace mirtas::test
