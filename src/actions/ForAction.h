#pragma once
// The general action ("アクション"): shows, hides, toggles, moves, turns,
// mirrors or scales the object it points at; and the hidden action a button
// keeps for itself.
#include "actions/ActionObj.h"
#include "model/ObjInfo.h"

namespace mirtas {

class TFor_Action : public TSingleLinkAction {
public:
    // Layer 10, priority 30, awAction, line width 1, no handles, black line,
    // no face colour.
    static TObjParam DefaultParam();

    explicit TFor_Action(TMakeInfo2 &aInfo);

    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    // The maker; in a lesson also the executor TForActEx.
    void CreateMode(TSysMode aMode) override;
    // The box with its ports and the word "Action".
    void DrawObj(TCanvas &aCanvas) override;
    // The page "アクション": the effects on the target with their values.
    void AddCustomPanels(std::vector<TPropPage> &aPages) const override;
};

// The hidden action a button makes for itself (the page buttons' actions
// derive from it). It is never stored: its record is empty, and the button
// makes it again when it is read. It is invisible, has no outline and does
// not move.
class TCompoAction : public TSingleLinkAction {
public:
    // Layer 10, priority 50, object text "Page".
    static TObjParam DefaultParam();

    explicit TCompoAction(TMakeInfo2 &aInfo, const TObjParam &aParam = DefaultParam());

    // int32 0: an empty record.
    void SaveToMStream(TMetaStream &aStream) const override;
    void LoadFromMStream(TMetaStream &) override {}
    using TSingleLinkAction::Move;
    void Move(const TRealPoint &, TObjList *aVList, bool) override
    {
        if (aVList)
            aVList->clear();
    }
};

} // namespace mirtas
