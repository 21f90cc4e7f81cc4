// The trace as the teacher places it: its link to the followed object (both
// ways, with the ring on the object's centre), its label and handles, and
// its record, which the lesson trace reads and writes byte for byte.
#include "tracks/TracksFixture.h"

#include "actions/Links.h"
#include "actions/RegisterActions.h"
#include "model/CustomMaker.h"
#include "model/ObjInfo.h"
#include "model/PropertyPages.h"
#include "tracks/Tracks.h"

namespace mirtas::test {
namespace {

class AuthorTraceTest : public TracksTest {
protected:
    AuthorTraceTest()
    {
        installActionLinks(info());
        ctx->SysInfo().SetSysMode(smAuthor);
    }
    TTracks *placed(const TRealPoint &aLabel)
    {
        std::unique_ptr<TCommonObj> made = info().CreateObject(tracecmd::TraceName.toString());
        auto *t = dynamic_cast<TTracks *>(made.get());
        EXPECT_NE(t, nullptr);
        t->Move(aLabel);
        page->AddObj(std::move(made));
        return t;
    }
    // Something to follow: a drawable object with a click link.
    TFreeShape *figure()
    {
        auto shape = MakeObj<TFreeShape>(info());
        shape->Param.Width = 2;
        shape->SetPoints({kBreakPoint, {40, 40}, {80, 60}, kBreakPoint});
        shape->SetPointCount(3);
        shape->Maker()->Update();
        return static_cast<TFreeShape *>(page->AddObj(std::move(shape)));
    }
};

TEST_F(AuthorTraceTest, LinkingPointsTheObjectBackAtTheTraceAndPutsTheRingOnItsCentre)
{
    TTracks *t = placed({300, 200});
    EXPECT_EQ(t->Points(), (TGrabRect{{300, 200}, {300, 200}})); // unlinked: the ring on the label
    EXPECT_EQ(t->BCenter(), (TRealPoint{300, 200}));
    EXPECT_EQ(t->BoundsRect(), QRect(281, 190, 39, 23));
    EXPECT_EQ(t->LinkObjFrom(nullptr, 0, 0), t);
    EXPECT_EQ(t->LinkObjFrom(t, 0, 0), nullptr);

    TFreeShape *f = figure();
    ASSERT_TRUE(t->GetLink()->CanLink(f));
    ASSERT_TRUE(t->GetLink()->DoLink(f));
    EXPECT_EQ(t->LinkedObj(), f);
    EXPECT_EQ(f->LinkedObj(), t);               // its click link says who draws its path
    EXPECT_FALSE(inSet(f->Param.ActType, atAction)); // and a click runs nothing
    EXPECT_EQ(t->Ring(), f->RCenter());
    EXPECT_EQ(t->GetLinkedId(), f->Id());

    // The same gesture again unlinks both ways and brings the ring home.
    EXPECT_FALSE(t->GetLink()->DoLink(f));
    EXPECT_EQ(t->LinkedObj(), nullptr);
    EXPECT_EQ(f->LinkedObj(), nullptr);
    EXPECT_EQ(t->Ring(), (TRealPoint{300, 200}));
    EXPECT_EQ(t->GetLinkedId(), 0);
}

TEST_F(AuthorTraceTest, HandlesAreTheRingAndTheLabelEachMovedAlone)
{
    TTracks *t = placed({300, 200});
    TFreeShape *f = figure();
    t->GetLink()->DoLink(f);
    const QPoint ring(int(t->Ring().rx), int(t->Ring().ry));
    EXPECT_TRUE(t->PtInOwnGrab(TTracks::kRing, ring + QPoint(8, -8)));
    EXPECT_FALSE(t->PtInOwnGrab(TTracks::kRing, ring + QPoint(10, 0)));
    EXPECT_TRUE(t->PtInOwnGrab(TTracks::kLabel, QPoint(281, 190)));
    EXPECT_FALSE(t->PtInOwnGrab(TTracks::kLabel, QPoint(320, 200)));
    EXPECT_FALSE(t->PtInOwnGrab(2, QPoint(300, 200)));
    EXPECT_FALSE(t->ICan(atSize));
    EXPECT_EQ(t->Search({300, 200}, k_allObj), t);
    EXPECT_EQ(t->Search(t->Ring(), k_allObj), nullptr); // only the label is hit

    TGrabRect grabs;
    t->PolygonToGrab(grabs);
    t->GrabToPolygon(t->FormatGrab(TTracks::kLabel, {10, 5}, grabs, 0));
    t->ReMake();
    EXPECT_EQ(t->Points()[TTracks::kLabel], (TRealPoint{310, 205}));
    EXPECT_EQ(t->Ring(), f->RCenter());
    EXPECT_EQ(t->LastGrab(), TTracks::kLabel);
    EXPECT_EQ(t->BoundsRect(), QRect(291, 195, 39, 23));

    // The label and its ring are drawn; a selected trace shows its handles in red.
    EXPECT_GT(inkOf(painted(*t, {400, 300})), 200);
}

TEST_F(AuthorTraceTest, TheLayerOfTheLessonPathIsChosenInThePropertyBox)
{
    TTracks *t = placed({100, 100});
    std::vector<TPropPage> pages;
    t->AddCustomPanels(pages);
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].Fields.size(), 1u);
    const TPropField &above = pages[0].Fields[0];
    EXPECT_EQ(above.Caption, QStringLiteral("上に描く"));
    EXPECT_TRUE(above.Get(*t).toBool());
    above.Set(*t, false);
    EXPECT_EQ(t->Param.value2(), TTracks::kLayerBelow);
    above.Set(*t, true);
    EXPECT_EQ(t->Param.value2(), TTracks::kLayerAbove);
}

TEST_F(AuthorTraceTest, TheRecordReadsAndWritesTheSameBytesInBothModes)
{
    TTracks *t = placed({300, 200});
    TFreeShape *f = figure();
    t->GetLink()->DoLink(f);
    t->SetDrawnAbove(false);
    const QByteArray authored = recordOf(*t);

    auto again = readBack(authored); // by the teacher
    ASSERT_NE(dynamic_cast<TTracks *>(again.get()), nullptr);
    EXPECT_EQ(again->GetLinkedId(), f->Id());
    EXPECT_EQ(recordOf(*again), authored);

    ctx->SysInfo().SetSysMode(smExec); // in a lesson
    auto lesson = readBack(authored);
    auto *ex = dynamic_cast<TTracksEx *>(lesson.get());
    ASSERT_NE(ex, nullptr);
    EXPECT_EQ(ex->Param.Layer, TTracks::kLayerBelow);
    EXPECT_EQ(ex->BCenter(), t->Ring());
    EXPECT_EQ(ex->TargetId(), f->Id());
    EXPECT_EQ(recordOf(*ex), authored);

    // A path drawn in the lesson moves the ring to where the trace is now,
    // and the teacher reads that back as it was written.
    send(*ex, tracecmd::DragPath);
    send(*ex, tracecmd::Start);
    ex->Move({30, 20}, ssLeft);
    const QByteArray fromLesson = recordOf(*ex);
    ctx->SysInfo().SetSysMode(smAuthor);
    auto read = readBack(fromLesson);
    auto *back = dynamic_cast<TTracks *>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Ring(), (TRealPoint{t->Ring().rx + 30, t->Ring().ry + 20}));
    EXPECT_EQ(recordOf(*back), fromLesson);
}

TEST_F(AuthorTraceTest, ThePaletteOffersItAmongTheActions)
{
    const TObjInfo info = ctx->ObjClassList().GetInfo(tracecmd::TraceName.toString(), smAuthor);
    EXPECT_EQ(info.IndexNo, 1560);
    EXPECT_EQ(info.ClassName, QStringLiteral("アクション"));
    EXPECT_EQ(info.Caption, QStringLiteral("軌 跡"));
    EXPECT_EQ(info.Hint, QStringLiteral("軌跡を描く"));
    EXPECT_TRUE(info.Serves(otAuthor));
    EXPECT_FALSE(info.Serves(otExec));
    EXPECT_EQ(ctx->ObjClassList().GetInfo(tracecmd::TraceName.toString(), smExec).IndexNo, -1);
}

} // namespace
} // namespace mirtas::test
