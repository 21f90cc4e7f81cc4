#pragma once
// The drag engine of a handler: a working copy of the dragged object's
// handle positions, the outline drawn while dragging, and what happens to
// the object when the drag ends.
#include "interact/InputEvent.h"
#include "model/CommonObj.h"
#include "model/ObjKinds.h"

#include <QPoint>
#include <QRect>

namespace mirtas {

class TCanvas;
class TGripGrabs;
class TMouseEventHandler;

class TDrag {
public:
    // The position answered for a handle index out of range.
    static constexpr double kNoPos = -2147483647.0;

    TDrag(TGripGrabs &aGripGrabs, TMouseEventHandler &aHandler);
    virtual ~TDrag() = default;
    TDrag(const TDrag &) = delete;
    TDrag &operator=(const TDrag &) = delete;

    virtual void FindPin() {}
    // Adds the offset to every working position.
    virtual void MoveGrab(const TRealPoint &aPoint);
    // Takes aObj (the handles' object when none), gives it to the handles
    // and loads the working positions.
    virtual void Open(TCommonObj *aObj);
    virtual bool CanDrag(TGrabState aState, TShiftState aShift);
    virtual TRealPoint Adjust(int aNo, const TRealPoint &aOffset, TShiftState aShift);
    virtual void DragDraw(const TGrabRect &) {}
    virtual void RefreshGrabs();
    virtual void UpdateGrab(TCommonObj *aObj);
    virtual void Close(bool aIndirect);
    // The drag in progress is given up: nothing is rebuilt or snapped, the
    // object stays as it is (the selection moved away before a drag end).
    virtual void Abandon();
    // Off the snapping map and out of the page.
    virtual void RemoveObj(TCommonObj *aObj);
    virtual bool Rotate(int, const TRealPoint &) { return false; }
    virtual bool Sizzing(int, const TRealPoint &) { return false; }
    // The outline drawn while dragging, over the page.
    virtual void PaintOutline(TCanvas &) {}

    // Working positions from the object (its representation, else its centre).
    void PolygonToGrab();
    TGrabRect OffsetGrabs(const QPoint &aOffset) const;
    TRealPoint GetDragGrab(int aIndex) const;

    TCommonObj *Obj() const { return FObj; }
    const TGrabRect &DragRect() const { return FDragRect; }
    void SetDragRect(TGrabRect aRect) { FDragRect = std::move(aRect); }
    TGripGrabs &GripGrabs() const { return FGripGrabs; }
    // The object is gone: forget it.
    virtual void Forget(const TCommonObj *aObj);

    TCommonObj *FUserObj = nullptr;

protected:
    TGrabRect FDragRect;
    TCommonObj *FObj = nullptr;
    TGripGrabs &FGripGrabs;
    TMouseEventHandler &FHandler;
};

// Authoring: the object draws its outline at the dragged positions, and is
// rebuilt there (and snapped) when the drag ends.
class TObjDrag : public TDrag {
public:
    using TDrag::TDrag;

    void Open(TCommonObj *aObj) override;
    // Left button held; from gsStandby on also at least one move counted
    // since the handles were refreshed.
    bool CanDrag(TGrabState aState, TShiftState aShift) override;
    // With Shift the point goes onto the vertical or horizontal through its
    // anchor handle.
    TRealPoint Adjust(int aNo, const TRealPoint &aOffset, TShiftState aShift) override;
    void DragDraw(const TGrabRect &aRect) override;
    void RefreshGrabs() override;
    void Close(bool aIndirect) override;
    void Abandon() override;
    bool Rotate(int aNo, const TRealPoint &aOffset) override;
    bool Sizzing(int aNo, const TRealPoint &aOffset) override;
    void PaintOutline(TCanvas &aCanvas) override;
    void Forget(const TCommonObj *aObj) override;

    // Forget the outline (repainting where it was).
    void HideOutline();
    const TGrabRect &SaveRect() const { return FSaveRect; }

    int DelayCount = 0;

private:
    QRect OutlineArea(const TGrabRect &aRect) const;

    TGrabRect FSaveRect;
};

class TAuthorDrag : public TObjDrag {
public:
    using TObjDrag::TObjDrag;
};

} // namespace mirtas
