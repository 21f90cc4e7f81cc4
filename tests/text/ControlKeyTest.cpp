// The control keys as model operations: back space, delete, return, caret
// movement and the selection.
#include "text/TextFixture.h"

namespace mirtas::test {
namespace {

// Each test gets its own model. The field measure is declared before model, so it is built first
// and makeModel can be handed it.
class ControlKeyTest : public ::testing::Test {
protected:
    FixedMeasure measure;
    TTextModel model = makeModel(measure);
};

TEST_F(ControlKeyTest, EdgesOfTheTextDoNothing)
{
    // On "ab", back space at (0,0) and delete at (0,2) have nothing to remove. The test expects no
    // undo step and no modified flag, not only unchanged text.
    model.SetText(QStringLiteral("ab"));
    model.SetCaret({0, 0});
    model.BackSpace();
    model.SetCaret({0, 2});
    model.Delete();
    EXPECT_EQ(model.Text(), QStringLiteral("ab"));
    EXPECT_FALSE(model.CanUndo());
    EXPECT_FALSE(model.Modified());

    // A model with no text at all must take both keys and still hold zero lines.
    TTextModel empty = makeModel(measure);
    empty.BackSpace();
    empty.Delete();
    EXPECT_EQ(empty.Count(), 0);
}

TEST_F(ControlKeyTest, ReturnSplitsAndBackSpaceJoins)
{
    model.SetText(QStringLiteral("abc"));
    model.SetCaret({0, 1});
    model.Return();
    EXPECT_EQ(model.Text(), QStringLiteral("a\nbc"));
    EXPECT_EQ(endsOf(model), (std::vector<int>{eaCrlf, eaEof}));
    EXPECT_EQ(model.Caret(), (TCaretPos{1, 0}));

    model.BackSpace();
    EXPECT_EQ(model.Text(), QStringLiteral("abc"));
    EXPECT_EQ(model.Count(), 1);
    EXPECT_EQ(model.Caret(), (TCaretPos{0, 1}));
}

TEST_F(ControlKeyTest, ReturnAtEndsMakesEmptyLinesInTheRunsFont)
{
    // Into a fresh model, "12" is a single run in kMath.
    model.InsertText(QStringLiteral("12"));
    // Both returns at the end of that run make empty lines, and the runs listed after them show
    // those lines in kMath.
    model.Return();
    model.Return();
    EXPECT_EQ(model.Text(), QStringLiteral("12\n\n"));
    EXPECT_EQ(runsOf(model), (Runs{{"12", kMath}, {"", kMath}, {"", kMath}}));
    model.SetCaret({0, 0});
    // Return at (0,0) puts an empty line before "12" and moves the caret to the start of the
    // pushed line.
    model.Return();
    EXPECT_EQ(model.Text(), QStringLiteral("\n12\n\n"));
    EXPECT_EQ(model.Caret(), (TCaretPos{1, 0}));
}

TEST_F(ControlKeyTest, DeleteJoinsTheNextLineAndDeletesForward)
{
    model.SetText(QStringLiteral("ab\ncd"));
    model.SetCaret({0, 2});
    model.Delete();
    EXPECT_EQ(model.Text(), QStringLiteral("abcd"));
    EXPECT_EQ(model.Caret(), (TCaretPos{0, 2}));
    model.Delete();
    EXPECT_EQ(model.Text(), QStringLiteral("abd"));
}

TEST_F(ControlKeyTest, BackSpaceAcrossRunsRemovesEmptiedRun)
{
    model.InsertText(QStringLiteral("あ"));
    model.InsertText(QStringLiteral("12"));
    // The first back space takes the "2". The second empties the kMath run, which goes away and
    // leaves the caret at the end of "あ", column 1.
    model.BackSpace();
    EXPECT_EQ(runsOf(model), (Runs{{"あ", kGothic}, {"1", kMath}}));
    model.BackSpace();
    EXPECT_EQ(runsOf(model), (Runs{{"あ", kGothic}}));
    EXPECT_EQ(model.Caret(), (TCaretPos{0, 1}));
    // Back in the Gothic run, digits switch again.
    model.InsertText(QStringLiteral("3"));
    EXPECT_EQ(runsOf(model), (Runs{{"あ", kGothic}, {"3", kMath}}));
}

TEST_F(ControlKeyTest, JoiningLinesOfTwoFontsKeepsBothRuns)
{
    model.InsertText(QStringLiteral("あ"));
    model.Return();
    model.InsertText(QStringLiteral("7"));
    model.SetCaret({1, 0});
    // Back space at (1,0) joins the lines but keeps the Gothic and kMath runs apart. The first
    // run's end turns from eaCrlf into eaUnKnown.
    model.BackSpace();
    EXPECT_EQ(runsOf(model), (Runs{{"あ", kGothic}, {"7", kMath}}));
    EXPECT_EQ(endsOf(model), (std::vector<int>{eaUnKnown, eaEof}));
    EXPECT_EQ(model.Caret(), (TCaretPos{0, 1}));
}

TEST_F(ControlKeyTest, CaretMovesOverLinesAndRuns)
{
    model.SetText(QStringLiteral("abc\nde"));
    model.SetCaret({0, 2});
    struct Step {
        TCaretMove move;
        TCaretPos expected;
    };
    const Step steps[] = {
        {TCaretMove::Down, {1, 2}},  {TCaretMove::Right, {1, 2}}, {TCaretMove::Home, {1, 0}},
        {TCaretMove::Left, {0, 3}},  {TCaretMove::Right, {1, 0}}, {TCaretMove::Up, {0, 0}},
        {TCaretMove::Up, {0, 0}},    {TCaretMove::End, {0, 3}},   {TCaretMove::Down, {1, 2}},
        {TCaretMove::TextHome, {0, 0}}, {TCaretMove::TextEnd, {1, 2}},
    };
    for (const Step &s : steps) {
        model.MoveCaret(s.move);
        // The move's number is printed so a failing step can be told apart.
        EXPECT_EQ(model.Caret(), s.expected) << int(s.move);
    }
}

TEST_F(ControlKeyTest, ShiftMovesSelectAndKeysApplyToTheSelection)
{
    model.SetText(QStringLiteral("abc\ndef"));
    model.SetCaret({0, 2});
    // From (0,2), shift Down then shift Left selects up to (1,1), that is "c\nd".
    model.MoveCaret(TCaretMove::Down, true);
    model.MoveCaret(TCaretMove::Left, true);
    EXPECT_EQ(model.SelectedText(), QStringLiteral("c\nd"));
    // Back space removes only the selection, joining "ab" and "ef", with the caret at the
    // selection's start.
    model.BackSpace();
    EXPECT_EQ(model.Text(), QStringLiteral("abef"));
    EXPECT_EQ(model.Caret(), (TCaretPos{0, 2}));

    model.SelectAll();
    // Return over a selection of the whole text replaces it with a single line break.
    model.Return();
    EXPECT_EQ(model.Text(), QStringLiteral("\n"));
    EXPECT_EQ(model.Caret(), (TCaretPos{1, 0}));
}

TEST_F(ControlKeyTest, KeyStringsGoOneAtATime)
{
    model.SetText(QStringLiteral("abcd"));
    model.SetCaret({0, 2});
    // The keys are applied in order from (0,2) of "abcd". Back space leaves "acd" with the caret
    // at (0,1); tab is expected to change nothing. Return gives "a\ncd" with the caret at (1,0),
    // and delete removes the "c".
    model.PutCtlChars(QString(QChar(ccBackSpace)) + QChar(ccTab) + QChar(ccReturn) + QChar(ccDelete));
    EXPECT_EQ(model.Text(), QStringLiteral("a\nd"));
}

} // namespace
} // namespace mirtas::test
