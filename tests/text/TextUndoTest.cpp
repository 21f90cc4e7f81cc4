// The editor's undo and redo: steps of one operator, caret entries, and
// redo cleared by a new edit.
#include "text/TextFixture.h"

namespace mirtas::test {
namespace {

// type() makes one InsertText call per character, as key presses do, so any merging of steps is
// the undo stack's work and not the result of one large insert.
class TextUndoTest : public ::testing::Test {
protected:
    FixedMeasure measure;
    TTextModel model = makeModel(measure);
    void type(const QString &aText)
    {
        for (QChar c : aText)
            model.InsertText(QString(c));
    }
};

TEST_F(TextUndoTest, ARunOfTypingIsOneStep)
{
    type(QStringLiteral("あいう12"));
    // The digits were a new run: still typing, still one step.
    EXPECT_EQ(model.UndoStack().Depth(), 1u);
    model.Undo();
    EXPECT_TRUE(model.Empty());
    EXPECT_FALSE(model.CanUndo());
    model.Redo();
    EXPECT_EQ(runsOf(model), (Runs{{"あいう", kGothic}, {"12", kMath}}));
    // After the redo, the caret is after "12", at column 2 of the second run's line.
    EXPECT_EQ(model.Caret(), (TCaretPos{1, 2}));
}

TEST_F(TextUndoTest, EachOperatorIsItsOwnStep)
{
    type(QStringLiteral("abcd"));
    model.BackSpace();
    model.BackSpace();
    model.Return();
    type(QStringLiteral("x"));
    EXPECT_EQ(model.Text(), QStringLiteral("ab\nx"));
    // Undoing walks back one step at a time: the "x", then the Return, then both BackSpaces
    // together as one step, then all of the typing.
    const QStringList expected{"ab\n", "ab", "abcd", ""};
    for (const QString &text : expected) {
        model.Undo();
        EXPECT_EQ(model.Text(), text);
    }
    EXPECT_FALSE(model.CanUndo());
    for (int i = 0; i < 4; ++i)
        model.Redo();
    EXPECT_EQ(model.Text(), QStringLiteral("ab\nx"));
    EXPECT_FALSE(model.CanRedo());
}

TEST_F(TextUndoTest, CaretMovesAreUndoneAndSplitTypingSteps)
{
    type(QStringLiteral("ab"));
    model.MoveCaret(TCaretMove::Left);
    type(QStringLiteral("c"));
    EXPECT_EQ(model.Text(), QStringLiteral("acb"));
    model.Undo();
    EXPECT_EQ(model.Text(), QStringLiteral("ab"));
    // The caret move is a step of its own between the two runs of typing. Undoing "c" leaves the
    // caret at (0,1), undoing the move puts it back at (0,2), and the next undo clears "ab".
    EXPECT_EQ(model.Caret(), (TCaretPos{0, 1}));
    model.Undo();
    EXPECT_EQ(model.Caret(), (TCaretPos{0, 2}));
    model.Undo();
    EXPECT_EQ(model.Text(), QString());
}

TEST_F(TextUndoTest, NewEditClearsRedo)
{
    type(QStringLiteral("ab"));
    model.Undo();
    EXPECT_TRUE(model.CanRedo());
    type(QStringLiteral("z"));
    // The new typing drops the undone "ab" from the redo side.
    EXPECT_FALSE(model.CanRedo());
    EXPECT_EQ(model.Text(), QStringLiteral("z"));
}

TEST(TextUndoStack, DropsOnlyRepeatsOfOneOperator)
{
    TTextUndo undo;
    // Record returns whether a new entry was pushed. A repeated caret entry at the same place is
    // dropped, and a second tuDelete is dropped even with another place and text. Both tuAttribute
    // entries are kept, and with recording off nothing goes in, so five pushes give a depth of 5.
    EXPECT_TRUE(undo.Record({tuCaret, {0, 1}, {}}));
    EXPECT_FALSE(undo.Record({tuCaret, {0, 1}, {}}));
    EXPECT_TRUE(undo.Record({tuCaret, {0, 2}, {}}));
    EXPECT_TRUE(undo.Record({tuDelete, {0, 2}, "x"}));
    EXPECT_FALSE(undo.Record({tuDelete, {0, 1}, "y"}));
    EXPECT_TRUE(undo.Record({tuAttribute, {}, "a"}));
    EXPECT_TRUE(undo.Record({tuAttribute, {}, "b"}));
    undo.SetRecording(false);
    EXPECT_FALSE(undo.Record({tuInsert, {}, "c"}));
    EXPECT_EQ(undo.Depth(), 5u);
}

} // namespace
} // namespace mirtas::test
