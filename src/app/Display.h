#pragma once
#include <QString>

namespace mirtas {

// Whether the desktop program can open windows: empty when it can, else a
// message for the teacher saying why not.
QString displayProblem();

} // namespace mirtas
