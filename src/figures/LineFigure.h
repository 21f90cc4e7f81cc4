#pragma once
// What the line figures share: their class records, default parameters,
// the own-value command, handles that follow the point count, whole-pixel
// drawing and bounds that hold the band a click may hit.
#include "figures/FigureSurface.h" // OwnValueCommand
#include "model/ObjInfo.h"
#include "platform/Color.h"
#include "platform/RealPoint.h"
#include "stream/ObjParam.h"

#include <QPolygon>
#include <QRect>
#include <QString>
#include <QVariant>

namespace mirtas {

class TCanvas;
class TDrawObj;


// The class record of a palette entry in the category "図形".
TObjInfo LineClassInfo(std::int32_t aIndexNo, const QString &aName, TFormType aFormType, TActType aActType,
                       const QString &aCaption, const QString &aHint, const QString &aFilePath,
                       TObjFactory aClass);

// Layer 10, priority 50, own kinds {atShow}, width 1, the line colour,
// no face, opaque, the handle count.
TObjParam LineDefaultParam(std::int32_t aGrabs, TColor aLineColor = clBlack);

// The number given with the own-value command: the value itself, or the
// second of a conductor's [source, value, tag]. False when it is not a number.
bool OwnValueArg(const QVariant &aArg, double &aValue);

// The handle count (Param.Grabs and the handle set) made equal to the
// number of outline points, for figures whose handles are their points.
void FollowPointCount(TDrawObj &aObj);

// Whether an outline read from a book can be used: at least aMinCount
// points, every coordinate a number within the page range.
bool UsableOutline(const TGrabRect &aPoints, std::size_t aMinCount);

// The points in whole pixels (RoundReal), as the figures are drawn.
QPolygon WholePixels(const TGrabRect &aPoints);

// The whole-pixel box of the points grown by half the line width plus one
// and by the band within which a click still hits the figure.
QRect LineBounds(const TGrabRect &aPoints, int aWidth, double aHitBand);

} // namespace mirtas
