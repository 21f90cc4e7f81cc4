# Sources of the figure family (rectangles, triangles, circles, arcs, polygons).
