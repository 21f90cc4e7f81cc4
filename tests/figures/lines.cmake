# Tests of the line figures.
list(APPEND FIGURE_TEST_SOURCES
  ArrowShapeTest.cpp
  LineClassesTest.cpp
  LineDrawTest.cpp
  LineRecordsTest.cpp
  LineShapeTest.cpp
  LineValuesTest.cpp
)
