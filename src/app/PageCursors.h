#pragma once
// The cursors of the page: the platform's stock shapes, and our own five
// (pen, dropper, brush, grabbing hand, turning), drawn here.
#include "interact/Cursors.h"

#include <QCursor>

namespace mirtas {

QCursor cursorFor(TCursor aCursor);

} // namespace mirtas
