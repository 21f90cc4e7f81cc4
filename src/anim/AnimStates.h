#pragma once
// Editing an animation on the page. While an animator is selected one of its
// key copies at a time is shown where the object will be at the end of that
// step; the teacher moves, reshapes and paints it like any figure, adds keys
// in link mode (a click puts a copy of the last key there; with Ctrl held the
// next click adds another) and steps through the keys by clicking the
// animator's box. Choosing anything else hides the copy again.
#include "interact/AuthorStates.h"
#include "interact/EventMaker.h"
#include "interact/ToolStates.h"

namespace mirtas {

class TAnimator;
class TClassBehaviours;
class TCustomCompo;

// The animator on aPage one of whose keys has aObj as its copy; none.
TAnimator *AnimatorOfKey(const TCustomCompo *aPage, const TCommonObj *aObj);

// The animator selected (or its shown key copy): show, step through, drag
// and delete keys.
class TAmnObjEvent : public TAuthorObjEvent {
public:
    // aObj: the animator, or a key copy of an animator on the page.
    TAmnObjEvent(TMouseEventHandler &aOwner, TCommonObj *aObj);
    MIRTAS_EVENT_CLASS()

    TAnimator *Animator() const { return FSelf; }
    // How many clicks stepped through the keys since the last drag.
    int StepClicks() const { return Fid + 1; }

    bool IsContinue(TMouseEventHandler &aHandler, TShiftState aShift, int X, int Y) override;
    void MouseDown(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    void MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    void RemoveObj() override;
    void Forget(const TCommonObj *aObj) override;
    TEventMakerClass EventMaker() const override;

private:
    void Repaint(const QRect &aArea);

    TAnimator *FSelf = nullptr;
    int Fid = -1;
};

// Link mode on an animator: link its target, then add keys.
class TAnmLinkEvent : public TLinkEvent {
public:
    TAnmLinkEvent(TMouseEventHandler &aOwner, TCommonObj *aObj);
    MIRTAS_EVENT_CLASS()

    TAnimator *Animator() const { return FSelf; }
    void MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    void Forget(const TCommonObj *aObj) override;
    TEventMakerClass EventMaker() const override;

protected:
    TRealPoint LineOrigin() const override;

private:
    // The rubber line starts at the last key's copy, else the target, else
    // the animator.
    void RestartLine();

    TAnimator *FSelf = nullptr;
    TCommonObj *FLineFrom = nullptr;
};

// Reshaping the shown key copy by its handles.
class TAmnGrabEvent : public TGrabEvent {
public:
    TAmnGrabEvent(TMouseEventHandler &aOwner, TCommonObj *aObj);
    MIRTAS_EVENT_CLASS()

    TAnimator *Animator() const { return FAnim; }
    void MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    void Forget(const TCommonObj *aObj) override;
    TEventMakerClass EventMaker() const override;

private:
    TAnimator *FAnim = nullptr;
};

// Painting the shown key copy with the sample colour.
class TAnmCoatingEvent : public TDeCoatingEvent {
public:
    // aObj: the animator (its shown copy is painted) or the copy itself.
    TAnmCoatingEvent(TMouseEventHandler &aOwner, TCommonObj *aObj);
    MIRTAS_EVENT_CLASS()

    TAnimator *Animator() const { return FAnimator; }
    void ChangeObj(TCommonObj *aObj) override;
    void Forget(const TCommonObj *aObj) override;
    TEventMakerClass EventMaker() const override;

private:
    TAnimator *FAnimator = nullptr;
};

// Picking the turning centre: the next left click on the page becomes the
// centre the animation turns about; any other button gives up.
class TAmnCenterEvent : public TCustomEvent {
public:
    TAmnCenterEvent(TMouseEventHandler &aOwner, TCommonObj *aObj);
    MIRTAS_EVENT_CLASS()

    TAnimator *Animator() const { return FSelf; }
    bool IsContinue(TMouseEventHandler &, TShiftState, int, int) override { return FSelf != nullptr; }
    void MouseMove(TShiftState aShift, int X, int Y) override;
    void MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    TEventClass ChangeClass() override { return FChangeClass; }
    void Forget(const TCommonObj *aObj) override;
    TEventMakerClass EventMaker() const override;

private:
    TAnimator *FSelf = nullptr;
    TEventClass FChangeClass = nullptr;
};

// The context menu's entry that starts picking the turning centre.
inline constexpr QStringView kPickCentreCaption = u"回転の中心をマウスで指定";

// Chooses the states that follow an animation state: anything but the
// animator being edited (or its shown copy) hides the copy first; the
// history is then told which animator, if any, is being edited.
class TAmnEventMaker : public TAuthorEventMaker {
public:
    using TAuthorEventMaker::TAuthorEventMaker;
    static std::unique_ptr<TEventMaker> Make(TMouseEventHandler &aHandler, TEventClass aEvent, TCommonObj *aObj);
    TCustomEvent *ConstructEvent() override;
};

// The animator being edited by aEvent (one of the states above); none.
TAnimator *EditedAnimator(const TCustomEvent *aEvent);

// The animator's states in place of the engine's.
void registerAnimStates(TClassBehaviours &aBehaviours);

} // namespace mirtas
