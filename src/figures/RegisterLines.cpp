/*
 * Adds ten line-figure classes to the list, one Add each. The last one added is the guide cross,
 * which is registered here with the line figures.
 */
#include "figures/RegisterLines.h"

#include "figures/Arrow.h"
#include "figures/ClosedCurve.h"
#include "figures/ConicCurves.h"
#include "figures/Curve.h"
#include "figures/MultiLine.h"
#include "figures/ReferCross.h"
#include "figures/Straight.h"
#include "model/AClassList.h"

namespace mirtas {

void registerLineClasses(TObjClassList &aList)
{
    aList.Add(TClosedCurve::ClassInfo());
    aList.Add(TCurve::ClassInfo());
    aList.Add(TkArrow::ClassInfo());
    aList.Add(TMultiLine::ClassInfo());
    aList.Add(TStraight::ClassInfo());
    aList.Add(TStraightEx::ClassInfo());
    aList.Add(TMultiLineEx::ClassInfo());
    aList.Add(THyperbola::ClassInfo());
    aList.Add(TEllipticArc::ClassInfo());
    aList.Add(TReferCross::ClassInfo());
}

} // namespace mirtas
