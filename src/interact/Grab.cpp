/*
 * Builds the small handles drawn on a selected object and decides when a point hits them. Each
 * handle keeps a real-valued position and a rectangle relative to that position. SetPos derives
 * the screen rectangle FBoundsRect from the two, and drawing and hit-testing use only that
 * rectangle. The square, circle and cross kinds draw themselves with the canvas's pen and brush.
 * The frame kind uses the object's bounds centred on its position and never reports a hit. The
 * owner kind hands its relative rectangle, drawing and hit test to the object through IOwnGrab,
 * passing FTag as the handle number.
 */
#include "interact/Grab.h"

#include "model/CommonObj.h"
#include "model/ModelHooks.h"
#include "platform/Canvas.h"
#include "platform/Rounding.h"

#include <QLine>
#include <QPainter>

namespace mirtas {

namespace {

// A one-pixel frame just inside aRect in the brush's colour (the handle and
// frame outlines are drawn with the brush, never with a pen).
void frameRect(QPainter &aPainter, const QRect &aRect)
{
    // An empty rectangle draws nothing; without this check the one-pixel left and right strips
    // would still paint a column aRect.height() tall.
    if (aRect.width() <= 0 || aRect.height() <= 0)
        return;
    const QBrush brush = aPainter.brush();
    // QRect's bottom() and right() are inclusive (top + height - 1), so each strip lies on aRect's
    // own last row or column. For (-3, -3, 7, 7) the strips are rows -3 and 3 and columns -3 and
    // 3.
    aPainter.fillRect(QRect(aRect.left(), aRect.top(), aRect.width(), 1), brush);
    aPainter.fillRect(QRect(aRect.left(), aRect.bottom(), aRect.width(), 1), brush);
    aPainter.fillRect(QRect(aRect.left(), aRect.top(), 1, aRect.height()), brush);
    aPainter.fillRect(QRect(aRect.right(), aRect.top(), 1, aRect.height()), brush);
}

// Halves round to even, so 2.5 becomes 2 and 3.5 becomes 4. A handle at x = 10.5 therefore lands
// on pixel 10.
QPoint roundedPos(const TRealPoint &aPos) { return {RoundEven(aPos.rx), RoundEven(aPos.ry)}; }

} // namespace

// ---- TGrab ----

QRect TGrab::GetGrabRect() const { return FGrabRect; }

// Only the fields declared in TGrab are copied; the frame and owner kinds keep their own extra
// members.
void TGrab::Assign(const TGrab &aGrab)
{
    FGrip = aGrab.FGrip;
    FColor = aGrab.FColor;
    FBoundsRect = aGrab.FBoundsRect;
    FTag = aGrab.FTag;
    FTransparent = aGrab.FTransparent;
    FForm = aGrab.FForm;
    FMode = aGrab.FMode;
    FCursor = aGrab.FCursor;
    FPos = aGrab.FPos;
    FGrabRect = aGrab.FGrabRect;
    FLessonHit = aGrab.FLessonHit;
}

void TGrab::SetPos(const TRealPoint &aValue)
{
    FPos = aValue;
    // GetGrabRect is virtual, so the owner kind shifts the object's rectangle here. Example:
    // FGrabRect (-3, -3, 7, 7) at (10.5, 20) gives (7, 17, 7, 7), pixels 7..13 by 17..23.
    FBoundsRect = GetGrabRect().translated(roundedPos(aValue));
}

// ---- the handle kinds ----

void TRectGrab::Draw(TCanvas &aCanvas)
{
    aCanvas.clearPen();
    aCanvas.setBrush(FColor);
    if (FTransparent)
        frameRect(aCanvas.painter(), FBoundsRect);
    else
        aCanvas.painter().fillRect(FBoundsRect, aCanvas.painter().brush());
}

bool TRectGrab::PtInGrab(int X, int Y) const
{
    // Lesson handles grow by 5 pixels on every side, so a 7 × 7 square is hit over 17 × 17.
    const QRect r = FLessonHit ? FBoundsRect.adjusted(-5, -5, 5, 5) : FBoundsRect;
    return r.contains(X, Y);
}

void TCircleGrab::Draw(TCanvas &aCanvas)
{
    aCanvas.setPen(FColor, 1);
    aCanvas.clearBrush();
    // The pen is drawn inside the rectangle, as the handle's pixels are.
    aCanvas.painter().drawEllipse(FBoundsRect.adjusted(0, 0, -1, -1));
}

bool TCircleGrab::PtInGrab(int X, int Y) const { return FBoundsRect.contains(X, Y); }

void TCrossGrab::Draw(TCanvas &aCanvas)
{
    aCanvas.setPen(FColor, 1);
    aCanvas.clearBrush();
    const QRect &r = FBoundsRect;
    // The diagonals run corner to corner over the inclusive pixel range, so both lines stay inside
    // FBoundsRect.
    aCanvas.painter().drawLine(QLine(r.left(), r.top(), r.right(), r.bottom()));
    aCanvas.painter().drawLine(QLine(r.right(), r.top(), r.left(), r.bottom()));
}

bool TCrossGrab::PtInGrab(int X, int Y) const { return FBoundsRect.contains(X, Y); }

TActionGrab::TActionGrab(TCommonObj &aObj)
{
    const QRect bounds = aObj.BoundsRect();
    // The object's bounds are centred on the origin. A 40 × 20 object gives (-20, -10, 40, 20), so
    // SetPos at BCenter covers the object's box again.
    FFrame = QRect(-bounds.width() / 2, -bounds.height() / 2, bounds.width(), bounds.height());
    FPos = aObj.BCenter();
    // Until the first SetPos the frame is exactly the object's bounds.
    FBoundsRect = bounds;
    FColor = clRed;
    FForm = gfNon;
    FTag = 0;
    FTransparent = false;
}

void TActionGrab::Draw(TCanvas &aCanvas)
{
    aCanvas.clearPen();
    aCanvas.setBrush(clRed);
    frameRect(aCanvas.painter(), FBoundsRect);
}

void TActionGrab::SetPos(const TRealPoint &aValue)
{
    FPos = aValue;
    FBoundsRect = FFrame.translated(roundedPos(aValue));
}

QRect TOwnerGrab::GetGrabRect() const
{
    // An object without IOwnGrab yields an empty rectangle, no drawing and no hit.
    const IOwnGrab *own = FObj ? FObj->AsOwnGrab() : nullptr;
    return own ? own->OwnGrabRect(FTag) : QRect();
}

void TOwnerGrab::Draw(TCanvas &aCanvas)
{
    if (const IOwnGrab *own = FObj ? FObj->AsOwnGrab() : nullptr)
        own->DrawOwnGrab(aCanvas, FTag);
}

bool TOwnerGrab::PtInGrab(int X, int Y) const
{
    const IOwnGrab *own = FObj ? FObj->AsOwnGrab() : nullptr;
    return own && own->PtInOwnGrab(FTag, QPoint(X, Y));
}

} // namespace mirtas
