// The stored text block: its bytes, its round trip, the old symbol codes,
// and damaged blocks from untrusted books.
#include "platform/Cp932.h"
#include "stream/MetaStream.h"
#include "text/TextBlock.h"
#include "text/TextFixture.h"

namespace mirtas::test {
namespace {

// Writes v as four little-endian bytes, lowest first. The cast to unsigned keeps the two's
// complement bits, so -1 gives ff ff ff ff and 62 gives 3e 00 00 00.
QByteArray int32le(std::int32_t v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char((std::uint32_t(v) >> (8 * i)) & 0xFF);
    return b;
}

// One line "ab", id 1, end of text, in the default font (ＭＳ ゴシック 24 pt).
const QByteArray kGolden = QByteArray::fromHex(
    "3d000000"                      // block length 61
    "04000000" "61620d0a"           // text "ab" CR LF
    "01000000"                      // one line record
    "01000000" "04"                 // LineId 1, eaEof
    "0000803f" "00000000"           // HeightRate 1.0, CharExtra 0
    "05000000" "466f6e7400"         // "Font"
    "0e000000" "826c827220835383568362834e00" // "ＭＳ ゴシック"
    "18000000" "00000000" "00");    // 24 pt, black, no style

// Saving must reproduce kGolden exactly. Loading must consume only the 4-byte length and the 61
// bytes it announces, and nothing of what follows.
TEST(TextBlock, GoldenBytes)
{
    FixedMeasure measure;
    TTextModel model = makeModel(measure);
    model.SetText(QStringLiteral("ab"));
    EXPECT_EQ(model.SaveToBytes().toHex(), kGolden.toHex());

    TMetaStream stream(kGolden + int32le(77));
    TTextModel loaded = makeModel(measure);
    ASSERT_TRUE(loaded.LoadFromStream(stream));
    EXPECT_EQ(runsOf(loaded), (Runs{{"ab", kGothic}}));
    EXPECT_EQ(stream.readInt32(), 77); // the stream stands behind the block
}

// Full-width, half-width and symbol text, two Returns and a narrow wrap give several display
// lines, line ends and runs. A reload must save the same bytes and rebuild all three.
TEST(TextBlock, SaveLoadSaveIsIdentical)
{
    FixedMeasure measure;
    TTextModel model = makeModel(measure);
    model.SetWrap({3, true, true});
    for (const char *s : {"さんすう", "12", "＋", "３", "㎝"})
        model.InsertText(QString::fromUtf8(s));
    model.Return();
    model.Return();
    model.InsertText(QStringLiteral("～－①"));
    const QByteArray first = model.SaveToBytes();

    TMetaStream stream(first);
    TTextModel loaded = makeModel(measure);
    ASSERT_TRUE(loaded.LoadFromStream(stream));
    EXPECT_EQ(loaded.SaveToBytes(), first);
    EXPECT_EQ(loaded.DisplayLines(), model.DisplayLines());
    EXPECT_EQ(endsOf(loaded), endsOf(model));
    EXPECT_EQ(runsOf(loaded), runsOf(model));
    EXPECT_FALSE(loaded.Damaged());
}

// The old codes in the gothic run split off into runs of the arithmetic font, and adjacent codes
// stay one run ("wn"). The letters between them stay gothic, while the same code in the mincho run
// is kept as it is.
TEST(TextBlock, OldSymbolCodesBecomeArithmeticLetters)
{
    const QString f145 = cp932::decode(QByteArray::fromHex("f145"));
    const QString f140 = cp932::decode(QByteArray::fromHex("f140"));
    const QString f151 = cp932::decode(QByteArray::fromHex("f151"));
    TStrAttr gothic{5, eaCrlf, 1.0f, 0.0f, TMetaFont()};
    TStrAttr mincho = gothic;
    mincho.Font.SetName(QStringLiteral("ＭＳ 明朝"));
    mincho.EOLAttr = eaEof;
    TMetaStream stream;
    writeTextBlock(stream, {{"3" + f145 + "x" + f140 + f151, gothic}, {f145, mincho}});
    stream.seek(0);

    FixedMeasure measure;
    TTextModel model = makeModel(measure);
    ASSERT_TRUE(model.LoadFromStream(stream));
    EXPECT_EQ(runsOf(model), (Runs{{"3", kGothic}, {"p", kMath}, {"x", kGothic}, {"wn", kMath}, {f145, "ＭＳ 明朝"}}));
    // The split pieces continue one line, so each carries eaUnKnown; only the last piece of the
    // gothic run keeps its eaCrlf.
    EXPECT_EQ(endsOf(model), (std::vector<int>{eaUnKnown, eaUnKnown, eaUnKnown, eaCrlf, eaEof}));
}

TEST(TextBlock, EmptyTextRoundTrips)
{
    FixedMeasure measure;
    TTextModel model = makeModel(measure);
    const QByteArray bytes = model.SaveToBytes();
    // Block length 8, then a zero text length and a zero line count.
    EXPECT_EQ(bytes.toHex(), QByteArray("08000000" "00000000" "00000000"));
    TMetaStream stream(bytes);
    ASSERT_TRUE(model.LoadFromStream(stream));
    EXPECT_EQ(model.SaveToBytes(), bytes);
    model.InsertText(QStringLiteral("a")); // an empty text can still be typed into
    EXPECT_EQ(model.Text(), QStringLiteral("a"));
}

// Replaces kGolden's bytes from aAt on with aBytes.
QByteArray patched(int aAt, const QByteArray &aBytes)
{
    // Overwrites in place, so the block keeps its 65 bytes. Offsets follow kGolden: 0 block
    // length, 4 text length, 12 line count, 33 the "Font" tag, 38 the font name length, 56 the
    // point size.
    QByteArray b = kGolden;
    b.replace(aAt, aBytes.size(), aBytes);
    return b;
}

struct HostileCase {
    const char *name;
    QByteArray bytes;
};

class HostileBlockTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileBlockTest, LoadsEmptyAndFlagged)
{
    FixedMeasure measure;
    TTextModel model = makeModel(measure);
    model.SetText(QStringLiteral("old text"));
    TMetaStream stream(GetParam().bytes);
    // Every case must fail, flag the model and drop the old text instead of keeping a partial
    // load. It must also leave the stream within its bytes and the model editable.
    EXPECT_FALSE(model.LoadFromStream(stream));
    EXPECT_TRUE(model.Damaged());
    EXPECT_EQ(model.Count(), 0);
    EXPECT_LE(stream.position(), stream.size());
    model.InsertText(QStringLiteral("1")); // still usable
    EXPECT_EQ(model.Text(), QStringLiteral("1"));
}

// LengthPastEnd announces 62 bytes when only 61 follow; CountBelowTextLines claims no line records
// for a text that has one line.
INSTANTIATE_TEST_SUITE_P(
    Text, HostileBlockTest,
    ::testing::Values(HostileCase{"NoBytes", {}}, HostileCase{"ShortLength", QByteArray("\x05\x00", 2)},
                      HostileCase{"ZeroLength", int32le(0)}, HostileCase{"NegativeLength", int32le(-8)},
                      HostileCase{"LengthPastEnd", patched(0, int32le(62))},
                      HostileCase{"HugeTextLength", patched(4, int32le(0x7FFFFFFF))},
                      HostileCase{"NegativeTextLength", patched(4, int32le(-1))},
                      HostileCase{"HugeLineCount", patched(12, int32le(0x7FFFFFFF))},
                      HostileCase{"NegativeLineCount", patched(12, int32le(-1))},
                      HostileCase{"CountBelowTextLines", patched(12, int32le(0))},
                      HostileCase{"NotAFontRecord", patched(33, QByteArray("Fant"))},
                      HostileCase{"FontSizeZero", patched(56, int32le(0))},
                      HostileCase{"FontNameLengthHuge", patched(38, int32le(0x40000000))}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TextBlock, EveryTruncationLoadsEmpty)
{
    FixedMeasure measure;
    for (int length = 0; length < kGolden.size(); ++length) {
        // Cut the stream, and cut the block while its length word agrees.
        QByteArray cut = kGolden.left(length);
        // The length word is never below 1, so a zero length, tested on its own, never occurs
        // here. At length 10, for example, the block is int32le(6) followed by the 6 bytes from
        // offset 4.
        QByteArray shortBlock = int32le(std::max(1, length - 4)) + kGolden.mid(4, std::max(1, length - 4));
        for (const QByteArray &bytes : {cut, shortBlock}) {
            TTextModel model = makeModel(measure);
            TMetaStream stream(bytes);
            EXPECT_FALSE(model.LoadFromStream(stream)) << length;
            EXPECT_EQ(model.Count(), 0) << length;
        }
    }
}

} // namespace
} // namespace mirtas::test
