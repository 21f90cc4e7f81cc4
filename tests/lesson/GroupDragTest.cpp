// Dragging one member of a group in a lesson: with "ドラッグ可" every shown
// member moves by the same offset as one undo step; without it the pressed
// object moves alone.
#include "actions/Group.h"
#include "actions/RegisterActions.h"
#include "figures/FigureFixture.h"
#include "lesson/LessonFixture.h"
#include "figures/Rectangles.h"
#include "interact/ClassBehaviours.h"
#include "interact/FakePageView.h"
#include "interact/InputScript.h"
#include "lesson/ExecHandler.h"
#include "lesson/GroupDrag.h"
#include "model/AuthorBook.h"
#include "model/MetaPage.h"
#include "undo/ExUndo.h"

#include <optional>

namespace mirtas::test {
namespace {

const TGrabRect kBox{{100, 100}, {200, 100}, {200, 160}, {100, 160}};

class GroupDragTest : public FigureTest {
protected:
    // Order matters: action classes and lesson states are registered before any object is made,
    // and the lesson mode is set before the page is made. The new lesson page is adopted by the
    // lesson book and made current. The view becomes the base before the history and handler that
    // use it. The history is opened on that same book before the handler is given it as the lesson
    // undo.
    GroupDragTest()
    {
        registerActionClasses(ctx->ObjClassList());
        installActionLinks(info());
        registerLessonStates(behaviours);
        ctx->SysInfo().SetSysMode(smExec);
        TMetaBook &book = ctx->ExecBook();
        auto fresh = MakeObj<TExecPage>(info());
        info().CreateName(*fresh);
        page = book.AdoptPage(std::move(fresh));
        book.SetPage(book.Objs().IndexOf(page));
        info().Base = &view;
        history.emplace(book);
        history->Open();
        handler = std::make_unique<TExecHandler>(view, info());
        handler->RootObj = [this] { return page; };
        handler->LessonUndo = &*history;
        handler->SetBehaviours(&behaviours);
        handler->Construct(nullptr);
        script = std::make_unique<TInputScript>(*handler);
    }
    // The handler is destroyed first, while the view is still the base; the remaining members then
    // go in reverse order of declaration.
    ~GroupDragTest() override
    {
        handler.reset();
        info().Base = nullptr;
    }

    // Makes a shown, draggable copy of kBox moved by (dx, dy). It is remade before it goes on the
    // page and returns the pointer the page keeps.
    TRectangle *figure(double dx, double dy)
    {
        auto r = make<TRectangle>(shifted(kBox, dx, dy));
        r->Param.ActType = setOf(atShow) | setOf(atDrag);
        r->Maker()->ReMake(nullptr);
        return static_cast<TRectangle *>(page->AddObj(std::move(r)));
    }
    // Makes a named group on the page linked to each member. Passing false strips atDrag, so
    // pressing a member does not carry the rest along.
    TFor_Group *group(bool aDrag, const TObjList &aMembers)
    {
        auto g = MakeObj<TFor_Group>(info());
        g->Maker()->CreateName(false);
        if (!aDrag)
            g->Param.ActType = exclude(g->Param.ActType, atDrag);
        for (TCommonObj *m : aMembers)
            g->GetLink()->AddLink(m);
        return static_cast<TFor_Group *>(page->AddObj(std::move(g)));
    }
    void run(const QString &aScript) { script->Run(aScript); }

    // Declared before the handler, so it outlives the handler that holds a pointer to it.
    TClassBehaviours behaviours;
    TestView view;
    TMetaPage *page = nullptr;
    // Kept optional so it is only built over the lesson book once the page exists.
    std::optional<TExUndo> history;
    std::unique_ptr<TExecHandler> handler;
    std::unique_ptr<TInputScript> script;
};

TEST_F(GroupDragTest, DraggingAMemberMovesEveryShownMemberAsOneStep)
{
    // alone sits at (500,300)-(600,360), away from the press at 150,130, which is the centre of a.
    TRectangle *a = figure(0, 0), *b = figure(200, 0), *c = figure(0, 200), *hidden = figure(400, 0);
    TRectangle *alone = figure(400, 200);
    hidden->SetVisible(false);
    group(true, {a, b, hidden});
    // a is in two draggable groups, so b and c both follow it, while a itself is counted once and
    // moves only (40,20).
    group(true, {a, c}); // a's second group: c comes too, a moves once
    // The group of alone and b has no drag, so dragging b through another group leaves alone where
    // it is.
    group(false, {alone, b});

    // Pressed at 150,130 and released at 190,150, so every moved corner shifts by (40,20).
    run("drag 150,130 -> 190,150 x4");
    ASSERT_NE(dynamic_cast<TGroupDragEvent *>(handler->MouseEvent()), nullptr);
    EXPECT_EQ(corners(a), shifted(kBox, 40, 20));
    EXPECT_EQ(corners(b), shifted(kBox, 240, 20));
    EXPECT_EQ(corners(c), shifted(kBox, 40, 220));
    EXPECT_EQ(corners(hidden), shifted(kBox, 400, 0));
    EXPECT_EQ(corners(alone), shifted(kBox, 400, 200));
    // All the members' moves make up a single step, and any halting of the history is balanced
    // again by the end.
    EXPECT_EQ(history->StepCount(), 1);
    EXPECT_EQ(history->HaltDepth(), 0);

    // A click moves nothing and leaves no step; undo puts every member back.
    run("click 190,150");
    EXPECT_EQ(history->StepCount(), 1);
    ASSERT_TRUE(history->ExecuteUndo());
    // Members are looked up by id on the current work page after the undo, rather than through the
    // old pointers.
    TMetaPage *now = ctx->ExecBook().WorkPage();
    EXPECT_EQ(corners(now->GetObjs(a->Id())), kBox);
    EXPECT_EQ(corners(now->GetObjs(b->Id())), shifted(kBox, 200, 0));
    EXPECT_EQ(corners(now->GetObjs(c->Id())), shifted(kBox, 0, 200));
}

TEST_F(GroupDragTest, WithoutDragAllowedThePressedObjectMovesAlone)
{
    TRectangle *a = figure(0, 0), *b = figure(200, 0);
    group(false, {a, b});
    // The press on a moves only a by (40,20); b, in the same undraggable group, stays put.
    run("drag 150,130 -> 190,150 x4");
    EXPECT_EQ(corners(a), shifted(kBox, 40, 20));
    EXPECT_EQ(corners(b), shifted(kBox, 200, 0));

    // Pressing another member of a draggable group takes that group's
    // members from then on.
    TRectangle *c = figure(0, 200), *d = figure(200, 200);
    group(true, {c, d});
    // 150,330 is the centre of c at (100,300)-(200,360); both c and d move by (10,10).
    run("drag 150,330 -> 160,340 x2");
    EXPECT_EQ(corners(c), shifted(kBox, 10, 210));
    EXPECT_EQ(corners(d), shifted(kBox, 210, 210));
    // Pressing d at its centre and dragging by (-10,-10) brings both back to where they were made.
    run("drag 350,330 -> 340,320 x2");
    EXPECT_EQ(corners(c), shifted(kBox, 0, 200));
    EXPECT_EQ(corners(d), shifted(kBox, 200, 200));
}

} // namespace
} // namespace mirtas::test
