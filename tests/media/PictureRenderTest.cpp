/*
 * Tests the picture geometry and rendering helpers. PictureGeometry turns an eight-point outline
 * into a TPictureInfo of size, angle, flags and bounding box, and RenderPicture draws a
 * TPictureSource into that frame with supersampling, mirroring and turning. MirrorImage, TurnImage
 * and ReduceImage are the pixel steps, checked on tiny hand-made images. IsMove decides whether a
 * cached rendering only needs moving, and MaskedStretchDraw paints a source straight onto a
 * painter. The local helpers build exact outlines, sources that fill red and blue halves, and
 * pixel grids, so results can be compared pixel for pixel.
 */
#include "media/PictureRender.h"

#include "platform/GeomFunc.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace mirtas {
namespace {

constexpr double kPi = std::numbers::pi;
// ARGB values with full alpha, the form QImage::pixel returns, so they compare directly with
// rendered pixels.
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;

// The eight-point outline of a w x h frame centred on c, turned clockwise by
// aAngle.
std::vector<TRealPoint> frame(TRealPoint c, double w, double h, double aAngle)
{
    // The four corners, then the left and right side midpoints, then the top and bottom midpoints,
    // all relative to the centre. With aAngle 0 the points are only translated, so no rotation
    // rounding enters.
    std::vector<TRealPoint> pts = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2},
                                   {-w / 2, 0},      {w / 2, 0},      {0, -h / 2},    {0, h / 2}};
    for (auto &p : pts)
        p = aAngle == 0 ? TRealPoint{c.rx + p.rx, c.ry + p.ry}
                        : RotateAbout(TRealPoint{c.rx + p.rx, c.ry + p.ry}, c, aAngle);
    return pts;
}

// The same frame upside down (every point mirrored through the centre, exactly).
std::vector<TRealPoint> upsideDown(TRealPoint c, double w, double h)
{
    // Mirroring through the centre with p to 2c minus p equals a half turn without floating
    // rounding; with c = (100,100), the corner (84,90) becomes (116,110).
    auto pts = frame(c, w, h, 0);
    for (auto &p : pts)
        p = {2 * c.rx - p.rx, 2 * c.ry - p.ry};
    return pts;
}

// A picture whose left half is red and right half blue.
TPictureSource halves(QSize aSize, bool aMetafile, QRectF *aLastTarget = nullptr)
{
    // The lambda captures the pointer so a test can read back the target rect it was drawn into.
    // The half width comes from the target rect, so the split follows any scaling.
    return {aSize, aMetafile, [aLastTarget](QPainter &p, const QRectF &r) {
                if (aLastTarget)
                    *aLastTarget = r;
                const double half = r.width() / 2;
                p.fillRect(QRectF(r.left(), r.top(), half, r.height()), Qt::red);
                p.fillRect(QRectF(r.left() + half, r.top(), half, r.height()), Qt::blue);
            }};
}

TPictureSource solid(QSize aSize, QColor aColour = Qt::red)
{
    return {aSize, false, [aColour](QPainter &p, const QRectF &r) { p.fillRect(r, aColour); }};
}

// Empty is set to false because the render tests need a non-empty frame. Rect and Transparency
// keep their defaults.
TPictureInfo info(int w, int h, double aAngle = 0, bool aReverse = false, bool aUpside = false)
{
    TPictureInfo i;
    i.Width = w;
    i.Height = h;
    i.Angle = aAngle;
    i.Reverse = aReverse;
    i.TurnUpside = aUpside;
    i.Empty = false;
    return i;
}

// The list is consumed row by row, left to right, so it must hold w*h values.
QImage pixels(int w, int h, std::initializer_list<QRgb> aPixels)
{
    QImage img(w, h, QImage::Format_RGB32);
    auto it = aPixels.begin();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, *it++);
    return img;
}

TEST(PictureGeometry, SizesAnglesAndFlags)
{
    const TRealPoint c{100, 100};
    const double twoPi = 2 * kPi;
    struct Case {
        const char *name;
        std::vector<TRealPoint> outline;
        bool reverse, upside;
        int width, height;
        double angle;
    } cases[] = {
        {"upright", frame(c, 32, 20, 0), false, false, 32, 20, 0},
        {"halves away from zero", frame(c, 10.5, 20.5, 0), false, false, 11, 21, 0},
        {"quarter turn", frame(c, 32, 20, kPi / 2), false, false, 32, 20, kPi / 2},
        {"turned anticlockwise", frame(c, 32, 20, -0.5), false, false, 32, 20, -0.5},
        {"near zero snapped", frame(c, 32, 20, 0.005), false, false, 32, 20, 0},
        {"near zero below snapped", frame(c, 32, 20, -0.009), false, false, 32, 20, 0},
        {"just past the tolerance", frame(c, 32, 20, 0.02), false, false, 32, 20, 0.02},
        {"reversed adds two pi", frame(c, 32, 20, 0.5), true, false, 32, 20, 0.5 + twoPi},
        {"reversed near zero snapped first", frame(c, 32, 20, 0.005), true, false, 32, 20, 0},
        {"upside down frame", upsideDown(c, 32, 20), false, true, 32, 20, 0},
        {"turned upside subtracts pi", frame(c, 32, 20, 2.5), false, true, 32, 20, 2.5 - kPi},
        {"both flags near two pi snapped", frame(c, 32, 20, kPi - 0.005), true, true, 32, 20, 0},
        {"both flags", frame(c, 32, 20, 2.0), true, true, 32, 20, 2.0 + kPi},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // The transparency of 7 must pass through unchanged, and Rect must equal the outline's
        // bounding rect.
        const TPictureInfo i = PictureGeometry(k.outline, k.reverse, k.upside, 7);
        EXPECT_EQ(i.Width, k.width);
        EXPECT_EQ(i.Height, k.height);
        EXPECT_NEAR(i.Angle, k.angle, 1e-9);
        EXPECT_EQ(i.Reverse, k.reverse);
        EXPECT_EQ(i.TurnUpside, k.upside);
        EXPECT_EQ(i.Transparency, 7);
        EXPECT_EQ(i.Rect, BoundingRect(k.outline));
        EXPECT_FALSE(i.Empty);
    }

    // A 32 x 20 frame at (100,100) spans 84 to 116 across and 90 to 110 down. A quarter turn swaps
    // the box to 90..110 by 84..116, while Width and Height stay 32 and 20.
    EXPECT_EQ(PictureGeometry(frame(c, 32, 20, 0), false, false, 0).Rect, QRect(QPoint(84, 90), QPoint(116, 110)));
    EXPECT_EQ(PictureGeometry(frame(c, 32, 20, kPi / 2), false, false, 0).Rect,
              QRect(QPoint(90, 84), QPoint(110, 116)));
    EXPECT_EQ(PictureGeometry({{0, 0}, {1, 1}}, false, false, 0).Width, 0);
}

TEST(PictureHelpers, MirrorReversesColumnsAndRows)
{
    const QImage img = pixels(3, 2, {1, 2, 3, 4, 5, 6});
    // The first flag reverses the columns and the second reverses the rows; with both set the grid
    // is read backwards.
    EXPECT_EQ(MirrorImage(img, true, false), pixels(3, 2, {3, 2, 1, 6, 5, 4}));
    EXPECT_EQ(MirrorImage(img, false, true), pixels(3, 2, {4, 5, 6, 1, 2, 3}));
    EXPECT_EQ(MirrorImage(img, true, true), pixels(3, 2, {6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(MirrorImage(img, false, false), img);
}

TEST(PictureHelpers, TurnByQuartersMovesExactPixels)
{
    // 1 2 3
    // 4 5 6
    const QImage img = pixels(3, 2, {1, 2, 3, 4, 5, 6});
    // A clockwise quarter turn puts the bottom-left pixel 4 at the top left, giving a 2 x 3 image.
    // Angles are taken modulo two pi, so 2pi+pi/2 matches pi/2.
    EXPECT_EQ(TurnImage(img, kPi / 2, kPictureKey), pixels(2, 3, {4, 1, 5, 2, 6, 3})) << "clockwise";
    EXPECT_EQ(TurnImage(img, -kPi / 2, kPictureKey), pixels(2, 3, {3, 6, 2, 5, 1, 4}));
    EXPECT_EQ(TurnImage(img, kPi, kPictureKey), pixels(3, 2, {6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(TurnImage(img, 2 * kPi + kPi / 2, kPictureKey), pixels(2, 3, {4, 1, 5, 2, 6, 3}));
}

// The size is the turned rectangle's bounding box rounded to nearest. For 30 x 10 at pi/6,
// 30cos+10sin = 30.98 gives 31 and 30sin+10cos = 23.66 gives 24. The sign of the angle does not
// change the size.
TEST(PictureHelpers, TurnSizeAndKeyOutside)
{
    struct Case {
        int w, h;
        double angle;
        QSize size;
    } cases[] = {
        {10, 20, 0, {10, 20}},        {10, 20, kPi / 2, {20, 10}},   {10, 10, kPi / 4, {14, 14}},
        {30, 10, kPi / 6, {31, 24}},  {30, 10, -kPi / 6, {31, 24}},  {1, 1, kPi / 4, {1, 1}},
    };
    for (const Case &k : cases) {
        QImage img(k.w, k.h, QImage::Format_RGB32);
        img.fill(kRed);
        EXPECT_EQ(TurnImage(img, k.angle, kPictureKey).size(), k.size) << k.w << "x" << k.h << " " << k.angle;
    }

    QImage square(20, 20, QImage::Format_RGB32);
    square.fill(kRed);
    const QImage turned = TurnImage(square, kPi / 4, kPictureKey);
    ASSERT_EQ(turned.size(), QSize(28, 28));
    // A 20 x 20 square at pi/4 spans 28.28, giving 28. The corners outside the turned square are
    // filled with the key.
    EXPECT_EQ(turned.pixel(0, 0), kPictureKey);
    EXPECT_EQ(turned.pixel(27, 27), kPictureKey);
    EXPECT_EQ(turned.pixel(14, 0), kRed) << "a corner of the square points up";
    EXPECT_EQ(turned.pixel(14, 14), kRed);

    // A null source or a NaN angle yields a null image instead of a picture.
    EXPECT_TRUE(TurnImage(QImage(), 1, kPictureKey).isNull());
    EXPECT_TRUE(TurnImage(square, std::nan(""), kPictureKey).isNull());
}

// Key pixels count as grey 128, and the average rounds halves to even. Red, red, key, key gives
// red (510+256)/4 = 191.5, which becomes 192, and green 256/4 = 64.
TEST(PictureHelpers, ReduceAveragesAreasWithKeyAsGrey)
{
    const QRgb key = kPictureKey;
    struct Case {
        const char *name;
        QImage source;
        QSize to;
        QImage expected;
    } cases[] = {
        {"key counts as mid grey", pixels(2, 2, {kRed, kRed, key, key}), {1, 1}, pixels(1, 1, {qRgb(192, 64, 64)})},
        {"all key stays key", pixels(2, 2, {key, key, key, key}), {1, 1}, pixels(1, 1, {key})},
        {"halves to even", pixels(2, 1, {qRgb(2, 4, 6), qRgb(3, 5, 7)}), {1, 1}, pixels(1, 1, {qRgb(2, 4, 6)})},
        // 3 -> 2: the middle source pixel counts half for each result pixel.
        {"fractional cover", pixels(3, 1, {qRgb(0, 0, 0), qRgb(90, 90, 90), qRgb(255, 255, 255)}), {2, 1},
         pixels(2, 1, {qRgb(30, 30, 30), qRgb(200, 200, 200)})},
        {"key only where covered", pixels(3, 1, {key, key, qRgb(32, 32, 32)}), {2, 1},
         pixels(2, 1, {key, qRgb(64, 64, 64)})},
        {"separate rows", pixels(2, 2, {kRed, kRed, kBlue, kBlue}), {1, 2}, pixels(1, 2, {kRed, kBlue})},
    };
    for (const Case &k : cases)
        EXPECT_EQ(ReduceImage(k.source, k.to, key), k.expected) << k.name;

    QImage uniform(37, 23, QImage::Format_RGB32);
    uniform.fill(qRgb(10, 200, 37));
    QImage expected(11, 7, QImage::Format_RGB32);
    expected.fill(qRgb(10, 200, 37));
    // A uniform colour survives only if each result pixel's weights sum to one.
    EXPECT_EQ(ReduceImage(uniform, {11, 7}, key), expected) << "weights of every result pixel add up";

    // A zero-size target or a null source gives a null image.
    EXPECT_TRUE(ReduceImage(uniform, {0, 5}, key).isNull());
    EXPECT_TRUE(ReduceImage(QImage(), {5, 5}, key).isNull());
}

TEST(PictureRender, SupersamplingFactor)
{
    struct Case {
        const char *name;
        QSize picture;
        TPictureInfo info;
        bool still;
        double factor;
    } cases[] = {
        {"large picture, small frame", {200, 200}, info(50, 50), false, 2},
        {"near size", {60, 60}, info(50, 50), false, 1},
        {"ratio 1.5", {75, 75}, info(50, 50), false, 1.5},
        {"smaller picture", {10, 10}, info(50, 50), false, 1},
        {"turned small frame", {10, 10}, info(100, 100, 0.5), false, 2},
        {"turned frame of 250000", {10, 10}, info(500, 500, 0.5), false, 2},
        {"turned large frame", {2000, 2000}, info(600, 500, 0.5), false, 1},
        {"still turned large frame", {10, 10}, info(600, 500, 0.5), true, 2},
        {"still upright uses the area", {60, 60}, info(50, 50), true, 1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        const TRendered r = RenderPicture(solid(k.picture), k.info, k.still);
        EXPECT_DOUBLE_EQ(r.Factor, k.factor);
        ASSERT_FALSE(r.Image.isNull());
        // Only upright renders are bounded by the frame; turned ones grow to the turned box.
        if (k.info.Angle == 0) {
            EXPECT_EQ(r.Image.size(), QSize(k.info.Width, k.info.Height));
        }
    }
}

TEST(PictureRender, MirroredAndTurnedPixels)
{
    // Bitmap and metafile sources must give the same pixels.
    for (bool metafile : {false, true}) {
        SCOPED_TRACE(metafile ? "metafile" : "bitmap");
        // Upright at its own size: no supersampling, exact halves.
        const TRendered plain = RenderPicture(halves({20, 10}, metafile), info(20, 10), false);
        ASSERT_EQ(plain.Image.size(), QSize(20, 10));
        EXPECT_EQ(plain.Image.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(plain.Image.pixel(2, 2), kRed);
        EXPECT_EQ(plain.Image.pixel(17, 2), kBlue);
        EXPECT_EQ(plain.Image.pixel(0, 9), 0u) << "the bottom-left pixel is the key";
        EXPECT_EQ(plain.Offset, QPoint(0, 0));

        const TRendered reversed = RenderPicture(halves({20, 10}, metafile), info(20, 10, 0, true), false);
        EXPECT_EQ(reversed.Image.pixel(2, 2), kBlue);
        EXPECT_EQ(reversed.Image.pixel(17, 2), kRed);

        const TRendered upside = RenderPicture(halves({20, 10}, metafile), info(20, 10, 0, false, true), false);
        EXPECT_EQ(upside.Image.pixel(2, 2), kRed);
        EXPECT_EQ(upside.Image.pixel(19, 0), kBlue);

        // A quarter turn clockwise: the left (red) half goes to the top.
        TPictureInfo quarter = PictureGeometry(frame({50, 50}, 20, 10, kPi / 2), false, false, 0);
        quarter.Empty = false;
        const TRendered turned = RenderPicture(halves({20, 10}, metafile), quarter, false);
        // Factor 2 matches the turned small frame case, yet the returned image is 10 x 20, the
        // frame turned, not the work size.
        EXPECT_DOUBLE_EQ(turned.Factor, 2);
        ASSERT_EQ(turned.Image.size(), QSize(10, 20));
        EXPECT_EQ(turned.Image.pixel(5, 4), kRed);
        EXPECT_EQ(turned.Image.pixel(5, 15), kBlue);
        EXPECT_EQ(turned.Offset, QPoint(0, 0));

        // Reversed and then turned a quarter, blue ends at the top and red at the bottom.
        TPictureInfo quarterReversed = PictureGeometry(frame({50, 50}, 20, 10, kPi / 2), true, false, 0);
        const TRendered both = RenderPicture(halves({20, 10}, metafile), quarterReversed, false);
        ASSERT_EQ(both.Image.size(), QSize(10, 20));
        EXPECT_EQ(both.Image.pixel(5, 4), kBlue);
        EXPECT_EQ(both.Image.pixel(5, 15), kRed);
    }
}

TEST(PictureRender, TurnedSquareHasTransparentCorners)
{
    TPictureInfo i = PictureGeometry(frame({100, 100}, 40, 40, kPi / 4), false, false, 0);
    const TRendered r = RenderPicture(solid({40, 40}), i, false);
    // 80 x 80 work bitmap turned to 113 x 113, halved to 56.5: 56 (halves to even).
    ASSERT_EQ(r.Image.size(), QSize(56, 56));
    EXPECT_EQ(r.Image.pixel(0, 0), 0u);
    EXPECT_EQ(r.Image.pixel(55, 0), 0u);
    EXPECT_EQ(r.Image.pixel(0, 55), 0u);
    EXPECT_EQ(r.Image.pixel(55, 55), 0u);
    EXPECT_EQ(r.Image.pixel(28, 28), kRed);
    EXPECT_EQ(r.Image.pixel(28, 2), kRed);
    // Centred on the outline's box.
    const QPoint centre = i.Rect.topLeft() + r.Offset + QPoint(r.Image.width() / 2, r.Image.height() / 2);
    EXPECT_LE((centre - QPoint(100, 100)).manhattanLength(), 2);
}

// Too large frames, a turned frame past the cap, zero or negative sizes and a source with no paint
// function all yield a null image.
TEST(PictureRender, RefusesWhatCannotBeRendered)
{
    struct Case {
        const char *name;
        TPictureInfo info;
    } cases[] = {
        {"huge frame", info(100000, 100000)},
        {"frame wider than any bitmap", info(20000, 1)},
        {"turned beyond the cap", info(4000, 4000, 0.7)},
        {"no width", info(0, 10)},
        {"negative height", info(10, -3)},
    };
    for (const Case &k : cases)
        EXPECT_TRUE(RenderPicture(solid({100, 100}), k.info, false).Image.isNull()) << k.name;
    EXPECT_TRUE(RenderPicture(TPictureSource{{10, 10}, false, {}}, info(10, 10), false).Image.isNull());

    // Supersampling that would pass the cap is given up, not the picture.
    const TRendered big = RenderPicture(solid({10000, 10000}), info(2500, 2500), false);
    EXPECT_DOUBLE_EQ(big.Factor, 1);
    EXPECT_EQ(big.Image.size(), QSize(2500, 2500));
}

// Only a change of Rect, or an angle drift of 0.009 but not 0.011, counts as a move. Any other
// field, an Empty mark, or a cache of width 0 forces a new render.
TEST(PictureRender, IsMoveOnlyWhenNothingButThePlaceChanged)
{
    TPictureInfo cached = info(32, 20, 0.5);
    cached.Rect = QRect(0, 0, 40, 40);
    struct Case {
        const char *name;
        // Captureless lambdas convert to this function pointer, and each is applied to fresh
        // copies of cached.
        void (*change)(TPictureInfo &now, TPictureInfo &cache);
        bool move;
    } cases[] = {
        {"moved", [](TPictureInfo &n, TPictureInfo &) { n.Rect.translate(30, 5); }, true},
        {"angle within tolerance", [](TPictureInfo &n, TPictureInfo &) { n.Angle += 0.009; }, true},
        {"angle beyond tolerance", [](TPictureInfo &n, TPictureInfo &) { n.Angle -= 0.011; }, false},
        {"width", [](TPictureInfo &n, TPictureInfo &) { n.Width = 33; }, false},
        {"height", [](TPictureInfo &n, TPictureInfo &) { n.Height = 19; }, false},
        {"reversed", [](TPictureInfo &n, TPictureInfo &) { n.Reverse = true; }, false},
        {"upside down", [](TPictureInfo &n, TPictureInfo &) { n.TurnUpside = true; }, false},
        {"transparent", [](TPictureInfo &n, TPictureInfo &) { n.Transparency = 1; }, false},
        {"marked empty", [](TPictureInfo &n, TPictureInfo &) { n.Empty = true; }, false},
        {"cache empty", [](TPictureInfo &, TPictureInfo &c) { c.Width = 0; }, false},
    };
    for (const Case &k : cases) {
        TPictureInfo now = cached;
        TPictureInfo cache = cached;
        k.change(now, cache);
        EXPECT_EQ(IsMove(cache, now), k.move) << k.name;
    }

    // Geometry worked out from outlines compares as a cache holder sees it.
    const TPictureInfo before = PictureGeometry(frame({100, 100}, 40, 30, 0.3), true, false, 0);
    EXPECT_TRUE(IsMove(before, PictureGeometry(frame({160, 90}, 40, 30, 0.3), true, false, 0)));
    EXPECT_FALSE(IsMove(before, PictureGeometry(frame({100, 100}, 41, 30, 0.3), true, false, 0)));
}

TEST(PictureRender, MaskedStretchDraw)
{
    QImage canvas(60, 40, QImage::Format_ARGB32_Premultiplied);
    const QRgb white = 0xFFFFFFFF;
    {
        canvas.fill(white);
        QPainter p(&canvas);
        // Drawn into 10..50 by 10..30, mirrored left to right, so blue is on the left and the
        // white outside is untouched.
        MaskedStretchDraw(p, halves({20, 10}, false), QRect(10, 10, 40, 20), false, true, 0);
    }
    EXPECT_EQ(canvas.pixel(12, 12), kBlue) << "mirrored left-right";
    EXPECT_EQ(canvas.pixel(47, 27), kRed);
    EXPECT_EQ(canvas.pixel(9, 12), white);
    EXPECT_EQ(canvas.pixel(50, 12), white);

    {
        canvas.fill(white);
        QPainter p(&canvas);
        // A solid square turned pi/4 in a 40 x 40 target leaves the target's corner near (11,1)
        // white.
        MaskedStretchDraw(p, solid({20, 20}), QRect(10, 0, 40, 40), false, false, kPi / 4);
    }
    EXPECT_EQ(canvas.pixel(11, 1), white) << "turned: the corners stay transparent";
    EXPECT_EQ(canvas.pixel(30, 20), kRed);

    // A large bitmap is rendered at most 810000 pixels; a metafile at the
    // target's size.
    QRectF drawn;
    {
        QPainter p(&canvas);
        MaskedStretchDraw(p, halves({2000, 2000}, false, &drawn), QRect(0, 0, 60, 40), false, false, 0);
    }
    // A 2000 x 2000 bitmap is drawn at 900 x 900, which is 810000 pixels, whatever the 60 x 40
    // target.
    EXPECT_EQ(drawn, QRectF(0, 0, 900, 900));
    {
        QPainter p(&canvas);
        MaskedStretchDraw(p, halves({2000, 2000}, true, &drawn), QRect(0, 0, 60, 40), true, false, 0);
    }
    // The metafile is painted at the target's 60 x 40 size.
    EXPECT_EQ(drawn.size(), QSizeF(60, 40));
}

} // namespace
} // namespace mirtas
