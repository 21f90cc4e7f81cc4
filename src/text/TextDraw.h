#pragma once
// Layout and painting of the text of a box: display lines stacked from the
// top of the text rectangle, each as high as its tallest run (cell height
// times height rate), aligned left, right or centred, the block placed at
// the top, centre or bottom; the caret rectangle, pixel to text position,
// and the selection highlight.
//
// Horizontal positions come from the measure (so that layout, wrapping and
// hit testing agree); glyphs are painted one character at a time at those
// positions with the run's Qt font.
#include "text/TextLine.h"

#include <QColor>
#include <QRectF>
#include <vector>

class QPainter;

namespace mirtas {

// The height of one character cell of a run: its font's character height.
double cellHeight(const TStrAttr &aAttr);
// The height a run asks of its display line: cell height times the height
// rate (a rate that is not finite, not positive or above 10 counts as 1).
double realHeight(const TStrAttr &aAttr);

// Where the glyphs' baseline sits below the top of a cell, as a part of the
// cell height.
inline constexpr double kBaselineRatio = 0.88;

struct TDrawGeometry {
    QRectF TextRect;               // the box less its margins
    TTextAlign Align = taNone;
    TTextLayout Layout = tlTop;
};

// One display line after layout.
struct TLaidLine {
    int First = 0;        // its first and last entry
    int Last = 0;
    double Top = 0.0;
    double Height = 0.0;  // the tallest real height of its runs
    double Cell = 0.0;    // the tallest cell height of its runs
    double Left = 0.0;    // x of its first character
    double Width = 0.0;   // the advances of its characters

    double Baseline() const { return Top + Cell * kBaselineRatio; }
};

class TTextDrawer {
public:
    // aLines and aMeasure must outlive the drawer; call Update after the
    // lines or the geometry change.
    TTextDrawer(const TTextLines &aLines, const ITextMeasure &aMeasure);

    void SetGeometry(const TDrawGeometry &aGeometry);
    const TDrawGeometry &Geometry() const { return FGeometry; }
    void Update();

    const std::vector<TLaidLine> &Lines() const { return FLaid; }
    // The height of all display lines.
    double TextHeight() const;
    // The display line holding aPos (its entry decides).
    int DisplayLineOf(TCaretPos aPos) const;
    // x of the place before column aPos.Col of entry aPos.Line.
    double XOf(TCaretPos aPos) const;

    // The caret at aPos: two pixels wide, as high as the cell of its line.
    QRectF CaretRect(TCaretPos aPos) const;
    // The text position nearest to a point: the display line under y (the
    // first or last when outside), then the nearest character boundary. At
    // the boundary of two runs the end of the left one is chosen.
    TCaretPos PosToIdx(const QPointF &aPoint) const;
    // The highlight rectangles of a selection, one per display line it
    // touches.
    std::vector<QRectF> SelectionRects(const TRange &aRange) const;

    // Paints the text (and the highlight of aSelection, when not empty).
    void Paint(QPainter &aPainter, const TRange &aSelection = {}) const;

    static inline const QColor kHighlight = QColor(0, 120, 215);
    static inline const QColor kHighlightText = QColor(255, 255, 255);

private:
    double Advance(int aEntry, int aCol) const;

    const TTextLines &FLines;
    const ITextMeasure &FMeasure;
    TDrawGeometry FGeometry;
    std::vector<TLaidLine> FLaid;
};

} // namespace mirtas
