// The font of text objects: the stored font record, the math-font mode with
// its second font, the angle, and drawing digits in the arithmetic font.
#include "ModelFixture.h"

#include "model/MetaFont.h"
#include "platform/Canvas.h"

#include <QImage>
#include <QPainter>
#include <cmath>

namespace mirtas::test {
namespace {

const TColor kRed = rgbToColor(0xFF, 0, 0);

TEST(MetaFontTest, TheStoredFontGivesFaceSizeColourAndStyle)
{
    TMetaFont font;
    EXPECT_EQ(font.Name(), QStringLiteral("ＭＳ ゴシック"));
    // 24 points at 96 dpi is 24 * 96 / 72 = 32 pixels, kept negative.
    EXPECT_EQ(font.Height(), -32);
    EXPECT_EQ(font.Size(), 24);

    // Style bits 1 and 2 come back as bold and italic below.
    const TFontRecord stored{QStringLiteral("ＭＳ 明朝"), 18, kRed, 1 | 2};
    font.SetFontSpec(stored);
    EXPECT_EQ(font.FontSpec(), stored);
    EXPECT_EQ(font.Height(), -24); // 18 points at 96 dpi
    // The stored face name is not handed to Qt as it stands but mapped to another family.
    EXPECT_EQ(font.QtFont().family(), QStringLiteral("IPAMincho"));
    EXPECT_TRUE(font.QtFont().bold() && font.QtFont().italic());

    // The third argument takes the place of 96 in the height formula: 18 * 120 / 72 = 30.
    TMetaFont wide(TMetaFont::kDefaultFace, TMetaFont::kDefaultMathFace, 120);
    wide.SetFontSpec(stored);
    EXPECT_EQ(wide.Height(), -30);
    wide.SetHeight(45);
    EXPECT_EQ(wide.Height(), -45); // always kept negative

    struct Case {
        TFontRecord in, out;
    };
    // An empty face marks a record that is not a font and gives the defaults. Out-of-range sizes
    // of either sign clamp to kMaxPoints, -10 loses its sign, and style keeps only its low four
    // bits (0x7F to 0x0F).
    const Case cases[] = {
        {{QStringLiteral("Default"), 12, kRed, 0}, {QStringLiteral("MS Sans Serif"), 12, kRed, 0}},
        {{QString(), 0, kRed, 4}, {QStringLiteral("MS Sans Serif"), 8, clBlack, 0}}, // not a font record
        {{QStringLiteral("A"), INT32_MAX, 0, 0}, {QStringLiteral("A"), TMetaFont::kMaxPoints, 0, 0}},
        {{QStringLiteral("A"), INT32_MIN, 0, 0}, {QStringLiteral("A"), TMetaFont::kMaxPoints, 0, 0}},
        {{QStringLiteral("A"), -10, 0, 0x7F}, {QStringLiteral("A"), 10, 0, 0x0F}},
    };
    for (const Case &c : cases) {
        font.SetFontSpec(c.in);
        EXPECT_EQ(font.FontSpec(), c.out) << c.in.Face.toStdString() << " " << c.in.Size;
    }
}

TEST(MetaFontTest, ReadingMakesTheFontOnlyWhenOneIsStored)
{
    TMetaStream out;
    // A null font is written as a record with no font, which the read below turns back into a null
    // pointer.
    writeMetaFont(out, nullptr);
    TMetaFont stored;
    stored.SetFontSpec({QStringLiteral("ＭＳ Ｐゴシック"), 30, kRed, 8});
    writeMetaFont(out, &stored);
    out.writeString(QStringLiteral("次の項目")); // not a font: read as the default font

    TMetaStream in(out.data());
    std::unique_ptr<TMetaFont> font;
    readMetaFont(in, font);
    EXPECT_EQ(font, nullptr);
    // The empty font record takes exactly four bytes.
    EXPECT_EQ(in.position(), 4);
    readMetaFont(in, font);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->FontSpec(), stored.FontSpec());
    // The string is not consumed: the font falls back to the default face, and the string is still
    // the next thing read.
    readMetaFont(in, font);
    EXPECT_EQ(font->Name(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(in.readString(), QStringLiteral("次の項目"));
}

TEST(MetaFontTest, TheMathFontModeAddsTheArithmeticFontForDigits)
{
    TMetaFont font(TMetaFont::kDefaultFace, QStringLiteral("算数体"));
    // pi / 6 is 30 degrees, which the escapement below holds in tenths of a degree as 300.
    font.SetAngle(M_PI / 6);
    EXPECT_EQ(font.FontOf(QChar(u'1')), 0);
    const std::uint8_t math = 1u << tdMathFont;
    font.SetDrawMode(math);
    // A second mode bit with math still set must not append another copy of the math font.
    font.SetDrawMode(math | (1u << tdFraction)); // not added twice
    ASSERT_EQ(font.LogFonts().size(), 2u);
    EXPECT_EQ(font.LogFonts()[1].Face, QStringLiteral("算数体"));
    EXPECT_EQ(font.LogFonts()[1].Escapement, 300); // 30 degrees
    EXPECT_EQ(font.FontOf(QChar(u'7')), 1);
    // Full-width digits count as digits as well as ASCII ones, while kana stay in font 0.
    EXPECT_EQ(font.FontOf(QChar(u'８')), 1);
    EXPECT_EQ(font.FontOf(QChar(u'あ')), 0);
    // Clearing the mode drops the second font, and digits fall back to font 0.
    font.SetDrawMode(0);
    EXPECT_EQ(font.LogFonts().size(), 1u);
    EXPECT_EQ(font.FontOf(QChar(u'7')), 0);
}

TEST(MetaFontTest, DigitsAreDrawnInTheNumberColour)
{
    TMetaFont font;
    font.SetDrawMode(1u << tdMathFont);
    font.TxtColor = clBlack;
    font.NumColor = kRed;
    QImage image(300, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    double advance = 0;
    {
        QPainter painter(&image);
        TCanvas canvas(painter);
        // TextOut returns the advance it drew, which must equal the measured width of the same
        // text.
        advance = font.TextOut(canvas, {0, 40}, QStringLiteral("あいう123"));
    }
    EXPECT_DOUBLE_EQ(advance, font.TextWidth(QStringLiteral("あいう123")));
    // Truncated to the pixel column where the digits start.
    const int split = int(font.TextWidth(QStringLiteral("あいう")));
    bool redBefore = false, redAfter = false, darkBefore = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Strong red with little green excludes the black kana and their grey anti-aliased
            // edges.
            const bool red = c.red() > 200 && c.green() < 80;
            (x < split ? redBefore : redAfter) |= red;
            // Dark pixels left of the split show the kana were drawn at all, so the missing red
            // there is meaningful.
            darkBefore |= x < split && c.red() < 80;
        }
    EXPECT_TRUE(darkBefore);
    EXPECT_FALSE(redBefore);
    EXPECT_TRUE(redAfter);
}

} // namespace
} // namespace mirtas::test
