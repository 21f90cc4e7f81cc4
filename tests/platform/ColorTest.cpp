/*
 * Tests colorFromText, which turns color text into an optional TColor. It accepts named "cl"
 * constants regardless of case, decimal, "$" hex and "0x" hex, with surrounding blanks trimmed.
 * Text it refuses gives nullopt. It also tests conversion between TColor and QColor, and
 * parseInteger for the integer forms colors are built on.
 */
#include "platform/Color.h"
#include "platform/NumberText.h"

#include <gtest/gtest.h>

using namespace mirtas;

TEST(Color, TextConversion)
{
    // want is nullopt where the text must be refused. Decimal must fit a signed 32-bit value, but
    // hex may use all 32 bits. So "$FFFFFFFF" gives -1 while "4294967295" is refused. "$100000000"
    // needs 33 bits and is refused, and a sign before "$" is refused.
    struct Case { const char16_t *text; std::optional<TColor> want; };
    const Case cases[] = {
        {u"clBlack", clBlack},
        {u"CLRED", 0x0000FF},
        {u"clnavy", 0x800000},
        {u"clMoneyGreen", 0xC0DCC0},
        {u"clSkyBlue", 0xF0CAA6},
        {u"clCream", 0xF0FBFF},
        {u"clMedGray", 0xA4A0A0},
        {u"clNone", 0x1FFFFFFF},
        {u"clDefault", 0x20000000},
        {u" clWhite ", 0xFFFFFF},
        {u"255", 255},
        {u"-1", -1},
        {u"$FF", 255},
        {u"0xff00", 0xFF00},
        {u"$FFFFFFFF", -1},
        {u"2147483647", 2147483647},
        {u"", std::nullopt},
        {u"red", std::nullopt},
        {u"clPink", std::nullopt},
        {u"12a", std::nullopt},
        {u"1 2", std::nullopt},
        {u"$", std::nullopt},
        {u"0x", std::nullopt},
        {u"-$10", std::nullopt},
        {u"$100000000", std::nullopt},
        {u"2147483648", std::nullopt},
        {u"4294967295", std::nullopt},
        {u"1000000000000", std::nullopt},
        {u"99999999999999999999999", std::nullopt},
        {u"１２", std::nullopt}, // full-width digits are not numbers here
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        // The text is streamed on failure so the failing row can be found.
        EXPECT_EQ(colorFromText(text), c.want) << text.toStdString();
    }
}

TEST(Color, QColorConversion)
{
    // rgbToColor puts red in the low byte: (0x12, 0x34, 0x56) gives 0x563412.
    const TColor c = rgbToColor(0x12, 0x34, 0x56);
    EXPECT_EQ(c, 0x563412);
    EXPECT_EQ(toQColor(c), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(fromQColor(QColor(0x12, 0x34, 0x56)), c);
    EXPECT_EQ(fromQColor(toQColor(clWhite)), clWhite);

    // Any TColor with a nonzero top byte, including clNone and clDefault, maps to an invalid
    // QColor rather than to a colour.
    for (TColor special : {clNone, clDefault, TColor(0xFF00000F), TColor(0x01000000)})
        EXPECT_FALSE(toQColor(special).isValid()) << std::hex << special;
    // An invalid or fully transparent QColor becomes clNone, while partial alpha is simply
    // dropped, keeping the RGB.
    EXPECT_EQ(fromQColor(QColor()), clNone);
    EXPECT_EQ(fromQColor(QColor(Qt::transparent)), clNone);
    EXPECT_EQ(fromQColor(QColor(10, 20, 30, 128)), rgbToColor(10, 20, 30));
}

TEST(NumberText, IntegerForms)
{
    // parseInteger accepts a leading "+". Leading zeros stay decimal, so "007" gives 7, and the
    // hex prefix may be upper case. The whole int32 range is accepted down to its minimum, while
    // one below it, a lone sign or a fraction is refused.
    EXPECT_EQ(parseInteger(u"+42"), 42);
    EXPECT_EQ(parseInteger(u"-2147483648"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(parseInteger(u"-2147483649"), std::nullopt);
    EXPECT_EQ(parseInteger(u"007"), 7);
    EXPECT_EQ(parseInteger(u"0X1f"), 31);
    EXPECT_EQ(parseInteger(u"-"), std::nullopt);
    EXPECT_EQ(parseInteger(u"1.5"), std::nullopt);
}
