/*
 * Checks, before any window is made, whether an X display can be reached; other platforms are left
 * for Qt to report.
 */
#include "app/Display.h"

#include <xcb/xcb.h>

namespace mirtas {

QString displayProblem()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return {}; // offscreen, wayland, vnc...: Qt reports its own trouble
    if (platform.isEmpty() && !qgetenv("WAYLAND_DISPLAY").isEmpty())
        return {};
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("画面に接続できません。DISPLAY が設定されていません。"
                              "（画面なしで使うには mirtas info などのコマンドを使ってください。）");
    // xcb_connect returns a connection even on failure, so the error flag is read and the
    // connection is always closed.
    xcb_connection_t *c = xcb_connect(display.constData(), nullptr);
    const bool failed = xcb_connection_has_error(c) != 0;
    xcb_disconnect(c);
    if (failed)
        return QStringLiteral("画面 \"%1\" に接続できません。").arg(QString::fromLocal8Bit(display));
    return {};
}

} // namespace mirtas
