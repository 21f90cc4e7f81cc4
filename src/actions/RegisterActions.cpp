#include "actions/RegisterActions.h"

#include "actions/ActContnr.h"
#include "actions/ForAction.h"
#include "actions/PageActions.h"
#include "model/AClassList.h"

namespace mirtas {

void registerActionClasses(TObjClassList &aList)
{
    aList.Add(TFor_Action::ClassInfo());
    aList.Add(TActContnr::ClassInfo());
    aList.Add(TFor_Page::ClassInfo());
    aList.Add(TOnPage::ClassInfo());
    // Buttons made from a stamp ("アクションスタンプ") register here with the
    // stamp library.
}

} // namespace mirtas
