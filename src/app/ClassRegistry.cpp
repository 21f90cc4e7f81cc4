#include "app/ClassRegistry.h"

#include "figures/RegisterFigures.h"
#include "model/RegisterModel.h"

namespace mirtas {

void registerAllClasses(TObjClassList &aList)
{
    registerModelClasses(aList);
    registerFigureClasses(aList); // the figure family and the line figures
}

} // namespace mirtas
