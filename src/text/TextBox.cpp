/*
 * Keeps a text box's settings and frame and ties them to its text and drawer. SetSpec,
 * SetBoundsRect and SetLabelBox all go through ApplyWrap, which works out the wrap options from
 * the text frame and rewraps only when they change. A record holds the spec fields and then the
 * text; if either part fails to load, the spec returns to its defaults, the text is cleared and
 * the box is marked damaged. Layout queries go through Drawer(), which first hands the current
 * frame and placement to the shared drawer.
 */
#include "text/TextBox.h"

#include "stream/MetaStream.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace mirtas {

namespace {

constexpr double kMaxMargin = 10000.0;

double readMargin(TMetaStream &aStream)
{
    const double v = aStream.readDouble();
    // A margin that is not finite reads as 0, and others are held within ±10000, so a bad record
    // cannot push the text frame to an extreme size.
    return std::isfinite(v) ? std::clamp(v, -kMaxMargin, kMaxMargin) : 0.0;
}

TTextLayout toLayout(std::uint8_t aByte)
{
    // A stored tlLabel reads as centred; bytes beyond tlSys read as tlNone.
    if (aByte == tlLabel)
        return tlCenter;
    return aByte <= tlSys ? TTextLayout(aByte) : tlNone;
}

} // namespace

TTextBox::TTextBox(const TMetaFont &aDefaultFont, const ITextMeasure *aMeasure)
    : FMeasure(aMeasure ? aMeasure : &FQtMeasure),
      FText(aDefaultFont, FMeasure),
      FDrawer(FText.Lines(), *FMeasure)
{
    FText.SetWrap(FWrap);
}

void TTextBox::SetSpec(const TBoxSpec &aSpec)
{
    FSpec = aSpec;
    FStoredWrap = false;
    ApplyWrap();
}

void TTextBox::SetBoundsRect(const QRectF &aRect)
{
    FCanvasRect = aRect.normalized();
    // A box loaded before it had a frame keeps its stored line breaks when its first frame
    // arrives: that first call sets the wrap without rewrapping. Later frame changes rewrap.
    const bool keep = FStoredWrap;
    FStoredWrap = false;
    ApplyWrap(!keep);
}

QRectF TTextBox::TextRect() const
{
    const TRealRect &m = FSpec.Margin;
    const double left = FCanvasRect.left() + m.rLeft;
    const double top = FCanvasRect.top() + m.rTop;
    // Margins wider than the frame leave an empty text rect, never a negative one.
    return QRectF(left, top, std::max(0.0, FCanvasRect.width() - m.rLeft - m.rRight),
                  std::max(0.0, FCanvasRect.height() - m.rTop - m.rBottom));
}

void TTextBox::SetLabelBox(bool aLabel)
{
    FLabelBox = aLabel;
    ApplyWrap();
}

void TTextBox::ApplyWrap(bool aRewrap)
{
    // The wrap width is the text frame's width only with word wrap or auto return; words are kept
    // whole only with word wrap.
    const bool wraps = hasWrap(FSpec.WordWrap, twWordWrap) || hasWrap(FSpec.WordWrap, twAutoReturn);
    TWrapOptions wrap{wraps ? TextRect().width() : 0.0, FSpec.Kinsoku, hasWrap(FSpec.WordWrap, twWordWrap)};
    // A label box never wraps, whatever its spec says.
    if (FLabelBox)
        wrap = TWrapOptions{0.0, false, false};
    // With unchanged options the text is not rewrapped, so its current lines stay as they are.
    if (wrap.Width == FWrap.Width && wrap.Kinsoku == FWrap.Kinsoku && wrap.KeepWords == FWrap.KeepWords)
        return;
    FWrap = wrap;
    FText.SetWrap(FWrap, aRewrap);
}

// ---- the record ----

void TTextBox::SaveToStream(TMetaStream &aStream) const
{
    // The field order here must match LoadFromStream.
    aStream.writeSingle(TBoxSpec::kVersion);
    aStream.writeByte(FSpec.Kinsoku);
    aStream.writeDouble(FSpec.Margin.rLeft);
    aStream.writeDouble(FSpec.Margin.rTop);
    aStream.writeDouble(FSpec.Margin.rRight);
    aStream.writeDouble(FSpec.Margin.rBottom);
    aStream.writeByte(FSpec.BorderLine);
    aStream.writeByte(FSpec.WordWrap);
    aStream.writeByte(FSpec.SymbolIndicate);
    aStream.writeByte(FSpec.TextAlign);
    aStream.writeByte(FSpec.Layout);
    aStream.writeByte(FSpec.ReadOnly);
    FText.SaveToStream(aStream);
}

QByteArray TTextBox::SaveToBytes() const
{
    TMetaStream stream;
    SaveToStream(stream);
    return stream.takeData();
}

bool TTextBox::LoadFromStream(TMetaStream &aStream)
{
    TBoxSpec spec;
    try {
        const float version = aStream.readSingle();
        if (!std::isfinite(version))
            throw EStreamError("Illegal box version");
        spec.Kinsoku = aStream.readByte() != 0;
        spec.Margin.rLeft = readMargin(aStream);
        spec.Margin.rTop = readMargin(aStream);
        spec.Margin.rRight = readMargin(aStream);
        spec.Margin.rBottom = readMargin(aStream);
        spec.BorderLine = aStream.readByte() != 0;
        spec.WordWrap = aStream.readByte();
        spec.SymbolIndicate = aStream.readByte() != 0;
        const std::uint8_t align = aStream.readByte();
        // Alignment bytes beyond taCenter read as taNone.
        spec.TextAlign = align <= taCenter ? TTextAlign(align) : taNone;
        spec.Layout = toLayout(aStream.readByte());
        // Records older than version 1 have no ReadOnly byte, so none is read.
        spec.ReadOnly = version >= 1.0f ? aStream.readByte() != 0 : false;
    } catch (const EStreamError &) {
        // When the settings fail to read, the stream stays wherever reading stopped.
        SetSpec(TBoxSpec());
        FText.Clear();
        FDamaged = true;
        return false;
    }
    // The spec is set before the text loads, so the text gets the spec's wrap as it loads.
    SetSpec(spec);
    const bool ok = FText.LoadFromStream(aStream);
    if (!ok) {
        SetSpec(TBoxSpec());
        FText.Clear();
    }
    FDamaged = !ok;
    // Marks the stored line breaks to be kept until the box first gets a frame (see
    // SetBoundsRect).
    FStoredWrap = ok && FCanvasRect.isEmpty();
    return ok;
}

// ---- layout ----

const TTextDrawer &TTextBox::Drawer() const
{
    // Each call hands the current text rect and placement to the drawer, so every caret, hit and
    // paint query sees the present geometry.
    FDrawer.SetGeometry({TextRect(), FSpec.TextAlign, FSpec.Layout});
    return FDrawer;
}

QRectF TTextBox::CaretRect() const { return Drawer().CaretRect(FText.Caret()); }

TCaretPos TTextBox::PosToIdx(const QPointF &aPoint) const { return Drawer().PosToIdx(aPoint); }

TTextBox::TLayoutMark TTextBox::Mark() const
{
    const TTextDrawer &drawer = Drawer();
    const QRectF caret = drawer.CaretRect(FText.Caret());
    // The caret top, line count and text height saved here let ChangedRect limit the repaint after
    // an edit.
    return {caret.top(), int(drawer.Lines().size()), drawer.TextHeight()};
}

QRectF TTextBox::ChangedRect(const TLayoutMark &aBefore) const
{
    const TTextDrawer &drawer = Drawer();
    const std::vector<TLaidLine> &laid = drawer.Lines();
    const QRectF caret = drawer.CaretRect(FText.Caret());
    const double top = std::min(aBefore.Top, caret.top());
    double bottom = FCanvasRect.bottom();
    // The lines below stay where they were: repaint down to the end of the
    // caret's paragraph only. Placement other than the top moves every line
    // when the height changes, which the line count check covers.
    if (int(laid.size()) == aBefore.Lines && drawer.TextHeight() == aBefore.Height) {
        const int from = std::clamp(drawer.DisplayLineOf(FText.Caret()), 0, std::max(0, int(laid.size()) - 1));
        for (int i = from; i < int(laid.size()); ++i) {
            bottom = laid[size_t(i)].Top + laid[size_t(i)].Height;
            if (endsParagraph(FText.Lines()[size_t(laid[size_t(i)].Last)].Attr.EOLAttr))
                break;
        }
    }
    // Taking the larger of top and bottom keeps the rectangle from having a negative height.
    return QRectF(QPointF(FCanvasRect.left(), top), QPointF(FCanvasRect.right(), std::max(top, bottom)));
}

void TTextBox::Draw(QPainter &aPainter, bool aSelection) const
{
    const TTextDrawer &drawer = Drawer();
    aPainter.save();
    // Nothing drawn here spills outside the box's frame, the paragraph arrows included.
    aPainter.setClipRect(FCanvasRect, Qt::IntersectClip);
    if (FSpec.BorderLine) {
        aPainter.setPen(QPen(Qt::black, 1.0));
        aPainter.setBrush(Qt::NoBrush);
        aPainter.drawRect(FCanvasRect.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    // The selection is highlighted only when aSelection is set.
    drawer.Paint(aPainter, aSelection ? FText.Selection() : TRange());
    if (FSpec.SymbolIndicate) {
        // A small bent arrow behind the last character of each paragraph.
        aPainter.setPen(QPen(Qt::gray, 1.0));
        for (const TLaidLine &laid : drawer.Lines()) {
            if (!endsParagraph(FText.Lines()[size_t(laid.Last)].Attr.EOLAttr))
                continue;
            // The arrow is scaled to the line: a cell of 20 gives s = 10, with the arrow starting
            // 2 pixels past the end of the line.
            const double s = laid.Cell / 2.0;
            const QPointF end(laid.Left + laid.Width + 2.0, laid.Baseline() - s / 2.0);
            aPainter.drawLine(end + QPointF(s, -s / 2.0), end + QPointF(s, 0.0));
            aPainter.drawLine(end + QPointF(s, 0.0), end);
            aPainter.drawLine(end, end + QPointF(s / 3.0, -s / 3.0));
            aPainter.drawLine(end, end + QPointF(s / 3.0, s / 3.0));
        }
    }
    aPainter.restore();
}

} // namespace mirtas
