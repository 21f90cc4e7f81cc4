#pragma once
// An animator built as the teacher builds it (a rectangle and keys on page 1
// of the authoring book), and its lesson form read from the same records
// onto a lesson page of its own, with a manual clock and scheduler.
#include "actions/ActionFixture.h"

#include "anim/AnimPlayer.h"
#include "anim/Animator.h"
#include "anim/RegisterAnim.h"
#include "platform/ManualScheduler.h"

namespace mirtas::test {

class AnimTest : public ActionTest {
protected:
    AnimTest()
    {
        registerAnimClasses(ctx->ObjClassList());
        info().Scheduler = &scheduler;
    }
    ~AnimTest() override
    {
        lessonPage.reset();
        info().Scheduler = nullptr;
    }

    // A rectangle at (0, 0) (centre (66, 33)) animated through keys moved by
    // the given offsets from the previous place, with the given times.
    TAnimator *authorAnimation(const std::vector<std::pair<TRealPoint, int>> &aKeys)
    {
        target = figure(0, 0);
        return authorAnimationOf(target, aKeys);
    }
    // The same for an object of the test's own, already on the page.
    TAnimator *authorAnimationOf(TCommonObj *aTarget, const std::vector<std::pair<TRealPoint, int>> &aKeys)
    {
        animated = aTarget;
        auto a = make<TAnimator>();
        a->SetLinkedObj(aTarget);
        TRealPoint at = aTarget->BCenter();
        for (const auto &[offset, time] : aKeys) {
            at = {at.rx + offset.rx, at.ry + offset.ry};
            TCommonObj *key = a->AddVirtObj(at);
            a->SetTime(a->KeyCount() - 1, time);
            EXPECT_NE(key, nullptr);
        }
        animator = place(std::move(a));
        return animator;
    }

    // The target and the animator as a lesson reads them, the page opened
    // unless told otherwise.
    TAnimatex *toLesson(bool aOpen = true)
    {
        lessonMode();
        lessonPage = MakeObj<TExecPage>(info());
        lessonTarget = lessonPage->AddObj(readBack(recordOf(*animated)));
        auto *anim = dynamic_cast<TAnimatex *>(lessonPage->AddObj(readBack(recordOf(*animator))));
        EXPECT_NE(anim, nullptr);
        lessonPage->UpdateLink(lessonPage.get());
        if (aOpen)
            anim->Open(1);
        return anim;
    }
    static TAnimPlayer &player(TAnimatex &a) { return *a.Player(); }
    static TRealPoint centre(const TCommonObj &o)
    {
        const TGrabRect &p = o.Points();
        TRealPoint s{};
        for (const TRealPoint &q : p)
            s = {s.rx + q.rx / double(p.size()), s.ry + q.ry / double(p.size())};
        return s;
    }

    TManualScheduler scheduler{clock};
    TRectangle *target = nullptr;
    TCommonObj *animated = nullptr; // the target, whatever its class
    TAnimator *animator = nullptr;
    std::unique_ptr<TExecPage> lessonPage;
    TCommonObj *lessonTarget = nullptr;
};

} // namespace mirtas::test
