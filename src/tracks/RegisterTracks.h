#pragma once
// Registers the lesson trace ("トレース") and the path shapes it leaves.
namespace mirtas {
class TObjClassList;
void registerTrackClasses(TObjClassList &aList);
} // namespace mirtas
