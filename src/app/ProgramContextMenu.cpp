// The page's context menu: what it offers depends on what it is opened on
// (the selection, the state's object, or the object under the pointer), and
// the class of that object may add entries of its own.
#include "app/Program.h"

#include "app/AuthorForm.h"
#include "app/BaseForm.h"
#include "app/CommandNames.h"
#include "app/UserAction.h"
#include "interact/AuthorHandler.h"
#include "interact/ClassBehaviours.h"
#include "model/AppContext.h"
#include "model/AuthorBook.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <exception>

namespace mirtas {

void TProgram::prepareContextMenu()
{
    if (FHandler->GrabState() == gsKeyin)
        return;
    TUserAction::TPopupKind kind = TUserAction::pkNone;
    bool locked = false;
    const TObjList selection = FHandler->Selection();
    TCommonObj *obj = FHandler->MouseEvent() ? FHandler->MouseEvent()->Obj() : nullptr;
    if (FHandler->MultiSelecting() && !selection.empty()) {
        kind = TUserAction::pkMulti;
        locked = selection.size() > 1
                 && std::all_of(selection.begin(), selection.end(), [](TCommonObj *o) { return o->Param.Rocking; });
    } else {
        if (!obj && FPopupAt.x() >= 0)
            if (TCustomCompo *page = FContext->AuthorBook().WorkPage())
                obj = page->Search(TRealPoint(FPopupAt.x(), FPopupAt.y()), k_Visible);
        if (obj) {
            kind = TUserAction::pkOne;
            locked = obj->Param.Rocking;
        }
    }
    FPopupObjId = kind == TUserAction::pkOne && obj ? obj->Id() : 0;
    FActions->PopupMenuSet(kind, locked, false);
    if (QAction *del = FActions->Action(cmd::DeletePage))
        del->setEnabled(FContext->AuthorBook().GetPage() != 0);
}

void TProgram::popupContextMenu(int x, int y)
{
    FPopupAt = QPoint(x, y);
    QMenu *menu = FActions->PopupMenu(FForm.get());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // After the command module's preparation, which finds the object.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] { addClassEntries(*menu); });
    menu->popup(FSurface->mapToGlobal(QPoint(x, y)));
}

TCommonObj *TProgram::popupObject() const
{
    TCustomCompo *page = FContext->AuthorBook().WorkPage();
    return FPopupObjId && page ? page->GetObjs(FPopupObjId) : nullptr;
}

void TProgram::addClassEntries(QMenu &aMenu)
{
    const TCommonObj *obj = popupObject();
    if (!obj)
        return;
    const std::vector<TObjMenuEntry> &entries = FBehaviours.MenuEntries(*obj);
    if (entries.empty())
        return;
    aMenu.addSeparator();
    const std::int64_t id = obj->Id();
    for (const TObjMenuEntry &entry : entries) {
        QAction *action = aMenu.addAction(entry.Caption);
        action->setEnabled(!entry.Enabled || entry.Enabled(*obj));
        // The object is looked up again when the entry is chosen: the menu
        // does not keep it alive.
        QObject::connect(action, &QAction::triggered, FForm.get(), [this, id, run = entry.Run] {
            TCustomCompo *page = FContext->AuthorBook().WorkPage();
            TCommonObj *target = page ? page->GetObjs(id) : nullptr;
            if (!target)
                return;
            try {
                run(*FHandler, *target);
            } catch (const EInteractError &e) {
                FMessages.error(e.message());
            } catch (const std::exception &) {
                FMessages.error(QStringLiteral("この操作はできませんでした。"));
            }
            FSurface->update();
        });
    }
}

} // namespace mirtas
