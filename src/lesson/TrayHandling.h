#pragma once
// Trays in a lesson: objects are put on a tray by dropping them where its
// body lies and taken off by dragging them away or clicking them, as each
// tray's options allow. The trays themselves (with their own options and
// states) implement ITray; this file holds the walk over the trays of the
// page that decides which one releases and which one takes an object.
#include "model/CommonObj.h"

namespace mirtas {

class TCustomCompo;

// Why a tray is asked to take or let go of an object.
enum TTrayReason : int { trGather = 0, trAfterDrag = 3, trAfterClick = 4, trPenBack = 5 };

class ITray {
public:
    virtual ~ITray() = default;
    virtual void ReleaseObj(TCommonObj *aObj, int aReason) = 0;
    virtual void AcceptObj(TCommonObj *aObj, int aReason) = 0;
    // aObj is one of the tray's own objects.
    virtual bool HoldsObj(const TCommonObj *aObj) const = 0;
    // aObj's rotation centre lies on the tray's body.
    virtual bool CoversObj(const TCommonObj *aObj) const = 0;
};

// The tray an object answers for: the object itself, or its linked object.
ITray *TrayOf(TCommonObj *aObj);

class TTrayHandling {
public:
    // One object; aOnTheTray: it lay on a tray when the press began.
    TTrayHandling(TCustomCompo &aPage, TCommonObj &aObj, bool aOnTheTray);
    // Whether aObj lies on its tray now (its linked object is a tray that covers it).
    static bool OnTheTray(TCommonObj &aObj);

    // After a click: the tray holding the object lets it go; else the last
    // tray covering it takes it.
    void ClickOperation();
    // After a drag: the tray it left lets it go, the tray it was dropped on
    // takes it.
    void DragOperation();

private:
    // The tray-flagged objects of the page below the object, in drawing
    // order, as long as each answers for a tray.
    std::vector<ITray *> Candidates() const;

    TCustomCompo &FPage;
    TCommonObj &FObj;
    bool FOnTheTray;
};

} // namespace mirtas
