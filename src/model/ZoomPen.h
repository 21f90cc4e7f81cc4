#pragma once
// The zoom-aware pen: how wide and in what colour an outline is drawn at a
// zoom. Thin lines at small zooms are drawn one pixel wide in a colour mixed
// towards the face (or silver), so they fade rather than vanish.
#include "platform/Canvas.h"
#include "stream/ObjParam.h"

namespace mirtas {

struct TPenChoice {
    TColor color = clNone; // clNone: no pen
    int width = 1;
    friend bool operator==(const TPenChoice &, const TPenChoice &) = default;
};

// For an object's parameters at a zoom.
TPenChoice zoomPen(const TObjParam &param, double zoom);
// For an explicit width and colour (no face to fade towards).
TPenChoice zoomPen(int width, TColor color, double zoom);

// Sets the canvas pen and brush for drawing an object: brush solid with the
// face colour when painted, else clear; pen from zoomPen, clear for "none".
void setDrawStyle(TCanvas &canvas, const TObjParam &param, double zoom);
// Sets a pen of an explicit width and colour; the brush is cleared.
void setPen(TCanvas &canvas, int width, TColor color, double zoom);

} // namespace mirtas
