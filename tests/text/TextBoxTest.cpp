// The box record: its bytes, its round trip, the values read back
// differently, and damaged records; painting a box into an image.
#include "stream/MetaStream.h"
#include "text/TextBox.h"
#include "text/TextFixture.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <limits>

namespace mirtas::test {
namespace {

// Everything but the defaults: no line-breaking rules, margins 1.5 2 3 4,
// border, automatic return, line-end marks, centred, at the bottom,
// read-only.
const QByteArray kHeader = QByteArray::fromHex(
    "0000803f"                          // version 1.0
    "00"                                // no line-breaking rules
    "000000000000f83f" "0000000000000040" // margins 1.5, 2
    "0000000000000840" "0000000000001040" // 3, 4
    "01" "04" "01"                      // border, {twAutoReturn}, line-end marks
    "04" "03" "01");                    // taCenter, tlBottom, read-only

// Matches kHeader field for field. WordWrap is a bit set, and the stored byte 04 equals 1u <<
// twAutoReturn, so twAutoReturn is bit 2.
TBoxSpec otherSpec()
{
    TBoxSpec spec;
    spec.Kinsoku = false;
    spec.Margin = {1.5, 2.0, 3.0, 4.0};
    spec.BorderLine = true;
    spec.WordWrap = 1u << twAutoReturn;
    spec.SymbolIndicate = true;
    spec.TextAlign = taCenter;
    spec.Layout = tlBottom;
    spec.ReadOnly = true;
    return spec;
}

// The record is the 43-byte header followed unchanged by the text model's own block. The loader
// must stop right after it and leave the trailing byte 7 unread.
TEST(TextBox, GoldenBytes)
{
    FixedMeasure measure;
    TTextBox box(TMetaFont(), &measure);
    box.SetSpec(otherSpec());
    box.Text().SetText(QStringLiteral("ab"));
    const QByteArray block = box.Text().SaveToBytes();
    EXPECT_EQ(box.SaveToBytes().toHex(), (kHeader + block).toHex());

    TMetaStream stream(kHeader + block + QByteArray("\x07", 1));
    TTextBox loaded(TMetaFont(), &measure);
    ASSERT_TRUE(loaded.LoadFromStream(stream));
    EXPECT_EQ(loaded.Spec(), otherSpec());
    EXPECT_EQ(loaded.Text().Text(), QStringLiteral("ab"));
    EXPECT_EQ(stream.readByte(), 7); // the stream stands behind the record
}

// Word wrap at four characters a line gives more than three display lines. The reload must keep
// exactly that wrapping whether the bounds come before or after loading.
TEST(TextBox, SaveLoadSaveIsIdentical)
{
    FixedMeasure measure;
    const QRectF bounds(0, 0, 8.5, 40); // 4 characters a line within the margins
    TTextBox box(TMetaFont(), &measure);
    TBoxSpec spec = otherSpec();
    spec.WordWrap = 1u << twWordWrap;
    box.SetSpec(spec);
    box.SetBoundsRect(bounds);
    for (const char *s : {"さんすう", "12", "＋", "ノート"})
        box.Text().InsertText(QString::fromUtf8(s));
    box.Text().Return();
    box.Text().InsertText(QStringLiteral("ｃｍ"));
    // Without real wrapping, the round trip below would prove nothing about stored line breaks.
    ASSERT_GT(box.Text().DisplayLines().size(), 3);
    const QByteArray first = box.SaveToBytes();

    // Bounds given before or after reading: the stored wrapping is kept.
    for (bool boundsFirst : {true, false}) {
        TTextBox loaded(TMetaFont(), &measure);
        if (boundsFirst)
            loaded.SetBoundsRect(bounds);
        TMetaStream stream(first);
        ASSERT_TRUE(loaded.LoadFromStream(stream));
        // Giving the same bounds again after loading must not change the stored wrapping.
        loaded.SetBoundsRect(bounds);
        EXPECT_EQ(loaded.SaveToBytes().toHex().toStdString(), first.toHex().toStdString()) << boundsFirst;
        EXPECT_EQ(loaded.Text().DisplayLines(), box.Text().DisplayLines());
        EXPECT_FALSE(loaded.Damaged());
        // A later change of width rewraps.
        loaded.SetBoundsRect(QRectF(0, 0, 40, 40));
        // At width 40 only the explicit Return still breaks the text, leaving two display lines.
        EXPECT_EQ(loaded.Text().DisplayLines().size(), 2);
    }
}

// Header bytes whose values are read back otherwise than stored.
TEST(TextBox, ValuesReadBack)
{
    struct Case {
        const char *name;
        int at;          // byte of the header to replace
        QByteArray with;
        TTextAlign align;
        TTextLayout layout;
    };
    // Offset 40 is the alignment byte and 41 the layout byte. Before them come the 4-byte version,
    // the line-breaking flag, four 8-byte margins ending at 36, and the border, wrap and mark
    // bytes. Layout 4 reads as tlCenter, 5 as tlSys and the unknown 9 as tlNone; alignment 1 reads
    // as taIndent and 5 as taNone.
    const Case cases[] = {
        {"label layout is centred", 41, "\x04", taCenter, tlCenter},
        {"unknown layout", 41, "\x09", taCenter, tlNone},
        {"system layout", 41, "\x05", taCenter, tlSys},
        {"unknown alignment", 40, "\x05", taNone, tlBottom},
        {"indent", 40, "\x01", taIndent, tlBottom},
    };
    TTextModel text;
    text.SetText(QStringLiteral("x"));
    for (const Case &c : cases) {
        QByteArray bytes = kHeader + text.SaveToBytes();
        bytes.replace(c.at, c.with.size(), c.with);
        TMetaStream stream(bytes);
        // A default box, given no font or measure, still loads the record.
        TTextBox box;
        ASSERT_TRUE(box.LoadFromStream(stream)) << c.name;
        EXPECT_EQ(box.Spec().TextAlign, c.align) << c.name;
        EXPECT_EQ(box.Spec().Layout, c.layout) << c.name;
        EXPECT_EQ(box.Text().Text(), QStringLiteral("x")) << c.name;
    }
}

TEST(TextBox, OldRecordHasNoReadOnlyByte)
{
    TTextModel text;
    text.SetText(QStringLiteral("old"));
    // A version 0.5 header ends one byte early, before the read-only flag, so the text block
    // starts at offset 42.
    QByteArray bytes = kHeader.left(kHeader.size() - 1) + text.SaveToBytes();
    bytes.replace(0, 4, QByteArray::fromHex("0000003f")); // version 0.5
    TMetaStream stream(bytes);
    TTextBox box;
    ASSERT_TRUE(box.LoadFromStream(stream));
    EXPECT_FALSE(box.Spec().ReadOnly);
    EXPECT_TRUE(box.Spec().BorderLine);
    EXPECT_EQ(box.Text().Text(), QStringLiteral("old"));
    // Saving writes version 1.0 and a read-only byte of 0. The output therefore starts with
    // kHeader's first 42 bytes and a zero.
    EXPECT_TRUE(box.SaveToBytes().startsWith(kHeader.left(42) + '\0')); // written back as 1.0
}

TEST(TextBox, NonFiniteMarginsReadAsZero)
{
    TTextModel text;
    QByteArray bytes = kHeader + text.SaveToBytes();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Bytes 5 to 12 hold the first margin; a NaN there reads as 0 while the other three margins
    // are kept.
    bytes.replace(5, 8, QByteArray(reinterpret_cast<const char *>(&nan), 8));
    TMetaStream stream(bytes);
    TTextBox box;
    ASSERT_TRUE(box.LoadFromStream(stream));
    EXPECT_EQ(box.Spec().Margin, (TRealRect{0.0, 2.0, 3.0, 4.0}));
}

// Each record is bad in one way. The box first gets a non-default spec and text, so a failed load
// must visibly reset both: an empty box, the default spec and the damaged flag set.
TEST(TextBox, DamagedRecordLeavesEmptyBoxAndFlag)
{
    TTextModel text;
    text.SetText(QStringLiteral("abc\nde"));
    const QByteArray good = kHeader + text.SaveToBytes();
    QByteArray nanVersion = good;
    // Little-endian 0x7fc00000, a NaN float, in the version field.
    nanVersion.replace(0, 4, QByteArray::fromHex("0000c07f"));
    QByteArray longBlock = good;
    // The block length becomes 0x00ffffff, far more than the bytes present.
    longBlock.replace(kHeader.size(), 4, QByteArray::fromHex("ffffff00"));
    QByteArray badCount = good;
    // Skips the block length, the text length and the 9 text bytes to reach the line count, which
    // becomes 0x7fffffff.
    badCount.replace(kHeader.size() + 4 + 4 + 9, 4, QByteArray::fromHex("ffffff7f"));

    std::vector<std::pair<QByteArray, const char *>> records{
        {nanVersion, "version not a number"}, {longBlock, "block past the end"}, {badCount, "line count"}};
    // Every third prefix from the empty one up; none is the whole record.
    for (int cut = 0; cut < good.size(); cut += 3)
        records.emplace_back(good.left(cut), "cut short");
    for (const auto &[bytes, name] : records) {
        FixedMeasure measure;
        TTextBox box(TMetaFont(), &measure);
        box.SetSpec(otherSpec());
        box.Text().SetText(QStringLiteral("before"));
        TMetaStream stream(bytes);
        EXPECT_FALSE(box.LoadFromStream(stream)) << name << " " << bytes.size();
        EXPECT_TRUE(box.Damaged()) << name;
        EXPECT_TRUE(box.Text().Empty()) << name;
        EXPECT_EQ(box.Spec(), TBoxSpec()) << name;
    }
}

// ---- painting ----

bool inked(QRgb c) { return qGray(c) < 128; }

// The bounding box of the dark pixels.
QRect inkBounds(const QImage &aImage)
{
    // Uniting an empty QRect with a pixel yields that pixel, so an image without ink gives an
    // empty rectangle.
    QRect bounds;
    for (int y = 0; y < aImage.height(); ++y)
        for (int x = 0; x < aImage.width(); ++x)
            if (inked(aImage.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

QImage paint(const TTextBox &aBox, QSize aSize = {240, 120})
{
    QImage image(aSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    aBox.Draw(painter);
    return image;
}

// Qt's own measure and fonts are used, so the laid-out lines are checked against the painted ink
// within a few pixels, not exactly.
TEST(TextBox, PaintsTextWhereLaidOut)
{
    TTextBox box; // Qt's measure and fonts
    TBoxSpec spec;
    spec.Margin = {10, 10, 10, 10};
    box.SetSpec(spec);
    box.SetBoundsRect(QRectF(0, 0, 240, 120));
    box.Text().SetText(QStringLiteral("■■■\n■"));
    const QImage image = paint(box);
    const QRect ink = inkBounds(image);
    ASSERT_FALSE(ink.isEmpty());
    const TTextDrawer &drawer = box.Drawer();
    ASSERT_EQ(drawer.Lines().size(), 2u);
    const TLaidLine &first = drawer.Lines()[0];
    EXPECT_NEAR(ink.left(), first.Left, 6); // the glyph's side bearings
    EXPECT_NEAR(ink.right(), first.Left + first.Width, 6);
    EXPECT_GE(ink.top(), first.Top);
    EXPECT_LE(ink.bottom(), drawer.Lines()[1].Top + drawer.Lines()[1].Height);
    // The second line is one square: nothing to the right of it.
    const double secondEnd = drawer.XOf({1, 1});
    const int midSecond = int(drawer.Lines()[1].Top + drawer.Lines()[1].Cell / 2);
    EXPECT_TRUE(inked(image.pixel(int(drawer.Lines()[1].Left + 5), midSecond)));
    for (int x = int(secondEnd) + 4; x < 240; ++x)
        ASSERT_FALSE(inked(image.pixel(x, midSecond))) << x;
}

// Each case gives where the ink sits as a fraction of its free room: the expected left is centreX
// × (240 − ink width). Ink 40 wide and centred should therefore start near 100, and taNone and
// tlNone place like left and top.
TEST(TextBox, AlignmentAndLayoutPlaceTheInk)
{
    struct Case {
        TTextAlign align;
        TTextLayout layout;
        double centreX; // where the ink's centre lies, as a part of the box
        double centreY;
    };
    const Case cases[] = {
        {taLeftJustify, tlTop, 0.0, 0.0},  {taCenter, tlCenter, 0.5, 0.5},
        {taRightJustify, tlBottom, 1.0, 1.0}, {taNone, tlNone, 0.0, 0.0},
        {taCenter, tlBottom, 0.5, 1.0},
    };
    for (const Case &c : cases) {
        TTextBox box;
        TBoxSpec spec;
        spec.Margin = {0, 0, 0, 0};
        spec.TextAlign = c.align;
        spec.Layout = c.layout;
        box.SetSpec(spec);
        box.SetBoundsRect(QRectF(0, 0, 240, 120));
        box.Text().SetText(QStringLiteral("■■"));
        const QRect ink = inkBounds(paint(box));
        ASSERT_FALSE(ink.isEmpty());
        // The ink's slack to the box edges decides where it sits.
        const double slackX = 240 - ink.width(), slackY = 120 - ink.height();
        EXPECT_NEAR(ink.left(), c.centreX * slackX, 6) << c.align << " " << c.layout;
        EXPECT_NEAR(ink.top(), c.centreY * slackY, 10) << c.align << " " << c.layout;
    }
}

// The caret goes to offset 1, then moves to 2 with the extend flag, selecting the second character
// only. Its single rectangle must carry the highlight colour while the first character stays
// white, and the border must show at both side edges.
TEST(TextBox, PaintsSelectionAndBorder)
{
    TTextBox box;
    TBoxSpec spec;
    spec.BorderLine = true;
    box.SetSpec(spec);
    box.SetBoundsRect(QRectF(0, 0, 240, 120));
    box.Text().SetText(QStringLiteral("あいう"));
    box.Text().SetCaret({0, 1});
    box.Text().SetCaret({0, 2}, true);
    const QImage image = paint(box);
    const std::vector<QRectF> rects = box.Drawer().SelectionRects(box.Text().Selection());
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_DOUBLE_EQ(rects[0].left(), box.Drawer().XOf({0, 1}));
    EXPECT_EQ(QColor(image.pixel(rects[0].topLeft().toPoint() + QPoint(1, 1))), TTextDrawer::kHighlight);
    // Nothing highlighted outside the selection.
    EXPECT_EQ(QColor(image.pixel(int(box.Drawer().XOf({0, 0})) + 1, int(rects[0].top()) + 1)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(0, 60)), QColor(Qt::black)); // the border
    EXPECT_EQ(QColor(image.pixel(239, 60)), QColor(Qt::black));
}

} // namespace
} // namespace mirtas::test
