// Taking steps back: deleted objects return to their places with their
// links, created ones go with the links to them, orders and links come
// back, and the history stays with its page.
#include "undo/UndoFixture.h"

namespace mirtas::test {
namespace {

using StepTest = UndoTest;

TEST_F(StepTest, ADeletedActionReturnsToItsPlaceWithItsTargetsAndTheLinksToIt)
{
    // This first object puts the action at position 1, so the order check catches a restore at the
    // front.
    place(0, 0);
    TRectangle *action = placeMulti(0, 100);
    TRectangle *b = place(200, 0), *c = place(200, 100), *caller = place(400, 0);
    ASSERT_TRUE(action->GetLink()->DoLink(b));
    ASSERT_TRUE(action->GetLink()->DoLink(c));
    ASSERT_TRUE(caller->GetLink()->DoLink(action));
    const std::int64_t id = action->Id();
    const QByteArray saved = recordOf(*action);
    const auto before = order();

    undo->Add(uoDelete, action);
    // One step holds four records: the two targets, the caller's link and the object itself.
    EXPECT_EQ(undo->Count(), 4); // two targets, the caller's link, the object
    EXPECT_EQ(undo->StepCount(), 1);
    remove(action);
    // clearOnGone is true, so the caller's holder dropped the deleted object. Undo must relink it.
    ASSERT_TRUE(linkOf(*caller).Targets.empty());

    TCommonObj *back = undo->ExecuteUndo();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Id(), id);
    EXPECT_EQ(order(), before);
    EXPECT_EQ(recordOf(*back), saved);
    EXPECT_EQ(targetIds(*back), (std::vector<std::int64_t>{b->Id(), c->Id()}));
    // The caller must hold the returned object itself, not the deleted pointer.
    EXPECT_EQ(linkOf(*caller).Targets, (std::vector<TCommonObj *>{back}));
    EXPECT_FALSE(undo->CanUndo());
}

TEST_F(StepTest, ObjectsDeletedTogetherEachReturnToTheirOwnPlace)
{
    // With equal priorities the selection is taken from the highest id, with
    // rising ones from the backmost: undo must not depend on either.
    for (const bool rising : {false, true}) {
        SCOPED_TRACE(rising ? "rising priorities" : "equal priorities");
        // Each round starts with an empty page and history.
        page->Objs().Clear();
        undo->Clear();
        std::vector<TRectangle *> objs;
        for (int i = 0; i < 5; ++i)
            objs.push_back(place(0, 80.0 * i, rising ? i : 0));
        TRectangle *one = objs[1], *three = objs[3];
        ASSERT_TRUE(one->GetLink()->DoLink(three)); // recorded by both deletes, restored once
        const auto before = order();
        const std::int64_t oneId = one->Id(), threeId = three->Id();

        undo->AddMulti(uoDelete, {three, one});
        EXPECT_EQ(undo->StepCount(), 1);
        // The removal order here matches the order of the AddMulti list. Undo must still put each
        // object back at its own position.
        remove(three);
        remove(one);

        EXPECT_NE(undo->ExecuteUndo(), nullptr);
        EXPECT_EQ(order(), before);
        // Objects are found again by id. The link between them must come back exactly once.
        EXPECT_EQ(linkOf(*byId(oneId)).Targets, (std::vector<TCommonObj *>{byId(threeId)}));
        EXPECT_FALSE(undo->CanUndo());
    }
}

TEST_F(StepTest, UndoOfACreationTakesTheObjectAndEveryLinkToIt)
{
    // Holders now keep targets that are destroyed, so any emptied holder shows the undo's own
    // work.
    clearOnGone = false; // only the undo may take the links away
    TRectangle *x = place(), *single = place(0, 100), *multi = placeMulti(0, 200);
    TRectangle *made = place(300, 0);
    undo->Add(uoCreate, made);
    // These links are made after the creation was recorded, yet undo still has to take them.
    ASSERT_TRUE(single->GetLink()->DoLink(made));
    ASSERT_TRUE(multi->GetLink()->DoLink(x));
    ASSERT_TRUE(multi->GetLink()->DoLink(made));
    const std::int64_t id = made->Id();

    // Undoing a creation leaves nothing to select.
    EXPECT_EQ(undo->ExecuteUndo(), nullptr);
    EXPECT_EQ(byId(id), nullptr);
    EXPECT_TRUE(linkOf(*single).Targets.empty());
    // The multi holder keeps its other target x, in place.
    EXPECT_EQ(linkOf(*multi).Targets, (std::vector<TCommonObj *>{x}));

    // A pasted selection goes in one step.
    TRectangle *p1 = place(500, 0), *p2 = place(500, 100);
    const std::int64_t id1 = p1->Id(), id2 = p2->Id();
    undo->AddMulti(uoCreate, {p1, p2});
    undo->ExecuteUndo();
    EXPECT_EQ(byId(id1), nullptr);
    EXPECT_EQ(byId(id2), nullptr);
    // Only x, single and multi are left once made, p1 and p2 are gone.
    EXPECT_EQ(page->Count(), 3);
}

TEST_F(StepTest, TheDrawingOrderComesBackByPosition)
{
    struct Case {
        int from;
        int to;
    };
    for (const Case c : {Case{0, 2}, Case{2, 0}, Case{1, 2}}) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        page->Objs().Clear();
        undo->Clear();
        for (int i = 0; i < 3; ++i)
            place(0, 100.0 * i);
        const auto before = order();
        TCommonObj *obj = page->Objs().GetParts(c.from);
        undo->Add(uoPriority, obj);
        // The object moves from position `from` to `to`. Undo must put it back by position, e.g.
        // case 1 → 2 returns the middle object from the end.
        page->Objs().InsertAt(c.to, page->Objs().Extract(obj));

        EXPECT_EQ(undo->ExecuteUndo(), obj);
        EXPECT_EQ(order(), before);
    }
}

TEST_F(StepTest, AnEditRecordedWithItsOrderTakesBothBackInOneStep)
{
    TRectangle *a = place(0, 0);
    place(0, 100);
    const auto before = order();
    const QByteArray saved = recordOf(*a);
    undo->Add(uoEdit, a, true);
    // a moves from position 0 to 1 and then changes width. A single undo reverts both and empties
    // the history.
    page->Objs().InsertAt(1, page->Objs().Extract(a));
    a->Param.Width = 9;

    EXPECT_EQ(undo->ExecuteUndo(), a);
    EXPECT_EQ(order(), before);
    EXPECT_EQ(recordOf(*a), saved);
    EXPECT_FALSE(undo->CanUndo());
}

TEST_F(StepTest, LinkGesturesAreUndone)
{
    struct Case {
        const char *what;
        bool multi;
        // The clicked target is linked when absent and unlinked when held. For a single holder
        // that is occupied, DoLink refuses.
        std::vector<int> initial; // indexes into the targets below
        int clicked;
    };
    const Case cases[] = {
        {"single: link", false, {}, 0},
        {"single: unlink", false, {0}, 0},
        {"multi: link at the end", true, {0, 1}, 2},
        {"multi: unlink in the middle", true, {0, 1, 2}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        page->Objs().Clear();
        undo->Clear();
        TRectangle *action = c.multi ? placeMulti() : place();
        std::vector<TCommonObj *> targets{place(200, 0), place(200, 100), place(200, 200)};
        // AddLink sets the starting targets without going through the DoLink toggle.
        for (int i : c.initial)
            action->GetLink()->AddLink(targets[size_t(i)]);
        const std::vector<TCommonObj *> before = linkOf(*action).Targets;

        // The link record is taken before the toggle, so it holds the targets in their order
        // beforehand.
        undo->AddLink(action, targets[size_t(c.clicked)]);
        action->GetLink()->DoLink(targets[size_t(c.clicked)]);
        // This guard makes sure the gesture really changed the holder, so the undo check is
        // meaningful.
        ASSERT_NE(linkOf(*action).Targets, before);

        EXPECT_EQ(undo->ExecuteUndo(), nullptr); // links select nothing
        EXPECT_EQ(linkOf(*action).Targets, before);
    }
}

TEST_F(StepTest, ARecordWhoseObjectIsGoneLeavesTheRestOfItsStep)
{
    TRectangle *gone = place(0, 0), *kept = place(0, 100);
    const QByteArray saved = recordOf(*kept);
    undo->AddMulti(uoEdit, {gone, kept});
    // The object is removed without a delete record, so its edit record has nothing to restore.
    remove(gone); // not recorded
    kept->Move({40, 0});

    EXPECT_EQ(undo->ExecuteUndo(), kept);
    EXPECT_EQ(recordOf(*kept), saved);
}

TEST_F(StepTest, TheHistoryBelongsToOnePage)
{
    TRectangle *r = place();
    undo->Add(uoMouseMove, r);
    r->Move({10, 10});

    // Setting the same page again keeps its history.
    undo->SetWorkPage(page); // the same page opened again
    EXPECT_TRUE(undo->CanUndo());

    info().SysMode = smExec; // a lesson: nothing recorded, nothing undone
    // In exec mode, the history offers no undo and Add records nothing. Back in author mode on the
    // same page, the original move record is still there: one record.
    undo->SetWorkPage(page);
    EXPECT_FALSE(undo->CanUndo());
    undo->Add(uoEdit, r);
    info().SysMode = smAuthor;
    undo->SetWorkPage(page);
    EXPECT_EQ(undo->Count(), 1);

    // Another page of the same number: a new book.
    const std::int64_t oldId = page->Id();
    ctx->AuthorBook().NewPageCreate(QStringLiteral("/tmp/y.kvm2"));
    // A new book replaces the old page, and the history's work page becomes null.
    EXPECT_EQ(undo->WorkPage(), nullptr); // the old page is gone
    page = ctx->AuthorBook().Pages(1);
    ASSERT_EQ(page->PageNo(), 1);
    // Pages are told apart by id, not number: the new page 1 starts with an empty history.
    ASSERT_NE(page->Id(), oldId);
    undo->SetWorkPage(page);
    EXPECT_EQ(undo->Count(), 0);
    EXPECT_EQ(undo->ExecuteUndo(), nullptr);
}

} // namespace
} // namespace mirtas::test
