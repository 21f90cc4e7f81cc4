#pragma once
// The handle set of one selected object. The handles are drawn over the
// page after the page itself (Paint), and their union is the area
// repainted when they change. Each set owns a page snapping engine.
#include "interact/Grab.h"
#include "model/ObjKinds.h"

#include <QRect>
#include <memory>
#include <vector>

namespace mirtas {

class IPageView;
class TAdsorb;
class TCanvas;
class TCommonObj;
class TMakeInfo2;

class TGripGrabs {
public:
    // Handle i takes colour kGrabColors[i mod 9].
    static const TColor kGrabColors[9];

    TGripGrabs(IPageView *aView, TSysMode aMode);
    virtual ~TGripGrabs();
    TGripGrabs(const TGripGrabs &) = delete;
    TGripGrabs &operator=(const TGripGrabs &) = delete;

    virtual void DrawGrabs(TCanvas &aCanvas) = 0;
    // FObj := aValue; the active handle is forgotten.
    virtual void SetOwnObj(TCommonObj *aValue);
    virtual bool SmallGrabs() const { return false; }
    // (Re)builds the handles of aObj at aRect's positions.
    virtual void CreateGrab(TCommonObj *aObj, const TGrabRect &aRect, bool aTransparent);
    virtual void Show();
    // The handle nearest to (X, Y) among those strictly closer than aRange;
    // on equal distance the later handle wins.
    virtual TGrab *NearGrab(int X, int Y, double aRange);
    // The topmost handle hit (the later one wins).
    virtual TGrab *PtInGrab(int X, int Y);

    // No object, invisible, repainted.
    void Clear();
    void ClearGrab();
    void SetGrabBounds(const TGrabRect &pRect);
    TGrabRect GrabBounds() const;
    void SetClipRect();
    // Positions from the object, then shown.
    void Refresh();
    void HideGrab();
    void Invalidate(bool aEraseBack);
    TGrab *GetGrab(int aNo) const;
    TColor GetGrabColor(int pNo) const;
    int GetCount() const { return int(FObjGrabs.size()); }
    TGrab *ActiveGrab() const { return FActiveGrab; }
    // Every handle becomes an outline while one is active; the active one is filled.
    void SetActiveGrab(TGrab *aValue);

    TCommonObj *Obj() const { return FObj; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool aValue) { FVisible = aValue; }
    QRect ClipRect() const { return FClipRect; }
    TAdsorb *Adsorb() const { return FAdsorb.get(); }
    TSysMode SysMode() const { return FSysMode; }
    IPageView *View() const { return FView; }

    // Draws the handles over the page when visible.
    void Paint(TCanvas &aCanvas);
    // The object is gone: drop every reference to it.
    void Forget(const TCommonObj *aObj);

protected:
    // The relative handle rectangle for this set's mode and size.
    QRect HandleRect() const;

    TSysMode FSysMode;
    TGrab *FActiveGrab = nullptr;
    std::unique_ptr<TAdsorb> FAdsorb;
    TCommonObj *FObj = nullptr;
    std::vector<std::unique_ptr<TGrab>> FObjGrabs;
    QRect FClipRect;
    bool FVisible = true;
    IPageView *FView;
};

// Draws every handle.
class TGrabs : public TGripGrabs {
public:
    using TGripGrabs::TGripGrabs;
    void DrawGrabs(TCanvas &aCanvas) override;
};

// Authoring: snaps with TAdsorbDe, and draws the object's link line.
class TAuthorGrabs : public TGrabs {
public:
    // aInfo: where the snapping engine learns of destroyed objects.
    TAuthorGrabs(IPageView *aView, TSysMode aMode, TMakeInfo2 *aInfo);
    void CreateGrab(TCommonObj *aObj, const TGrabRect &aRect, bool aTransparent) override;
    void DrawGrabs(TCanvas &aCanvas) override;

    int FIdx = -1; // the object's priority on its page (orders a selection)
};

// Lesson: snaps with TAdsorbEx; only handles shown (gmShow) are drawn and hit.
class TExGrabs : public TGrabs {
public:
    TExGrabs(IPageView *aView, TSysMode aMode, TMakeInfo2 *aInfo);
    void DrawGrabs(TCanvas &aCanvas) override;
    TGrab *PtInGrab(int X, int Y) override;
    // Every handle, shown or not.
    TGrab *PtInGrab2(int X, int Y);
    void Show() override;
    void SetOwnObj(TCommonObj *aValue) override;
    using TGripGrabs::NearGrab;
    // Whether a handle of aObj is hit (objects drawing their own) or lies
    // closer than aRange to (X, Y).
    bool NearGrab(TCommonObj *aObj, int X, int Y, double aRange);

    int FIdx = -1;
};

// One per object of a lesson multiple selection: small handles, all drawn.
class TMultiObjExGrabs : public TExGrabs {
public:
    using TExGrabs::TExGrabs;
    void DrawGrabs(TCanvas &aCanvas) override;
    bool SmallGrabs() const override { return true; }
    void Show() override;
};

} // namespace mirtas
