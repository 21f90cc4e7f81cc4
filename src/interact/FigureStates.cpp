// The states the figure classes offer in place of the engine's.
#include "interact/AuthorStates.h"
#include "interact/ClassBehaviours.h"
#include "model/DisplayNames.h"

namespace mirtas {

void registerFigureStates(TClassBehaviours &aBehaviours)
{
    // The guide cross keeps its arms: a press on one of its handles takes
    // the whole cross, as a press on its lines does.
    aBehaviours.OfferState(names::ReferCross, &TGrabEvent::ClassInfo(), &TAuthorObjEvent::ClassInfo());
}

} // namespace mirtas
