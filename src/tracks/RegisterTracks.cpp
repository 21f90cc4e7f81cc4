/*
 * Adds the class info of both trace classes and all four path shape classes to the given class
 * list, in this fixed order.
 */
#include "tracks/RegisterTracks.h"

#include "model/AClassList.h"
#include "tracks/PathShapes.h"
#include "tracks/Tracks.h"
#include "tracks/TracksEx.h"

namespace mirtas {

void registerTrackClasses(TObjClassList &aList)
{
    aList.Add(TTracks::ClassInfo());
    aList.Add(TTracksEx::ClassInfo());
    aList.Add(TAnimShape::ClassInfo());
    aList.Add(TFreeShape::ClassInfo());
    aList.Add(TPenShape::ClassInfo());
    aList.Add(TTRayShape::ClassInfo());
}

} // namespace mirtas
