/*
 * Builds the holder's hidden children by display name through the registry, skipping any class
 * that is not registered; the holder itself starts invisible.
 */
#include "model/SysObjes.h"

#include "model/MakeInfo.h"
#include "model/PaletteCategories.h"

namespace mirtas {

TSysObjes::TSysObjes(TMakeInfo2 &aInfo) : TCustomCompo(aInfo) { FVisible = false; }

const TObjInfo &TSysObjes::ClassInfo()
{
    static const TObjInfo info = ClassInfoOf(-1, categories::System.toString(), kDisplayName,
                                             setOf(otSystem, otNoThumb), 0, &MakeAs<TSysObjes>);
    return info;
}

void TSysObjes::MakeEditors()
{
    // Each call adds two more editors; nothing checks for ones already there.
    for (int i = 0; i < 2; ++i)
        if (auto editor = Info().CreateObject(kEditorName)) {
            editor->SetVisible(false);
            AddObj(std::move(editor));
        }
}

TCommonObj *TSysObjes::AddPrintObj()
{
    // An existing child with the print name is reused, so repeated calls add at most one.
    for (TCommonObj *child : Objs())
        if (child->Param.ObjName == kPrintName)
            return child;
    auto print = Info().CreateObject(kPrintName);
    return print ? AddObj(std::move(print)) : nullptr;
}

} // namespace mirtas
