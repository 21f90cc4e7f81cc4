// What the text objects ask of the object model's context, apart from the
// text engine (see pageZoomOf in TextObjects.h).
#include "model/CommonObj.h"
#include "model/MakeInfo.h"
#include "model/SysInfo.h"

namespace mirtas {

double pageZoomOf(const TCommonObj &aObj)
{
    const TSysInfo *sys = aObj.Info().SysInfo();
    return sys ? sys->Zoom() : 1.0;
}

} // namespace mirtas
