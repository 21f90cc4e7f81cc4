#pragma once

namespace mirtas {

class TObjClassList;

// Registers every object class of the program, library by library. The
// desktop program and the command line both start with it.
void registerAllClasses(TObjClassList &aList);

} // namespace mirtas
