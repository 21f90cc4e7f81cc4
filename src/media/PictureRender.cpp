/*
 * Renders a picture source into a bitmap that fits a frame outline, turned and mirrored as the
 * outline asks. PictureGeometry derives width, height and angle from the eight-point outline.
 * RenderPicture draws the source into a work bitmap through drawWork, where uncovered pixels carry
 * a colour key. It turns that bitmap with TurnImage when needed, reduces a supersampled one with
 * ReduceImage, and finally turns the key into transparency. IsMove decides whether a cached
 * rendering still matches; MaskedStretchDraw is a one-shot variant that draws straight into a
 * painter.
 */
#include "media/PictureRender.h"

#include "platform/GeomFunc.h"
#include "platform/Rounding.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace mirtas {
namespace {

// Only red, green and blue take part in key comparisons; the alpha byte is ignored.
constexpr QRgb kRgbMask = 0x00FFFFFF;
// Frames below this many pixels are supersampled twice when turned.
constexpr double kSmallTurnedFrame = 250001.0;
constexpr double kMaxFactor = 2.0;
constexpr double kMinFactor = 1.4;

bool isKey(QRgb aPixel, QRgb aKey) { return ((aPixel ^ aKey) & kRgbMask) == 0; }

bool isUpright(double aAngle) { return std::fabs(aAngle) < kUprightTolerance; }

// Both sides and their product are checked in 64 bits, so an oversized work or turned size is
// refused before any bitmap is made.
bool fitsCaps(long long aWidth, long long aHeight)
{
    return aWidth >= 1 && aHeight >= 1 && aWidth <= kMaxRenderSide && aHeight <= kMaxRenderSide &&
           aWidth * aHeight <= kMaxRenderPixels;
}

// The size of a w x h bitmap turned by aAngle (halves away from zero).
QSize turnedSize(int aWidth, int aHeight, double aAngle)
{
    // The bounding box of the turned rectangle: 100 x 50 turned by 90 degrees gives 50 x 100, and
    // by 45 degrees about 106 x 106.
    const double c = std::fabs(std::cos(aAngle));
    const double s = std::fabs(std::sin(aAngle));
    return {RoundReal(aWidth * c + aHeight * s), RoundReal(aWidth * s + aHeight * c)};
}

QImage asRgb32(const QImage &aImage)
{
    return aImage.format() == QImage::Format_RGB32 ? aImage : aImage.convertToFormat(QImage::Format_RGB32);
}

// Halves-to-even quotient of two non-negative numbers.
std::int64_t divideHalfEven(std::int64_t aSum, std::int64_t aDivisor)
{
    // Rounds up when the remainder is over half, and on exactly half only when the quotient is
    // odd: 5/2 gives 2, 7/2 gives 4 and 8/3 gives 3.
    std::int64_t q = aSum / aDivisor;
    const std::int64_t twice = 2 * (aSum % aDivisor);
    if (twice > aDivisor || (twice == aDivisor && (q & 1) != 0))
        ++q;
    return q;
}

// The picture drawn to fill a w x h bitmap and mirrored as flagged, as
// 32 bits per pixel with aKey wherever nothing (or less than half) was drawn.
// A metafile is drawn mirrored; any other picture is mirrored as pixels.
QImage drawWork(const TPictureSource &aSource, int aWidth, int aHeight, bool aLeftRight, bool aTopBottom,
                QRgb aKey)
{
    QImage work(aWidth, aHeight, QImage::Format_ARGB32_Premultiplied);
    if (work.isNull())
        return {};
    work.fill(Qt::transparent);
    {
        QPainter painter(&work);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Metafile and SVG sources are mirrored by the painter before drawing; bitmaps are
        // mirrored afterwards as pixels.
        if (aSource.Metafile && (aLeftRight || aTopBottom)) {
            painter.translate(aLeftRight ? aWidth : 0, aTopBottom ? aHeight : 0);
            painter.scale(aLeftRight ? -1 : 1, aTopBottom ? -1 : 1);
        }
        aSource.Draw(painter, QRectF(0, 0, aWidth, aHeight));
    }
    // Pixels under half cover become the opaque key, partly covered ones are unpremultiplied and
    // made opaque, and fully opaque ones stay as drawn.
    const QRgb key = aKey | 0xFF000000;
    for (int y = 0; y < aHeight; ++y) {
        auto *line = reinterpret_cast<QRgb *>(work.scanLine(y));
        for (int x = 0; x < aWidth; ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            if (a < 128)
                line[x] = key;
            else if (a < 255)
                line[x] = qUnpremultiply(p) | 0xFF000000;
        }
    }
    // Every pixel now has alpha 255, so the bytes can be read as RGB32 without conversion.
    work.reinterpretAsFormat(QImage::Format_RGB32);
    if (!aSource.Metafile && (aLeftRight || aTopBottom))
        work = MirrorImage(work, aLeftRight, aTopBottom);
    return work;
}

void setKeyPixel(QImage &aImage, int aX, int aY, QRgb aKey)
{
    reinterpret_cast<QRgb *>(aImage.scanLine(aY))[aX] = aKey | 0xFF000000;
}

// The key made fully transparent, everything else opaque.
QImage keyToTransparent(QImage aImage, QRgb aKey)
{
    // Key pixels become 0 (transparent in premultiplied form) and all others get alpha 255, so the
    // data is valid ARGB32 premultiplied without conversion.
    aImage = asRgb32(aImage);
    for (int y = 0; y < aImage.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(aImage.scanLine(y));
        for (int x = 0; x < aImage.width(); ++x)
            line[x] = isKey(line[x], aKey) ? 0 : (line[x] | 0xFF000000);
    }
    aImage.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    return aImage;
}

// The source pixels one result pixel covers along one axis, with their
// weights in units of 1/aTo of a source pixel (the weights of one result
// pixel add up to aFrom).
struct TSpan {
    int First = 0;
    int Offset = 0; // into the weights
    int Count = 0;
};

// Result pixel r covers the source range [r*aFrom, (r+1)*aFrom) in units of 1/aTo, and source
// pixel i covers [i*aTo, (i+1)*aTo). Their overlaps are the weights. Example for 5 to 2: r = 0
// gets weights 2, 2, 1 from sources 0-2, and r = 1 gets 1, 2, 2 from sources 2-4.
void makeSpans(int aFrom, int aTo, std::vector<TSpan> &aSpans, std::vector<std::int64_t> &aWeights)
{
    aSpans.resize(aTo);
    aWeights.clear();
    for (int r = 0; r < aTo; ++r) {
        const std::int64_t lo = std::int64_t(r) * aFrom;
        const std::int64_t hi = lo + aFrom;
        const int first = int(lo / aTo);
        const int last = int((hi + aTo - 1) / aTo) - 1;
        aSpans[r] = {first, int(aWeights.size()), last - first + 1};
        for (int i = first; i <= last; ++i) {
            const std::int64_t a = std::max(lo, std::int64_t(i) * aTo);
            const std::int64_t b = std::min(hi, std::int64_t(i + 1) * aTo);
            aWeights.push_back(b - a);
        }
    }
}

} // namespace

// An outline shorter than eight points gives only the flags and transparency.
TPictureInfo PictureGeometry(const std::vector<TRealPoint> &aOutline, bool aReverse, bool aTurnUpside,
                             int aTransparency)
{
    TPictureInfo info;
    info.Reverse = aReverse;
    info.TurnUpside = aTurnUpside;
    info.Transparency = aTransparency;
    if (aOutline.size() < 8)
        return info;
    info.Rect = BoundingRect(aOutline);
    // Width is the distance between the left and right side middles and height between the top and
    // bottom middles, each rounded. The angle is the bearing from the bottom middle to the top
    // middle.
    info.Width = RoundReal(Distance(aOutline[5], aOutline[4]));
    info.Height = RoundReal(Distance(aOutline[7], aOutline[6]));
    double angle = Bearing(aOutline[7], aOutline[6]);
    // Near-upright angles snap to 0. Otherwise a turned-upside frame subtracts pi and a mirrored
    // one adds 2 pi, and a result within tolerance of 2 pi also snaps to 0.
    if (isUpright(angle)) {
        angle = 0;
    } else {
        if (aTurnUpside)
            angle -= std::numbers::pi;
        if (aReverse)
            angle += 2 * std::numbers::pi;
        if (std::fabs(angle - 2 * std::numbers::pi) < kUprightTolerance)
            angle = 0;
    }
    info.Angle = angle;
    // A frame worked out afresh asks for no redraw by itself: the flag is the
    // holder's, set while its picture is being recorded.
    info.Empty = false;
    return info;
}

QImage MirrorImage(const QImage &aImage, bool aLeftRight, bool aTopBottom)
{
    return aImage.mirrored(aLeftRight, aTopBottom);
}

// Each result pixel's centre is mapped back into the source and takes the source pixel it falls
// in, with no interpolation; points outside the source get the key.
QImage TurnImage(const QImage &aImage, double aAngle, QRgb aKey)
{
    if (aImage.isNull() || !std::isfinite(aAngle))
        return {};
    const QImage source = asRgb32(aImage);
    const int w = source.width();
    const int h = source.height();
    const QSize size = turnedSize(w, h, aAngle);
    if (!fitsCaps(size.width(), size.height()))
        return {};
    QImage result(size, QImage::Format_RGB32);
    if (result.isNull())
        return {};
    const double c = std::cos(aAngle);
    const double s = std::sin(aAngle);
    const QRgb key = aKey | 0xFF000000;
    const double halfW = size.width() / 2.0;
    const double halfH = size.height() / 2.0;
    for (int y = 0; y < size.height(); ++y) {
        auto *out = reinterpret_cast<QRgb *>(result.scanLine(y));
        const double dy = y + 0.5 - halfH;
        // The result pixel's centre turned back (anticlockwise) into the source.
        const double baseX = dy * s + w / 2.0;
        const double baseY = dy * c + h / 2.0;
        for (int x = 0; x < size.width(); ++x) {
            const double dx = x + 0.5 - halfW;
            const double sx = baseX + dx * c;
            const double sy = baseY - dx * s;
            if (sx >= 0 && sy >= 0 && sx < w && sy < h) {
                const int ix = int(sx); // floor: non-negative
                const int iy = int(sy);
                out[x] = reinterpret_cast<const QRgb *>(source.constScanLine(iy))[ix] | 0xFF000000;
            } else {
                out[x] = key;
            }
        }
    }
    return result;
}

// Each result pixel is the area-weighted average of the source pixels it covers, with weights from
// makeSpans on each axis.
QImage ReduceImage(const QImage &aImage, QSize aTo, QRgb aKey)
{
    if (aImage.isNull() || !fitsCaps(aTo.width(), aTo.height()))
        return {};
    const QImage source = asRgb32(aImage);
    const int sw = source.width();
    const int sh = source.height();
    const int tw = aTo.width();
    const int th = aTo.height();
    std::vector<TSpan> columns, rows;
    std::vector<std::int64_t> columnWeights, rowWeights;
    makeSpans(sw, tw, columns, columnWeights);
    makeSpans(sh, th, rows, rowWeights);

    QImage result(aTo, QImage::Format_RGB32);
    if (result.isNull())
        return {};
    // total is the sum of one result pixel's weights: column weights add up to sw and row weights
    // to sh.
    const std::int64_t total = std::int64_t(sw) * sh;
    const QRgb key = aKey | 0xFF000000;
    constexpr std::int64_t kGrey = 128;
    std::vector<std::int64_t> sums(std::size_t(tw) * 3);
    std::vector<char> coloured(tw);
    for (int y = 0; y < th; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        std::fill(coloured.begin(), coloured.end(), 0);
        const TSpan &row = rows[y];
        for (int j = 0; j < row.Count; ++j) {
            const std::int64_t wy = rowWeights[row.Offset + j];
            const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(row.First + j));
            for (int x = 0; x < tw; ++x) {
                const TSpan &col = columns[x];
                std::int64_t r = 0, g = 0, b = 0;
                bool any = false;
                for (int i = 0; i < col.Count; ++i) {
                    const std::int64_t wx = columnWeights[col.Offset + i];
                    const QRgb p = in[col.First + i];
                    // Key pixels count as grey 128 in the average rather than being skipped. A
                    // result pixel becomes the key only if every pixel it covers was the key.
                    if (isKey(p, aKey)) {
                        r += kGrey * wx;
                        g += kGrey * wx;
                        b += kGrey * wx;
                    } else {
                        r += qRed(p) * wx;
                        g += qGreen(p) * wx;
                        b += qBlue(p) * wx;
                        any = true;
                    }
                }
                sums[3 * x] += r * wy;
                sums[3 * x + 1] += g * wy;
                sums[3 * x + 2] += b * wy;
                coloured[x] |= char(any);
            }
        }
        auto *out = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < tw; ++x) {
            out[x] = coloured[x] ? qRgb(int(divideHalfEven(sums[3 * x], total)),
                                        int(divideHalfEven(sums[3 * x + 1], total)),
                                        int(divideHalfEven(sums[3 * x + 2], total)))
                                 : key;
        }
    }
    return result;
}

TRendered RenderPicture(const TPictureSource &aSource, const TPictureInfo &aInfo, bool aStill)
{
    TRendered rendered;
    const int W = aInfo.Width;
    const int H = aInfo.Height;
    if (W < 1 || H < 1 || !aSource.Draw)
        return rendered;
    const bool upright = isUpright(aInfo.Angle);
    const double frameArea = double(W) * H;

    // When upright, q is the square root of picture area over frame area: a 400 x 300 picture in a
    // 200 x 150 frame gives 2. When turned, q is 2 for still pictures or frames under
    // kSmallTurnedFrame pixels, else 1. q is capped at 2, and anything below 1.4 (including 0 for
    // a sizeless picture, or NaN) becomes 1.
    double q = 1;
    if (upright) {
        const double pictureArea = double(std::max(0, aSource.Size.width())) * std::max(0, aSource.Size.height());
        q = std::sqrt(pictureArea / frameArea);
    } else {
        q = (aStill || frameArea < kSmallTurnedFrame) ? 2.0 : 1.0;
    }
    if (q > kMaxFactor)
        q = kMaxFactor;
    if (!(q >= kMinFactor))
        q = 1;

    int ww = 0, wh = 0;
    // plan sets the work size (scaled by aFactor, rounded by RoundEven) and checks it against the
    // caps; for turned frames it checks the turned size too.
    const auto plan = [&](double aFactor) {
        ww = RoundEven(W * aFactor);
        wh = RoundEven(H * aFactor);
        if (!fitsCaps(ww, wh))
            return false;
        if (upright)
            return true;
        const QSize turned = turnedSize(ww, wh, aInfo.Angle);
        return fitsCaps(turned.width(), turned.height());
    };
    if (!plan(q)) {
        // Supersampling only smooths: give it up before giving up the picture.
        if (q == 1 || !plan(1))
            return rendered;
        q = 1;
    }

    QImage work = drawWork(aSource, ww, wh, aInfo.Reverse, aInfo.TurnUpside, kPictureKey);
    if (work.isNull())
        return rendered;
    // Kept from the transparent-colour bitmaps the render once made: the
    // bottom-left work pixel is always the key.
    setKeyPixel(work, 0, wh - 1, kPictureKey);
    if (!upright) {
        work = TurnImage(work, aInfo.Angle, kPictureKey);
        if (work.isNull())
            return rendered;
    }
    // The work bitmap, turned or not, is divided back by q: a 2x work of 200 x 150 becomes 100 x
    // 75.
    if (q > 1) {
        const QSize to(std::max(1, RoundEven(work.width() / q)), std::max(1, RoundEven(work.height() / q)));
        work = ReduceImage(work, to, kPictureKey);
        if (work.isNull())
            return rendered;
    }
    rendered.Image = keyToTransparent(std::move(work), kPictureKey);
    rendered.Factor = q;
    // Upright renders keep a zero offset and sit at the box's top-left. A turned one is centred: a
    // 120-wide image in a box of width 101 gets x offset RoundReal((101 - 1 - 120) / 2) = -10.
    if (!upright) {
        // Centred on the outline's box, whose extent is right - left.
        rendered.Offset = QPoint(RoundReal((aInfo.Rect.width() - 1 - rendered.Image.width()) / 2.0),
                                 RoundReal((aInfo.Rect.height() - 1 - rendered.Image.height()) / 2.0));
    }
    return rendered;
}

// A cached rendering is reusable only when it exists (width at least 1), the new info is not
// flagged Empty, size, both flips and angle match, and the picture is not see-through.
bool IsMove(const TPictureInfo &aCached, const TPictureInfo &aNow)
{
    return aCached.Width >= 1 && !aNow.Empty && aNow.Width == aCached.Width && aNow.Height == aCached.Height &&
           aNow.Reverse == aCached.Reverse && aNow.TurnUpside == aCached.TurnUpside &&
           std::fabs(aNow.Angle - aCached.Angle) < kUprightTolerance && aNow.Transparency <= 0;
}

// Unlike RenderPicture, the work size comes from the source's own size (for vectors, the size that
// fills the target). The result is stretched into aTarget with no reduction step; note that
// aTopBottom comes before aLeftRight here.
void MaskedStretchDraw(QPainter &aPainter, const TPictureSource &aSource, const QRect &aTarget, bool aTopBottom,
                       bool aLeftRight, double aAngle)
{
    if (!aSource.Draw || aTarget.isEmpty() || !std::isfinite(aAngle))
        return;
    const bool upright = isUpright(aAngle);
    double gw = aSource.Size.width();
    double gh = aSource.Size.height();
    if (aSource.Metafile) {
        // Vector pictures are drawn at the size that fills the target once
        // turned; their Size gives only the aspect.
        if (upright || gw <= 0 || gh <= 0) {
            gw = aTarget.width();
            gh = aTarget.height();
        } else {
            const double c = std::fabs(std::cos(aAngle));
            const double s = std::fabs(std::sin(aAngle));
            // Scales the vector picture so its turned box fits the target: 100 x 100 turned by 45
            // degrees into 200 x 200 gives a scale of about 1.41.
            const double scale = std::min(aTarget.width() / (gw * c + gh * s), aTarget.height() / (gw * s + gh * c));
            gw *= scale;
            gh *= scale;
        }
    }
    if (!(gw > 0 && gh > 0))
        return;
    // Work sizes past kMaskedDrawPixels are shrunk uniformly to that pixel count, keeping the
    // aspect.
    if (gw * gh > double(kMaskedDrawPixels)) {
        const double f = std::sqrt(double(kMaskedDrawPixels) / (gw * gh));
        gw *= f;
        gh *= f;
    }
    const int w = std::max(1, RoundEven(gw));
    const int h = std::max(1, RoundEven(gh));
    if (!fitsCaps(w, h))
        return;
    if (!upright) {
        const QSize turned = turnedSize(w, h, aAngle);
        if (!fitsCaps(turned.width(), turned.height()))
            return;
    }
    QImage work = drawWork(aSource, w, h, aLeftRight, aTopBottom, kPictureKey);
    if (work.isNull())
        return;
    if (aSource.Metafile) // the bottom-left pixel of the metafile as drawn upright
        setKeyPixel(work, aLeftRight ? w - 1 : 0, aTopBottom ? 0 : h - 1, kPictureKey);
    if (!upright) {
        work = TurnImage(work, aAngle, kPictureKey);
        if (work.isNull())
            return;
    }
    const QImage image = keyToTransparent(std::move(work), kPictureKey);
    aPainter.save();
    // Smoothing is switched off for this stretch only; save and restore keep the caller's hint.
    aPainter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    aPainter.drawImage(QRectF(aTarget), image);
    aPainter.restore();
}

} // namespace mirtas
