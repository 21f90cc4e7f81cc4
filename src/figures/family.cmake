# Sources of the figure family (rectangles, triangles, circles, arcs, polygons).
list(APPEND FIGURE_SOURCES
  ArcForms.cpp
  Arcs.cpp
  Circles.cpp
  EllipseForms.cpp
  FigureMath.cpp
  FigureSurface.cpp
  PolyObj.cpp
  PolygonForms.cpp
  Polygons.cpp
  QuadForms.cpp
  Rectangles.cpp
  RegisterFigures.cpp
  TriangleForms.cpp
  Triangles.cpp
)
