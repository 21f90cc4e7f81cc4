#include "text/LabelObject.h"

#include "model/ObjInfo.h"
#include "model/PaletteCategories.h"
#include "platform/Canvas.h"
#include "stream/MetaStream.h"
#include "text/FractionDraw.h"
#include "text/TextBlock.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace mirtas {

namespace {

const QString kLabelName = QStringLiteral("ラベル");

TMetaFont labelFont()
{
    TMetaFont font(textObjDefaults().LabelFace);
    font.SetSize(textObjDefaults().LabelSize);
    return font;
}

bool isFraction(const TTextLine &aLine) { return aLine.Attr.EOLAttr == eaCustom && HasFraction(aLine.Text) > 0; }

// A plain item is set character by character, whatever it holds.
double plainWidth(const TTextLine &aLine)
{
    const QFontMetricsF metrics(aLine.Attr.Font.QtFont());
    double w = 0;
    for (const QChar c : aLine.Text)
        w += metrics.horizontalAdvance(c) + aLine.Attr.CharExtra;
    return w;
}

// The height of an item's line: a label holding a fraction is as high as
// a fraction throughout, so that the plain runs can sit level with the bars.
double itemHeight(const TFracDraw &aDraw, bool aHasFraction)
{
    const int h = aDraw.LineHeight();
    return aHasFraction ? 2 * h + h / 16 + 1 : h;
}

} // namespace

TCustomLabel::TCustomLabel(TMakeInfo2 &aInfo, const QRectF &aFrame, const TMetaFont &aFont)
    : TCustomEditor(aInfo, aFrame, aFont)
{
    TBoxSpec spec = FBox.Spec();
    spec.Layout = tlCenter;
    spec.WordWrap = 0; // a label never wraps
    FBox.SetSpec(spec);
}

void TCustomLabel::Import(const QString &aText, const TMetaFont *aFont)
{
    if (aFont)
        FBox.Text().SetDefaultFont(*aFont);
    const TMetaFont &font = FBox.Text().DefaultFont();
    TTextLines items;
    std::int32_t id = 1;
    auto add = [&](const QString &aRun, TEOLAttr aEnd) {
        TTextLine line;
        line.Text = aRun;
        line.Attr.LineId = id++;
        line.Attr.EOLAttr = aEnd;
        line.Attr.Font = font;
        items.push_back(std::move(line));
    };
    QString plain;
    for (const QString &paragraph : aText.split(QLatin1Char('\n'))) {
        QString line = paragraph;
        line.remove(QLatin1Char('\r'));
        for (const TFracPiece &piece : SplitFractions(line)) {
            if (!piece.Fraction) {
                plain += piece.Text;
                continue;
            }
            if (!plain.isEmpty())
                add(plain, eaUnKnown);
            plain.clear();
            add(piece.Text, eaCustom);
        }
    }
    if (!plain.isEmpty())
        add(plain, eaUnKnown);
    add(QString(), eaEof);
    TMetaStream block;
    writeTextBlock(block, items);
    block.seek(0);
    FBox.Text().LoadFromStream(block);
}

QString TCustomLabel::PlainText() const
{
    QString text;
    for (const TTextLine &line : FBox.Text().Lines())
        text += line.Text;
    return text.trimmed();
}

std::vector<TCustomLabel::TItemPlace> TCustomLabel::ItemPlaces() const
{
    const TTextLines &lines = FBox.Text().Lines();
    bool hasFraction = false;
    for (const TTextLine &line : lines)
        hasFraction = hasFraction || isFraction(line);
    const QRectF frame = FBox.TextRect();
    std::vector<TItemPlace> places;
    double height = 0;
    double x = frame.left();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TTextLine &line = lines[i];
        if (line.Text.isEmpty())
            continue;
        const TFracDraw draw(line.Attr.Font.QtFont(), line.Attr.CharExtra);
        const double w = isFraction(line) ? draw.DrawWidth(line.Text) : plainWidth(line);
        height = std::max(height, itemHeight(draw, hasFraction));
        places.push_back({int(i), QRectF(x, 0, w, itemHeight(draw, hasFraction)), isFraction(line)});
        x += w;
    }
    double top = frame.top();
    switch (FBox.Spec().Layout) {
    case tlCenter:
    case tlLabel:
        top += (frame.height() - height) / 2;
        break;
    case tlBottom:
        top = frame.bottom() - height;
        break;
    default:
        break;
    }
    for (TItemPlace &place : places)
        place.Rect.moveTop(top);
    return places;
}

bool TCustomLabel::LikeSource(const TCustomEditor &aSource) const
{
    return dynamic_cast<const TCustomLabel *>(&aSource) != nullptr;
}

void TCustomLabel::ConvertOld(const QString &aText, const TMetaFont &aFont)
{
    TBoxSpec spec = FBox.Spec();
    spec.Margin.rLeft = 1.4;
    spec.Layout = tlCenter;
    spec.Kinsoku = false;
    FBox.SetSpec(spec);
    Import(aText, &aFont);
}

void TCustomLabel::DrawAt(TCanvas &aCanvas, const TGrabRect &aPoints, double aZoom)
{
    DrawOutline(aCanvas, aPoints);
    QPolygonF corners;
    for (std::size_t i = 0; i < 4; ++i)
        corners << QPointF(std::round(aPoints[i].rx), std::round(aPoints[i].ry));
    const QRectF frame = corners.boundingRect();
    if (!(std::isfinite(aZoom) && aZoom > 0.0))
        aZoom = 1.0;
    const QRectF own(frame.topLeft(), frame.size() / aZoom);
    if (FBox.CanvasRect() != own)
        FBox.SetBoundsRect(own);

    QPainter &p = aCanvas.painter();
    p.save();
    QPainterPath clip;
    clip.addPolygon(corners);
    clip.closeSubpath();
    p.setClipPath(clip, Qt::IntersectClip);
    p.translate(frame.topLeft());
    p.scale(aZoom, aZoom);
    p.translate(-frame.topLeft());
    const TTextLines &lines = FBox.Text().Lines();
    bool hasFraction = false;
    for (const TTextLine &line : lines)
        hasFraction = hasFraction || isFraction(line);
    for (const TItemPlace &place : ItemPlaces()) {
        const TTextLine &line = lines[std::size_t(place.Line)];
        const TFracDraw draw(line.Attr.Font.QtFont(), line.Attr.CharExtra);
        // A plain run beside fractions stands level with their bars.
        const double lower = hasFraction && !place.Fraction ? draw.LineHeight() / 2.0 : 0.0;
        if (place.Fraction) {
            draw.Draw(p, line.Text, place.Rect.topLeft(), toQColor(line.Attr.Font.TxtColor));
        } else {
            p.setFont(line.Attr.Font.QtFont());
            p.setPen(toQColor(line.Attr.Font.TxtColor));
            const QFontMetricsF metrics(p.font());
            double x = place.Rect.left();
            for (const QChar c : line.Text) {
                p.drawText(QPointF(x, place.Rect.top() + lower + metrics.ascent()), QString(c));
                x += metrics.horizontalAdvance(c) + line.Attr.CharExtra;
            }
        }
    }
    if (FBox.Spec().BorderLine) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(FBox.TextRect().adjusted(0.5, 0.5, -0.5, -0.5));
    }
    p.restore();
}

// ---- TLabelObj ----

TLabelObj::TLabelObj(TMakeInfo2 &aInfo) : TCustomLabel(aInfo, QRectF(0, 0, 140, 41), labelFont()) {}

const TObjInfo &TLabelObj::ClassInfo()
{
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
