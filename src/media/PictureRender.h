#pragma once
// Headless picture rendering shared by stamps and still pictures: the geometry
// of a picture frame, the render that mirrors, turns and scales a picture onto
// its frame through a fuchsia key, and the bitmap helpers behind it.
//
// Every bitmap in the pipeline is 32 bits per pixel without alpha (the key
// colour marks what is not picture); only the finished render turns the key
// into full transparency. Angles are radians, clockwise on screen.
#include "platform/RealPoint.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <functional>
#include <vector>

class QPainter;

namespace mirtas {

// The key colour of every render: fuchsia.
inline constexpr QRgb kPictureKey = 0xFFFF00FF;
// Largest bitmap the render makes (work bitmap or turned bitmap): both sides
// at most kMaxRenderSide and at most kMaxRenderPixels pixels.
inline constexpr int kMaxRenderSide = 16384;
inline constexpr long long kMaxRenderPixels = 4096LL * 4096LL;
// Below this distance from 0 an angle counts as upright.
inline constexpr double kUprightTolerance = 0.01;
// The masked stretch-draw renders at most this many pixels.
inline constexpr long long kMaskedDrawPixels = 810000;

// The geometry of one rendering (stamps and still pictures).
struct TPictureInfo {
    QRect Rect;          // integer box of the outline (BoundingRect)
    int Width = 0;       // distance of the side handles 4 and 5
    int Height = 0;      // distance of the side handles 6 and 7
    double Angle = 0;    // turn of the frame, 0 when upright
    bool Reverse = false;    // mirrored left-right
    bool TurnUpside = false; // mirrored top-bottom
    int Transparency = 0;
    bool Empty = true;   // stamps: the kept picture must be drawn anew
    friend bool operator==(const TPictureInfo &, const TPictureInfo &) = default;
};

// The geometry of a frame from its eight-point outline (corners 0-3 from the
// top-left clockwise, then the middles of the left, right, top and bottom
// sides) and the object's flags. Width and Height round halves away from zero;
// Angle is the bearing of point 6 seen from point 7, 0 when within
// kUprightTolerance of 0, otherwise less pi when turned upside down and plus
// 2 pi when reversed, a result within kUprightTolerance of 2 pi becoming 0.
// Empty is false: a fresh geometry asks for no redraw by itself. An outline
// of fewer than 8 points gives the default (empty) info.
TPictureInfo PictureGeometry(const std::vector<TRealPoint> &aOutline, bool aReverse, bool aTurnUpside,
                             int aTransparency);

// What is drawn: its natural size, whether it is a metafile (drawn mirrored
// straight into the target rather than mirrored as pixels afterwards), and how
// to draw it so that it fills a rectangle.
struct TPictureSource {
    QSize Size;
    bool Metafile = false;
    std::function<void(QPainter &, const QRectF &aTarget)> Draw;
};

// The image with its pixel columns (aLeftRight) and/or rows (aTopBottom)
// reversed.
QImage MirrorImage(const QImage &aImage, bool aLeftRight, bool aTopBottom);

// The image turned by aAngle about its centre into a bitmap of
// round(|w cos a| + |h sin a|) x round(|w sin a| + |h cos a|) (halves away
// from zero). Each result pixel takes the source pixel under its centre turned
// back (nearest pixel, coordinates floored); outside the source it is aKey.
// Result in Format_RGB32; a null image when the source is null, the angle not
// finite or the result beyond the render caps.
QImage TurnImage(const QImage &aImage, double aAngle, QRgb aKey);

// The image reduced to aTo by area averaging: each result pixel averages the
// source area it covers, every source pixel weighted by its covered fraction;
// key pixels count as mid grey (128, 128, 128), and a result pixel that covers
// key pixels only is the key. Channels round halves to even. Result in
// Format_RGB32; a null image for a null source, an empty target or one beyond
// the render caps.
QImage ReduceImage(const QImage &aImage, QSize aTo, QRgb aKey);

// A finished render: the picture with the key transparent
// (Format_ARGB32_Premultiplied, alpha only 0 or 255), where its top-left lies
// relative to the top-left of the info's Rect, and the supersampling factor.
struct TRendered {
    QImage Image;
    QPoint Offset;
    double Factor = 1;
};

// The cached render of a picture for a frame. Upright, the factor is
// sqrt(picture area / frame area); turned, 2 for frames below 250001 pixels
// and 1 above (aStill: 2 always); clamped to 2, and below 1.4 it is 1. The
// work bitmap of round(W q) x round(H q) (halves to even) takes the picture
// mirrored as flagged, its bottom-left pixel becomes the key, it is turned
// when not upright and reduced back by area averaging when q > 1.
// An upright render lies at Rect's top-left; a turned one is centred on Rect.
// When the supersampled work bitmap would pass the caps the render falls back
// to q = 1; beyond that (or for a frame below 1 pixel, or a source without
// Draw) the result has a null image.
TRendered RenderPicture(const TPictureSource &aSource, const TPictureInfo &aInfo, bool aStill);

// The object has only moved since the cached render: the cache holds a render
// (aCached.Width at least 1), aNow is not marked Empty, sizes and flags are
// equal, the angles differ by less than kUprightTolerance and aNow is not
// transparent. Whether a picture is actually kept is the caller's to check.
bool IsMove(const TPictureInfo &aCached, const TPictureInfo &aNow);

// Zoomed drawing (printing, page pictures): the source drawn onto a bitmap of
// its size (a metafile: the size that fills aTarget once turned), scaled down
// to at most kMaskedDrawPixels, mirrored, turned unless upright and stretched
// into aTarget with the key transparent (nearest pixel).
void MaskedStretchDraw(QPainter &aPainter, const TPictureSource &aSource, const QRect &aTarget, bool aTopBottom,
                       bool aLeftRight, double aAngle);

} // namespace mirtas
