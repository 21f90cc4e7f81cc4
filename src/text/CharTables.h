#pragma once
// The fixed character tables of the text engine: the digits that switch to
// the arithmetic font, the old user-defined symbol codes, and the
// line-breaking (kinsoku) classes used by wrapping.
#include <QChar>
#include <QString>

namespace mirtas::textchars {

// 0-9 and ０-９.
bool isDigit(QChar aChar);
// True when aText is not empty and every character is a digit.
bool allDigits(const QString &aText);

// The old symbol codes (CP932 F140..F151, user-defined area) decoded, in
// order; and the letter of the arithmetic font each one stands for.
const QString &legacySymbols();
// The arithmetic-font letter for an old symbol code, or a null QChar.
QChar legacyLetter(QChar aChar);

// The arithmetic font keeps school unit signs under the Latin letters the
// old symbol codes became (w t u i o p a s d f g h j k x v b n). The fonts
// installed here have no such letters, so a run in the arithmetic font
// shows each of them as this Unicode sign (the stored text keeps the
// letter); any other character shows as it is.
QString arithmeticGlyph(QChar aChar);
// Whether aFace names the arithmetic font.
bool isArithmeticFace(const QString &aFace);

// Characters that may not begin a line: closing brackets, the Japanese
// stops and commas, small kana, the prolonged sound mark, and the ASCII
// closing punctuation.
bool noLineStart(QChar aChar);
// Characters that may not end a line: opening brackets and prefix signs.
bool noLineEnd(QChar aChar);
// Characters that belong to a word which word wrapping keeps whole
// (ASCII letters and digits, and full-width digits).
bool isWordChar(QChar aChar);

} // namespace mirtas::textchars
