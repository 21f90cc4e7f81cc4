#pragma once
// Records of links. Both are run after the other records of their step, so
// that the objects they join have been put back first.
#include "undo/UndoRecords.h"

namespace mirtas {

class TLink;

// A link of an action that keeps one target.
class TUndoLink : public TUndoObj {
public:
    TUndoLink(int aUndoNo, const TCommonObj &aAction, const TCommonObj &aTarget);

    // Toggles the link back: an action that holds a target now lets it go,
    // one that holds none takes the recorded target again.
    TCommonObj *ExecuteUndo(IUndoOwner &aOwner) override;
    std::int64_t DestIdx() const { return FDestIdx; }

    // The same action and the same target.
    bool SameLink(const TUndoLink &aOther) const
    {
        return FObjIdx == aOther.FObjIdx && FDestIdx == aOther.FDestIdx;
    }

protected:
    std::int64_t FDestIdx;
};

// One link of an action that keeps several targets in order.
class TUndoGroupLink : public TUndoLink {
public:
    // The target's place among the action's links, or the end when it is
    // not linked yet.
    TUndoGroupLink(int aUndoNo, const TCommonObj &aAction, const TCommonObj &aTarget);

    // A target that is linked is taken out; one that is not goes back at
    // its old place.
    TCommonObj *ExecuteUndo(IUndoOwner &aOwner) override;
    int LinkNo() const { return FLinkNo; }

private:
    int FLinkNo;
};

// The place of aTarget among aLink's targets; -1 when it is not one.
int linkIndexOf(const TLink &aLink, const TCommonObj *aTarget);

} // namespace mirtas
