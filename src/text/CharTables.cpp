/*
 * Holds the fixed character sets the text engine looks up: the digit tests, the word-character
 * test used by wrapping, the two line-breaking sets, and two mappings. The first maps the old
 * user-defined codes to arithmetic-font letters; the second maps those letters to the Unicode
 * signs drawn in their place. legacySymbols is decoded once and indexed in step with
 * kLegacyLetters, so legacyLetter depends on both keeping their entries in the same order.
 */
#include "text/CharTables.h"

#include <QStringList>

#include "platform/Cp932.h"

namespace mirtas::textchars {

namespace {

// Membership is a plain contains() test on these literals, so adding a character to either set
// only needs it added here.
const QString kNoStart = QStringLiteral(
    ")]}>,.:;?!%"
    "）］｝〕〉》」』】〙〗〟’”｠»"
    "、。，．・：；？！゛゜ヽヾゝゞ々〻ー―～"
    "ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
    "％℃°′″");
const QString kNoEnd = QStringLiteral(
    "([{<"
    "（［｛〔〈《「『【〘〖〝‘“｟«"
    "￥＄＃＠＄");

// The letters the old codes F140..F151 stand for, in order.
const QString kLegacyLetters = QStringLiteral("wtuiopasdfghjkxvbn");

} // namespace

bool isDigit(QChar aChar)
{
    const char16_t u = aChar.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'０' && u <= u'９');
}

bool allDigits(const QString &aText)
{
    if (aText.isEmpty())
        return false;
    for (QChar c : aText)
        if (!isDigit(c))
            return false;
    return true;
}

const QString &legacySymbols()
{
    static const QString symbols = [] {
        QByteArray bytes;
        // Builds 18 two-byte codes, lead byte F1 with trail bytes 40 to 51 in order; a code's
        // position in the decoded string is the position of its letter in kLegacyLetters.
        for (int trail = 0x40; trail <= 0x51; ++trail) {
            bytes.append(char(0xF1));
            bytes.append(char(trail));
        }
        return cp932::decode(bytes);
    }();
    return symbols;
}

QChar legacyLetter(QChar aChar)
{
    const qsizetype i = legacySymbols().indexOf(aChar);
    // A character not among the symbols, or one whose position is past the 18 letters, gives a
    // null QChar.
    return i < 0 || i >= kLegacyLetters.size() ? QChar() : kLegacyLetters[i];
}

bool noLineStart(QChar aChar) { return kNoStart.contains(aChar); }
bool noLineEnd(QChar aChar) { return kNoEnd.contains(aChar); }

bool isWordChar(QChar aChar)
{
    const char16_t u = aChar.unicode();
    // The underscore counts as a word character; of the full-width characters only the digits do.
    return (u < 0x80 && (QChar::isLetterOrNumber(u) || u == u'_')) || (u >= u'０' && u <= u'９');
}

QString arithmeticGlyph(QChar aChar)
{
    static const QString letters = QStringLiteral("wtuiopasdfghjkxvbn");
    static const QStringList signs = {
        QStringLiteral("m"),      QStringLiteral("\u33A0"), QStringLiteral("\u33A2"), QStringLiteral("\u33A4"),
        QStringLiteral("\u33A5"), QStringLiteral("\u3396"), QStringLiteral("\u3397"), QStringLiteral("\u2113"),
        QStringLiteral("\u3398"), QStringLiteral("g"),      QStringLiteral("t"),      QStringLiteral("a"),
        QStringLiteral("\u33CA"), QStringLiteral("\u3351"), QStringLiteral("\u3318"), QStringLiteral("\u3327"),
        QStringLiteral("\u334D"), QStringLiteral("\u3314")};
    const qsizetype at = letters.indexOf(aChar);
    // The sign is picked by the letter's position, so letters and signs must stay in the same
    // order: 'w' (position 0) shows as "m", 'h' (position 11) as "a". A character not in the list,
    // such as 'q', is returned as itself.
    return at >= 0 ? signs[at] : QString(aChar);
}

bool isArithmeticFace(const QString &aFace) { return aFace.contains(QStringLiteral("mirtas"), Qt::CaseInsensitive); }

} // namespace mirtas::textchars
