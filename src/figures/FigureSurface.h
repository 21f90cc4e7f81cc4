#pragma once
// What the surface figures share: their default parameters and class-info
// rows, drawing a closed outline filled and stroked, the hit test, and the
// own value ("固有値") as an area.
#include "model/DisplayNames.h"
#include "model/MetaObj.h"
#include "model/ObjInfo.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace mirtas {

// The command that asks for and gives the own value.
inline QString OwnValueCommand() { return valuenames::OwnValue.toString(); }

// Layer 10, priority 50, shown, width 1, black line, white face, opaque,
// painted, with aGrabs handles.
TObjParam FigureParam(int aGrabs);

// A row of the figure classes' registry table ("図形"): kinds {otLine,
// otSurface} and actions {atShow, atDrag, atSize, atRotate, atAdsorb} unless
// given; aOrigin is what a figure without area answers.
struct TFigureRow {
    std::int32_t IndexNo;
    const char *Name;
    const char *Caption;
    const char *Hint;
    const char *FilePath;
    std::int64_t Origin;
    TFormType FormType = setOf(otLine, otSurface);
};
TObjInfo FigureInfo(const TFigureRow &aRow, TObjFactory aClass);

// The points as whole pixels (RoundReal), filled with the prepared brush and
// outlined with the prepared pen (the object's drawing set-up).
void DrawClosedFigure(TDrawObj &aObj, TCanvas &aCanvas, const TGrabRect &aOutline);

// The hit test of a closed outline: within the box of aOutline grown by
// aGrow, then inside it when painted, else within 5 of its edges.
bool HitClosedFigure(const TGrabRect &aOutline, const TRealPoint &aPos, bool aPainted, double aGrow = 0.0);

// "固有値" as an area of aAreaPx square pixels: square centimetres, or the
// class's origin value when there is no area.
void AnswerArea(const TDrawObj &aObj, double aAreaPx, QVariant &aArg);
// Scales the figure about its balance centre to the area given (the value,
// or the second of [source, value, tag]) and refreshes it; false for a value
// that is not a positive number and for a figure without area.
bool ScaleToArea(TDrawObj &aObj, double aAreaPx, const QVariant &aArg);
// The number given with "固有値"; false when there is none.
bool OwnValueArgument(const QVariant &aArg, double &aValue);
// The factor that scales a figure of aAreaPx square pixels to aTargetCm2
// square centimetres; none when the target is not positive or the figure
// has no area to scale. Areas are taken from page coordinates at zoom 1, so
// the page zoom never enters them.
std::optional<double> AreaScaleFactor(double aTargetCm2, double aAreaPx, double aPixelsPerMM);

// The box the maker keeps for an outline drawn with a line of aWidth: the
// outline's integer box grown by half the width, and one more pixel on the
// right and bottom.
QRect DrawnBounds(const TGrabRect &aOutline, int aWidth);

// The balance centre goes into both the link centre and the turning centre.
void StoreBalanceCentre(TDrawObj &aObj, const TRealPoint &aCentre);
// The area centroid of the first aCount points (fewer when there are fewer).
TRealPoint CentroidOfFirst(const TGrabRect &aPoints, std::size_t aCount);
// The handle set made to hold aCount handles (reset when it held another
// count), and Param.Grabs set to it.
void EnsureHandleCount(TDrawObj &aObj, int aCount);

} // namespace mirtas
