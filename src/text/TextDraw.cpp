/*
 * Lays out a text's entries as display lines and paints them. Update walks the display line
 * ranges, takes each line's height from its tallest run and its width from the measure's advances,
 * places it by the alignment, then shifts the whole block by the vertical layout. The TLaidLine
 * list it fills is what the caret, hit-test, selection and painting methods read. Every x comes
 * from charAdvance over the same measure, so painted glyphs, caret and hit tests line up with one
 * another.
 */
#include "text/TextDraw.h"

#include "platform/Color.h"
#include "text/CharTables.h"
#include "text/TextWrap.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace mirtas {

// The font height is negated: a height of -16 gives a 16-pixel cell, and a height of 0 or above
// falls to the floor of 1.
double cellHeight(const TStrAttr &aAttr) { return std::max(1.0, -double(aAttr.Font.Height())); }

double realHeight(const TStrAttr &aAttr)
{
    // Example: height -16 with rate 1.5 gives 24; with a rate of 0, NaN or 12 it gives 16.
    const double rate = aAttr.HeightRate;
    const bool usable = std::isfinite(rate) && rate > 0.0 && rate <= 10.0;
    return cellHeight(aAttr) * (usable ? rate : 1.0);
}

TTextDrawer::TTextDrawer(const TTextLines &aLines, const ITextMeasure &aMeasure)
    : FLines(aLines), FMeasure(aMeasure)
{
}

void TTextDrawer::SetGeometry(const TDrawGeometry &aGeometry)
{
    // Storing the geometry rebuilds the layout at once, so the caller need not call Update after
    // it.
    FGeometry = aGeometry;
    Update();
}

double TTextDrawer::Advance(int aEntry, int aCol) const
{
    const TTextLine &line = FLines[size_t(aEntry)];
    double width = 0.0;
    // A column past the end of the entry counts as its whole width, and a negative column counts
    // as 0.
    for (int c = 0; c < std::min<int>(aCol, int(line.Text.size())); ++c)
        width += charAdvance(line, line.Text[c], FMeasure);
    return width;
}

void TTextDrawer::Update()
{
    FLaid.clear();
    const QRectF &rect = FGeometry.TextRect;
    // Tops are first stacked from 0, because the vertical offset is only known once the block's
    // total height is.
    double top = 0.0;
    for (const auto &[first, last] : displayLineRanges(FLines)) {
        TLaidLine laid{first, last, top, 0.0, 0.0, 0.0, 0.0};
        for (int k = first; k <= last; ++k) {
            const TTextLine &line = FLines[size_t(k)];
            laid.Height = std::max(laid.Height, realHeight(line.Attr));
            laid.Cell = std::max(laid.Cell, cellHeight(line.Attr));
            laid.Width += Advance(k, int(line.Text.size()));
        }
        // taLeftJustify, taNone and any other alignment fall to the left edge. A line wider than
        // the rectangle starts left of rect.left() when right-justified or centred. Example: rect
        // left 10, width 100, line width 40 gives Left 40 centred and 70 right-justified.
        switch (FGeometry.Align) {
        case taRightJustify: laid.Left = rect.right() - laid.Width; break;
        case taCenter: laid.Left = rect.left() + (rect.width() - laid.Width) / 2.0; break;
        default: laid.Left = rect.left(); break;
        }
        top += laid.Height;
        FLaid.push_back(laid);
    }
    // A block taller than the rectangle starts at its top whatever the
    // layout, so that the beginning of the text stays visible.
    const double spare = std::max(0.0, rect.height() - top);
    // Example: rectangle top 5, height 100, lines totalling 60 give a spare of 40, so tlCenter and
    // tlLabel start at 25 and tlBottom at 45.
    double offset = rect.top();
    if (FGeometry.Layout == tlCenter || FGeometry.Layout == tlLabel)
        offset += spare / 2.0;
    else if (FGeometry.Layout == tlBottom)
        offset += spare;
    for (TLaidLine &laid : FLaid)
        laid.Top += offset;
}

double TTextDrawer::TextHeight() const
{
    double height = 0.0;
    for (const TLaidLine &laid : FLaid)
        height += laid.Height;
    return height;
}

int TTextDrawer::DisplayLineOf(TCaretPos aPos) const
{
    // This picks the first display line whose last entry is at or after the position's entry. An
    // entry past the end maps to the last line, and an empty layout gives 0.
    for (int d = 0; d < int(FLaid.size()); ++d)
        if (aPos.Line <= FLaid[size_t(d)].Last)
            return d;
    return std::max(0, int(FLaid.size()) - 1);
}

double TTextDrawer::XOf(TCaretPos aPos) const
{
    if (FLaid.empty())
        return FGeometry.TextRect.left();
    const TLaidLine &laid = FLaid[size_t(DisplayLineOf(aPos))];
    // When the position's entry lies outside this display line, it is clamped to the line's first
    // or last entry and no column advance is added.
    const int entry = std::clamp(aPos.Line, laid.First, laid.Last);
    double x = laid.Left;
    for (int k = laid.First; k < entry; ++k)
        x += Advance(k, int(FLines[size_t(k)].Text.size()));
    return x + (entry == aPos.Line ? Advance(entry, aPos.Col) : 0.0);
}

QRectF TTextDrawer::CaretRect(TCaretPos aPos) const
{
    if (FLaid.empty())
        return QRectF(FGeometry.TextRect.topLeft(), QSizeF(2.0, 0.0));
    const TLaidLine &laid = FLaid[size_t(DisplayLineOf(aPos))];
    // The caret is as high as the cell, not the line, so with a height rate above 1 it covers only
    // the top of the line.
    return QRectF(XOf(aPos), laid.Top, 2.0, laid.Cell);
}

TCaretPos TTextDrawer::PosToIdx(const QPointF &aPoint) const
{
    if (FLaid.empty())
        return {};
    // A y above the first line falls into the first line. A y below all lines finds none and takes
    // the last.
    auto under = std::find_if(FLaid.begin(), FLaid.end(),
                              [&](const TLaidLine &l) { return aPoint.y() < l.Top + l.Height; });
    const TLaidLine &laid = under == FLaid.end() ? FLaid.back() : *under;
    TCaretPos pos{laid.First, 0};
    double x = laid.Left;
    for (int k = laid.First; k <= laid.Last; ++k) {
        const TTextLine &line = FLines[size_t(k)];
        for (int c = 0; c < int(line.Text.size()); ++c) {
            const double width = charAdvance(line, line.Text[c], FMeasure);
            // A point left of a character's middle returns the boundary before it. Example:
            // characters 10 wide from Left 0 and x 14: the first middle is 5, so the position
            // moves to column 1; the second middle is 15, so column 1 is returned.
            if (aPoint.x() < x + width / 2.0)
                return pos;
            x += width;
            // pos only moves past a character, so a point before the middle of a run's first
            // character returns the end of the previous run.
            pos = {k, c + 1};
        }
    }
    return pos;
}

std::vector<QRectF> TTextDrawer::SelectionRects(const TRange &aRange) const
{
    std::vector<QRectF> rects;
    if (aRange.Empty() || FLaid.empty())
        return rects;
    const TCaretPos first = aRange.First();
    const TCaretPos last = aRange.Last();
    const int dFirst = DisplayLineOf(first);
    const int dLast = DisplayLineOf(last);
    // Inner lines are highlighted over their whole width. A last position at the start of a
    // display line gives x2 == x1 there, and that empty rectangle is skipped.
    for (int d = dFirst; d <= dLast; ++d) {
        const TLaidLine &laid = FLaid[size_t(d)];
        const double x1 = d == dFirst ? XOf(first) : laid.Left;
        const double x2 = d == dLast ? XOf(last) : laid.Left + laid.Width;
        if (x2 > x1)
            rects.emplace_back(x1, laid.Top, x2 - x1, laid.Height);
    }
    return rects;
}

void TTextDrawer::Paint(QPainter &aPainter, const TRange &aSelection) const
{
    // The save and restore keep the caller's font and pen, which the loop below changes.
    aPainter.save();
    // Highlights are filled first so the glyphs are drawn over them.
    for (const QRectF &rect : SelectionRects(aSelection))
        aPainter.fillRect(rect, kHighlight);
    const TCaretPos selFirst = aSelection.First();
    const TCaretPos selLast = aSelection.Last();
    // Only the lines the clip reaches are painted (a typed character
    // repaints its own lines, not the whole box).
    const bool clipped = aPainter.hasClipping();
    const QRectF clip = clipped ? aPainter.clipBoundingRect() : QRectF();
    for (const TLaidLine &laid : FLaid) {
        // A line is skipped when it lies wholly above or below the clip's bounding rectangle; an
        // empty clip skips every line.
        if (clipped && (clip.isEmpty() || laid.Top > clip.bottom() || laid.Top + laid.Height < clip.top()))
            continue;
        double x = laid.Left;
        for (int k = laid.First; k <= laid.Last; ++k) {
            const TTextLine &line = FLines[size_t(k)];
            const TMetaFont &font = line.Attr.Font;
            // The run's Qt fonts, made once (the main font and the
            // arithmetic font of its digits).
            std::vector<std::pair<int, QFont>> qtFonts;
            int current = -1;
            // The painter font is set only when the font index changes, and each index's Qt font
            // is built at most once per entry.
            auto use = [&](int aIndex) {
                if (aIndex == current)
                    return;
                auto it = std::find_if(qtFonts.begin(), qtFonts.end(), [&](const auto &f) { return f.first == aIndex; });
                if (it == qtFonts.end()) {
                    qtFonts.emplace_back(aIndex, font.QtFont(aIndex));
                    it = qtFonts.end() - 1;
                }
                aPainter.setFont(it->second);
                current = aIndex;
            };
            for (int c = 0; c < int(line.Text.size()); ++c) {
                const QChar ch = line.Text[c];
                const double width = charAdvance(line, ch, FMeasure);
                QString glyph(ch);
                if (ch.isHighSurrogate() && c + 1 < int(line.Text.size()) && line.Text[c + 1].isLowSurrogate())
                    glyph += line.Text[c + 1];
                // A surrogate pair is drawn once, from its high half. The low half is not drawn
                // again, but its width is still added to x.
                if (!ch.isLowSurrogate() || c == 0 || !line.Text[c - 1].isHighSurrogate()) {
                    const int index = font.FontOf(ch);
                    const TCaretPos at{k, c};
                    const bool selected = at >= selFirst && at < selLast;
                    use(index);
                    const std::vector<TFontInfo> &faces = font.LogFonts();
                    if (std::size_t(index) < faces.size() && textchars::isArithmeticFace(faces[size_t(index)].Face))
                        glyph = textchars::arithmeticGlyph(ch);
                    // A character counts as selected from the selection's first position up to,
                    // but not including, its last. Unselected characters take the text colour for
                    // font index 0 and the number colour for any other index.
                    aPainter.setPen(selected ? kHighlightText : toQColor(index == 0 ? font.TxtColor : font.NumColor));
                    aPainter.drawText(QPointF(x, laid.Baseline()), glyph);
                }
                x += width;
            }
        }
    }
    aPainter.restore();
}

} // namespace mirtas
