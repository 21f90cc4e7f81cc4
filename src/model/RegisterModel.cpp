/*
 * Adds the class descriptions of the model's own six classes to the given class list, one Add call
 * each, in a fixed order.
 */
#include "model/RegisterModel.h"

#include "model/AClassList.h"
#include "model/AuthorBook.h"
#include "model/DummyDrawObj.h"
#include "model/NullObj.h"

namespace mirtas {

void registerModelClasses(TObjClassList &aList)
{
    aList.Add(TNullObj::ClassInfo());
    aList.Add(TAuthorBook::ClassInfo());
    aList.Add(TAuthorPage::ClassInfo());
    aList.Add(TExecBook::ClassInfo());
    aList.Add(TExecPage::ClassInfo());
    aList.Add(TDummyDrawObj::ClassInfo());
}

} // namespace mirtas
