/*
 * Keeps a list of traces for objects being dragged or turned, and forwards each movement to the
 * traces of the object that moved. Start registers a root object's traces: its own trace, or, for
 * a composite with handles of its own, the traces of its parts. It then sends each trace the
 * drag-path and start commands. Move and Rotate shift every trace whose root matches, and Stop
 * removes those entries and sends each trace the break command. Every entry watches both its
 * followed object and its trace, so ObjectGone drops an entry when either one disappears. The
 * destructor unregisters whatever entries remain.
 */
#include "lesson/DragTracer.h"

#include "model/CommonObj.h"
#include "model/CustomCompo.h"
#include "model/KvIterator.h"
#include "platform/GeomFunc.h"
#include "tracks/TraceCommands.h"
#include "tracks/TracksEx.h"

#include <algorithm>
#include <cmath>

namespace mirtas {

namespace {

// An object's trace is its linked object, taken only when that object's kinds include awTrace. The
// dynamic_cast still gives null if the linked object is not a TTracksEx.
TTracksEx *traceOf(const TCommonObj &aObj)
{
    TCommonObj *linked = aObj.LinkedObj();
    if (!linked || !inSet(linked->Param.ActType, awTrace))
        return nullptr;
    return dynamic_cast<TTracksEx *>(linked);
}

// A composite with handles of its own leaves the paths of its parts.
bool tracesParts(const TCommonObj &aObj) { return aObj.AsCompo() && aObj.AsRepresent(); }

} // namespace

TDragTracer::~TDragTracer()
{
    // Forgets from the back, so each erase removes the last element and unregisters this watcher
    // from both sides of that entry.
    while (!FTraces.empty())
        Forget(FTraces.size() - 1);
}

bool TDragTracer::LeavesPath(const TCommonObj &aObj)
{
    if (traceOf(aObj))
        return true;
    if (!tracesParts(aObj))
        return false;
    // A composite that leaves its parts' paths counts only when the trace iterator over its parts
    // has at least one part to give.
    return TTraceIterator(*aObj.AsCompo())->HasNext();
}

bool TDragTracer::Traces(const TCommonObj &aObj) const
{
    // Matches by address: an object is traced while any entry has it as its root.
    return std::any_of(FTraces.begin(), FTraces.end(), [&](const TTrace &t) { return t.Root == &aObj; });
}

void TDragTracer::Add(const TCommonObj &aRoot, TCommonObj &aFollowed)
{
    TTracksEx *trace = traceOf(aFollowed);
    if (!trace)
        return;
    FTraces.push_back({&aRoot, &aFollowed, trace});
    // Both the followed object and its trace are watched, so ObjectGone runs when either of them
    // is destroyed.
    aFollowed.AddWatcher(this);
    trace->AddWatcher(this);
}

void TDragTracer::Forget(std::size_t aAt)
{
    // Copied before the erase, because the element is gone afterwards and its pointers are still
    // needed to unregister.
    const TTrace gone = FTraces[aAt];
    FTraces.erase(FTraces.begin() + std::ptrdiff_t(aAt));
    gone.Followed->RemoveWatcher(this);
    gone.Tracer->RemoveWatcher(this);
}

bool TDragTracer::Start(TCommonObj &aObj)
{
    if (!Traces(aObj)) {
        // Add skips parts that have no trace, so comparing against this count tells whether
        // anything was registered.
        const std::size_t before = FTraces.size();
        if (tracesParts(aObj)) {
            auto parts = TTraceIterator(*aObj.AsCompo());
            while (parts->HasNext())
                Add(aObj, *parts->GetObject());
        } else {
            Add(aObj, aObj);
        }
        // Nothing traceable: returns false and registers nothing. An object that is already traced
        // skips registration but still restarts its paths below.
        if (FTraces.size() == before)
            return false;
    }
    for (const TTrace &t : FTraces) {
        if (t.Root != &aObj)
            continue;
        // Each trace of this root gets the drag-path command and then the start command, in that
        // order.
        t.Tracer->Data(tracecmd::DragPath.toString(), {});
        t.Tracer->Data(tracecmd::Start.toString(), {});
    }
    return true;
}

void TDragTracer::Move(const TCommonObj &aObj, const TRealPoint &aOffset, TShiftState aShift)
{
    for (const TTrace &t : FTraces)
        if (t.Root == &aObj)
            t.Tracer->Move(aOffset, aShift);
}

void TDragTracer::Rotate(const TCommonObj &aObj, const TRealPoint &aCenter, double aAngle)
{
    // A non-finite angle or centre drops the turn, and no trace moves.
    if (!std::isfinite(aAngle) || !std::isfinite(aCenter.rx) || !std::isfinite(aCenter.ry))
        return;
    for (const TTrace &t : FTraces) {
        if (t.Root != &aObj)
            continue;
        const TRealPoint c = t.Tracer->BCenter();
        // The trace's box centre is moved by the difference between its rotated place and its
        // current place. For example, a centre at (10,0) that RotateAbout puts at (0,10) moves by
        // (-10,10). ssLeft is passed so the move records.
        const TRealPoint turned = RotateAbout(c, aCenter, aAngle);
        t.Tracer->Move(TRealPoint(turned.rx - c.rx, turned.ry - c.ry), ssLeft);
    }
}

void TDragTracer::Stop(const TCommonObj &aObj)
{
    // The index advances only when the entry is kept, because an erase shifts the next entry into
    // slot i.
    for (std::size_t i = 0; i < FTraces.size();) {
        if (FTraces[i].Root != &aObj) {
            ++i;
            continue;
        }
        // Copied because Forget erases the entry. Break is sent after the watchers are removed and
        // names the followed object.
        const TTrace t = FTraces[i];
        Forget(i);
        t.Tracer->Data(tracecmd::Break.toString(), tracecmd::ObjectArg(t.Followed));
    }
}

void TDragTracer::ObjectGone(const TCommonObj *aObj)
{
    for (std::size_t i = 0; i < FTraces.size();) {
        TTrace &t = FTraces[i];
        // An entry goes when the gone object is either its followed object or its trace.
        if (t.Followed != aObj && t.Tracer != aObj) {
            ++i;
            continue;
        }
        // The one that goes is not told; the other one forgets this tracer.
        if (t.Followed != aObj)
            t.Followed->RemoveWatcher(this);
        if (t.Tracer != aObj)
            t.Tracer->RemoveWatcher(this);
        FTraces.erase(FTraces.begin() + std::ptrdiff_t(i));
    }
}

} // namespace mirtas
