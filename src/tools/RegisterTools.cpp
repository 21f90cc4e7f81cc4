#include "tools/RegisterTools.h"

#include "model/AClassList.h"

namespace mirtas {

void registerToolClasses(TObjClassList &aList)
{
    (void)aList;
}

} // namespace mirtas
