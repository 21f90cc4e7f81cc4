#pragma once
// One handle of a selected object: a small mark at one of its points that
// the user drags. The kind decides how it is drawn and hit.
#include "interact/Cursors.h"
#include "model/GrabInfo.h"
#include "platform/Color.h"

#include <QRect>

namespace mirtas {

class TCanvas;
class TCommonObj;

class TGrab {
public:
    virtual ~TGrab() = default;

    // The handle's rectangle relative to its position: the rectangle of the
    // set being built (see TGripGrabs::SetHandleRect).
    virtual QRect GetGrabRect() const;
    virtual void Assign(const TGrab &aGrab);
    virtual void Draw(TCanvas &aCanvas) = 0;
    virtual bool PtInGrab(int X, int Y) const = 0;
    // Position; the screen rectangle is GetGrabRect shifted by the position
    // rounded to whole pixels (halves to even).
    virtual void SetPos(const TRealPoint &aValue);
    TCursor Cursor() const { return FCursor; }

    bool FGrip = true;
    TColor FColor = 0;
    QRect FBoundsRect;
    int FTag = 0;
    bool FTransparent = false;
    TGrabType FForm = gfNon;
    TGrabMode FMode = 0;
    TCursor FCursor = crCross;
    TRealPoint FPos;
    // The relative rectangle in force when the handle was made: 7 × 7
    // pixels with the position at the centre pixel.
    QRect FGrabRect{-3, -3, 7, 7};
    // Lesson handles are hit 5 pixels beyond their square.
    bool FLessonHit = false;
};

// gfNon, gfRect, gfCustom, gfCenter: a filled square (an outline when transparent).
class TRectGrab : public TGrab {
public:
    void Draw(TCanvas &aCanvas) override;
    bool PtInGrab(int X, int Y) const override;
};

// gfCircle: a circle in the handle's colour.
class TCircleGrab : public TGrab {
public:
    void Draw(TCanvas &aCanvas) override;
    bool PtInGrab(int X, int Y) const override;
};

// gfCross: the two diagonals of the handle's square.
class TCrossGrab : public TGrab {
public:
    void Draw(TCanvas &aCanvas) override;
    bool PtInGrab(int X, int Y) const override;
};

// gfFrame and objects without handles: a red frame of the object's bounds
// centred on its position; never hit.
class TActionGrab : public TGrab {
public:
    explicit TActionGrab(TCommonObj &aObj);
    QRect GetGrabRect() const override { return FFrame; }
    void Draw(TCanvas &aCanvas) override;
    bool PtInGrab(int, int) const override { return false; }
    void SetPos(const TRealPoint &aValue) override;

private:
    QRect FFrame; // the object's bounds relative to its centre
};

// gfOwn: the object draws and hit-tests the handle itself (IOwnGrab).
class TOwnerGrab : public TGrab {
public:
    explicit TOwnerGrab(TCommonObj &aObj) : FObj(&aObj) {}
    QRect GetGrabRect() const override;
    void Draw(TCanvas &aCanvas) override;
    bool PtInGrab(int X, int Y) const override;
    TCommonObj *Obj() const { return FObj; }

private:
    TCommonObj *FObj;
};

} // namespace mirtas
