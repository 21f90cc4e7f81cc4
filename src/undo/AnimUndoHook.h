#pragma once
// Where animation authoring joins the history. The animation library keeps
// its own records (key copies, animation groups) and is offered every
// operation first; until it is installed the history has none and records
// everything itself.
#include "platform/RealPoint.h"

namespace mirtas {

class TCommonObj;

class IAnimUndo {
public:
    virtual ~IAnimUndo() = default;
    // Offered each single-object operation before the history records it;
    // answers true when it took the operation (nothing else is recorded).
    virtual bool Offer(int aOperator, TCommonObj &aClient) = 0;
    // An operation on the animator being edited.
    virtual void AddAnim(int aOperator, TCommonObj *aTarget) = 0;
    // The animator being edited; none when editing ends.
    virtual void SetAnim(TCommonObj *aAnimator) = 0;
    // Recording leaves the animation being edited.
    virtual void Leave() = 0;
    // Undo of a move: an animator gets its first outline point back directly
    // rather than being moved by an offset. Answers whether aObj was one.
    virtual bool RestoreFirstPoint(TCommonObj &aObj, const TRealPoint &aPoint) = 0;
};

} // namespace mirtas
