#include "app/ClassRegistry.h"

#include "actions/RegisterActions.h"
#include "anim/AnimStates.h"
#include "anim/RegisterAnim.h"
#include "figures/RegisterFigures.h"
#include "interact/AuthorStates.h"
#include "interact/ClassBehaviours.h"
#include "lesson/GroupDrag.h"
#include "media/RegisterMedia.h"
#include "model/RegisterModel.h"
#include "text/RegisterText.h"
#include "tools/RegisterTools.h"
#include "tracks/RegisterTracks.h"

namespace mirtas {

void registerAllClasses(TObjClassList &aList)
{
    registerModelClasses(aList);
    registerFigureClasses(aList); // the figure family and the line figures
    registerActionClasses(aList); // the general action and the container action
    registerTrackClasses(aList);  // the lesson trace and the path shapes it leaves
    registerMediaClasses(aList);  // stamps, still pictures, sounds
    registerTextClasses(aList);   // text boxes, labels, old memos
    registerToolClasses(aList);   // the classroom tools
    registerAnimClasses(aList);   // the animator
}

void registerAllBehaviours(TClassBehaviours &aBehaviours)
{
    registerFigureStates(aBehaviours); // the guide cross moves whole
    registerAnimStates(aBehaviours);   // key copies shown, added, moved and painted
    registerLessonStates(aBehaviours); // a group's members dragged together
    // A double click on a text object opens its edit window.
    for (const char16_t *name : {u"文字編集", u"ラベル", u"吹き出し", u"メモ"})
        aBehaviours.OfferState(QStringView(name), &TAuthorObjEvent::ClassInfo(), &TEditorObjEvent::ClassInfo());
}

void installClassHooks(TMakeInfo2 &aInfo) { installActionLinks(aInfo); }

} // namespace mirtas
