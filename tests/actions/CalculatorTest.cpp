// The calculator: formula recognition, each operator over ordinary, zero,
// negative, empty, non-numeric and out-of-range operands (never undefined
// behaviour), the random operator's draws, and the number puzzle.
#include "actions/Calculator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace mirtas::test {
namespace {

// The 64-bit limits drive the overflow cases: kMax64 + 1 and −kMin64 do not fit a whole number.
constexpr qlonglong kMin64 = std::numeric_limits<qlonglong>::min();
constexpr qlonglong kMax64 = std::numeric_limits<qlonglong>::max();

// Overloads that build QVariant operands of each kind the cases use: 64-bit whole numbers,
// booleans and texts.
QVariant v(qlonglong aValue) { return QVariant(aValue); }
QVariant v(bool aValue) { return QVariant(aValue); }
QVariant v(const char *aText) { return QVariant(QString::fromUtf8(aText)); }

TEST(CalcRecognition, FormulaNeedsOperatorsEndingInEquals)
{
    const struct {
        const char16_t *Text;
        bool Arithmetic;
    } cases[] = {
        {u"+=", true},
        {u"==", true},
        {u"+-*/%@=!><|_\".=", true},
        {u"=", false},
        {u"", false},
        {u"+", false},
        {u"+=+", false},
        {u"a=", false},
        {u"+ =", false},
        {u"＋=", false}, // a full-width plus is no operator
        {u"<セル>=", false},
    };
    // Only texts made wholly of operator characters and ending in '=' pass: "==" passes because
    // '=' is also an operator, a lone "=" has no operator, "+=+" does not end in '=', and a space
    // or a full-width sign breaks the run.
    for (const auto &c : cases)
        EXPECT_EQ(TCalculator::IsArithmetic(QString::fromUtf16(c.Text)), c.Arithmetic)
            << QString::fromUtf16(c.Text).toStdString();
}

// One evaluation: the formula, its operands, the expected result text and whether the break flag
// should end up set.
struct TEvalCase {
    const char16_t *Formula;
    QVariantList Operands;
    const char *Result;
    bool Break;
};

void expectEvaluations(const std::vector<TEvalCase> &aCases)
{
    for (const auto &c : aCases) {
        // A fresh calculator for each case, so nothing carries over from one case to the next.
        TCalculator calc;
        bool brk = false;
        const QString formula = QString::fromUtf16(c.Formula);
        QStringList shown;
        for (const auto &o : c.Operands)
            shown << TCalculator::TextOf(o);
        // The trace shows the formula and each operand as TextOf prints it, so a failing case can
        // be told apart from the others.
        SCOPED_TRACE((formula + u' ' + shown.join(u' ')).toStdString());
        EXPECT_EQ(calc.Evaluate(formula, c.Operands, brk), QString::fromUtf8(c.Result));
        EXPECT_EQ(brk, c.Break);
    }
}

TEST(CalcOperators, SumDifferenceProduct)
{
    // In these cases operands are read as numbers after trimming; a text that is no finite number,
    // an empty text and a null variant count as 0 ("abc" + 4 = 4, "inf" + 2 = 2), and true counts
    // as 1. Results print with 15 significant digits, so kMax64 + 1 shows as 9.22337203685478e+18.
    expectEvaluations({
        {u"+=", {v(3LL), v(4LL)}, "7", false},
        {u"+=", {v("3"), v("4")}, "7", false},
        {u"+=", {v(" 3 "), v("-4")}, "-1", false},
        {u"+=", {v("2.5"), v(1LL)}, "3.5", false},
        {u"+=", {v("abc"), v(4LL)}, "4", false}, // no number counts as 0
        {u"+=", {v(""), v("")}, "0", false},
        {u"+=", {QVariant(), v(2LL)}, "2", false},
        {u"+=", {v("inf"), v(2LL)}, "2", false},
        {u"+=", {v(true), v(2LL)}, "3", false},
        {u"-=", {v(3LL), v(5LL)}, "-2", false},
        {u"-=", {v("0.1"), v("0.1")}, "0", false},
        {u"*=", {v(-3LL), v(4LL)}, "-12", false},
        {u"*=", {v(7LL), v("x")}, "0", false},
        // Out of range: whole numbers go on as reals, infinities are empty.
        {u"+=", {v(kMax64), v(1LL)}, "9.22337203685478e+18", false},
        {u"-=", {v(kMin64), v(1LL)}, "-9.22337203685478e+18", false},
        {u"*=", {v(kMin64), v(-1LL)}, "9.22337203685478e+18", false},
        {u"+=", {v("99999999999999999999"), v(1LL)}, "1e+20", false},
        {u"*=", {v("1e300"), v("1e300")}, "", false},
        {u"-=", {v("-1e308"), v("1e308")}, "", false},
        {u"*+=", {v("1e300"), v("1e300"), v(5LL)}, "5", false}, // the empty result counts as 0
    });
}

TEST(CalcOperators, QuotientAndRemainder)
{
    // Division by zero, by a non-number or by an empty text, or a result beyond the reals, gives
    // an empty text, which a later operator reads as 0 (1 / 0 + 5 = 5). The remainder rounds reals
    // to whole numbers and takes the left side's sign: −7 % 3 = −1, 7 % −3 = 1, and kMin64 % −1
    // gives 0.
    expectEvaluations({
        {u"/=", {v(7LL), v(2LL)}, "3.5", false},
        {u"/=", {v(6LL), v(3LL)}, "2", false},
        {u"/=", {v(-1LL), v(3LL)}, "-0.333333333333333", false},
        {u"/=", {v(0LL), v(5LL)}, "0", false},
        {u"/=", {v(1LL), v(0LL)}, "", false},
        {u"/=", {v(1LL), v("0.0")}, "", false},
        {u"/=", {v(1LL), v("x")}, "", false},
        {u"/=", {v(1LL), v("")}, "", false},
        {u"/=", {v("1e300"), v("1e-300")}, "", false},
        {u"/+=", {v(1LL), v(0LL), v(5LL)}, "5", false},
        {u"%=", {v(7LL), v(3LL)}, "1", false},
        {u"%=", {v(-7LL), v(3LL)}, "-1", false},
        {u"%=", {v(7LL), v(-3LL)}, "1", false},
        {u"%=", {v("7.6"), v(3LL)}, "2", false}, // reals round to whole numbers
        {u"%=", {v("x"), v(3LL)}, "0", false},
        {u"%=", {v(7LL), v(0LL)}, "", false},
        {u"%=", {v(7LL), v("x")}, "", false},
        {u"%=", {v(kMin64), v(-1LL)}, "0", false},
        {u"%=", {v("1e300"), v(7LL)}, "", false},
        {u"%=", {v(7LL), v("-1e19")}, "", false},
    });
}

TEST(CalcOperators, RoundingAt)
{
    // Halves go to even in the cases shown (1250 at −2 gives 1200, 1350 gives 1400, 2.5 at 1 gives
    // 2, 3.5 gives 4); a count past ±31 or no number acts as 0, and 1e300 on either side gives an
    // empty text.
    expectEvaluations({
        {u"@=", {v("3.14159"), v(3LL)}, "3.14", false},
        {u"@=", {v(1234LL), v(-2LL)}, "1200", false},
        {u"@=", {v(1250LL), v(-2LL)}, "1200", false}, // halves to even
        {u"@=", {v(1350LL), v(-2LL)}, "1400", false},
        {u"@=", {v("2.5"), v(1LL)}, "2", false},
        {u"@=", {v("3.5"), v(1LL)}, "4", false},
        {u"@=", {v("3.14159"), v(0LL)}, "3", false},
        {u"@=", {v("3.14159"), v("x")}, "3", false},
        {u"@=", {v("3.14159"), v(32LL)}, "3", false},
        {u"@=", {v("3.14159"), v(-32LL)}, "3", false},
        {u"@=", {v("3.14159"), v(31LL)}, "3.14159", false},
        {u"@=", {v(12345LL), v(-31LL)}, "0", false},
        {u"@=", {v("0.4"), v(3LL)}, "0", false}, // not above 0 once whole
        {u"@=", {v("-3.7"), v(2LL)}, "-4", false},
        {u"@=", {v("abc"), v(2LL)}, "0", false},
        {u"@=", {v("1e300"), v(2LL)}, "", false},
        {u"@=", {v(5LL), v("1e300")}, "", false},
        {u"@=", {v(kMax64), v(31LL)}, "9.22337203685478e+18", false},
        {u"@=", {v(kMax64), v(-31LL)}, "0", false},
    });
}

TEST(CalcOperators, TextsJoinedAndCut)
{
    // '|' joins both operands as printed, keeping "2.50" as written; '_' cuts as many characters
    // from the end of the left text as the right text has, counting characters and not bytes, so
    // "日本語" less one gives "日本", and cutting all or more leaves an empty text.
    expectEvaluations({
        {u"|=", {v(3LL), v(4LL)}, "34", false},
        {u"|=", {v("ab"), v("")}, "ab", false},
        {u"|=", {v("2.50"), v(-1LL)}, "2.50-1", false},
        {u"|+=", {v(3LL), v(4LL), v(1LL)}, "35", false},
        {u"/|=", {v(1LL), v(0LL), v("x")}, "x", false},
        {u"_=", {v("abcdef"), v("xy")}, "abcd", false},
        {u"_=", {v("ab"), v("xy")}, "", false},
        {u"_=", {v("ab"), v("xyz")}, "", false},
        {u"_=", {v("ab"), v("")}, "ab", false},
        {u"_=", {v(12345LL), v(10LL)}, "123", false},
        {u"_=", {v("日本語"), v("x")}, "日本", false},
    });
}

TEST(CalcOperators, ComparisonsSetTheBreakWhenFalse)
{
    // Each formula ends in '=', so ">=" is the operator '>' alone and 0 "<=" 0 is False. Two
    // operands that both read as numbers compare as numbers ("10" > "9"); otherwise they compare
    // as texts, so "10" against "9x" compares '1' with '9'. A False result sets the break and
    // counts as 0 later, True as 1, and '.' gives an empty text with the break set.
    expectEvaluations({
        {u">=", {v(2LL), v(5LL)}, "False", true},
        {u">=", {v(5LL), v(2LL)}, "True", false},
        {u"<=", {v(-1LL), v(0LL)}, "True", false},
        {u"<=", {v(0LL), v(0LL)}, "False", true},
        {u"==", {v(3LL), v("3.0")}, "True", false},
        {u"==", {v("03"), v(" 3")}, "True", false},
        {u"!=", {v(3LL), v(4LL)}, "True", false},
        {u"!=", {v("a"), v("a")}, "False", true},
        {u"==", {v("a"), v("b")}, "False", true},
        {u">=", {v("10"), v("9")}, "True", false}, // numbers, not texts
        {u">=", {v("10"), v("9x")}, "False", true}, // texts, "1" < "9"
        {u">=", {v("b"), v("a")}, "True", false},
        {u">=", {v(""), v("0")}, "False", true},
        {u">=", {v("1e300"), v(kMax64)}, "True", false},
        {u"+>=", {v(2LL), v(3LL), v(4LL)}, "True", false},
        {u"<+=", {v(5LL), v(2LL), v(4LL)}, "4", true}, // False counts as 0
        {u".=", {v(3LL), v(4LL)}, "", true},
        {u".+=", {v(3LL), v(4LL), v(1LL)}, "1", true},
    });
}

TEST(CalcOperators, MalformedInputFails)
{
    expectEvaluations({
        {u"+", {v(1LL)}, "?????", false},
        {u"+=", {v(1LL), v(2LL), v(3LL)}, "?????", false},
        {u"+=", {v(1LL)}, "?????", false},
        {u"a=", {v(1LL), v(2LL)}, "?????", false},
    });
}

TEST(CalcRandom, DrawsBetweenTheMagnitudesAtMost501Times)
{
    const struct {
        QVariant Left, Right;
        std::vector<std::int64_t> Script; // repeated when shorter than the draws
        const char *Result;
        int Draws;
        std::int64_t Bound;
    } cases[] = {
        {v(3LL), v(7LL), {1, 2, 5}, "5", 3, 7},
        {v(7LL), v(3LL), {3}, "3", 1, 7},
        {v(-7LL), v("3"), {6}, "6", 1, 7},
        {v(0LL), v(5LL), {0}, "0", 1, 5},
        {v(3LL), v(7LL), {0}, "0", 501, 7}, // gives up, the last draw stands
        {v(3LL), v(7LL), {0, 1}, "0", 501, 7},
        {v(4LL), v(-4LL), {}, "4", 0, 0},
        {v(0LL), v(0LL), {}, "0", 0, 0},
        {v("x"), v(2LL), {1}, "1", 1, 2},
        {v(kMin64), v(3LL), {}, "", 0, 0},
        {v("1e300"), v(3LL), {}, "", 0, 0},
    };
    // Draws run below the larger magnitude until one falls between the two magnitudes, low
    // included and high excluded: for 3 and 7 the script 1, 2, 5 takes three draws and gives 5.
    // Signs are dropped (−7 and 3 use bound 7), equal magnitudes give that value with no draw,
    // after 501 misses the last draw stands, and kMin64 or 1e300 give an empty text with no draw.
    for (const auto &c : cases) {
        SCOPED_TRACE(TCalculator::TextOf(c.Left).toStdString() + " " + TCalculator::TextOf(c.Right).toStdString());
        TCalculator calc;
        int draws = 0;
        std::int64_t bound = 0;
        // The scripted Draw replaces the generator: it records the bound requested and returns the
        // script's values in turn, cycling, so each case can count its draws.
        calc.Draw = [&](std::int64_t aBound) {
            bound = aBound;
            return c.Script[std::size_t(draws++) % c.Script.size()];
        };
        bool brk = false;
        // '"' is the random operator, followed by the closing '='; the break must stay unset in
        // every case listed.
        EXPECT_EQ(calc.Evaluate(QStringLiteral("\"="), {c.Left, c.Right}, brk), QString::fromUtf8(c.Result));
        EXPECT_EQ(draws, c.Draws);
        EXPECT_EQ(bound, c.Bound);
        EXPECT_FALSE(brk);
    }
}

TEST(CalcRandom, OwnGeneratorStaysInRangeAndRepeatsFromASeed)
{
    // Two calculators given the same seed produce the same sequence, and swapping the operands to
    // (20, 10) still draws from [10, 20).
    TCalculator a, b;
    a.Seed(42);
    b.Seed(42);
    bool brk = false;
    for (int i = 0; i < 200; ++i) {
        const QString drawn = a.Evaluate(QStringLiteral("\"="), {v(10LL), v(20LL)}, brk);
        const int n = drawn.toInt();
        EXPECT_TRUE(n >= 10 && n < 20) << drawn.toStdString();
        EXPECT_EQ(b.Evaluate(QStringLiteral("\"="), {v(20LL), v(10LL)}, brk), drawn);
    }
    // A huge range draws without overflow.
    const QString far = a.Evaluate(QStringLiteral("\"="), {v(kMax64), v(1LL)}, brk);
    // For the range 1 to kMax64 the draw must come out at least 1, so the span is handled without
    // overflowing.
    EXPECT_GE(far.toLongLong(), 1);
}

// Evaluates an answer "3,+4,*2" left to right, independently of the search.
std::int64_t valueOfAnswer(const QString &aAnswer, bool &aAllPlus, bool &aAllTimes)
{
    // The answer is a first value followed by comma-separated steps, each an operator character
    // and a number, applied strictly left to right: "3,+4,*2" is (3 + 4) × 2 = 14.
    const QStringList parts = aAnswer.split(u',');
    std::int64_t acc = parts[0].toLongLong();
    aAllPlus = aAllTimes = true;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QChar op = parts[i][0];
        const std::int64_t x = parts[i].mid(1).toLongLong();
        // Each flag stays true only while every step uses that one operator; answers built from
        // '+' alone or '*' alone must not be offered.
        aAllPlus = aAllPlus && op == u'+';
        aAllTimes = aAllTimes && op == u'*';
        if (op == u'+')
            acc += x;
        else if (op == u'-')
            acc -= x;
        else if (op == u'*')
            acc *= x;
        else {
            // Any other operator is division, and only exact divisions may be offered, so a
            // remainder fails the check.
            EXPECT_EQ(acc % x, 0) << aAnswer.toStdString();
            acc /= x;
        }
    }
    return acc;
}

TEST(PermPuzzle, AnswersReachTheGoalOnceEach)
{
    const struct {
        std::int32_t Goal;
        std::vector<std::int32_t> Values;
        QStringList Present, Absent;
    } cases[] = {
        {10, {2, 3, 4}, {"2,*3,+4", "3,*2,+4", "4,*3,-2", "3,*4,-2"}, {}},
        {5, {3, 2, 4}, {"4,/2,+3", "2,*4,-3"}, {"3,/2,+4"}}, // division only when exact
        {9, {2, 3, 4}, {}, {"2,+3,+4"}},                     // '+' alone is no puzzle
        {24, {2, 3, 4}, {}, {"2,*3,*4"}},                    // nor '*' alone
        {0, {0, 5, 3}, {"0,/5,*3", "3,*0,/5"}, {"0,*5,*3", "5,/0,*3"}},
        {-6, {-2, 3, 1}, {"-2,*3,/1", "3,/1,*-2"}, {"-2,*3,*1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Goal);
        // For each case, ACount must match the list, listed answers appear exactly once, forbidden
        // ones are absent, none repeats, each reaches the goal and none is all '+' or all '*'. For
        // goal 10 from 2, 3, 4: "2,*3,+4" is 6 + 4 = 10; for goal 5, "3,/2,+4" is absent because 3
        // / 2 is not exact.
        const TPermutation perm(c.Goal, c.Values);
        ASSERT_FALSE(perm.Refused());
        EXPECT_EQ(perm.ACount(), perm.Anser().size());
        for (const auto &a : c.Present)
            EXPECT_EQ(perm.Anser().count(a), 1) << a.toStdString();
        for (const auto &a : c.Absent)
            EXPECT_FALSE(perm.Anser().contains(a)) << a.toStdString();
        QStringList unique = perm.Anser();
        unique.removeDuplicates();
        EXPECT_EQ(unique.size(), perm.Anser().size());
        for (const auto &a : perm.Anser()) {
            bool allPlus = false, allTimes = false;
            EXPECT_EQ(valueOfAnswer(a, allPlus, allTimes), c.Goal) << a.toStdString();
            EXPECT_FALSE(allPlus || allTimes) << a.toStdString();
        }
        // AnswerText is the answers joined by newlines.
        EXPECT_EQ(perm.AnswerText(), perm.Anser().join(u'\n'));
    }
}

TEST(PermPuzzle, TooManyValuesFail)
{
    const TPermutation perm(10, {1, 2, 3, 4, 5, 6, 7});
    EXPECT_TRUE(perm.Refused());
    EXPECT_EQ(perm.ACount(), 0);
    EXPECT_EQ(perm.AnswerText(), QStringLiteral("?????"));

    const TPermutation most(10, {1, 2, 3, 4, 5, 6});
    EXPECT_FALSE(most.Refused());
    EXPECT_GT(most.ACount(), 0);
}

TEST(PermPuzzle, ExtremeValuesNeverOverflow)
{
    constexpr auto big = std::numeric_limits<std::int32_t>::max();
    constexpr auto low = std::numeric_limits<std::int32_t>::min();
    // Values at the 32-bit limits, together with −1 and 0, must give only answers that reach 1
    // when replayed in 64-bit arithmetic.
    const TPermutation perm(1, {big, low, -1, big, 0});
    for (const auto &a : perm.Anser()) {
        bool allPlus = false, allTimes = false;
        EXPECT_EQ(valueOfAnswer(a, allPlus, allTimes), 1) << a.toStdString();
    }
    const TPermutation none(7, {});
    EXPECT_EQ(none.ACount(), 0);
    EXPECT_EQ(none.AnswerText(), QString());
}

} // namespace
} // namespace mirtas::test
