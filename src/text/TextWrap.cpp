/*
 * Measures characters and breaks the stored line entries of a text into display lines at a width.
 * wrapLines flattens each paragraph into one string with per-character advances, asks
 * findLineBreaks for break positions, then splits entries there and marks each piece eaWrapped.
 * unwrapLines reverses this by turning eaWrapped back into eaUnKnown and merging runs.
 * TQtTextMeasure keeps a small most-recently-used cache of font metrics and per-character widths,
 * so measuring the same font again does not rebuild its metrics.
 */
#include "text/TextWrap.h"

#include "text/CharTables.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace mirtas {

double TQtTextMeasure::CharWidth(const TMetaFont &aFont, QChar aChar) const
{
    const int index = aFont.FontOf(aChar);
    const std::vector<TFontInfo> &fonts = aFont.LogFonts();
    // A font index outside the list falls back to entry 0; an empty list gives an empty face and
    // style 0.
    const std::size_t at = std::size_t(index) < fonts.size() ? std::size_t(index) : 0;
    TFontKey key{fonts.empty() ? QString() : fonts[at].Face, aFont.Height(), fonts.empty() ? std::uint8_t(0) : fonts[at].Style,
                 aFont.PixelsPerInch()};
    // Most recently used first: a hit is rotated to the front, and a miss is inserted at the front
    // after dropping the last entry once kFonts are held.
    auto it = std::find_if(FFonts.begin(), FFonts.end(), [&](const auto &f) { return f->Key == key; });
    if (it == FFonts.end()) {
        auto entry = std::make_shared<TFontWidths>(TFontWidths{std::move(key), QFontMetricsF(aFont.QtFont(index)), {}});
        if (FFonts.size() >= kFonts)
            FFonts.pop_back();
        FFonts.insert(FFonts.begin(), std::move(entry));
        it = FFonts.begin();
    } else if (it != FFonts.begin()) {
        std::rotate(FFonts.begin(), it, it + 1);
        it = FFonts.begin();
    }
    TFontWidths &entry = **it;
    auto w = entry.Widths.constFind(aChar.unicode());
    if (w != entry.Widths.cend())
        return *w;
    // For an arithmetic face the advance is measured on the glyph arithmeticGlyph maps the
    // character to, but it is cached under the original character.
    const double width = textchars::isArithmeticFace(entry.Key.Face)
        ? entry.Metrics.horizontalAdvance(textchars::arithmeticGlyph(aChar))
        : entry.Metrics.horizontalAdvance(aChar);
    entry.Widths.insert(aChar.unicode(), width);
    return width;
}

double charAdvance(const TTextLine &aLine, QChar aChar, const ITextMeasure &aMeasure)
{
    // A non-finite spacing or width counts as 0, so one bad value cannot turn a line's total into
    // NaN or infinity.
    const double extra = std::isfinite(aLine.Attr.CharExtra) ? aLine.Attr.CharExtra : 0.0;
    const double width = aMeasure.CharWidth(aLine.Attr.Font, aChar);
    return (std::isfinite(width) ? width : 0.0) + extra;
}

namespace {

// Moves a break at aBreak (the first character of the next line) back so
// that the line-breaking rules hold, never to or before aStart + 1; when no
// place satisfies them the break stays where it was.
int applyKinsoku(const QString &aText, int aStart, int aBreak)
{
    int b = aBreak;
    // The floor of aStart + 1 keeps at least one character on the current line, so a break never
    // makes an empty display line.
    while (b > aStart + 1 && (textchars::noLineStart(aText[b]) || textchars::noLineEnd(aText[b - 1])))
        --b;
    if (textchars::noLineStart(aText[b]) || textchars::noLineEnd(aText[b - 1]))
        return aBreak;
    return b;
}

// Moves a break inside a word back to the word's start, unless the word
// fills the whole line.
int keepWord(const QString &aText, int aStart, int aBreak)
{
    // If the word begins at aStart, moving back would empty the line, so the break stays inside
    // the word.
    if (!textchars::isWordChar(aText[aBreak]) || !textchars::isWordChar(aText[aBreak - 1]))
        return aBreak;
    int b = aBreak - 1;
    while (b > aStart && textchars::isWordChar(aText[b - 1]))
        --b;
    return b > aStart ? b : aBreak;
}

template <typename Ends>
std::vector<std::pair<int, int>> ranges(const TTextLines &aLines, Ends aEnds)
{
    std::vector<std::pair<int, int>> result;
    int first = 0;
    for (int i = 0; i < int(aLines.size()); ++i)
        if (aEnds(aLines[size_t(i)].Attr.EOLAttr) || i + 1 == int(aLines.size())) {
            result.emplace_back(first, i);
            first = i + 1;
        }
    return result;
}

} // namespace

std::vector<std::pair<int, int>> paragraphRanges(const TTextLines &aLines)
{
    return ranges(aLines, endsParagraph);
}

std::vector<std::pair<int, int>> displayLineRanges(const TTextLines &aLines)
{
    return ranges(aLines, endsDisplayLine);
}

std::vector<int> findLineBreaks(const QString &aText, const std::vector<double> &aWidths,
                                const TWrapOptions &aOptions)
{
    std::vector<int> breaks;
    if (aOptions.Width <= 0.0)
        return breaks;
    const int n = int(aText.size());
    int start = 0;
    while (start < n) {
        double x = 0.0;
        int b = start;
        // The first character of a line is always taken even when wider than Width, so each pass
        // advances. Example: widths 10, 10, 10 and Width 25 take two characters, giving b = 2.
        while (b < n && (b == start || x + aWidths[size_t(b)] <= aOptions.Width)) {
            x += aWidths[size_t(b)];
            ++b;
        }
        if (b >= n)
            break;
        // Word keeping runs first; kinsoku may then move the break further back from the word's
        // start.
        if (aOptions.KeepWords)
            b = keepWord(aText, start, b);
        if (aOptions.Kinsoku)
            b = applyKinsoku(aText, start, b);
        breaks.push_back(b);
        start = b;
    }
    return breaks;
}

void unwrapLines(TTextLines &aLines)
{
    for (TTextLine &line : aLines)
        if (line.Attr.EOLAttr == eaWrapped)
            line.Attr.EOLAttr = eaUnKnown;
    // Merge runs of one look, and drop empty runs inside a paragraph. A
    // label's fraction item (eaCustom) is never joined to the run before it.
    size_t i = 0;
    // Erasing an empty run or merging keeps i in place, so the joined run can absorb the next one
    // too; only a paragraph end or an unmergeable pair advances.
    while (i + 1 < aLines.size()) {
        TTextLine &line = aLines[i];
        TTextLine &next = aLines[i + 1];
        if (line.Attr.EOLAttr != eaUnKnown) {
            ++i;
        } else if (line.Text.isEmpty()) {
            aLines.erase(aLines.begin() + qsizetype(i));
        } else if (next.Attr.EOLAttr != eaCustom && (next.Text.isEmpty() || line.Attr.SameLook(next.Attr))) {
            line.Text += next.Text;
            line.Attr.EOLAttr = next.Attr.EOLAttr;
            aLines.erase(aLines.begin() + qsizetype(i) + 1);
        } else {
            ++i;
        }
    }
}

void wrapLines(TTextLines &aLines, const TWrapOptions &aOptions, const ITextMeasure &aMeasure,
               std::int32_t &aNextId)
{
    if (aOptions.Width <= 0.0)
        return;
    const auto paras = paragraphRanges(aLines);
    // Back to front, so that splitting keeps the earlier indexes.
    for (auto it = paras.rbegin(); it != paras.rend(); ++it) {
        QString text;
        std::vector<double> widths;
        std::vector<std::pair<int, int>> where; // entry, column of each character
        for (int k = it->first; k <= it->second; ++k) {
            const TTextLine &line = aLines[size_t(k)];
            for (int c = 0; c < line.Text.size(); ++c) {
                text += line.Text[c];
                widths.push_back(charAdvance(line, line.Text[c], aMeasure));
                where.emplace_back(k, c);
            }
        }
        const std::vector<int> breaks = findLineBreaks(text, widths, aOptions);
        // Breaks are applied last first, so splitting an entry keeps the entry and column pairs in
        // where valid for the earlier breaks.
        for (auto b = breaks.rbegin(); b != breaks.rend(); ++b) {
            const auto [k, col] = where[size_t(*b)];
            // A break at column 0 falls on an entry boundary, so the previous entry just ends the
            // display line and nothing is split.
            if (col == 0) {
                aLines[size_t(k - 1)].Attr.EOLAttr = eaWrapped;
                continue;
            }
            TTextLine &line = aLines[size_t(k)];
            // The new entry keeps the original's look and end attribute but takes a fresh id; the
            // first part now ends with eaWrapped.
            TTextLine rest{line.Text.mid(col), line.Attr};
            rest.Attr.LineId = aNextId++;
            line.Text.truncate(col);
            line.Attr.EOLAttr = eaWrapped;
            aLines.insert(aLines.begin() + k + 1, std::move(rest));
        }
    }
}

} // namespace mirtas
