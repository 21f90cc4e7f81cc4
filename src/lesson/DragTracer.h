#pragma once
// The drag tracer: while a pupil drags or turns an object that leaves a
// path, the object's trace is told where it goes. An object leaves a path
// when its linked object is a trace (its kinds hold awTrace); a composite
// with handles of its own leaves the paths of those of its parts that do.
//
// What each trace is told (see tracks/TracksEx.h):
//   start   "ドラッグ軌跡", then "トレース開始"
//   moves   Move (offset, held buttons); a turn moves the trace along the
//           arc its place sweeps about the turning centre
//   end     "トレース中断" [object, 7]: the path so far becomes (or extends)
//           the "フリー軌跡" shape on the page, recorded in the lesson history
//           with the drag's own step
#include "interact/InputEvent.h"
#include "model/ModelHooks.h"
#include "platform/RealPoint.h"

#include <vector>

namespace mirtas {

class TCommonObj;
class TTracksEx;

class TDragTracer : private IObjWatcher {
public:
    TDragTracer() = default;
    ~TDragTracer() override;
    TDragTracer(const TDragTracer &) = delete;
    TDragTracer &operator=(const TDragTracer &) = delete;

    // Registers aObj (once) and starts the paths of its traces; whether it
    // leaves any.
    bool Start(TCommonObj &aObj);
    // aObj moved by aOffset with the buttons aShift held (the left button
    // records while tracing).
    void Move(const TCommonObj &aObj, const TRealPoint &aOffset, TShiftState aShift);
    // aObj turned by aAngle radians (clockwise on the screen) about aCenter.
    void Rotate(const TCommonObj &aObj, const TRealPoint &aCenter, double aAngle);
    // The drag of aObj ended: each of its traces breaks its path off and
    // lets go of the object.
    void Stop(const TCommonObj &aObj);
    // Whether aObj is being traced.
    bool Traces(const TCommonObj &aObj) const;

    // Whether aObj leaves a path when it moves.
    static bool LeavesPath(const TCommonObj &aObj);

private:
    struct TTrace {
        const TCommonObj *Root;  // the object dragged
        TCommonObj *Followed;    // it, or one of its parts
        TTracksEx *Tracer;       // the followed object's trace
    };
    void Add(const TCommonObj &aRoot, TCommonObj &aFollowed);
    void Forget(std::size_t aAt);
    void ObjectGone(const TCommonObj *aObj) override;

    std::vector<TTrace> FTraces;
};

} // namespace mirtas
