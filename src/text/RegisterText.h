#pragma once
// Registers the text objects: the text box, the label and the old memo.
namespace mirtas {
class TObjClassList;
void registerTextClasses(TObjClassList &aList);
} // namespace mirtas
