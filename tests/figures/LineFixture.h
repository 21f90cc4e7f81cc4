#pragma once
// The line-figure tests share the figures' context (registerFigureClasses
// registers the line figures too).
#include "FigureFixture.h"
#include "figures/RegisterLines.h"

namespace mirtas::test {

class LineTest : public FigureTest {};

} // namespace mirtas::test
