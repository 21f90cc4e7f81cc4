/*
 * Adds the class info of the clock model, the ruler and the protractor to the class list, in that
 * order.
 */
#include "tools/RegisterTools.h"

#include "model/AClassList.h"
#include "tools/Clock.h"
#include "tools/Protractor.h"
#include "tools/Ruler.h"

namespace mirtas {

void registerToolClasses(TObjClassList &aList)
{
    aList.Add(TClockModel::ClassInfo());
    aList.Add(TRuler::ClassInfo());
    aList.Add(TProtractor::ClassInfo());
    (void)aList;
}

} // namespace mirtas
