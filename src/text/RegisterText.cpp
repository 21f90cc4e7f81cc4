/*
 * Adds the class information of each text class to aList, one entry per class, starting with the
 * label.
 */
#include "text/RegisterText.h"

#include "model/AClassList.h"
#include "text/Balloon.h"
#include "text/LabelObject.h"
#include "text/TextObjects.h"

namespace mirtas {

void registerTextClasses(TObjClassList &aList)
{
    aList.Add(TLabelObj::ClassInfo());
    aList.Add(TEditorObj::ClassInfo());
    aList.Add(TMemoObj::ClassInfo());
    aList.Add(TBalloonMemo::ClassInfo());
    aList.Add(TSysEditor::ClassInfo());
}

} // namespace mirtas
