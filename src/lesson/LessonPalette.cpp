/*
 * Places the palette's pending choice on the lesson page. The chosen name and file are taken out
 * of the system info, the class info for the name is looked up in execution mode, and only
 * figures, stamps and tools are made under the handler's root. Each object made gets the file and
 * the drag, resize and rotate actions, plus selectable when its class allows it.
 */
#include "lesson/LessonPalette.h"

#include "interact/MouseEventHandler.h"
#include "model/AClassList.h"
#include "model/CustomMaker.h"
#include "model/DisplayNames.h"
#include "model/MakeInfo.h"
#include "model/ObjInfo.h"
#include "model/PaletteCategories.h"
#include "model/SysInfo.h"

#include <cmath>

namespace mirtas {

TCommonObj *TLessonPaletteRequest::operator()()
{
    // Both fields are read and then cleared before any check, so a choice is used up once even
    // when it is refused or fails to be made.
    const QString name = FSysInfo.SelectObj;
    const QString file = FSysInfo.SelectedFile;
    FSysInfo.SelectObj.clear();
    FSysInfo.SelectedFile.clear();
    if (name.isEmpty() || file.isEmpty())
        return nullptr;
    const TObjInfo info = FHandler.Info().ClassList().GetInfo(name, smExec);
    const QString &category = info.ClassName;
    if (category != categories::Figures && category != categories::Stamps && category != categories::Tools)
        throw EInteractError(name + QStringLiteral("は置けません。"));
    TCommonObj *obj = FHandler.CreateObject(name, FHandler.Root());
    if (!obj)
        return nullptr;
    obj->Data(valuenames::FileName.toString(), file);
    obj->Param.ActType |= setOf(atDrag) | setOf(atSize) | setOf(atRotate);
    if (inSet(info.ActType, atSelectable))
        obj->Param.ActType |= setOf(atSelectable);
    if (category == categories::Figures)
        obj->Param.Width = 3;
    // Example: a stamp whose points 0 and 2 lie at (0,0) and (100,100) is about 141 apart, under
    // 180, so it is scaled by 1.5 about BCenter(). At least three points are needed to read point
    // 2.
    if (category == categories::Stamps && obj->Points().size() >= 3) {
        const TRealPoint a = obj->Points()[0], c = obj->Points()[2];
        if (std::hypot(c.rx - a.rx, c.ry - a.ry) < 180)
            obj->Scaling(1.5, obj->BCenter());
    }
    // Each grab in the represent object's grab info is set visible.
    if (obj->AsRepresent()) {
        TGrabInfo &grabs = obj->EnsureGrabInfo();
        for (int i = 0; i < grabs.Count(); ++i)
            grabs.SetVisible(i, true);
    }
    return obj;
}

} // namespace mirtas
