// The lesson page as the lesson states see it: the free page area as a
// page-turning action's button, group members dragged together, and the
// iterators over links and traces.
#include "ActionFixture.h"

#include "actions/ActionObj.h"
#include "model/KvIterator.h"
#include "platform/GeomFunc.h"

namespace mirtas::test {
namespace {

// A group as the sequencing actions will have one: its targets are its members.
class TTestGroupAction : public TMultiLinkAction {
public:
    explicit TTestGroupAction(TMakeInfo2 &aInfo) : TMultiLinkAction(aInfo, TObjParam{}) {}
    static const TObjInfo &ClassInfo()
    {
        static const TObjInfo info = ClassInfoOf(-1, QStringLiteral("アクション"), QStringLiteral("グループ"),
                                                 setOf(otAction, otLink), setOf(awAction), nullptr);
        return info;
    }
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

// A part the object it belongs to turns about (as a user object's centre).
class TTestCenter : public TLeafObj {
public:
    using TLeafObj::TLeafObj;
    static const TObjInfo &ClassInfo()
    {
        static const TObjInfo info = ClassInfoOf(-1, QStringLiteral("テスト"), QStringLiteral("テスト中心"),
                                                 setOf(otCenter), 0, nullptr);
        return info;
    }
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

class LessonPageTest : public ActionTest {
protected:
    LessonPageTest()
    {
        lessonMode();
        auto fresh = MakeObj<TExecPage>(info());
        info().CreateName(*fresh);
        lesson = static_cast<TExecPage *>(ctx->ExecBook().AdoptPage(std::move(fresh)));
        page = lesson; // the fixture's helpers place objects here
    }
    TTestGroupAction *group(bool aDrag, std::initializer_list<TCommonObj *> aMembers)
    {
        auto g = MakeObj<TTestGroupAction>(info());
        if (aDrag)
            g->Param.ActType = include(g->Param.ActType, atDrag);
        for (TCommonObj *m : aMembers)
            g->GetLink()->AddLink(m);
        return place(std::move(g));
    }
    static TObjList all(std::unique_ptr<TKvIterator> aIt)
    {
        TObjList found;
        while (aIt->HasNext())
            found.push_back(aIt->GetObject());
        return found;
    }
    TExecPage *lesson = nullptr;
};

TEST_F(LessonPageTest, TheFreePageAreaIsThePageTurningActionsButton)
{
    TRectangle *f = figure(0, 0);
    TFor_Action *turn = action(bits({exShow}));
    turn->Param.ActType = include(turn->Param.ActType, awPage);
    action(bits({exShow})); // an ordinary action, in front

    EXPECT_EQ(lesson->Search({500, 500}, k_All), turn);
    EXPECT_EQ(lesson->Search(f->BCenter(), k_All), f); // an object under the point wins

    // Once an object's click runs it, it is that object's action only.
    TRectangle *b = button(turn);
    EXPECT_EQ(all(TLinkIterator(*lesson, *turn)), TObjList{b});
    EXPECT_EQ(lesson->Search({500, 500}, k_All), nullptr);
}

TEST_F(LessonPageTest, GroupMembersThatCanBeDraggedComeAlong)
{
    TRectangle *a = figure(0, 0), *b = figure(200, 0), *hidden = figure(400, 0), *alone = figure(0, 200);
    hidden->SetVisible(false);
    group(true, {a, b, hidden});
    group(false, {a, alone}); // its members are not dragged together

    TObjList members{b};
    EXPECT_EQ(lesson->GetColleague(*a, members), 1);
    EXPECT_EQ(members, (TObjList{b, a}));
    members.clear();
    EXPECT_EQ(lesson->GetColleague(*alone, members), 0);
    EXPECT_TRUE(members.empty());
}

TEST_F(LessonPageTest, TheTraceIteratorFindsObjectsLinkedToATrace)
{
    TRectangle *followed = figure(0, 0);
    figure(200, 0)->SetLinkedObj(action(bits({exShow}))); // a plain click link
    TFor_Action *trace = action(bits({exShow}));
    trace->Param.ActType = include(trace->Param.ActType, awTrace);
    followed->SetLinkedObj(trace);
    EXPECT_EQ(all(TTraceIterator(*lesson)), TObjList{followed});
}

TEST_F(LessonPageTest, AnObjectWithACentrePartTurnsAboutIt)
{
    TRectangle *f = figure(0, 0);
    const TGrabRect grabs = f->Points();
    const TRealPoint dragged{grabs[1].rx + 10, grabs[1].ry + 30};
    TTestCenter center(info());
    center.SetRCenter({300, 200});
    f->SetLinkedObj(&center);

    const double angle = f->RotateAngle(1, {10, 30}, grabs);
    EXPECT_EQ(f->RCenter(), (TRealPoint{300, 200}));
    EXPECT_EQ(f->RotateCenter(1, {}), (TRealPoint{300, 200}));
    EXPECT_NEAR(angle, Bearing({300, 200}, dragged) - Bearing({300, 200}, grabs[1]), 1e-12);

    f->SetLinkedObj(nullptr); // without it: the anchor handle
    f->RotateAngle(1, {10, 30}, grabs);
    EXPECT_EQ(f->RCenter(), grabs[size_t(f->AnchorGrab(1))]);
}

} // namespace
} // namespace mirtas::test
