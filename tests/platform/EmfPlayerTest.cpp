/*
 * Tests TEmfPicture, a player for Windows enhanced metafiles. fromBytes checks the header and
 * reads the records, returning nullopt when the bytes are no picture. skippedRecords counts the
 * records it leaves out as damaged or unsupported. toImage and draw then paint the records with
 * QPainter. The tests build metafile bytes in memory with TEmfWriter and small helpers for record
 * bodies, render at known sizes and check single pixels. The later tests feed damaged records and
 * check how many are skipped and that rendering still yields an image.
 */
#include "platform/EmfPlayer.h"

#include <QPainter>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <vector>

using namespace mirtas;

namespace {

// Record type numbers of the metafile format, named after its EMR_ records, so the record bodies
// below can be written with readable types.
enum : quint32 {
    POLYBEZIER = 2, POLYGON = 3, POLYLINE = 4, POLYBEZIERTO = 5, POLYLINETO = 6, POLYPOLYLINE = 7,
    POLYPOLYGON = 8, SETWINDOWEXTEX = 9, SETWINDOWORGEX = 10, SETVIEWPORTEXTEX = 11, SETVIEWPORTORGEX = 12,
    SETPIXELV = 15, SETMAPMODE = 17, SETBKMODE = 18, SETPOLYFILLMODE = 19, SETTEXTALIGN = 22,
    SETTEXTCOLOR = 24, SETBKCOLOR = 25, MOVETOEX = 27, EXCLUDECLIPRECT = 29, INTERSECTCLIPRECT = 30,
    SCALEVIEWPORTEXTEX = 31, SAVEDC = 33, RESTOREDC = 34, SETWORLDTRANSFORM = 35, MODIFYWORLDTRANSFORM = 36,
    SELECTOBJECT = 37, CREATEPEN = 38, CREATEBRUSHINDIRECT = 39, DELETEOBJECT = 40, ANGLEARC = 41, ELLIPSE = 42,
    RECTANGLE = 43, ROUNDRECT = 44, ARC = 45, CHORD = 46, PIE = 47, LINETO = 54, ARCTO = 55,
    SETARCDIRECTION = 57, BEGINPATH = 59, ENDPATH = 60, CLOSEFIGURE = 61, FILLPATH = 62,
    STROKEANDFILLPATH = 63, STROKEPATH = 64, SELECTCLIPPATH = 67, GDICOMMENT = 70, FILLRGN = 71, PAINTRGN = 74,
    EXTSELECTCLIPRGN = 75, BITBLT = 76, STRETCHBLT = 77, MASKBLT = 78, STRETCHDIBITS = 81,
    EXTCREATEFONTINDIRECTW = 82, EXTTEXTOUTA = 83, EXTTEXTOUTW = 84, POLYBEZIER16 = 85, POLYGON16 = 86,
    POLYLINE16 = 87, POLYBEZIERTO16 = 88, POLYLINETO16 = 89, POLYPOLYLINE16 = 90, POLYPOLYGON16 = 91,
    POLYDRAW16 = 92, CREATEDIBPATTERNBRUSHPT = 94, EXTCREATEPEN = 95, ALPHABLEND = 114, TRANSPARENTBLT = 116,
    GRADIENTFILL = 118,
};
// Stock objects are addressed by indices with the top bit set; the offsets are the platform's
// stock numbers for these brushes and pens.
constexpr qint64 kStock = 0x80000000;
constexpr qint64 WHITE_BRUSH = kStock + 0, BLACK_BRUSH = kStock + 4, NULL_BRUSH = kStock + 5,
                 BLACK_PEN = kStock + 7, NULL_PEN = kStock + 8;
// Raster operation codes: SRCCOPY copies the source bitmap and PATCOPY paints with the selected
// brush.
constexpr qint64 SRCCOPY = 0x00CC0020, PATCOPY = 0x00F00021;

// Each value is cut to 32 bits and written little-endian. qint64 lets one list hold both negative
// numbers and values like 0x80000000; -1 and 0xFFFFFFFF give the same four bytes.
QByteArray words(std::initializer_list<qint64> aValues)
{
    QByteArray b;
    for (qint64 v : aValues) {
        char le[4];
        qToLittleEndian<quint32>(quint32(v), le);
        b.append(le, 4);
    }
    return b;
}

// The float's bit pattern is stored as a word, so 1.0f becomes 0x3F800000 in little-endian order.
QByteArray float32(float f)
{
    quint32 v;
    std::memcpy(&v, &f, 4);
    return words({v});
}

// Each point becomes two little-endian int16 values, x then y, for the records with 16-bit
// coordinates.
QByteArray points16(std::initializer_list<QPoint> aPoints)
{
    QByteArray b;
    for (QPoint p : aPoints) {
        char le[4];
        qToLittleEndian<qint16>(qint16(p.x()), le);
        qToLittleEndian<qint16>(qint16(p.y()), le + 2);
        b.append(le, 4);
    }
    return b;
}

// Colours in the format's order put red in the low byte, so rgb(255, 0, 0) is 0x0000FF, the
// reverse of the QRgb constants below.
qint64 rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// A tiny EMF writer: a header for a picture of 100 x 100 device pixels (its
// frame 25 mm square on a reference device of 4 pixels per millimetre), the
// records given, and an end record.
class TEmfWriter {
public:
    // A record: its type, its size and the body after them, padded to 4.
    TEmfWriter &rec(quint32 aType, QByteArray aBody = {})
    {
        // Record sizes must be multiples of 4, so the body is padded with zero bytes before the
        // size is computed.
        while (aBody.size() % 4)
            aBody.append('\0');
        // The record starts with its type and its total size, which is 8 for these two words plus
        // the padded body.
        FRecords += words({aType, 8 + aBody.size()}) + aBody;
        // FCount feeds the record count in the header; raw bytes do not add to it.
        ++FCount;
        return *this;
    }
    TEmfWriter &rec(quint32 aType, std::initializer_list<qint64> aWords) { return rec(aType, words(aWords)); }
    // Bytes as they are, for damaged records.
    TEmfWriter &raw(const QByteArray &aBytes)
    {
        // Raw bytes are neither padded nor counted, so damaged records can be written exactly as
        // wanted.
        FRecords += aBytes;
        return *this;
    }
    // The frame is in hundredths of a millimetre; the default 2500 is 25 mm, which at 4 pixels per
    // millimetre gives the 100-pixel picture.
    TEmfWriter &frame(QRect aFrame)
    {
        FFrame = aFrame;
        return *this;
    }

    // With aEof the end record is appended: type 14, 20 bytes long, with no palette entries.
    QByteArray bytes(bool aEof = true) const
    {
        QByteArray out = FRecords;
        if (aEof)
            out += words({14, 20, 0, 16, 20});
        // Header words in order: type 1, size 88, inclusive bounds 0..99, the frame, the " EMF"
        // signature, version 0x10000, total bytes, record count, and 32 handle slots. After three
        // zero words come the reference device, 1000 x 1000 pixels over 250 x 250 mm. The record
        // count FCount + 2 adds the header and the end record.
        QByteArray h = words({1, 88, 0, 0, 99, 99, FFrame.left(), FFrame.top(), FFrame.right(), FFrame.bottom(),
                              0x464D4520, 0x10000, 88 + out.size(), FCount + 2, 32, 0, 0, 0, 1000, 1000, 250, 250});
        return h + out;
    }

private:
    QByteArray FRecords;
    int FCount = 0;
    QRect FFrame{QPoint(0, 0), QPoint(2500, 2500)};
};

// Common record bodies.
QByteArray solidBrush(int aIndex, qint64 aColor) { return words({aIndex, 0, aColor, 0}); }
// Pen body: object index, style 0 (solid), width as the x of a point with its y unused, and
// colour.
QByteArray pen(int aIndex, int aWidth, qint64 aColor) { return words({aIndex, 0, aWidth, 0, aColor}); }

// The brush is created and selected, and NULL_PEN is selected too, so shapes are filled with no
// outline and their edges fall exactly where the coordinates say.
TEmfWriter &fillWith(TEmfWriter &w, qint64 aColor, int aIndex = 1)
{
    return w.rec(CREATEBRUSHINDIRECT, solidBrush(aIndex, aColor)).rec(SELECTOBJECT, {aIndex}).rec(SELECTOBJECT, {NULL_PEN});
}

// On a refused picture the EXPECT marks the failure, and an empty picture is returned so the test
// can go on without dereferencing nullopt.
TEmfPicture parse(const QByteArray &aBytes)
{
    std::optional<TEmfPicture> pic = TEmfPicture::fromBytes(aBytes);
    EXPECT_TRUE(pic.has_value());
    return pic ? *pic : *TEmfPicture::fromBytes(TEmfWriter().bytes());
}

// The picture drawn at 1:1 (100 x 100 pixels) on a transparent background.
QImage render(const TEmfWriter &w, int aSide = 100)
{
    // Rendering also checks that no record was skipped, so a picture drawn only in part cannot
    // pass unnoticed.
    const TEmfPicture pic = parse(w.bytes());
    EXPECT_EQ(pic.skippedRecords(), 0);
    return pic.toImage(QSize(aSide, aSide));
}

QRgb at(const QImage &aImage, int x, int y) { return aImage.pixel(x, y); }
// QRgb values in 0xAARRGGBB form, as QImage::pixel returns them; kClear is a pixel nothing was
// drawn on.
constexpr QRgb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kClear = 0;

// A bitmap: an info header, its palette and its rows. aPixels run from the
// top row; entries are palette indices up to 8 bits per pixel, else 0xAARRGGBB
// (16 bits: 5-5-5).
QByteArray dibInfo(int aBpp, int aWidth, int aHeight, const std::vector<QRgb> &aPalette, bool aTopDown = false)
{
    // Bitmap info header: size 40, width, and height, which is made negative for a top-down
    // bitmap.
    QByteArray b = words({40, aWidth, aTopDown ? -aHeight : aHeight});
    // Planes and bit count are two 16-bit fields, so they are packed as one 16-bit point.
    b += points16({QPoint(1, aBpp)}); // planes, bit count
    // Compression 0, image size, two resolutions, the number of palette colours used, and
    // important colours.
    b += words({0, 0, 0, 0, qint64(aPalette.size()), 0});
    // The low three bytes of a QRgb, stored little-endian, give blue, green, red and a zero byte,
    // which is the palette entry layout.
    for (QRgb c : aPalette)
        b += words({qint64(c & 0xFFFFFF)});
    return b;
}

QByteArray dibBits(int aBpp, int aWidth, int aHeight, const std::vector<quint32> &aPixels, bool aTopDown = false)
{
    // Rows are padded to 4 bytes: 2 pixels at 24 bits is 48 bits, and (48 + 31) / 32 * 4 gives 8
    // bytes.
    const int stride = (aWidth * aBpp + 31) / 32 * 4;
    QByteArray bits(stride * aHeight, '\0');
    for (int y = 0; y < aHeight; ++y) {
        // A bottom-up bitmap stores the first given row last, so aPixels always run from the top
        // whatever the storage order.
        uchar *row = reinterpret_cast<uchar *>(bits.data()) + (aTopDown ? y : aHeight - 1 - y) * stride;
        for (int x = 0; x < aWidth; ++x) {
            const quint32 v = aPixels[std::size_t(y * aWidth + x)];
            switch (aBpp) {
            // At 1 bit the leftmost pixel takes the high bit of its byte; at 4 bits an even x
            // takes the high nibble.
            case 1: row[x / 8] |= uchar(v << (7 - x % 8)); break;
            case 4: row[x / 2] |= uchar(x % 2 ? v : v << 4); break;
            case 8: row[x] = uchar(v); break;
            case 16: qToLittleEndian<quint16>(quint16(v), row + 2 * x); break;
            // 0xRRGGBB is stored as blue, green, red, so 0x0000FF writes FF 00 00 and reads back
            // as blue.
            case 24: row[3 * x] = uchar(v), row[3 * x + 1] = uchar(v >> 8), row[3 * x + 2] = uchar(v >> 16); break;
            default: qToLittleEndian<quint32>(v, row + 4 * x); break;
            }
        }
    }
    return bits;
}

// A STRETCHDIBITS body drawing the bitmap into aDest.
QByteArray stretchDib(QRect aDest, const QByteArray &aInfo, const QByteArray &aBits, QRect aSrc)
{
    // STRETCHDIBITS fields in order: inclusive bounds, destination corner, source rectangle, info
    // offset and size, bits offset and size, usage 0, raster operation, and destination size. The
    // info starts at byte 80, which is the 8-byte record head plus 18 words; the bits follow it.
    return words({aDest.left(), aDest.top(), aDest.right(), aDest.bottom(), aDest.x(), aDest.y(), aSrc.x(), aSrc.y(),
                  aSrc.width(), aSrc.height(), 80, aInfo.size(), 80 + aInfo.size(), aBits.size(), 0, SRCCOPY,
                  aDest.width(), aDest.height()})
           + aInfo + aBits;
}

QByteArray font(int aIndex, int aHeight, const QString &aFace, int aCharset = 0)
{
    // Font body: object index, height, width, escapement, orientation and weight 400.
    QByteArray b = words({aIndex, aHeight, 0, 0, 0, 400});
    // Italic, underline and strike-out flags, the charset, then four zero bytes for the remaining
    // single-byte fields.
    b += QByteArray(1, 0) + QByteArray(1, 0) + QByteArray(1, 0) + QByteArray(1, char(aCharset)) + QByteArray(4, 0);
    // The face is 32 UTF-16 units, and at most 31 are copied, so it always ends in a zero unit.
    QByteArray face(64, '\0');
    for (int i = 0; i < aFace.size() && i < 31; ++i)
        qToLittleEndian<quint16>(aFace.at(i).unicode(), face.data() + 2 * i);
    return b + face;
}

// An EXTTEXTOUTW body at aRef; aDx gives the advances when not empty.
QByteArray textW(QPoint aRef, const QString &aText, quint32 aOptions = 0, QRect aBox = {},
                 const std::vector<int> &aDx = {})
{
    // The text is stored as UTF-16 little-endian and padded to 4 bytes so the advances that follow
    // stay word-aligned.
    QByteArray str(aText.size() * 2, '\0');
    for (int i = 0; i < aText.size(); ++i)
        qToLittleEndian<quint16>(aText.at(i).unicode(), str.data() + 2 * i);
    while (str.size() % 4)
        str.append('\0');
    // The string starts at byte 76: the 8-byte record head, 16 of bounds, 4 of graphics mode, 8 of
    // two scales, and 40 of text fields.
    const int offString = 76;
    // An offset of 0 means no advances are given, so the player spaces the characters itself.
    const int offDx = aDx.empty() ? 0 : offString + int(str.size());
    // The box's right and bottom get +1 because QRect's are inclusive; QRect(0, 80, 20, 20) is
    // written as 0, 80, 20, 100.
    QByteArray b = words({0, 0, 0, 0, 1}) + float32(1) + float32(1)
                   + words({aRef.x(), aRef.y(), aText.size(), offString, aOptions, aBox.left(), aBox.top(),
                            aBox.right() + 1, aBox.bottom() + 1, offDx})
                   + str;
    for (int d : aDx)
        b += words({d});
    return b;
}

// --- Drawing ---

TEST(EmfPlayer, ReadsHeaderAndDrawsFilledRectangleScaled)
{
    TEmfWriter w;
    // The 100-pixel picture is drawn at 200 x 200, so the rectangle from 10 to 90 covers roughly
    // 20 to 180. That puts pixels 22 and 178 inside, and 17 and 190 outside.
    fillWith(w, rgb(255, 0, 0)).rec(RECTANGLE, {10, 10, 90, 90});
    const QByteArray bytes = w.bytes();
    EXPECT_TRUE(TEmfPicture::looksLikeEmf(bytes));
    // The PNG signature and padding must not pass the format check, even though the data is long
    // enough to be a header.
    EXPECT_FALSE(TEmfPicture::looksLikeEmf(QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(64, 'x')));
    const TEmfPicture pic = parse(bytes);
    EXPECT_EQ(pic.size(), QSize(100, 100));
    // The frame's 25 mm at 4 pixels per millimetre give 100 x 100, while the bounds come from the
    // header's inclusive 0..99.
    EXPECT_EQ(pic.bounds(), QRect(QPoint(0, 0), QPoint(99, 99)));
    EXPECT_EQ(pic.skippedRecords(), 0);

    const QImage img = pic.toImage(QSize(200, 200));
    ASSERT_EQ(img.size(), QSize(200, 200));
    EXPECT_EQ(at(img, 100, 100), kRed);
    EXPECT_EQ(at(img, 22, 22), kRed);
    EXPECT_EQ(at(img, 178, 178), kRed);
    EXPECT_EQ(at(img, 17, 100), kClear);
    EXPECT_EQ(at(img, 190, 190), kClear);
    // A background colour fills the image first, so a pixel away from the rectangle becomes opaque
    // white.
    EXPECT_EQ(pic.toImage(QSize(50, 50), Qt::white).pixel(2, 2), 0xFFFFFFFF);
    // An empty size and a side over kMaxBitmapSide both give a null image instead of a bitmap.
    EXPECT_TRUE(pic.toImage(QSize(0, 10)).isNull());
    EXPECT_TRUE(pic.toImage(QSize(TEmfPicture::kMaxBitmapSide + 1, 1)).isNull());
}

TEST(EmfPlayer, MirrorsIntoNegativeTarget)
{
    TEmfWriter w;
    // The rectangle 0..50 fills the top-left quarter of the picture.
    fillWith(w, rgb(255, 0, 0)).rec(RECTANGLE, {0, 0, 50, 50}); // the top left quarter
    const TEmfPicture pic = parse(w.bytes());
    struct Case { QRectF target; QPoint red, clear; };
    // A negative width or height mirrors the picture within the target. With x 100 and width -100,
    // the top-left quarter shows at the top right, around (75, 25).
    for (const Case &c : {Case{QRectF(100, 0, -100, 100), {75, 25}, {25, 25}},
                          Case{QRectF(0, 100, 100, -100), {25, 75}, {25, 25}},
                          Case{QRectF(100, 100, -100, -100), {75, 75}, {25, 25}}}) {
        QImage img(100, 100, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        pic.draw(p, c.target);
        p.end();
        EXPECT_EQ(at(img, c.red.x(), c.red.y()), kRed) << c.target.width() << " " << c.target.height();
        EXPECT_EQ(at(img, c.clear.x(), c.clear.y()), kClear) << c.target.width() << " " << c.target.height();
    }
}

TEST(EmfPlayer, DrawsPolygon16AndBezier)
{
    TEmfWriter w;
    // Polygon bodies hold bounds, a point count, then the points. The blue triangle has a slanted
    // side from (90, 5) to (10, 45).
    w.rec(CREATEBRUSHINDIRECT, solidBrush(1, rgb(0, 0, 255)))
        .rec(SELECTOBJECT, {1})
        .rec(SELECTOBJECT, {NULL_PEN})
        .rec(POLYGON16, words({0, 0, 0, 0, 3}) + points16({{10, 5}, {90, 5}, {10, 45}}))
        .rec(CREATEPEN, pen(2, 6, rgb(255, 0, 0)))
        .rec(SELECTOBJECT, {2})
        .rec(POLYBEZIER16, words({0, 0, 0, 0, 4}) + points16({{10, 95}, {10, 55}, {90, 55}, {90, 95}}));
    const QImage img = render(w);
    EXPECT_EQ(at(img, 20, 15), kBlue);
    EXPECT_EQ(at(img, 80, 40), kClear); // beyond the triangle's slanted side
    // For the curve at t = 0.5, y is (95 + 3·55 + 3·55 + 95) / 8 = 65, which is where the red pen
    // must show at x 50.
    EXPECT_EQ(at(img, 50, 65), kRed);   // the curve's middle
    EXPECT_EQ(at(img, 50, 56), kClear); // the control points are not on the curve
    EXPECT_EQ(at(img, 50, 80), kClear); // a curve is not filled
}

TEST(EmfPlayer, FillsAndStrokesRecordedPaths)
{
    TEmfWriter w;
    // The first figure is left open from (10, 10) to (90, 10) to (90, 70). Filling closes it back
    // to (10, 10), and that closing line has y = 55 at x = 70 and y = 25 at x = 30. So (70, 30)
    // lies inside and (30, 50) outside. Lines drawn while a path is recorded must not be stroked
    // at once.
    w.rec(CREATEBRUSHINDIRECT, solidBrush(1, rgb(0, 255, 0)))
        .rec(SELECTOBJECT, {1})
        .rec(CREATEPEN, pen(2, 8, rgb(255, 0, 0)))
        .rec(SELECTOBJECT, {2})
        // An open figure: the fill closes it, the lines are not drawn while recorded.
        .rec(BEGINPATH)
        .rec(MOVETOEX, {10, 10})
        .rec(LINETO, {90, 10})
        .rec(POLYLINETO16, words({0, 0, 0, 0, 1}) + points16({{90, 70}}))
        .rec(ENDPATH)
        .rec(FILLPATH, {0, 0, 0, 0})
        // A second path, only stroked.
        .rec(BEGINPATH)
        .rec(MOVETOEX, {10, 90})
        .rec(LINETO, {90, 90})
        .rec(ENDPATH)
        .rec(STROKEPATH, {0, 0, 0, 0});
    const QImage img = render(w);
    EXPECT_EQ(at(img, 70, 30), kGreen);
    EXPECT_EQ(at(img, 30, 50), kClear); // on the far side of the closing line
    EXPECT_EQ(at(img, 50, 7), kClear);  // where the recorded line would have been stroked
    EXPECT_EQ(at(img, 50, 90), kRed);
    EXPECT_EQ(at(img, 50, 80), kClear); // the stroked path is not filled
}

TEST(EmfPlayer, ClipsToRectanglesPathsAndRegions)
{
    // Clip modes: 5 copies the path as the clip. EXCLUDECLIPRECT then removes its top 20 rows.
    // EXTSELECTCLIPRGN with no region data and mode 5 removes the clip. The final intersect limits
    // drawing to x 60..100, y 80..100.
    TEmfWriter w;
    fillWith(w, rgb(255, 0, 0));
    w.rec(BEGINPATH)
        .rec(RECTANGLE, {0, 0, 50, 100})
        .rec(ENDPATH)
        .rec(SELECTCLIPPATH, {5})              // copy: the left half
        .rec(EXCLUDECLIPRECT, {0, 0, 50, 20})  // less its top
        .rec(RECTANGLE, {0, 0, 100, 100})
        .rec(EXTSELECTCLIPRGN, {0, 5})         // no clip any more
        .rec(INTERSECTCLIPRECT, {60, 80, 100, 100})
        .rec(RECTANGLE, {0, 0, 100, 100});
    const QImage img = render(w);
    EXPECT_EQ(at(img, 25, 50), kRed);
    EXPECT_EQ(at(img, 25, 10), kClear);
    EXPECT_EQ(at(img, 75, 50), kClear);
    EXPECT_EQ(at(img, 80, 90), kRed);
}

// Map mode 8 is anisotropic, 7 isotropic and 2 tenths of a millimetre, each setting how logical
// units reach the 100-pixel picture.
TEST(EmfPlayer, MapsLogicalUnits)
{
    struct Case {
        const char *name;
        std::vector<std::pair<quint32, QByteArray>> setup;
        QRect rect;
        QPoint red, clear;
    };
    // Anisotropic with window 1000 and viewport 100 scales by 0.1, so 200..600 becomes 20..60.
    // Isotropic uses the smaller scale both ways, min(100/1000, 100/500) = 0.1, so a 1000 x 500
    // rectangle fills only the top half. At 4 pixels per mm a tenth-millimetre unit is 0.4 pixel,
    // so 100 units are 40 pixels; with y up from origin 100 that covers y 60..100. A viewport
    // extent of 1 scaled by 2/1 maps 0..25 to 0..50.
    const std::vector<Case> cases = {
        {"text, window origin", {{SETWINDOWORGEX, words({50, 0})}}, {50, 0, 50, 100}, {25, 50}, {75, 50}},
        {"anisotropic",
         {{SETMAPMODE, words({8})}, {SETWINDOWEXTEX, words({1000, 1000})}, {SETVIEWPORTEXTEX, words({100, 100})}},
         {200, 200, 600, 600}, {50, 50}, {10, 10}},
        {"anisotropic, y up",
         {{SETMAPMODE, words({8})}, {SETWINDOWEXTEX, words({1000, 1000})}, {SETVIEWPORTEXTEX, words({100, -100})},
          {SETVIEWPORTORGEX, words({50, 50})}},
         {100, 100, 300, 300}, {75, 25}, {75, 75}},
        {"isotropic keeps units square",
         {{SETMAPMODE, words({7})}, {SETWINDOWEXTEX, words({1000, 500})}, {SETVIEWPORTEXTEX, words({100, 100})}},
         {0, 0, 1000, 500}, {50, 25}, {50, 75}},
        {"isotropic keeps units square, the other way",
         {{SETMAPMODE, words({7})}, {SETWINDOWEXTEX, words({500, 1000})}, {SETVIEWPORTEXTEX, words({100, 100})}},
         {0, 0, 500, 1000}, {25, 50}, {75, 50}},
        {"0.1 mm, y up", {{SETMAPMODE, words({2})}, {SETVIEWPORTORGEX, words({0, 100})}}, {0, 0, 100, 100},
         {20, 80}, {20, 20}},
        {"viewport extent scaled",
         {{SETMAPMODE, words({8})}, {SETVIEWPORTEXTEX, words({1, 1})}, {SCALEVIEWPORTEXTEX, words({2, 1, 2, 1})}},
         {0, 0, 25, 25}, {40, 40}, {60, 60}},
    };
    for (const Case &c : cases) {
        TEmfWriter w;
        fillWith(w, rgb(255, 0, 0));
        for (const auto &[type, body] : c.setup)
            w.rec(type, body);
        // The case holds a position and size, while RECTANGLE takes both corners, so the far
        // corner is the position plus the size.
        w.rec(RECTANGLE, {c.rect.x(), c.rect.y(), c.rect.x() + c.rect.width(), c.rect.y() + c.rect.height()});
        const QImage img = render(w);
        EXPECT_EQ(at(img, c.red.x(), c.red.y()), kRed) << c.name;
        EXPECT_EQ(at(img, c.clear.x(), c.clear.y()), kClear) << c.name;
    }
}

TEST(EmfPlayer, AppliesWorldTransforms)
{
    // Six floats in the transform's order: m11, m12, m21, m22, dx, dy.
    const auto xform = [](float m11, float m12, float m21, float m22, float dx, float dy) {
        return float32(m11) + float32(m12) + float32(m21) + float32(m22) + float32(dx) + float32(dy);
    };
    TEmfWriter w;
    // Mode 2 applies the new scale before the existing move. So 0..20 becomes 0..40 and then
    // 50..90, giving red at (70, 20) and none at (30, 20) or (70, 60). Mode 1 resets to no
    // transform, whatever the matrix.
    fillWith(w, rgb(255, 0, 0))
        .rec(SETWORLDTRANSFORM, xform(1, 0, 0, 1, 50, 0))
        .rec(MODIFYWORLDTRANSFORM, xform(2, 0, 0, 2, 0, 0) + words({2})) // scaled, then moved
        .rec(RECTANGLE, {0, 0, 20, 20})
        .rec(MODIFYWORLDTRANSFORM, xform(0, 0, 0, 0, 0, 0) + words({1})) // back to none
        .rec(RECTANGLE, {0, 60, 10, 70})
        .rec(MODIFYWORLDTRANSFORM, xform(1, 0, 0, 1, 20, 0) + words({3}))
        .rec(MODIFYWORLDTRANSFORM, xform(0, 1, -1, 0, 0, 0) + words({3})) // moved, then turned a quarter
        .rec(RECTANGLE, {0, 0, 10, 10});
    const QImage img = render(w);
    EXPECT_EQ(at(img, 70, 20), kRed);
    EXPECT_EQ(at(img, 30, 20), kClear);
    EXPECT_EQ(at(img, 70, 60), kClear);
    EXPECT_EQ(at(img, 5, 65), kRed);
    // (20..30, 0..10) turned by a quarter about the origin: x -10..0, y 20..30, off the picture;
    // nothing of it may show at its unturned place.
    EXPECT_EQ(at(img, 25, 5), kClear);
    EXPECT_EQ(at(img, 15, 5), kClear); // turned first, then moved
}

TEST(EmfPlayer, SavesAndRestoresStates)
{
    TEmfWriter w;
    // A positive RESTOREDC number picks a saved state counting from the first, while a negative
    // one counts back from the last. The final RESTOREDC -1 finds nothing saved and is the single
    // skipped record.
    w.rec(CREATEBRUSHINDIRECT, solidBrush(1, rgb(255, 0, 0)))
        .rec(CREATEBRUSHINDIRECT, solidBrush(2, rgb(0, 0, 255)))
        .rec(SELECTOBJECT, {NULL_PEN})
        .rec(SELECTOBJECT, {1})
        .rec(SAVEDC) // 1: red
        .rec(SELECTOBJECT, {2})
        .rec(SAVEDC) // 2: blue
        .rec(INTERSECTCLIPRECT, {0, 0, 1, 1})
        .rec(SETWINDOWORGEX, {-30, 0})
        .rec(SELECTOBJECT, {1})
        .rec(RESTOREDC, {-1}) // blue, no clip, no origin
        .rec(RECTANGLE, {0, 0, 50, 100})
        .rec(SAVEDC)         // 2: blue again
        .rec(RESTOREDC, {1}) // the first: red
        .rec(RECTANGLE, {50, 0, 100, 100})
        .rec(RESTOREDC, {-1}); // nothing saved any more
    const TEmfPicture pic = parse(w.bytes());
    EXPECT_EQ(pic.skippedRecords(), 1);
    const QImage img = pic.toImage(QSize(100, 100));
    EXPECT_EQ(at(img, 25, 50), kBlue);
    EXPECT_EQ(at(img, 75, 50), kRed);
}

TEST(EmfPlayer, ArcsFollowTheDirection)
{
    // Pies between 3 o'clock and 12 o'clock in a circle filling the picture.
    struct Case { QPoint start, end; bool clockwise; QPoint red, clear; };
    // The circle fills the picture. Counter-clockwise from three to twelve o'clock the pie is the
    // top-right quarter, so (70, 30) is red. Clockwise it is the other three quarters, so (30, 70)
    // is red. Swapping start and end counter-clockwise gives the same pie as the clockwise case.
    const QPoint three(100, 50), twelve(50, 0);
    for (const Case &c : {Case{three, twelve, false, {70, 30}, {30, 70}}, Case{three, twelve, true, {30, 70}, {70, 30}},
                          Case{twelve, three, false, {30, 70}, {70, 30}}}) {
        TEmfWriter w;
        fillWith(w, rgb(255, 0, 0));
        if (c.clockwise)
            w.rec(SETARCDIRECTION, {2});
        w.rec(PIE, {0, 0, 100, 100, c.start.x(), c.start.y(), c.end.x(), c.end.y()});
        const QImage img = render(w);
        EXPECT_EQ(at(img, c.red.x(), c.red.y()), kRed) << c.start.x() << " " << c.clockwise;
        EXPECT_EQ(at(img, c.clear.x(), c.clear.y()), kClear) << c.start.x() << " " << c.clockwise;
    }
}

TEST(EmfPlayer, DecodesBitmaps)
{
    // 2 x 2 bitmaps: blue, white over red, green.
    const std::vector<QRgb> palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    const std::vector<quint32> indices = {2, 3, 0, 1};
    const std::vector<quint32> colours = {0x0000FF, 0xFFFFFF, 0xFF0000, 0x00FF00};
    // 5-5-5 values: blue in the low five bits (0x001F), green in the middle (0x03E0) and red in
    // the high (0x7C00).
    const std::vector<quint32> rgb555 = {0x001F, 0x7FFF, 0x7C00, 0x03E0};
    struct Case { const char *name; int bpp; std::vector<QRgb> palette; std::vector<quint32> pixels; bool topDown; };
    const std::vector<Case> cases = {
        {"1 bit", 1, {}, {}, false}, // filled in below: two colours only
        {"4 bits", 4, palette, indices, false},
        {"8 bits", 8, palette, indices, false},
        {"8 bits, top-down", 8, palette, indices, true},
        {"16 bits", 16, {}, rgb555, false},
        {"24 bits", 24, {}, colours, false},
        {"32 bits", 32, {}, colours, false},
    };
    for (const Case &c : cases) {
        const bool mono = c.bpp == 1;
        const std::vector<QRgb> pal = mono ? std::vector<QRgb>{0x0000FF, 0xFFFFFF} : c.palette;
        const std::vector<quint32> px = mono ? std::vector<quint32>{0, 1, 1, 0} : c.pixels;
        TEmfWriter w;
        w.rec(STRETCHDIBITS, stretchDib(QRect(0, 0, 100, 100), dibInfo(c.bpp, 2, 2, pal, c.topDown),
                                        dibBits(c.bpp, 2, 2, px, c.topDown), QRect(0, 0, 2, 2)));
        // The bitmap fills the whole picture, drawn at 200 pixels, so each source pixel covers a
        // 100-pixel block whose centre is probed.
        const QImage img = render(w, 200);
        const QRgb expected[4] = {kBlue, 0xFFFFFFFF, mono ? 0xFFFFFFFF : kRed, mono ? kBlue : kGreen};
        // Away from the middle, where the smooth scaling blends neighbours.
        EXPECT_EQ(at(img, 25, 25), expected[0]) << c.name;
        EXPECT_EQ(at(img, 175, 25), expected[1]) << c.name;
        EXPECT_EQ(at(img, 25, 175), expected[2]) << c.name;
        EXPECT_EQ(at(img, 175, 175), expected[3]) << c.name;
    }
}

TEST(EmfPlayer, DrawsPartOfABitmap)
{
    // Blue, white over red, green: the source of a bottom-up bitmap is taken
    // from its lower-left corner, so (1, 0) is the green pixel.
    const std::vector<quint32> colours = {0x0000FF, 0xFFFFFF, 0xFF0000, 0x00FF00};
    for (const bool topDown : {false, true}) {
        TEmfWriter w;
        // Only the source pixel (1, 0) is drawn, stretched into the left half. Bottom-up, y 0 is
        // the bottom row, so it is green; top-down it is the top row's white. The right half stays
        // clear.
        w.rec(STRETCHDIBITS, stretchDib(QRect(0, 0, 50, 100), dibInfo(24, 2, 2, {}, topDown),
                                        dibBits(24, 2, 2, colours, topDown), QRect(1, 0, 1, 1)));
        const QImage img = render(w);
        EXPECT_EQ(at(img, 25, 50), topDown ? 0xFFFFFFFF : kGreen) << topDown;
        EXPECT_EQ(at(img, 75, 50), kClear) << topDown;
    }
}

// Counts pixels with any alpha and reports the leftmost and rightmost inked columns; with nothing
// inked, first stays at the width and last at -1.
int inkedColumns(const QImage &aImage, int *aFirst, int *aLast)
{
    *aFirst = aImage.width();
    *aLast = -1;
    int inked = 0;
    for (int y = 0; y < aImage.height(); ++y)
        for (int x = 0; x < aImage.width(); ++x)
            if (qAlpha(aImage.pixel(x, y)) > 0) {
                ++inked;
                *aFirst = std::min(*aFirst, x);
                *aLast = std::max(*aLast, x);
            }
    return inked;
}

TEST(EmfPlayer, DrawsTextAtItsReferencePoint)
{
    struct Case { quint32 align; int minX, maxX; };
    // Align 24 puts the reference on the baseline, 2 adds right alignment and 6 centre alignment.
    // So the inked columns must lie right of, left of, or around the reference x of 50.
    for (const Case &c : {Case{24, 30, 100}, Case{24 | 2, 0, 70}, Case{24 | 6, 35, 65}}) { // left, right, centre
        TEmfWriter w;
        // A negative font height asks for a character height of 20, not a cell height.
        w.rec(EXTCREATEFONTINDIRECTW, font(1, -20, QStringLiteral("DejaVu Sans")))
            .rec(SELECTOBJECT, {1})
            .rec(SETBKMODE, {1})
            .rec(SETTEXTCOLOR, {rgb(0, 0, 0)})
            .rec(SETTEXTALIGN, {c.align})
            .rec(EXTTEXTOUTW, textW({50, 60}, QStringLiteral("ab")));
        const QImage img = render(w);
        int first, last;
        EXPECT_GT(inkedColumns(img, &first, &last), 20) << c.align;
        EXPECT_GE(first, c.minX) << c.align;
        EXPECT_LE(last, c.maxX) << c.align;
    }
    // Given advances spread the characters; an opaque box is filled in the
    // background colour even without text.
    TEmfWriter w;
    // Advances of 80 then 10 put the second "i" 80 pixels right of the first. Option 0x2 fills the
    // box in the background colour even though the text is empty.
    w.rec(EXTCREATEFONTINDIRECTW, font(1, -20, QStringLiteral("DejaVu Sans")))
        .rec(SELECTOBJECT, {1})
        .rec(SETBKMODE, {1})
        .rec(SETTEXTALIGN, {24})
        .rec(EXTTEXTOUTW, textW({5, 40}, QStringLiteral("ii"), 0, {}, {80, 10}))
        .rec(SETBKCOLOR, {rgb(0, 255, 0)})
        .rec(EXTTEXTOUTW, textW({0, 0}, QString(), 0x2, QRect(0, 80, 20, 20)));
    const QImage img = render(w);
    int first, last;
    // Only the top 60 rows are measured, so the green box at y 80..100 does not count as ink.
    inkedColumns(img.copy(0, 0, 100, 60), &first, &last);
    EXPECT_LT(first, 15);
    EXPECT_GT(last, 80);
    EXPECT_EQ(at(img, 10, 90), kGreen);
}

TEST(EmfPlayer, PlaysEveryKnownRecordKind)
{
    const QByteArray dibInfo24 = dibInfo(24, 2, 2, {});
    const QByteArray dib24 = dibBits(24, 2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
    const QByteArray pattern = dibInfo(1, 8, 8, {0x000000, 0xFFFFFF});
    const QByteArray patternBits = dibBits(1, 8, 8, std::vector<quint32>(64, 1));
    // BITBLT/STRETCHBLT-style body: bounds, dest, rop (or blend), src, source transform, colour, usage, bitmap.
    const auto blt = [&](qint64 aRop, bool aStretch) {
        // The fixed part of a BITBLT body ends at byte 100: 8 of record head, 11 words, a 24-byte
        // source transform, and 6 words. STRETCHBLT adds the source size, moving the bitmap to
        // 108.
        const int off = aStretch ? 108 : 100;
        QByteArray b = words({0, 0, 0, 0, 60, 60, 20, 20, aRop, 0, 0}) + float32(1) + float32(0) + float32(0)
                       + float32(1) + float32(0) + float32(0)
                       + words({0, 0, off, dibInfo24.size(), off + dibInfo24.size(), dib24.size()});
        if (aStretch)
            b += words({2, 2});
        return b + dibInfo24 + dib24;
    };
    // Region data: a 32-byte header with type 1, one rectangle, 16 bytes of rectangles and bounds
    // (0, 0, 10, 10), followed by that one rectangle.
    const QByteArray region = words({32, 1, 1, 16, 0, 0, 10, 10, 0, 0, 10, 10});
    // The same text layout as textW, but with one-byte characters: a count of 2 and two bytes at
    // offset 76, padded to 4.
    QByteArray textA = words({0, 0, 0, 0, 1}) + float32(1) + float32(1)
                       + words({10, 90, 2, 76, 0, 0, 0, 0, 0, 0}) + QByteArray("\x82\xA0\0\0", 4); // "あ" in CP932

    TEmfWriter w;
    w.rec(SETMAPMODE, {8})
        .rec(SETWINDOWEXTEX, {100, 100})
        .rec(SETVIEWPORTEXTEX, {100, 100})
        .rec(SETWINDOWORGEX, {0, 0})
        .rec(SETVIEWPORTORGEX, {0, 0})
        .rec(GDICOMMENT, {4, 0x12345678})
        .rec(CREATEPEN, pen(1, 2, rgb(0, 0, 0)))
        .rec(EXTCREATEPEN, words({2, 0, 0, 0, 0, 0x10000 | 7 | 0x200 | 0x1000, 3, 0, rgb(0, 0, 255), 0, 2, 4, 2}))
        .rec(CREATEBRUSHINDIRECT, solidBrush(3, rgb(255, 255, 0)))
        .rec(CREATEBRUSHINDIRECT, words({4, 2, rgb(0, 128, 0), 3})) // hatched
        .rec(CREATEDIBPATTERNBRUSHPT, words({5, 0, 32, pattern.size(), 32 + pattern.size(), patternBits.size()})
                                          + pattern + patternBits)
        .rec(EXTCREATEFONTINDIRECTW, font(6, 12, QStringLiteral("DejaVu Sans"), 128))
        .rec(SELECTOBJECT, {1})
        .rec(SELECTOBJECT, {3})
        .rec(SELECTOBJECT, {6})
        .rec(SETBKMODE, {2})
        .rec(SETBKCOLOR, {rgb(255, 255, 255)})
        .rec(SETTEXTCOLOR, {rgb(0, 0, 0)})
        .rec(SETTEXTALIGN, {0})
        .rec(SETPOLYFILLMODE, {2})
        .rec(MOVETOEX, {5, 5})
        .rec(LINETO, {20, 5})
        .rec(POLYLINE, words({0, 0, 0, 0, 2, 5, 10, 20, 10}))
        .rec(POLYLINE16, words({0, 0, 0, 0, 2}) + points16({{5, 12}, {20, 12}}))
        .rec(POLYGON, words({0, 0, 0, 0, 3, 30, 5, 40, 5, 30, 15}))
        .rec(POLYPOLYGON16, words({0, 0, 0, 0, 2, 6, 3, 3})
                                + points16({{45, 5}, {55, 5}, {45, 15}, {60, 5}, {70, 5}, {60, 15}}))
        .rec(POLYPOLYLINE, words({0, 0, 0, 0, 1, 2, 2, 75, 5, 95, 5}))
        .rec(POLYPOLYLINE16, words({0, 0, 0, 0, 1, 2, 2}) + points16({{75, 8}, {95, 8}}))
        .rec(POLYBEZIER, words({0, 0, 0, 0, 4, 5, 20, 10, 15, 15, 25, 20, 20}))
        .rec(POLYBEZIERTO, words({0, 0, 0, 0, 3, 25, 15, 30, 25, 35, 20}))
        .rec(POLYBEZIERTO16, words({0, 0, 0, 0, 3}) + points16({{40, 15}, {45, 25}, {50, 20}}))
        .rec(POLYLINETO, words({0, 0, 0, 0, 1, 55, 20}))
        .rec(POLYDRAW16, words({0, 0, 0, 0, 5}) + points16({{60, 20}, {60, 25}, {65, 30}, {70, 20}, {75, 25}})
                             + QByteArray("\x06\x02\x04\x04\x05", 5))
        .rec(SELECTOBJECT, {2})
        .rec(SELECTOBJECT, {4})
        .rec(RECTANGLE, {5, 30, 15, 40})
        .rec(ROUNDRECT, {20, 30, 30, 40, 4, 4})
        .rec(ELLIPSE, {35, 30, 45, 40})
        .rec(ARC, {50, 30, 60, 40, 60, 35, 55, 30})
        .rec(ARCTO, {65, 30, 75, 40, 75, 35, 70, 30})
        .rec(CHORD, {80, 30, 90, 40, 90, 35, 85, 30})
        .rec(SELECTOBJECT, {5})
        .rec(PIE, {5, 45, 15, 55, 15, 50, 10, 45})
        .rec(ANGLEARC, words({25, 50, 5}) + float32(0) + float32(270))
        .rec(SETPIXELV, {30, 50, rgb(255, 0, 0)})
        .rec(SAVEDC)
        .rec(BEGINPATH)
        .rec(MOVETOEX, {35, 45})
        .rec(LINETO, {45, 45})
        .rec(ELLIPSE, {35, 45, 45, 55})
        .rec(CLOSEFIGURE)
        .rec(ENDPATH)
        .rec(STROKEANDFILLPATH, {0, 0, 0, 0})
        .rec(BEGINPATH)
        .rec(RECTANGLE, {50, 45, 60, 55})
        .rec(ENDPATH)
        .rec(SELECTCLIPPATH, {1})
        .rec(INTERSECTCLIPRECT, {50, 45, 58, 55})
        .rec(EXCLUDECLIPRECT, {50, 45, 52, 47})
        .rec(EXTSELECTCLIPRGN, words({region.size(), 1}) + region)
        .rec(SETWORLDTRANSFORM, float32(1) + float32(0) + float32(0) + float32(1) + float32(1) + float32(0))
        .rec(MODIFYWORLDTRANSFORM, float32(1) + float32(0) + float32(0) + float32(1) + float32(0) + float32(1)
                                       + words({2}))
        .rec(RECTANGLE, {50, 45, 60, 55})
        .rec(RESTOREDC, {-1})
        .rec(FILLRGN, words({0, 0, 10, 10, region.size(), 3}) + region)
        .rec(PAINTRGN, words({0, 0, 10, 10, region.size()}) + region)
        .rec(BITBLT, words({0, 0, 0, 0, 65, 45, 5, 5, PATCOPY, 0, 0}) + QByteArray(24, '\0')
                         + words({0, 0, 0, 0, 0, 0, 0}))
        .rec(BITBLT, blt(SRCCOPY, false))
        .rec(STRETCHBLT, blt(SRCCOPY, true))
        .rec(ALPHABLEND, blt(0x00800000, true))
        .rec(TRANSPARENTBLT, blt(rgb(255, 255, 255), true))
        .rec(STRETCHDIBITS, stretchDib(QRect(80, 60, 10, 10), dibInfo24, dib24, QRect(0, 0, 2, 2)))
        .rec(GRADIENTFILL, words({0, 0, 0, 0, 2, 1, 0, 5, 80, 0xFF00, 0, 85, 95, 0, 0xFF00, 0, 1}))
        .rec(EXTTEXTOUTW, textW({5, 85}, QStringLiteral("Ab"), 0x4, QRect(0, 80, 40, 20), {8, 8}))
        .rec(EXTTEXTOUTA, textA)
        .rec(DELETEOBJECT, {2})
        .rec(DELETEOBJECT, {WHITE_BRUSH})
        .rec(SELECTOBJECT, {BLACK_BRUSH})
        .rec(SELECTOBJECT, {BLACK_PEN})
        .rec(SELECTOBJECT, {NULL_BRUSH});
    const TEmfPicture pic = parse(w.bytes());
    // Every record kind the player knows must be played, not skipped. Then over 1000 pixels must
    // differ from the white background, and the pixel set by SETPIXELV must still be red.
    EXPECT_EQ(pic.skippedRecords(), 0);
    const QImage img = pic.toImage(QSize(100, 100), Qt::white);
    int drawn = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            drawn += img.pixel(x, y) != 0xFFFFFFFF;
    EXPECT_GT(drawn, 1000);
    EXPECT_EQ(at(img, 30, 50), kRed); // the pixel set
}

// --- Damaged and hostile input ---

TEST(EmfPlayer, RefusesWhatIsNoPicture)
{
    // Each variant is refused outright. badSignature changes a byte of the signature at offset 40.
    // The header size at offset 4 becomes 4096, past the data, or 44, shorter than a header. The
    // empty and the 60-byte inputs are too short.
    const QByteArray good = TEmfWriter().bytes();
    QByteArray badSignature = good;
    badSignature[40] = 'X';
    QByteArray headerTooLong = good;
    qToLittleEndian<quint32>(4096, headerTooLong.data() + 4);
    QByteArray headerTooShort = good;
    qToLittleEndian<quint32>(44, headerTooShort.data() + 4);
    for (const QByteArray &bytes : {QByteArray(), good.left(60), badSignature, headerTooLong, headerTooShort}) {
        EXPECT_FALSE(TEmfPicture::fromBytes(bytes).has_value()) << bytes.size();
    }
}

TEST(EmfPlayer, LeavesOutDamagedRecords)
{
    // The width of 100000 and the 8192 x 8193 pixels at 32 bits must both exceed the player's
    // bitmap limits.
    const QByteArray hugeDib = dibInfo(24, 100000, 2, {});
    const QByteArray tooManyPixels = dibInfo(32, 8192, 8193, {});
    const QByteArray info = dibInfo(24, 2, 2, {});
    const QByteArray bits = dibBits(24, 2, 2, {0, 0, 0, 0});
    QByteArray bitsOutside = stretchDib(QRect(0, 0, 10, 10), info, bits, QRect(0, 0, 2, 2));
    // Byte offsets in the STRETCHDIBITS body: 48 is the bits offset, 52 the bits size, and 72 the
    // start of the info header, where its own size field lies.
    qToLittleEndian<quint32>(0xFFFFFFF0, bitsOutside.data() + 48); // offBits
    QByteArray bitsShort = stretchDib(QRect(0, 0, 10, 10), info, bits, QRect(0, 0, 2, 2));
    // Two rows of 8 bytes need 16, so a size of 8 cannot hold the bitmap.
    qToLittleEndian<quint32>(8, bitsShort.data() + 52); // cbBits: less than two rows
    QByteArray headerOverBlock = stretchDib(QRect(0, 0, 10, 10), info, bits, QRect(0, 0, 2, 2));
    qToLittleEndian<quint32>(500, headerOverBlock.data() + 72); // biSize past cbBmi
    const QByteArray nan = float32(std::numeric_limits<float>::quiet_NaN());
    const QByteArray inf = float32(std::numeric_limits<float>::infinity());
    const QByteArray one = float32(1), zero = float32(0);

    struct Case {
        const char *name;
        std::function<void(TEmfWriter &)> build;
        int skipped;
        // eof false omits the end record for the cases where the damaged bytes are the last thing
        // written.
        bool eof = true;
    };
    const std::vector<Case> cases = {
        {"record size 0", [](TEmfWriter &w) { w.raw(words({43, 0, 1, 1, 5, 5})); }, 1, false},
        {"record size not a multiple of 4", [](TEmfWriter &w) { w.raw(words({43, 26, 1, 1, 5, 5, 0})); }, 1},
        {"record past the end", [](TEmfWriter &w) { w.raw(words({43, 0x7FFFFFF0, 1, 1, 5, 5})); }, 1},
        {"part of a record at the end", [](TEmfWriter &w) { w.raw(words({43})); }, 1, false},
        {"records after the end record", [](TEmfWriter &w) { w.raw(words({14, 20, 0, 16, 20, 43, 0})); }, 0},
        {"point counts beyond the record",
         [](TEmfWriter &w) {
             // The point counts far exceed what the record holds, and 0x40000001 points of 4 bytes
             // overflow 32 bits when multiplied.
             w.rec(POLYGON16, words({0, 0, 0, 0, 0x40000001}) + points16({{1, 1}, {2, 2}}))
                 .rec(POLYLINE, words({0, 0, 0, 0, 0xFFFFFFFF, 1, 1}))
                 .rec(POLYBEZIERTO16, words({0, 0, 0, 0, 0x80000000}));
         },
         3},
        {"curves not in threes",
         [](TEmfWriter &w) {
             // Bezier points must be one start plus threes. Three points are not, and two POLYDRAW
             // points both marked as curve points are not a whole curve.
             w.rec(POLYBEZIER16, words({0, 0, 0, 0, 3}) + points16({{1, 1}, {2, 2}, {3, 3}}))
                 .rec(POLYDRAW16, words({0, 0, 0, 0, 2}) + points16({{1, 1}, {2, 2}}) + QByteArray("\x04\x04", 2));
         },
         2},
        {"polygon counts that do not add up",
         [](TEmfWriter &w) {
             // The per-figure counts do not sum to the points given, including counts near 2^32
             // that wrap when added.
             w.rec(POLYPOLYGON16, words({0, 0, 0, 0, 2, 1, 3, 0xFFFFFFFE}) + points16({{1, 1}}))
                 .rec(POLYPOLYGON, words({0, 0, 0, 0, 0x40000000, 0}))
                 .rec(POLYPOLYLINE16, words({0, 0, 0, 0, 1, 0x10000, 0x10000}));
         },
         3},
        {"bitmaps too large or outside the record",
         [&](TEmfWriter &w) {
             w.rec(STRETCHDIBITS, stretchDib(QRect(0, 0, 10, 10), hugeDib, bits, QRect(0, 0, 2, 2)))
                 .rec(STRETCHDIBITS, stretchDib(QRect(0, 0, 10, 10), tooManyPixels, bits, QRect(0, 0, 2, 2)))
                 .rec(STRETCHDIBITS, bitsOutside)
                 .rec(STRETCHDIBITS, bitsShort)
                 .rec(STRETCHDIBITS, headerOverBlock)
                 .rec(STRETCHDIBITS, words({0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 80, 40, 120, 16, 0, SRCCOPY, 10}));
         },
         6},
        {"object indices",
         [](TEmfWriter &w) {
             // Eight records are skipped: the out-of-range index, pen index 0x10000, pen index 0,
             // selecting and deleting 3 after it was deleted, two unknown stock objects, and a
             // region fill with brush 77, which was never created. Creating pen 3 and deleting it
             // once are kept.
             w.rec(SELECTOBJECT, {0x7FFFFFF0})
                 .rec(CREATEPEN, pen(0x10000, 1, 0))
                 .rec(CREATEPEN, pen(0, 1, 0))
                 .rec(CREATEPEN, pen(3, 1, 0))
                 .rec(DELETEOBJECT, {3})
                 .rec(SELECTOBJECT, {3})
                 .rec(DELETEOBJECT, {3})
                 .rec(SELECTOBJECT, {kStock + 9})
                 .rec(SELECTOBJECT, {kStock + 0x7FFF})
                 .rec(FILLRGN, words({0, 0, 0, 0, 32, 77, 32, 1, 0, 16, 0, 0, 1, 1}));
         },
         8},
        {"restoring what was never saved",
         [](TEmfWriter &w) { w.rec(SAVEDC).rec(RESTOREDC, {-2}).rec(RESTOREDC, {2}).rec(RESTOREDC, {0}).rec(RESTOREDC, {-1}); },
         3},
        {"saving too deep",
         [](TEmfWriter &w) {
             // 1024 saved states are kept, so the last 76 of 1100 saves are skipped.
             for (int i = 0; i < 1100; ++i)
                 w.rec(SAVEDC);
         },
         1100 - 1024},
        {"unusable transforms",
         [&](TEmfWriter &w) {
             // Five are skipped: NaN, infinity, a singular matrix, MODIFY mode 9 and the scale of
             // 1e20. The expected 5 + 18 means two multiplications by 1e6 (reaching 1e12) are kept
             // and the other 18 refused.
             w.rec(SETWORLDTRANSFORM, nan + zero + zero + one + zero + zero)
                 .rec(SETWORLDTRANSFORM, one + zero + zero + one + inf + zero)
                 .rec(SETWORLDTRANSFORM, one + one + one + one + zero + zero) // singular
                 .rec(MODIFYWORLDTRANSFORM, one + zero + zero + one + zero + zero + words({9}))
                 .rec(SETWORLDTRANSFORM, float32(1e20f) + zero + zero + one + zero + zero);
             for (int i = 0; i < 20; ++i) // growing past any sane scale
                 w.rec(MODIFYWORLDTRANSFORM, float32(1e6f) + zero + zero + float32(1e6f) + zero + zero + words({2}));
         },
         5 + 18},
        {"zero extents and scales",
         [](TEmfWriter &w) {
             // A zero window width, a zero viewport height, a zero x denominator in the viewport
             // scale and map mode 99 are the four skipped; the rectangle itself is still drawn.
             w.rec(SETMAPMODE, {8})
                 .rec(SETWINDOWEXTEX, {0, 5})
                 .rec(SETVIEWPORTEXTEX, {5, 0})
                 .rec(SCALEVIEWPORTEXTEX, {1, 0, 1, 1})
                 .rec(SETMAPMODE, {99})
                 .rec(RECTANGLE, {0, 0, 10, 10});
         },
         4},
        {"text outside its record",
         [](TEmfWriter &w) {
             QByteArray far = textW({0, 0}, QStringLiteral("ab"));
             // In the body, offset 40 is the string offset and 36 the character count; the third
             // record stops after five words.
             qToLittleEndian<quint32>(0xFFFFFFF0, far.data() + 40); // offString
             QByteArray many = textW({0, 0}, QStringLiteral("ab"));
             qToLittleEndian<quint32>(0x7FFFFFFF, many.data() + 36); // chars
             w.rec(EXTTEXTOUTW, far).rec(EXTTEXTOUTW, many).rec(EXTTEXTOUTW, words({0, 0, 0, 0, 1}));
         },
         3},
        {"paths out of order",
         [](TEmfWriter &w) {
             // None of these follows a BEGINPATH, so all four have no path to act on and are
             // skipped.
             w.rec(FILLPATH, {0, 0, 0, 0}).rec(ENDPATH).rec(CLOSEFIGURE).rec(SELECTCLIPPATH, {5});
         },
         4},
        {"regions and gradients with counts beyond the record",
         [](TEmfWriter &w) {
             // A rectangle count of 0x10000000 in 32 bytes of data, empty region data with mode 1,
             // a gradient naming vertex 7 when only one is given, and a vertex count of 0x10000000
             // are all skipped.
             w.rec(EXTSELECTCLIPRGN, words({32, 1, 32, 1, 0x10000000, 16, 0, 0, 1, 1}))
                 .rec(EXTSELECTCLIPRGN, words({0, 1}))
                 .rec(GRADIENTFILL, words({0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 7, 0}))
                 .rec(GRADIENTFILL, words({0, 0, 0, 0, 0x10000000, 1, 0}));
         },
         4},
        {"a dotted line far longer than its dots",
         [](TEmfWriter &w) {
             // Style 2 is a dotted pen one pixel wide. With a viewport of a million per unit the
             // line spans far more dots than the picture shows, yet it is played with no record
             // skipped and rendering must still return an image.
             w.rec(CREATEPEN, {2, 2, 0, 0, 0}).rec(SELECTOBJECT, {2}); // dotted, one pixel wide
             w.rec(SETMAPMODE, {8}).rec(SETVIEWPORTEXTEX, {1000000, 1000000});
             w.rec(MOVETOEX, {-2000000000, 5}).rec(LINETO, {2000000000, 5});
         },
         0},
        {"unknown and unsupported records",
         [](TEmfWriter &w) { w.rec(0x7FFF, {1, 2}).rec(MASKBLT, {0}).rec(GDICOMMENT, {0}); }, 2},
    };
    for (const Case &c : cases) {
        TEmfWriter w;
        fillWith(w, rgb(255, 0, 0));
        c.build(w);
        // Each picture must still parse, the count of skipped records must match, and a small
        // rendering must succeed after the damaged records.
        const std::optional<TEmfPicture> pic = TEmfPicture::fromBytes(w.bytes(c.eof));
        ASSERT_TRUE(pic.has_value()) << c.name;
        EXPECT_EQ(pic->skippedRecords(), c.skipped) << c.name;
        EXPECT_FALSE(pic->toImage(QSize(32, 32)).isNull()) << c.name;
    }
}

TEST(EmfPlayer, HeaderExtremesStayBounded)
{
    TEmfWriter w;
    // A frame from INT_MIN to INT_MAX must still give a width no larger than kMaxPictureSide and a
    // height of at least 1, and rendering must work.
    w.frame(QRect(QPoint(std::numeric_limits<int>::min(), 0), QPoint(std::numeric_limits<int>::max(), 10)));
    fillWith(w, rgb(255, 0, 0)).rec(RECTANGLE, {0, 0, 10, 10});
    const TEmfPicture wide = parse(w.bytes());
    EXPECT_LE(wide.size().width(), TEmfPicture::kMaxPictureSide);
    EXPECT_GE(wide.size().height(), 1);
    EXPECT_FALSE(wide.toImage(QSize(16, 16)).isNull());

    // No usable frame: the bounds give the size.
    TEmfWriter flat;
    // A frame with no area is not used, so the size comes from the inclusive bounds 0..99, giving
    // 100 x 100.
    flat.frame(QRect(QPoint(0, 0), QPoint(0, 0)));
    EXPECT_EQ(parse(flat.bytes()).size(), QSize(100, 100));
}

} // namespace
