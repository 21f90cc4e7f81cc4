/*
 * Maps tool-button names to small pictograms, each drawn by a function in a 24 × 24 unit square.
 * ToolPicture looks the name up in a table that is built once. It then renders the drawing into
 * transparent pixmaps of 24, 32 and 48 pixels by scaling the painter, and packs them into one
 * QIcon. Pen and brush carry over between steps on one painter, so the helpers ink, arrowHead,
 * arrow and text set or change that state for the drawing steps that follow. Several button names
 * share one drawing.
 */
#include "app/ToolPictures.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace mirtas {

namespace {

// Every pictogram is drawn in a 24 × 24 square.
constexpr double kUnit = 24.0;

// The shared palette: kInk is the default outline and kPaper the fill of pages and sheets.
const QColor kInk(40, 48, 64);
const QColor kBlue(40, 96, 200);
const QColor kRed(208, 48, 40);
const QColor kGreen(32, 150, 64);
const QColor kPaper(255, 255, 250);

using TDraw = std::function<void(QPainter &)>;

// Sets a solid round-capped pen and clears the brush, so the next closed shape is only outlined.
// Callers that want a fill set the brush after this call. Widths are in square units: at 48 pixels
// the default 1.6 becomes 3.2 pixels.
void ink(QPainter &p, const QColor &c = kInk, double w = 1.6)
{
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

// back runs from the tip toward the tail. Two copies, shortened to 5.5 and turned 30° either way,
// give the base corners. Example: tip (22,12) and from (9,12) give back angle 180, so the corners
// lie near (17.2,14.75) and (17.2,9.25). The pen stays off and the brush filled afterwards.
void arrowHead(QPainter &p, QPointF tip, QPointF from, const QColor &c)
{
    const QLineF back(tip, from);
    QLineF a = back, b = back;
    a.setLength(5.5);
    b.setLength(5.5);
    a.setAngle(back.angle() + 30);
    b.setAngle(back.angle() - 30);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF{tip, a.p2(), b.p2()});
}

// Shaft first, then the head; after this the pen is off, so later strokes must set their own.
void arrow(QPainter &p, QPointF from, QPointF to, const QColor &c)
{
    ink(p, c, 2.2);
    p.drawLine(from, to);
    arrowHead(p, to, from, c);
}

// The pixel size is in square units and scales with the painter; int() truncates fractions, so
// 18.7 becomes 18.
void text(QPainter &p, const QString &s, const QColor &c, double size, QRectF box = {0, 0, kUnit, kUnit})
{
    QFont f(QStringLiteral("IPAGothic"));
    f.setPixelSize(int(size));
    f.setBold(true);
    p.setFont(f);
    p.setPen(c);
    p.drawText(box, Qt::AlignCenter, s);
}

// Two facing pages meet at the spine x = 12, each with two blue lines sloping toward it.
void book(QPainter &p)
{
    ink(p);
    p.setBrush(kPaper);
    p.drawPolygon(QPolygonF{{2, 6}, {12, 8}, {12, 21}, {2, 19}});
    p.drawPolygon(QPolygonF{{22, 6}, {12, 8}, {12, 21}, {22, 19}});
    ink(p, kBlue, 1.0);
    for (double y : {11.0, 14.0})
        p.drawLine(QLineF(4, y, 10, y + 1.2)), p.drawLine(QLineF(14, y + 1.2, 20, y));
}

void play(QPainter &p)
{
    p.setPen(QPen(kGreen.darker(130), 1.2));
    p.setBrush(kGreen);
    p.drawPolygon(QPolygonF{{7, 4}, {20, 12}, {7, 20}});
}

void colours(QPainter &p)
{
    ink(p);
    p.setBrush(kPaper);
    p.drawEllipse(QRectF(2.5, 3.5, 19, 17));
    const QColor dots[] = {kRed, kGreen, kBlue, QColor(240, 190, 30)};
    const QPointF at[] = {{8, 8.5}, {14, 7.5}, {17.5, 12.5}, {8, 14.5}};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(dots[i]);
        p.drawEllipse(at[i], 2.4, 2.4);
    }
}

void clearSelection(QPainter &p)
{
    p.setPen(QPen(kBlue, 1.4, Qt::DashLine));
    p.drawRect(QRectF(3, 3, 14, 14));
    ink(p, kRed, 2.2);
    p.drawLine(QLineF(13, 13, 21, 21));
    p.drawLine(QLineF(21, 13, 13, 21));
}

void guideLine(QPainter &p)
{
    p.setPen(QPen(kBlue, 1.6, Qt::DashLine));
    p.drawLine(QLineF(2, 12, 22, 12));
    p.drawLine(QLineF(12, 2, 12, 22));
    ink(p, kRed, 1.2);
    p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
}

void magnet(QPainter &p)
{
    QPainterPath u;
    u.moveTo(5, 4);
    u.lineTo(5, 12);
    // The arc's rectangle has centre (12,12) and radius 7; it starts at the left point (5,12) and
    // sweeps 180° through the bottom to (19,12), giving a U open at the top.
    u.arcTo(QRectF(5, 5, 14, 14), 180, 180);
    u.lineTo(19, 4);
    p.setPen(QPen(kRed, 4.5, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(u);
    // Grey pole tips drawn over the ends of the U; FlatCap keeps them from running past y 2 and 6.
    p.setPen(QPen(QColor(150, 150, 160), 4.5, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QLineF(5, 2, 5, 6));
    p.drawLine(QLineF(19, 2, 19, 6));
}

void rotate(QPainter &p)
{
    ink(p, kBlue, 2.2);
    const QRectF r(4, 4, 16, 16);
    // Angles are in sixteenths of a degree: the arc starts at 100° and sweeps 290° to 30°, leaving
    // a gap at the upper right where the head sits.
    p.drawArc(r, 100 * 16, 290 * 16);
    arrowHead(p, {13.5, 4.2}, {9, 5.5}, kBlue);
}

// With upside the painter turns 90° about the centre, so the left/right pair becomes a top/bottom
// pair. save/restore keeps the turn out of later drawing.
void mirror(QPainter &p, bool upside)
{
    p.save();
    if (upside) {
        p.translate(12, 12);
        p.rotate(90);
        p.translate(-12, -12);
    }
    p.setPen(QPen(kInk, 1.2, Qt::DashLine));
    p.drawLine(QLineF(12, 2, 12, 22));
    ink(p);
    p.setBrush(kBlue);
    p.drawPolygon(QPolygonF{{10, 5}, {10, 19}, {2, 19}});
    p.setBrush(kPaper);
    p.drawPolygon(QPolygonF{{14, 5}, {14, 19}, {22, 19}});
    p.restore();
}

void dropper(QPainter &p)
{
    p.setPen(QPen(kInk, 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QLineF(5, 19, 14, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(17.5, 6.5), 4, 4);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(4, 20.5), 1.8, 1.8);
}

void brush(QPainter &p)
{
    p.setPen(QPen(QColor(150, 100, 50), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QLineF(20, 3, 12, 11));
    p.setPen(QPen(kInk, 1));
    p.setBrush(kRed);
    p.drawPolygon(QPolygonF{{12.5, 9}, {15, 11.5}, {9, 21}, {3, 21}, {4.5, 15}});
}

void property(QPainter &p)
{
    ink(p);
    p.setBrush(kPaper);
    p.drawRect(QRectF(4, 2.5, 16, 19));
    ink(p, kBlue, 1.4);
    for (double y : {7.0, 11.0, 15.0, 19.0 - 0.5}) {
        p.drawLine(QLineF(6.5, y, 9, y));
        p.drawLine(QLineF(11, y, 17.5, y));
    }
}

void chain(QPainter &p)
{
    p.save();
    p.translate(12, 12);
    // The painter is moved to the centre and turned −45° so the two links, overlapping from x −1.5
    // to 1.5, lie on the diagonal.
    p.rotate(-45);
    ink(p, kInk, 2.2);
    p.drawRoundedRect(QRectF(-10.5, -3.5, 12, 7), 3.5, 3.5);
    ink(p, kBlue, 2.2);
    p.drawRoundedRect(QRectF(-1.5, -3.5, 12, 7), 3.5, 3.5);
    p.restore();
}

void cross(QPainter &p)
{
    ink(p, kRed, 3.2);
    p.drawLine(QLineF(5, 5, 19, 19));
    p.drawLine(QLineF(19, 5, 5, 19));
}

void composite(QPainter &p)
{
    p.setPen(QPen(kInk, 1.0, Qt::DashLine));
    p.drawRect(QRectF(2, 2, 20, 20));
    ink(p);
    p.setBrush(kBlue);
    p.drawEllipse(QRectF(4.5, 4.5, 8, 8));
    p.setBrush(QColor(240, 190, 30));
    p.drawRect(QRectF(11, 11, 8.5, 8.5));
    p.setBrush(kRed);
    p.drawPolygon(QPolygonF{{15, 4.5}, {19.5, 9.5}, {10.5, 9.5}});
}

void ruler(QPainter &p)
{
    p.save();
    p.translate(12, 12);
    p.rotate(-35);
    ink(p);
    p.setBrush(QColor(250, 225, 140));
    p.drawRect(QRectF(-11, -4, 22, 8));
    ink(p, kInk, 1.0);
    for (int i = -8; i <= 8; i += 2)
        p.drawLine(QLineF(i, -4, i, i % 4 == 0 ? 0.5 : -1.5));
    p.restore();
}

void stamp(QPainter &p)
{
    ink(p);
    p.setBrush(QColor(150, 100, 50));
    p.drawEllipse(QRectF(8, 2, 8, 7));
    p.drawRect(QRectF(10.5, 8, 3, 6));
    p.setBrush(kRed);
    p.drawRect(QRectF(4, 14, 16, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(kRed.lighter(140));
    p.drawRect(QRectF(4, 20, 16, 2));
}

void figures(QPainter &p)
{
    ink(p);
    p.setBrush(QColor(250, 225, 140));
    p.drawPolygon(QPolygonF{{7, 3}, {13, 14}, {1, 14}});
    p.setBrush(QColor(170, 200, 250));
    p.drawEllipse(QRectF(11, 10, 11, 11));
}

void pages(QPainter &p)
{
    ink(p);
    for (int i = 0; i < 3; ++i) {
        p.setBrush(kPaper);
        // Each sheet is 3 units lower-right of the last and drawn over it; the blue lines fall on
        // the top sheet, which spans 9 to 21.
        p.drawRect(QRectF(3 + 3 * i, 3 + 3 * i, 12, 12));
    }
    ink(p, kBlue, 1.0);
    p.drawLine(QLineF(11, 14, 18, 14));
    p.drawLine(QLineF(11, 17, 16, 17));
}

void person(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(QRectF(8, 2, 8, 8));
    QPainterPath body;
    body.moveTo(3, 22);
    // Both control points at y 12 make a rounded shoulder curve from (3,22) to (21,22);
    // closeSubpath closes it along the bottom edge.
    body.cubicTo(3, 12, 21, 12, 21, 22);
    body.closeSubpath();
    p.drawPath(body);
}

void function(QPainter &p)
{
    ink(p);
    p.setBrush(QColor(220, 230, 245));
    p.drawRoundedRect(QRectF(2, 5, 20, 14), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawPolygon(QPolygonF{{9, 8.5}, {16, 12}, {9, 15.5}});
}

void floppy(QPainter &p)
{
    ink(p);
    p.setBrush(kBlue);
    p.drawPolygon(QPolygonF{{3, 3}, {18, 3}, {21, 6}, {21, 21}, {3, 21}});
    p.setBrush(kPaper);
    p.drawRect(QRectF(7, 3, 9, 6));
    p.drawRect(QRectF(6, 13, 12, 8));
}

void exitDoor(QPainter &p)
{
    ink(p);
    p.setBrush(QColor(150, 100, 50));
    p.drawRect(QRectF(3, 2, 10, 20));
    arrow(p, {9, 12}, {22, 12}, kRed);
}

void pageArrow(QPainter &p, bool next)
{
    ink(p);
    p.setBrush(kPaper);
    p.drawRect(QRectF(5, 2, 14, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    if (next)
        p.drawPolygon(QPolygonF{{8, 6}, {17, 12}, {8, 18}});
    else
        p.drawPolygon(QPolygonF{{16, 6}, {7, 12}, {16, 18}});
}


// The lesson window's own pictures.
void pencil(QPainter &p, const QColor &c)
{
    ink(p, kInk, 1.4);
    p.setBrush(c);
    // The body colour comes from the caller; edit passes yellow.
    p.drawPolygon(QPolygonF{{6, 18}, {17, 4}, {20, 7}, {9, 21}, {5, 22}});
}

void straightPen(QPainter &p)
{
    ink(p, kRed, 2.4);
    p.drawLine(QPointF(3, 21), QPointF(21, 3));
}

void multiPen(QPainter &p)
{
    ink(p, kBlue, 2.2);
    p.drawPolyline(QPolygonF{{3, 20}, {9, 6}, {15, 18}, {21, 4}});
}

void freePen(QPainter &p)
{
    QPainterPath path(QPointF(3, 19));
    path.cubicTo(QPointF(8, 2), QPointF(13, 24), QPointF(21, 5));
    ink(p, kGreen, 2.2);
    p.drawPath(path);
}

void undoArrow(QPainter &p)
{
    QPainterPath path(QPointF(19, 19));
    path.cubicTo(QPointF(22, 8), QPointF(12, 4), QPointF(6, 10));
    ink(p, kBlue, 2.2);
    p.drawPath(path);
    arrowHead(p, {4, 12}, {8, 8}, kBlue);
}

void savePage(QPainter &p)
{
    // Draws the page stack first, then covers its lower-right corner with a red dot.
    pages(p);
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawEllipse(QRectF(14, 14, 9, 9));
}

void picture(QPainter &p)
{
    ink(p);
    p.setBrush(kPaper);
    p.drawRect(QRectF(2, 4, 20, 16));
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawPolygon(QPolygonF{{3, 19}, {10, 10}, {15, 16}, {18, 13}, {21, 19}});
    p.setBrush(kRed);
    p.drawEllipse(QRectF(15, 6, 4, 4));
}

void printer(QPainter &p)
{
    ink(p);
    p.setBrush(kPaper);
    p.drawRect(QRectF(7, 3, 10, 7));
    p.setBrush(QColor(200, 200, 210));
    p.drawRect(QRectF(3, 10, 18, 8));
    p.setBrush(kPaper);
    p.drawRect(QRectF(7, 15, 10, 7));
}

void resetPage(QPainter &p)
{
    ink(p);
    p.setBrush(kPaper);
    p.drawRect(QRectF(5, 2, 14, 20));
    ink(p, kRed, 2.0);
    // The arc runs from 30° round to 330°, leaving a gap on the right that the head at (17,9)
    // points into.
    p.drawArc(QRectF(7, 7, 10, 10), 30 * 16, 300 * 16);
    arrowHead(p, {17, 9}, {15, 13}, kRed);
}

void edit(QPainter &p)
{
    pencil(p, QColor(250, 200, 60));
}

void panelArrow(QPainter &p, bool right)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    if (right)
        p.drawPolygon(QPolygonF{{7, 5}, {18, 12}, {7, 19}});
    else
        p.drawPolygon(QPolygonF{{17, 5}, {6, 12}, {17, 19}});
}

const QHash<QString, TDraw> &pictures()
{
    // A function-local static: it is built on the first call and shared after that. Lambdas adapt
    // the drawings that need an extra argument. Keys are matched exactly, so the button names must
    // be spelled as here.
    static const QHash<QString, TDraw> table = {
        {QStringLiteral("BookMenuButton"), book},
        {QStringLiteral("ExecButton"), play},
        {QStringLiteral("Colorbtn"), colours},
        {QStringLiteral("ClearButton"), clearSelection},
        {QStringLiteral("ReferLineButton"), guideLine},
        {QStringLiteral("AdsorbButton"), magnet},
        {QStringLiteral("ObjRotateBtn"), rotate},
        {QStringLiteral("MirrorButton"), [](QPainter &p) { mirror(p, false); }},
        {QStringLiteral("TurnUpButton"), [](QPainter &p) { mirror(p, true); }},
        {QStringLiteral("SpoitBtn"), dropper},
        {QStringLiteral("BrushButton"), brush},
        {QStringLiteral("PropButton"), property},
        {QStringLiteral("ObjLinkBtn"), chain},
        {QStringLiteral("DeleteButton"), cross},
        {QStringLiteral("PartsWinBtn"), composite},
        {QStringLiteral("MathToolBtn"), ruler},
        {QStringLiteral("StampBtn"), stamp},
        {QStringLiteral("FigureButton"), figures},
        {QStringLiteral("TextBtn"), [](QPainter &p) { text(p, QStringLiteral("あ"), kInk, 18); }},
        {QStringLiteral("FuncButton"), function},
        {QStringLiteral("PageListBtn"), pages},
        {QStringLiteral("UserObjBtn"), person},
        {QStringLiteral("SaveButton"), floppy},
        {QStringLiteral("QuitBtn"), exitDoor},
        {QStringLiteral("PrePageBtn"), [](QPainter &p) { pageArrow(p, false); }},
        {QStringLiteral("NextPageBtn"), [](QPainter &p) { pageArrow(p, true); }},
        {QStringLiteral("MenuButton"), book},
        {QStringLiteral("ModeButton"), edit},
        {QStringLiteral("LineButton"), straightPen},
        {QStringLiteral("MultiLineBtn"), multiPen},
        {QStringLiteral("PenButton"), freePen},
        {QStringLiteral("ExUndoBtn"), undoArrow},
        {QStringLiteral("SavePageBtn"), savePage},
        {QStringLiteral("SaveByPictBtn"), picture},
        {QStringLiteral("PrintButton"), printer},
        {QStringLiteral("ResetBtn"), resetPage},
        {QStringLiteral("CloseButton"), exitDoor},
        {QStringLiteral("BackPageBtn"), [](QPainter &p) { pageArrow(p, false); }},
        {QStringLiteral("GoRightBtn"), [](QPainter &p) { panelArrow(p, true); }},
        {QStringLiteral("GoLeftBtn"), [](QPainter &p) { panelArrow(p, false); }},
        {QStringLiteral("SvToFlBtn"), floppy},
    };
    return table;
}

// The transparent fill leaves undrawn parts showing the button behind. The scale maps 24 units
// onto aSize, so 48 gives a factor of 2 and 32 a factor of about 1.33.
QPixmap render(const TDraw &aDraw, int aSize)
{
    QPixmap pixmap(aSize, aSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(aSize / kUnit, aSize / kUnit);
    aDraw(p);
    return pixmap;
}

} // namespace

QIcon ToolPicture(const QString &aButtonName)
{
    // An unknown name returns a default-constructed QIcon, whose isNull is true.
    const auto it = pictures().constFind(aButtonName);
    if (it == pictures().cend())
        return {};
    QIcon icon;
    // The three sizes are rendered afresh on each call, and nothing is cached; QIcon chooses among
    // them by the size asked for.
    for (int size : {24, 32, 48})
        icon.addPixmap(render(*it, size));
    return icon;
}

} // namespace mirtas
