#pragma once
// The pen palette of the lesson window: a small board of 21 pens (three
// widths of five opaque colours, two widths of three see-through markers).
// Clicking a pen takes its width, colour and transparency for the current
// kind of pen and has the program make that pen again. The straight and the
// polyline pens show only the opaque rows; the free pen shows all of them.
//
// The palette knows nothing of the lesson handler: the program gives it the
// callbacks below.
#include "lesson/PenSpec.h"

#include <QPoint>
#include <QRect>
#include <QWidget>
#include <array>
#include <functional>

namespace mirtas {

class TPenSelctor : public QWidget {
    Q_OBJECT
public:
    // One pen of the board.
    struct TPenCell {
        int Width;
        int Transparent;
        TColor Color;
        int Left, Top, Right, Bottom; // on the board; right and bottom excluded
        QRect Rect() const { return QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1)); }
    };
    static constexpr int kCellCount = 21;
    static const std::array<TPenCell, kCellCount> &Cells();

    // The board: all pens (the free pen), or only the opaque rows (the
    // straight and the polyline pens).
    static constexpr int kBoardWidth = 186;
    static constexpr int kFullHeight = 252, kShortHeight = 131;
    // The pen chosen while none is.
    static constexpr int kDefaultCell = 9;

    // aDefault: the program's default pen; the palette starts from it as a
    // free pen with no pending stroke and nothing made yet.
    explicit TPenSelctor(const TPenSpec &aDefault, QWidget *parent = nullptr);
    ~TPenSelctor() override;

    // Sets the kind of pen and makes it (OnConstruct): "直線" and "折れ線"
    // show the three opaque rows, "曲線" all rows. With no cell chosen yet,
    // the default cell becomes the chosen one. Another name only records
    // the kind (and the default cell) and makes nothing.
    void ConstructObj(const QString &aName);

    // The cell under a board point: -1 outside every cell and for cells the
    // board does not show at its current height.
    int CellAt(QPoint aPoint) const;
    // The chosen cell (the one whose rectangle is the pen's Parette), or -1.
    int CurrentCell() const;
    int BoardHeight() const { return FBoardHeight; }

    TPenSpec &PenSpec() { return FPenSpec; }
    const TPenSpec &PenSpec() const { return FPenSpec; }

    // The frame's top-left goes to the home strip's top-left.
    void GoHomePosition(const QRect &aHome);
    // Where a new palette opens: the position the last one was closed at,
    // else home; then it shows.
    void ShowAtStart(const QRect &aHome);

    // The position remembered when a palette closes, shared by every palette
    // of the program. kHome means "go home".
    static constexpr QPoint kHome{-50, -50};
    static void InitTopLeft() { FTopLeft = kHome; }
    static QPoint TopLeft() { return FTopLeft; }

    // Makes the pen described (the program sets FSelf and may keep Pen).
    std::function<void(TPenSpec &)> OnConstruct;
    // Asked before a click chooses a pen: false (a stroke is under way)
    // leaves everything as it was. Unset: always true.
    std::function<bool()> CanChoose;
    // A pen was chosen: the pending stroke (Pen) is to be freed. The palette
    // forgets Pen afterwards.
    std::function<void(TPenSpec &)> OnFreeStroke;
    // Asked when the palette is to close: false keeps it open. The program
    // closes a polyline being drawn here. Unset: always true.
    std::function<bool()> OnCloseQuery;
    // The palette closed (after its position was remembered).
    std::function<void()> OnClosed;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void SetBoardHeight(int aHeight);
    void ChooseCell(int aCell);

    static inline QPoint FTopLeft = kHome;

    TPenSpec FPenSpec;
    int FBoardHeight = kFullHeight;
};

} // namespace mirtas
