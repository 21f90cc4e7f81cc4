#pragma once

namespace mirtas {

// The program's entry: command-line words that need no display, then the
// start-up order of the desktop program. Returns the process exit status.
int runProgram(int argc, char **argv);

} // namespace mirtas
