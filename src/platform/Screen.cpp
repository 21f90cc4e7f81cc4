#include "platform/Screen.h"

#include <QScreen>

namespace mirtas {

TScreenScale TScreenScale::fromDpi(double dpi)
{
    if (!(dpi >= 24.0 && dpi <= 1200.0)) // also catches NaN
        return TScreenScale{};
    return TScreenScale{dpi};
}

TScreenScale TScreenScale::fromScreen(const QScreen *screen)
{
    // The logical dpi (96 at 100 % scaling) is the one screen lengths are laid out in.
    return screen ? fromDpi(screen->logicalDotsPerInch()) : TScreenScale{};
}

} // namespace mirtas
