// The copy action: copies of the clicked object laid out from its target,
// its offset and limit kept as text, and its records.
#include "ActionFixture.h"

#include "actions/CopyAction.h"
#include "model/PropertyPages.h"
#include "model/SysInfo.h"
#include "undo/ExUndo.h"

namespace mirtas::test {
namespace {

class CopyActionTest : public ActionTest {
protected:
    // The history is local to the test body; clearing the pointer here as well keeps it from
    // outliving the history when an assertion leaves the body early.
    ~CopyActionTest() override { info().LessonRecord = nullptr; }

    // SetCode takes the offset and limit together; the action's text then holds them encoded, as
    // the property page test checks.
    TFor_Copy *copyAction(QPoint aOffset, int aLimit, TCommonObj *aTarget)
    {
        auto a = MakeObj<TFor_Copy>(info());
        a->Maker()->CreateName(false);
        a->SetCode(TCopyCode{aOffset, aLimit});
        a->SetLinkedObj(aTarget);
        return place(std::move(a));
    }
    // The objects on the page that are neither the given ones nor actions.
    TObjList copies(const TObjList &aKnown) const
    {
        // Anything on the page that is neither in aKnown nor an action counts as a copy made by a
        // click.
        TObjList made;
        for (TCommonObj *o : page->Objs())
            if (std::find(aKnown.begin(), aKnown.end(), o) == aKnown.end() && !dynamic_cast<TActionObj *>(o))
                made.push_back(o);
        return made;
    }
};

TEST_F(CopyActionTest, EachClickLaysACopyOneOffsetStepFurtherUpToTheLimit)
{
    struct Case {
        double zoom;
        TRealPoint step; // the offset (25, 10) at that zoom, rounded half to even
    };
    // At zoom 1.5 the offset (25, 10) becomes (37.5, 15), and 37.5 rounds to even as 38.
    for (const Case c : {Case{1.0, {25, 10}}, Case{1.5, {38, 15}}}) {
        // Each zoom starts from an empty page and its own undo history, recorded through
        // LessonRecord.
        page->Objs().Clear();
        ctx->SysInfo().SetZoom(c.zoom);
        lessonMode();
        TExUndo history(ctx->ExecBook());
        history.Open();
        info().LessonRecord = &history;
        TRectangle *target = figure(300, 300);
        TFor_Copy *copy = copyAction({25, 10}, 3, target);
        TRectangle *source = button(copy);
        const TObjList known{target, source};
        for (int k = 0; k < 4; ++k)
            click(*source);
        const TObjList made = copies(known);
        // With a limit of 3, four clicks make three copies; each copy adds one undo step whose
        // operator is a removal.
        ASSERT_EQ(made.size(), 3u) << c.zoom; // the fourth click made none
        EXPECT_EQ(copy->CopyCount, 3);
        EXPECT_EQ(history.Count(), 3) << c.zoom;
        EXPECT_EQ(history.TopOperator(), eoRemove);
        for (int k = 0; k < 3; ++k) {
            const TCommonObj *m = made[size_t(k)];
            // Copy k lies k steps from the target's centre, so the first lies right on the target.
            EXPECT_NEAR(m->BCenter().rx, target->BCenter().rx + c.step.rx * k, 1e-9) << c.zoom << " " << k;
            EXPECT_NEAR(m->BCenter().ry, target->BCenter().ry + c.step.ry * k, 1e-9) << c.zoom << " " << k;
            // A copy is shown, has its own name, and runs nothing when clicked.
            EXPECT_TRUE(m->GetVisible());
            EXPECT_NE(m->Id(), source->Id());
            EXPECT_EQ(m->LinkedObj(), nullptr);
            EXPECT_FALSE(inSet(m->Param.ActType, atAction));
        }
        // The page opened again: copying starts afresh.
        copy->Open(1);
        click(*source);
        EXPECT_EQ(copies(known).size(), 4u);
        info().LessonRecord = nullptr;
    }
}

TEST_F(CopyActionTest, TheTargetItselfClickedIsCopiedOneStepAwayAndWithoutATargetOverItself)
{
    lessonMode();
    TRectangle *target = figure(300, 300);
    TFor_Copy *copy = copyAction({25, 10}, 999, target);
    // The target links its own click to the copy action; with a limit of 999, two clicks give
    // copies one and two steps away (+25 in x, then +20 in y).
    ASSERT_TRUE(target->GetLink()->DoLink(copy));
    click(*target);
    click(*target);
    TObjList made = copies({target});
    ASSERT_EQ(made.size(), 2u);
    EXPECT_NEAR(made[0]->BCenter().rx, target->BCenter().rx + 25, 1e-9);
    EXPECT_NEAR(made[1]->BCenter().ry, target->BCenter().ry + 20, 1e-9);

    page->Objs().Clear();
    // With no target the copy lands on the clicked object itself, and the scaling effect halves
    // its width to within a pixel.
    TFor_Copy *free = copyAction({25, 10}, 999, nullptr);
    free->ActParam.ExeType = bits({exScaling});
    free->ActParam.Scaling = 0.5;
    TRectangle *source = button(free);
    click(*source);
    made = copies({source});
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NEAR(made[0]->BCenter().rx, source->BCenter().rx, 1e-9);
    EXPECT_NEAR(made[0]->BCenter().ry, source->BCenter().ry, 1e-9);
    EXPECT_NEAR(made[0]->BoundsRect().width(), source->BoundsRect().width() / 2.0, 1.0);
}

TEST_F(CopyActionTest, OffsetAndLimitAreKeptAsCodeStarLimit)
{
    struct Case {
        QPoint offset;
        int limit;
        const char *text;
    };
    // In these cases the text is a number, '*', then the limit, the number being 1000·|x| + |y|
    // plus 2,000,000 for a negative x and 3,000,000 for a negative y: (−25, 10) gives 2025010.
    for (const Case &c : {Case{{-25, 10}, 3, "2025010*3"}, Case{{25, 10}, 999, "25010*999"},
                          Case{{-25, -10}, 5, "5025010*5"}, Case{{0, -7}, 1, "3000007*1"},
                          Case{{999, 999}, 999, "999999*999"}}) {
        const TCopyCode code{c.offset, c.limit};
        EXPECT_EQ(code.Encode(), QString::fromLatin1(c.text)) << c.text;
        const TCopyCode back = TCopyCode::Decode(code.Encode());
        EXPECT_EQ(back.Offset, c.offset) << c.text;
        EXPECT_EQ(back.Limit, c.limit) << c.text;
    }
    // Texts from a book are not trusted: no star, garbage or a huge limit.
    struct Odd {
        const char *text;
        QPoint offset;
        int limit;
    };
    // A missing or unreadable part falls back to offset (25, 10) or limit 999, a limit of 100000
    // reads as 999, a too large offset as (999, 999), and a limit of −4 as 0.
    for (const Odd &o : {Odd{"2025010", {-25, 10}, 999}, Odd{"abc*x", {25, 10}, 999}, Odd{"", {25, 10}, 999},
                         Odd{"25010*100000", {25, 10}, 999}, Odd{"-5*3", {25, 10}, 3},
                         Odd{"99999999999*-4", {999, 999}, 0}}) {
        const TCopyCode d = TCopyCode::Decode(QString::fromLatin1(o.text));
        EXPECT_EQ(d.Offset, o.offset) << o.text;
        EXPECT_EQ(d.Limit, o.limit) << o.text;
    }
}

TEST_F(CopyActionTest, ThePropertyPageReencodesTheTextAndRefusesMoreThanTheBound)
{
    TFor_Copy *copy = copyAction({25, 10}, 999, nullptr);
    TPropPages pages;
    copy->AddCustomPanels(pages);
    ASSERT_EQ(pages.size(), 1u);
    // Looks a field up by caption; when none matches it records a failure and returns the first
    // field so the test can carry on.
    auto field = [&](const char16_t *aCaption) -> const TPropField & {
        for (const TPropField &f : pages[0].Fields)
            if (f.Caption == QString::fromUtf16(aCaption))
                return f;
        ADD_FAILURE() << "no field";
        return pages[0].Fields.front();
    };
    // Set returns an empty text when it accepts the value and rewrites the action's text at once:
    // x of −25 with a limit of 3 gives "2025010*3".
    EXPECT_TRUE(field(u"増幅X").Set(*copy, -25).isEmpty());
    EXPECT_TRUE(field(u"制限数").Set(*copy, 3).isEmpty());
    EXPECT_EQ(copy->Param.Text, QStringLiteral("2025010*3"));
    // Entries of 1000 for the limit or the y offset, and a limit of 0, are refused when parsed.
    for (const auto &[caption, entry] : {std::pair{u"制限数", "1000"}, {u"制限数", "0"}, {u"増幅Y", "1000"}})
        EXPECT_FALSE(ParseEntry(field(caption), QString::fromLatin1(entry)).Refusal.isEmpty()) << entry;
    // A refused Set leaves the stored text as it was.
    EXPECT_FALSE(field(u"制限数").Set(*copy, 5000).isEmpty());
    EXPECT_EQ(copy->Param.Text, QStringLiteral("2025010*3"));
}

TEST_F(CopyActionTest, RecordsRoundTripByteForByteAndTheLessonReadsTheCode)
{
    TRectangle *target = figure(300, 300);
    TFor_Copy *copy = copyAction({-25, 10}, 3, target);
    copy->ActParam.ExeType = bits({exScaling});
    copy->ActParam.Scaling = 1.5;
    // The record is taken while authoring; the lesson copy and a copy read back while authoring
    // must both write the same bytes.
    const QByteArray stored = recordOf(*copy);

    lessonMode();
    auto *inLesson = dynamic_cast<TFor_Copy *>(page->AddObj(readBack(stored)));
    ASSERT_NE(inLesson, nullptr);
    inLesson->UpdateLink(page);
    // After reading and resolving, the lesson object reads its offset and limit back from the
    // stored code and finds its target by id.
    EXPECT_EQ(inLesson->OffsetPos(), QPoint(-25, 10));
    EXPECT_EQ(inLesson->CopyLimit(), 3);
    EXPECT_EQ(inLesson->LinkedObj(), target);
    const QByteArray fromLesson = recordOf(*inLesson);
    EXPECT_EQ(fromLesson, stored);
    ctx->SysInfo().SetSysMode(smAuthor);
    TCommonObj *back = page->AddObj(readBack(fromLesson));
    back->UpdateLink(page);
    EXPECT_EQ(recordOf(*back), stored);
}

} // namespace
} // namespace mirtas::test
