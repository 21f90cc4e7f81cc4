#pragma once

namespace mirtas {

class TObjClassList;

// The animator and the flip-book ("パラパラ"), in both modes.
void registerAnimClasses(TObjClassList &aList);

} // namespace mirtas
