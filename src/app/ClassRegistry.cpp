#include "app/ClassRegistry.h"

#include "model/RegisterModel.h"

namespace mirtas {

void registerAllClasses(TObjClassList &aList)
{
    registerModelClasses(aList);
}

} // namespace mirtas
