/*
 * A QPainter opened on TPaintRecorder draws through its nested TEngine. Each draw override of the
 * engine builds a TRecordedShape from the painter's current pen, brush and combined transform,
 * then appends it to the owner's FShapes. Shapes are recorded in the order they are drawn and are
 * never cleared, so one recorder collects everything painted on it. drawingOf paints a tool once
 * onto a fresh recorder and returns the list only after the painter has ended. only then narrows
 * that list by kind and pen colour.
 */
#pragma once
// A paint device that keeps what is drawn on it instead of pixels: every
// line, polygon, ellipse, path and piece of text, in device coordinates,
// with the pen and brush colour it was drawn with. Tests of drawings ask it
// what was drawn where, which pixels cannot tell exactly.
#include "model/MetaObj.h"
#include "platform/Canvas.h"

#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextItem>
#include <vector>

namespace mirtas::test {

// Only the geometry field that belongs to Kind is set; the others keep their defaults, for example
// an empty Points for a Line.
struct TRecordedShape {
    enum TKind { Line, Polyline, Polygon, Ellipse, Path, Text } Kind = Line;
    QColor Pen;   // invalid: no pen
    qreal PenWidth = 0.0;
    QColor Brush; // invalid: no brush
    QLineF Segment;    // Line
    QPolygonF Points;  // Polyline, Polygon
    QRectF Box;        // Ellipse, Path: the box on the device
    QString String;    // Text
    QPointF Origin;    // Text: the baseline start on the device
    // The painter's combined transform at draw time, kept for inspection only: Segment, Points,
    // Box and Origin already have it applied.
    QTransform Transform;
};

// QPainter asks paintEngine() for its engine, so every painter on this device draws through the
// one FEngine and adds to the same FShapes.
class TPaintRecorder : public QPaintDevice {
public:
    explicit TPaintRecorder(QSize aSize = QSize(1000, 1000)) : FSize(aSize), FEngine(this) {}

    // paintEngine() is const in QPaintDevice, but painting changes the engine's owner, hence the
    // const_cast.
    QPaintEngine *paintEngine() const override { return const_cast<TEngine *>(&FEngine); }
    const std::vector<TRecordedShape> &Shapes() const { return FShapes; }

protected:
    // Reports a 96 dpi device of FSize pixels. The millimetre sizes are pixels × 25.4 / 96 in
    // integer arithmetic, so 1000 pixels give 254000 / 960 = 264.
    int metric(PaintDeviceMetric aMetric) const override
    {
        switch (aMetric) {
        case PdmWidth: return FSize.width();
        case PdmHeight: return FSize.height();
        case PdmWidthMM: return FSize.width() * 254 / 960;
        case PdmHeightMM: return FSize.height() * 254 / 960;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return 1 << 24;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class TEngine : public QPaintEngine {
    public:
        // AllFeatures tells QPainter that this engine handles every feature itself.
        explicit TEngine(TPaintRecorder *aOwner) : QPaintEngine(AllFeatures), FOwner(aOwner) {}
        // begin and end always succeed, and state changes are ignored, because shape() reads pen,
        // brush and transform straight from the painter at each draw call.
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        Type type() const override { return User; }
        // Pixmaps are dropped without a record.
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}

        // One record per line, each mapped into device coordinates on its own.
        void drawLines(const QLineF *aLines, int aCount) override
        {
            for (int i = 0; i < aCount; ++i) {
                TRecordedShape s = shape(TRecordedShape::Line);
                s.Segment = s.Transform.map(aLines[i]);
                FOwner->FShapes.push_back(s);
            }
        }
        // Integer lines are widened and recorded through the floating-point overload, so both
        // overloads give identical records.
        void drawLines(const QLine *aLines, int aCount) override
        {
            for (int i = 0; i < aCount; ++i) {
                const QLineF line(aLines[i]);
                drawLines(&line, 1);
            }
        }
        // Every mode but PolylineMode is recorded as a closed Polygon by repeating the first
        // point, so a triangle stores four points. A polyline stays open, and an empty input stays
        // empty without a closing point.
        void drawPolygon(const QPointF *aPoints, int aCount, PolygonDrawMode aMode) override
        {
            TRecordedShape s = shape(aMode == PolylineMode ? TRecordedShape::Polyline : TRecordedShape::Polygon);
            s.Points = s.Transform.map(QPolygonF(QList<QPointF>(aPoints, aPoints + aCount)));
            if (aMode != PolylineMode && !s.Points.isEmpty())
                s.Points << s.Points.front();
            FOwner->FShapes.push_back(s);
        }
        void drawPolygon(const QPoint *aPoints, int aCount, PolygonDrawMode aMode) override
        {
            QPolygonF poly;
            for (int i = 0; i < aCount; ++i)
                poly << QPointF(aPoints[i]);
            drawPolygon(poly.constData(), int(poly.size()), aMode);
        }
        // mapRect keeps the axis-aligned box around the mapped rectangle. Under a 45° rotation, a
        // 10 × 10 rectangle is recorded as a box about 14.14 wide.
        void drawEllipse(const QRectF &aRect) override
        {
            TRecordedShape s = shape(TRecordedShape::Ellipse);
            s.Box = s.Transform.mapRect(aRect);
            FOwner->FShapes.push_back(s);
        }
        void drawEllipse(const QRect &aRect) override { drawEllipse(QRectF(aRect)); }
        // Only the bounding box of the transformed path survives; its outline is not kept.
        void drawPath(const QPainterPath &aPath) override
        {
            TRecordedShape s = shape(TRecordedShape::Path);
            s.Box = s.Transform.map(aPath).boundingRect();
            FOwner->FShapes.push_back(s);
        }
        // Only the text and its mapped baseline start are kept, not font or extent.
        void drawTextItem(const QPointF &aPos, const QTextItem &aItem) override
        {
            TRecordedShape s = shape(TRecordedShape::Text);
            s.String = aItem.text();
            s.Origin = s.Transform.map(aPos);
            FOwner->FShapes.push_back(s);
        }

    private:
        // Needs an active painter, so it can only be called from inside a draw override. With a
        // NoPen pen, Pen stays an invalid colour and PenWidth stays 0. With a NoBrush brush, Brush
        // stays invalid.
        TRecordedShape shape(TRecordedShape::TKind aKind) const
        {
            TRecordedShape s;
            s.Kind = aKind;
            const QPainter *p = painter();
            if (p->pen().style() != Qt::NoPen) {
                s.Pen = p->pen().color();
                s.PenWidth = p->pen().widthF();
            }
            if (p->brush().style() != Qt::NoBrush)
                s.Brush = p->brush().color();
            s.Transform = p->combinedTransform();
            return s;
        }

        TPaintRecorder *FOwner;
    };

    QSize FSize;
    TEngine FEngine;
    std::vector<TRecordedShape> FShapes;
};

// What aTool draws of its points at aZoom (its points times aZoom), as the
// fixture's picture draws it.
inline std::vector<TRecordedShape> drawingOf(TDrawObj &aTool, double aZoom = 1.0)
{
    // The painter lives in the inner block so that painting has ended before Shapes() is copied
    // out.
    TPaintRecorder recorder;
    {
        QPainter painter(&recorder);
        TCanvas canvas(painter, 96);
        // The tool's points are copied and scaled, so the tool itself is left untouched. At zoom
        // 2, a point at (25, 25) is drawn at (50, 50).
        TGrabRect points = aTool.Points();
        for (TRealPoint &p : points)
            p = TRealPoint(p.rx * aZoom, p.ry * aZoom);
        aTool.ZMDrawObj(canvas, points, aZoom);
    }
    return recorder.Shapes();
}

// Keeps kind and order. A default (invalid) aPen matches any pen. A valid aPen never matches a
// shape drawn without a pen, since that shape's Pen is invalid.
inline std::vector<TRecordedShape> only(const std::vector<TRecordedShape> &aShapes, TRecordedShape::TKind aKind,
                                        const QColor &aPen = QColor())
{
    std::vector<TRecordedShape> out;
    for (const TRecordedShape &s : aShapes)
        if (s.Kind == aKind && (!aPen.isValid() || s.Pen == aPen))
            out.push_back(s);
    return out;
}

} // namespace mirtas::test
