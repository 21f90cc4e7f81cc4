#pragma once
// A multiple selection: one handle set per selected object, split into the
// objects that can be shown and the action objects, and a list mode that
// chooses which of them take part (all, shown ones, actions).
#include "interact/GripGrabs.h"
#include "model/CommonObj.h"

#include <QRect>
#include <memory>
#include <vector>

namespace mirtas {

class IPageView;
class TCanvas;
class TCustomCompo;
class TMouseEventHandler;

class TMultiTrac {
public:
    explicit TMultiTrac(IPageView *aView);
    virtual ~TMultiTrac();
    TMultiTrac(const TMultiTrac &) = delete;
    TMultiTrac &operator=(const TMultiTrac &) = delete;

    // Empties the list and MultiRect; DelayCount := -1.
    void Clear();
    void ClearList();
    // Clears, adds each object, mode 0; the count.
    int Add(const TObjList &aList, TMouseEventHandler &aHandler);
    virtual void AddObj(TCommonObj *aObj, TMouseEventHandler &aHandler) = 0;
    // A negative mode advances by one (wrapping after 2), else sets it;
    // the list is rebuilt from the show and act lists.
    void AltMode(int aMode);
    // Draws every object's outline shifted by (aX, aY).
    virtual void DragDraw(int aX, int aY);
    virtual void CloseDrag();
    void Invalidate();
    // Every handle set, over the page.
    void Paint(TCanvas &aCanvas);
    // Whether a selected object contains the point.
    bool PtInObj(int X, int Y) const;
    // Handles from the objects; MultiRect the union of their areas.
    void Refresh();
    // Removes aObj's set by the list mode; the index removed or -1.
    int Remove(TCommonObj *aObj);
    // The saved positions follow a key offset.
    virtual void Move(const TRealPoint &aOffset);
    int ObjIndex(const TCommonObj *aObj) const;
    TCommonObj *GetObjs(int aId) const;
    TGripGrabs *GetGrabs(const TCommonObj *aObj) const;
    int Count() const { return int(FList.size()); }
    TObjList Objects() const;
    int SelectMode() const { return FSelectMode; }
    // The object is gone: its set leaves every list.
    virtual void Forget(const TCommonObj *aObj);

    QRect MultiRect;
    int DelayCount = -1;

protected:
    // Keeps aSet; the caller places it in the show or act list.
    TGripGrabs *Keep(std::unique_ptr<TGripGrabs> aSet);
    void RebuildList();

    std::vector<std::unique_ptr<TGripGrabs>> FSets; // owned, any order
    std::vector<TGripGrabs *> FList;                 // the selection in force
    std::vector<TGripGrabs *> FShowList;
    std::vector<TGripGrabs *> FActList;
    IPageView *FView;
    int FSelectMode = 0;
};

// Authoring: transparent TAuthorGrabs ordered by their objects' priority on
// the page; the dragged or keyed positions are kept per object.
class TAuthorMultiTrac : public TMultiTrac {
public:
    using TMultiTrac::TMultiTrac;
    void AddObj(TCommonObj *aObj, TMouseEventHandler &aHandler) override;
    void DragDraw(int aX, int aY) override;
    void CloseDrag() override;
    void Move(const TRealPoint &aOffset) override;
    // The outlines drawn while dragging.
    void PaintOutlines(TCanvas &aCanvas) const;
    // The saved positions of aObj (empty when not dragged).
    TGrabRect SavedRect(const TCommonObj *aObj) const;
    bool HasSaved() const { return !FSaveRect.empty(); }
    void Forget(const TCommonObj *aObj) override;

private:
    QRect OutlineArea() const;
    std::vector<std::pair<TCommonObj *, TGrabRect>> FSaveRect;
};

} // namespace mirtas
