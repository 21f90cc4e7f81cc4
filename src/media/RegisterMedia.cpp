/*
 * Adds each media class's info to the given class list in this order: TStamp, TIllust, TSvgObj,
 * the sound classes through registerSoundClasses, TActionStamp, TSoundButton, then the page
 * buttons.
 */
#include "media/RegisterMedia.h"

#include "media/Illust.h"
#include "media/PageButtons.h"
#include "media/SoundButton.h"
#include "media/SoundPlay.h"
#include "media/Stamp.h"
#include "media/StampButton.h"
#include "model/AClassList.h"

namespace mirtas {

void registerMediaClasses(TObjClassList &aList)
{
    aList.Add(TStamp::ClassInfo());
    aList.Add(TIllust::ClassInfo());
    aList.Add(TSvgObj::ClassInfo());
    registerSoundClasses(aList);
    aList.Add(TActionStamp::ClassInfo());
    aList.Add(TSoundButton::ClassInfo());
    registerPageButtonClasses(aList);
}

} // namespace mirtas
