#pragma once
// The arithmetic of value circuits: a formula of operator characters ("+=",
// ">=", "|=", ...) evaluated over the values a walk collects, and the
// number puzzle that lists the ways a few numbers reach a goal.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace mirtas {

// What a failed formula sends on.
inline constexpr QStringView CalcFailure = u"?????";
// The tag a computed value travels with.
inline constexpr QStringView CalcTag = u"計算値";

class TCalculator {
public:
    // Draws a random operand: a whole number from 0 .. aBound - 1 (aBound > 0).
    using TDraw = std::function<std::int64_t(std::int64_t aBound)>;

    // The calculator's own generator, seeded from the system; Seed or Draw
    // make its choices repeatable.
    TCalculator();

    // An arithmetic formula: at least two characters, the last one "=", every
    // one of them an operator character.
    static bool IsArithmetic(const QString &aFormula);

    // Operand 0, then operand i combined with the result so far by character
    // i - 1 of the formula (its final "=" is never applied). Numbers convert
    // as a whole number, else a real, else 0; a result that would be
    // non-finite (or a whole number that does not fit where one is needed)
    // is empty. A false comparison or "." sets aBreak (which is never
    // cleared here). A text that is no formula, or operands that do not
    // number one per character, give CalcFailure.
    QString Evaluate(const QString &aFormula, const QVariantList &aOperands, bool &aBreak);

    // The text a value takes in a result: reals with 15 significant
    // digits, Booleans "True" / "False", nothing as the empty text.
    static QString TextOf(const QVariant &aValue);

    // The draws of the random operator; the calculator's own generator
    // unless replaced.
    TDraw Draw;
    // Starts the calculator's own generator again from aSeed.
    void Seed(std::uint64_t aSeed) { FRandom->seed(aSeed); }

private:
    QVariant Apply(QChar aOperator, const QVariant &aLeft, const QVariant &aRight, bool &aBreak);
    QVariant RandomBetween(const QVariant &aLeft, const QVariant &aRight);

    // Shared with the default Draw, which must outlive a moved calculator.
    std::shared_ptr<std::mt19937_64> FRandom;
};

// One number of a puzzle and the operator that joins it to what comes
// before it.
struct TPermItem {
    std::int32_t Value = 0;
    QChar Ope = u'+';
    bool Break = false; // held by the outer level of the operator search
};

// The puzzle: every order of the values, with the operators '+', '-', '*'
// and '/' placed between them, evaluated left to right on whole numbers
// (division only when it is exact); the formulas that reach the goal,
// written "3,+4,*2", each once. Formulas of '+' alone or '*' alone do not
// count as answers.
class TPermutation {
public:
    // The most values a puzzle searches: every order is visited, so the work
    // grows with the factorial of the count.
    static constexpr int MaxValues = 6;

    // Searches at once; more than MaxValues values are refused.
    TPermutation(std::int32_t aGoal, const std::vector<std::int32_t> &aValues);

    bool Refused() const { return FRefused; }
    int ACount() const { return int(FAns.size()); }
    const QStringList &Anser() const { return FAns; }
    // The answers one to a line; CalcFailure when refused.
    QString AnswerText() const;

private:
    void Permute(int aDepth);
    void CreateKettora(int aDepth);
    void Check();
    TPermItem &At(int aPosition) { return FItems[std::size_t(FPerm[std::size_t(aPosition)])]; }

    std::vector<TPermItem> FItems;
    std::vector<int> FPerm;
    std::vector<bool> FUsed;
    std::int32_t FGoal = 0;
    QStringList FAns;
    bool FRefused = false;
};

} // namespace mirtas
