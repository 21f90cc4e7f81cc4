# Sources of the line figures (lines, polylines, curves, arrows).
list(APPEND FIGURE_SOURCES
  Arrow.cpp
  ArrowShape.cpp
  ClosedCurve.cpp
  ConicCurves.cpp
  Curve.cpp
  LineEdit.cpp
  LineFigure.cpp
  LineHitTest.cpp
  LineSampling.cpp
  LineValues.cpp
  MultiLine.cpp
  PointsFigure.cpp
  ReferCross.cpp
  RegisterLines.cpp
  Straight.cpp
)
