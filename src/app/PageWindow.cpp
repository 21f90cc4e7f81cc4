/*
 * Builds the main window around a page surface. The surface sits centred in a scroll area whose
 * background is the given window colour, and an empty status line is shown below it.
 */
#include "app/PageWindow.h"

#include "app/BaseForm.h"

#include <QScrollArea>
#include <QStatusBar>

namespace mirtas {

TPageWindow::TPageWindow(TBaseForm *surface, const QColor &windowColor, QWidget *parent)
    : QMainWindow(parent), FSurface(surface), FScroll(new QScrollArea(this))
{
    FScroll->setAlignment(Qt::AlignCenter);
    FScroll->setBackgroundRole(QPalette::Window);
    QPalette pal = FScroll->palette();
    pal.setColor(QPalette::Window, windowColor);
    FScroll->setPalette(pal);
    // Without auto-fill, the colour set in the palette is not painted behind the centred surface.
    FScroll->setAutoFillBackground(true);
    FScroll->setWidget(surface);
    setCentralWidget(FScroll);
    statusBar()->showMessage(QString());
    resize(surface->pageSize() + QSize(40, 60));
}

} // namespace mirtas
