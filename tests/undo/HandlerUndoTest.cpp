// The authoring handler recording into the real history: what one gesture
// leaves as one step, and what taking that step back restores.
#include "interact/AuthorFixture.h"
#include "interact/AuthorStates.h"
#include "interact/Drag.h"

#include "actions/ForAction.h"
#include "actions/RegisterActions.h"
#include "figures/Rectangles.h"
#include "figures/Triangles.h"
#include "model/Link.h"
#include "undo/AbUndo.h"

#include <algorithm>
#include <optional>

namespace mirtas::test {
namespace {

const TGrabRect kBox{{100, 100}, {200, 100}, {200, 160}, {100, 160}};

TGrabRect shifted(TGrabRect aPoints, double dx, double dy)
{
    for (TRealPoint &p : aPoints) {
        p.rx += dx;
        p.ry += dy;
    }
    return aPoints;
}

// The four corners of a quadrilateral's outline (the side midpoints follow).
TGrabRect corners(const TCommonObj *aObj)
{
    const TGrabRect &p = aObj->Points();
    return TGrabRect(p.begin(), p.begin() + std::min<std::ptrdiff_t>(4, std::ptrdiff_t(p.size())));
}

QString at(const char *aVerb, const TRealPoint &aPoint)
{
    return QStringLiteral("%1 %2,%3").arg(QString::fromUtf8(aVerb)).arg(int(aPoint.rx)).arg(int(aPoint.ry));
}

class HandlerUndoTest : public AuthorTest {
protected:
    HandlerUndoTest()
    {
        // As the program does before any object is made: the action classes
        // and the click links of drawable objects.
        registerActionClasses(ctx->ObjClassList());
        installActionLinks(info());
        history.emplace(info());
        handler->SetUndo(&*history);
        history->SetWorkPage(page);
    }
    ~HandlerUndoTest() override
    {
        // The handler outlives the history: it must not keep pointing at it.
        handler->SetUndo(&undo);
        history.reset();
    }

    // The undo command as the program runs it: nothing selected while the
    // step runs, then what the step answered becomes the active object, then
    // the page is refreshed.
    TCommonObj *undoStep()
    {
        handler->ClearActive();
        handler->CreateNormalEvent();
        TCommonObj *result = history->ExecuteUndo();
        if (result && result->Parent())
            handler->CreateEvent(&TAuthorObjEvent::ClassInfo(), result);
        handler->PageChanged();
        return result;
    }

    TCommonObj *objAt(int aIndex) const { return page->Objs().GetParts(aIndex); }
    TCommonObj *byId(std::int64_t aId) const { return page->GetObjs(aId); }
    static TCommonObj *target(const TCommonObj *aObj)
    {
        const TLink *link = aObj ? aObj->GetLink() : nullptr;
        return link ? link->GetLink(0) : nullptr;
    }

    std::optional<TAbUndo> history;
};

TEST_F(HandlerUndoTest, AHandleDragIsOneStepThatRestoresTheBytes)
{
    auto *rect = place<TRectangle>(kBox);
    run("click 150,130");
    ASSERT_EQ(handler->ActiveObj(), rect);
    EXPECT_EQ(history->StepCount(), 0); // a click changes nothing
    const QByteArray before = recordOf(*rect);

    TGrabRect grabs;
    rect->PolygonToGrab(grabs);
    const TRealPoint corner = grabs[2];
    run(at("press", corner) + QStringLiteral(" / move %1,%2 x20 / release").arg(int(corner.rx) + 30).arg(int(corner.ry) + 20));
    ASSERT_NE(recordOf(*rect), before);
    EXPECT_EQ(history->StepCount(), 1);
    EXPECT_EQ(history->Count(), 1);

    EXPECT_EQ(undoStep(), rect);
    EXPECT_EQ(recordOf(*rect), before);
    EXPECT_FALSE(history->CanUndo());
    EXPECT_EQ(handler->ActiveObj(), rect);
}

TEST_F(HandlerUndoTest, ArrowKeysCollapseButMouseDragsDoNot)
{
    auto *rect = place<TRectangle>(kBox);
    run("click 150,130");
    for (int i = 0; i < 10; ++i)
        run("key Right");
    ASSERT_EQ(corners(rect), shifted(kBox, 10, 0));
    EXPECT_EQ(history->StepCount(), 1);
    EXPECT_EQ(undoStep(), rect);
    EXPECT_EQ(corners(rect), kBox);
    EXPECT_FALSE(history->CanUndo());

    run("drag 150,130 -> 170,145 x4");
    run("drag 170,145 -> 200,145 x4");
    ASSERT_EQ(corners(rect), shifted(kBox, 50, 15));
    EXPECT_EQ(history->StepCount(), 2);
    undoStep();
    EXPECT_EQ(corners(rect), shifted(kBox, 20, 15));
    undoStep();
    EXPECT_EQ(corners(rect), kBox);
    EXPECT_FALSE(history->CanUndo());

    // Arrow presses after a drag are a step of their own.
    run("click 150,130 / drag 150,130 -> 160,130 x4 / key Down / key Down");
    EXPECT_EQ(history->StepCount(), 2);
    undoStep();
    EXPECT_EQ(corners(rect), shifted(kBox, 10, 0));
}

TEST_F(HandlerUndoTest, ADeletedActionComesBackInPlaceWithItsLinks)
{
    auto *shown = place<TRectangle>(kBox);
    auto *button1 = place<TRectangle>(shifted(kBox, 0, 200));
    // Two actions, so that the one deleted lies between others.
    for (const char *where : {"click 400,150", "click 400,300"}) {
        choose(QString::fromUtf8("アクション"));
        run(where);
    }
    ASSERT_EQ(page->Count(), 4);
    TCommonObj *action = handler->ActiveObj();
    ASSERT_TRUE(dynamic_cast<TFor_Action *>(action));
    auto *button2 = place<TRectangle>(shifted(kBox, 0, 400));
    const QPoint actionAt = action->BoundsRect().center();

    // action -> shown, then each button -> action, all by the link gesture.
    handler->SetLink(nullptr, true);
    run("click 150,130");
    ASSERT_EQ(target(action), shown);
    for (TCommonObj *button : {static_cast<TCommonObj *>(button1), static_cast<TCommonObj *>(button2)}) {
        run(at("click", button->BCenter()));
        ASSERT_EQ(handler->ActiveObj(), button);
        handler->SetLink(nullptr, true);
        run(QStringLiteral("click %1,%2").arg(actionAt.x()).arg(actionAt.y()));
        ASSERT_EQ(target(button), action);
    }

    const std::int64_t id = action->Id();
    const int index = page->Objs().IndexOf(action);
    ASSERT_GT(index, 0);
    ASSERT_LT(index, page->Count() - 1);
    const TLinkSources sourcesBefore = history->LinkIterator(*action);
    const QByteArray actionBytes = recordOf(*action);
    const QByteArray button1Bytes = recordOf(*button1);
    const QByteArray button2Bytes = recordOf(*button2);
    const int steps = history->StepCount();

    run(QStringLiteral("click %1,%2 / key Delete").arg(actionAt.x()).arg(actionAt.y()));
    ASSERT_EQ(byId(id), nullptr);
    EXPECT_EQ(target(button1), nullptr);
    EXPECT_EQ(history->StepCount(), steps + 1);

    TCommonObj *back = undoStep();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Id(), id);
    EXPECT_EQ(page->Objs().IndexOf(back), index);
    EXPECT_EQ(target(back), shown);
    EXPECT_EQ(target(button1), back);
    EXPECT_EQ(target(button2), back);
    const TLinkSources sourcesAfter = history->LinkIterator(*back);
    ASSERT_EQ(sourcesAfter.size(), sourcesBefore.size());
    for (size_t i = 0; i < sourcesAfter.size(); ++i) {
        EXPECT_EQ(sourcesAfter[i].action, sourcesBefore[i].action);
        EXPECT_EQ(sourcesAfter[i].index, sourcesBefore[i].index);
    }
    EXPECT_EQ(recordOf(*back), actionBytes);
    EXPECT_EQ(recordOf(*button1), button1Bytes);
    EXPECT_EQ(recordOf(*button2), button2Bytes);
    EXPECT_EQ(history->StepCount(), steps);
}

TEST_F(HandlerUndoTest, AMultipleDeleteRestoresEachDrawingIndex)
{
    // Each one made in front of those made before: the drawing order runs
    // against the ids, as the history sorts a multiple record.
    std::vector<TRectangle *> rects;
    for (int i = 0; i < 5; ++i) {
        auto rect = make<TRectangle>(shifted(kBox, 150.0 * i, 0));
        rect->Param.Priority = 50 - 10 * i;
        rect->Maker()->ReMake(nullptr);
        rects.push_back(static_cast<TRectangle *>(page->AddObj(std::move(rect))));
    }
    ASSERT_EQ(objAt(0), rects[4]);
    std::vector<std::int64_t> ids;
    std::vector<QByteArray> bytes;
    for (int i = 0; i < page->Count(); ++i) {
        ids.push_back(objAt(i)->Id());
        bytes.push_back(recordOf(*objAt(i)));
    }

    run(at("click", rects[0]->BCenter()) + QStringLiteral(" / ") + at("ctrl click", rects[2]->BCenter())
        + QStringLiteral(" / ") + at("ctrl click", rects[4]->BCenter()));
    ASSERT_TRUE(handler->MultiSelecting());
    ASSERT_EQ(handler->Selection().size(), 3u);
    run("key Delete");
    ASSERT_EQ(page->Count(), 2);
    EXPECT_EQ(history->StepCount(), 1);

    EXPECT_NE(undoStep(), nullptr);
    ASSERT_EQ(page->Count(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(objAt(i)->Id(), ids[size_t(i)]);
        EXPECT_EQ(recordOf(*objAt(i)), bytes[size_t(i)]);
    }
    EXPECT_FALSE(history->CanUndo());

    // The same after Select All: every object, one step.
    run("key Ctrl+A / key Delete");
    ASSERT_EQ(page->Count(), 0);
    undoStep();
    ASSERT_EQ(page->Count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(objAt(i)->Id(), ids[size_t(i)]) << i;
}

TEST_F(HandlerUndoTest, ThePageRefreshKeepsTheSelectionOfThePageShown)
{
    auto *rect = place<TRectangle>(kBox);
    run("click 150,130 / key Right / key Right");
    EXPECT_EQ(undoStep(), rect);
    EXPECT_EQ(corners(rect), kBox);
    ASSERT_EQ(handler->ActiveObj(), rect);
    EXPECT_TRUE(dynamic_cast<TAuthorObjEvent *>(handler->MouseEvent()));
    // Its handles are where the object is now, and it drags from there.
    TGrabRect grabs;
    rect->PolygonToGrab(grabs);
    EXPECT_EQ(handler->Drag()->DragRect(), grabs);
    run("drag 150,130 -> 160,130 x4");
    EXPECT_EQ(corners(rect), shifted(kBox, 10, 0));

    // Showing another page leaves nothing selected.
    page = ctx->AuthorBook().AddPage();
    history->SetWorkPage(page);
    handler->PageChanged();
    EXPECT_EQ(handler->ActiveObj(), nullptr);
}

TEST_F(HandlerUndoTest, LinkingOntoAnActionWhoseTargetIsTakenLeavesNoStep)
{
    auto *first = place<TRectangle>(kBox);
    place<TRectangle>(shifted(kBox, 0, 200));
    choose(QString::fromUtf8("アクション"));
    run("click 400,150");
    TCommonObj *action = handler->ActiveObj();
    ASSERT_TRUE(dynamic_cast<TFor_Action *>(action));
    const QPoint actionAt = action->BoundsRect().center();
    handler->SetLink(nullptr, true);
    run("click 150,130");
    ASSERT_EQ(target(action), first);
    run("click 150,130 / key Right");
    const int steps = history->StepCount();

    // The action keeps one target: a click on the second object links nothing.
    run(QStringLiteral("click %1,%2").arg(actionAt.x()).arg(actionAt.y()));
    handler->SetLink(nullptr, true);
    run("click 150,330");
    EXPECT_EQ(target(action), first);
    EXPECT_EQ(history->StepCount(), steps);

    // Undo takes back the key move; the link stays.
    undoStep();
    EXPECT_EQ(corners(first), kBox);
    EXPECT_EQ(target(action), first);
}

TEST_F(HandlerUndoTest, LockingASelectionIsOneStep)
{
    auto *a = place<TRectangle>(kBox);
    auto *b = place<TRectangle>(shifted(kBox, 300, 0));
    run("drag 50,50 -> 600,300 x4");
    ASSERT_EQ(handler->Selection().size(), 2u);
    const int steps = history->StepCount();
    handler->ToggleLock();
    ASSERT_TRUE(a->Param.Rocking && b->Param.Rocking);
    EXPECT_EQ(history->StepCount(), steps + 1);
    undoStep();
    EXPECT_FALSE(byId(a->Id())->Param.Rocking);
    EXPECT_FALSE(byId(b->Id())->Param.Rocking);
}

TEST_F(HandlerUndoTest, SnappingMovesOnlyWhatADragRecorded)
{
    // The second box's first corner lies 14 pixels from the first's top right.
    struct Case {
        const char *what;
        const char *script;
        int newSteps;
    };
    const Case cases[] = {
        {"selecting another object", "click 260,130 / click 150,130", 0},
        {"clicking on the empty page", "click 260,130 / click 700,500", 0},
        {"clicking one of its handles", "click 260,130 / click 310,170 / click 700,500", 0},
        {"dropping a copy of it", "click 700,500 / ctrl press 260,130 / ctrl move 260,400 x5 / ctrl release", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        handler->CreateNormalEvent();
        page->Objs().Clear();
        history->Clear();
        handler->SetAdsorbMode(true);
        place<TRectangle>(kBox);
        auto *near = place<TRectangle>(shifted(kBox, 110, 10));
        run(QString::fromUtf8(c.script));
        EXPECT_EQ(corners(near), shifted(kBox, 110, 10));
        EXPECT_EQ(history->StepCount(), c.newSteps);
    }

    // A drag ends in a snap, recorded first: one step takes it back.
    handler->CreateNormalEvent();
    page->Objs().Clear();
    history->Clear();
    place<TRectangle>(kBox);
    auto *near = place<TRectangle>(shifted(kBox, 110, 10));
    run("drag 260,130 -> 261,131 x4");
    EXPECT_EQ(corners(near), shifted(kBox, 100, 0));
    EXPECT_EQ(history->StepCount(), 1);
    undoStep();
    EXPECT_EQ(corners(near), shifted(kBox, 110, 10));
}

TEST_F(HandlerUndoTest, UndoingACreationTakesTheObjectAway)
{
    choose(QString::fromUtf8("三角形"));
    run("click 300,200");
    ASSERT_EQ(page->Count(), 1);
    EXPECT_TRUE(dynamic_cast<TCustomTriangl *>(handler->ActiveObj()));
    EXPECT_EQ(history->StepCount(), 1);

    EXPECT_EQ(undoStep(), nullptr);
    EXPECT_EQ(page->Count(), 0);
    EXPECT_EQ(handler->ActiveObj(), nullptr);
    EXPECT_FALSE(history->CanUndo());
    // Nothing left pointing at the freed triangle.
    run("click 300,200 / drag 250,150 -> 350,250 x4");
    EXPECT_EQ(page->Count(), 0);
}

} // namespace
} // namespace mirtas::test
