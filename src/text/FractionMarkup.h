#pragma once
// Fraction markup in label text: "@frac(" numerator "," denominator ")", or
// "@frac_" numerator "," denominator "__" (which allows a ")" inside the
// parts). Text around the markup is plain. Markup that does not close, has
// no comma, holds another marker (nesting) or whose parts are too long is
// plain text.
#include <QString>
#include <vector>

namespace mirtas {

struct TFracPiece {
    bool Fraction = false;
    QString Text;        // the piece as written (the whole markup for a fraction)
    QString Numerator;   // fractions only
    QString Denominator;

    friend bool operator==(const TFracPiece &, const TFracPiece &) = default;
};

// The longest numerator or denominator drawn as a fraction.
inline constexpr int kMaxFractionPart = 64;

// The text as plain runs and fractions, in order; the runs join to the text.
std::vector<TFracPiece> SplitFractions(const QString &aText);
// The 1-based position of the first fraction in the text; 0 when none.
int HasFraction(const QString &aText);

} // namespace mirtas
