/*
 * Checks that the animation share installed into the authoring history records edits to one
 * animator's key copies and undoes them: added and deleted keys, merged moves and edits, the
 * animator deleted whole, and its box moved. Each test records through Add or AddAnim, changes the
 * animator or a key by hand, then calls ExecuteUndo and compares key ids, times and first points
 * with values taken before the change. SetAnim makes one animator current; records naming anything
 * else, or made once that animator has left the page, are expected to be refused or dropped.
 */
#include "AnimFixture.h"

#include "anim/AnimUndo.h"
#include "model/CustomMaker.h"
#include "model/RecordScope.h"
#include "undo/AbUndo.h"

namespace mirtas::test {
namespace {

// An animator of three keys (times 1000, 500 and 700) being edited, with the
// authoring history on its page and the animation share installed.
class AnimUndoTest : public AnimTest {
protected:
    // The share is installed before the page and the current animator are set, and SetAnim comes
    // last, after authorAnimation has built the animator it is given.
    AnimUndoTest()
    {
        undo = std::make_unique<TAbUndo>(info());
        installAnimUndo(*undo);
        undo->SetWorkPage(page);
        authorAnimation({{{300, 0}, 1000}, {{0, 200}, 500}, {{-100, 0}, 700}});
        undo->SetAnim(animator);
    }

    // The cast holds only because the constructor installed the animation share into this history.
    TAnimUndo &anim() const { return static_cast<TAnimUndo &>(*undo->AnimUndo()); }
    TCommonObj *key(int aIdx) const { return animator->KeyCopy(aIdx); }
    // Key ids in key order: equal lists before and after show each key came back as the same
    // object at the same index.
    static std::vector<std::int64_t> keyIds(const TAnimator &a)
    {
        std::vector<std::int64_t> ids;
        for (int i = 0; i < a.KeyCount(); ++i)
            ids.push_back(a.KeyCopy(i)->Id());
        return ids;
    }
    // A figure's first point stands for its place in these checks; for the animator it is the
    // box's point.
    static TRealPoint first(const TCommonObj &aObj) { return aObj.Points().front(); }

    std::unique_ptr<TAbUndo> undo;
};

TEST_F(AnimUndoTest, AnAddedKeyIsTakenAwayAgain)
{
    const std::vector<std::int64_t> before = keyIds(*animator);
    TCommonObj *added = animator->AddVirtObj({500, 500});
    undo->AddAnim(uoCreate, added);
    // One record for the new key, kept by the animation share.
    ASSERT_EQ(undo->Count(), 1);
    EXPECT_NE(dynamic_cast<const TUndoCreate_V *>(&undo->Top()->Subject()), nullptr);

    EXPECT_EQ(undo->ExecuteUndo(), animator);
    EXPECT_EQ(keyIds(*animator), before);
    EXPECT_FALSE(undo->CanUndo());
}

TEST_F(AnimUndoTest, ADeletedKeyComesBackAtItsPlaceWithItsTime)
{
    const std::vector<std::int64_t> before = keyIds(*animator);
    const TRealPoint at = animator->GetPosition(1);
    // The ordinary delete records the copy through the history's Add.
    undo->Add(uoDelete, key(1));
    ASSERT_EQ(undo->Count(), 1);
    // The copy is removed only after it was recorded, so the record still holds its state.
    ASSERT_TRUE(animator->DeleteKey(1));

    EXPECT_EQ(undo->ExecuteUndo(), animator);
    EXPECT_EQ(keyIds(*animator), before);
    EXPECT_EQ(animator->Times(), (std::vector<int>{1000, 500, 700}));
    EXPECT_EQ(animator->GetPosition(1), at);
    EXPECT_FALSE(key(1)->GetVisible());
}

TEST_F(AnimUndoTest, KeyMovesGoBackOneStepAtATime)
{
    const TRealPoint start = first(*key(0)), other = first(*key(1));
    // A drag recorded at every mouse move leaves one record for the step.
    {
        TUndoStep step(*undo);
        for (int i = 0; i < 3; ++i)
            step.Record(uoMouseMove, key(0));
        key(0)->Move({40, 0});
    }
    const TRealPoint afterFirst = first(*key(0));
    undo->AddAnim(uoMouseMove, key(0));
    key(0)->Move({0, 40});
    // Arrow-key presses collapse into the first.
    for (int i = 0; i < 5; ++i) {
        undo->Add(uoKeyMove, key(0));
        key(0)->Move({1, 0});
    }
    // Three records: the drag step, the single AddAnim move, and the five arrow presses merged
    // into one.
    EXPECT_EQ(undo->Count(), 3);

    // Undoing the arrow presses returns the key to where the (0, 40) move left it; the AddAnim
    // record then brings it to afterFirst, and the drag step back to start.
    const TRealPoint afterSecond{afterFirst.rx, afterFirst.ry + 40};
    for (const TRealPoint &expected : {afterSecond, afterFirst, start}) {
        EXPECT_EQ(undo->ExecuteUndo(), animator);
        EXPECT_EQ(first(*key(0)), expected);
    }
    EXPECT_EQ(first(*key(1)), other);
}

TEST_F(AnimUndoTest, AnEditedKeyGetsItsStateBack)
{
    const TColor face = key(2)->Param.FaceColor;
    const TRealPoint corner = first(*key(2));
    // Recorded at every move of a handle drag, unchanged until release.
    for (int i = 0; i < 3; ++i)
        undo->Add(uoEdit, key(2));
    // The three records of one handle drag merge into one, holding the state before any change.
    ASSERT_EQ(undo->Count(), 1);
    key(2)->Param.FaceColor = 0x00FF00;
    key(2)->Scaling(2.0, corner);

    EXPECT_EQ(undo->ExecuteUndo(), animator);
    EXPECT_EQ(key(2)->Param.FaceColor, face);
    // The three steps add up to (200, 200), so key 2 lies that far from where the target started;
    // the doubled copy is put back there.
    EXPECT_EQ(animator->GetPosition(2), (TRealPoint{266, 233}));
    EXPECT_EQ(animator->KeyCount(), 3);
}

TEST_F(AnimUndoTest, AnEditThatDidNotHappenIsWithdrawn)
{
    undo->Add(uoEdit, key(0));
    // Taking back the record with the same operation and object leaves an empty history.
    undo->RemoveTop(uoEdit, key(0));
    EXPECT_EQ(undo->Count(), 0);
}

// The animator itself deleted, as the animation records it and as an
// ordinary object: it comes back at its place with its keys, its target and
// the button that runs it; the records of its keys made before still work.
TEST_F(AnimUndoTest, ADeletedAnimatorComesBackWhole)
{
    for (const bool asAnimation : {true, false}) {
        SCOPED_TRACE(asAnimation ? "as the animation's" : "as a page object");
        // Cleared each round so counts start fresh; animator is the one brought back by the
        // previous round.
        undo->Clear();
        TRectangle *runner = button(animator);
        const std::int64_t id = animator->Id();
        const std::vector<std::int64_t> keys = keyIds(*animator);
        const TRealPoint start = first(*key(0));
        undo->Add(uoMouseMove, key(0));
        key(0)->Move({25, 25});
        const TRealPoint moved = first(*key(0));
        // Page order is taken before the delete so the restored animator's index can be checked
        // against it.
        const std::vector<std::int64_t> order = [&] {
            std::vector<std::int64_t> ids;
            for (const TCommonObj *o : page->Objs())
                ids.push_back(o->Id());
            return ids;
        }();

        if (asAnimation)
            undo->AddAnim(uoDelete, animator);
        else
            undo->Add(uoDelete, animator);
        page->RemoveObj(animator);
        EXPECT_EQ(anim().Animator(), nullptr);
        EXPECT_FALSE(runner->GetLink()->IsLinked());

        // Undo hands back the restored object; animator is rebound to it because key() and the
        // later checks read that pointer.
        animator = dynamic_cast<TAnimator *>(undo->ExecuteUndo());
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(animator->Id(), id);
        EXPECT_EQ(page->Objs().IndexOf(animator), int(std::find(order.begin(), order.end(), id) - order.begin()));
        EXPECT_EQ(animator->Target(), target);
        EXPECT_EQ(keyIds(*animator), keys);
        EXPECT_EQ(animator->Times(), (std::vector<int>{1000, 500, 700}));
        EXPECT_EQ(first(*key(0)), moved);
        EXPECT_EQ(runner->GetLink()->GetLink(0), animator);

        // The key move recorded before the delete still undoes on the restored animator.
        undo->ExecuteUndo();
        EXPECT_EQ(first(*key(0)), start);
        // Made current again for the next round, since the restored animator replaced the one
        // SetAnim was given.
        undo->SetAnim(animator);
    }
}

TEST_F(AnimUndoTest, ARecordWhoseAnimatorHasGoneIsDropped)
{
    undo->AddAnim(uoMouseMove, key(0));
    undo->AddAnim(uoDelete, key(1));
    animator->DeleteKey(1);
    page->RemoveObj(animator); // not recorded
    // Both records stay in the history after the animator is removed.
    ASSERT_EQ(undo->StepCount(), 2);

    // Each record names an animator no longer on the page, so undoing it restores nothing and
    // returns nullptr.
    EXPECT_EQ(undo->ExecuteUndo(), nullptr);
    EXPECT_EQ(undo->ExecuteUndo(), nullptr);
    EXPECT_FALSE(undo->CanUndo());
    undo->AddAnim(uoEdit, target); // nothing is current any more
    EXPECT_EQ(undo->Count(), 0);
}

TEST_F(AnimUndoTest, NothingIsRecordedOutsideTheAnimatorBeingEdited)
{
    auto other = make<TAnimator>();
    other->SetLinkedObj(figure(0, 300));
    TCommonObj *foreignKey = other->AddVirtObj({400, 400});
    place(std::move(other));

    struct Case {
        const char *what;
        std::function<void()> record;
    };
    const Case cases[] = {
        {"no animator", [&] { undo->SetAnim(nullptr); undo->AddAnim(uoEdit, key(0)); }},
        {"after leaving", [&] { undo->LeaveAnimation(); undo->AddAnim(uoMouseMove, key(0)); }},
        {"not an animator", [&] { undo->SetAnim(target); undo->AddAnim(uoDelete, key(0)); }},
        {"its target", [&] { undo->AddAnim(uoEdit, target); }},
        {"another's key", [&] { undo->AddAnim(uoEdit, foreignKey); }},
        {"a link", [&] { undo->AddAnim(uoLink, key(0)); }},
        {"recording off", [&] { undo->SetEnabled(false); undo->AddAnim(uoDelete, key(0)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case may change the current animator or switch recording off; both are reset so
        // every case is checked on its own.
        undo->SetAnim(animator);
        undo->SetEnabled(true);
        c.record();
        EXPECT_EQ(undo->Count(), 0);
    }
    // The target and other keys are left to the history's ordinary records.
    undo->SetEnabled(true);
    undo->SetAnim(animator);
    // Offer refuses the target and another animator's key, so the ordinary Add below keeps the
    // target as a record that is not a TUndoAnim.
    EXPECT_FALSE(anim().Offer(uoEdit, *target));
    EXPECT_FALSE(anim().Offer(uoEdit, *foreignKey));
    undo->Add(uoEdit, target);
    ASSERT_EQ(undo->Count(), 1);
    EXPECT_EQ(dynamic_cast<const TUndoAnim *>(undo->Top()), nullptr);
}

TEST_F(AnimUndoTest, AMovedBoxGetsItsPointBackAndItsKeysStay)
{
    const TRealPoint box = first(*animator);
    const TRealPoint keyAt = animator->GetPosition(2);
    undo->Add(uoMouseMove, animator);
    // The drag engine moves the box by its point alone.
    const TGrabRect dragged{{box.rx + 80, box.ry + 60}};
    // ReMake with a grab rect of one point moves the box by that point alone.
    animator->Maker()->ReMake(&dragged);
    ASSERT_NE(first(*animator), box);

    EXPECT_EQ(undo->ExecuteUndo(), animator);
    EXPECT_EQ(first(*animator), box);
    EXPECT_EQ(animator->GetPosition(2), keyAt);
    // RestoreFirstPoint applies only to the animator; given the target it returns false.
    EXPECT_FALSE(anim().RestoreFirstPoint(*target, {0, 0}));
}

} // namespace
} // namespace mirtas::test
