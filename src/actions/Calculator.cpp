/*
 * Evaluates calculator formulas and solves a number puzzle. Evaluate checks that a formula is made
 * of operator characters ending in '=', then folds the operands left to right through Apply, one
 * operator between each neighbouring pair. When an operator needs a number it reads the value
 * through numberOf, and a non-number counts as 0; a failure gives an invalid QVariant, which
 * prints as empty text. Comparisons that fail, and '.', set aBreak. TPermutation tries each order
 * of its values with operator choices from + - * / and records each formula that reaches the goal
 * in exact whole arithmetic.
 */
#include "actions/Calculator.h"

#include "platform/Rounding.h"

#include <QLocale>

#include <cmath>
#include <limits>
#include <optional>

namespace mirtas {
namespace {

// Every character a formula may contain; the meaning of each is given by Apply's switch.
constexpr QStringView kOperators = u"+-*/%@=!><|_\".";
// The random operator gives up after this many draws below its minimum.
constexpr int kMaxDraws = 501;
// 2^63: reals from here on (or below its negative) fit no whole number.
constexpr double kWholeLimit = 9223372036854775808.0;

// A value read as a number: whole when it can be, else real.
struct TNumber {
    bool Ok = false; // false: not a number (counts as 0)
    bool Whole = true;
    std::int64_t I = 0;
    double D = 0;

    // A whole number converts to double only when an operator needs a real.
    double Real() const { return Whole ? double(I) : D; }
    bool IsZero() const { return Whole ? I == 0 : D == 0; }
};

TNumber wholeNumber(std::int64_t aValue) { return {true, true, aValue, 0}; }

TNumber realNumber(double aValue)
{
    if (!std::isfinite(aValue))
        return {};
    return {true, false, 0, aValue};
}

TNumber numberOf(const QVariant &aValue)
{
    // Bool reads as 1 or 0, signed integer types exactly, and unsigned values above the int64
    // maximum as reals.
    switch (aValue.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Bool:
        return wholeNumber(aValue.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return wholeNumber(aValue.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const auto u = aValue.toULongLong();
        if (u <= std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            return wholeNumber(std::int64_t(u));
        return realNumber(double(u));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return realNumber(aValue.toDouble());
    default:
        break;
    }
    // Anything else goes through its text. " 12 " reads as whole 12; "1.5" fails the whole-number
    // read and is read by the C locale with '.' as the decimal point, so "1,5" is no number.
    const QString text = TCalculator::TextOf(aValue).trimmed();
    bool ok = false;
    const qlonglong whole = text.toLongLong(&ok, 10);
    if (ok)
        return wholeNumber(whole);
    const double real = QLocale::c().toDouble(text, &ok);
    if (ok)
        return realNumber(real); // "inf" and "nan" are no numbers
    return {};
}

// The whole number an operator needs: reals round half to even; nullopt
// when the value does not fit. No number counts as 0.
std::optional<std::int64_t> wholeOf(const TNumber &aNumber)
{
    // No number becomes 0, not nullopt, so a text operand does not make the operator fail.
    if (!aNumber.Ok)
        return 0;
    if (aNumber.Whole)
        return aNumber.I;
    // The rounded value is checked against ±2^63 before it is converted; for example 2.5 → 2 and
    // 3.5 → 4.
    const double rounded = RoundEvenReal(aNumber.D);
    if (rounded >= kWholeLimit || rounded < -kWholeLimit)
        return std::nullopt;
    return RoundEven64(aNumber.D);
}

QVariant realResult(double aValue)
{
    // Infinite or NaN results become an invalid value, which TextOf prints as empty.
    if (!std::isfinite(aValue))
        return {};
    // −0.0 compares equal to 0, so it is replaced by +0.0.
    return aValue == 0 ? QVariant(0.0) : QVariant(aValue); // no "-0"
}

// Sum, difference or product; whole numbers that overflow go on as reals.
QVariant basic(QChar aOperator, const TNumber &aLeft, const TNumber &aRight)
{
    // Non-numbers act as 0: "abc" + 5 gives 5.
    const TNumber l = aLeft.Ok ? aLeft : wholeNumber(0);
    const TNumber r = aRight.Ok ? aRight : wholeNumber(0);
    // Two whole numbers are combined exactly in int64; only on overflow does the operation fall
    // back to doubles, so the int64 maximum + 1 gives about 9.22e18.
    if (l.Whole && r.Whole) {
        long long out = 0;
        bool overflow = false;
        if (aOperator == u'+')
            overflow = __builtin_add_overflow(l.I, r.I, &out);
        else if (aOperator == u'-')
            overflow = __builtin_sub_overflow(l.I, r.I, &out);
        else
            overflow = __builtin_mul_overflow(l.I, r.I, &out);
        if (!overflow)
            return QVariant(qlonglong(out));
    }
    const double a = l.Real(), b = r.Real();
    if (aOperator == u'+')
        return realResult(a + b);
    if (aOperator == u'-')
        return realResult(a - b);
    return realResult(a * b);
}

QVariant remainder(const TNumber &aLeft, const TNumber &aRight)
{
    const auto l = wholeOf(aLeft), r = wholeOf(aRight);
    // A zero divisor, or an operand too large for int64, gives no value.
    if (!l || !r || *r == 0)
        return {};
    // x % −1 is 0 for every x, so returning 0 gives the same result for all left operands.
    if (*r == -1) // the lowest whole number divided by -1 overflows
        return QVariant(qlonglong(0));
    // The sign follows the left operand: −7 % 3 gives −1.
    return QVariant(qlonglong(*l % *r));
}

// Rounding: to n - 1 decimal places for n > 0, to a multiple of 10^|n| for
// n < 0; the whole number itself when it is not above 0, or n is 0 or
// |n| >= 32.
QVariant roundTo(const TNumber &aLeft, const TNumber &aRight)
{
    const auto w = wholeOf(aLeft), n = wholeOf(aRight);
    if (!w || !n)
        return {};
    // A non-positive left operand comes back rounded to whole: −3.7 @ 2 gives −4.
    if (*w <= 0 || *n == 0 || *n >= 32 || *n <= -32)
        return QVariant(qlonglong(*w));
    // The scaling uses the original real, not the rounded whole.
    const double l = aLeft.Ok ? aLeft.Real() : 0.0;
    // 3.14159 @ 3 uses scale 100: 314.159 → 314 → 3.14. 1234 @ −2 uses scale 100: 12.34 → 12 →
    // 1200.
    if (*n > 0) {
        const double scale = std::pow(10.0, double(*n - 1));
        return realResult(RoundEvenReal(l * scale) / scale);
    }
    const double scale = std::pow(10.0, double(-*n));
    return realResult(RoundEvenReal(l / scale) * scale);
}

bool compare(QChar aOperator, const QVariant &aLeft, const QVariant &aRight)
{
    const TNumber l = numberOf(aLeft), r = numberOf(aRight);
    int order = 0;
    if (l.Ok && r.Ok) {
        // Two whole numbers are compared as int64, so values above 2^53 keep their order exactly.
        if (l.Whole && r.Whole)
            order = l.I < r.I ? -1 : (l.I > r.I ? 1 : 0);
        else
            order = l.Real() < r.Real() ? -1 : (l.Real() > r.Real() ? 1 : 0);
    } else {
        // If either side is no number, the texts are compared, so "10" sorts before "9" and "abc"
        // against 5 is a text order.
        order = TCalculator::TextOf(aLeft).compare(TCalculator::TextOf(aRight));
    }
    switch (aOperator.unicode()) {
    case u'=':
        return order == 0;
    case u'!':
        return order != 0;
    case u'>':
        return order > 0;
    default:
        // '<' lands here.
        return order < 0;
    }
}

} // namespace

TCalculator::TCalculator()
    : FRandom(std::make_shared<std::mt19937_64>(std::random_device{}()))
{
    // The lambda holds the shared engine, so the engine lives as long as Draw. It returns a value
    // from 0 to aBound − 1, so aBound must be at least 1.
    Draw = [random = FRandom](std::int64_t aBound) {
        return std::uniform_int_distribution<std::int64_t>(0, aBound - 1)(*random);
    };
}

bool TCalculator::IsArithmetic(const QString &aFormula)
{
    // At least one operator plus the final '=': "+=" passes, while "=" alone and any character
    // outside kOperators fail.
    if (aFormula.size() < 2 || !aFormula.endsWith(u'='))
        return false;
    for (const QChar c : aFormula)
        if (!kOperators.contains(c))
            return false;
    return true;
}

QString TCalculator::TextOf(const QVariant &aValue)
{
    switch (aValue.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Bool:
        // Comparison results print as "True" or "False".
        return aValue.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = aValue.toDouble();
        if (!std::isfinite(d))
            return {};
        // 15 significant digits: 0.1 + 0.2 prints "0.3", and 6.0 prints "6".
        return QString::number(d == 0 ? 0.0 : d, 'g', 15);
    }
    default:
        return aValue.toString();
    }
}

QString TCalculator::Evaluate(const QString &aFormula, const QVariantList &aOperands, bool &aBreak)
{
    // A formula of n characters takes n operands and applies its first n − 1 characters; the final
    // '=' only ends the formula. For example, "+*=" with 2, 3, 4 gives (2 + 3) * 4 = 20, with no
    // precedence.
    if (!IsArithmetic(aFormula) || aOperands.size() != aFormula.size())
        return CalcFailure.toString();
    QVariant result = aOperands[0];
    for (qsizetype i = 1; i < aOperands.size(); ++i)
        result = Apply(aFormula[i - 1], result, aOperands[i], aBreak);
    return TextOf(result);
}

QVariant TCalculator::Apply(QChar aOperator, const QVariant &aLeft, const QVariant &aRight, bool &aBreak)
{
    switch (aOperator.unicode()) {
    case u'.':
        // '.' ends the walk and leaves no value.
        aBreak = true;
        return {};
    case u'|':
        // 12 | 3 gives "123".
        return TextOf(aLeft) + TextOf(aRight);
    case u'_': {
        const QString left = TextOf(aLeft);
        // Drops as many trailing characters from the left text as the right text has: "hello" _
        // "ab" gives "hel", and the result is never shorter than empty.
        return left.left(std::max<qsizetype>(0, left.size() - TextOf(aRight).size()));
    }
    case u'+':
    case u'-':
    case u'*':
        return basic(aOperator, numberOf(aLeft), numberOf(aRight));
    case u'/': {
        const TNumber l = numberOf(aLeft), r = numberOf(aRight);
        // Division by zero or by a non-number gives no value. The result is real even for whole
        // operands: 7 / 2 gives 3.5.
        if (!r.Ok || r.IsZero())
            return {};
        return realResult((l.Ok ? l.Real() : 0.0) / r.Real());
    }
    case u'%':
        return remainder(numberOf(aLeft), numberOf(aRight));
    case u'@':
        return roundTo(numberOf(aLeft), numberOf(aRight));
    case u'"':
        return RandomBetween(aLeft, aRight);
    case u'=':
    case u'!':
    case u'>':
    case u'<': {
        const bool holds = compare(aOperator, aLeft, aRight);
        // A failed comparison still returns false as its value, besides setting aBreak.
        if (!holds)
            aBreak = true;
        return holds;
    }
    default:
        return {};
    }
}

// A whole number from min(|L|, |R|) to max(|L|, |R|) - 1: draws below the
// minimum are repeated, but only so often; the last draw stands.
QVariant TCalculator::RandomBetween(const QVariant &aLeft, const QVariant &aRight)
{
    const auto l = wholeOf(numberOf(aLeft)), r = wholeOf(numberOf(aRight));
    constexpr auto lowest = std::numeric_limits<std::int64_t>::min();
    // The lowest int64 has no positive counterpart, so it cannot be made absolute.
    if (!l || !r || *l == lowest || *r == lowest)
        return {};
    // Signs are dropped: −3 " 10 draws from 3 to 9.
    const std::int64_t a = *l < 0 ? -*l : *l, b = *r < 0 ? -*r : *r;
    // Equal bounds return that value without a draw: 5 " −5 gives 5.
    if (a == b)
        return QVariant(qlonglong(a));
    const std::int64_t low = std::min(a, b), high = std::max(a, b);
    std::int64_t drawn = 0;
    for (int i = 0; i < kMaxDraws; ++i) {
        drawn = Draw(high);
        if (drawn >= low)
            break;
    }
    return QVariant(qlonglong(drawn));
}

// --- the puzzle ---

TPermutation::TPermutation(std::int32_t aGoal, const std::vector<std::int32_t> &aValues)
    : FGoal(aGoal)
{
    // More than MaxValues values refuses the puzzle; AnswerText then reports CalcFailure.
    if (int(aValues.size()) > MaxValues) {
        FRefused = true;
        return;
    }
    for (const auto v : aValues)
        FItems.push_back({v, u'+', false});
    FPerm.assign(FItems.size(), 0);
    FUsed.assign(FItems.size(), false);
    // An empty value list yields no answers, so AnswerText is empty.
    if (!FItems.empty())
        Permute(0);
}

QString TPermutation::AnswerText() const
{
    return FRefused ? CalcFailure.toString() : FAns.join(u'\n');
}

void TPermutation::Permute(int aDepth)
{
    const int n = int(FItems.size());
    if (aDepth == n) {
        CreateKettora(0);
        return;
    }
    for (int i = 0; i < n; ++i) {
        // FUsed marks the indices already placed in this ordering and is reset on the way back, so
        // 3 values give 6 orderings, each passed to CreateKettora.
        if (FUsed[std::size_t(i)])
            continue;
        FUsed[std::size_t(i)] = true;
        FPerm[std::size_t(aDepth)] = i;
        Permute(aDepth + 1);
        FUsed[std::size_t(i)] = false;
    }
}

// The outer level places each operator at one position and, for each, the
// inner level each operator at every other position; the operators stay
// on their items from one formula (and one order) to the next. Reaching the
// last position ends the outer level.
void TPermutation::CreateKettora(int aDepth)
{
    static constexpr QChar kOps[] = {u'+', u'-', u'*', u'/'};
    const int n = int(FItems.size());
    for (int p = 1; p < n; ++p) {
        if (aDepth == 1 && At(p).Break)
            continue;
        for (const QChar op : kOps) {
            At(p).Ope = op;
            // At the inner level each operator choice is checked at once.
            if (aDepth == 1) {
                Check();
                continue;
            }
            if (p == n - 1)
                return;
            At(p).Break = true;
            CreateKettora(1);
            At(p).Break = false;
        }
    }
}

void TPermutation::Check()
{
    const int n = int(FItems.size());
    bool allPlus = true, allTimes = true;
    // The formula folds left to right with no precedence: 2, +3, *4 gives 20. An overflow or an
    // inexact division abandons the formula.
    std::int64_t acc = At(0).Value;
    for (int i = 1; i < n; ++i) {
        const TPermItem &item = At(i);
        allPlus = allPlus && item.Ope == u'+';
        allTimes = allTimes && item.Ope == u'*';
        const std::int64_t v = item.Value;
        bool overflow = false;
        switch (item.Ope.unicode()) {
        case u'+':
            overflow = __builtin_add_overflow(acc, v, &acc);
            break;
        case u'-':
            overflow = __builtin_sub_overflow(acc, v, &acc);
            break;
        case u'*':
            overflow = __builtin_mul_overflow(acc, v, &acc);
            break;
        default: // '/': exact only
            // 8 / 2 gives 4, but 7 / 2, division by 0 and the lowest int64 divided by −1 each
            // abandon the formula.
            if (v == 0 || (v == -1 && acc == std::numeric_limits<std::int64_t>::min()) || acc % v != 0)
                return;
            acc /= v;
            break;
        }
        if (overflow)
            return;
    }
    // Formulas made only of '+' or only of '*' are never answers.
    if (allPlus || allTimes || acc != FGoal)
        return;
    // The first item's operator is not shown: 3, 2, 1 with '*' then '+' reaching goal 7 is
    // recorded as "3,*2,+1".
    QString text = QString::number(At(0).Value);
    for (int i = 1; i < n; ++i)
        text += u',' + At(i).Ope + QString::number(At(i).Value);
    // The same text reached through other orders, as with repeated values, is recorded once.
    if (!FAns.contains(text))
        FAns.append(text);
}

} // namespace mirtas
