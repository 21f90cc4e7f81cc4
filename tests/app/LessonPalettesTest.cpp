// The two floating windows of the lesson window: the pen palette (which pen
// a click on the board chooses, on the short and the full board, and when
// it refuses) and the colour picker (the strip drawn from a colour, and the
// colour a click takes).
#include "app/ColorPicker.h"
#include "app/PenSelector.h"
#include "platform/Color.h"

#include <QTest>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

using namespace mirtas;

namespace {

// Fixture that builds one pen palette per case and records what it reports: a copy of every spec
// passed to OnConstruct goes into made, and each OnFreeStroke call bumps freed. TPenSelctor keeps
// its top-left as static state shared by all palettes, so it is reset both when a palette is built
// and in TearDown, and no test starts where another left it.
struct PenPaletteTest : ::testing::Test {
    TPenSpec defaults;
    // Held in an optional so that fresh() can destroy the old palette and build a new one in
    // place.
    std::optional<TPenSelctor> palette;
    QList<TPenSpec> made;  // what OnConstruct was asked to make
    int freed = 0;

    void SetUp() override { fresh(); }
    void TearDown() override { TPenSelctor::InitTopLeft(); }

    // A new palette, nothing reported yet.
    void fresh()
    {
        TPenSelctor::InitTopLeft();
        made.clear();
        freed = 0;
        // The old palette is destroyed before the new one is built.
        palette.reset();
        palette.emplace(defaults);
        palette->OnConstruct = [this](TPenSpec &aSpec) { made << aSpec; };
        palette->OnFreeStroke = [this](TPenSpec &) { ++freed; };
    }

    // The palette open on a kind of pen, with nothing reported yet.
    void openOn(const QString &aKind)
    {
        palette->show();
        palette->ConstructObj(aKind);
        // ConstructObj reports its own first pen, so that report is dropped and only the click's
        // effect is counted.
        made.clear();
    }
    // &*palette is the widget inside the optional, which QTest needs as a pointer.
    void click(QPoint aAt) { QTest::mouseClick(&*palette, Qt::LeftButton, {}, aAt); }
};

// Each case names the cell CellAt should find, or -1. A hit must report exactly one new pen and
// free one stroke, with the cell's width, transparency, colour and rectangle. A miss must report
// nothing and leave the cell that opening the palette chose.
TEST_F(PenPaletteTest, ClickOnTheBoardMakesThePenOfTheCellForTheKindShown)
{
    struct Case {
        QString kind;
        QPoint at;
        int cell; // -1: nothing chosen
        int width, transparent;
        TColor color;
    };
    const QString free = TPenSpec::kFree, straight = TPenSpec::kStraight, poly = TPenSpec::kMultiLine;
    const Case cases[] = {
        {free, {20, 20}, 0, 5, 0, clBlack},
        {free, {14, 9}, 0, 5, 0, clBlack},       // a cell's top-left belongs to it
        {free, {28, 40}, 0, 5, 0, clBlack},      // ... and so does its last pixel
        {free, {29, 20}, -1, 0, 0, 0},           // right edge excluded
        {free, {60, 60}, 6, 10, 0, clWhite},
        {free, {90, 100}, 12, 14, 0, 0xFF0000},  // blue
        {free, {160, 100}, 14, 14, 0, 0x0000FF}, // red
        {free, {90, 160}, 16, 23, 50, 0x00CC00},
        {free, {150, 220}, 20, 32, 63, 0x0000FF},
        {free, {40, 20}, -1, 0, 0, 0},           // between cells
        {free, {100, 130}, -1, 0, 0, 0},         // between the rows
        {straight, {125, 60}, 8, 10, 0, 0x00CC00},
        {straight, {90, 160}, -1, 0, 0, 0},      // the markers are not shown
        {poly, {150, 220}, -1, 0, 0, 0},
        {poly, {20, 110}, 10, 14, 0, clBlack},
    };
    // A fresh palette for each case keeps made, freed and the current cell from carrying over
    // between cases.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind.toStdString() << " at " << c.at.x() << "," << c.at.y());
        fresh();
        openOn(c.kind);
        // CellAt is checked before the click, so a wrong pen can be told apart from a wrong hit
        // test.
        EXPECT_EQ(palette->CellAt(c.at), c.cell);
        click(c.at);
        if (c.cell < 0) {
            EXPECT_TRUE(made.isEmpty());
            EXPECT_EQ(freed, 0);
            EXPECT_EQ(palette->CurrentCell(), TPenSelctor::kDefaultCell);
            continue;
        }
        ASSERT_EQ(made.size(), 1);
        EXPECT_EQ(freed, 1);
        const TPenSpec &pen = made.front();
        EXPECT_EQ(pen.ObjNmae, c.kind);
        EXPECT_EQ(pen.Width, c.width);
        EXPECT_EQ(pen.Transparent, c.transparent);
        EXPECT_EQ(pen.Color, c.color);
        EXPECT_EQ(pen.Parette, TPenSelctor::Cells()[c.cell].Rect());
        EXPECT_EQ(palette->CurrentCell(), c.cell);
    }
}

// Before any ConstructObj the palette has the free kind and no cell (-1). The straight and
// multi-line kinds get the short board and the free kind the full one. A kind the palette does not
// handle reports nothing and leaves the short height.
TEST_F(PenPaletteTest, TheKindSetsTheBoardAndAFirstPenIsTheDefaultCell)
{
    EXPECT_EQ(palette->PenSpec().ObjNmae, TPenSpec::kFree);
    EXPECT_EQ(palette->CurrentCell(), -1);

    palette->ConstructObj(TPenSpec::kStraight);
    EXPECT_EQ(palette->height(), TPenSelctor::kShortHeight);
    EXPECT_EQ(palette->CurrentCell(), TPenSelctor::kDefaultCell);
    palette->ConstructObj(TPenSpec::kFree);
    EXPECT_EQ(palette->height(), TPenSelctor::kFullHeight);
    palette->ConstructObj(TPenSpec::kMultiLine);
    EXPECT_EQ(palette->height(), TPenSelctor::kShortHeight);
    ASSERT_EQ(made.size(), 3);
    EXPECT_EQ(made[2].ObjNmae, TPenSpec::kMultiLine);

    palette->ConstructObj(QStringLiteral("長方形"));
    EXPECT_EQ(made.size(), 3);
    EXPECT_EQ(palette->height(), TPenSelctor::kShortHeight);
}

TEST_F(PenPaletteTest, APenIsNotChosenWhileAStrokeIsUnderWay)
{
    openOn(TPenSpec::kFree);
    int pending = 0;
    // The address of a local int is a non-null marker standing for a stroke under way, and is only
    // compared afterwards.
    palette->PenSpec().Pen = reinterpret_cast<TCommonObj *>(&pending);
    bool normal = false;
    // CanChoose gates every click; while it returns false a click changes nothing.
    palette->CanChoose = [&normal] { return normal; };

    click({20, 20});
    EXPECT_TRUE(made.isEmpty());
    EXPECT_EQ(freed, 0);
    EXPECT_EQ(palette->PenSpec().Pen, reinterpret_cast<TCommonObj *>(&pending));
    EXPECT_EQ(palette->CurrentCell(), TPenSelctor::kDefaultCell);

    normal = true;
    click({20, 20});
    EXPECT_EQ(made.size(), 1);
    EXPECT_EQ(freed, 1);
    // An accepted click frees the pending stroke once and clears the pen pointer to null.
    EXPECT_EQ(palette->PenSpec().Pen, nullptr);
}

// OnCloseQuery can veto close(). A close that goes through calls OnClosed once and stores the
// palette's position in the shared top-left, which the next palette opens at. InitTopLeft clears
// it, so a palette built after that opens at home.
TEST_F(PenPaletteTest, ClosingAsksFirstAndTheNextPaletteOpensWhereItClosed)
{
    bool agree = false;
    int closed = 0;
    palette->OnCloseQuery = [&agree] { return agree; };
    palette->OnClosed = [&closed] { ++closed; };
    // Only this rectangle's top-left (30, 40) is checked against the palette's position.
    const QRect home(30, 40, 0, 500);

    palette->ShowAtStart(home);
    EXPECT_EQ(palette->pos(), home.topLeft());
    palette->move(200, 150);
    EXPECT_FALSE(palette->close());
    EXPECT_TRUE(palette->isVisible());
    EXPECT_EQ(closed, 0);

    agree = true;
    EXPECT_TRUE(palette->close());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(TPenSelctor::TopLeft(), QPoint(200, 150));

    TPenSelctor next(defaults);
    next.ShowAtStart(home);
    EXPECT_EQ(next.pos(), QPoint(200, 150));
    next.GoHomePosition(home);
    EXPECT_EQ(next.pos(), home.topLeft());

    TPenSelctor::InitTopLeft();
    TPenSelctor third(defaults);
    third.ShowAtStart(home);
    EXPECT_EQ(third.pos(), home.topLeft());
}

// The hand cursor appears over a cell, e.g. (20, 20), and the arrow between cells, e.g. (40, 20).
TEST_F(PenPaletteTest, TheHandShowsOverTheCellsWithinReach)
{
    openOn(TPenSpec::kStraight);
    QTest::mouseMove(&*palette, {20, 20});
    EXPECT_EQ(palette->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(&*palette, {40, 20});
    EXPECT_EQ(palette->cursor().shape(), Qt::ArrowCursor);
}

// ---------------------------------------------------------------------------

// The strip's line i as the picker draws it from a colour: the colour's luma
// replaced by 1 - 0.005 (i - 1), its colour differences kept.
TColor stripLine(TColor aBase, int i)
{
    const double r = aBase & 0xFF, g = (aBase >> 8) & 0xFF, b = (aBase >> 16) & 0xFF;
    const double cb = (-0.1686 * r - 0.3311 * g + 0.4997 * b) / 255;
    const double cr = (0.4998 * r - 0.4185 * g - 0.0813 * b) / 255;
    const double y = 1 - 0.005 * (i - 1);
    // Rounds to the nearest of 0..255 and clamps, so 1.2 gives 306, which becomes 255; this is
    // where saturated colours clip.
    auto byte = [](double v) { return std::clamp(int(std::nearbyint(v * 255)), 0, 255); };
    return rgbToColor(byte(y + 1.4026 * cr), byte(y - 0.3444 * cb - 0.7114 * cr), byte(y + 1.733 * cb));
}

// The fixture collects every colour that OnColor reports. The strip is located relative to the
// bottom of the picture, h.
struct ColorPickerTest : ::testing::Test {
    TColorPicker picker;
    QList<TColor> chosen;
    int h = TColorPicker::kPictureHeight;

    void SetUp() override
    {
        picker.OnColor = [this](TColor c) { chosen << c; };
        picker.show();
    }
    // The band spans x 3..206 and rows h-28..h-4, which takes in the strip and the marker row
    // above it.
    QImage band() const { return picker.Picture().copy(3, h - 28, 204, 25); }
    void click(QPoint aAt) { QTest::mouseClick(&picker, Qt::LeftButton, {}, aAt); }
};

TEST_F(ColorPickerTest, TheStripRunsFromLightToDarkThroughTheSampleWithItsLumaMarked)
{
    struct Case {
        TColor base;
        int marked; // the line of the base's own luma
    };
    // Red clips at both ends of the strip; the brown stays inside.
    const Case cases[] = {{clRed, 140}, {rgbToColor(200, 120, 40), 94}, {clWhite, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.base);
        picker.SetSampleColor(c.base);
        const QImage &pic = picker.Picture();
        for (int i : {1, 2, 57, 100, 199, 200}) {
            if (std::abs(i - c.marked) <= 1)
                continue;
            const QRgb px = pic.pixel(i + TColorPicker::kStripX, h - 10);
            EXPECT_EQ(rgbToColor(qRed(px), qGreen(px), qBlue(px)), stripLine(c.base, i)) << "line " << i;
            // Row h-24 must match the background at x = 2, which shows no marker is drawn away
            // from the marked line.
            EXPECT_EQ(pic.pixel(i + TColorPicker::kStripX, h - 24), pic.pixel(2, h - 24)) << "line " << i;
        }
        EXPECT_EQ(pic.pixel(5, h - 10), pic.pixel(2, h - 10)); // the strip starts at x = 6
        if (c.marked > 0) {
            const int x = c.marked + TColorPicker::kStripX;
            const QRgb mark = pic.pixel(x, h - 10);
            EXPECT_EQ(rgbToColor(qRed(mark), qGreen(mark), qBlue(mark)), stripLine(c.base, c.marked));
            // The marker sits three pixels wide at row h-26, in the colour of the marked line, and
            // row h-27 above it is background.
            for (int dx : {-1, 0, 1})
                EXPECT_EQ(pic.pixel(x + dx, h - 26), mark);
            EXPECT_EQ(pic.pixel(x, h - 27), pic.pixel(2, h - 27));
        }
    }
}

// Each click must report the colour that ColorAt read beforehand and make it the sample. Outside
// the strip the band is redrawn exactly as a new picker would draw it for that colour; on the
// strip it stays as it was.
TEST_F(ColorPickerTest, AClickTakesThePixelAndRedrawsTheStripUnlessOnTheStrip)
{
    picker.SetSampleColor(clRed);
    struct Case {
        QPoint at;
        bool redraws;
    };
    const Case cases[] = {
        {{190, 100}, true},  // the hexagon, near its rim
        {{106, 128}, true},  // its white centre
        {{60, 260}, true},   // the grey ramp
        {{50, 310}, false},  // the strip
        {{204, 315}, false}, // the strip's last pixel
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        chosen.clear();
        // The case is meaningful only if the point is a colour area.
        ASSERT_TRUE(picker.IsColorArea(c.at));
        const QImage before = band();
        const TColor under = picker.ColorAt(c.at);
        click(c.at);
        ASSERT_EQ(chosen.size(), 1);
        EXPECT_EQ(chosen.front(), under);
        EXPECT_EQ(picker.SampleColor(), under);
        if (c.redraws) {
            TColorPicker reference;
            reference.SetSampleColor(under);
            EXPECT_EQ(band(), reference.Picture().copy(3, h - 28, 204, 25));
        } else {
            EXPECT_EQ(band(), before);
        }
    }
    // The centre is white, the ramp grey.
    EXPECT_EQ(picker.ColorAt({106, 128}), clWhite);
    const TColor grey = picker.ColorAt({60, 260});
    // Grey means the three bytes of the colour are equal.
    EXPECT_TRUE((grey & 0xFF) == ((grey >> 8) & 0xFF) && (grey & 0xFF) == ((grey >> 16) & 0xFF));
}

// Clicks outside the colour areas report nothing and redraw nothing. The cursor stays an arrow
// until a move to (150, 150) turns it into the bitmap cursor.
TEST_F(ColorPickerTest, AClickOutsideTheColourAreasTakesNothing)
{
    picker.SetSampleColor(clRed);
    const QImage before = picker.Picture();
    for (QPoint at : {QPoint(2, 2), QPoint(8, 20), QPoint(100, 296), QPoint(205, 310), QPoint(100, 316)}) {
        SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
        EXPECT_FALSE(picker.IsColorArea(at));
        click(at);
    }
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(picker.SampleColor(), clRed);
    EXPECT_EQ(picker.Picture(), before);
    EXPECT_EQ(picker.cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(&picker, {150, 150});
    EXPECT_EQ(picker.cursor().shape(), Qt::BitmapCursor); // the dropper
}

} // namespace
