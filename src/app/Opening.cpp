/*
 * Shows the splash picture as a frameless window kept on top, centred on the primary screen's free
 * area. A single-shot timer or a mouse press closes it, and closing emits finished once before the
 * widget deletes itself.
 */
#include "app/Opening.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace mirtas {

TOpening::TOpening(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , FPicture(QStringLiteral(":/app/OPENING.png"))
{
    // The widget deletes itself when it closes, so holders must not use it after finished.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(FPicture.size());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, &QWidget::close);
    FTimer.start(ShowMs);
}

void TOpening::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(0, 0, FPicture);
}

void TOpening::mousePressEvent(QMouseEvent *)
{
    close();
}

void TOpening::closeEvent(QCloseEvent *e)
{
    // FDone ensures finished is emitted once, even if the timer and a click both close the window.
    if (!FDone) {
        FDone = true;
        FTimer.stop();
        Q_EMIT finished();
    }
    QWidget::closeEvent(e);
}

} // namespace mirtas
