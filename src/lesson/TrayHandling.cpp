/*
 * Decides which tray on a page lets an object go and which one takes it after a click or a drag.
 * TrayOf finds the ITray an object answers for, either itself or its linked object. Candidates
 * gathers the trays drawn below the object. ClickOperation and DragOperation then query those
 * trays with HoldsObj and CoversObj and call ReleaseObj or AcceptObj with the click or drag
 * reason.
 */
#include "lesson/TrayHandling.h"

#include "model/CustomCompo.h"
#include "model/ObjKinds.h"

namespace mirtas {

ITray *TrayOf(TCommonObj *aObj)
{
    if (!aObj)
        return nullptr;
    if (auto *tray = dynamic_cast<ITray *>(aObj))
        return tray;
    return dynamic_cast<ITray *>(aObj->LinkedObj());
}

TTrayHandling::TTrayHandling(TCustomCompo &aPage, TCommonObj &aObj, bool aOnTheTray)
    : FPage(aPage), FObj(aObj), FOnTheTray(aOnTheTray)
{
}

bool TTrayHandling::OnTheTray(TCommonObj &aObj)
{
    ITray *tray = dynamic_cast<ITray *>(aObj.LinkedObj());
    return tray && tray->CoversObj(&aObj);
}

std::vector<ITray *> TTrayHandling::Candidates() const
{
    std::vector<ITray *> trays;
    // limit is the object's own index, so only objects before it are walked; an object not found
    // (-1) lets the whole page be walked.
    const int limit = FPage.Objs().IndexOf(&FObj);
    for (int i = 0; i < FPage.Objs().Count() && (limit < 0 || i < limit); ++i) {
        TCommonObj *o = FPage.Objs().GetParts(i);
        if (o == &FObj || !inSet(o->Param.ActType, awTray))
            continue;
        ITray *tray = TrayOf(o);
        // A tray-flagged object that answers for no tray ends the walk, so trays after it are
        // never asked.
        if (!tray)
            break;
        trays.push_back(tray);
    }
    return trays;
}

void TTrayHandling::ClickOperation()
{
    ITray *covering = nullptr;
    for (ITray *tray : Candidates()) {
        if (tray->HoldsObj(&FObj)) {
            tray->ReleaseObj(&FObj, trAfterClick);
            return;
        }
        if (tray->CoversObj(&FObj))
            covering = tray;
    }
    if (covering)
        covering->AcceptObj(&FObj, trAfterClick);
}

void TTrayHandling::DragOperation()
{
    ITray *current = dynamic_cast<ITray *>(FObj.LinkedObj());
    ITray *taker = nullptr;
    for (ITray *tray : Candidates()) {
        const bool covers = tray->CoversObj(&FObj);
        if (covers && tray == current)
            continue;
        // An object that lay on a tray and now lies on another one is released by its current tray
        // only if that tray no longer covers it. The last covering tray in page order is the one
        // that takes it.
        if (FOnTheTray && covers) {
            if (current && !current->CoversObj(&FObj)) {
                current->ReleaseObj(&FObj, trAfterDrag);
                current = nullptr;
            }
            taker = tray;
        } else if (FOnTheTray && !covers) {
            if (tray->HoldsObj(&FObj))
                tray->ReleaseObj(&FObj, trAfterDrag);
        } else if (covers) {
            taker = tray;
        }
    }
    if (taker)
        taker->AcceptObj(&FObj, trAfterDrag);
}

} // namespace mirtas
