#pragma once
// Copies of objects on their own page, displaced: what Ctrl-dragging
// drops; and the removal of the one selected object.
#include "model/CommonObj.h"

namespace mirtas {

class TDrag;
class TMouseEventHandler;

// A renamed copy of aObj moved by aOffset, added to aObj's page; none when
// aObj has no page or cannot be copied.
TCommonObj *CopyOnPage(TCommonObj &aObj, const TRealPoint &aOffset);

// The delete command on the one selected object: recorded, taken off the
// snapping map and the page, deselected.
void RemoveSingle(TMouseEventHandler &aHandler, TDrag &aDrag, TCommonObj *aObj);

} // namespace mirtas
