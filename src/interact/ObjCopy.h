#pragma once
// Copies of objects on their own page, displaced: what Ctrl-dragging drops.
#include "model/CommonObj.h"

namespace mirtas {

// A renamed copy of aObj moved by aOffset, added to aObj's page; none when
// aObj has no page or cannot be copied.
TCommonObj *CopyOnPage(TCommonObj &aObj, const TRealPoint &aOffset);

} // namespace mirtas
