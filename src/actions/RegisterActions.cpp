#include "actions/RegisterActions.h"

#include "actions/ActContnr.h"
#include "actions/CopyAction.h"
#include "actions/ForAction.h"
#include "actions/Group.h"
#include "actions/PageActions.h"
#include "actions/Timer.h"
#include "model/AClassList.h"

namespace mirtas {

void registerActionClasses(TObjClassList &aList)
{
    aList.Add(TFor_Action::ClassInfo());
    aList.Add(TActContnr::ClassInfo());
    aList.Add(TFor_Page::ClassInfo());
    aList.Add(TOnPage::ClassInfo());
    aList.Add(TFor_Copy::ClassInfo());
    aList.Add(TKvTimer::ClassInfo());
    aList.Add(TFor_Group::ClassInfo());
    // Buttons made from a stamp ("アクションスタンプ") register here with the
    // stamp library.
}

} // namespace mirtas
