// Wrapping at a width with the line-breaking rules, unwrapping (which never
// joins a run to a label's fraction), and how the model keeps wrapped lines
// through edits.
#include "stream/MetaStream.h"
#include "text/TextBlock.h"
#include "text/TextFixture.h"

namespace mirtas::test {
namespace {

// Here the width is a number of characters, since every character is measured as 1.0 wide. kinsoku
// turns the line-breaking rules on, and keepWords keeps words and numbers whole.
struct WrapCase {
    const char *name;
    QString text;
    double width;
    bool kinsoku;
    bool keepWords;
    QStringList lines;
};

class WrapTableTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTableTest, BreaksAt)
{
    const WrapCase &c = GetParam();
    const std::vector<double> widths(size_t(c.text.size()), 1.0);
    QStringList lines;
    int start = 0;
    // findLineBreaks gives the offsets where new lines start. Each slice runs from the previous
    // offset, and the tail after the last one is added after the loop, so n breaks give n + 1
    // lines.
    for (int b : findLineBreaks(c.text, widths, {c.width, c.kinsoku, c.keepWords})) {
        lines.append(c.text.mid(start, b - start));
        start = b;
    }
    lines.append(c.text.mid(start));
    EXPECT_EQ(lines, c.lines);
}

// In CommaNotAtLineStart, a width of 2 would put "、" first on line two, so "い" moves down with it.
// NothingSatisfiesTheRules falls back to breaking at the width. A width under one character still
// places one character per line, and a width of 0 breaks nowhere.
INSTANTIATE_TEST_SUITE_P(
    Text, WrapTableTest,
    ::testing::Values(
        WrapCase{"Plain", "あいうえお", 2, true, true, {"あい", "うえ", "お"}},
        WrapCase{"CommaNotAtLineStart", "あい、うえ", 2, true, true, {"あ", "い、", "うえ"}},
        WrapCase{"CommaWithoutKinsoku", "あい、うえ", 2, false, true, {"あい", "、う", "え"}},
        WrapCase{"StopAndSmallKana", "あいっう。", 2, true, true, {"あ", "いっ", "う。"}},
        WrapCase{"OpeningBracketNotAtLineEnd", "あい「う」え", 3, true, true, {"あい", "「う」", "え"}},
        WrapCase{"ClosingBracket", "あいう」え", 3, true, true, {"あい", "う」え"}},
        WrapCase{"NothingSatisfiesTheRules", "、、、、", 2, true, true, {"、、", "、、"}},
        WrapCase{"WordKeptWhole", "ab cdef", 4, true, true, {"ab ", "cdef"}},
        WrapCase{"WordSplitWhenNotKept", "ab cdef", 4, true, false, {"ab c", "def"}},
        WrapCase{"WordLongerThanALine", "abcdefgh", 3, true, true, {"abc", "def", "gh"}},
        WrapCase{"NumberKeptWhole", "x=1234", 4, true, true, {"x=", "1234"}},
        WrapCase{"NarrowerThanOneCharacter", "あい", 0.5, true, true, {"あ", "い"}},
        WrapCase{"NoWidthNoWrap", "あいうえお", 0, true, true, {"あいうえお"}}),
    [](const auto &info) { return std::string(info.param.name); });

class ModelWrapTest : public ::testing::Test {
protected:
    FixedMeasure measure;
    TTextModel model = makeModel(measure);
    // Every test here starts from a width of 3 characters with both rules on.
    void SetUp() override { model.SetWrap({3, true, true}); }
};

TEST(UnwrapTest, ARunIsNeverJoinedToALabelFraction)
{
    // Runs of one look are joined, but never into a label's fraction item.
    TTextLines lines;
    for (const auto &[text, end] : {std::pair{"1", eaUnKnown}, {"@frac(2,3)", eaCustom}, {"c", eaUnKnown},
                                    {"m", eaUnKnown}, {"", eaEof}})
        lines.push_back({QString::fromUtf8(text), TStrAttr{0, end, 1.0f, 0.0f, TMetaFont()}});
    unwrapLines(lines);
    QStringList texts;
    for (const TTextLine &line : lines)
        texts.append(line.Text);
    // "c", "m" and the empty end line join into "cm", while "1" and "c" stay apart from the
    // fraction, which keeps eaCustom.
    EXPECT_EQ(texts, (QStringList{"1", "@frac(2,3)", "cm"}));
    EXPECT_EQ(lines[1].Attr.EOLAttr, eaCustom);
}

TEST_F(ModelWrapTest, TypingWrapsAndDeletingJoinsAgain)
{
    model.InsertText(QStringLiteral("あいうえお"));
    // "あいうえお" at a width of 3 wraps after "う", the first line is marked eaWrapped, and the caret
    // sits after "お" at (1, 2). Two BackSpaces remove "えお", and the empty wrapped line goes with
    // them.
    EXPECT_EQ(model.DisplayLines(), (QStringList{"あいう", "えお"}));
    EXPECT_EQ(endsOf(model), (std::vector<int>{eaWrapped, eaEof}));
    EXPECT_EQ(model.Caret(), (TCaretPos{1, 2}));
    model.BackSpace();
    model.BackSpace();
    EXPECT_EQ(model.DisplayLines(), (QStringList{"あいう"}));
    EXPECT_EQ(model.Count(), 1);
    EXPECT_EQ(model.Text(), QStringLiteral("あいう"));
}

TEST_F(ModelWrapTest, WrapsAcrossRunsOfTwoFonts)
{
    model.SetWrap({2, true, false});
    for (const char *s : {"あ", "1", "2", "い"})
        model.InsertText(QString::fromUtf8(s));
    // At a width of 2 with words not kept, the wrap falls inside the digit run, so "1" and "2"
    // become runs of their own and "1" ends eaWrapped.
    EXPECT_EQ(model.DisplayLines(), (QStringList{"あ1", "2い"}));
    EXPECT_EQ(runsOf(model), (Runs{{"あ", kGothic}, {"1", kMath}, {"2", kMath}, {"い", kGothic}}));
    EXPECT_EQ(endsOf(model), (std::vector<int>{eaUnKnown, eaWrapped, eaUnKnown, eaEof}));
    // Unwrapped, the digits are one run again.
    model.SetWrap({0, true, false});
    EXPECT_EQ(runsOf(model), (Runs{{"あ", kGothic}, {"12", kMath}, {"い", kGothic}}));
}

TEST_F(ModelWrapTest, CaretMovesOverDisplayLines)
{
    model.SetText(QStringLiteral("あいうえお"));
    model.SetCaret({1, 1});
    model.MoveCaret(TCaretMove::Up);
    EXPECT_EQ(model.Caret(), (TCaretPos{0, 1}));
    model.MoveCaret(TCaretMove::End);
    EXPECT_EQ(model.Caret(), (TCaretPos{0, 3}));
    model.MoveCaret(TCaretMove::Right);
    EXPECT_EQ(model.Caret(), (TCaretPos{1, 1}));
    model.MoveCaret(TCaretMove::Home);
    EXPECT_EQ(model.Caret(), (TCaretPos{1, 0}));
    model.MoveCaret(TCaretMove::Left);
    EXPECT_EQ(model.Caret(), (TCaretPos{0, 2}));
}

TEST_F(ModelWrapTest, CharacterSpacingNarrowsTheLine)
{
    model.SetText(QStringLiteral("abcd"));
    TTextLines lines = model.Lines();
    ASSERT_EQ(model.DisplayLines(), (QStringList{"abc", "d"}));
    TMetaStream stream;
    TTextLines one{{QStringLiteral("abcd"), lines[0].Attr}};
    one[0].Attr.EOLAttr = eaEof;
    one[0].Attr.CharExtra = 0.5f;
    // One line "abcd" with the first line's attributes, ending eaEof and with a CharExtra of 0.5.
    writeTextBlock(stream, one);
    stream.seek(0);
    ASSERT_TRUE(model.LoadFromStream(stream));
    EXPECT_EQ(model.DisplayLines(), (QStringList{"abcd"})); // as stored: loading does not rewrap
    model.SetWrap({3, true, true});
    // With the added spacing, only two characters fit in the width of 3.
    EXPECT_EQ(model.DisplayLines(), (QStringList{"ab", "cd"}));
}

} // namespace
} // namespace mirtas::test
