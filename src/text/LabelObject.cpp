/*
 * Implements the one-line label object. Its items live in FBox's text model, and the methods here
 * lay them out, paint them and edit them in label columns, where each fraction item counts as one
 * column. Layout gives each item's left, width and height. ItemPlaces and Columns both derive from
 * Layout: the first for painting, the second for caret and hit tests. Edits read the item list,
 * change a copy with the LabelItems functions and hand it back through ReplaceLines with a caret
 * from labelPosOf; EditEnded then re-splits the list so that markup typed across runs becomes
 * fraction items.
 */
#include "text/LabelObject.h"

#include "model/ObjInfo.h"
#include "model/PaletteCategories.h"
#include "platform/Canvas.h"
#include "stream/MetaStream.h"
#include "text/CharTables.h"
#include "text/FractionDraw.h"
#include "text/LabelItems.h"
#include "text/TextBlock.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace mirtas {

namespace {

// Serves as both the class name and the caption in ClassInfo.
const QString kLabelName = QStringLiteral("ラベル");

TMetaFont labelFont()
{
    TMetaFont font(textObjDefaults().LabelFace);
    font.SetSize(textObjDefaults().LabelSize);
    return font;
}

// A plain item is set character by character, whatever it holds: each
// character takes its advance in the item's font and the item's spacing.
// (the arithmetic font's letters show as the unit signs they stand for).
QString glyphOf(const TTextLine &aLine, QChar aChar)
{
    // Only the arithmetic face remaps letters, and the same mapping is used for measuring and for
    // drawing, so widths match what is painted.
    return textchars::isArithmeticFace(aLine.Attr.Font.Name()) ? textchars::arithmeticGlyph(aChar) : QString(aChar);
}

double charWidth(const QFontMetricsF &aMetrics, const TTextLine &aLine, QChar aChar)
{
    return aMetrics.horizontalAdvance(glyphOf(aLine, aChar)) + aLine.Attr.CharExtra;
}

double plainWidth(const TTextLine &aLine)
{
    const QFontMetricsF metrics(aLine.Attr.Font.QtFont());
    double w = 0;
    for (const QChar c : aLine.Text)
        w += charWidth(metrics, aLine, c);
    return w;
}

// Each item gets its own TFracDraw in its own font, so items in different fonts measure and draw
// at their own sizes.
TFracDraw fracDrawOf(const TTextLine &aLine) { return TFracDraw(aLine.Attr.Font.QtFont(), aLine.Attr.CharExtra); }

// The height of an item's line: a label holding a fraction is as high as
// a fraction throughout, so that the plain runs can sit level with the bars.
double itemHeight(const TFracDraw &aDraw, bool aHasFraction)
{
    const int h = aDraw.LineHeight();
    // The same height TFracDraw::FracHeight gives a fraction; when the label holds one, plain
    // items get it too. Example: h = 20 gives 40 + 1 + 1 = 42.
    return aHasFraction ? 2 * h + h / 16 + 1 : h;
}

// Control characters below 32 and DEL are not printable; InsertAtCaret ignores input made only of
// them.
bool printable(QChar aChar) { return aChar.unicode() >= 32 && aChar.unicode() != 127; }

QByteArray bytesOf(const TTextLines &aLines)
{
    // Serialising both lists the way they are stored lets EditEnded compare them byte for byte.
    TMetaStream block;
    writeTextBlock(block, aLines);
    return block.takeData();
}

} // namespace

// Where the items stand: the left and width of every item (empty ones too),
// the height of each, and the top and height of the line.
struct TCustomLabel::TLayout {
    // Indexed like the text model's lines, empty items included, so line i's place is X[i],
    // Width[i] and Height[i].
    std::vector<double> X, Width, Height;
    double Top = 0;
    double LineHeight = 0;
};

struct TCustomLabel::TColumn {
    double Left = 0;
    double Width = 0;
};

TCustomLabel::TCustomLabel(TMakeInfo2 &aInfo, const QRectF &aFrame, const TMetaFont &aFont)
    : TCustomEditor(aInfo, aFrame, aFont)
{
    FBox.SetLabelBox(true); // one line: it never wraps
    TBoxSpec spec = FBox.Spec();
    spec.Layout = tlCenter;
    spec.WordWrap = 0;
    FBox.SetSpec(spec);
}

void TCustomLabel::LoadItems(const TTextLines &aItems)
{
    TMetaStream block;
    writeTextBlock(block, aItems);
    // Rewinds the written block so the model reads it from its start.
    block.seek(0);
    FBox.Text().LoadFromStream(block);
}

void TCustomLabel::Import(const QString &aText, const TMetaFont *aFont)
{
    if (aFont)
        FBox.Text().SetDefaultFont(*aFont);
    // Items are built in the model's default font, which aFont first replaces when given.
    LoadItems(labelItemsOf(aText, FBox.Text().DefaultFont()));
}

QString TCustomLabel::PlainText() const
{
    QString text;
    for (const TTextLine &line : FBox.Text().Lines())
        text += line.Text;
    // Fraction items contribute their markup as written, so the result is the stored text with
    // leading and trailing whitespace trimmed.
    return text.trimmed();
}

// ---- layout ----

TCustomLabel::TLayout TCustomLabel::Layout(bool aFromTop) const
{
    const TTextLines &lines = FBox.Text().Lines();
    const bool hasFraction = holdsFraction(lines);
    const QRectF frame = FBox.TextRect();
    TLayout layout;
    double x = frame.left();
    for (const TTextLine &line : lines) {
        const bool empty = line.Text.isEmpty();
        const TFracDraw draw = fracDrawOf(line);
        // Empty items, such as the closing one, take no width and no height, but still get an X so
        // that indices line up.
        const double w = empty ? 0.0 : isFractionItem(line) ? draw.DrawWidth(line.Text) : plainWidth(line);
        const double h = empty ? 0.0 : itemHeight(draw, hasFraction);
        layout.X.push_back(x);
        layout.Width.push_back(w);
        layout.Height.push_back(h);
        layout.LineHeight = std::max(layout.LineHeight, h);
        x += w;
    }
    // A label without text is as high as a line of its closing item (of
    // its default font while it has no items at all).
    if (layout.LineHeight <= 0.0)
        layout.LineHeight = lines.empty() ? TFracDraw(FBox.Text().DefaultFont().QtFont()).LineHeight()
                                          : fracDrawOf(lines.back()).LineHeight();
    layout.Top = frame.top();
    // Editing and column measuring use the frame's top; drawing places the line by the box's
    // vertical layout.
    if (aFromTop)
        return layout;
    switch (FBox.Spec().Layout) {
    case tlCenter:
    case tlLabel:
        layout.Top += (frame.height() - layout.LineHeight) / 2;
        break;
    case tlBottom:
        layout.Top = frame.bottom() - layout.LineHeight;
        break;
    default:
        break;
    }
    return layout;
}

std::vector<TCustomLabel::TItemPlace> TCustomLabel::ItemPlaces(bool aFromTop) const
{
    const TTextLines &lines = FBox.Text().Lines();
    const TLayout layout = Layout(aFromTop);
    std::vector<TItemPlace> places;
    // Only items with text get a place. Line keeps the item's index into the lines so PaintItems
    // can find its text and attributes.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].Text.isEmpty())
            places.push_back({int(i), QRectF(layout.X[i], layout.Top, layout.Width[i], layout.Height[i]),
                              isFractionItem(lines[i])});
    return places;
}

std::vector<TCustomLabel::TColumn> TCustomLabel::Columns() const
{
    const TTextLines &lines = FBox.Text().Lines();
    const TLayout layout = Layout(true);
    std::vector<TColumn> columns;
    // Adds one column per fraction item and one per character of a plain run, in the order
    // labelIndexOf counts them, so columns[i] is the place of label column i. The empty closing
    // item adds none.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TTextLine &line = lines[i];
        if (isFractionItem(line)) {
            columns.push_back({layout.X[i], layout.Width[i]});
            continue;
        }
        const QFontMetricsF metrics(line.Attr.Font.QtFont());
        double x = layout.X[i];
        for (const QChar c : line.Text) {
            const double w = charWidth(metrics, line, c);
            columns.push_back({x, w});
            x += w;
        }
    }
    return columns;
}

// ---- painting ----

void TCustomLabel::PaintItems(QPainter &aPainter, const std::vector<TItemPlace> &aPlaces,
                              const TRange &aSelection) const
{
    const TTextLines &lines = FBox.Text().Lines();
    const bool hasFraction = holdsFraction(lines);
    // Both selection ends are turned into label columns, so plain characters and fractions are
    // tested alike.
    const int selFirst = labelIndexOf(lines, aSelection.First());
    const int selLast = labelIndexOf(lines, aSelection.Last());
    auto selected = [&](int aColumn) { return selFirst <= aColumn && aColumn < selLast; };
    for (const TItemPlace &place : aPlaces) {
        const TTextLine &line = lines[std::size_t(place.Line)];
        const QColor color = toQColor(line.Attr.Font.TxtColor);
        // The item's first label column; character c of a plain run is column start + c.
        const int start = labelIndexOf(lines, {place.Line, 0});
        const TFracDraw draw = fracDrawOf(line);
        if (place.Fraction) {
            // A selected fraction is highlighted whole.
            const bool inSelection = selected(start);
            if (inSelection)
                aPainter.fillRect(place.Rect, TTextDrawer::kHighlight);
            draw.Draw(aPainter, line.Text, place.Rect.topLeft(),
                      inSelection ? TTextDrawer::kHighlightText : color);
            continue;
        }
        // A plain run beside fractions stands level with their bars.
        const double lower = hasFraction ? draw.LineHeight() / 2.0 : 0.0;
        aPainter.setFont(line.Attr.Font.QtFont());
        const QFontMetricsF metrics(aPainter.font());
        double x = place.Rect.left();
        // Each character is drawn alone at its own advance plus CharExtra, matching charWidth in
        // Columns, so highlight and caret line up with the glyphs.
        for (int c = 0; c < line.Text.size(); ++c) {
            const double w = charWidth(metrics, line, line.Text[c]);
            const bool inSelection = selected(start + c);
            if (inSelection)
                aPainter.fillRect(QRectF(x, place.Rect.top(), w, place.Rect.height()), TTextDrawer::kHighlight);
            // The pen is set for each character because a selection can start or end inside a run.
            aPainter.setPen(inSelection ? TTextDrawer::kHighlightText : color);
            aPainter.drawText(QPointF(x, place.Rect.top() + lower + metrics.ascent()), glyphOf(line, line.Text[c]));
            x += w;
        }
    }
    if (FBox.Spec().BorderLine) {
        aPainter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        aPainter.setBrush(Qt::NoBrush);
        // Inset by half a pixel so the one-pixel dotted line stays within the text rectangle.
        aPainter.drawRect(FBox.TextRect().adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void TCustomLabel::DrawAt(TCanvas &aCanvas, const TGrabRect &aPoints, double aZoom)
{
    DrawOutline(aCanvas, aPoints);
    QPolygonF corners;
    // The four grab points are rounded to whole pixels, and their bounding box is the frame on the
    // canvas.
    for (std::size_t i = 0; i < 4; ++i)
        corners << QPointF(std::round(aPoints[i].rx), std::round(aPoints[i].ry));
    const QRectF frame = corners.boundingRect();
    // A zoom that is not a positive finite number is treated as 1.
    if (!(std::isfinite(aZoom) && aZoom > 0.0))
        aZoom = 1.0;
    // The box keeps its rectangle unzoomed: a frame 280 wide at zoom 2 is 140 wide to the box. The
    // rectangle is set again only when it differs.
    const QRectF own(frame.topLeft(), frame.size() / aZoom);
    if (FBox.CanvasRect() != own)
        FBox.SetBoundsRect(own);

    QPainter &p = aCanvas.painter();
    p.save();
    QPainterPath clip;
    clip.addPolygon(corners);
    clip.closeSubpath();
    // Painting is clipped to the polygon of the grab points, which may differ from its bounding
    // box.
    p.setClipPath(clip, Qt::IntersectClip);
    // Scales about the frame's top-left: a point d from it in box units is drawn d times aZoom
    // from it on the canvas.
    p.translate(frame.topLeft());
    p.scale(aZoom, aZoom);
    p.translate(-frame.topLeft());
    PaintItems(p, ItemPlaces(), TRange());
    p.restore();
}

// ---- editing ----

void TCustomLabel::PaintEditText(QPainter &aPainter) const
{
    aPainter.save();
    aPainter.setClipRect(FBox.CanvasRect(), Qt::IntersectClip);
    // The editor draws from the frame's top, with the model's current selection.
    PaintItems(aPainter, ItemPlaces(true), FBox.Text().Selection());
    aPainter.restore();
}

QRectF TCustomLabel::EditCaretRect() const
{
    const TTextLines &lines = FBox.Text().Lines();
    const std::vector<TColumn> columns = Columns();
    // The caret stands at the left of its column. Past the last column it stands at the right edge
    // of the last one; with no columns, at the text rectangle's left.
    const std::size_t at = std::size_t(labelIndexOf(lines, FBox.Text().Caret()));
    const TLayout layout = Layout(true);
    double x = FBox.TextRect().left();
    if (at < columns.size())
        x = columns[at].Left;
    else if (!columns.empty())
        x = columns.back().Left + columns.back().Width;
    return QRectF(x, layout.Top, 2.0, layout.LineHeight);
}

TCaretPos TCustomLabel::EditPosToIdx(const QPointF &aPoint) const
{
    // One line: only x counts. A point before the middle of a column is
    // before it; a fraction is one column.
    const TTextLines &lines = FBox.Text().Lines();
    const std::vector<TColumn> columns = Columns();
    // Example: columns at 0 and 10, each 10 wide: x = 4 gives index 0, x = 6 gives 1, and x = 25
    // gives 2, the end.
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (aPoint.x() < columns[i].Left + columns[i].Width / 2.0)
            return labelPosOf(lines, int(i));
    return labelPosOf(lines, int(columns.size()));
}

void TCustomLabel::EditMoveCaret(TCaretMove aMove, bool aExtend)
{
    TTextModel &text = FBox.Text();
    const TTextLines &lines = text.Lines();
    const int at = labelIndexOf(lines, text.Caret());
    int to = at;
    switch (aMove) {
    case TCaretMove::Left: to = std::max(0, at - 1); break;
    // A fraction is one column, so Left or Right steps over it whole.
    case TCaretMove::Right: to = std::min(labelColumns(lines), at + 1); break;
    case TCaretMove::Home:
    case TCaretMove::TextHome: to = 0; break;
    case TCaretMove::End:
    case TCaretMove::TextEnd: to = labelColumns(lines); break;
    case TCaretMove::Up:
    case TCaretMove::Down: break; // there is no other line
    }
    // With no movement there is nothing to do, unless a plain move must collapse a selection.
    if (to == at && (aExtend || !text.HasSelection()))
        return;
    text.SetCaret(labelPosOf(lines, to), aExtend);
}

void TCustomLabel::DeleteSelected()
{
    TTextModel &text = FBox.Text();
    TTextLines items = text.Lines();
    const int a = labelIndexOf(items, text.Selection().Anchor);
    const int b = labelIndexOf(items, text.Selection().Caret);
    // An empty selection only has its caret set to the position labelPosOf gives for that column.
    if (a == b) {
        text.SetCaret(labelPosOf(items, a));
        return;
    }
    // Both ends are turned into columns first, so the order of anchor and caret does not matter;
    // the caret goes to the lower one.
    removeLabelColumns(items, std::min(a, b), std::max(a, b));
    const TCaretPos caret = labelPosOf(items, std::min(a, b));
    text.ReplaceLines(std::move(items), {caret, caret}, tuDeleteSelection);
}

void TCustomLabel::InsertAtCaret(const QString &aText, bool aPaste)
{
    if (std::none_of(aText.begin(), aText.end(), printable))
        return;
    TTextModel &text = FBox.Text();
    if (text.HasSelection())
        DeleteSelected();
    // Read after DeleteSelected so that the items reflect the deletion.
    TTextLines items = text.Lines();
    const int index = labelIndexOf(items, text.Caret());
    // The column is taken before normalising and turned back into a position after it, since
    // joining runs can change item and column numbers but not the column count.
    normaliseLabelItems(items, text.DefaultFont()); // keeps the columns
    const TCaretPos at = labelPosOf(items, index);
    // Text goes into a plain run only: before a fraction with no run before
    // it, or after the last item, a new run is made in the look of the item
    // at the caret.
    int host = at.Line;
    int col = at.Col;
    // A caret on a fraction item or on the closing item has no run to type into, so an empty run
    // copying that item's look is put in front of it.
    if (isFractionItem(items[std::size_t(host)]) || host + 1 == int(items.size())) {
        TTextLine fresh{QString(), items[std::size_t(host)].Attr};
        fresh.Attr.EOLAttr = eaUnKnown;
        items.insert(items.begin() + host, std::move(fresh));
        col = 0;
    }
    // The run is typed into as a text of its own, so that the text model's
    // rules apply (the switch of digits to the arithmetic font).
    TTextModel run(text.DefaultFont());
    // The scratch model gets the label's default font and input settings, so typing follows the
    // same rules as in the label.
    run.SetInputSettings(text.InputSettings());
    TTextLine only = items[std::size_t(host)];
    // Marked eaEof so the scratch model holds it as its only, closing line.
    only.Attr.EOLAttr = eaEof;
    run.ReplaceLines({only}, {{0, col}, {0, col}}, tuInsert);
    if (aPaste)
        run.PasteText(aText);
    else
        run.InsertText(aText);
    // The offset also counts the characters of every scratch line before the caret's line, since
    // typing may have split the run into several lines.
    int offset = run.Caret().Col;
    for (int k = 0; k < run.Caret().Line; ++k)
        offset += int(run.Lines()[std::size_t(k)].Text.size());
    // Taken before the host is replaced; the new caret column is this start plus the offset.
    const int hostStart = labelIndexOf(items, {host, 0});
    items.erase(items.begin() + host);
    items.insert(items.begin() + host, run.Lines().begin(), run.Lines().end());
    // Normalising gives each of the scratch model's lines, its closing one included, the eaUnKnown
    // end of a plain run, or drops the line when it is empty.
    normaliseLabelItems(items, text.DefaultFont());
    const TCaretPos caret = labelPosOf(items, hostStart + offset);
    text.ReplaceLines(std::move(items), {caret, caret}, aPaste ? tuPaste : tuInsert);
}

void TCustomLabel::EditInsert(const QString &aText) { InsertAtCaret(aText, false); }

void TCustomLabel::EditPaste(const QString &aText)
{
    QString line = aText;
    // Line breaks are stripped so that a paste stays on the label's one line.
    line.remove(QLatin1Char('\r'));
    line.remove(QLatin1Char('\n'));
    InsertAtCaret(line, true);
}

void TCustomLabel::EditControlKey(int aCode)
{
    // Return breaks no line in a label.
    if (aCode != ccBackSpace && aCode != ccDelete)
        return;
    TTextModel &text = FBox.Text();
    if (text.HasSelection()) {
        DeleteSelected();
        return;
    }
    TTextLines items = text.Lines();
    const int at = labelIndexOf(items, text.Caret());
    const bool back = aCode == ccBackSpace;
    // Backspace at column 0, or Delete at the end, does nothing.
    if (back ? at == 0 : at >= labelColumns(items))
        return;
    // A fraction next to the caret goes whole: it is one column.
    const int first = back ? at - 1 : at;
    removeLabelColumns(items, first, first + 1);
    const TCaretPos caret = labelPosOf(items, first);
    text.ReplaceLines(std::move(items), {caret, caret}, back ? tuBackSpace : tuDelete);
}

void TCustomLabel::EditEnded()
{
    TTextModel &text = FBox.Text();
    const TTextLines items = splitLabelItems(text.Lines(), text.DefaultFont());
    // The items are reloaded only when the re-split changes the stored bytes, and the Modified
    // flag is put back so that the re-split alone does not change it.
    if (bytesOf(items) != bytesOf(text.Lines())) {
        const bool modified = text.Modified();
        LoadItems(items);
        text.SetModified(modified);
    }
    // Every edit session ends with the selection cleared and the object rebuilt.
    text.CancelSelect();
    ReMake();
}

// ---- storage ----

bool TCustomLabel::LikeSource(const TCustomEditor &aSource) const
{
    return dynamic_cast<const TCustomLabel *>(&aSource) != nullptr;
}

void TCustomLabel::ConvertOld(const QString &aText, const TMetaFont &aFont)
{
    const QString mathFace = FBox.Text().InputSettings().MathFace;
    const TTextLines items = oldLabelItems(aText, aFont, mathFace);
    TBoxSpec spec = FBox.Spec();
    // items.front() always exists, as oldLabelItems ends with the closing item. Example: a label
    // whose first item is in the arithmetic face at size 12 gets a left margin of 1.4 + 1.2 = 2.6.
    spec.Margin.rLeft = 1.4;
    // A label that starts in the arithmetic font keeps a little more room
    // at its left.
    if (items.front().Attr.Font.Name() == mathFace)
        spec.Margin.rLeft += std::abs(aFont.Size()) / 10.0;
    spec.Layout = tlCenter;
    spec.Kinsoku = false;
    spec.WordWrap = 1u << twNon;
    FBox.SetSpec(spec);
    FBox.Text().SetDefaultFont(aFont);
    LoadItems(items);
}

// ---- TLabelObj ----

TLabelObj::TLabelObj(TMakeInfo2 &aInfo) : TCustomLabel(aInfo, QRectF(0, 0, 140, 41), labelFont()) {}

const TObjInfo &TLabelObj::ClassInfo()
{
    // The class info is built once, on the first call, and the same object is returned afterwards.
    static const TObjInfo info = [] {
        TObjInfo i = ClassInfoOf(3000, categories::Text.toString(), kLabelName, setOf(otSurface, otText),
                                 setOf(atShow, atDrag, atSize, atLineColor, atFaceColor, atSelectable, atAdsorb),
                                 &MakeAs<TLabelObj>);
        i.Caption = kLabelName;
        i.Hint = QStringLiteral("分数や1行の文章");
        i.FilePath = QStringLiteral("func_label.jpg");
        return i;
    }();
    return info;
}

} // namespace mirtas
