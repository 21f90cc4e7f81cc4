#pragma once
// Dragging a group in a lesson: a press on a member of a group that allows
// dragging ("ドラッグ可") takes every shown member of every such group the
// object belongs to, and a drag moves them all by the same offset, as one
// step of the lesson history. An object in no such group is handled as any
// single object.
#include "lesson/ExecStates.h"

#include <QPoint>
#include <vector>

namespace mirtas {

class TClassBehaviours;

class TGroupDragEvent : public TExObjEvent {
public:
    TGroupDragEvent(TMouseEventHandler &aOwner, TCommonObj *aObj);
    ~TGroupDragEvent() override;
    MIRTAS_EVENT_CLASS()

    // Another object pressed: its groups' members are collected again.
    void ChangeObj(TCommonObj *aObj) override;
    void MouseDown(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    void MouseMove(TShiftState aShift, int X, int Y) override;
    void MouseUp(TMouseButton aButton, TShiftState aShift, int X, int Y) override;
    void GetObjList(TObjList &aList) override;
    void Forget(const TCommonObj *aObj) override;

    // The objects that move together (empty: the object moves alone).
    const TObjList &Members() const { return FMembers; }

private:
    void Collect();
    // The members become sprites, and their own runs wait, from the first
    // move of a press on.
    void BeginDrag();
    void EndDrag();
    void MoveMembers(const TRealPoint &aOffset);

    TObjList FMembers;
    std::vector<bool> FOnTheTray; // each member lay on a tray at the press
    QPoint FPressAt;
    QPoint FLastAt;
    bool FHeld = false;
    bool FDragging = false;
};

// The lesson's states offered to classes: the group ("グループ") takes the
// drag of its members.
void registerLessonStates(TClassBehaviours &aBehaviours);

} // namespace mirtas
