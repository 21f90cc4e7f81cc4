#pragma once
// What the classroom tools share: they are drawn by code at any zoom (no
// picture is scaled up, so a projector shows crisp graduations), some of
// their handles are zones of their own that can be caught from a distance,
// they measure in true millimetres of the screen, and their reading is the
// own value ("固有値"). A tool is a short class of what is its own: its
// points, its drawing at a zoom, its handles and its reading.
#include "model/GrabInfo.h"
#include "model/MetaObj.h"
#include "model/ModelHooks.h"
#include "platform/GeomTypes.h"

#include <optional>

class QPainter;

namespace mirtas {

class TToolObj : public TDrawObj, public IOwnGrab {
public:
    using TDrawObj::TDrawObj;

    // Draws the tool over aPoints (page pixels at aZoom) at zoom aZoom.
    virtual void ScaleDrawObj(TCanvas &aCanvas, const TGrabRect &aPoints, double aZoom) = 0;

    // The tool at the page's zoom; at aZoom times it for zoomed pictures.
    using TDrawObj::DrawObj;
    void DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints) override;
    void ZMDrawObj(TCanvas &aCanvas, const TGrabRect &aPolygon, double aZoom) override;

    // ---- handles of the tool's own ----
    IOwnGrab *AsOwnGrab() override { return this; }
    // The zone of handle aGrab that catches the pointer (none: the handle
    // has no zone of its own). The zones are hit-tested here.
    virtual std::optional<TGrabRect> OwnZone(int aGrab) const { (void)aGrab; return std::nullopt; }
    bool PtInOwnGrab(int aIndex, const QPoint &aPoint) const override;
    void DrawOwnGrab(TCanvas &, int) const override {}
    QRect OwnGrabRect(int) const override { return QRect(); }

    // Handle aGrab takes the form aForm and is always shown (the tools' big
    // handles are part of what the pupil sees).
    void ShowHandle(int aGrab, TGrabType aForm);

    // ---- the screen's scale ----
    // Screen pixels per millimetre at zoom 1 (96 dpi without a screen).
    double PixelsPerMM() const;
    double PixelsPerInch() const { return PixelsPerMM() * 25.4; }
    // The page's zoom (1 without a screen; never 0 or not finite).
    double SystemZoom() const;
};

// A square of half-side aHalf around aCentre, as a zone.
TGrabRect squareZone(const TRealPoint &aCentre, double aHalf);

// A number usable as a length, angle or factor: finite and above aMin;
// aDefault otherwise.
double usable(double aValue, double aDefault, double aMin = 0.0);

} // namespace mirtas
