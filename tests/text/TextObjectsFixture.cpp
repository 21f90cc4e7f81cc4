/*
 * Creates an object by its display name through the context's maker info, in the same way the
 * registry makes it.
 */
#include "text/TextObjectsFixture.h"

#include "model/AppContext.h"
#include "model/MakeInfo.h"

namespace mirtas::test {

std::unique_ptr<TCommonObj> createObject(TAppContext &aContext, const QString &aName)
{
    return aContext.MakeInfo().CreateObject(aName);
}

} // namespace mirtas::test
