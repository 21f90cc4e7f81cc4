#include "text/FractionMarkup.h"

namespace mirtas {

namespace {

const QString kMarker = QStringLiteral("@frac");
constexpr int kMarkerLength = 6; // "@frac(" or "@frac_"

// The next marker at or after aFrom: its position and whether it is the
// "_" form; -1 when none. Each call reads the text only up to the marker
// it finds.
int nextMarker(const QString &aText, qsizetype aFrom, bool *aUnder)
{
    for (qsizetype at = aText.indexOf(kMarker, aFrom); at >= 0; at = aText.indexOf(kMarker, at + 1)) {
        const qsizetype kind = at + kMarker.size();
        if (kind < aText.size() && (aText[kind] == u'(' || aText[kind] == u'_')) {
            if (aUnder)
                *aUnder = aText[kind] == u'_';
            return int(at);
        }
    }
    return -1;
}

// The fraction whose marker starts at aAt: true with its end (just past the
// closing) and parts, or false when the marker does not start a fraction.
bool fractionAt(const QString &aText, int aAt, bool aUnder, TFracPiece &aPiece, int &aEnd)
{
    // The comma and the closing are looked for only as far as parts of the
    // longest length reach, so that a long text full of markers that do not
    // close is read in one pass, not once per marker.
    const int start = aAt + kMarkerLength;
    const qsizetype comma = QStringView(aText).mid(start, kMaxFractionPart + 1).indexOf(QLatin1Char(','));
    if (comma < 0)
        return false;
    const QString closing = aUnder ? QStringLiteral("__") : QStringLiteral(")");
    const qsizetype afterComma = start + comma + 1;
    const qsizetype closeIn =
        QStringView(aText).mid(afterComma, kMaxFractionPart + closing.size()).indexOf(closing);
    if (closeIn < 0)
        return false;
    const qsizetype close = afterComma + closeIn;
    const QString numerator = aText.mid(start, comma);
    const QString denominator = aText.mid(afterComma, close - afterComma);
    // Nested markup and huge parts stay plain text.
    if (numerator.contains(kMarker) || denominator.contains(kMarker)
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
