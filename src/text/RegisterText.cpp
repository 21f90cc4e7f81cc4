#include "text/RegisterText.h"

#include "model/AClassList.h"
#include "text/LabelObject.h"
#include "text/TextObjects.h"

namespace mirtas {

void registerTextClasses(TObjClassList &aList)
{
    aList.Add(TLabelObj::ClassInfo());
    aList.Add(TEditorObj::ClassInfo());
    aList.Add(TMemoObj::ClassInfo());
}

} // namespace mirtas
