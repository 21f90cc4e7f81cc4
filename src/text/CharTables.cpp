#include "text/CharTables.h"

#include "platform/Cp932.h"

namespace mirtas::textchars {

namespace {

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
    return i < 0 || i >= kLegacyLetters.size() ? QChar() : kLegacyLetters[i];
}

bool noLineStart(QChar aChar) { return kNoStart.contains(aChar); }
bool noLineEnd(QChar aChar) { return kNoEnd.contains(aChar); }

bool isWordChar(QChar aChar)
{
    const char16_t u = aChar.unicode();
    return (u < 0x80 && (QChar::isLetterOrNumber(u) || u == u'_')) || (u >= u'０' && u <= u'９');
}

} // namespace mirtas::textchars
