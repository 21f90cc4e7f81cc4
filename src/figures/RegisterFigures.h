#pragma once
namespace mirtas {

class TObjClassList;

// Registers the figure classes: the figure family (quadrilaterals,
// triangles, ellipses, arcs, sectors and polygons), then the line figures
// (registerLineClasses).
void registerFigureClasses(TObjClassList &aList);

} // namespace mirtas
