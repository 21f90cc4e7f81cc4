#pragma once
// Registers the media classes: the stamp, the still pictures and the sound
// objects.
namespace mirtas {
class TObjClassList;
void registerMediaClasses(TObjClassList &aList);
} // namespace mirtas
