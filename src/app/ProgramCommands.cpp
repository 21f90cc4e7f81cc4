// What each command of the command module and each panel of the window
// does in the program: the wiring between the windows, the handler, the
// book commands and the history.
#include "app/Program.h"

#include "app/AuthorCommands.h"
#include "app/AuthorForm.h"
#include "app/BaseForm.h"
#include "app/ButtonMediator.h"
#include "app/CommandNames.h"
#include "app/ObjectPalette.h"
#include "app/PropertyForm.h"
#include "app/UserAction.h"
#include "interact/Adsorb.h"
#include "interact/AuthorHandler.h"
#include "interact/GripGrabs.h"
#include "interact/ToolStates.h"
#include "lesson/ExecHandler.h"
#include "model/AClassList.h"
#include "model/AppContext.h"
#include "model/AuthorBook.h"
#include "model/CustomMaker.h"
#include "model/DisplayNames.h"
#include "model/MakeInfo.h"
#include "model/SysInfo.h"
#include "platform/Canvas.h"
#include "undo/AbUndo.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>

namespace mirtas {

void TProgram::wireCommandModule()
{
    TUserAction &a = *FActions;
    TAuthorHandler &h = *FHandler;
    TUserAction::TContext c;
    c.ToolMode = [this, &h] { return inLesson() && FExecHandler ? FExecHandler->ObjMode() : h.ObjMode(); };
    c.PropertyShowing = [&h] { return h.PropertyBox && h.PropertyBox->Showing(); };
    c.ReturnToNormal = [&h] { h.CreateNormalEvent(); };
    c.RepaintSurface = [this] { FSurface->update(); };
    c.UndoNotEmpty = [this] { return FUndo->Count() > 0; };
    c.ClearUndoStack = [this] { FUndo->Clear(); };
    c.FileName = [this] { return FContext->SysInfo().FileName; };
    c.SaveAsDialog = [this] { return FCommands->FileSaveAs(); };
    c.InLesson = [this] { return inLesson(); };
    c.ToAuthoring = [this] { leaveLesson(); };
    c.ReportError = [this](const QString &aText) { FMessages.error(aText); };
    a.SetContext(std::move(c));

    // The keys of the page: arrows move the selection, Tab cycles it.
    struct TKey {
        const char *name;
        int key;
        TShiftState shift;
    };
    static const TKey keys[] = {
        {cmd::LEFTArrow, TAuthorHandler::vkLeft, 0},      {cmd::RightArrow, TAuthorHandler::vkRight, 0},
        {cmd::UpArrow, TAuthorHandler::vkUp, 0},          {cmd::DownArrow, TAuthorHandler::vkDown, 0},
        {cmd::SftLEFTArrow, TAuthorHandler::vkLeft, ssShift}, {cmd::SftRightArrow, TAuthorHandler::vkRight, ssShift},
        {cmd::SftUpArrow, TAuthorHandler::vkUp, ssShift},     {cmd::SftDownArrow, TAuthorHandler::vkDown, ssShift},
    };
    for (const TKey &k : keys)
        a.SetHandler(QString::fromLatin1(k.name), [&h, k] { h.KeyArrow(k.key, k.shift); });
    a.SetHandler(cmd::TabKey, [&h] { h.KeyTab(); });

    a.OnMenuOpening = [this] { prepareContextMenu(); };
    a.SetBtnMediator(&FForm->Mediator());

    FCommands->UndoNotEmpty = [this] { return FUndo->Count() > 0; };
    FCommands->ClearUndo = [this] {
        FUndo->Clear();
        FActions->SetCloseDlgRequest(false);
    };
    FCommands->UndoStep = [this] { return FUndo->ExecuteUndo(); };
    FCommands->PageChanged = [this] { showCurrentPage(); };
    FCommands->BookChanged = [this] {
        if (FShown)
            fitWindow();
        if (FPalette && FPalette->ShowsPageList()) {
            QList<int> every;
            for (int i = 0; i < FContext->AuthorBook().PageCount(); ++i)
                every << i;
            refreshPageList(every);
        }
    };
    FCommands->QuitProgram = [this] {
        FQuitting = true;
        FForm->CanQuit = false; // asked already
        if (FPalette)
            FPalette->hide();
        FForm->close();
        QCoreApplication::quit();
    };
    FCommands->Wire(FForm.get(), FPalette.get());

    FForm->Mediator().CurrentPage = [this] { return FContext->AuthorBook().GetPage(); };
    FForm->Mediator().PageCount = [this] { return FContext->AuthorBook().PageCount(); };
    FForm->OnCloseQuery = [this](bool aCanQuit) {
        if (!FActions->CloseDlg(aCanQuit))
            return false;
        FQuitting = true;
        if (FPalette)
            FPalette->hide();
        return true;
    };
    FForm->OnFileDropped = [this](const QString &aPath, const QPoint &aAt) { FCommands->DropFile(aPath, aAt); };
    FForm->OnLayout = [this] {
        if (FPalette && FPalette->isVisible())
            FPalette->GoHomePosition(FForm->HomeRect());
    };
    FForm->OnMemoPaint = [this](int aPanel, QPainter &aPainter) { paintMemoPanel(aPanel, aPainter); };
    FHandler->OnPopupMenu = [this](int x, int y) { popupContextMenu(x, y); };
    FActions->AddShortcutsTo(FForm.get());
    wireWindowCommands();
    a.SetHandler(cmd::VersionInfo, [this] {
        QMessageBox::about(FForm.get(), FBuiltIn.applicationTitle(),
                           FBuiltIn.applicationTitle() + QStringLiteral("\nバージョン ") + QStringLiteral(MIRTAS_VERSION));
    });
    // The property box: on the active object, else what the context menu was
    // opened on, else the page; the command closes it again.
    a.SetHandler(cmd::ShowProperty, [this] {
        QAction *command = FActions->Action(cmd::ShowProperty);
        if (FPropertyForm->Showing()) {
            FPropertyForm->Close();
            FHandler->OnPropertyDestroy();
        } else {
            TCommonObj *target = FHandler->ActiveObj();
            if (!target)
                target = popupObject();
            if (!target)
                target = FContext->AuthorBook().WorkPage();
            FPopupObjId = 0;
            if (target)
                FHandler->CreateEvent(&TPropertyEvent::ClassInfo(), target);
        }
        command->setChecked(FPropertyForm->Showing());
    });
    FPropertyForm->OnChanged = [this] {
        if (FPropertyForm->Edit() && !FPropertyForm->Edit()->Recorded())
            FActions->SetCloseDlgRequest(true);
        FHandler->PageChanged();
        FSurface->update();
    };
    FPropertyForm->OnClosed = [this] {
        FHandler->OnPropertyDestroy();
        if (QAction *command = FActions->Action(cmd::ShowProperty))
            command->setChecked(false);
        FSurface->update();
    };
    // The lock acts on what the context menu was opened on, else the selection.
    a.SetHandler(cmd::ObjRock, [this] {
        TCommonObj *target = popupObject();
        FPopupObjId = 0;
        FHandler->ToggleLock(target);
        FSurface->update();
    });
}

void TProgram::wireWindowCommands()
{
    TUserAction &a = *FActions;
    // Actions and buttons in front: the page reads the switch when it paints.
    a.SetHandler(cmd::FunctionTopDraw, [this] {
        FContext->SysInfo().FunctionTopDraw = FActions->Action(cmd::FunctionTopDraw)->isChecked();
        FSurface->update();
    });
    // Going to a page by number (the page list, the lesson's page buttons).
    a.SetHandler(cmd::PageSelect, [this] {
        FCommands->GotoPage(FActions->Action(cmd::PageSelect)->data().toInt());
        FForm->Mediator().ClearState(false);
        FSurface->update();
    });
    a.SetHandler(cmd::PageList, [this] {
        refreshPageList({FContext->AuthorBook().GetPage()});
        FPalette->show();
        FPalette->GoHomePosition(FForm->HomeRect());
        FSurface->setFocus();
    });
    FPalette->OnPageChosen = [this](int aPage) {
        FActions->GotoPage(aPage);
        FSurface->setFocus();
    };
    // The palette goes home on the window's screen; offered with a second screen only.
    a.SetHandler(cmd::SetMonitor, [this] {
        if (FPalette->isVisible())
            FPalette->GoHomePosition(FForm->HomeRect());
    });
    auto screens = [this] {
        if (QAction *monitor = FActions->Action(cmd::SetMonitor))
            monitor->setEnabled(QGuiApplication::screens().size() > 1);
    };
    screens();
    QObject::connect(qApp, &QGuiApplication::screenAdded, FForm.get(), screens);
    QObject::connect(qApp, &QGuiApplication::screenRemoved, FForm.get(), screens);
    // The guide-line button: a guide cross at (400, 300) that objects snap to.
    FForm->OnReferLine = [this] {
        TCustomCompo *page = FContext->AuthorBook().WorkPage();
        std::unique_ptr<TCommonObj> cross = FContext->MakeInfo().CreateObject(names::ReferCross.toString());
        if (!page || !cross)
            return;
        const TRealPoint c = cross->BCenter();
        cross->Move(TRealPoint(400 - c.rx, 300 - c.ry));
        if (cross->Maker())
            cross->Maker()->ReMake(nullptr);
        TCommonObj *added = page->AddObj(std::move(cross));
        if (TAdsorb *adsorb = FHandler->GripGrabs()->Adsorb())
            adsorb->AddObj(added);
        FHandler->ClearActive();
        FHandler->CreateNormalEvent();
        FSurface->update();
    };
    // Ctrl+Alt and a click on the status line: the palette numbers of every
    // class, for the developers (nothing reads the file).
    FForm->OnSavePaletteList = [this] {
        FContext->ObjClassList().SavePaletteList(QDir(FFolders.programDir()).filePath(QStringLiteral("パレット.ini")));
    };
    // A double click on a memo panel starts editing the page's memo there.
    FForm->OnMemoEdit = [this](int aPanel) {
        if (TCommonObj *memo = FContext->AuthorBook().GetSysObj(aPanel))
            memo->Data(QStringLiteral("SYS編集開始"), QVariantList{FForm->MemoRect(aPanel), aPanel == 1});
    };
}

} // namespace mirtas
