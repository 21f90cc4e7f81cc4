/*
 * Plays Windows enhanced metafiles onto a QPainter. fromBytes checks the header and walks the
 * records by type and size, playing each one through a TPlayback that has no painter. Only records
 * reported as Used are kept, as offset and size spans into the stored bytes, and failed ones are
 * counted. draw later maps the picture's device frame onto a target rectangle and replays just
 * those spans through a TPlayback that holds the painter. That player keeps the graphics state
 * (objects, mapping, saved states, path, clip) for one playback. Size and count limits bound what
 * a damaged picture can cost.
 */
#include "platform/EmfPlayer.h"

#include "platform/Cp932.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <unordered_map>
#include <variant>

namespace mirtas {
namespace {

// Record types.
enum : quint32 {
    EMR_HEADER = 1,
    EMR_POLYBEZIER = 2,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_POLYBEZIERTO = 5,
    EMR_POLYLINETO = 6,
    EMR_POLYPOLYLINE = 7,
    EMR_POLYPOLYGON = 8,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_SETBRUSHORGEX = 13,
    EMR_EOF = 14,
    EMR_SETPIXELV = 15,
    EMR_SETMAPPERFLAGS = 16,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20,
    EMR_SETSTRETCHBLTMODE = 21,
    EMR_SETTEXTALIGN = 22,
    EMR_SETCOLORADJUSTMENT = 23,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_OFFSETCLIPRGN = 26,
    EMR_MOVETOEX = 27,
    EMR_SETMETARGN = 28,
    EMR_EXCLUDECLIPRECT = 29,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SCALEVIEWPORTEXTEX = 31,
    EMR_SCALEWINDOWEXTEX = 32,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SETWORLDTRANSFORM = 35,
    EMR_MODIFYWORLDTRANSFORM = 36,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ANGLEARC = 41,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_ARC = 45,
    EMR_CHORD = 46,
    EMR_PIE = 47,
    EMR_SELECTPALETTE = 48,
    EMR_CREATEPALETTE = 49,
    EMR_SETPALETTEENTRIES = 50,
    EMR_RESIZEPALETTE = 51,
    EMR_REALIZEPALETTE = 52,
    EMR_LINETO = 54,
    EMR_ARCTO = 55,
    EMR_POLYDRAW = 56,
    EMR_SETARCDIRECTION = 57,
    EMR_SETMITERLIMIT = 58,
    EMR_BEGINPATH = 59,
    EMR_ENDPATH = 60,
    EMR_CLOSEFIGURE = 61,
    EMR_FILLPATH = 62,
    EMR_STROKEANDFILLPATH = 63,
    EMR_STROKEPATH = 64,
    EMR_FLATTENPATH = 65,
    EMR_SELECTCLIPPATH = 67,
    EMR_ABORTPATH = 68,
    EMR_GDICOMMENT = 70,
    EMR_FILLRGN = 71,
    EMR_PAINTRGN = 74,
    EMR_EXTSELECTCLIPRGN = 75,
    EMR_BITBLT = 76,
    EMR_STRETCHBLT = 77,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTA = 83,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYBEZIER16 = 85,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYBEZIERTO16 = 88,
    EMR_POLYLINETO16 = 89,
    EMR_POLYPOLYLINE16 = 90,
    EMR_POLYPOLYGON16 = 91,
    EMR_POLYDRAW16 = 92,
    EMR_CREATEMONOBRUSH = 93,
    EMR_CREATEDIBPATTERNBRUSHPT = 94,
    EMR_EXTCREATEPEN = 95,
    EMR_SETICMMODE = 98,
    EMR_CREATECOLORSPACE = 99,
    EMR_SETCOLORSPACE = 100,
    EMR_DELETECOLORSPACE = 101,
    EMR_COLORCORRECTPALETTE = 111,
    EMR_SETICMPROFILEA = 112,
    EMR_SETICMPROFILEW = 113,
    EMR_ALPHABLEND = 114,
    EMR_SETLAYOUT = 115,
    EMR_TRANSPARENTBLT = 116,
    EMR_GRADIENTFILL = 118,
    EMR_SETLINKEDUFIS = 119,
    EMR_SETTEXTJUSTIFICATION = 120,
    EMR_CREATECOLORSPACEW = 122,
};

enum : quint32 {
    MM_TEXT = 1, MM_LOMETRIC = 2, MM_HIMETRIC = 3, MM_LOENGLISH = 4, MM_HIENGLISH = 5, MM_TWIPS = 6,
    MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8,
};
enum : quint32 { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
enum : quint32 { TA_UPDATECP = 1, TA_RIGHT = 2, TA_CENTER = 6, TA_BOTTOM = 8, TA_BASELINE = 24 };
enum : quint32 { ETO_OPAQUE = 0x2, ETO_CLIPPED = 0x4, ETO_GLYPH_INDEX = 0x10, ETO_NO_RECT = 0x100, ETO_PDY = 0x2000 };
enum : quint32 { BI_RGB = 0, BI_BITFIELDS = 3 };
enum : quint32 { PT_CLOSEFIGURE = 1, PT_LINETO = 2, PT_BEZIERTO = 4, PT_MOVETO = 6 };
enum : quint32 { GM_ADVANCED = 2 };
enum : quint32 {
    SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
    NOTSRCCOPY = 0x00330008, PATCOPY = 0x00F00021, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062,
};
// In an object index the high bit marks a stock object, and the remaining bits give its number.
constexpr quint32 kStockObject = 0x80000000u;
constexpr quint32 kEmfSignature = 0x464D4520u; // " EMF"
// The smallest header accepted. fromBytes reads the reference device's millimetre size at offsets
// 80 to 87, so 88 bytes must be present.
constexpr quint32 kMinHeaderSize = 88;

// Limits that keep a hostile picture from costing much.
constexpr quint32 kMaxObjectIndex = 0xFFFF;  // object indices are 16-bit in the header
// SaveDC records beyond this nesting fail, which bounds the saved-state stack.
constexpr std::size_t kMaxSaveDepth = 1024;
constexpr int kMaxPatternSide = 256;         // pattern brushes live as long as their object
// Text records with more characters than this fail.
constexpr quint32 kMaxTextChars = 32768;
// A pen style of its own with more entries than this is drawn solid.
constexpr int kMaxDashEntries = 16;
constexpr int kMaxClipElements = 4096;      // per operand of a clip combination
// A world transform with any affine entry beyond this magnitude is refused.
constexpr double kMaxTransformValue = 1e12;

// One record, read with bounds checks: a read outside gives 0.
class TRec {
public:
    // aData points at the record's first byte, so offsets count from the type field and the
    // parameters start at 8.
    TRec(const uchar *aData, quint32 aSize, quint32 aType) : FData(aData), FSize(aSize), FType(aType) {}

    quint32 type() const { return FType; }
    quint32 size() const { return FSize; }
    // True when aLen bytes from aOff lie inside the record.
    bool has(quint64 aOff, quint64 aLen) const { return aOff <= FSize && aLen <= FSize - aOff; }
    // No bounds check here: the pointer is only read after a has() test on the same range.
    const uchar *at(quint64 aOff) const { return FData + aOff; }

    quint8 u8(quint64 aOff) const { return has(aOff, 1) ? FData[aOff] : 0; }
    quint16 u16(quint64 aOff) const { return has(aOff, 2) ? qFromLittleEndian<quint16>(FData + aOff) : 0; }
    qint16 i16(quint64 aOff) const { return qint16(u16(aOff)); }
    quint32 u32(quint64 aOff) const { return has(aOff, 4) ? qFromLittleEndian<quint32>(FData + aOff) : 0; }
    qint32 i32(quint64 aOff) const { return qint32(u32(aOff)); }
    float f32(quint64 aOff) const
    {
        const quint32 bits = u32(aOff);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // Two signed 32-bit values, x then y.
    QPointF point(quint64 aOff) const { return QPointF(i32(aOff), i32(aOff + 4)); }
    QColor color(quint64 aOff) const
    {
        const quint32 v = u32(aOff);
        // A COLORREF: red in the low byte, blue in the third, the high byte ignored.
        return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
    }
    // A RECTL (left, top, right, bottom), normalized.
    QRectF rect(quint64 aOff) const
    {
        return QRectF(point(aOff), point(aOff + 8)).normalized();
    }

private:
    const uchar *FData;
    quint32 FSize;
    quint32 FType;
};

// Checks only the affine part: every entry must be finite and no larger than kMaxTransformValue.
bool finite(const QTransform &t)
{
    for (double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
        if (!std::isfinite(v) || std::abs(v) > kMaxTransformValue)
            return false;
    return true;
}

// A transform the painter can take: finite, not absurdly large.
bool drawable(const QTransform &t)
{
    // Unlike finite, this also checks the projective entries, against a looser bound.
    for (double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy(), t.m13(), t.m23(), t.m33()})
        if (!std::isfinite(v) || std::abs(v) > 1e15)
            return false;
    return true;
}

bool usableWorld(const QTransform &t)
{
    // A zero determinant would flatten the picture onto a line, so such a world transform is
    // refused along with non-finite ones.
    const double det = t.m11() * t.m22() - t.m12() * t.m21();
    return finite(t) && std::isfinite(det) && det != 0.0;
}

double length(QPointF v) { return std::hypot(v.x(), v.y()); }

// --- Device-independent bitmaps ---

struct TChannel {
    quint32 mask = 0;
    int shift = 0;
    quint64 max = 0;

    // Derives the field from the mask. For 0x7C00 the shift is 10 and max is 31, so a field value
    // of 31 scales to 255.
    explicit TChannel(quint32 aMask = 0) : mask(aMask)
    {
        if (mask) {
            shift = std::countr_zero(mask);
            max = (quint64(1) << std::bit_width(mask >> shift)) - 1;
        }
    }
    int value(quint32 v, int aDefault) const
    {
        if (!mask)
            return aDefault;
        // Scales the field linearly onto 0..255; with no mask, aDefault is returned.
        return int(std::min<quint64>(255, quint64((v & mask) >> shift) * 255 / max));
    }
};

// A bitmap's layout, checked against the record it sits in.
struct TDib {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bpp = 0;
    bool bitfields = false;
    quint32 masks[4] = {}; // red, green, blue, alpha
    std::vector<QRgb> palette;
    const uchar *bits = nullptr;
    qint64 stride = 0;
};

// Checks a BITMAPINFO and its bits against the record. Both ranges must lie inside it, and the
// header must be the 12-byte core or an info header of 40 bytes or more. The size must be within
// the limits, depth and compression must be a supported pair, and every row must fit in aCbBits.
// Any failure returns nothing, so buildDib never reads outside the record.
std::optional<TDib> inspectDib(const TRec &r, quint32 aOffBmi, quint32 aCbBmi, quint32 aOffBits, quint32 aCbBits,
                               quint32 aUsage, int aMaxSide = TEmfPicture::kMaxBitmapSide)
{
    if (aCbBmi < 12 || !r.has(aOffBmi, aCbBmi) || !r.has(aOffBits, aCbBits))
        return {};
    const quint64 bmi = aOffBmi;
    const quint32 headerSize = r.u32(bmi);
    TDib dib;
    qint64 width, height;
    quint32 compression = BI_RGB, colorsUsed = 0;
    int entrySize = 4;
    if (headerSize == 12) { // the old core header: 16-bit sizes, 3-byte palette entries
        width = r.u16(bmi + 4);
        height = r.u16(bmi + 6);
        dib.bpp = r.u16(bmi + 10);
        entrySize = 3;
    } else if (headerSize >= 40 && headerSize <= aCbBmi) {
        width = r.i32(bmi + 4);
        height = r.i32(bmi + 8);
        dib.bpp = r.u16(bmi + 14);
        compression = r.u32(bmi + 16);
        colorsUsed = r.u32(bmi + 32);
    } else {
        return {};
    }
    // A negative height marks rows stored top-down.
    dib.topDown = height < 0;
    height = std::abs(height);
    // width and height are 64-bit here, so their product cannot wrap past the pixel limit.
    if (width < 1 || height < 1 || width > aMaxSide || height > aMaxSide
        || width * height > TEmfPicture::kMaxBitmapPixels)
        return {};
    switch (dib.bpp) {
    case 1:
    case 4:
    case 8:
    case 24:
        if (compression != BI_RGB)
            return {};
        break;
    case 16:
    case 32:
        if (compression != BI_RGB && compression != BI_BITFIELDS)
            return {};
        break;
    default:
        return {};
    }
    quint64 paletteAt = bmi + headerSize;
    if (compression == BI_BITFIELDS) {
        // The masks follow a plain header, or are part of a larger one.
        if (aCbBmi < 52)
            return {};
        dib.bitfields = true;
        for (int i = 0; i < 3; ++i)
            dib.masks[i] = r.u32(bmi + 40 + 4 * i);
        // A header of 56 bytes or more also carries an alpha mask.
        if (headerSize >= 56)
            dib.masks[3] = r.u32(bmi + 52);
        // With the plain 40-byte header the three masks sit between the header and the palette, so
        // the palette starts 12 bytes later.
        if (headerSize == 40)
            paletteAt += 12;
    } else if (dib.bpp == 16) {
        dib.masks[0] = 0x7C00;
        dib.masks[1] = 0x03E0;
        dib.masks[2] = 0x001F;
    } else if (dib.bpp == 32) {
        dib.masks[0] = 0x00FF0000;
        dib.masks[1] = 0x0000FF00;
        dib.masks[2] = 0x000000FF;
    }
    if (dib.bpp <= 8) {
        if (aUsage != 0) // indices into a logical palette: not kept
            return {};
        // colorsUsed 0 means the full 2^bpp entries. At 8 bpp with colorsUsed 16, 16 entries are
        // read, and never more than the BITMAPINFO bytes hold.
        const quint64 wanted = colorsUsed ? std::min<quint64>(colorsUsed, quint64(1) << dib.bpp) : quint64(1) << dib.bpp;
        const quint64 end = bmi + aCbBmi;
        const quint64 present = paletteAt < end ? (end - paletteAt) / entrySize : 0;
        const quint64 n = std::min(wanted, present);
        dib.palette.reserve(n);
        for (quint64 i = 0; i < n; ++i) {
            const quint64 e = paletteAt + i * entrySize;
            // Palette entries are stored blue, green, red.
            dib.palette.push_back(qRgb(r.u8(e + 2), r.u8(e + 1), r.u8(e)));
        }
    }
    // Rows are padded to 4 bytes: width 3 at 24 bpp is 72 bits, which gives a stride of 12.
    dib.stride = (width * dib.bpp + 31) / 32 * 4;
    // Every row must lie within the bits range, so the pixel loops in buildDib stay inside it.
    if (dib.stride * height > qint64(aCbBits))
        return {};
    dib.width = int(width);
    dib.height = int(height);
    dib.bits = r.at(aOffBits);
    return dib;
}

// The bitmap as an image (premultiplied when aAlpha: the source carries
// premultiplied alpha in its fourth byte). Null only when memory runs out.
QImage buildDib(const TDib &d, bool aAlpha = false)
{
    QImage img(d.width, d.height, aAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32);
    if (img.isNull())
        return img;
    const TChannel red(d.masks[0]), green(d.masks[1]), blue(d.masks[2]);
    // For premultiplied 32-bit input without bitfields, alpha comes from the top byte; otherwise
    // it comes from the alpha mask, if there is one.
    const TChannel alpha(aAlpha && !d.bitfields && d.bpp == 32 ? 0xFF000000u : d.masks[3]);
    // Alpha is used when the caller asks for it, or when the bitfields carry an alpha mask.
    const bool useAlpha = aAlpha || (d.bitfields && d.masks[3]);
    // Indices past the end of the palette give black.
    const auto paletteColor = [&](unsigned i) { return i < d.palette.size() ? d.palette[i] : qRgb(0, 0, 0); };
    for (int y = 0; y < d.height; ++y) {
        const uchar *src = d.bits + qint64(y) * d.stride;
        // A bottom-up bitmap stores its last row first, so source row y goes to image line height
        // - 1 - y.
        auto *dst = reinterpret_cast<QRgb *>(img.scanLine(d.topDown ? y : d.height - 1 - y));
        for (int x = 0; x < d.width; ++x) {
            QRgb c;
            switch (d.bpp) {
            // The highest bit is the leftmost pixel.
            case 1: c = paletteColor((src[x >> 3] >> (7 - (x & 7))) & 1); break;
            // The high nibble is the left pixel.
            case 4: c = paletteColor((src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF); break;
            case 8: c = paletteColor(src[x]); break;
            // 24-bit pixels are stored blue, green, red.
            case 24: c = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]); break;
            default: {
                const quint32 v = d.bpp == 16 ? qFromLittleEndian<quint16>(src + 2 * x)
                                              : qFromLittleEndian<quint32>(src + 4 * x);
                const int a = useAlpha ? alpha.value(v, 255) : 255;
                int rr = red.value(v, 0), gg = green.value(v, 0), bb = blue.value(v, 0);
                if (aAlpha) { // premultiplied: no channel above its alpha
                    rr = std::min(rr, a);
                    gg = std::min(gg, a);
                    bb = std::min(bb, a);
                }
                c = qRgba(rr, gg, bb, a);
                break;
            }
            }
            dst[x] = c;
        }
    }
    // A straight-alpha image taken from an alpha mask is converted, so every image with alpha
    // leaves here premultiplied.
    if (useAlpha && !aAlpha)
        img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return img;
}

// --- Graphics objects and the drawing state ---

struct TPenSpec {
    bool null = false;
    QColor color = Qt::black;
    double width = 0; // logical units; 0 draws one device pixel
    // A cosmetic pen draws one device pixel wide, whatever the transform.
    bool cosmetic = true;
    Qt::PenStyle style = Qt::SolidLine;
    QList<qreal> dashes; // a custom style, in logical units
    Qt::PenCapStyle cap = Qt::RoundCap;
    Qt::PenJoinStyle join = Qt::RoundJoin;
};

struct TBrushSpec {
    bool null = false;
    QColor color = Qt::white;
    QImage pattern; // a pattern brush (empty in the checking pass)
};

struct TFontSpec {
    double height = 0; // logical units: < 0 the character height, > 0 the cell height
    int weight = 400;
    int escapement = 0; // tenths of a degree, counter-clockwise
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    // playText reads single-byte text as CP932 for charsets 1 and 128.
    quint8 charset = 1;
    QString face;
};

struct TOtherObject {}; // palettes, colour spaces: kept only so their index is live

using TObject = std::variant<TPenSpec, TBrushSpec, TFontSpec, TOtherObject>;

// Stock brushes by number; 5 is the hollow brush (null) and 18 the DC brush. Other numbers give
// nullopt, so selectStock goes on to try pens.
std::optional<TBrushSpec> stockBrush(quint32 aStock)
{
    switch (aStock) {
    case 0: return TBrushSpec{false, Qt::white, {}};
    case 1: return TBrushSpec{false, QColor(0xC0, 0xC0, 0xC0), {}};
    case 2: return TBrushSpec{false, QColor(0x80, 0x80, 0x80), {}};
    case 3: return TBrushSpec{false, QColor(0x40, 0x40, 0x40), {}};
    case 4: return TBrushSpec{false, Qt::black, {}};
    case 5: return TBrushSpec{true, Qt::white, {}};
    case 18: return TBrushSpec{false, Qt::white, {}}; // the DC brush
    default: return std::nullopt;
    }
}

// Stock pens: 6 is white, 7 and 19 black, 8 null; any other number gives nullopt.
std::optional<TPenSpec> stockPen(quint32 aStock)
{
    TPenSpec pen;
    switch (aStock) {
    case 6: pen.color = Qt::white; break;
    case 7:
    case 19: break; // black, and the DC pen
    case 8: pen.null = true; break;
    default: return std::nullopt;
    }
    return pen;
}

// A clip in device units; rect is set when the clip is that rectangle.
struct TClip {
    QPainterPath path;
    // When set, applyClip uses setClipRect, and combineClip can intersect two rectangles without
    // path operations.
    std::optional<QRectF> rect;

    static TClip fromRect(const QRectF &r)
    {
        TClip c;
        c.path.addRect(r);
        c.rect = r;
        return c;
    }
};

// The device-context state. SaveDC copies it whole and RestoreDC brings it back whole, selected
// pen, brush and font included by value.
struct TDcState {
    TPenSpec pen;
    TBrushSpec brush;
    TFontSpec font;
    QColor textColor = Qt::black;
    QColor bkColor = Qt::white;
    bool bkOpaque = true;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    quint32 textAlign = 0;
    // Set by SetArcDirection 2; it decides the sign of the sweep in playArc.
    bool clockwise = false;
    quint32 mapMode = MM_TEXT;
    QPointF windowOrg, viewportOrg;
    // Extents start at 1 by 1, so in MM_TEXT the page transform starts as the identity.
    QSizeF windowExt{1, 1}, viewportExt{1, 1};
    QTransform world;
    // The current position in logical units, used and moved by the "to" records.
    QPointF current;
    // Only kept while drawing; shared by the saved states, so a restored
    // state that kept its clip need not set it again.
    std::shared_ptr<const TClip> clip;
};

// What became of a record: kept for drawing, valid but changing nothing that
// is drawn, or left out (damaged or unknown).
enum class TPlayed { Used, Ignored, Failed };

// Plays records one by one. Without a painter it only checks them and keeps
// the state the checks depend on; with one it draws. Both passes take the
// same decisions, so a record that passed the check is drawn.
class TPlayback {
public:
    TPlayback(QSizeF aPixelsPerMM, QPainter *aPainter = nullptr, const QTransform &aBase = QTransform())
        : FPainter(aPainter), FBase(aBase), FPixelsPerMM(aPixelsPerMM)
    {
    }
    // Closes the clip layer that applyClip opened, so the painter's save stack is left as it was
    // found.
    ~TPlayback()
    {
        if (FClipLayer)
            FPainter->restore();
    }
    TPlayback(const TPlayback &) = delete;
    TPlayback &operator=(const TPlayback &) = delete;

    TPlayed play(const TRec &r);

private:
    enum class TPathState { None, Open, Closed };
    enum TPaint { Stroke = 1, Fill = 2, FillStroke = 3 };

    static TPlayed ok(bool aOk) { return aOk ? TPlayed::Used : TPlayed::Failed; }

    // Transforms.
    QTransform pageTransform() const;
    // World first, then page: logical units to world space to device units.
    QTransform toDevice() const { return FState.world * pageTransform(); }
    void setFixedMapMode(quint32 aMode);

    // Output.
    QPen makePen(double aWidthScale, const QTransform &aPainterTransform) const;
    QBrush makeBrush() const;
    void paint(const QPainterPath &aLogical, int aWhat);
    void paintDevicePath(const QPainterPath &aDevice, int aWhat);
    void emitPath(const QPainterPath &aLogical, int aWhat, bool aContinueFigure);
    void appendToPath(const QPainterPath &aLogical, bool aContinueFigure);
    void applyClip();
    void combineClip(const TClip &aNew, quint32 aMode);

    // Records.
    TPlayed playPoly(const TRec &r, bool a16);
    TPlayed playPolyPoly(const TRec &r, bool a16);
    TPlayed playPolyDraw(const TRec &r, bool a16);
    TPlayed playShape(const TRec &r);
    TPlayed playArc(const TRec &r);
    TPlayed playAngleArc(const TRec &r);
    TPlayed playPathRecord(const TRec &r);
    TPlayed playClip(const TRec &r);
    TPlayed playExtSelectClipRgn(const TRec &r);
    TPlayed playRegionFill(const TRec &r);
    TPlayed playMapping(const TRec &r);
    TPlayed playTransform(const TRec &r);
    TPlayed playSaveRestore(const TRec &r);
    TPlayed playCreateObject(const TRec &r);
    TPlayed playSelectObject(const TRec &r);
    TPlayed playDeleteObject(const TRec &r);
    TPlayed playBitmap(const TRec &r);
    TPlayed playGradient(const TRec &r);
    TPlayed playText(const TRec &r);

    // Index 0 is reserved, and indices above 0xFFFF fail.
    bool validIndex(quint32 aIndex) const { return aIndex >= 1 && aIndex <= kMaxObjectIndex; }
    bool selectStock(quint32 aStock);
    std::optional<QPainterPath> readRegion(const TRec &r, quint64 aOff, quint32 aSize,
                                           std::optional<QRectF> *aSingleRect = nullptr) const;
    void drawText(const QPointF &aRef, const QString &aText, const std::vector<double> &aDx, quint32 aOptions,
                  const std::optional<QRectF> &aBox, quint32 aGraphicsMode);

    QPainter *FPainter;
    QTransform FBase; // device units to the painter's coordinates
    QSizeF FPixelsPerMM;
    // True while applyClip's save is open on the painter.
    bool FClipLayer = false;
    TDcState FState;
    // The SaveDC stack; RestoreDC cuts it back.
    std::vector<TDcState> FSaved;
    // Objects by index; creating an object on an index already in use replaces what was there.
    std::unordered_map<quint32, TObject> FObjects;
    // None outside a path, Open while figures are being recorded, Closed after EndPath until a
    // fill, stroke or clip-path record uses the path up.
    TPathState FPathState = TPathState::None;
    QPainterPath FPath; // device units
    // Whether the recorded path has a figure that a following "to" record may continue.
    bool FFigureOpen = false;
};

// Maps window to viewport: x' = viewportOrg + (x - windowOrg) * viewportExt / windowExt, so a
// window extent of 100 with a viewport extent of 200 scales by 2. Extents are never zero: setting
// them to zero fails, and scaling is bounded. In isotropic mode both axes take the smaller
// magnitude, each keeping its own sign, so the picture keeps its aspect.
QTransform TPlayback::pageTransform() const
{
    const TDcState &s = FState;
    double sx = s.viewportExt.width() / s.windowExt.width();
    double sy = s.viewportExt.height() / s.windowExt.height();
    if (s.mapMode == MM_ISOTROPIC) {
        const double m = std::min(std::abs(sx), std::abs(sy));
        sx = std::copysign(m, sx);
        sy = std::copysign(m, sy);
    }
    return QTransform(sx, 0, 0, sy, s.viewportOrg.x() - s.windowOrg.x() * sx, s.viewportOrg.y() - s.windowOrg.y() * sy);
}

// The fixed modes are kept as the extents they amount to, so every mode maps
// the same way; the isotropic mode starts from the 0.1 mm one.
void TPlayback::setFixedMapMode(quint32 aMode)
{
    double mm = 0; // millimetres per logical unit
    switch (aMode) {
    case MM_LOMETRIC:
    case MM_ISOTROPIC: mm = 0.1; break;
    case MM_HIMETRIC: mm = 0.01; break;
    case MM_LOENGLISH: mm = 0.254; break;
    case MM_HIENGLISH: mm = 0.0254; break;
    case MM_TWIPS: mm = 25.4 / 1440; break;
    default: break;
    }
    FState.windowExt = QSizeF(1, 1);
    // The y extent is negative because y grows upwards in these modes. MM_LOMETRIC at 4 pixels per
    // mm gives scales of 0.4 and -0.4; MM_TEXT keeps the identity.
    FState.viewportExt = mm > 0 ? QSizeF(mm * FPixelsPerMM.width(), -mm * FPixelsPerMM.height()) : QSizeF(1, 1);
}

// Dispatches a record by type. Each handler reports Used, Ignored or Failed, and unknown types
// fail, so fromBytes counts them as skipped.
TPlayed TPlayback::play(const TRec &r)
{
    switch (r.type()) {
    case EMR_POLYBEZIER:
    case EMR_POLYGON:
    case EMR_POLYLINE:
    case EMR_POLYBEZIERTO:
    case EMR_POLYLINETO:
        return playPoly(r, false);
    case EMR_POLYBEZIER16:
    case EMR_POLYGON16:
    case EMR_POLYLINE16:
    case EMR_POLYBEZIERTO16:
    case EMR_POLYLINETO16:
        return playPoly(r, true);
    case EMR_POLYPOLYLINE:
    case EMR_POLYPOLYGON:
        return playPolyPoly(r, false);
    case EMR_POLYPOLYLINE16:
    case EMR_POLYPOLYGON16:
        return playPolyPoly(r, true);
    case EMR_POLYDRAW:
        return playPolyDraw(r, false);
    case EMR_POLYDRAW16:
        return playPolyDraw(r, true);
    case EMR_MOVETOEX:
        if (r.size() < 16)
            return TPlayed::Failed;
        FState.current = r.point(8);
        // MoveToEx ends the open figure, so the next "to" record starts a new one in a recorded
        // path.
        FFigureOpen = false;
        return TPlayed::Used;
    case EMR_LINETO: {
        if (r.size() < 16)
            return TPlayed::Failed;
        // The line starts at the current position, which then moves to the end point.
        QPainterPath p(FState.current);
        FState.current = r.point(8);
        p.lineTo(FState.current);
        emitPath(p, Stroke, true);
        return TPlayed::Used;
    }
    case EMR_RECTANGLE:
    case EMR_ROUNDRECT:
    case EMR_ELLIPSE:
        return playShape(r);
    case EMR_ARC:
    case EMR_ARCTO:
    case EMR_CHORD:
    case EMR_PIE:
        return playArc(r);
    case EMR_ANGLEARC:
        return playAngleArc(r);
    // Fills one device pixel at the mapped point in the record's colour; without a painter only
    // the size is checked.
    case EMR_SETPIXELV: {
        if (r.size() < 20)
            return TPlayed::Failed;
        const QTransform t = toDevice() * FBase;
        if (FPainter && drawable(t)) {
            // The pixel rectangle is already in device units, so the painter takes only the base
            // transform.
            FPainter->setTransform(FBase);
            FPainter->fillRect(QRectF(toDevice().map(r.point(8)), QSizeF(1, 1)), r.color(16));
        }
        return TPlayed::Used;
    }
    case EMR_BEGINPATH:
    case EMR_ENDPATH:
    case EMR_CLOSEFIGURE:
    case EMR_FILLPATH:
    case EMR_STROKEPATH:
    case EMR_STROKEANDFILLPATH:
    case EMR_SELECTCLIPPATH:
    case EMR_ABORTPATH:
        return playPathRecord(r);
    case EMR_FLATTENPATH:
        return TPlayed::Ignored; // curves stay curves
    case EMR_INTERSECTCLIPRECT:
    case EMR_EXCLUDECLIPRECT:
    case EMR_OFFSETCLIPRGN:
        return playClip(r);
    case EMR_EXTSELECTCLIPRGN:
        return playExtSelectClipRgn(r);
    case EMR_FILLRGN:
    case EMR_PAINTRGN:
        return playRegionFill(r);
    case EMR_SETWINDOWEXTEX:
    case EMR_SETWINDOWORGEX:
    case EMR_SETVIEWPORTEXTEX:
    case EMR_SETVIEWPORTORGEX:
    case EMR_SETMAPMODE:
    case EMR_SCALEVIEWPORTEXTEX:
    case EMR_SCALEWINDOWEXTEX:
        return playMapping(r);
    case EMR_SETWORLDTRANSFORM:
    case EMR_MODIFYWORLDTRANSFORM:
        return playTransform(r);
    case EMR_SAVEDC:
    case EMR_RESTOREDC:
        return playSaveRestore(r);
    case EMR_CREATEPEN:
    case EMR_EXTCREATEPEN:
    case EMR_CREATEBRUSHINDIRECT:
    case EMR_CREATEDIBPATTERNBRUSHPT:
    case EMR_CREATEMONOBRUSH:
    case EMR_EXTCREATEFONTINDIRECTW:
    case EMR_CREATEPALETTE:
    case EMR_CREATECOLORSPACE:
    case EMR_CREATECOLORSPACEW:
        return playCreateObject(r);
    case EMR_SELECTOBJECT:
        return playSelectObject(r);
    case EMR_DELETEOBJECT:
    case EMR_DELETECOLORSPACE:
        return playDeleteObject(r);
    case EMR_SETBKMODE: {
        const quint32 mode = r.u32(8);
        // The mode is read before the size test. TRec gives 0 outside the record, and the value
        // test rejects 0 too. Mode 1 is transparent and 2 is opaque.
        if (r.size() < 12 || (mode != 1 && mode != 2))
            return TPlayed::Failed;
        FState.bkOpaque = mode == 2;
        return TPlayed::Used;
    }
    case EMR_SETPOLYFILLMODE: {
        const quint32 mode = r.u32(8);
        if (r.size() < 12 || (mode != 1 && mode != 2))
            return TPlayed::Failed;
        // 2 is winding and 1 is alternate (odd-even).
        FState.fillRule = mode == 2 ? Qt::WindingFill : Qt::OddEvenFill;
        return TPlayed::Used;
    }
    case EMR_SETARCDIRECTION: {
        const quint32 dir = r.u32(8);
        if (r.size() < 12 || (dir != 1 && dir != 2))
            return TPlayed::Failed;
        FState.clockwise = dir == 2;
        return TPlayed::Used;
    }
    case EMR_SETTEXTALIGN:
        if (r.size() < 12)
            return TPlayed::Failed;
        // Kept as given; drawText reads the TA_ flags from it.
        FState.textAlign = r.u32(8);
        return TPlayed::Used;
    case EMR_SETTEXTCOLOR:
    case EMR_SETBKCOLOR:
        if (r.size() < 12)
            return TPlayed::Failed;
        (r.type() == EMR_SETTEXTCOLOR ? FState.textColor : FState.bkColor) = r.color(8);
        return TPlayed::Used;
    case EMR_BITBLT:
    case EMR_STRETCHBLT:
    case EMR_STRETCHDIBITS:
    case EMR_ALPHABLEND:
    case EMR_TRANSPARENTBLT:
        return playBitmap(r);
    case EMR_GRADIENTFILL:
        return playGradient(r);
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW:
        return playText(r);
    // Records that change nothing this player draws.
    case EMR_SETBRUSHORGEX:
    case EMR_SETMAPPERFLAGS:
    case EMR_SETROP2:
    case EMR_SETSTRETCHBLTMODE:
    case EMR_SETCOLORADJUSTMENT:
    case EMR_SETMETARGN:
    case EMR_SELECTPALETTE:
    case EMR_SETPALETTEENTRIES:
    case EMR_RESIZEPALETTE:
    case EMR_REALIZEPALETTE:
    case EMR_SETMITERLIMIT:
    case EMR_GDICOMMENT:
    case EMR_SETICMMODE:
    case EMR_SETCOLORSPACE:
    case EMR_COLORCORRECTPALETTE:
    case EMR_SETICMPROFILEA:
    case EMR_SETICMPROFILEW:
    case EMR_SETLAYOUT:
    case EMR_SETLINKEDUFIS:
    case EMR_SETTEXTJUSTIFICATION:
        return TPlayed::Ignored;
    default:
        return TPlayed::Failed;
    }
}

// --- Output ---

QPen TPlayback::makePen(double aWidthScale, const QTransform &aPainterTransform) const
{
    // Builds the QPen for the selected pen. aWidthScale turns the pen's logical width into the
    // painter's units, and aPainterTransform is the transform the painter will apply. A cosmetic
    // pen, or one that would come out under a device pixel, is drawn as a one-pixel cosmetic pen.
    const TPenSpec &s = FState.pen;
    if (s.null)
        return QPen(Qt::NoPen);
    QPen pen(s.color);
    pen.setCapStyle(s.cap);
    pen.setJoinStyle(s.join);
    // sqrt|det| is the transform's mean linear scale: a scale of 2 by 8 gives 4.
    const double scale = std::sqrt(std::abs(aPainterTransform.determinant()));
    const double width = s.width * aWidthScale;
    // Written with ! so that a NaN width also counts as thin.
    const bool thin = s.cosmetic || !(width * scale >= 1.0);
    if (thin) {
        pen.setCosmetic(true);
        pen.setWidthF(1.0);
    } else {
        pen.setWidthF(width);
    }
    if (s.style == Qt::SolidLine)
        return pen;
    // Dashes: a custom pattern is kept in logical units, the painter's in
    // pen widths.
    const double unit = thin ? 1.0 / std::max(scale, 1e-300) : width;
    QList<qreal> dashes;
    for (qreal d : s.dashes)
        dashes << std::max(d * aWidthScale / unit, 0.01);
    if (s.style == Qt::CustomDashLine)
        pen.setDashPattern(dashes);
    else
        pen.setStyle(s.style);
    return pen;
}

QBrush TPlayback::makeBrush() const
{
    const TBrushSpec &b = FState.brush;
    if (b.null)
        return Qt::NoBrush;
    // A pattern takes precedence over the brush's colour.
    if (!b.pattern.isNull())
        return QBrush(b.pattern);
    return QBrush(b.color);
}

// Paints a path given in logical units with the selected pen and brush.
void TPlayback::paint(const QPainterPath &aLogical, int aWhat)
{
    if (!FPainter)
        return;
    // The path stays in logical units, and the painter takes the whole logical-to-painter
    // transform; a transform it cannot take draws nothing.
    const QTransform t = toDevice() * FBase;
    if (!drawable(t))
        return;
    FPainter->setTransform(t);
    FPainter->setBrush((aWhat & Fill) ? makeBrush() : QBrush(Qt::NoBrush));
    FPainter->setPen((aWhat & Stroke) ? makePen(1.0, t) : QPen(Qt::NoPen));
    FPainter->drawPath(aLogical);
}

// Paints a path kept in device units; the pen's logical width is taken
// through the current transform.
void TPlayback::paintDevicePath(const QPainterPath &aDevice, int aWhat)
{
    if (!FPainter || !drawable(FBase))
        return;
    // The path is already in device units, so only the pen's logical width needs the page and
    // world scale.
    const double widthScale = std::sqrt(std::abs(toDevice().determinant()));
    FPainter->setTransform(FBase);
    FPainter->setBrush((aWhat & Fill) ? makeBrush() : QBrush(Qt::NoBrush));
    FPainter->setPen((aWhat & Stroke) ? makePen(widthScale, FBase) : QPen(Qt::NoPen));
    FPainter->drawPath(aDevice);
}

// Paints a figure, or adds it to the path being recorded. A figure that
// continues from the current position (lines and curves "to") joins the
// path's open figure.
void TPlayback::emitPath(const QPainterPath &aLogical, int aWhat, bool aContinueFigure)
{
    if (FPathState == TPathState::Open)
        appendToPath(aLogical, aContinueFigure);
    else
        paint(aLogical, aWhat);
}

// Maps the logical figure into device units and appends it. A leading moveTo is dropped when the
// figure continues an open one, so two LineTo records inside a path form one connected figure.
void TPlayback::appendToPath(const QPainterPath &aLogical, bool aContinueFigure)
{
    const QTransform m = toDevice();
    const int n = aLogical.elementCount();
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = aLogical.elementAt(i);
        const QPointF p = m.map(QPointF(e));
        if (e.isMoveTo()) {
            if (!(i == 0 && aContinueFigure && FFigureOpen))
                FPath.moveTo(p);
        } else if (e.isLineTo()) {
            FPath.lineTo(p);
        } else if (e.isCurveTo() && i + 2 < n) {
            FPath.cubicTo(p, m.map(QPointF(aLogical.elementAt(i + 1))), m.map(QPointF(aLogical.elementAt(i + 2))));
            i += 2;
        }
    }
    // Only a continuing figure leaves a figure open for the next one to join.
    FFigureOpen = aContinueFigure;
}

// The painter holds the caller's clip; ours is intersected with it inside a
// saved state of its own, renewed whenever our clip changes.
void TPlayback::applyClip()
{
    if (!FPainter)
        return;
    // The previous layer is closed first, so at most one of these saves is open at a time.
    if (FClipLayer)
        FPainter->restore();
    FPainter->save();
    FClipLayer = true;
    // With no clip, the new layer holds only the caller's clip.
    if (FState.clip && drawable(FBase)) {
        FPainter->setTransform(FBase);
        if (FState.clip->rect)
            FPainter->setClipRect(*FState.clip->rect, Qt::IntersectClip);
        else
            FPainter->setClipPath(FState.clip->path, Qt::IntersectClip);
    }
}

// Combines aNew with the current clip by region mode and reapplies the result; without a painter
// no clip is kept.
void TPlayback::combineClip(const TClip &aNew, quint32 aMode)
{
    if (!FPainter)
        return;
    std::shared_ptr<const TClip> &clip = FState.clip;
    // No clip stands for the whole device surface.
    const TClip whole = TClip::fromRect(QRectF(-1e9, -1e9, 2e9, 2e9));
    const TClip &old = clip ? *clip : whole;
    if (aMode == RGN_COPY) {
        clip = std::make_shared<const TClip>(aNew);
    } else if (aMode == RGN_AND && !clip) {
        clip = std::make_shared<const TClip>(aNew);
    } else if (aMode == RGN_OR && !clip) {
        return;
    } else if (aMode == RGN_AND && old.rect && aNew.rect) {
        clip = std::make_shared<const TClip>(TClip::fromRect(old.rect->intersected(*aNew.rect)));
    } else {
        if (old.path.elementCount() > kMaxClipElements || aNew.path.elementCount() > kMaxClipElements)
            return; // too costly to combine: the clip stays as it was
        TClip c;
        switch (aMode) {
        case RGN_AND: c.path = old.path.intersected(aNew.path); break;
        case RGN_OR: c.path = old.path.united(aNew.path); break;
        // XOR is the union minus the intersection.
        case RGN_XOR: c.path = old.path.united(aNew.path).subtracted(old.path.intersected(aNew.path)); break;
        case RGN_DIFF: c.path = old.path.subtracted(aNew.path); break;
        // RGN_COPY is handled above, so any other mode outside 1 to 4 leaves the clip as it was.
        default: return;
        }
        clip = std::make_shared<const TClip>(std::move(c));
    }
    applyClip();
}

// --- Lines, curves and shapes ---

TPlayed TPlayback::playPoly(const TRec &r, bool a16)
{
    // The point count is at 24, after the bounds rectangle at 8 to 23. Points start at 28, 8 bytes
    // each, or 4 bytes in the 16-bit forms.
    const quint32 n = r.u32(24);
    const quint64 step = a16 ? 4 : 8;
    // The whole point array must fit in the record; n * step is computed in 64 bits.
    if (r.size() < 28 || !r.has(28, quint64(n) * step))
        return TPlayed::Failed;
    // The 16-bit types lie 83 above the 32-bit ones in the same order, so subtracting maps each
    // onto its counterpart.
    const quint32 type = a16 ? r.type() - (EMR_POLYBEZIER16 - EMR_POLYBEZIER) : r.type();
    // A Bézier run is a start point plus three points per curve, so 7 points make 2 curves. The
    // "to" form takes its start from the current position, so its count is a multiple of 3.
    if ((type == EMR_POLYBEZIER && n % 3 != 1) || (type == EMR_POLYBEZIERTO && n % 3 != 0))
        return TPlayed::Failed;
    const auto pt = [&](quint32 i) {
        const quint64 o = 28 + i * step;
        return a16 ? QPointF(r.i16(o), r.i16(o + 2)) : r.point(o);
    };
    QPainterPath p;
    switch (type) {
    case EMR_POLYLINETO:
    case EMR_POLYBEZIERTO:
        // An empty "to" run draws nothing and leaves the current position where it is.
        if (n == 0)
            return TPlayed::Used;
        p.moveTo(FState.current);
        for (quint32 i = 0; i < n; i += type == EMR_POLYLINETO ? 1 : 3) {
            if (type == EMR_POLYLINETO)
                p.lineTo(pt(i));
            else
                p.cubicTo(pt(i), pt(i + 1), pt(i + 2));
        }
        // The current position moves to the last point.
        FState.current = pt(n - 1);
        emitPath(p, Stroke, true);
        return TPlayed::Used;
    case EMR_POLYBEZIER:
        p.moveTo(pt(0));
        for (quint32 i = 1; i + 2 < n; i += 3)
            p.cubicTo(pt(i), pt(i + 1), pt(i + 2));
        break;
    default:
        // A single point draws nothing, but the record still counts as used.
        if (n < 2)
            return TPlayed::Used;
        p.moveTo(pt(0));
        for (quint32 i = 1; i < n; ++i)
            p.lineTo(pt(i));
        if (type == EMR_POLYGON)
            p.closeSubpath();
        break;
    }
    p.setFillRule(FState.fillRule);
    emitPath(p, type == EMR_POLYGON ? FillStroke : Stroke, false);
    return TPlayed::Used;
}

TPlayed TPlayback::playPolyPoly(const TRec &r, bool a16)
{
    // Layout: bounds at 8 to 23, polygon count at 24, total points at 28, then one count per
    // polygon, then all the points.
    const quint32 polys = r.u32(24);
    const quint32 total = r.u32(28);
    const quint64 step = a16 ? 4 : 8;
    if (r.size() < 32 || !r.has(32, quint64(polys) * 4))
        return TPlayed::Failed;
    const quint64 pointsAt = 32 + quint64(polys) * 4;
    if (!r.has(pointsAt, quint64(total) * step))
        return TPlayed::Failed;
    quint64 sum = 0;
    for (quint32 i = 0; i < polys; ++i)
        sum += r.u32(32 + quint64(i) * 4);
    // The counts must add up to the checked total, so the loop below reads only points inside the
    // record.
    if (sum != total)
        return TPlayed::Failed;
    const bool polygon = r.type() == EMR_POLYPOLYGON || r.type() == EMR_POLYPOLYGON16;
    QPainterPath p;
    p.setFillRule(FState.fillRule);
    quint64 o = pointsAt;
    for (quint32 i = 0; i < polys; ++i) {
        const quint32 n = r.u32(32 + quint64(i) * 4);
        for (quint32 k = 0; k < n; ++k, o += step) {
            const QPointF pt = a16 ? QPointF(r.i16(o), r.i16(o + 2)) : r.point(o);
            if (k == 0)
                p.moveTo(pt);
            else
                p.lineTo(pt);
        }
        // Only polygons with at least one point are closed.
        if (polygon && n > 0)
            p.closeSubpath();
    }
    emitPath(p, polygon ? FillStroke : Stroke, false);
    return TPlayed::Used;
}

TPlayed TPlayback::playPolyDraw(const TRec &r, bool a16)
{
    const quint32 n = r.u32(24);
    const quint64 step = a16 ? 4 : 8;
    // The n points and the n type bytes after them must both fit in the record.
    if (r.size() < 28 || !r.has(28, quint64(n) * (step + 1)))
        return TPlayed::Failed;
    const quint64 typesAt = 28 + quint64(n) * step;
    const auto pt = [&](quint32 i) {
        const quint64 o = 28 + i * step;
        return a16 ? QPointF(r.i16(o), r.i16(o + 2)) : r.point(o);
    };
    // Check the point types first: curves come in threes.
    for (quint32 i = 0; i < n; ++i) {
        // The close flag may come with any point type, so it is masked off before the type is
        // tested.
        const quint8 t = r.u8(typesAt + i) & ~PT_CLOSEFIGURE;
        if (t == PT_BEZIERTO) {
            if (i + 2 >= n || (r.u8(typesAt + i + 1) & ~PT_CLOSEFIGURE) != PT_BEZIERTO
                || (r.u8(typesAt + i + 2) & ~PT_CLOSEFIGURE) != PT_BEZIERTO)
                return TPlayed::Failed;
            i += 2;
        } else if (t != PT_LINETO && t != PT_MOVETO) {
            return TPlayed::Failed;
        }
    }
    if (n == 0)
        return TPlayed::Used;
    // Drawing starts at the current position, so a first LINETO joins it.
    QPainterPath p(FState.current);
    for (quint32 i = 0; i < n; ++i) {
        const quint8 t = r.u8(typesAt + i);
        if ((t & ~PT_CLOSEFIGURE) == PT_MOVETO) {
            p.moveTo(pt(i));
            continue;
        }
        if ((t & ~PT_CLOSEFIGURE) == PT_LINETO) {
            p.lineTo(pt(i));
        } else {
            p.cubicTo(pt(i), pt(i + 1), pt(i + 2));
            i += 2;
        }
        // The flag on a figure's last point, the third one for a curve, closes the figure; the
        // next figure starts at that point.
        if (r.u8(typesAt + i) & PT_CLOSEFIGURE) {
            p.closeSubpath();
            p.moveTo(pt(i));
        }
    }
    FState.current = pt(n - 1);
    emitPath(p, Stroke, true);
    return TPlayed::Used;
}

TPlayed TPlayback::playShape(const TRec &r)
{
    // RoundRect also carries the corner ellipse's width and height, at 24 and 28.
    if (r.size() < (r.type() == EMR_ROUNDRECT ? 32u : 24u))
        return TPlayed::Failed;
    const QRectF box = r.rect(8);
    QPainterPath p;
    if (r.type() == EMR_ELLIPSE) {
        p.addEllipse(box);
    } else if (r.type() == EMR_ROUNDRECT) {
        // Halved into radii and limited to half the box: a 40 by 20 corner in a 30 by 30 box gives
        // radii 15 and 10.
        const double rx = std::abs(double(r.i32(24))) / 2, ry = std::abs(double(r.i32(28))) / 2;
        if (rx > 0 && ry > 0 && box.width() > 0 && box.height() > 0)
            p.addRoundedRect(box, std::min(rx, box.width() / 2), std::min(ry, box.height() / 2));
        else
            p.addRect(box);
    } else {
        p.addRect(box);
    }
    emitPath(p, FillStroke, false);
    return TPlayed::Used;
}

// The angle, in the painter's degrees, of the point where the line from
// the ellipse's centre towards aTowards meets the ellipse.
double ellipseAngle(const QRectF &aBox, QPointF aTowards)
{
    // Dividing by the box size turns the ellipse into a circle, giving the parametric angle that
    // QPainterPath::arcTo expects. y is negated because painter angles grow counter-clockwise on a
    // y-down surface.
    const QPointF d = aTowards - aBox.center();
    return std::atan2(-d.y() / aBox.height(), d.x() / aBox.width()) * 180.0 / std::numbers::pi;
}

TPlayed TPlayback::playArc(const TRec &r)
{
    // The box is at 8, the start radial point at 24 and the end radial point at 32.
    if (r.size() < 40)
        return TPlayed::Failed;
    const QRectF box = r.rect(8);
    const QPointF start = r.point(24), end = r.point(32);
    const bool to = r.type() == EMR_ARCTO;
    if (box.width() <= 0 || box.height() <= 0)
        return TPlayed::Used; // nothing to draw
    const double a0 = ellipseAngle(box, start), a1 = ellipseAngle(box, end);
    // The sweep runs from start to end in the arc direction: counter-clockwise gives (0, 360],
    // clockwise [-360, 0). Start 90 and end 0 counter-clockwise gives 270, and equal points give a
    // full turn.
    double sweep = std::fmod(a1 - a0, 360.0);
    if (FState.clockwise) {
        if (sweep >= 0)
            sweep -= 360.0;
    } else if (sweep <= 0) {
        sweep += 360.0;
    }
    QPainterPath p;
    switch (r.type()) {
    case EMR_PIE:
        p.moveTo(box.center());
        p.arcTo(box, a0, sweep);
        p.closeSubpath();
        break;
    case EMR_CHORD:
        p.arcMoveTo(box, a0);
        p.arcTo(box, a0, sweep);
        p.closeSubpath();
        break;
    case EMR_ARCTO:
        // ArcTo draws a line from the current position to the arc's start, then the arc. The
        // current position moves to the arc's end.
        p.moveTo(FState.current);
        p.arcTo(box, a0, sweep);
        FState.current = p.currentPosition();
        break;
    default:
        p.arcMoveTo(box, a0);
        p.arcTo(box, a0, sweep);
        break;
    }
    const bool closed = r.type() == EMR_PIE || r.type() == EMR_CHORD;
    emitPath(p, closed ? FillStroke : Stroke, to);
    return TPlayed::Used;
}

TPlayed TPlayback::playAngleArc(const TRec &r)
{
    // Centre at 8, radius at 16, then the start and sweep angles as floats at 20 and 24.
    const double start = r.f32(20), sweep = r.f32(24);
    if (r.size() < 28 || !std::isfinite(start) || !std::isfinite(sweep))
        return TPlayed::Failed;
    const QPointF c = r.point(8);
    const double radius = r.u32(16);
    const QRectF box(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
    QPainterPath p(FState.current);
    // The start is reduced below one turn and the sweep is clamped to one turn. The path starts at
    // the current position, so a line joins it to the arc.
    p.arcTo(box, std::fmod(double(start), 360.0), std::clamp(double(sweep), -360.0, 360.0));
    FState.current = p.currentPosition();
    emitPath(p, Stroke, true);
    return TPlayed::Used;
}

// --- Paths and clipping ---

TPlayed TPlayback::playPathRecord(const TRec &r)
{
    switch (r.type()) {
    case EMR_BEGINPATH:
        // BeginPath throws away any path recorded before it.
        FPath = QPainterPath();
        FPathState = TPathState::Open;
        FFigureOpen = false;
        return TPlayed::Used;
    case EMR_ABORTPATH:
        FPath = QPainterPath();
        FPathState = TPathState::None;
        return TPlayed::Used;
    case EMR_ENDPATH:
        if (FPathState != TPathState::Open)
            return TPlayed::Failed;
        FPathState = TPathState::Closed;
        return TPlayed::Used;
    case EMR_CLOSEFIGURE:
        if (FPathState != TPathState::Open)
            return TPlayed::Failed;
        FPath.closeSubpath();
        FFigureOpen = false;
        return TPlayed::Used;
    default:
        break;
    }
    // Fill, stroke and clip-path records need a path closed by EndPath, and at least 12 bytes.
    if (FPathState != TPathState::Closed || r.size() < 12)
        return TPlayed::Failed;
    if (r.type() == EMR_SELECTCLIPPATH) {
        const quint32 mode = r.u32(8);
        if (mode < RGN_AND || mode > RGN_COPY)
            return TPlayed::Failed;
        TClip c;
        c.path = FPath;
        c.path.setFillRule(FState.fillRule);
        combineClip(c, mode);
    } else {
        FPath.setFillRule(FState.fillRule);
        const int what = r.type() == EMR_FILLPATH ? Fill : r.type() == EMR_STROKEPATH ? Stroke : FillStroke;
        paintDevicePath(FPath, what);
    }
    // Each of these records uses the path up; a later one fails until a new path is closed.
    FPath = QPainterPath();
    FPathState = TPathState::None;
    return TPlayed::Used;
}

TPlayed TPlayback::playClip(const TRec &r)
{
    // OffsetClipRgn moves the clip by a logical offset taken through the transform without its
    // translation, as the difference of two mapped points.
    if (r.type() == EMR_OFFSETCLIPRGN) {
        if (r.size() < 16)
            return TPlayed::Failed;
        // With no clip there is nothing to move, and the record still counts as used.
        if (FPainter && FState.clip) {
            const QTransform m = toDevice();
            const QPointF d = m.map(r.point(8)) - m.map(QPointF());
            TClip moved = *FState.clip;
            moved.path.translate(d);
            if (moved.rect)
                moved.rect->translate(d);
            FState.clip = std::make_shared<const TClip>(std::move(moved));
            applyClip();
        }
        return TPlayed::Used;
    }
    if (r.size() < 24)
        return TPlayed::Failed;
    // Without a painter no clip is kept, so only the size is checked.
    if (!FPainter)
        return TPlayed::Used;
    const QTransform m = toDevice();
    const QRectF box = r.rect(8);
    TClip c;
    // Under translation and scaling alone the mapped box stays a rectangle; under rotation or
    // shear it becomes a polygon path.
    if (m.type() <= QTransform::TxScale) {
        c = TClip::fromRect(m.mapRect(box));
    } else {
        c.path.addPolygon(m.map(QPolygonF(box)));
        c.path.closeSubpath();
    }
    combineClip(c, r.type() == EMR_INTERSECTCLIPRECT ? RGN_AND : RGN_DIFF);
    return TPlayed::Used;
}

// A region: a header of 32 bytes, then its rectangles.
std::optional<QPainterPath> TPlayback::readRegion(const TRec &r, quint64 aOff, quint32 aSize,
                                                  std::optional<QRectF> *aSingleRect) const
{
    if (aSize < 32 || !r.has(aOff, aSize))
        return {};
    // The rectangle count is at 8 in the region header, and each rectangle takes 16 bytes, so a
    // size of 64 allows at most two.
    const quint32 count = r.u32(aOff + 8);
    if (count > (aSize - 32) / 16)
        return {};
    QPainterPath p;
    // Winding fill, so overlapping rectangles add up rather than cancel out.
    p.setFillRule(Qt::WindingFill);
    for (quint32 i = 0; i < count; ++i)
        p.addRect(r.rect(aOff + 32 + quint64(i) * 16));
    // A lone rectangle is also handed back as such, so the clip can stay a rectangle clip.
    if (aSingleRect && count == 1)
        *aSingleRect = r.rect(aOff + 32);
    return p;
}

TPlayed TPlayback::playExtSelectClipRgn(const TRec &r)
{
    // Region size at 8, mode at 12, and the region itself from 16.
    const quint32 size = r.u32(8), mode = r.u32(12);
    if (r.size() < 16 || mode < RGN_AND || mode > RGN_COPY)
        return TPlayed::Failed;
    // A size of 0 is valid only with RGN_COPY, where it removes the clip.
    if (size == 0) {
        if (mode != RGN_COPY)
            return TPlayed::Failed;
        if (FPainter && FState.clip) {
            FState.clip.reset();
            applyClip();
        }
        return TPlayed::Used;
    }
    std::optional<QRectF> single;
    const std::optional<QPainterPath> region = readRegion(r, 16, size, &single);
    if (!region)
        return TPlayed::Failed;
    TClip c;
    c.path = *region;
    c.rect = single;
    combineClip(c, mode);
    return TPlayed::Used;
}

TPlayed TPlayback::playRegionFill(const TRec &r)
{
    const bool fill = r.type() == EMR_FILLRGN;
    // FillRgn holds the region size at 24, a brush index at 28 and the region from 32. PaintRgn
    // has no brush index, so its region starts at 28.
    const quint32 size = r.u32(24);
    if (r.size() < (fill ? 32u : 28u))
        return TPlayed::Failed;
    const std::optional<QPainterPath> region = readRegion(r, fill ? 32 : 28, size);
    if (!region)
        return TPlayed::Failed;
    // The selected brush is put back after FillRgn has used its own.
    const TBrushSpec kept = FState.brush;
    if (fill) {
        // The brush to fill with: one of the table or a stock one.
        const quint32 index = r.u32(28);
        std::optional<TBrushSpec> brush;
        if (index & kStockObject) {
            brush = stockBrush(index & ~kStockObject);
        } else if (const auto it = FObjects.find(index); it != FObjects.end()) {
            if (const auto *b = std::get_if<TBrushSpec>(&it->second))
                brush = *b;
        }
        if (!brush)
            return TPlayed::Failed;
        FState.brush = *brush;
    }
    paint(*region, Fill);
    FState.brush = kept;
    return TPlayed::Used;
}

// --- Mapping and transforms ---

TPlayed TPlayback::playMapping(const TRec &r)
{
    TDcState &s = FState;
    // Only the isotropic and anisotropic modes let records set or scale the extents.
    const bool scalable = s.mapMode == MM_ISOTROPIC || s.mapMode == MM_ANISOTROPIC;
    switch (r.type()) {
    case EMR_SETMAPMODE: {
        const quint32 mode = r.u32(8);
        if (r.size() < 12 || mode < MM_TEXT || mode > MM_ANISOTROPIC)
            return TPlayed::Failed;
        // Switching to a fixed or isotropic mode resets the extents. Switching to anisotropic, or
        // setting the mode already in use, keeps the current ones.
        if (mode != s.mapMode && mode != MM_ANISOTROPIC)
            setFixedMapMode(mode);
        s.mapMode = mode;
        return TPlayed::Used;
    }
    case EMR_SETWINDOWORGEX:
    case EMR_SETVIEWPORTORGEX:
        if (r.size() < 16)
            return TPlayed::Failed;
        (r.type() == EMR_SETWINDOWORGEX ? s.windowOrg : s.viewportOrg) = r.point(8);
        return TPlayed::Used;
    case EMR_SETWINDOWEXTEX:
    case EMR_SETVIEWPORTEXTEX: {
        const qint32 cx = r.i32(8), cy = r.i32(12);
        if (r.size() < 16 || cx == 0 || cy == 0)
            return TPlayed::Failed;
        if (!scalable)
            return TPlayed::Ignored; // the fixed modes keep their extents
        (r.type() == EMR_SETWINDOWEXTEX ? s.windowExt : s.viewportExt) = QSizeF(cx, cy);
        return TPlayed::Used;
    }
    default: { // scaling an extent by xNum / xDenom, yNum / yDenom
        const double xNum = r.i32(8), xDenom = r.i32(12), yNum = r.i32(16), yDenom = r.i32(20);
        if (r.size() < 24 || xNum == 0 || xDenom == 0 || yNum == 0 || yDenom == 0)
            return TPlayed::Failed;
        if (!scalable)
            return TPlayed::Ignored;
        QSizeF &ext = r.type() == EMR_SCALEWINDOWEXTEX ? s.windowExt : s.viewportExt;
        // A viewport extent of 100 scaled by 3/2 becomes 150.
        const QSizeF scaled(ext.width() * xNum / xDenom, ext.height() * yNum / yDenom);
        // Results outside 1e-9 to 1e12 fail; the tests are negated so that NaN fails as well.
        if (!(std::abs(scaled.width()) >= 1e-9 && std::abs(scaled.height()) >= 1e-9)
            || !(std::abs(scaled.width()) <= 1e12 && std::abs(scaled.height()) <= 1e12))
            return TPlayed::Failed;
        ext = scaled;
        return TPlayed::Used;
    }
    }
}

TPlayed TPlayback::playTransform(const TRec &r)
{
    const bool modify = r.type() == EMR_MODIFYWORLDTRANSFORM;
    if (r.size() < (modify ? 36u : 32u))
        return TPlayed::Failed;
    // Six floats from 8 (eM11, eM12, eM21, eM22, eDx, eDy), in QTransform's argument order.
    const QTransform x(r.f32(8), r.f32(12), r.f32(16), r.f32(20), r.f32(24), r.f32(28));
    QTransform world = x;
    if (modify) {
        switch (r.u32(32)) {
        case 1: world = QTransform(); break;      // identity
        case 2: world = x * FState.world; break;  // x applied first
        case 3: world = FState.world * x; break;  // x applied last
        case 4: break;                            // set
        default: return TPlayed::Failed;
        }
    }
    // A transform that is not finite, or is singular, fails, and the world stays as it was.
    if (!usableWorld(world))
        return TPlayed::Failed;
    FState.world = world;
    return TPlayed::Used;
}

TPlayed TPlayback::playSaveRestore(const TRec &r)
{
    if (r.type() == EMR_SAVEDC) {
        if (FSaved.size() >= kMaxSaveDepth)
            return TPlayed::Failed;
        FSaved.push_back(FState);
        return TPlayed::Used;
    }
    // A negative level counts back from the latest saved state; a positive
    // one names a saved state from the first.
    const qint64 level = r.i32(8);
    const qint64 depth = qint64(FSaved.size());
    qint64 index;
    if (r.size() < 12 || level == 0)
        return TPlayed::Failed;
    if (level < 0) {
        if (-level > depth)
            return TPlayed::Failed;
        // With three saved states, -1 restores the third and -3 the first; 2 restores the second.
        index = depth + level;
    } else {
        if (level > depth)
            return TPlayed::Failed;
        index = level - 1;
    }
    const bool clipChanged = FState.clip != FSaved[std::size_t(index)].clip;
    FState = std::move(FSaved[std::size_t(index)]);
    // The restored state and every state saved after it leave the stack.
    FSaved.resize(std::size_t(index));
    // The painter's clip is renewed only when the shared clip object differs.
    if (clipChanged)
        applyClip();
    return TPlayed::Used;
}

// --- Objects ---

Qt::PenStyle penStyle(quint32 aStyle)
{
    // Reads the low four bits of the style. 8 is drawn dotted; 5 (null) and other values come back
    // solid, and null is set separately by the callers.
    switch (aStyle & 0xF) {
    case 1: return Qt::DashLine;
    case 2:
    case 8: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

TPlayed TPlayback::playCreateObject(const TRec &r)
{
    // Every create record carries its object index at 8.
    const quint32 index = r.u32(8);
    if (r.size() < 12 || !validIndex(index))
        return TPlayed::Failed;
    switch (r.type()) {
    case EMR_CREATEPEN: {
        if (r.size() < 28)
            return TPlayed::Failed;
        // LOGPEN: style at 12, width at 16, colour at 24.
        const quint32 style = r.u32(12);
        TPenSpec pen;
        pen.null = (style & 0xF) == 5;
        pen.width = std::max(0, r.i32(16));
        // Width 0 is the one-pixel cosmetic pen.
        pen.cosmetic = pen.width == 0;
        // Old-style pens wider than a pixel are always solid.
        pen.style = pen.width > 1 ? Qt::SolidLine : penStyle(style);
        pen.color = r.color(24);
        FObjects[index] = pen;
        return TPlayed::Used;
    }
    case EMR_EXTCREATEPEN: {
        if (r.size() < 52)
            return TPlayed::Failed;
        // Offsets: style 28, width 32, brush style 36, colour 40, dash count 48, dash entries from
        // 52.
        const quint32 style = r.u32(28);
        const quint32 brushStyle = r.u32(36);
        const quint32 entries = r.u32(48);
        TPenSpec pen;
        // A hollow brush style (1) also makes the pen null.
        pen.null = (style & 0xF) == 5 || brushStyle == 1;
        // When the type bits (0xF0000) are zero the pen is cosmetic and its width is ignored.
        pen.cosmetic = (style & 0xF0000) == 0;
        pen.width = pen.cosmetic ? 0 : double(r.u32(32));
        pen.color = r.color(40);
        switch (style & 0xF00) {
        case 0x100: pen.cap = Qt::SquareCap; break;
        case 0x200: pen.cap = Qt::FlatCap; break;
        default: pen.cap = Qt::RoundCap; break;
        }
        switch (style & 0xF000) {
        case 0x1000: pen.join = Qt::BevelJoin; break;
        case 0x2000: pen.join = Qt::MiterJoin; break;
        default: pen.join = Qt::RoundJoin; break;
        }
        if ((style & 0xF) == 7) { // a style of its own
            if (!r.has(52, quint64(entries) * 4))
                return TPlayed::Failed;
            bool usable = entries > 0 && entries <= kMaxDashEntries;
            for (quint32 i = 0; usable && i < entries; ++i) {
                const quint32 d = r.u32(52 + 4 * i);
                // A zero or very large entry makes the whole style solid.
                usable = d > 0 && d < 0x1000000;
                pen.dashes << qreal(d);
            }
            // Three entries a, b, c become a, b, c, a, b, c.
            if (usable && pen.dashes.size() % 2) {
                const QList<qreal> once = pen.dashes; // the pattern repeats with on and off swapped
                pen.dashes << once;
            }
            pen.style = usable ? Qt::CustomDashLine : Qt::SolidLine;
            if (!usable)
                pen.dashes.clear();
        } else {
            pen.style = penStyle(style);
        }
        FObjects[index] = pen;
        return TPlayed::Used;
    }
    case EMR_CREATEBRUSHINDIRECT: {
        if (r.size() < 24)
            return TPlayed::Failed;
        TBrushSpec brush;
        brush.null = r.u32(12) == 1; // hatched and pattern styles draw in their colour
        brush.color = r.color(16);
        FObjects[index] = brush;
        return TPlayed::Used;
    }
    case EMR_CREATEDIBPATTERNBRUSHPT:
    case EMR_CREATEMONOBRUSH: {
        if (r.size() < 32)
            return TPlayed::Failed;
        // Usage is at 12, followed by the BITMAPINFO offset and size and the bits offset and size;
        // patterns are limited to 256 pixels a side.
        const std::optional<TDib> dib = inspectDib(r, r.u32(16), r.u32(20), r.u32(24), r.u32(28), r.u32(12),
                                                   kMaxPatternSide);
        if (!dib)
            return TPlayed::Failed;
        TBrushSpec brush;
        brush.color = Qt::black;
        // Only the drawing pass builds the image.
        if (FPainter)
            brush.pattern = buildDib(*dib);
        FObjects[index] = brush;
        return TPlayed::Used;
    }
    case EMR_EXTCREATEFONTINDIRECTW: {
        if (r.size() < 104)
            return TPlayed::Failed;
        TFontSpec font;
        // LOGFONTW fields: height 12, escapement 20, weight 28, then the italic, underline,
        // strike-out and charset bytes at 32 to 35, and the face from 40.
        font.height = r.i32(12);
        // Kept within one turn: 3700 gives 100, ten degrees.
        font.escapement = r.i32(20) % 3600;
        font.weight = r.i32(28);
        font.italic = r.u8(32);
        font.underline = r.u8(33);
        font.strikeOut = r.u8(34);
        font.charset = r.u8(35);
        // The face holds at most 32 UTF-16 units and ends at the first zero.
        for (int i = 0; i < 32; ++i) {
            const char16_t c = r.u16(40 + 2 * i);
            if (!c)
                break;
            font.face += QChar(c);
        }
        FObjects[index] = font;
        return TPlayed::Used;
    }
    default: // palettes and colour spaces
        FObjects[index] = TOtherObject{};
        return TPlayed::Used;
    }
}

// Tries brushes, then pens, then fonts and the palette. Every stock font selects the default font
// spec.
bool TPlayback::selectStock(quint32 aStock)
{
    if (const std::optional<TBrushSpec> brush = stockBrush(aStock)) {
        FState.brush = *brush;
        return true;
    }
    if (const std::optional<TPenSpec> pen = stockPen(aStock)) {
        FState.pen = *pen;
        return true;
    }
    switch (aStock) {
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 16:
    case 17: FState.font = TFontSpec{}; return true; // the stock fonts
    case 15: return true;                            // the default palette
    default: return false;
    }
}

TPlayed TPlayback::playSelectObject(const TRec &r)
{
    const quint32 index = r.u32(8);
    if (r.size() < 12)
        return TPlayed::Failed;
    if (index & kStockObject)
        return ok(selectStock(index & ~kStockObject));
    const auto it = FObjects.find(index);
    if (it == FObjects.end())
        return TPlayed::Failed;
    // The object is copied into the state. Selecting a palette or colour space changes nothing but
    // still succeeds.
    std::visit(
        [this](const auto &o) {
            using T = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<T, TPenSpec>)
                FState.pen = o;
            else if constexpr (std::is_same_v<T, TBrushSpec>)
                FState.brush = o;
            else if constexpr (std::is_same_v<T, TFontSpec>)
                FState.font = o;
        },
        it->second);
    return TPlayed::Used;
}

TPlayed TPlayback::playDeleteObject(const TRec &r)
{
    const quint32 index = r.u32(8);
    if (r.size() < 12)
        return TPlayed::Failed;
    // Deleting an index that holds no object fails.
    if (index & kStockObject)
        return TPlayed::Ignored; // stock objects are never deleted
    // A selected object stays in effect: the state holds its own copy.
    return ok(FObjects.erase(index) > 0);
}

// --- Bitmaps ---

TPlayed TPlayback::playBitmap(const TRec &r)
{
    // Field offsets for each record kind. BitBlt's source size is read from its destination size;
    // AlphaBlend and TransparentBlt use the StretchBlt layout.
    struct TFields {
        quint32 minSize;
        quint64 dest, destSize, src, srcSize, rop, usage, offBmi; // offBmi, cbBmi, offBits, cbBits follow
    };
    static constexpr TFields bitBlt{100, 24, 32, 44, 32, 40, 80, 84};
    static constexpr TFields stretchBlt{108, 24, 32, 44, 100, 40, 80, 84};
    static constexpr TFields stretchDib{80, 24, 72, 32, 40, 68, 64, 48};
    const quint32 type = r.type();
    const TFields &f = type == EMR_BITBLT ? bitBlt : type == EMR_STRETCHDIBITS ? stretchDib : stretchBlt;
    if (r.size() < f.minSize)
        return TPlayed::Failed;
    const QRectF dest(r.point(f.dest), QSizeF(r.i32(f.destSize), r.i32(f.destSize + 4)));
    const quint32 rop = r.u32(f.rop);
    const quint32 offBmi = r.u32(f.offBmi), cbBmi = r.u32(f.offBmi + 4);
    const quint32 offBits = r.u32(f.offBmi + 8), cbBits = r.u32(f.offBmi + 12);

    if (cbBmi == 0) {
        // No source: a block filled with the brush, black or white.
        if (type != EMR_BITBLT || (rop != PATCOPY && rop != BLACKNESS && rop != WHITENESS))
            return TPlayed::Failed;
        if (FPainter && drawable(toDevice() * FBase)) {
            FPainter->setTransform(toDevice() * FBase);
            // PATCOPY fills with the selected brush.
            FPainter->fillRect(dest, rop == PATCOPY ? makeBrush() : QBrush(rop == BLACKNESS ? Qt::black : Qt::white));
        }
        return TPlayed::Used;
    }
    const std::optional<TDib> dib = inspectDib(r, offBmi, cbBmi, offBits, cbBits, r.u32(f.usage));
    if (!dib)
        return TPlayed::Failed;
    const double sw = r.i32(f.srcSize), sh = r.i32(f.srcSize + 4);
    // A zero source size fails in both passes, since the mapping below divides by it.
    if (sw == 0 || sh == 0)
        return TPlayed::Failed;
    if (!FPainter)
        return TPlayed::Used;

    // The source rectangle in the image's rows from the top; the bitmap
    // records give a bottom-up bitmap's source from its lower-left corner.
    double sx = r.i32(f.src), sy = r.i32(f.src + 4);
    if (type == EMR_STRETCHDIBITS && !dib->topDown)
        sy = dib->height - sy - sh;
    // Only the part of the source inside the bitmap is drawn, at its own place in source
    // coordinates.
    const QRectF visible = QRectF(sx, sy, sw, sh).normalized().intersected(QRectF(0, 0, dib->width, dib->height));
    if (visible.isEmpty() || dest.width() == 0 || dest.height() == 0)
        return TPlayed::Used;
    // Maps source pixels onto the destination rectangle in logical units: a source 50 wide at 0
    // onto a destination 100 wide at 100 scales by 2 and shifts by 100.
    const QTransform toLogical(dest.width() / sw, 0, 0, dest.height() / sh, dest.x() - sx * dest.width() / sw,
                               dest.y() - sy * dest.height() / sh);
    const QTransform t = toLogical * toDevice() * FBase;
    if (!drawable(t))
        return TPlayed::Used;

    const bool alphaBlend = type == EMR_ALPHABLEND;
    // The blend function: operation, flags, constant alpha, alpha format.
    const bool sourceAlpha = alphaBlend && dib->bpp == 32 && (r.u8(43) & 1);
    QImage image = buildDib(*dib, sourceAlpha);
    if (image.isNull())
        return TPlayed::Used;
    FPainter->save();
    FPainter->setTransform(t);
    if (alphaBlend) {
        // The constant alpha at 42 multiplies the painter's opacity.
        FPainter->setOpacity(FPainter->opacity() * r.u8(42) / 255.0);
    } else if (type == EMR_TRANSPARENTBLT) {
        // The transparent colour is compared with alpha forced opaque, and matching pixels become
        // fully transparent.
        const QRgb key = r.color(40).rgb();
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((line[x] | 0xFF000000u) == key)
                    line[x] = 0;
        }
    } else {
        switch (rop) {
        case SRCAND: FPainter->setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;
        case SRCPAINT: FPainter->setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;
        case SRCINVERT: FPainter->setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
        case NOTSRCCOPY: image.invertPixels(); break;
        default: break; // drawn as a copy
        }
    }
    // Drawn in source coordinates, which the transform t places.
    FPainter->drawImage(visible.topLeft(), image, visible);
    FPainter->restore();
    return TPlayed::Used;
}

TPlayed TPlayback::playGradient(const TRec &r)
{
    // Vertex count at 24, shape count at 28, mode at 32 (0 horizontal rectangles, 1 vertical
    // rectangles, 2 triangles). 16-byte vertices start at 36, and the shapes follow them.
    const quint32 vertices = r.u32(24), shapes = r.u32(28), mode = r.u32(32);
    if (r.size() < 36 || mode > 2)
        return TPlayed::Failed;
    const quint64 shapeSize = mode == 2 ? 12 : 8;
    if (!r.has(36, quint64(vertices) * 16) || !r.has(36 + quint64(vertices) * 16, quint64(shapes) * shapeSize))
        return TPlayed::Failed;
    const quint64 shapesAt = 36 + quint64(vertices) * 16;
    // Every vertex index of every shape must name an existing vertex.
    for (quint64 i = 0; i < quint64(shapes) * shapeSize / 4; ++i)
        if (r.u32(shapesAt + 4 * i) >= vertices)
            return TPlayed::Failed;
    if (!FPainter)
        return TPlayed::Used;
    const auto at = [&](quint32 v) { return r.point(36 + quint64(v) * 16); };
    const auto color = [&](quint32 v) {
        const quint64 o = 36 + quint64(v) * 16 + 8;
        // Channels are 16-bit, and their high byte is the 8-bit value.
        return QColor(r.u16(o) >> 8, r.u16(o + 2) >> 8, r.u16(o + 4) >> 8);
    };
    const QTransform t = toDevice() * FBase;
    if (!drawable(t))
        return TPlayed::Used;
    FPainter->setTransform(t);
    FPainter->setPen(Qt::NoPen);
    for (quint32 i = 0; i < shapes; ++i) {
        const quint64 o = shapesAt + quint64(i) * shapeSize;
        if (mode == 2) { // triangles: their mean colour
            const quint32 v[3] = {r.u32(o), r.u32(o + 4), r.u32(o + 8)};
            int rgb[3] = {};
            for (quint32 k : v) {
                rgb[0] += color(k).red();
                rgb[1] += color(k).green();
                rgb[2] += color(k).blue();
            }
            FPainter->setBrush(QColor(rgb[0] / 3, rgb[1] / 3, rgb[2] / 3));
            FPainter->drawPolygon(QPolygonF({at(v[0]), at(v[1]), at(v[2])}));
        } else {
            const quint32 a = r.u32(o), b = r.u32(o + 4);
            const QPointF pa = at(a), pb = at(b);
            // The gradient runs along x in mode 0 and along y in mode 1.
            QLinearGradient g(pa, mode == 0 ? QPointF(pb.x(), pa.y()) : QPointF(pa.x(), pb.y()));
            g.setColorAt(0, color(a));
            g.setColorAt(1, color(b));
            FPainter->fillRect(QRectF(pa, pb).normalized(), QBrush(g));
        }
    }
    return TPlayed::Used;
}

// --- Text ---

bool leadByte932(quint8 b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

TPlayed TPlayback::playText(const TRec &r)
{
    // Graphics mode at 24, then the text fields: reference point 36, count 44, string offset 48,
    // options 52, clip box 56 to 71 and advance offset 72. With ETO_NO_RECT there is no box, and
    // the advance offset moves to 56.
    const bool wide = r.type() == EMR_EXTTEXTOUTW;
    if (r.size() < 60)
        return TPlayed::Failed;
    const quint32 graphicsMode = r.u32(24);
    const QPointF ref = r.point(36);
    const quint32 chars = r.u32(44), offString = r.u32(48), options = r.u32(52);
    const bool hasRect = !(options & ETO_NO_RECT);
    if (hasRect && r.size() < 76)
        return TPlayed::Failed;
    const quint32 offDx = r.u32(hasRect ? 72 : 56);
    // The string must fit in the record, at 2 bytes per character in the wide form.
    if (chars > kMaxTextChars || (chars > 0 && !r.has(offString, quint64(chars) * (wide ? 2 : 1))))
        return TPlayed::Failed;
    if (options & ETO_GLYPH_INDEX)
        return TPlayed::Failed; // glyph numbers of a font we do not have
    if (FPathState == TPathState::Open)
        return TPlayed::Used; // text outlines are not added to paths
    if (!FPainter)
        return TPlayed::Used;

    // The text, and the advance of each of its characters when given.
    const quint64 dxStep = (options & ETO_PDY) ? 8 : 4;
    // Advances are used only when all of them fit in the record. With ETO_PDY each entry also
    // holds a vertical advance, which is skipped.
    const bool hasDx = offDx != 0 && chars > 0 && r.has(offDx, quint64(chars) * dxStep);
    const auto dxAt = [&](quint32 i) { return hasDx ? double(r.i32(offDx + quint64(i) * dxStep)) : 0.0; };
    QString text;
    std::vector<double> dx;
    if (wide) {
        for (quint32 i = 0; i < chars; ++i) {
            const char16_t c = r.u16(offString + quint64(i) * 2);
            // A surrogate pair gets one advance, the sum of both units' advances.
            const bool pair = QChar::isHighSurrogate(c) && i + 1 < chars
                              && QChar::isLowSurrogate(r.u16(offString + quint64(i + 1) * 2));
            text += QChar(c);
            double advance = dxAt(i);
            if (pair) {
                text += QChar(r.u16(offString + quint64(i + 1) * 2));
                advance += dxAt(++i);
            }
            dx.push_back(advance);
        }
    } else {
        // Charset 128 or 1 reads single-byte text as CP932, taking a lead byte together with the
        // byte after it; other charsets read Latin-1.
        const bool japanese = FState.font.charset == 128 || FState.font.charset == 1;
        for (quint32 i = 0; i < chars; ++i) {
            const char *b = reinterpret_cast<const char *>(r.at(offString + i));
            const bool pair = japanese && leadByte932(quint8(*b)) && i + 1 < chars;
            const QByteArrayView bytes(b, pair ? 2 : 1);
            text += japanese ? cp932::decode(bytes) : QString::fromLatin1(bytes);
            double advance = dxAt(i);
            if (pair)
                advance += dxAt(++i);
            dx.push_back(advance);
        }
    }
    const std::optional<QRectF> box = hasRect ? std::optional<QRectF>(r.rect(56)) : std::nullopt;
    // Without advances, drawText lays the text out by the font's own metrics.
    drawText(ref, text, hasDx ? dx : std::vector<double>(), options, box, graphicsMode);
    return TPlayed::Used;
}

void TPlayback::drawText(const QPointF &aRef, const QString &aText, const std::vector<double> &aDx, quint32 aOptions,
                         const std::optional<QRectF> &aBox, quint32 aGraphicsMode)
{
    const TDcState &s = FState;
    const QTransform m = toDevice();
    if (!drawable(m * FBase))
        return;
    // With TA_UPDATECP the text starts at the current position, and the record's reference point
    // is not used.
    const bool updateCp = s.textAlign & TA_UPDATECP;
    const QPointF ref = updateCp ? s.current : aRef;

    // Glyphs are laid out at a fixed pixel size and scaled to the font's
    // logical height.
    constexpr int kPixelSize = 64;
    QFont font;
    if (!s.font.face.isEmpty())
        font.setFamily(s.font.face);
    font.setPixelSize(kPixelSize);
    // A weight of 0 or less gives 400, and other weights are kept within 100 to 900.
    font.setWeight(QFont::Weight(std::clamp(s.font.weight > 0 ? s.font.weight : 400, 100, 900)));
    font.setItalic(s.font.italic);
    font.setUnderline(s.font.underline);
    font.setStrikeOut(s.font.strikeOut);
    const QFontMetricsF fm(font);
    const double cell = fm.ascent() + fm.descent();
    // k turns glyph units into logical units. A negative height is the character height, so -32
    // gives 0.5. A positive height is divided by the cell (ascent plus descent), and 0 gives a
    // 16-unit height.
    double k = 16.0 / kPixelSize;
    if (s.font.height < 0)
        k = -s.font.height / kPixelSize;
    else if (s.font.height > 0 && cell > 0)
        k = s.font.height / cell;

    // The text frame: the full transform in the advanced graphics mode,
    // else upright at the reference point, scaled as the logical units are.
    QTransform frame;
    if (aGraphicsMode == GM_ADVANCED) {
        frame = QTransform::fromTranslate(ref.x(), ref.y()) * m;
    } else {
        const QPointF o = m.map(ref);
        // Outside advanced mode only each axis's scale is kept, so a rotated or sheared page still
        // draws upright text.
        const double sx = length(m.map(QPointF(1, 0)) - m.map(QPointF())), sy = length(m.map(QPointF(0, 1)) - m.map(QPointF()));
        frame = QTransform(sx, 0, 0, sy, o.x(), o.y());
    }
    // Glyph units are scaled by k, turned by the escapement (negated, as painter rotation is
    // clockwise on a y-down surface), then placed by the frame.
    const QTransform glyphs = QTransform::fromScale(k, k) * QTransform().rotate(-s.font.escapement / 10.0) * frame * FBase;

    std::vector<double> positions; // in glyph units
    double total = 0;
    if (!aDx.empty()) {
        for (double d : aDx) {
            positions.push_back(total);
            // Advances are logical units, divided by k into glyph units; each position is where a
            // character starts.
            total += d / k;
        }
    } else {
        total = fm.horizontalAdvance(aText);
    }
    double x = 0;
    // TA_CENTER (6) includes TA_RIGHT's bit, so it is tested first.
    if ((s.textAlign & TA_CENTER) == TA_CENTER)
        x = -total / 2;
    else if (s.textAlign & TA_RIGHT)
        x = -total;
    double y = fm.ascent();
    // TA_BASELINE (24) includes TA_BOTTOM's bit, so it is tested first; the default top alignment
    // puts the baseline one ascent down.
    if ((s.textAlign & TA_BASELINE) == TA_BASELINE)
        y = 0;
    else if (s.textAlign & TA_BOTTOM)
        y = -fm.descent();

    FPainter->save();
    // The box is in logical units, so it takes the page transform rather than the glyph one; the
    // save above keeps the text clip from outlasting this record.
    if (aBox && (aOptions & (ETO_CLIPPED | ETO_OPAQUE))) {
        FPainter->setTransform(m * FBase);
        if (aOptions & ETO_CLIPPED)
            FPainter->setClipRect(*aBox, Qt::IntersectClip);
        if (aOptions & ETO_OPAQUE)
            FPainter->fillRect(*aBox, s.bkColor);
    }
    if (!aText.isEmpty() && drawable(glyphs)) {
        FPainter->setTransform(glyphs);
        // An opaque background fills the text's full cell behind the glyphs.
        if (s.bkOpaque)
            FPainter->fillRect(QRectF(x, y - fm.ascent(), total, cell), s.bkColor);
        // The glyphs are filled as outlines: the font engine's cache of
        // rendered glyphs fails on some of the transforms a picture can ask
        // for (a scale of nearly nothing in one direction).
        QPainterPath outlines;
        if (aDx.empty()) {
            outlines.addText(QPointF(x, y), font, aText);
        } else {
            // One character (or surrogate pair) per advance.
            qsizetype at = 0;
            for (std::size_t i = 0; i < positions.size() && at < aText.size(); ++i) {
                // A character takes one advance together with its surrogate partner, matching how
                // playText combined them.
                const qsizetype len = aText.at(at).isHighSurrogate() && at + 1 < aText.size() ? 2 : 1;
                outlines.addText(QPointF(x + positions[i], y), font, aText.mid(at, len));
                at += len;
            }
        }
        FPainter->setPen(Qt::NoPen);
        FPainter->setBrush(s.textColor);
        FPainter->drawPath(outlines);
    }
    FPainter->restore();

    // The current position moves by the text's width in logical units, leftwards for right-aligned
    // text; centred text leaves it where it is.
    if (updateCp && (s.textAlign & TA_CENTER) != TA_CENTER)
        FState.current.rx() += (s.textAlign & TA_RIGHT) ? -total * k : total * k;
}

} // namespace

// The first record must be a header, with the " EMF" signature at offset 40.
bool TEmfPicture::looksLikeEmf(const QByteArray &aBytes)
{
    if (aBytes.size() < 44)
        return false;
    const auto *d = reinterpret_cast<const uchar *>(aBytes.constData());
    return qFromLittleEndian<quint32>(d) == EMR_HEADER && qFromLittleEndian<quint32>(d + 40) == kEmfSignature;
}

std::optional<TEmfPicture> TEmfPicture::fromBytes(const QByteArray &aBytes)
{
    if (!looksLikeEmf(aBytes))
        return std::nullopt;
    const auto *d = reinterpret_cast<const uchar *>(aBytes.constData());
    const quint64 total = quint64(aBytes.size());
    const quint32 headerSize = qFromLittleEndian<quint32>(d + 4);
    // The header must hold every field read below, be 4-byte aligned and lie inside the data.
    if (headerSize < kMinHeaderSize || headerSize % 4 || headerSize > total)
        return std::nullopt;

    TEmfPicture pic;
    pic.FData = aBytes;
    const TRec h(d, headerSize, EMR_HEADER);
    // The bounds, both corners inclusive, in device units of the reference device.
    pic.FBounds = QRect(QPoint(h.i32(8), h.i32(12)), QPoint(h.i32(16), h.i32(20)));
    // The reference device: its size in pixels and in millimetres.
    const double devX = h.i32(72), devY = h.i32(76), mmX = h.i32(80), mmY = h.i32(84);
    // Pixels per millimetre of the reference device, or 96 dpi when the sizes are not positive:
    // 1920 pixels over 508 mm gives about 3.78.
    pic.FPixelsPerMM = QSizeF(devX > 0 && mmX > 0 ? devX / mmX : 96 / 25.4, devY > 0 && mmY > 0 ? devY / mmY : 96 / 25.4);
    const QRectF frame = h.rect(24);
    // The frame is in 0.01 mm units: 1000 at 3.78 pixels per mm gives 37.8 device units.
    pic.FFrame = QRectF(frame.x() * pic.FPixelsPerMM.width() / 100, frame.y() * pic.FPixelsPerMM.height() / 100,
                        frame.width() * pic.FPixelsPerMM.width() / 100, frame.height() * pic.FPixelsPerMM.height() / 100);

    // Every record is framed by its type and size; a frame that does not fit
    // ends the reading, as nothing after it can be found.
    TPlayback check(pic.FPixelsPerMM);
    quint64 off = headerSize;
    while (off < total) {
        if (total - off < 8) {
            ++pic.FSkipped;
            break;
        }
        const quint32 type = qFromLittleEndian<quint32>(d + off);
        const quint32 size = qFromLittleEndian<quint32>(d + off + 4);
        // A size below 8, not 4-aligned or past the end makes every later record unreachable, so
        // the walk stops.
        if (size < 8 || size % 4 || size > total - off) {
            ++pic.FSkipped;
            break;
        }
        // Records after EOF are not read.
        if (type == EMR_EOF)
            break;
        switch (check.play(TRec(d + off, size, type))) {
        // Only used records are kept, as spans into FData.
        case TPlayed::Used: pic.FRecords.push_back({quint32(off), size}); break;
        case TPlayed::Ignored: break;
        case TPlayed::Failed: ++pic.FSkipped; break;
        }
        off += size;
    }
    // A picture is returned even when records were skipped; FSkipped counts them.
    return pic;
}

QRectF TEmfPicture::deviceFrame() const
{
    // The frame is preferred. The bounds are used when the frame is empty or not finite, and an
    // empty rectangle when neither is usable.
    const auto usable = [](const QRectF &r) {
        return std::isfinite(r.x()) && std::isfinite(r.y()) && r.width() > 1e-6 && r.height() > 1e-6
               && std::isfinite(r.width()) && std::isfinite(r.height());
    };
    if (usable(FFrame))
        return FFrame;
    // The bounds, both corners inclusive.
    const QRectF b(QPointF(FBounds.left(), FBounds.top()),
                   QSizeF(double(FBounds.right()) - FBounds.left() + 1, double(FBounds.bottom()) - FBounds.top() + 1));
    return usable(b) ? b : QRectF();
}

QSize TEmfPicture::size() const
{
    const QRectF frame = deviceFrame();
    if (frame.isEmpty())
        return QSize();
    double w = frame.width(), h = frame.height();
    // The longer side is brought down to kMaxPictureSide, keeping the aspect: with a limit of
    // 1000, a 4000 by 2000 frame gives 1000 by 500.
    const double over = std::max(w, h) / kMaxPictureSide;
    if (over > 1) {
        w /= over;
        h /= over;
    }
    // Each side is at least 1 pixel.
    return QSize(std::max(1, int(std::lround(w))), std::max(1, int(std::lround(h))));
}

void TEmfPicture::draw(QPainter &aPainter, const QRectF &aTarget) const
{
    const QRectF frame = deviceFrame();
    // An inactive painter, an empty frame, or a target that is not finite or has zero width or
    // height draws nothing.
    if (!aPainter.isActive() || frame.isEmpty() || !std::isfinite(aTarget.x()) || !std::isfinite(aTarget.y())
        || !std::isfinite(aTarget.width()) || !std::isfinite(aTarget.height()) || aTarget.width() == 0
        || aTarget.height() == 0)
        return;
    // Device units to the target: the frame's corners land on the target's,
    // so a negative target width or height mirrors the picture.
    const QTransform base = QTransform::fromTranslate(-frame.x(), -frame.y())
                            * QTransform::fromScale(aTarget.width() / frame.width(), aTarget.height() / frame.height())
                            * QTransform::fromTranslate(aTarget.x(), aTarget.y()) * aPainter.transform();
    if (!drawable(base))
        return;
    const auto *d = reinterpret_cast<const uchar *>(FData.constData());
    // The painter's state is saved around playback, so the pens, brushes, transforms and clip the
    // player sets do not outlast the call.
    aPainter.save();
    {
        // The player is destroyed at the end of this block, which closes its clip layer before the
        // restore below.
        TPlayback player(FPixelsPerMM, &aPainter, base);
        for (const TSpan &s : FRecords)
            player.play(TRec(d + s.offset, s.size, qFromLittleEndian<quint32>(d + s.offset)));
    }
    aPainter.restore();
}

QImage TEmfPicture::toImage(QSize aSize, QColor aBackground) const
{
    // A size beyond the bitmap limits gives a null image.
    if (aSize.isEmpty() || aSize.width() > kMaxBitmapSide || aSize.height() > kMaxBitmapSide
        || qint64(aSize.width()) * aSize.height() > kMaxBitmapPixels)
        return QImage();
    QImage image(aSize, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    // The background fills every pixel first, and the picture is then drawn over it, stretched to
    // the whole image.
    image.fill(aBackground);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    draw(p, QRectF(QPointF(0, 0), QSizeF(aSize)));
    p.end();
    return image;
}

} // namespace mirtas
