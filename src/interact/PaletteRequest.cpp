/*
 * Turns the palette's pending choice into an object. Both fields are read and cleared first, then
 * the handler creates the named class on its root page.
 */
#include "interact/PaletteRequest.h"

#include "interact/MouseEventHandler.h"
#include "model/CommonObj.h"
#include "model/DisplayNames.h"
#include "model/SysInfo.h"

namespace mirtas {

TPaletteRequest::TPaletteRequest(TMouseEventHandler &aHandler, TSysInfo &aSysInfo)
    : FHandler(aHandler), FSysInfo(aSysInfo)
{
}

TCommonObj *TPaletteRequest::operator()()
{
    const QString name = FSysInfo.SelectObj;
    const QString file = FSysInfo.SelectedFile;
    // The highlight goes whatever happens.
    FSysInfo.SelectObj.clear();
    FSysInfo.SelectedFile.clear();
    if (name.isEmpty() || file.isEmpty())
        return nullptr;
    // The check comes after the clear, so a refused animator still loses its highlight.
    if (name == names::Animator && PageNo == 0)
        throw EInteractError(kNoAnimatorOnCommonPage);
    TCommonObj *obj = FHandler.CreateObject(name, FHandler.Root());
    // The item file is stored only when creation gave an object.
    if (obj)
        obj->Data(valuenames::FileName.toString(), file);
    return obj;
}

} // namespace mirtas
