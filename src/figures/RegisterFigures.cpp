/*
 * Adds each figure class's ClassInfo to the list. The six quadrilaterals come first, then fifteen
 * further figure classes, and finally the line figures through registerLineClasses.
 */
#include "figures/RegisterFigures.h"

#include "figures/Arcs.h"
#include "figures/Circles.h"
#include "figures/Polygons.h"
#include "figures/Rectangles.h"
#include "figures/RegisterLines.h"
#include "figures/Triangles.h"
#include "model/AClassList.h"

namespace mirtas {

void registerFigureClasses(TObjClassList &aList)
{
    // Each Add receives the static info that ClassInfo builds on its first call.
    aList.Add(TkRectanglef::ClassInfo());
    aList.Add(TkRectangleh::ClassInfo());
    aList.Add(TkRectangled::ClassInfo());
    aList.Add(TkRectangles::ClassInfo());
    aList.Add(TkRecthisi::ClassInfo());
    aList.Add(TRectangle::ClassInfo());
    aList.Add(TkTriangl::ClassInfo());
    aList.Add(TkTriangle::ClassInfo());
    aList.Add(TkTrianglep::ClassInfo());
    aList.Add(TkTriangle3::ClassInfo());
    aList.Add(TkTriangle4::ClassInfo());
    aList.Add(TkTriangles::ClassInfo());
    aList.Add(TIsoscelesTriangle::ClassInfo());
    aList.Add(TkCircle::ClassInfo());
    aList.Add(TkCircles::ClassInfo());
    aList.Add(TkCircleko::ClassInfo());
    aList.Add(TkCircleoug::ClassInfo());
    aList.Add(TkOctagonf::ClassInfo());
    aList.Add(TkOctagons5::ClassInfo());
    aList.Add(TkOctagons6::ClassInfo());
    aList.Add(TkOctagonfs::ClassInfo());
    // The line figures: lines, polylines, curves, arrows, elliptical arcs
    // and hyperbolas.
    registerLineClasses(aList);
}

} // namespace mirtas
