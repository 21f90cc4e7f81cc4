#pragma once
// Registers the trace ("トレース": the teacher's and the lesson's) and the
// path shapes it leaves.
namespace mirtas {
class TObjClassList;
void registerTrackClasses(TObjClassList &aList);
} // namespace mirtas
