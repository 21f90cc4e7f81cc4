#pragma once
// Word wrapping of the line entries at a width, with the Japanese
// line-breaking rules: a character that may not begin a line is not put at
// the start of one, a character that may not end a line is carried to the
// next, and (with word wrapping) an ASCII word or a number is not split.
// Wrapping splits entries and marks the display-line ends eaWrapped;
// unwrapping joins them again.
#include "text/TextLine.h"

#include <QString>
#include <vector>

namespace mirtas {

struct TWrapOptions {
    double Width = 0.0;  // 0 or less: no wrapping
    bool Kinsoku = true;
    bool KeepWords = true;
};

// The starts of the display lines after the first, for a paragraph of
// characters aText whose widths are aWidths.
std::vector<int> findLineBreaks(const QString &aText, const std::vector<double> &aWidths,
                                const TWrapOptions &aOptions);

// The paragraphs of aLines as [first, last] entry indexes (the last entry
// always ends one).
std::vector<std::pair<int, int>> paragraphRanges(const TTextLines &aLines);
// The display lines of aLines as [first, last] entry indexes.
std::vector<std::pair<int, int>> displayLineRanges(const TTextLines &aLines);

// Joins wrapped display lines, merges neighbouring runs of the same look
// and drops empty runs where the paragraph has others. The paragraphs and
// their characters stay the same.
void unwrapLines(TTextLines &aLines);

// Wraps every paragraph of (unwrapped) aLines. New entries take ids from
// aNextId onwards.
void wrapLines(TTextLines &aLines, const TWrapOptions &aOptions, const ITextMeasure &aMeasure,
               std::int32_t &aNextId);

// The width one character of aLine takes (its font and character spacing).
double charAdvance(const TTextLine &aLine, QChar aChar, const ITextMeasure &aMeasure);

} // namespace mirtas
