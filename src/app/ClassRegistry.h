#pragma once

namespace mirtas {

class TClassBehaviours;
class TMakeInfo2;
class TObjClassList;

// Registers every object class of the program, library by library. The
// desktop program and the command line both start with it.
void registerAllClasses(TObjClassList &aList);

// What the classes offer the interaction engine (their own states and
// context-menu entries), library by library.
void registerAllBehaviours(TClassBehaviours &aBehaviours);

// What the maker context needs from the libraries above the model before
// books are read: the click link every drawable object is made with.
void installClassHooks(TMakeInfo2 &aInfo);

} // namespace mirtas
