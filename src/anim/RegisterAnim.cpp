/*
 * Adds the class records of TAnimator, TAnimatex and TParara to the given class list, in that
 * order.
 */
#include "anim/RegisterAnim.h"

#include "anim/Animator.h"
#include "anim/Parara.h"
#include "model/AClassList.h"

namespace mirtas {

void registerAnimClasses(TObjClassList &aList)
{
    aList.Add(TAnimator::ClassInfo());
    aList.Add(TAnimatex::ClassInfo());
    aList.Add(TParara::ClassInfo());
}

} // namespace mirtas
