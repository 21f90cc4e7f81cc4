/*
 * Builds the point-sized null node and a proxy that forwards its class record and CreateMode to
 * another node. The proxy watches that node so its pointer is cleared when the node goes.
 */
#include "model/NullObj.h"

#include "model/CustomMaker.h"
#include "model/MakeInfo.h"
#include "model/PaletteCategories.h"

namespace mirtas {

TNullObj::TNullObj(TMakeInfo2 &aInfo, const TRealPoint &aPos) : TCommonObj(aInfo)
{
    // The polygon, centre and bounds all come from the one point, so the bounds box has zero size.
    FPolygon = {aPos};
    FRCenter = aPos;
    FBoundsRect = TCustomMaker::PointsBox(FPolygon);
}

const TObjInfo &TNullObj::ClassInfo()
{
    static const TObjInfo info = ClassInfoOf(-1, categories::Dummy.toString(), QStringLiteral("空OBJ"),
                                             setOf(otBoth), 0, &MakeAs<TNullObj>);
    return info;
}

TProxy::TProxy(TMakeInfo2 &aInfo, TCommonObj *aSelf) : TCommonObj(aInfo), FSelf(aSelf)
{
    if (FSelf)
        FSelf->AddWatcher(this);
}

// Unregisters from the target so that it never notifies a destroyed proxy.
TProxy::~TProxy() { SetSelf(nullptr); }

void TProxy::SetSelf(TCommonObj *aSelf)
{
    // The proxy leaves the old target's watchers before joining the new one's, so it watches at
    // most one node.
    if (FSelf)
        FSelf->RemoveWatcher(this);
    FSelf = aSelf;
    if (FSelf)
        FSelf->AddWatcher(this);
}

const TObjInfo &TProxy::GetObjInfo() const
{
    // With no target the proxy reports an empty record whose IsEmpty() is true.
    static const TObjInfo none;
    return FSelf ? FSelf->GetObjInfo() : none;
}

void TProxy::CreateMode(TSysMode aMode)
{
    if (FSelf)
        FSelf->CreateMode(aMode);
}

void TProxy::ObjectGone(const TCommonObj *aObj)
{
    if (aObj == FSelf)
        FSelf = nullptr;
}

} // namespace mirtas
