#pragma once

namespace mirtas {

class TObjClassList;

// The animator, in both modes.
void registerAnimClasses(TObjClassList &aList);

} // namespace mirtas
