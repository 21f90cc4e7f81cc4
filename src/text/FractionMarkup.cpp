#include "text/FractionMarkup.h"

namespace mirtas {

namespace {

const QString kParen = QStringLiteral("@frac(");
const QString kUnder = QStringLiteral("@frac_");
constexpr int kMarkerLength = 6;

// The next marker at or after aFrom: its position and whether it is the
// "_" form; -1 when none.
int nextMarker(const QString &aText, qsizetype aFrom, bool *aUnder)
{
    const qsizetype p = aText.indexOf(kParen, aFrom);
    const qsizetype u = aText.indexOf(kUnder, aFrom);
    if (p < 0 && u < 0)
        return -1;
    const bool under = p < 0 || (u >= 0 && u < p);
    if (aUnder)
        *aUnder = under;
    return int(under ? u : p);
}

// The fraction whose marker starts at aAt: true with its end (just past the
// closing) and parts, or false when the marker does not start a fraction.
bool fractionAt(const QString &aText, int aAt, bool aUnder, TFracPiece &aPiece, int &aEnd)
{
    const int start = aAt + kMarkerLength;
    const qsizetype comma = aText.indexOf(QLatin1Char(','), start);
    if (comma < 0)
        return false;
    const QString closing = aUnder ? QStringLiteral("__") : QStringLiteral(")");
    const qsizetype close = aText.indexOf(closing, comma + 1);
    if (close < 0)
        return false;
    const QString numerator = aText.mid(start, comma - start);
    const QString denominator = aText.mid(comma + 1, close - comma - 1);
    // Nested markup and huge parts stay plain text.
    if (numerator.contains(QLatin1String("@frac")) || denominator.contains(QLatin1String("@frac"))
        || numerator.size() > kMaxFractionPart || denominator.size() > kMaxFractionPart)
        return false;
    aEnd = int(close + closing.size());
    aPiece.Fraction = true;
    aPiece.Text = aText.mid(aAt, aEnd - aAt);
    aPiece.Numerator = numerator;
    aPiece.Denominator = denominator;
    return true;
}

} // namespace

std::vector<TFracPiece> SplitFractions(const QString &aText)
{
    std::vector<TFracPiece> pieces;
    int plainFrom = 0;
    int search = 0;
    while (search < aText.size()) {
        bool under = false;
        const int at = nextMarker(aText, search, &under);
        if (at < 0)
            break;
        TFracPiece fraction;
        int end = 0;
        if (!fractionAt(aText, at, under, fraction, end)) {
            search = at + 1; // this marker is plain text; look further
            continue;
        }
        if (at > plainFrom)
            pieces.push_back({false, aText.mid(plainFrom, at - plainFrom), {}, {}});
        pieces.push_back(fraction);
        plainFrom = search = end;
    }
    if (plainFrom < aText.size())
        pieces.push_back({false, aText.mid(plainFrom), {}, {}});
    return pieces;
}

int HasFraction(const QString &aText)
{
    int position = 1;
    for (const TFracPiece &p : SplitFractions(aText)) {
        if (p.Fraction)
            return position;
        position += int(p.Text.size());
    }
    return 0;
}

} // namespace mirtas
