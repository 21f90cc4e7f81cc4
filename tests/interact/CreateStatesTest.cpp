// Placing palette objects: by a click, by dragging out a size, point by
// point; painting and the dropper.
#include "interact/AuthorFixture.h"
#include "interact/AuthorStates.h"
#include "interact/CreateStates.h"
#include "interact/Drag.h"
#include "interact/ToolStates.h"
#include "figures/Polygons.h"
#include "figures/Rectangles.h"
#include "figures/Triangles.h"
#include "model/DisplayNames.h"

namespace mirtas::test {
namespace {

// Each test builds its own book, page, handler and recorder, so every case below starts from an
// empty page 1 and an empty record.
class CreateStatesTest : public AuthorTest {};

TEST_F(CreateStatesTest, AClickPlacesTheDefaultSizeCentredOnIt)
{
    // Both palette classes share one page: the object, the selection and the records are cleared
    // at the end of each pass, so the next class again expects Count 1 and exactly one uoCreate.
    for (const char *name : {"三角形", "長方形"}) {
        SCOPED_TRACE(name);
        choose(QString::fromUtf8(name));
        run("click 300,200");
        ASSERT_EQ(page->Count(), 1);
        TCommonObj *obj = page->Objs().GetParts(0);
        const QRect b = obj->BoundsRect();
        // Halving the width drops the remainder, hence the tolerance of one pixel; for example,
        // left 249 and width 101 give 249 + 50 = 299, which is within 1 of 300.
        EXPECT_LE(std::abs(b.left() + b.width() / 2 - 300), 1) << b.left() << "," << b.width();
        EXPECT_LE(std::abs(b.top() + b.height() / 2 - 200), 1) << b.top() << "," << b.height();
        EXPECT_EQ(handler->ActiveObj(), obj);
        EXPECT_EQ(handler->ObjMode(), omNon);
        EXPECT_TRUE(dynamic_cast<TAuthorObjEvent *>(handler->MouseEvent()));
        EXPECT_EQ(undo.count(uoCreate), 1);
        handler->ClearActive();
        page->RemoveObj(obj);
        undo.Entries.clear();
    }
}

TEST_F(CreateStatesTest, DraggingOutASizePlacesTheOppositeCorner)
{
    // What is made is the outline shown at the last move, anchored at the press.
    choose(QStringLiteral("長方形"));
    // The release is held back so that the drag's outline can be read while the drag is still
    // live.
    run("press 100,100 / move 220,180 x5");
    // The outline is copied by value before the release, so the comparison below checks what was
    // shown rather than anything held afterwards.
    const TGrabRect shown = static_cast<TObjDrag *>(handler->Drag())->SaveRect();
    ASSERT_FALSE(shown.empty());
    run("release");
    ASSERT_EQ(page->Count(), 1);
    TCommonObj *rect = page->Objs().GetParts(0);
    EXPECT_EQ(rect->Points(), shown);
    EXPECT_EQ(rect->Points()[0], (TRealPoint{100, 100}));
    // Past 150 shows that the far corner followed the drag toward 220 rather than staying near the
    // press.
    EXPECT_GT(rect->Points()[2].rx, 150);
    EXPECT_EQ(handler->ActiveObj(), rect);
    EXPECT_EQ(undo.count(uoCreate), 1);
}

TEST_F(CreateStatesTest, APolygonEndsOnlyWithItsMinimumPoints)
{
    choose(QStringLiteral("多角形"));
    // The first drag places points while the mode stays omCreate; the state is kept so later
    // presses can be checked against it.
    run("drag 100,100 -> 200,100 x5");
    EXPECT_EQ(handler->ObjMode(), omCreate);
    TCustomEvent *creating = handler->MouseEvent();
    ASSERT_TRUE(dynamic_cast<TCreate2Event *>(creating));
    // Too early: two points placed, a right release does not end it.
    run("press right 150,150 / move 150,160 x2 / release right");
    EXPECT_EQ(handler->ObjMode(), omCreate);
    EXPECT_EQ(handler->MouseEvent(), creating); // the state kept every press
    // One more point, then a right press and release, completes the figure: the mode returns to
    // omNon and one polygon starts at the first press.
    run("drag 200,200 -> 160,200 x3 / press right 100,180 / move 100,190 / release right");
    EXPECT_EQ(handler->ObjMode(), omNon);
    ASSERT_EQ(page->Count(), 1);
    TCommonObj *poly = page->Objs().GetParts(0);
    EXPECT_GE(poly->Points().size(), 3u);
    EXPECT_EQ(poly->Points()[0], (TRealPoint{100, 100}));
    EXPECT_EQ(handler->ActiveObj(), poly);
    EXPECT_EQ(undo.count(uoCreate), 1);
}

TEST_F(CreateStatesTest, AnAbandonedCreationLeavesNothingBehind)
{
    choose(QStringLiteral("多角形"));
    // The unfinished polygon already sits on the page, so switching the mode to omNon has to take
    // it off and leave no create record.
    run("drag 100,100 -> 200,100 x5");
    ASSERT_EQ(page->Count(), 1);
    handler->CreateEvent(nullptr, omNon);
    EXPECT_EQ(page->Count(), 0);
    EXPECT_EQ(undo.count(uoCreate), 0);
    // Later input must not reach the removed polygon.
    run("click 150,100 / drag 50,50 -> 250,250 x4");
}

TEST_F(CreateStatesTest, ThePaletteRefusalIsShownAndPlacesNothing)
{
    // Page number 0 with the animator class makes the palette refuse, so the click shows the
    // refusal text and clears the selected class.
    palette->PageNo = 0;
    ctx->SysInfo().SelectObj = names::Animator.toString();
    ctx->SysInfo().SelectedFile = QStringLiteral("anim.jpg");
    handler->CreateEvent(nullptr, omCreate);
    run("click 100,100");
    EXPECT_EQ(messages.texts(), QStringList{TPaletteRequest::kNoAnimatorOnCommonPage});
    EXPECT_EQ(page->Count(), 0);
    EXPECT_EQ(handler->ObjMode(), omNon);
    EXPECT_TRUE(ctx->SysInfo().SelectObj.isEmpty());
}

TEST_F(CreateStatesTest, PaintingTakesTheSampleThatTheDropperRead)
{
    auto *tri = place<TkTriangl>({{100, 100}, {200, 100}, {150, 180}});
    // PixelAt reads this buffer, so only this pixel differs from the white fill.
    view.BackBuffer.setPixelColor(10, 10, QColor(0x12, 0x34, 0x56));
    TPlainToolAction spoit, paint;
    ASSERT_TRUE(handler->SetSpoit(&spoit, true));
    run("click 10,10");
    EXPECT_EQ(handler->ColorSample.Color, fromQColor(QColor(0x12, 0x34, 0x56)));
    // The dropper stays on across clicks and each click replaces the sample, so this one reads
    // white.
    run("click 11,11"); // the dropper keeps sampling while on
    EXPECT_EQ(handler->ColorSample.Color, fromQColor(Qt::white));
    // The colour is sampled again so that it is the one kept when the dropper is turned off.
    view.BackBuffer.setPixelColor(12, 12, QColor(0x12, 0x34, 0x56));
    run("click 12,12");
    ASSERT_TRUE(handler->SetSpoit(&spoit, false));

    // Painting fills the clicked triangle with the last sample and makes exactly one edit record.
    ASSERT_TRUE(handler->SetCoating(&paint, true));
    run("click 150,130");
    EXPECT_TRUE(tri->Param.Coating);
    EXPECT_EQ(tri->Param.FaceColor, fromQColor(QColor(0x12, 0x34, 0x56)));
    EXPECT_EQ(undo.count(uoEdit), 1);
}

} // namespace
} // namespace mirtas::test
