/*
 * Undoes link changes between an action object and its targets. Both records look the action and
 * the target up again by recorded id through IUndoOwner, so a record does nothing and returns null
 * when the action or its link has gone. Otherwise the action is returned for selection.
 */
#include "undo/UndoLinks.h"

#include "model/CommonObj.h"
#include "model/Link.h"
#include "model/ModelHooks.h"

namespace mirtas {

int linkIndexOf(const TLink &aLink, const TCommonObj *aTarget)
{
    for (int i = 0; i < aLink.LinkCount(); ++i)
        if (aLink.GetLink(i) == aTarget)
            return i;
    return -1;
}

TUndoLink::TUndoLink(int aUndoNo, const TCommonObj &aAction, const TCommonObj &aTarget)
    : TUndoObj(aUndoNo, aAction, uoLink), FDestIdx(aTarget.Id())
{
}

TCommonObj *TUndoLink::ExecuteUndo(IUndoOwner &aOwner)
{
    TCommonObj *action = aOwner.GetTarget(FObjIdx);
    TLink *link = action ? action->GetLink() : nullptr;
    if (!link)
        return nullptr;
    // A target id of 0 is not looked up, so dest stays null and only the current-target branch can
    // act.
    TCommonObj *dest = FDestIdx != 0 ? aOwner.GetTarget(FDestIdx) : nullptr;
    if (TCommonObj *current = link->GetLink(0))
        link->DoLink(current);
    else if (dest)
        link->DoLink(dest);
    return action;
}

TUndoGroupLink::TUndoGroupLink(int aUndoNo, const TCommonObj &aAction, const TCommonObj &aTarget)
    : TUndoLink(aUndoNo, aAction, aTarget), FLinkNo(0)
{
    if (const TLink *link = aAction.GetLink()) {
        const int at = linkIndexOf(*link, &aTarget);
        // For example, links A, B, C and target B give 1, while a target D not yet linked gives 3,
        // the end.
        FLinkNo = at >= 0 ? at : link->LinkCount();
    }
}

TCommonObj *TUndoGroupLink::ExecuteUndo(IUndoOwner &aOwner)
{
    TCommonObj *action = aOwner.GetTarget(FObjIdx);
    TLink *link = action ? action->GetLink() : nullptr;
    TCommonObj *dest = FDestIdx != 0 ? aOwner.GetTarget(FDestIdx) : nullptr;
    if (!link || !dest)
        return nullptr;
    if (linkIndexOf(*link, dest) >= 0)
        link->RemoveLink(dest);
    else
        link->SetLink(FLinkNo, dest);
    return action;
}

} // namespace mirtas
