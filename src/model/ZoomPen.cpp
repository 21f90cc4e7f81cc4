/*
 * Chooses the pen colour and width for a line at a zoom: near 1 the width is used as stored,
 * otherwise it is scaled by the zoom. A width below 1 px is drawn 1 px wide in a colour mixed from
 * the line and a fallback by that fraction, and clNone gives no pen.
 */
#include "model/ZoomPen.h"

#include <cmath>

namespace mirtas {
namespace {
constexpr TColor Silver = 0xC0C0C0;

TColor blend(TColor a, TColor b, double wa)
{
    auto ch = [&](int shift) {
        const int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        // E.g. black over silver at share 0.5 gives 0x60 in each channel.
        return int(ca * wa + cb * (1.0 - wa)) & 0xFF; // each channel truncated
    };
    return TColor(ch(0) | ch(8) << 8 | ch(16) << 16);
}

TPenChoice choose(double width, TColor line, TColor fallback)
{
    if (line == clNone)
        return {clNone, 1};
    if (!(width >= 1.0)) { // also NaN
        const double share = std::isfinite(width) && width > 0 ? width : 0.0;
        return {blend(line, fallback, share), 1};
    }
    const double capped = std::min(width, 10000.0);
    return {line, int(capped)};
}

// Zooms from 0.7 to 1.3 count as 1, so lines there are neither widened nor faded by the zoom.
bool nearOne(double zoom) { return std::fabs(zoom - 1.0) <= 0.3; }
} // namespace

TPenChoice zoomPen(const TObjParam &param, double zoom)
{
    if (nearOne(zoom))
        return choose(param.Width, param.LineColor, clNone);
    // A filled object fades into its face colour, an unfilled one into silver.
    return choose(param.Width * zoom, param.LineColor, param.Coating ? param.FaceColor : Silver);
}

TPenChoice zoomPen(int width, TColor color, double zoom)
{
    if (nearOne(zoom))
        return choose(width, color, clNone);
    return choose(width * zoom, color, Silver);
}

void setDrawStyle(TCanvas &canvas, const TObjParam &param, double zoom)
{
    if (param.Coating)
        canvas.setBrush(param.FaceColor);
    else
        canvas.clearBrush();
    const TPenChoice pen = zoomPen(param, zoom);
    if (pen.color == clNone)
        canvas.clearPen();
    else
        canvas.setPen(pen.color, pen.width);
}

void setPen(TCanvas &canvas, int width, TColor color, double zoom)
{
    canvas.clearBrush();
    const TPenChoice pen = zoomPen(width, color, zoom);
    if (pen.color == clNone)
        canvas.clearPen();
    else
        canvas.setPen(pen.color, pen.width);
}

} // namespace mirtas
