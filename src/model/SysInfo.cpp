/*
 * Keeps the mode, grab handler and page surface and copies each into the maker context as it is
 * set, so objects made later see them. Grab state, object mode and the active object are read from
 * and written to the grab handler, with fixed answers when none is set. The constructor registers
 * this object as the context's settings and as an object watcher, so ObjectGone clears remembered
 * pointers to objects that go away; the destructor undoes both.
 */
#include "model/SysInfo.h"

#include "model/CommonObj.h"
#include "model/DisplayNames.h"
#include "model/MakeInfo.h"
#include "model/ObjInfo.h"
#include "model/ZoomPen.h"

#include <QFileInfo>

namespace mirtas {

TSysInfo::TSysInfo(TMakeInfo2 &aMakeInfo) : FMakeInfo(aMakeInfo)
{
    FMakeInfo.SetSysInfo(this);
    FMakeInfo.AddWatcher(this);
}

TSysInfo::~TSysInfo()
{
    FMakeInfo.RemoveWatcher(this);
    // Cleared only while the context still points here, so a newer TSysInfo already set on it
    // stays in place.
    if (FMakeInfo.SysInfo() == this)
        FMakeInfo.SetSysInfo(nullptr);
}

void TSysInfo::SetSysMode(TSysMode aMode)
{
    FSysMode = aMode;
    FMakeInfo.SysMode = aMode;
}

void TSysInfo::SetGrabHandle(IGrabHandle *aHandle)
{
    FGrabHandle = aHandle;
    FMakeInfo.GrabHandle = aHandle;
}

void TSysInfo::SetObjBase(IPageSurface *aBase)
{
    FObjBase = aBase;
    FMakeInfo.Base = aBase;
}

TGrabState TSysInfo::GrabState() const { return FGrabHandle ? FGrabHandle->GrabState() : gsNone; }

TObjMode TSysInfo::ObjMode() const { return FGrabHandle ? FGrabHandle->ObjMode() : omNon; }

void TSysInfo::SetObjMode(TObjMode aMode)
{
    if (FGrabHandle)
        FGrabHandle->SetObjMode(aMode);
}

TCommonObj *TSysInfo::ActiveObj() const { return FGrabHandle ? FGrabHandle->ActiveObj() : nullptr; }

bool TSysInfo::IsValidGrabState(TGrabState aState)
{
    if (!FGrabHandle)
        return false;
    const TGrabState now = FGrabHandle->GrabState();
    // During a multi-selection any other state is refused, e.g. asking for gsNormal while
    // gsMultiMoving answers false and changes nothing; gsNone is accepted but never stored.
    if ((now == gsMultiSelect || now == gsMultiMoving) && aState != gsMultiSelect && aState != gsMultiMoving)
        return false;
    if (aState != gsNone)
        FGrabHandle->SetGrabState(aState);
    return true;
}

void TSysInfo::ClearActive()
{
    // The property box is closed by the window that shows it.
    if (!FGrabHandle)
        return;
    FGrabHandle->DropActive();
    FGrabHandle->SetGrabState(gsNormal);
    // omCreate is kept so creation mode survives dropping the active object.
    if (FGrabHandle->ObjMode() != omCreate)
        FGrabHandle->SetObjMode(omNon);
}

void TSysInfo::ClosePage()
{
    if (!FGrabHandle)
        return;
    FGrabHandle->DropActive();
    FGrabHandle->ClosePage();
}

void TSysInfo::SetLastActive(TCommonObj *aObj)
{
    if (!aObj) {
        FLastActiveObj = nullptr;
        return;
    }
    if (!aObj->ICan(atShow))
        return;
    const TActType act = aObj->Param.ActType;
    // Every early return leaves both remembered objects as they were; only a null argument clears,
    // and only FLastActiveObj.
    if (inSet(act, awCustom))
        return;
    TCommonObj *linked = aObj->LinkedObj();
    const bool userTest = !linked || inSet(act, atSelectable)
        || (linked->GetObjInfo().Name == names::Conductor && linked->LinkedObj());
    if (!userTest)
        return;
    TCommonObj *user = FGrabHandle ? FGrabHandle->ParentUseObj(aObj) : nullptr;
    // An object inside a using parent is taken only when it can be dragged, sized or rotated;
    // FLastUserObj then gets that parent, or null when there is none.
    if (user && !inSet(act, atDrag) && !inSet(act, atSize) && !inSet(act, atRotate))
        return;
    FLastActiveObj = aObj;
    FLastUserObj = user;
}

void TSysInfo::SetPen(TCanvas &aCanvas, const TObjParam &aParam) const
{
    const TPenChoice pen = zoomPen(aParam, FZoom);
    if (pen.color == clNone)
        aCanvas.clearPen();
    else
        aCanvas.setPen(pen.color, pen.width);
}

void TSysInfo::SetPen(TCanvas &aCanvas, int aWidth, TColor aColor) const { setPen(aCanvas, aWidth, aColor, FZoom); }

void TSysInfo::SetMirtasHolder(const QString &aTopDir) { FMirtasDir = aTopDir; }

QString TSysInfo::ChangeEmfPngExt(const QString &aStreamFileName, const QString &aFilePath)
{
    if (!aStreamFileName.endsWith(QStringLiteral(".kvm3"), Qt::CaseInsensitive))
        return aFilePath;
    // The stored path may use either separator.
    QString bare = aFilePath.section(QLatin1Char('\\'), -1).section(QLatin1Char('/'), -1);
    if (bare.endsWith(QStringLiteral(".emf"), Qt::CaseInsensitive))
        return bare.chopped(4) + QStringLiteral(".png");
    if (bare.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        return bare.chopped(4) + QStringLiteral(".emf");
    return aFilePath;
}

void TSysInfo::ObjectGone(const TCommonObj *aObj)
{
    if (FLastActiveObj == aObj)
        FLastActiveObj = nullptr;
    if (FLastUserObj == aObj)
        FLastUserObj = nullptr;
}

} // namespace mirtas
