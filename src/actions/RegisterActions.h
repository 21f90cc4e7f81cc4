#pragma once
namespace mirtas {

class TMakeInfo2;
class TObjClassList;

// Registers the action classes: the general action ("アクション") and the
// container action ("Nullアクション"), each serving both modes.
void registerActionClasses(TObjClassList &aList);

// Gives every drawable object made from now on its click link (TDrawLink),
// so that a click in a lesson runs the action it points at. Call it once,
// before books are read.
void installActionLinks(TMakeInfo2 &aInfo);

} // namespace mirtas
