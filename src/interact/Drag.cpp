/*
 * Keeps a working copy of the dragged object's handle positions and turns it into a change of the
 * object. TDrag loads the positions through Open and PolygonToGrab, shifts them with MoveGrab and
 * gives them to the handles with RefreshGrabs. TObjDrag adds an outline: DragDraw stores the
 * dragged positions in FSaveRect and repaints the old and new areas, and PaintOutline draws them.
 * Close then commits the change: the maker rebuilds the object from the positions, snapping may
 * correct them, and objects in front that it no longer covers are rebuilt. RefreshGrabs and
 * HideOutline discard the outline and reset DelayCount.
 */
#include "interact/Drag.h"

#include "interact/Adsorb.h"
#include "interact/GripGrabs.h"
#include "interact/MouseEventHandler.h"
#include "interact/PageView.h"
#include "model/CustomCompo.h"
#include "model/CustomMaker.h"
#include "model/MakeInfo.h"
#include "model/MetaObj.h"
#include "platform/Canvas.h"

#include <cmath>

namespace mirtas {

TDrag::TDrag(TGripGrabs &aGripGrabs, TMouseEventHandler &aHandler) : FGripGrabs(aGripGrabs), FHandler(aHandler) {}

// Only the working copy moves; the object is unchanged until a maker rebuilds it.
void TDrag::MoveGrab(const TRealPoint &aPoint)
{
    for (TRealPoint &p : FDragRect) {
        p.rx += aPoint.rx;
        p.ry += aPoint.ry;
    }
}

void TDrag::Open(TCommonObj *aObj)
{
    // A null argument falls back to the handles' object, and the handles are given the chosen
    // object so that both agree.
    FObj = aObj ? aObj : FGripGrabs.Obj();
    FGripGrabs.SetOwnObj(FObj);
    if (FObj)
        PolygonToGrab();
    else
        FDragRect.clear();
}

bool TDrag::CanDrag(TGrabState, TShiftState aShift) { return held(aShift, ssLeft); }

TRealPoint TDrag::Adjust(int, const TRealPoint &aOffset, TShiftState) { return aOffset; }

void TDrag::RefreshGrabs()
{
    if (FObj)
        FGripGrabs.CreateGrab(FObj, FDragRect, false);
}

// A null argument keeps the current object. The handles are invalidated before they are recreated
// at the reloaded positions.
void TDrag::UpdateGrab(TCommonObj *aObj)
{
    if (aObj)
        FObj = aObj;
    PolygonToGrab();
    FGripGrabs.Invalidate(false);
    RefreshGrabs();
}

void TDrag::Close(bool) {}

void TDrag::Abandon()
{
    // Only the snapping in progress is cancelled; the positions and the object stay as they are.
    if (TAdsorb *adsorb = FGripGrabs.Adsorb())
        adsorb->Cancel();
}

void TDrag::RemoveObj(TCommonObj *aObj)
{
    // The object is dropped from snapping, from this drag and from the handles before its parent
    // frees it. Its bounds are read first because the object is gone after RemoveObj. An object
    // without a parent is only forgotten.
    if (!aObj)
        return;
    if (TAdsorb *adsorb = FGripGrabs.Adsorb())
        adsorb->RemoveObj(aObj);
    if (FObj == aObj)
        FObj = nullptr;
    if (FGripGrabs.Obj() == aObj)
        FGripGrabs.Clear();
    if (TCustomCompo *parent = aObj->Parent()) {
        const QRect area = aObj->BoundsRect();
        parent->RemoveObj(aObj); // freed here
        FHandler.View().InvalidateRect(area, true);
    }
}

void TDrag::PolygonToGrab()
{
    FDragRect.clear();
    if (!FObj)
        return;
    // A representation's polygon is cut to the handle count of its grab info; for example, 5
    // points with 4 handles keep the first 4. Any other object gets one position, its centre.
    if (const IRepresent *rep = FObj->AsRepresent()) {
        rep->PolygonToGrab(FDragRect);
        if (const TGrabInfo *gi = FObj->GrabInfo(); gi && gi->Count() > 0 && int(FDragRect.size()) > gi->Count())
            FDragRect.resize(std::size_t(gi->Count()));
    } else {
        FDragRect.push_back(FObj->BCenter());
    }
}

TGrabRect TDrag::OffsetGrabs(const QPoint &aOffset) const
{
    TGrabRect rect = FDragRect;
    for (TRealPoint &p : rect) {
        p.rx += aOffset.x();
        p.ry += aOffset.y();
    }
    return rect;
}

TRealPoint TDrag::GetDragGrab(int aIndex) const
{
    // Both coordinates are kNoPos for a negative index or one past the end.
    if (aIndex < 0 || aIndex >= int(FDragRect.size()))
        return {kNoPos, kNoPos};
    return FDragRect[std::size_t(aIndex)];
}

void TDrag::Forget(const TCommonObj *aObj)
{
    if (FObj == aObj) {
        FObj = nullptr;
        FDragRect.clear();
    }
    if (FUserObj == aObj)
        FUserObj = nullptr;
}

// ---- authoring ----

void TObjDrag::Open(TCommonObj *aObj)
{
    TDrag::Open(aObj);
    // When the counts match, the outline's positions are restored, so a reopened drag goes on from
    // where the outline was rather than from the object.
    if (!FSaveRect.empty() && FSaveRect.size() == FDragRect.size())
        FDragRect = FSaveRect;
}

bool TObjDrag::CanDrag(TGrabState aState, TShiftState aShift)
{
    // The count is read before the increment, and it rises even without the left button. In
    // gsStandby the first call after RefreshGrabs therefore refuses, and later calls allow the
    // drag.
    const bool counted = DelayCount >= 1;
    ++DelayCount;
    if (!held(aShift, ssLeft))
        return false;
    return aState != gsStandby || counted;
}

TRealPoint TObjDrag::Adjust(int aNo, const TRealPoint &aOffset, TShiftState aShift)
{
    auto *draw = dynamic_cast<TDrawObj *>(FObj);
    if (!held(aShift, ssShift) || !draw || aNo < 0 || aNo >= int(FDragRect.size()))
        return aOffset;
    // In rotate mode the anchor comes from GrabAnchor, otherwise from AnchorGrab. An anchor out of
    // range gives a zero offset, so the handle stays where it is.
    const int anchorNo = FHandler.ObjMode() == omRotate ? draw->GrabAnchor(aNo) : draw->AnchorGrab(aNo);
    if (anchorNo < 0 || anchorNo >= int(FDragRect.size()))
        return {0.0, 0.0};
    const TRealPoint h = FDragRect[std::size_t(aNo)];
    const TRealPoint a = FDragRect[std::size_t(anchorNo)];
    TRealPoint p{h.rx + aOffset.rx, h.ry + aOffset.ry};
    // The angle is that of the anchor-to-point line measured from the vertical. Within 45° of the
    // vertical the x is set to the anchor's, otherwise the y. For example, with the anchor at
    // (0,0) and the point at (10,30), atan2(-10,30) is about -18.4°, so the point becomes (0,30)
    // and the offset is taken from the handle's start.
    const double theta = std::atan2(a.rx - p.rx, p.ry - a.ry) * 180.0 / M_PI;
    if (std::fabs(theta) < 45.0 || std::fabs(theta) > 135.0)
        p.rx = a.rx;
    else
        p.ry = a.ry;
    return {p.rx - h.rx, p.ry - h.ry};
}

QRect TObjDrag::OutlineArea(const TGrabRect &aRect) const
{
    if (aRect.empty())
        return {};
    QRect box = TCustomMaker::PointsBox(aRect);
    // Curves may swing out of their points' box, and lines have width.
    const int width = FObj ? FObj->Param.Width : 1;
    // For example, a 60×20 box drawn with width 2 gets 2+4+15 = 21 pixels of margin on each side.
    const int margin = width + 4 + std::max(box.width(), box.height()) / 4;
    return box.adjusted(-margin, -margin, margin, margin);
}

void TObjDrag::DragDraw(const TGrabRect &aRect)
{
    if (!FObj)
        return;
    IPageView &view = FHandler.View();
    // The old area is repainted before the new positions are stored and the new area after, so no
    // stale outline is left on the page.
    if (!FSaveRect.empty())
        view.InvalidateRect(OutlineArea(FSaveRect), false);
    FSaveRect = aRect;
    view.InvalidateRect(OutlineArea(FSaveRect), false);
}

void TObjDrag::HideOutline()
{
    if (FSaveRect.empty())
        return;
    FHandler.View().InvalidateRect(OutlineArea(FSaveRect), false);
    FSaveRect.clear();
}

void TObjDrag::PaintOutline(TCanvas &aCanvas)
{
    if (FSaveRect.empty() || !FObj)
        return;
    // A draw object paints its own drag image. Any other object gets a dashed bounds rectangle,
    // shifted by how far the first position has moved.
    if (auto *draw = dynamic_cast<TDrawObj *>(FObj)) {
        draw->DrawDragImage(aCanvas, FSaveRect);
    } else {
        QPainter &painter = aCanvas.painter();
        painter.save();
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        const QRect box = FObj->BoundsRect().translated(
            int(std::lround(FSaveRect.front().rx - FDragRect.front().rx)),
            int(std::lround(FSaveRect.front().ry - FDragRect.front().ry)));
        painter.drawRect(box);
        painter.restore();
    }
}

void TObjDrag::RefreshGrabs()
{
    TDrag::RefreshGrabs();
    if (FObj)
        FGripGrabs.Show();
    // Resets the standby delay for the next drag and drops the outline.
    DelayCount = 0;
    HideOutline();
}

void TObjDrag::Close(bool aIndirect)
{
    if (!FObj)
        return;
    TAdsorb *adsorb = FGripGrabs.Adsorb();
    // An indirect close with no outline means nothing was dragged, so only snapping may adjust the
    // positions; they are reloaded if it did.
    if (aIndirect && FSaveRect.empty()) {
        if (adsorb && adsorb->Close(FDragRect))
            PolygonToGrab();
        return;
    }
    // An indirect close adopts the outline's positions as the ones to commit.
    if (aIndirect)
        FDragRect = FSaveRect;
    HideOutline();
    // With no handles and no positions there is nothing to commit.
    if (FGripGrabs.GetCount() == 0 && FDragRect.empty())
        return;
    TCommonObj *obj = FObj;
    const QRect before = obj->BoundsRect();
    FHandler.View().InvalidateRect(before, true);
    TCustomCompo *page = obj->Parent();
    TObjList frontBefore;
    // Collects the objects that overlapped the old bounds, before the rebuild changes them.
    if (page)
        page->Objs().GetOverlapObj(frontBefore, before, before);
    const int oldCount = int(FDragRect.size());
    if (TCustomMaker *maker = obj->Maker())
        maker->ReMake(&FDragRect);
    // The positions are reloaded if snapping changed them, or if the rebuild changed the handle
    // count.
    if (adsorb && adsorb->Close(FDragRect))
        PolygonToGrab();
    if (const TGrabInfo *gi = obj->GrabInfo(); gi && gi->Count() != oldCount)
        PolygonToGrab();
    // Objects in front that no longer overlap are rebuilt (their executors
    // may depend on what lies under them).
    if (page) {
        TObjList frontAfter;
        page->Objs().GetOverlapObj(frontAfter, obj->BoundsRect(), obj->BoundsRect());
        const int at = page->Objs().IndexOf(obj);
        // An object is rebuilt only when it lies after this one in the page list, overlapped it
        // before but not after, and has an executor.
        for (TCommonObj *o : frontBefore)
            if (o != obj && page->Objs().IndexOf(o) > at
                && std::find(frontAfter.begin(), frontAfter.end(), o) == frontAfter.end() && o->Ex())
                o->ReMake();
    }
    // Handles are recreated only for representable objects.
    if (obj->AsRepresent())
        FGripGrabs.CreateGrab(obj, FDragRect, false);
    FHandler.View().InvalidateRect(obj->BoundsRect(), false);
}

void TObjDrag::Abandon()
{
    HideOutline();
    TDrag::Abandon();
}

bool TObjDrag::Rotate(int aNo, const TRealPoint &aOffset)
{
    auto *draw = dynamic_cast<TDrawObj *>(FObj);
    if (!draw)
        return false;
    // The rotation is worked out on a copy, so the working positions stay as they were until
    // Close.
    TGrabRect points = FDragRect;
    const double angle = draw->RotateAngle(aNo, aOffset, points);
    draw->Rotate(angle, &points);
    DragDraw(points);
    return true;
}

bool TObjDrag::Sizzing(int aNo, const TRealPoint &aOffset)
{
    auto *draw = dynamic_cast<TDrawObj *>(FObj);
    if (!draw)
        return false;
    // The offset is rounded to whole pixels. When CheckForm refuses the shape, nothing is drawn
    // and the call reports false.
    TRealPoint offset{std::round(aOffset.rx), std::round(aOffset.ry)};
    if (!draw->CheckForm(aNo, FDragRect, offset))
        return false;
    DragDraw(draw->FormatGrab(aNo, offset, FDragRect, draw->BoundsRect().height() + 1));
    return true;
}

void TObjDrag::Forget(const TCommonObj *aObj)
{
    // The outline is dropped only when the forgotten object is the dragged one.
    if (FObj == aObj)
        FSaveRect.clear();
    TDrag::Forget(aObj);
}

} // namespace mirtas
