// The idle state of the authoring page and its rubber band.
#include "interact/AuthorStates.h"

#include "interact/Adsorb.h"
#include "interact/Drag.h"
#include "interact/GripGrabs.h"
#include "interact/MouseEventHandler.h"
#include "interact/ObjCopy.h"
#include "interact/PageView.h"
#include "model/CustomCompo.h"
#include "model/CustomMaker.h"
#include "model/DisplayNames.h"
#include "model/MetaObj.h"
#include "model/ObjInfo.h"
#include "model/RecordScope.h"
#include "platform/Canvas.h"
#include "platform/Rounding.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace mirtas {

MIRTAS_DEFINE_EVENT_CLASS(TNormalEvent, TCustomEvent)

TNormalEvent::TNormalEvent(TMouseEventHandler &aOwner, TCommonObj *aObj) : TCustomEvent(aOwner, aObj)
{
    // The idle state clears any selection and holds no object.
    FHandler.ClearActive();
    FObj = nullptr;
    SetObjMode(omNon);
    Bind(true, true, true);
}

void TNormalEvent::MouseDown(TMouseButton, TShiftState, int X, int Y)
{
    // The band starts as a point at the press; FPressed lets ChangeClass act once per press.
    FRectBand = {X, Y, X, Y};
    FPressed = true;
    SetGrabState(gsRubber);
    // From -2, the third held move reaches 1 and starts showing the band.
    FDelayCount = -2;
}

void TNormalEvent::InvalidateBand() const
{
    // The band is normalized, clamped to ±(1 << 26) so the int conversion and the one-pixel margin
    // cannot overflow, then repainted.
    const qint64 l = std::min(FRectBand.left, FRectBand.right), r = std::max(FRectBand.left, FRectBand.right);
    const qint64 t = std::min(FRectBand.top, FRectBand.bottom), b = std::max(FRectBand.top, FRectBand.bottom);
    auto clampInt = [](qint64 v) { return int(std::clamp<qint64>(v, -(1 << 26), 1 << 26)); };
    FHandler.View().InvalidateRect(QRect(QPoint(clampInt(l) - 1, clampInt(t) - 1), QPoint(clampInt(r) + 1, clampInt(b) + 1)),
                                   false);
}

void TNormalEvent::MouseMove(TShiftState aShift, int X, int Y)
{
    switch (GrabState()) {
    case gsNormal:
        SetCursor(SearchCursor(X, Y, k_noRock));
        break;
    case gsRubber:
        if (held(aShift, ssLeft) && ++FDelayCount > 0)
            SetGrabState(gsMoving);
        break;
    case gsMoving:
        // The old band is repainted before its corner moves and the new one after; a band with no
        // width and no height is not shown.
        if (FBandShown)
            InvalidateBand();
        FRectBand.right = X;
        FRectBand.bottom = Y;
        FBandShown = FRectBand.left != FRectBand.right || FRectBand.top != FRectBand.bottom;
        if (FBandShown)
            InvalidateBand();
        SetCursor(crDefault);
        break;
    default:
        break;
    }
}

void TNormalEvent::MouseUp(TMouseButton, TShiftState, int, int)
{
    // The band is erased but its coordinates stay for ChangeClass and the maker.
    if (GrabState() == gsMoving && FBandShown) {
        InvalidateBand();
        FBandShown = false;
    }
    SetGrabState(gsNormal);
    FHandler.Buttons().ReleaseButtons();
    FHandler.Buttons().SetSelectAllChecked(false);
}

TEventClass TNormalEvent::ChangeClass()
{
    // std::exchange clears FPressed, so only the first call after a press can switch state.
    if (!std::exchange(FPressed, false))
        return nullptr;
    // Both sides must exceed 1 pixel, e.g. (10,10) to (12,11) has height 1 and stays normal.
    if (std::llabs(FRectBand.right - FRectBand.left) > 1 && std::llabs(FRectBand.bottom - FRectBand.top) > 1)
        return &TMultiObjEvent::ClassInfo();
    return nullptr;
}

TEventMakerClass TNormalEvent::EventMaker() const { return &TNormalEventMaker::Make; }

void TNormalEvent::PaintOver(TCanvas &aCanvas)
{
    if (!FBandShown || GrabState() != gsMoving)
        return;
    QPainter &painter = aCanvas.painter();
    painter.save();
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(int(FRectBand.left), int(FRectBand.top)),
                           QPoint(int(FRectBand.right), int(FRectBand.bottom)))
                         .normalized());
    painter.restore();
}

std::unique_ptr<TEventMaker> TNormalEventMaker::Make(TMouseEventHandler &aHandler, TEventClass aEvent,
                                                     TCommonObj *aObj)
{
    auto maker = std::make_unique<TNormalEventMaker>(aHandler, aEvent, aObj);
    // The requested class is stored before Prepare, since ConstructEvent reads it.
    maker->FRequested = aEvent;
    maker->Prepare(aEvent);
    return maker;
}

TObjList TNormalEventMaker::ObjectsInBand(TCustomCompo &aPage, qint64 aLeft, qint64 aTop, qint64 aRight,
                                          qint64 aBottom)
{
    TObjList found;
    // Points that are not finite never match; others are rounded and tested against the inclusive
    // band.
    auto inBand = [&](const TRealPoint &p) {
        if (!std::isfinite(p.rx) || !std::isfinite(p.ry))
            return false;
        const double x = std::nearbyint(p.rx), y = std::nearbyint(p.ry);
        return x >= double(aLeft) && x <= double(aRight) && y >= double(aTop) && y <= double(aBottom);
    };
    auto visit = [&](auto &self, TCustomCompo &compo) -> void {
        for (TCommonObj *obj : compo.Objs()) {
            TCustomCompo *inner = obj->AsCompo();
            // A container that cannot be dragged is searched into, and its own objects are tested
            // instead of it.
            if (inner && !obj->ICan(atDrag)) {
                self(self, *inner);
                continue;
            }
            TGrabRect outline = obj->Points();
            // Objects with no points are tested by their bounds' corners.
            if (outline.empty()) {
                const QRect b = obj->BoundsRect();
                outline = {{double(b.left()), double(b.top())}, {double(b.right()), double(b.bottom())}};
            }
            if (std::any_of(outline.begin(), outline.end(), inBand))
                found.push_back(obj);
        }
    };
    visit(visit, aPage);
    return found;
}

TCustomEvent *TNormalEventMaker::ConstructEvent()
{
    auto *normal = dynamic_cast<TNormalEvent *>(FHandler.MouseEvent());
    // Only a rubber-band request from the current normal state is handled here; anything else goes
    // to the authoring maker.
    if (FRequested != &TMultiObjEvent::ClassInfo() || !normal)
        return TAuthorEventMaker::ConstructEvent();
    const TNormalEvent::TBand band = normal->RectBand();
    const qint64 l = std::min(band.left, band.right), r = std::max(band.left, band.right);
    const qint64 t = std::min(band.top, band.bottom), b = std::max(band.top, band.bottom);
    TCustomCompo *page = FHandler.Root();
    // A band with no width or height, no page, or no object inside keeps the normal state.
    if (l == r || t == b || !page)
        return normal;
    const TObjList list = ObjectsInBand(*page, l, t, r, b);
    if (list.empty())
        return normal;
    // The normal state leaves first, then a selection of the found objects takes its place,
    // refreshed and repainted so its handles appear.
    FHandler.EndMouseEvent();
    auto multi = TMultiObjEvent::OnList(FHandler, list);
    multi->MultiTrac()->Refresh();
    multi->MultiTrac()->Invalidate();
    FHandler.SetMouseEvent(std::move(multi));
    return FHandler.MouseEvent();
}

} // namespace mirtas
