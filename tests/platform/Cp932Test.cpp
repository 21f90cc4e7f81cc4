#include "platform/Cp932.h"

#include <gtest/gtest.h>

using namespace mirtas;

namespace {
QByteArray hex(const char *h) { return QByteArray::fromHex(h); }
}

TEST(Cp932, EncodesWindowsMappings)
{
    struct Case { const char16_t *text; const char *bytes; };
    const Case cases[] = {
        {u"abc", "616263"},
        {u"～", "8160"},          // FULLWIDTH TILDE, not WAVE DASH
        {u"－", "817C"},          // FULLWIDTH HYPHEN-MINUS
        {u"①", "8740"},          // NEC row 13
        {u"㎝", "8770"},
        {u"∵", "81E6"},          // NEC row 13 duplicate resolves to JIS row 2
        {u"￢", "81CA"},          // JIS row 2 before NEC row 13 and IBM rows
        {u"ⅰ", "FA40"},          // IBM extension, not the NEC-selected ED/EE rows
        {u"ｱ", "B1"},            // half-width katakana
        {u"ミルタス算数", "837E838B835E83588E5A9094"},
        {u"\uE000", "F040"},      // user-defined area
        {u"\uE757", "F9FC"},
        {u"\\~", "5C7E"},
    };
    for (const auto &c : cases) {
        const QString s = QString::fromUtf16(c.text);
        EXPECT_EQ(cp932::encode(s).toHex().toUpper(), QByteArray(c.bytes)) << s.toStdString();
        EXPECT_EQ(cp932::decode(hex(c.bytes)), s) << c.bytes;
    }
}

TEST(Cp932, UnencodableBecomesQuestionMark)
{
    EXPECT_EQ(cp932::encode(u"a€b"), QByteArray("a?b"));
    EXPECT_EQ(cp932::encode(u"😀"), QByteArray("?")); // one mark for a surrogate pair
    EXPECT_EQ(cp932::encode(u"〜"), QByteArray("?")); // WAVE DASH has no Windows mapping
}

TEST(Cp932, DamagedBytesDecodeWithoutLoss)
{
    // A lone lead byte at the end, a lead byte followed by an invalid trail,
    // an unassigned code.
    EXPECT_EQ(cp932::decode(hex("41 82")), QString::fromUtf16(u"A・"));
    EXPECT_EQ(cp932::decode(hex("82 20 41")), QString::fromUtf16(u"・ A"));
    EXPECT_EQ(cp932::decode(hex("85 40")), QString::fromUtf16(u"・"));
    EXPECT_TRUE(cp932::decode({}).isEmpty());
}

TEST(Cp932, EveryMappedDoubleByteRoundTrips)
{
    int mapped = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead > 0x9F && lead < 0xE0)
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F)
                continue;
            QByteArray b(2, 0);
            b[0] = char(lead);
            b[1] = char(trail);
            const QString s = cp932::decode(b);
            ASSERT_EQ(s.size(), 1);
            if (s[0] == QChar(0x30FB) && b != hex("8145"))
                continue;
            ++mapped;
            // Duplicates (NEC-selected and IBM rows) encode to the preferred code,
            // which must decode to the same character.
            EXPECT_EQ(cp932::decode(cp932::encode(s)), s) << b.toHex().constData();
        }
    }
    EXPECT_GT(mapped, 9000);
}
