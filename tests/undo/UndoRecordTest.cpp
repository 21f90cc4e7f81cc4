// What the history keeps: one step per user action, the records that add
// nothing dropped, the objects it never records, and its depth.
#include "undo/UndoFixture.h"

#include "model/ObjInfo.h"
#include "model/RecordScope.h"
#include "undo/UndoLinks.h"

#include <stdexcept>

namespace mirtas::test {
namespace {

// A rectangle standing in for a class of another name or kind.
template <const QString &aName, TFormType aForm>
class TStandIn : public TRectangle {
public:
    using TRectangle::TRectangle;
    // Each template instantiation owns its own static, so TClock and TUnsaved each get a separate
    // copy of the rectangle's class info, built once on first call, with the name replaced and the
    // form flags ORed in.
    const TObjInfo &GetObjInfo() const override
    {
        static const TObjInfo info = [] {
            TObjInfo i = TRectangle::ClassInfo();
            i.Name = aName;
            i.FormType |= aForm;
            return i;
        }();
        return info;
    }
};
// The names are namespace-scope objects because a `const QString &` template argument needs an
// object with static storage.
const QString kClock = QStringLiteral("時計");
const QString kScratch = QStringLiteral("下書き");
using TClock = TStandIn<kClock, 0>;
using TUnsaved = TStandIn<kScratch, setOf(otNoSave)>;

using RecordTest = UndoTest;

// Ten key-move records of one object fold into a single record, while each of two mouse moves
// stays its own step.
TEST_F(RecordTest, ArrowMovesCollapseIntoTheFirstWhileMouseMovesEachMakeAStep)
{
    struct Case {
        int code;
        int moves;
        int records;
    };
    for (const Case c : {Case{uoKeyMove, 10, 1}, Case{uoMouseMove, 2, 2}}) {
        SCOPED_TRACE(c.code);
        // Each round starts from an empty history. Rectangles from earlier rounds stay on the
        // page, but nothing records them.
        undo->Clear();
        TRectangle *r = place(10, 20);
        const TRealPoint start = first(*r);
        for (int i = 0; i < c.moves; ++i) {
            // The record is made before the move, as the handler does, so it holds the position
            // the move leaves.
            undo->Add(c.code, r);
            r->Move({5, -3});
        }
        EXPECT_EQ(undo->Count(), c.records);
        EXPECT_EQ(undo->StepCount(), c.records);
        // Undo returns the object it put back.
        EXPECT_EQ(undo->ExecuteUndo(), r);
        if (c.records > 1) {
            // With two mouse records, one undo reverts only the second move. The first point is
            // then start plus (5, −3).
            EXPECT_EQ(first(*r), (TRealPoint{start.rx + 5, start.ry - 3})); // back to after the first move
        }
        // Undoing whatever is left must reach the starting point in both cases. For key moves, the
        // one folded record already holds it.
        while (undo->CanUndo())
            undo->ExecuteUndo();
        EXPECT_EQ(first(*r), start);
    }
}

// Twenty edit records of an object left unchanged between them leave one record. Undo restores its
// bytes and bounds and calls ReleaseButtons once.
TEST_F(RecordTest, EditsOfAnUnchangedObjectLeaveOneRecordThatRestoresItsBytes)
{
    TRectangle *r = place(40, 40);
    const QByteArray before = recordOf(*r);
    const QRect bounds = r->BoundsRect();
    for (int i = 0; i < 20; ++i)
        undo->Add(uoEdit, r); // a handle dragged over twenty mouse moves
    EXPECT_EQ(undo->Count(), 1);

    // The shape, width and centre change only after recording, so undo has something to put back.
    r->GrabToPolygon({{0, 0}, {300, 10}, {280, 200}, {-5, 190}});
    r->Param.Width = 7;
    r->Maker()->SetCenter();
    int released = 0;
    undo->ReleaseButtons = [&] { ++released; };

    EXPECT_EQ(undo->ExecuteUndo(), r);
    EXPECT_EQ(recordOf(*r), before);
    EXPECT_EQ(r->BoundsRect(), bounds);
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(undo->CanUndo());
}

TEST_F(RecordTest, TheClockIsComparedOnlyWhenItsHandleIsReleased)
{
    struct Case {
        const char *what;
        bool clock;
        int firstCode;
        bool changed;
        int secondCode;
        int records;
    };
    const Case cases[] = {
        {"clock, edit after a change", true, uoEdit, true, uoEdit, 1},
        {"clock, release after a change", true, uoEdit, true, uoClock, 2},
        {"clock, release without a change", true, uoClock, false, uoClock, 1},
        {"figure, edit after a change", false, uoEdit, true, uoEdit, 2},
        {"figure, other code without a change", false, 40, false, 40, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        undo->Clear();
        // The clock is added directly rather than through place(), so it keeps TClock's class
        // info.
        TCommonObj *obj = c.clock ? page->AddObj(make<TClock>()) : place();
        undo->Add(c.firstCode, obj);
        if (c.changed)
            obj->Move({12, 0});
        // For the clock, a second edit after a change still folds into the first; only a release
        // record (uoClock) is compared, adding a step if the clock changed. A plain figure that
        // changed gets a second record.
        undo->Add(c.secondCode, obj);
        EXPECT_EQ(undo->Count(), c.records);
    }
}

TEST_F(RecordTest, ObjectsThatAreNeverRecorded)
{
    TRectangle *own = place();
    // −5 in the upper 32 bits makes the id negative. The cases expect create, edit and order
    // records of such an object to be skipped, while a mouse move or delete still records one.
    own->SetId(std::int64_t(-5) << 32);
    // TUnsaved carries otNoSave in its form flags.
    TCommonObj *unsaved = page->AddObj(make<TUnsaved>());
    TRectangle *plain = place();

    struct Case {
        const char *what;
        int code;
        TCommonObj *obj;
        int records;
    };
    const Case cases[] = {
        {"negative id, create", uoCreate, own, 0},
        {"negative id, edit", uoEdit, own, 0},
        {"negative id, order", uoPriority, own, 0},
        {"negative id, move", uoMouseMove, own, 1},
        {"negative id, delete", uoDelete, own, 1},
        {"unsaved class, edit", uoEdit, unsaved, 0},
        {"unsaved class, delete", uoDelete, unsaved, 0},
        {"link code through Add", uoLink, plain, 0},
        {"no object", uoEdit, nullptr, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        undo->Clear();
        undo->Add(c.code, c.obj);
        EXPECT_EQ(undo->Count(), c.records);
    }
    undo->Clear();
    // AddMulti skips the unsaved object but keeps the plain one, so one record remains.
    undo->AddMulti(uoEdit, {unsaved, plain});
    EXPECT_EQ(undo->Count(), 1);

    undo->Clear();
    // With recording disabled, Add, AddLink and AddMulti all leave the history empty.
    undo->SetEnabled(false);
    undo->Add(uoEdit, plain);
    undo->AddLink(plain, own);
    undo->AddMulti(uoEdit, {plain});
    EXPECT_EQ(undo->Count(), 0);
}

TEST_F(RecordTest, RemoveTopWithdrawsOnlyTheEditJustRecorded)
{
    TRectangle *r = place(), *other = place(200, 0);
    undo->Add(uoKeyMove, r);
    undo->Add(uoEdit, r); // a point deletion the figure then refuses
    // RemoveTop takes the top record only when both code and object match. The wrong object, and
    // the key move lying under the edit, leave both records.
    undo->RemoveTop(uoEdit, other);
    undo->RemoveTop(uoKeyMove, r);
    EXPECT_EQ(undo->Count(), 2);

    // Once the edit goes, the key move is on top and can be withdrawn in its turn.
    undo->RemoveTop(uoEdit, r);
    EXPECT_EQ(undo->Count(), 1);
    undo->RemoveTop(uoKeyMove, r);
    EXPECT_FALSE(undo->CanUndo());
}

TEST_F(RecordTest, AMultipleSelectionIsOneStepAndAnEditCanCarryTheOrder)
{
    TRectangle *a = place(0, 0, 2), *b = place(0, 100, 1), *c = place(0, 200, 1);
    // The final true asks for the order along with each edit: three objects give six records in
    // one step.
    undo->AddMulti(uoEdit, {a, b, c}, true);
    EXPECT_EQ(undo->Count(), 6);
    EXPECT_EQ(undo->StepCount(), 1);
    // Taken by priority: the frontmost last.
    const auto &top = dynamic_cast<const TUndoEdit &>(*undo->Top());
    // Only a has priority 2. The top record is an edit, not an order record, and it belongs to a.
    EXPECT_EQ(top.ObjIdx(), a->Id());

    // One object with its order adds two records as a new step: 6 + 2 = 8.
    undo->Add(uoEdit, b, true);
    EXPECT_EQ(undo->Count(), 8);
    EXPECT_EQ(undo->StepCount(), 2);
}

TEST_F(RecordTest, AScopedStepIsKeptDroppedOrKeptThroughAFailure)
{
    TRectangle *a = place(), *b = place(200, 0);
    undo->Add(uoKeyMove, a);
    // One record so far, the key move.
    const int before = undo->Count();
    const TGrabRect aStart = a->Points(), bStart = b->Points();
    {
        // Records made one by one, nested scopes among them: one step.
        TUndoStep step(*undo);
        step.Record(uoEdit, a);
        {
            TUndoStep inner(*undo);
            inner.Record(uoEdit, b);
            // Drop on a nested scope has no effect, because only the outermost scope decides.
            inner.Drop(); // the outermost decides
        }
        a->Move(TRealPoint(5, 0));
        b->Move(TRealPoint(5, 0));
    }
    // The key-move step plus the scoped step, holding the edits of a and b.
    EXPECT_EQ(undo->StepCount(), 2);
    EXPECT_EQ(undo->Count(), before + 2);

    // Nothing changed: the step goes, and only it.
    {
        TUndoStep step(*undo);
        step.Record(uoEdit, a);
        step.Record(uoEdit, b);
        // KeepIf(false) removes only the records this scope made. Earlier steps stay untouched.
        step.KeepIf(false);
    }
    EXPECT_EQ(undo->Count(), before + 2);

    // A change that fails half way keeps its record: undo gives back the state before.
    const TGrabRect saved = a->Points();
    try {
        TUndoStep step(*undo);
        step.Record(uoEdit, a);
        step.Drop();
        a->Move(TRealPoint(7, 0));
        // The exception unwinds a scope that was told to Drop, yet the test expects its record
        // kept as a third step.
        throw std::runtime_error("half way");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(undo->StepCount(), 3);
    ASSERT_NE(undo->ExecuteUndo(), nullptr);
    // After undo, the object is looked up again by id instead of reusing the old pointer.
    a = static_cast<TRectangle *>(undo->GetTarget(a->Id()));
    EXPECT_EQ(a->Points(), saved);

    // Undoing the scoped step takes both objects back together.
    const std::int64_t aId = a->Id(), bId = b->Id();
    // One undo reverts both edits of the scoped step, leaving only the key move.
    undo->ExecuteUndo();
    EXPECT_EQ(undo->GetTarget(aId)->Points(), aStart);
    EXPECT_EQ(undo->GetTarget(bId)->Points(), bStart);
    EXPECT_EQ(undo->StepCount(), 1);
}

TEST_F(RecordTest, BeyondTheDepthTheOldestWholeStepsGo)
{
    // The first step records a and b together. kDepth more single steps push it out whole, taking
    // both records, so Count equals kDepth.
    TRectangle *a = place(0, 0), *b = place(0, 100);
    const TRealPoint bStart = first(*b);
    undo->AddMulti(uoMouseMove, {a, b});
    a->Move({1, 0});
    b->Move({1, 0});
    const TRealPoint aAfterFirst = first(*a);
    for (int i = 0; i < TAbUndo::kDepth; ++i) {
        undo->Add(uoMouseMove, a);
        a->Move({1, 0});
    }
    EXPECT_EQ(undo->StepCount(), TAbUndo::kDepth);
    EXPECT_EQ(undo->Count(), TAbUndo::kDepth); // both records of the first step went

    int steps = 0;
    while (undo->CanUndo()) {
        undo->ExecuteUndo();
        ++steps;
    }
    EXPECT_EQ(steps, TAbUndo::kDepth);
    // Full undo stops at the state after the first step: a sits one unit right of its start, and
    // b's move can no longer be undone.
    EXPECT_EQ(first(*a), aAfterFirst);
    EXPECT_NE(first(*b), bStart);
}

// The animation library, when present, is offered each operation first and
// puts an animator's first point back itself.
class TAnimSpy final : public IAnimUndo {
public:
    // The spy claims only the `taken` object, and so the history keeps no record of it.
    bool Offer(int, TCommonObj &aClient) override { return &aClient == taken; }
    void AddAnim(int, TCommonObj *) override {}
    void SetAnim(TCommonObj *) override {}
    void Leave() override { ++left; }
    // The spy stores the point it is handed and takes the restore on itself only for the animator.
    bool RestoreFirstPoint(TCommonObj &aObj, const TRealPoint &aPoint) override
    {
        restored = aPoint;
        return &aObj == animator;
    }
    TCommonObj *taken = nullptr;
    TCommonObj *animator = nullptr;
    TRealPoint restored{-1, -1};
    int left = 0;
};

TEST_F(RecordTest, TheAnimationShareTakesItsOperationsAndItsAnimators)
{
    TRectangle *key = place(), *animator = place(50, 50);
    auto spy = std::make_unique<TAnimSpy>();
    TAnimSpy &anim = *spy;
    anim.taken = key;
    anim.animator = animator;
    undo->SetAnimUndo(std::move(spy));

    undo->Add(uoEdit, key);
    // The library took the key's edit, so nothing was recorded.
    EXPECT_EQ(undo->Count(), 0);
    undo->LeaveAnimation();
    EXPECT_EQ(anim.left, 1);

    const TRealPoint start = first(*animator);
    undo->Add(uoMouseMove, animator);
    animator->Move({30, 30});
    undo->ExecuteUndo();
    // Undo hands the recorded first point to the library. Because it returned true for the
    // animator, the history does not move the object itself.
    EXPECT_EQ(anim.restored, start);
    EXPECT_NE(first(*animator), start); // the animation library's to move back
}

} // namespace
} // namespace mirtas::test
