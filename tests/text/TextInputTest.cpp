// Typed text and the automatic switch of digits to the arithmetic font.
#include "stream/MetaStream.h"
#include "text/TextBlock.h"
#include "text/TextFixture.h"

namespace mirtas::test {
namespace {

// One table row: the strings given to the model in turn, whether the digit switch starts on, and
// the (text, face name) runs expected at the end.
struct TypingCase {
    const char *name;
    bool digitSwitch;
    std::vector<QString> typed; // each string typed at once; "<" moves the caret left
    Runs runs;
};

class TypingTest : public ::testing::TestWithParam<TypingCase> {};

TEST_P(TypingTest, GivesRuns)
{
    const TypingCase &c = GetParam();
    FixedMeasure measure;
    TTextModel model = makeModel(measure, c.digitSwitch);
    // Two entries are commands, not text: "<" moves the caret one place left, and "off" turns the
    // digit switch off while keeping kMath as the arithmetic face. Every other entry goes in with
    // one InsertText call.
    for (const QString &s : c.typed) {
        if (s == QStringLiteral("<"))
            model.MoveCaret(TCaretMove::Left);
        else if (s == QStringLiteral("off"))
            model.SetInputSettings({false, kMath});
        else
            model.InsertText(s);
    }
    EXPECT_EQ(runsOf(model), c.runs);
    // Whatever was typed, the test expects the last line to carry eaEof.
    EXPECT_EQ(endsOf(model).back(), eaEof);
}

// Each row's name becomes the test's name. In MathRunStaysForDigitsWhenOff, "1" opens a kMath run,
// "2" still joins it as "12" after the switch is off, and "x" opens a kGothic run.
INSTANTIATE_TEST_SUITE_P(
    Text, TypingTest,
    ::testing::Values(
        TypingCase{"DigitsAfterKanaSwitch", true, {"あ", "1", "2"}, {{"あ", kGothic}, {"12", kMath}}},
        TypingCase{"KanaAfterDigitsSwitchesBack", true, {"あ", "12", "い"},
                   {{"あ", kGothic}, {"12", kMath}, {"い", kGothic}}},
        TypingCase{"SwitchOffKeepsFont", false, {"あ", "1", "2"}, {{"あ12", kGothic}}},
        TypingCase{"MixedTextIsNotSwitched", true, {"a1"}, {{"a1", kGothic}}},
        TypingCase{"FullWidthDigits", true, {"１２"}, {{"１２", kMath}}},
        TypingCase{"DigitsIntoEmptyText", true, {"3"}, {{"3", kMath}}},
        TypingCase{"DigitInsideARun", true, {"あい", "<", "1"}, {{"あ", kGothic}, {"1", kMath}, {"い", kGothic}}},
        TypingCase{"MathRunStaysForDigitsWhenOff", true, {"1", "off", "2", "x"}, {{"12", kMath}, {"x", kGothic}}},
        TypingCase{"ControlCharactersDropped", true, {QString("a\tb\r")}, {{"ab", kGothic}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TextInput, DigitRunKeepsSizeOfTheLineItFollows)
{
    FixedMeasure measure;
    TTextModel model = makeModel(measure);
    model.InsertText(QStringLiteral("あ"));
    TTextLines lines = model.Lines();
    ASSERT_EQ(lines.size(), 1u);
    // A line of its own size: the digits that follow keep it.
    TMetaFont big = lines[0].Attr.Font;
    big.SetSize(40);
    TMetaStream stream;
    lines[0].Attr.Font = big;
    // lines is a local copy, so the size-40 font reaches the model only by writing the lines as a
    // text block and loading them back from the start of the stream.
    writeTextBlock(stream, lines);
    stream.seek(0);
    ASSERT_TRUE(model.LoadFromStream(stream));
    model.SetCaret({0, 1});
    model.InsertText(QStringLiteral("5"));
    ASSERT_EQ(model.Count(), 2);
    EXPECT_EQ(model.Lines()[1].Attr.Font.Name(), kMath);
    EXPECT_EQ(model.Lines()[1].Attr.Font.Size(), 40);
}

TEST(TextInput, TypingReplacesTheSelection)
{
    FixedMeasure measure;
    TTextModel model = makeModel(measure, false);
    model.SetText(QStringLiteral("abc\ndef"));
    // The first SetCaret sets the anchor at (0,1). The second, passing true, extends the selection
    // to (1,2), covering "bc", the break and "de". Typing X over it leaves "a" + "X" + "f", with
    // the caret after X.
    model.SetCaret({0, 1});
    model.SetCaret({1, 2}, true);
    EXPECT_EQ(model.SelectedText(), QStringLiteral("bc\nde"));
    model.InsertText(QStringLiteral("X"));
    EXPECT_EQ(model.Text(), QStringLiteral("aXf"));
    EXPECT_FALSE(model.HasSelection());
    EXPECT_EQ(model.Caret(), (TCaretPos{0, 2}));
}

TEST(TextInput, PasteBreaksLinesWithoutSwitching)
{
    FixedMeasure measure;
    TTextModel model = makeModel(measure);
    model.InsertText(QStringLiteral("あい"));
    model.MoveCaret(TCaretMove::Left);
    // The "\r\n" becomes one line break and the digits keep kGothic. The caret ends after "34" on
    // the new second line, at (1,2).
    model.PasteText(QStringLiteral("12\r\n34"));
    EXPECT_EQ(model.Text(), QStringLiteral("あ12\n34い"));
    EXPECT_EQ(model.Caret(), (TCaretPos{1, 2}));
    for (const TTextLine &line : model.Lines())
        EXPECT_EQ(line.Attr.Font.Name(), kGothic);
}

} // namespace
} // namespace mirtas::test
