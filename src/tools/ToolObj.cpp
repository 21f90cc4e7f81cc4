/*
 * Implements what every tool shares: the screen's scale is read from the system info, with a
 * fallback whenever it is missing or unusable. Drawing at the page's zoom, or at a picture's zoom
 * times it, goes through each tool's ScaleDrawObj. The tool's own handles are shown and hit-tested
 * through the zones a tool reports, and two helpers build square zones and screen numbers.
 */
#include "tools/ToolObj.h"

#include "model/MakeInfo.h"
#include "model/SysInfo.h"
#include "platform/GeomFunc.h"

#include <cmath>

namespace mirtas {

double TToolObj::PixelsPerMM() const
{
    const TSysInfo *sys = Info().SysInfo();
    // With no system info, or a reading that is not finite and above zero, the fallback is 96 dpi,
    // about 3.78 pixels per millimetre.
    return usable(sys ? sys->PixelsPerMM() : 0.0, 96.0 / 25.4);
}

double TToolObj::SystemZoom() const
{
    const TSysInfo *sys = Info().SysInfo();
    return usable(sys ? sys->Zoom() : 1.0, 1.0);
}

void TToolObj::DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints) { ScaleDrawObj(aCanvas, aPoints, SystemZoom()); }

void TToolObj::ZMDrawObj(TCanvas &aCanvas, const TGrabRect &aPolygon, double aZoom)
{
    // A zoom that is not finite and positive draws nothing. Otherwise it multiplies the page's
    // zoom, so 2 at a page zoom of 1.5 draws at 3.
    if (!(std::isfinite(aZoom) && aZoom > 0.0))
        return;
    ScaleDrawObj(aCanvas, aPolygon, aZoom * SystemZoom());
}

void TToolObj::ShowHandle(int aGrab, TGrabType aForm)
{
    TGrabInfo &grabs = EnsureGrabInfo();
    grabs.SetGrabForm(aGrab, aForm);
    // The show flag is added to the modes the handle already has, not put in their place.
    grabs.SetGrabMode(aGrab, TGrabMode(grabs.GetGrabMode(aGrab) | grabMode(gmShow)));
}

bool TToolObj::PtInOwnGrab(int aIndex, const QPoint &aPoint) const
{
    const std::optional<TGrabRect> zone = OwnZone(aIndex);
    // A zone needs at least three points to enclose anything; the window point is made real before
    // the test.
    return zone && zone->size() >= 3 && PointInPolygon(*zone, PointToReal(aPoint));
}

TGrabRect squareZone(const TRealPoint &aCentre, double aHalf)
{
    return {{aCentre.rx - aHalf, aCentre.ry - aHalf},
            {aCentre.rx + aHalf, aCentre.ry - aHalf},
            {aCentre.rx + aHalf, aCentre.ry + aHalf},
            {aCentre.rx - aHalf, aCentre.ry + aHalf}};
}

double usable(double aValue, double aDefault, double aMin)
{
    // The test is strict, so with the default aMin of 0 a zero also gives aDefault.
    return std::isfinite(aValue) && aValue > aMin ? aValue : aDefault;
}

} // namespace mirtas
