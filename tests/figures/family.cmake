# Tests of the figure family.
list(APPEND FIGURE_TEST_SOURCES
  CircleFormsTest.cpp
  FigureClassesTest.cpp
  FigureDrawTest.cpp
  PolygonFormsTest.cpp
  QuadFormsTest.cpp
  TriangleFormsTest.cpp
)
