/*
 * Draws and runs the floating pen palette. The board shows the fixed table of pen cells, cut off
 * at the current board height, and frames the cell whose rectangle matches the pen's Parette. A
 * left release on a visible cell asks CanChoose, hands the pending stroke to OnFreeStroke, copies
 * the cell's width, colour and transparency, and remakes the current kind of pen through
 * ConstructObj and OnConstruct. Closing asks OnCloseQuery and remembers the position in a static
 * shared by every palette.
 */
#include "app/PenSelector.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <exception>

namespace mirtas {

namespace {

constexpr TColor kBlue = 0xFF0000, kGreen = 0x00CC00, kRed = 0x0000FF;

const QColor kBoardColor(214, 214, 206);
const QColor kRimColor(96, 96, 96);

// A pen as it shows on the board: a bar of its width and colour, the
// see-through pens over a dark line so that their transparency shows.
void drawPen(QPainter &p, const TPenSelctor::TPenCell &aCell)
{
    const QRectF cell = aCell.Rect();
    // The bar is capped at the cell width less 4, but every width in the table fits. For example,
    // width 32 in the 38-pixel cell from 9 to 47 stays 32.
    const double w = std::min<double>(aCell.Width, cell.width() - 4);
    const QRectF bar(cell.center().x() - w / 2, cell.top() + 3, w, cell.height() - 6);
    if (aCell.Transparent > 0) {
        p.setPen(QPen(kRimColor, 2));
        p.drawLine(QPointF(cell.left(), cell.center().y()), QPointF(cell.right(), cell.center().y()));
    }
    QColor color = toQColor(aCell.Color);
    // Integer arithmetic: transparency 63 gives alpha 255*37/100 = 94, 50 gives 127, and 0 gives
    // an opaque 255.
    color.setAlpha(255 * (100 - aCell.Transparent) / 100);
    p.setPen(QPen(kRimColor, 1));
    p.setBrush(color);
    // The corner radius is at most 4, and half the bar width for narrow bars (width 5 gives 2.5).
    const double radius = std::min(w / 2, 4.0);
    p.drawRoundedRect(bar, radius, radius);
}

} // namespace

const std::array<TPenSelctor::TPenCell, TPenSelctor::kCellCount> &TPenSelctor::Cells()
{
    // Built once on first use and returned by reference. Right and Bottom are exclusive, so the
    // cell 9..47 by 203..241 becomes a QRect 38 wide and 38 high.
    static const std::array<TPenCell, kCellCount> cells{{
        {5, 0, clBlack, 14, 9, 29, 41},
        {5, 0, clWhite, 50, 9, 65, 41},
        {5, 0, kBlue, 85, 9, 101, 41},
        {5, 0, kGreen, 120, 9, 135, 41},
        {5, 0, kRed, 154, 9, 169, 41},
        {10, 0, clBlack, 12, 50, 32, 81},
        {10, 0, clWhite, 48, 50, 68, 81},
        {10, 0, kBlue, 83, 50, 104, 81},
        {10, 0, kGreen, 118, 50, 138, 81},
        {10, 0, kRed, 152, 50, 172, 81},
        {14, 0, clBlack, 9, 90, 34, 120},
        {14, 0, clWhite, 45, 90, 70, 120},
        {14, 0, kBlue, 80, 90, 106, 120},
        {14, 0, kGreen, 115, 90, 140, 120},
        {14, 0, kRed, 150, 90, 175, 120},
        {23, 50, kBlue, 14, 144, 41, 180},
        {23, 50, kGreen, 77, 144, 106, 180},
        {23, 50, kRed, 140, 144, 169, 180},
        {32, 63, kBlue, 9, 203, 47, 241},
        {32, 63, kGreen, 72, 203, 111, 241},
        {32, 63, kRed, 135, 203, 175, 241},
    }};
    return cells;
}

TPenSelctor::TPenSelctor(const TPenSpec &aDefault, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      FPenSpec(aDefault)
{
    setWindowTitle(QStringLiteral("ペン選択"));
    setMouseTracking(true);
    FPenSpec.ObjNmae = TPenSpec::kFree;
    FPenSpec.Pen = nullptr;
    FPenSpec.FSelf = nullptr;
    SetBoardHeight(kFullHeight);
}

TPenSelctor::~TPenSelctor() = default;

void TPenSelctor::SetBoardHeight(int aHeight)
{
    FBoardHeight = aHeight;
    // The user cannot resize the board; only the height changes, between the two kinds of board.
    setFixedSize(kBoardWidth, aHeight);
    update();
}

void TPenSelctor::ConstructObj(const QString &aName)
{
    FPenSpec.ObjNmae = aName;
    // This is set only while no cell has been chosen, so a chosen cell survives a change of kind.
    // It is set even for a name that returns early below.
    if (FPenSpec.Parette.isEmpty())
        FPenSpec.Parette = Cells()[kDefaultCell].Rect();
    if (aName == TPenSpec::kStraight || aName == TPenSpec::kMultiLine)
        SetBoardHeight(kShortHeight);
    else if (aName == TPenSpec::kFree)
        SetBoardHeight(kFullHeight);
    else
        return;
    // Only the three known kinds reach OnConstruct.
    if (OnConstruct)
        OnConstruct(FPenSpec);
}

int TPenSelctor::CellAt(QPoint aPoint) const
{
    for (int i = 0; i < kCellCount; ++i) {
        const QRect r = Cells()[i].Rect();
        // A cell counts only if it lies wholly above the board height. At kShortHeight 131, the
        // opaque rows end at 119 and the marker rows start at 144, so markers are never hit.
        if (r.bottom() < FBoardHeight && r.contains(aPoint))
            return i;
    }
    return -1;
}

int TPenSelctor::CurrentCell() const
{
    for (int i = 0; i < kCellCount; ++i)
        if (Cells()[i].Rect() == FPenSpec.Parette)
            return i;
    return -1;
}

void TPenSelctor::GoHomePosition(const QRect &aHome) { move(aHome.topLeft()); }

void TPenSelctor::ShowAtStart(const QRect &aHome)
{
    if (FTopLeft == kHome)
        GoHomePosition(aHome);
    else
        move(FTopLeft);
    show();
}

void TPenSelctor::ChooseCell(int aCell)
{
    // A refused choice returns before anything changes, including the pending stroke.
    if (CanChoose && !CanChoose())
        return;
    // The stroke is handed out before Pen is cleared, so the callback still sees it.
    if (OnFreeStroke)
        OnFreeStroke(FPenSpec);
    FPenSpec.Pen = nullptr;
    const TPenCell &cell = Cells()[aCell];
    FPenSpec.Width = cell.Width;
    FPenSpec.Color = cell.Color;
    FPenSpec.Transparent = cell.Transparent;
    FPenSpec.Parette = cell.Rect();
    // Remaking the same kind also resets the board height and calls OnConstruct.
    ConstructObj(FPenSpec.ObjNmae);
    update();
}

void TPenSelctor::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kBoardColor);
    p.setRenderHint(QPainter::Antialiasing);
    // The see-through markers below the opaque pens.
    p.setPen(QPen(kRimColor, 1));
    // The half-pixel y keeps the antialiased 1-pixel line sharp. It lies between the opaque rows
    // and the markers, below the short board, so it shows only at full height.
    p.drawLine(QPointF(6, 132.5), QPointF(kBoardWidth - 6, 132.5));
    for (const TPenCell &cell : Cells())
        if (cell.Top < FBoardHeight)
            drawPen(p, cell);

    const int current = CurrentCell();
    if (current >= 0) {
        // Antialiasing is turned off so the 2-pixel frame, in the pen's colour and 2 pixels
        // outside the cell, lands on whole pixels.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(toQColor(FPenSpec.Color), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        const QRect r = Cells()[current].Rect();
        p.drawRect(QRectF(r).adjusted(-2, -2, 2, 2));
    }
}

void TPenSelctor::mouseMoveEvent(QMouseEvent *e)
{
    if (CellAt(e->position().toPoint()) >= 0)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(e);
}

void TPenSelctor::mouseReleaseEvent(QMouseEvent *e)
{
    const int cell = CellAt(e->position().toPoint());
    // Only a left release over a visible cell chooses a pen; every other release goes to QWidget.
    if (cell < 0 || e->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(e);
    // Exceptions from the callbacks are logged here so they do not leave through Qt's event
    // dispatch.
    try {
        ChooseCell(cell);
    } catch (const std::exception &err) {
        qWarning("mirtas: %s", err.what());
    }
}

void TPenSelctor::closeEvent(QCloseEvent *e)
{
    // The position is stored before the query, so it is kept even when closing is refused. A
    // hidden palette leaves the stored position as it was.
    if (isVisible())
        FTopLeft = pos();
    bool agreed = true;
    try {
        // An unset query counts as agreement; a query that throws keeps the palette open.
        agreed = !OnCloseQuery || OnCloseQuery();
    } catch (const std::exception &err) {
        qWarning("mirtas: %s", err.what());
        agreed = false;
    }
    if (!agreed) {
        e->ignore();
        return;
    }
    e->accept();
    // OnClosed runs only after the close has been accepted.
    if (OnClosed)
        OnClosed();
}

} // namespace mirtas
