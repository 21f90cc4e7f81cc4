// The lesson side of the program: the switch between authoring and a lesson,
// the lesson window with its handler, history and compositor, the pens and
// the colour picker, the saved pages and the page as a picture.
#include "app/Program.h"

#include "app/AuthorCommands.h"
#include "app/AuthorForm.h"
#include "app/BaseForm.h"
#include "app/ButtonMediator.h"
#include "app/ColorPicker.h"
#include "app/CommandNames.h"
#include "app/ExecForm.h"
#include "app/ObjectPalette.h"
#include "app/PenSelector.h"
#include "app/PicButton.h"
#include "app/PropertyForm.h"
#include "app/TextEditHost.h"
#include "app/TextEditWindow.h"
#include "app/UserAction.h"
#include "actions/PageControl.h"
#include "animation/SpriteList.h"
#include "animation/TickSource.h"
#include "interact/AuthorHandler.h"
#include "interact/Grab.h"
#include "interact/GripGrabs.h"
#include "lesson/ExDrag.h"
#include "lesson/ExecHandler.h"
#include "lesson/LessonPalette.h"
#include "lesson/ModeSwitch.h"
#include "lesson/PenStates.h"
#include "media/MediaFile.h"
#include "model/AppContext.h"
#include "model/AuthorBook.h"
#include "model/DrawExe.h"
#include "model/MakeInfo.h"
#include "model/SysInfo.h"
#include "platform/Canvas.h"
#include "undo/AbUndo.h"
#include "undo/ExUndo.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>
#include <QTimer>

namespace mirtas {

namespace {

// Runs a step whatever happens on the way out.
struct TFinally {
    // The step to run when this object goes out of scope; left empty, the destructor does nothing.
    std::function<void()> Fn;
    // Runs the step on every way out of the enclosing scope: a normal end, an early return or an
    // exception. enterLesson relies on this to enable the Execute command again and clear the
    // loading state whether the switch fails or succeeds.
    ~TFinally()
    {
        if (Fn)
            Fn();
    }
};

} // namespace

// The selector is held by a QPointer, so this gives null once the selector has been deleted after
// it closed.
TPenSelctor *TProgram::penSelector() const { return FPenSelector; }

TColorPicker *TProgram::colorPicker() const { return FColorPicker; }

// Before the mode switch exists, the program counts as being in authoring.
bool TProgram::inLesson() const { return FModeSwitch && FModeSwitch->InLesson(); }

// The context's current book is the lesson book, or the save book while showSavedPage shows a
// saved page. It is null only while there is no context.
TMetaBook *TProgram::lessonBook() const { return FContext ? FContext->CurrentBook() : nullptr; }

// Built on the first switch to a lesson and kept for later lessons; leaveLesson only hides the
// window.
void TProgram::buildLessonWindow()
{
    if (FExecForm)
        return;
    // Created without a parent; the lesson window made just below takes it, and it is owned by
    // that window from then on.
    FExecSurface = new TBaseForm;
    FExecSurface->setObjectName(QStringLiteral("LessonSurface"));
    FExecSurface->setMessages(&FMessages);
    FExecForm = std::make_unique<TExecForm>(*FActions, FExecSurface);
    FExecForm->setWindowTitle(FBuiltIn.applicationTitle());
    QPalette pal = FExecForm->palette();
    pal.setColor(QPalette::Window, toQColor(FSettings.lessonWindowColor()));
    FExecForm->setPalette(pal);

    // The compositor copies what moved to the surface at its paint tick; the
    // surface shows its frame while it runs.
    FSprites = std::make_unique<TSpriteList>(MakeThreadTicks(), [this](const QRect &aArea) {
        // The compositor reports each changed rectangle, and only that area of the surface is
        // repainted.
        if (FExecSurface)
            FExecSurface->update(aArea);
    });
    FExecSurface->setPainter([this](QPainter &p) {
        // While the compositor runs and has a frame, the whole frame is drawn and the book is not
        // painted. Otherwise, or with an empty frame, the shown book paints itself.
        if (FSprites && FSprites->Active() && !FSprites->Frame().isNull()) {
            p.drawImage(0, 0, FSprites->Frame());
            return;
        }
        if (TMetaBook *book = lessonBook()) {
            // The canvas uses the screen's pixels per inch, so the page is drawn at the same scale
            // as in authoring.
            TCanvas canvas(p, FScreen.pixelsPerInch);
            book->Paint(canvas);
        }
    });

    FExecHandler = std::make_unique<TExecHandler>(*FExecSurface, FContext->MakeInfo());
    // Looked up on every call, so the handler follows the switch between the lesson book and the
    // save book without being told.
    FExecHandler->RootObj = [this]() -> TCustomCompo * {
        TMetaBook *book = lessonBook();
        return book ? book->WorkPage() : nullptr;
    };
    FExecHandler->Messages = &FMessages;
    FExecHandler->SetBehaviours(&FBehaviours);
    FExecHandler->SetButtons(&FExecForm->Mediator());
    FExecHandler->Sprites = FSprites.get();
    // New objects for the lesson handler come from the lesson palette request, which reads the
    // selection stored in SysInfo.
    FLessonRequest = std::make_unique<TLessonPaletteRequest>(*FExecHandler, FContext->SysInfo());
    FExecHandler->RequestNewObj = [this] { return (*FLessonRequest)(); };
    FExecHandler->Construct(nullptr);
    FExecSurface->setHandler(FExecHandler.get(), nullptr);

    // The save book holds as many pages as the strip has buttons.
    FContext->SaveBook().Param.setObjValue(TExecForm::kSavedPageButtons + 1);

    TExecForm &w = *FExecForm;
    // With no book, the buttons see page -1 and a count of 0.
    w.Mediator().CurrentPage = [this] { return lessonBook() ? lessonBook()->GetPage() : -1; };
    w.Mediator().PageCount = [this] { return lessonBook() ? lessonBook()->PageCount() : 0; };
    w.OnFitPage = [this](QSize aPanel) { fitLessonPage(aPanel); };
    // Each visible palette goes back to its home place, worked out for its own width, whenever the
    // window lays itself out again.
    w.OnLayout = [this] {
        if (FPalette && FPalette->isVisible())
            FPalette->GoHomePosition(FExecForm->HomeRect(FPalette->width()));
        if (FColorPicker && FColorPicker->isVisible())
            FColorPicker->GoHomePosition(FExecForm->HomeRect(FColorPicker->width()));
        if (FPenSelector && FPenSelector->isVisible())
            FPenSelector->GoHomePosition(FExecForm->HomeRect(FPenSelector->width()));
    };
    // Without aCanQuit the close goes ahead with no question. Otherwise the command module may
    // refuse it; when it agrees, the palettes close and the program is marked as quitting.
    w.OnCloseQuery = [this](bool aCanQuit) {
        if (!aCanQuit)
            return true;
        FExecSurface->setFocus();
        if (!FActions->CloseQuery())
            return false;
        closeLessonPalettes();
        FQuitting = true;
        // The quit is queued with a zero timer, so it runs from the event loop after this close
        // has been handled rather than in the middle of it.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return true;
    };
    // The quit button goes through an ordinary close, so OnCloseQuery still decides.
    w.OnQuitButton = [this] { FExecForm->close(); };
    w.OnToolButton = [this](TGxPicButton *aButton) { return lessonToolButton(aButton); };
    w.OnButtonReleased = [this](TGxPicButton *aButton) { lessonButtonReleased(aButton); };
    w.OnSavedPage = [this](int aTag) { showSavedPage(aTag); };
    w.OnSaveToFile = [this] { saveSavedPages(); };
    w.OnSampleReleased = [this] { FActions->Trigger(cmd::ColorPick); };
    // No file is opened in a lesson. A suffix starting with "kvm" gets a message to open it in
    // authoring; any other file is named as one that cannot be opened.
    w.OnFileDropped = [this](const QString &aPath) {
        const QString suffix = QFileInfo(aPath).suffix().toLower();
        if (suffix.startsWith(QLatin1String("kvm"))) {
            FMessages.error(QStringLiteral("本は編集モードで開いて下さい。"));
            return;
        }
        FMessages.error(QFileInfo(aPath).fileName() + QStringLiteral(" は開けません。"));
    };
    // Wired last, because these commands look up actions of the window just built.
    wireLessonWindowCommands();
}

// Does nothing with no book, outside a lesson, or with an empty panel size. The compositor stops
// first so that a stale frame is not drawn over the resized page. Then the book and the handler
// take the panel size, and the page counts as opened again.
void TProgram::fitLessonPage(QSize aPanel)
{
    TMetaBook *book = lessonBook();
    if (!book || !inLesson() || aPanel.isEmpty())
        return;
    if (FSprites)
        FSprites->Stop();
    book->Resize(aPanel);
    FExecHandler->PageSize = aPanel;
    FExecHandler->PageOpened();
    FExecSurface->update();
}

// Does nothing until the lesson window exists or outside a lesson. Any active object and the last
// active entry are cleared, and the handler returns to its normal state on the page.
void TProgram::showLessonPage()
{
    if (!FExecForm || !inLesson())
        return;
    TMetaBook *book = lessonBook();
    FContext->SysInfo().SetLastActive(nullptr);
    FExecHandler->ClearActive();
    FExecHandler->CreateNormalEvent();
    FExecHandler->PageOpened();
    const int page = book ? book->GetPage() : -1;
    // Page 0 is the common page, so the count leaves it out. For example, a book of 5 pages (0 to
    // 4) on page 3 shows "3/4", and page 0 shows the common page label. The count is at least 1.
    const int count = book ? std::max(1, book->PageCount() - 1) : 1;
    FExecForm->PagePaint(FBuiltIn.applicationTitle(), page <= 0 ? QStringLiteral("共通頁") : QStringLiteral("%1/%2").arg(page).arg(count));
    FExecForm->Mediator().ClearState(false);
    FExecSurface->update();
    // A page list on show is rebuilt so that it marks the new page.
    if (FPalette && FPalette->isVisible() && FPalette->ShowsPageList())
        refreshLessonPageList();
}

// Already in a lesson: true, with nothing done.
bool TProgram::enterLesson()
{
    if (inLesson())
        return true;
    // A text being typed goes into the book before it is run.
    if (FTextEdit)
        FTextEdit->EndAll();
    // Execute stays disabled during the switch, so it cannot start again while the switch is
    // running; TFinally enables it again on every way out.
    QAction *execute = FActions->Action(cmd::Execute);
    execute->setEnabled(false);
    FSurface->setLoading(true);
    TFinally done{[this, execute] {
        execute->setEnabled(true);
        FSurface->setLoading(false);
    }};
    // The property box and the authoring selection are closed before the switch, so neither points
    // into the book while the lesson runs.
    if (FPropertyForm->Showing()) {
        FPropertyForm->Close();
        FHandler->OnPropertyDestroy();
    }
    FHandler->ClearActive();
    FHandler->CreateNormalEvent();
    // Leaving authoring with a change in hand asks when the program ends.
    if (FUndo->Count() > 0)
        FActions->SetCloseDlgRequest(true);
    // The lesson starts on the page that authoring showed.
    const int page = FContext->AuthorBook().GetPage();
    // The page controller is there before the first page opens: its page
    // events wait for the first idle moment, when the window is up.
    FPageControl = std::make_unique<TPageControl>(FContext->MakeInfo().Scheduler);
    // Outside a lesson the controller sees no book.
    FPageControl->Book = [this] { return inLesson() ? lessonBook() : nullptr; };
    // aAgain is true, so a page action that names the current page opens it again.
    FPageControl->ShowPage = [this](int aPage) { gotoLessonPage(aPage, true); };
    FPageControl->ResetPage = [this] { resetLessonPage(); };
    FPageControl->OnStatus = [this](const QString &aText) {
        if (FExecForm)
            FExecForm->SetStatusText(aText);
    };
    // Registered in the make info before the switch. Both the failure path below and leaveLesson
    // clear it before the controller is destroyed, so it never points at a deleted object.
    FContext->MakeInfo().PageControl = FPageControl.get();
    // Only the mode switch's own error is caught here: the page controller is removed, the message
    // is shown and false is returned, with authoring left as it was.
    try {
        FModeSwitch->ToLesson(page);
    } catch (const EModeSwitchError &e) {
        FContext->MakeInfo().PageControl = nullptr;
        FPageControl.reset();
        FMessages.error(e.Message);
        return false;
    }
    // From here on, any std::exception goes back through leaveLesson. That works because the mode
    // switch already reports being in a lesson.
    try {
        buildLessonWindow();
        TSysInfo &sys = FContext->SysInfo();
        FExUndo = std::make_unique<TExUndo>(FContext->ExecBook(), 50);
        FExUndo->CurrentZoom = [this] { return FContext->SysInfo().Zoom(); };
        FExUndo->ClearSelect = [this] { FExecHandler->ClearActive(); };
        FExUndo->Repaint = [this] { FExecSurface->update(); };
        FExUndo->OnSizeable = [this](bool aSizeable) { FExecForm->SetSizeable(aSizeable); };
        FExUndo->LastActive = [this] { return FContext->SysInfo().LastActive(); };
        // The history opens over the lesson book before it is registered as the lesson record and
        // handed to the handler.
        FExUndo->Open();
        FContext->MakeInfo().LessonRecord = FExUndo.get();
        // A missing sound file is said again in each lesson.
        if (FMediaFiles)
            FMediaFiles->NewLesson();
        FExecHandler->LessonUndo = FExUndo.get();
        // The grab handle and the object base now point at the lesson handler and surface;
        // leaveLesson points them back at authoring.
        sys.SetGrabHandle(FExecHandler.get());
        sys.SetObjBase(FExecSurface);
        // Both books call back on a page change, so the window refreshes whichever of them is
        // shown.
        FContext->ExecBook().OnPage = [this] { showLessonPage(); };
        FContext->SaveBook().OnPage = [this] { showLessonPage(); };

        if (FPalette)
            FPalette->hide();
        // CanQuit is false only around this hide and is set back right after, so hiding for a
        // lesson is not treated as quitting.
        FForm->CanQuit = false;
        FForm->hide();
        FForm->CanQuit = true;
        FExecForm->CanQuit = true;
        // The saved-page buttons show what the save book already holds, so pages saved in an
        // earlier lesson stay available.
        FExecForm->ShowSavedPages(FContext->SaveBook().SavedCount());
        FExecForm->SetPageSaveEnabled(true);
        // The window is placed before it is shown, and the page size is set after it is shown.
        placeLessonWindow();
        FExecForm->show();
        FExecForm->SetPageSize(QSize(FContext->ExecBook().WinWidth, FContext->ExecBook().WinHeight));
        FExecHandler->CreateNormalEvent();
        showLessonPage();
        FExecSurface->setFocus();
        // Only the checked state changes; the Authoring command stays enabled.
        if (QAction *authoring = FActions->Action(cmd::Authoring))
            authoring->setChecked(false);
    } catch (const std::exception &e) {
        // Back to authoring with the book as it was.
        leaveLesson();
        FMessages.error(QStringLiteral("実行モードに切り替えられませんでした：") + QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

void TProgram::placeLessonWindow()
{
    // With no screen at all, an area of 1920×1080 at the origin is assumed.
    const QScreen *screen = FForm->screen() ? FForm->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    // Once a lesson window has been shown, its last place and size are reused and nothing else is
    // worked out.
    if (FLessonRect.isValid()) {
        FExecForm->setGeometry(FLessonRect);
        return;
    }
    const TExecBook &book = FContext->ExecBook();
    QSize want = FExecForm->getClient(book.WinWidth, book.WinHeight);
    // The client size for the book is kept inside the screen area less 16 by 48 pixels, and is no
    // smaller than the window's minimum. For example, an 800×600 page in a 1920×1040 area stays
    // 800×600 (if that meets the minimum), and 2000×1200 becomes 1904×992.
    want = want.boundedTo(area.size() - QSize(16, 48)).expandedTo(QSize(TExecForm::kMinWidth, TExecForm::kMinHeight));
    FExecForm->resize(want);
    // Centred in the area: with the area at the origin, 800×600 in 1920×1040 is moved to (560,
    // 220).
    FExecForm->move(area.center() - QPoint(want.width() / 2, want.height() / 2));
}

void TProgram::closeLessonPalettes()
{
    // The first close asks the selector, which can refuse while the handler is not in its normal
    // grab state.
    if (FPenSelector) {
        // Closed as the teacher would (a polyline being drawn is ended);
        // when the pen will not let go, it goes all the same.
        FPenSelector->close();
        // Still open after the refusal: its question is removed, so the second close cannot be
        // refused.
        if (FPenSelector && FPenSelector->isVisible()) {
            FPenSelector->OnCloseQuery = nullptr;
            FPenSelector->close();
        }
    }
    if (FColorPicker)
        FColorPicker->hide();
    if (FPalette)
        FPalette->hide();
}

// Does nothing outside a lesson. The order matters: palettes and the compositor stop, the handler
// lets go of the history and pen, and both registrations are cleared before their objects are
// destroyed. Only then does the mode switch return to authoring.
void TProgram::leaveLesson()
{
    if (!inLesson())
        return;
    // Authoring stays disabled during the switch back and is enabled and checked again at the end.
    QAction *authoring = FActions->Action(cmd::Authoring);
    if (authoring)
        authoring->setEnabled(false);
    closeLessonPalettes();
    if (FSprites)
        FSprites->Stop();
    if (FExecHandler) {
        FExecHandler->ClearActive();
        FExecHandler->CreateNullEvent();
        // The handler must not keep the history that is destroyed a few lines down.
        FExecHandler->LessonUndo = nullptr;
        FExecHandler->CurrentPen = nullptr;
    }
    FContext->MakeInfo().LessonRecord = nullptr;
    FExUndo.reset();
    FContext->MakeInfo().PageControl = nullptr;
    FPageControl.reset();
    // The mode switch goes back after the lesson history and page controller are gone.
    FModeSwitch->ToAuthoring();
    if (FExecForm) {
        // Remembered so that placeLessonWindow reuses this place and size in the next lesson.
        FLessonRect = FExecForm->geometry();
        FExecForm->CanQuit = false;
        FExecForm->hide();
        FExecForm->CanQuit = true;
    }
    TSysInfo &sys = FContext->SysInfo();
    sys.SetGrabHandle(FHandler.get());
    sys.SetObjBase(FSurface);
    FForm->show();
    // The command module's buttons follow the authoring window again.
    FActions->SetBtnMediator(&FForm->Mediator());
    showCurrentPage();
    // The palette comes back at home with the list of pages.
    if (FPalette)
        FActions->Trigger(cmd::PageList);
    FSurface->setFocus();
    if (authoring) {
        authoring->setEnabled(true);
        authoring->setChecked(true);
    }
}

// ---- commands ----

void TProgram::wireLessonCommands()
{
    // Must run after the authoring handlers are set: both() captures the handler that a command
    // has at this moment.
    TUserAction &a = *FActions;
    a.SetHandler(cmd::Execute, [this] {
        if (!inLesson())
            enterLesson();
    });
    a.SetHandler(cmd::Authoring, [this] {
        if (inLesson())
            leaveLesson();
    });
    // The commands both windows share act on the handler of the mode in force.
    auto both = [this, &a](const char *aName, std::function<void()> aLesson) {
        // The authoring handler in force now is kept. Setting the same command again later
        // replaces this whole wrapper.
        std::function<void()> author = a.Handler(QString::fromLatin1(aName));
        a.SetHandler(QString::fromLatin1(aName), [this, author, aLesson] {
            if (inLesson())
                aLesson();
            else if (author)
                author();
        });
    };
    // Reads the tool command's state as it is after the click that toggled it.
    auto checked = [&a](const char *aName) {
        QAction *act = a.Action(QString::fromLatin1(aName));
        return act && a.ToolCommandOn(act);
    };
    both(cmd::ClearSelect, [this] {
        FExecHandler->ClearActive();
        FExecHandler->CreateNormalEvent();
        FExecSurface->update();
    });
    // Deletion goes through the lesson handler's current state; with no state, only a repaint
    // happens.
    both(cmd::ObjDelete, [this] {
        if (TCustomEvent *state = FExecHandler->MouseEvent())
            state->RemoveObj();
        FExecSurface->update();
    });
    // Checked selects the tool state; unchecked returns the handler to no tool. Coating and
    // rotation below work the same way.
    both(cmd::Spoit, [this, checked] {
        FExecHandler->CreateEvent(nullptr, checked(cmd::Spoit) ? omSpoit : omNon);
    });
    both(cmd::Coating, [this, checked] {
        FExecHandler->CreateEvent(nullptr, checked(cmd::Coating) ? omCoating : omNon);
    });
    both(cmd::GrabRotate, [this, checked] { FExecHandler->SetObjMode(checked(cmd::GrabRotate) ? omRotate : omNon); });
    both(cmd::Revesing, [this] { FExecHandler->Mirror(false); });
    both(cmd::TurnUpside, [this] { FExecHandler->Mirror(true); });
    // Goes back only from page 2 up, so page 1 is the first page reachable and the common page 0
    // never is.
    both(cmd::PrePage, [this] {
        if (TMetaBook *book = lessonBook(); book && book->GetPage() >= 2)
            gotoLessonPage(book->GetPage() - 1);
    });
    // gotoLessonPage ignores a page past the last, so the last page stays.
    both(cmd::NextPage, [this] {
        if (TMetaBook *book = lessonBook())
            gotoLessonPage(book->GetPage() + 1);
    });
    // The page number comes in the action's data.
    both(cmd::PageSelect, [this] { gotoLessonPage(FActions->Action(cmd::PageSelect)->data().toInt()); });
    both(cmd::PageList, [this] { showLessonPageList(false); });
    // The palette places lesson objects through the lesson handler.
    if (FPalette) {
        // The authoring choice is kept and still used outside a lesson.
        auto author = FPalette->OnChoose;
        FPalette->OnChoose = [this, author](const QString &aName, const QString &aFile) {
            if (!inLesson()) {
                if (author)
                    author(aName, aFile);
                return;
            }
            // In a lesson, the chosen class and file go into SysInfo and the lesson handler enters
            // its create state, which reads them.
            TSysInfo &sys = FContext->SysInfo();
            sys.SelectObj = aName;
            sys.SelectedFile = aFile;
            FExecHandler->CreateEvent(nullptr, omCreate);
            FExecSurface->setFocus();
        };
        auto authorPage = FPalette->OnPageChosen;
        FPalette->OnPageChosen = [this, authorPage](int aPage) {
            if (!inLesson()) {
                if (authorPage)
                    authorPage(aPage);
                return;
            }
            // What the palette lists decides the meaning of the number: a saved page's tag, or a
            // lesson page.
            if (FPageListSaved)
                showSavedPage(aPage);
            else
                gotoLessonPage(aPage);
            FExecSurface->setFocus();
        };
    }
    // Only categories that already have a handler are wrapped.
    for (const char *category : {cmd::FigureObjs, cmd::MathTools, cmd::Stamp1}) {
        // A category the palette does not offer yet stays disabled.
        if (!a.HasHandler(QString::fromLatin1(category)))
            continue;
        // In a lesson, the authoring handler runs first to fill the palette, and the palette then
        // moves to the lesson window's home place.
        both(category, [this, author = a.Handler(QString::fromLatin1(category))] {
            if (author)
                author();
            if (FPalette && FExecForm)
                FPalette->GoHomePosition(FExecForm->HomeRect(FPalette->width()));
        });
    }

    // Saved pages, the page reset.
    a.SetHandler(cmd::PageSave, [this] {
        // Saving is refused outside a lesson, while the compositor runs, and while a saved page is
        // shown, so only the lesson book's own page is ever saved.
        if (!inLesson())
            return;
        FExecHandler->ClearActive();
        if (FSprites && FSprites->Active())
            return; // not while something moves
        if (lessonBook() != &FContext->ExecBook())
            return;
        // The buttons change only when the save book took the page.
        if (FContext->SaveBook().SavePage(FContext->ExecBook()))
            FExecForm->ShowSavedPages(FContext->SaveBook().SavedCount());
    });
    a.SetHandler(cmd::PageLoad, [this] {
        if (inLesson())
            showLessonPageList(true);
    });
    a.SetHandler(cmd::ResetPage, [this] {
        if (!inLesson())
            return;
        resetLessonPage();
    });

    // The colour picker, and the colours it gives.
    a.SetHandler(cmd::ColorPick, [this] { toggleColorPicker(); });
    // Without a picker nothing happens. The sample goes to the window of the mode in force.
    auto sampleColour = [this] {
        if (!FColorPicker)
            return;
        const QColor c = toQColor(FColorPicker->SampleColor());
        if (inLesson() && FExecForm)
            FExecForm->SetSampleColor(c);
        else
            FForm->SetSampleColor(c);
    };
    // The line colour and the face colour commands both take the picker's sample colour.
    a.SetHandler(cmd::LineClr, sampleColour);
    a.SetHandler(cmd::FaceClr, sampleColour);
}

void TProgram::wireLessonWindowCommands()
{
    TExecForm &w = *FExecForm;
    // Each of the window's own commands is enabled and run with exceptions caught and logged, so
    // none leaves the Qt slot.
    auto own = [&w](const char *aName, std::function<void()> aDo) {
        QAction *act = w.Command(QString::fromLatin1(aName));
        act->setEnabled(true);
        QObject::connect(act, &QAction::triggered, &w, [aDo] {
            try {
                aDo();
            } catch (const std::exception &e) {
                qWarning("mirtas: %s", e.what());
            }
        });
    };
    // The pen commands pass their names to penCommand, which finds the action again by that name.
    for (const char *pen : {TExecForm::kFreeLine, TExecForm::kStraightLine, TExecForm::kMultiLine})
        own(pen, [this, pen] { penCommand(QString::fromLatin1(pen)); });
    own(TExecForm::kPageList, [this] { showLessonPageList(false); });
    own(TExecForm::kSavePageList, [this] { showLessonPageList(true); });
    own(TExecForm::kClearState, [this] { FExecHandler->ClearActive(); });
    own(TExecForm::kMemoShow, [this] { FExecForm->FormResize(); });
    own(TExecForm::kDelete, [this] { FActions->Trigger(cmd::ObjDelete); });
    own(TExecForm::kNextPage, [this] { FActions->Trigger(cmd::NextPage); });
    own(TExecForm::kBackPage, [this] { FActions->Trigger(cmd::PrePage); });
    own(TExecForm::kFileMenu, [this] { FActions->Trigger(cmd::BookMenu); });
    own(TExecForm::kAuthoring, [this] { FActions->Trigger(cmd::Authoring); });
    own(TExecForm::kSavePageToJpeg, [this] { savePageToJpeg(); });
    own(TExecForm::kExUndo, [this] {
        if (FExUndo && FExUndo->ExecuteUndo())
            FExecSurface->update();
    });
    // Printing comes with the print dialogs.
    w.Command(TExecForm::kPrintPage)->setEnabled(FActions->HasHandler(cmd::PrintDlg1));
    // The print command only triggers the command module's first print dialog.
    QObject::connect(w.Command(TExecForm::kPrintPage), &QAction::triggered, &w,
                     [this] { FActions->Trigger(cmd::PrintDlg1); });
    // The keys move the picked-up object.
    struct TKey {
        Qt::Key key;
        int dx, dy;
    };
    // Each arrow gets two shortcuts: alone it moves by 1 pixel, with Shift by 10. For example,
    // Shift+Left moves the object by (-10, 0).
    for (const TKey &k : {TKey{Qt::Key_Left, -1, 0}, TKey{Qt::Key_Right, 1, 0}, TKey{Qt::Key_Up, 0, -1}, TKey{Qt::Key_Down, 0, 1}}) {
        for (int shift : {0, 1}) {
            auto *act = new QAction(&w);
            act->setShortcut(QKeySequence(shift ? (Qt::SHIFT | k.key) : QKeyCombination(k.key)));
            // A window shortcut works only while the lesson window is active, so it does not clash
            // with the authoring keys.
            act->setShortcutContext(Qt::WindowShortcut);
            w.addAction(act);
            const int step = shift ? 10 : 1;
            QObject::connect(act, &QAction::triggered, &w, [this, k, step] { moveLessonObject(k.dx * step, k.dy * step); });
        }
    }
}

void TProgram::moveLessonObject(int aDx, int aDy)
{
    TCommonObj *obj = FExecHandler->ActiveObj();
    // Only objects whose Ex is a TDrawExe can be moved by keys.
    if (!obj || !obj->Ex() || !dynamic_cast<TDrawExe *>(obj->Ex()))
        return;
    // With a sizing grip picked up on an object that can be resized, the keys resize it through
    // that grip, recorded as an edit, instead of moving it.
    if (TGrab *grab = FExecHandler->GripGrabs()->ActiveGrab(); grab && inSet(obj->Param.ActType, atSize)) {
        if (FExUndo)
            FExUndo->Edit(eoEdit, obj, false);
        FExecHandler->ExDrag().Sizzing(grab->FTag, TRealPoint(aDx, aDy));
        FExecSurface->update();
        return;
    }
    // An object linked to one named as that kind of pin stays where it is.
    if (const TCommonObj *linked = obj->LinkedObj(); linked && linked->Param.ObjName == QStringLiteral("押しピン"))
        return;
    // The history records the drag before the object moves, so undo can put it back.
    if (FExUndo)
        FExUndo->Drag(obj, false);
    FExecHandler->GripGrabs()->HideGrab();
    // The old bounds and the new bounds, each widened by 2 pixels, are repainted, so both the
    // place left and the place reached are redrawn.
    FExecSurface->update(obj->BoundsRect().adjusted(-2, -2, 2, 2));
    static_cast<TDrawExe *>(obj->Ex())->Move(TRealPoint(aDx, aDy));
    // A linked object that traces follows by the same step.
    if (TCommonObj *linked = obj->LinkedObj(); linked && inSet(linked->Param.ActType, awTrace))
        linked->Move(TRealPoint(aDx, aDy));
    // The grips open again at the object's new place.
    FExecHandler->ExDrag().OpenGrab(obj);
    FExecSurface->update(obj->BoundsRect().adjusted(-2, -2, 2, 2));
}

void TProgram::gotoLessonPage(int aPage, bool aAgain)
{
    TMetaBook *book = lessonBook();
    // Only pages 1 to PageCount-1 are reached. In a 5-page book, 0 and 5 are ignored, and the
    // current page is ignored unless aAgain is given.
    if (!book || aPage < 1 || aPage >= book->PageCount() || (aPage == book->GetPage() && !aAgain))
        return;
    FExecHandler->ClearActive();
    if (FSprites)
        FSprites->Stop();
    // A page change is recorded, with the page being left, only in the lesson book; saved pages
    // are not recorded.
    if (FExUndo && book == &FContext->ExecBook())
        FExUndo->ChgPage(book->GetPage(), false);
    book->SetPage(aPage);
    // Fitting also opens the new page in the handler.
    fitLessonPage(FExecSurface->size());
}

void TProgram::refreshLessonPageList()
{
    TMetaBook *book = FPageListSaved ? static_cast<TMetaBook *>(&FContext->SaveBook()) : &FContext->ExecBook();
    const int side = TObjectPalette::kThumbSide;
    // Thumbnails are made one page at a time when the palette asks, each 2 pixels smaller than the
    // palette's square.
    FPalette->SetPageList(book->PageCount(), book->GetPage(), [book, side](int aPage) {
        return book->MakeThumbnail(aPage, QSize(side - 2, side - 2));
    }, {});
}

void TProgram::showLessonPageList(bool aSaved)
{
    if (!FPalette || !FExecForm)
        return;
    // The saved list is chosen only when some page has been saved; otherwise the lesson's pages
    // are listed even when saved pages were asked for.
    FPageListSaved = aSaved && FContext->SaveBook().SavedCount() > 0;
    FPalette->ObjectClass(QStringLiteral("ページ一覧"));
    refreshLessonPageList();
    FPalette->show();
    FPalette->GoHomePosition(FExecForm->HomeRect(FPalette->width()));
    FExecSurface->setFocus();
}

// ---- saved pages ----

void TProgram::showSavedPage(int aTag)
{
    if (!inLesson())
        return;
    FExecHandler->ClearActive();
    if (FSprites)
        FSprites->Stop();
    TSaveBook &saved = FContext->SaveBook();
    // A tag of 0 or a tag past the saved count means going back to the lesson book: the saved page
    // closes, saving is enabled again, and the first strip button is pressed.
    if (aTag <= 0 || aTag > saved.SavedCount()) {
        // Back to the lesson's own page.
        if (TMetaPage *shown = saved.WorkPage())
            shown->Close();
        FContext->SetCurrentBook(&FContext->ExecBook());
        FExecForm->SetPageSaveEnabled(true);
        FExecForm->ReleaseSavedPages(0);
        if (TGxPicButton *ret = FExecForm->SavedPageButton(0))
            ret->setState(TGxPicButton::bsDown);
    } else {
        FContext->SetCurrentBook(&saved);
        // The save book takes the lesson book's window size, so a saved page fits the same window.
        saved.WinWidth = FContext->ExecBook().WinWidth;
        saved.WinHeight = FContext->ExecBook().WinHeight;
        saved.SetPage(aTag);
        // Saving is disabled while a saved page is shown; the PageSave command checks the same
        // thing.
        FExecForm->SetPageSaveEnabled(false);
    }
    fitLessonPage(FExecSurface->size());
    showLessonPage();
}

void TProgram::saveSavedPages()
{
    if (!inLesson())
        return;
    FExecHandler->ClearActive();
    TSaveBook &saved = FContext->SaveBook();
    // The save book names and writes the files from the open book's file name, through the
    // program's file writer, and gives back what it wrote, or an empty string.
    const QString written = saved.SaveToFile(FContext->SysInfo().FileName, [this](TMetaBook &aBook, const QString &aFile, const QString &aOption) {
        return FFiles->SaveToFile(aBook, aFile, aOption);
    });
    // Whatever was written, the lesson book is shown again afterwards, with saving enabled and the
    // first strip button pressed.
    FContext->SetCurrentBook(&FContext->ExecBook());
    FExecForm->SetPageSaveEnabled(true);
    FExecForm->ReleaseSavedPages(0);
    if (TGxPicButton *ret = FExecForm->SavedPageButton(0))
        ret->setState(TGxPicButton::bsDown);
    fitLessonPage(FExecSurface->size());
    showLessonPage();
    // The message is shown only when something was written.
    if (!written.isEmpty())
        FMessages.show(TMsgKind::Information, QStringLiteral("保存したページをファイルに書きました：") + QDir::toNativeSeparators(written));
}

void TProgram::resetLessonPage()
{
    // The page is read again from the stream the mode switch kept, so it returns to how it was
    // when the lesson began. The history is cleared because its steps no longer match the page.
    closeLessonPalettes();
    FContext->SetCurrentBook(&FContext->ExecBook());
    FExecHandler->ClearActive();
    if (FSprites)
        FSprites->Stop();
    FContext->ExecBook().ResetPage(FContext->ModeSwitchStream());
    if (FExUndo)
        FExUndo->Clear();
    FExecForm->SetPageSaveEnabled(true);
    FExecForm->ReleaseSavedPages(0);
    if (TGxPicButton *ret = FExecForm->SavedPageButton(0))
        ret->setState(TGxPicButton::bsDown);
    fitLessonPage(FExecSurface->size());
    showLessonPage();
}

// ---- the page as a picture ----

QString TProgram::lessonJpegName() const
{
    const QString base = QFileInfo(FContext->SysInfo().FileName).completeBaseName();
    const int page = lessonBook() ? lessonBook()->GetPage() : 0;
    // The name joins the book's base name, or "page" without one, the page number, and an id made
    // by the make info. For example, a book "lesson" on page 3 gives "lesson_P3[" + id + "].jpg".
    return (base.isEmpty() ? QStringLiteral("page") : base) + QStringLiteral("_P") + QString::number(page) + QLatin1Char('[')
        + FContext->MakeInfo().CreateId() + QStringLiteral("].jpg");
}

QImage TProgram::lessonPagePicture() const
{
    // The picture has the surface's size, is filled white first and shows the book's own painting;
    // the compositor's frame is not used.
    QImage image(FExecSurface->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    if (TMetaBook *book = lessonBook()) {
        TCanvas canvas(p, FScreen.pixelsPerInch);
        book->Paint(canvas);
    }
    return image;
}

bool TProgram::savePageToJpeg()
{
    if (!inLesson())
        return false;
    // On first use, the folder is the still-pictures folder inside the shared documents folder,
    // without its leading slash, and is created. When the shared folder is missing, only a bare
    // name is suggested.
    if (FJpegFolder.isEmpty()) {
        const QString shared = FFolders.sharedDocumentsDir();
        if (!shared.isEmpty() && QDir(shared).exists()) {
            FJpegFolder = QDir(shared).filePath(FFolders.stillDir().mid(FFolders.stillDir().startsWith(u'/') ? 1 : 0));
            QDir().mkpath(FJpegFolder);
        }
    }
    const QString start = FJpegFolder.isEmpty() ? lessonJpegName() : QDir(FJpegFolder).filePath(lessonJpegName());
    // With no AskJpegFile, or when the dialog returns empty, nothing is written and false is
    // returned.
    const QString chosen = AskJpegFile ? AskJpegFile(start) : QString();
    if (chosen.isEmpty())
        return false;
    // The folder is remembered even if the write then fails.
    FJpegFolder = QFileInfo(chosen).absolutePath();
    const QImage page = lessonPagePicture();
    // QSaveFile replaces the target only on commit, so a failed write leaves any file already
    // there unchanged.
    QSaveFile file(chosen);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        QImageWriter writer(&file, "jpeg");
        writer.setQuality(95);
        writer.setOptimizedWrite(true);
        ok = writer.write(page) && file.commit();
    }
    if (!ok)
        FMessages.error(QStringLiteral("ファイルへ書けません：") + QDir::toNativeSeparators(chosen));
    return ok;
}

// ---- pens and the colour picker ----

bool TProgram::lessonToolButton(TGxPicButton *aButton)
{
    // Outside a pen state the button is let through (true).
    auto *pen = dynamic_cast<TExPenEvent *>(FExecHandler->MouseEvent());
    if (!pen)
        return true;
    // A polyline being drawn is ended before any tool button acts.
    if (auto *multi = dynamic_cast<TMultiLinePenEvent *>(pen); multi && multi->Drawing())
        multi->CloseLine(mbLeft, -1, -1);
    const QString name = aButton->objectName();
    // Pen buttons return true and keep the pen state. Any other button closes the selector, clears
    // the selection and returns false.
    if (name == QLatin1String("LineButton") || name == QLatin1String("MultiLineBtn") || name == QLatin1String("PenButton"))
        return true;
    if (FPenSelector)
        FPenSelector->close();
    FActions->Trigger(cmd::ClearSelect);
    return false;
}

void TProgram::lessonButtonReleased(TGxPicButton *aButton)
{
    const QString name = aButton->objectName();
    if (name == QLatin1String("ClearButton")) {
        if (FPenSelector)
            FPenSelector->close();
    } else if (name == QLatin1String("BrushButton")) {
        // Clicking the brush button up again clears the selection.
        if (!aButton->isDown())
            FActions->Trigger(cmd::ClearSelect);
    } else if (name == QLatin1String("MathToolBtn") || name == QLatin1String("StampBtn") || name == QLatin1String("FigureButton")
               || name == QLatin1String("PageListBtn")) {
        if (FColorPicker)
            FColorPicker->hide();
        if (FPenSelector)
            FPenSelector->close();
    } else if (name == QLatin1String("Colorbtn")) {
        if (FColorPicker && FColorPicker->isVisible() && FPenSelector)
            FPenSelector->close();
    } else if (name == QLatin1String("SavePageBtn")) {
        // The tip follows whether something moves, because PageSave refuses while the compositor
        // runs.
        aButton->setToolTip(FSprites && FSprites->Active() ? QStringLiteral("アニメ中はページ保存できません")
                                                           : QStringLiteral("このページを保存する"));
    } else if (name == QLatin1String("ResetBtn")) {
        resetLessonPage();
    } else if (name == QLatin1String("MenuButton")) {
        // The window's place is remembered before the menu opens.
        FLessonRect = FExecForm->geometry();
    }
}

void TProgram::penCommand(const QString &aName)
{
    QAction *act = FExecForm->Command(aName);
    // The button that fired the action is stored as a property of the action. With no button,
    // SysInfo and the handler simply return to normal.
    auto *button = qobject_cast<TGxPicButton *>(act->property(TGxPicButton::kFiringButton).value<QObject *>());
    if (!button) {
        FContext->SysInfo().ClearActive();
        FExecHandler->CreateNormalEvent();
        return;
    }
    // A pen button clicked up ends the pen: the selector closes and the handler returns to normal.
    if (!button->isDown()) {
        if (FPenSelector)
            FPenSelector->close();
        FExecHandler->ClearActive();
        FExecHandler->CreateNormalEvent();
        return;
    }
    // The selector is made once, on the lesson window, and lives until it closes. Its OnClosed
    // deletes it later and the QPointer then reads null, so the next pen makes a new one.
    if (!FPenSelector) {
        FPenSelector = new TPenSelctor(FDefaultPen, FExecForm.get());
        FPenSelector->OnConstruct = [this](TPenSpec &aSpec) { ConstructPen(*FExecHandler, aSpec); };
        FPenSelector->CanChoose = [this] { return FExecHandler->GrabState() == gsNormal; };
        FPenSelector->OnFreeStroke = [](TPenSpec &) {};
        // Closing first ends a polyline being drawn, and is refused while the handler is not back
        // in its normal grab state.
        FPenSelector->OnCloseQuery = [this] {
            if (auto *multi = dynamic_cast<TMultiLinePenEvent *>(FExecHandler->MouseEvent()); multi && multi->Drawing())
                multi->CloseLine(mbLeft, -1, -1);
            return FExecHandler->GrabState() == gsNormal;
        };
        FPenSelector->OnClosed = [this] {
            if (FPenSelector)
                FPenSelector->deleteLater();
            FExecHandler->CurrentPen = nullptr;
            FExecHandler->ClearActive();
            FExecHandler->CreateNormalEvent();
            FExecForm->Mediator().ClearState(false);
            FExecSurface->update();
        };
        FPenSelector->ShowAtStart(FExecForm->HomeRect(FPenSelector->width()));
    }
    if (FColorPicker)
        FColorPicker->hide();
    // The pen is built from the text of the action that fired.
    FPenSelector->ConstructObj(act->text());
}

void TProgram::toggleColorPicker()
{
    // The picker belongs to the window of the mode in force.
    QWidget *owner = inLesson() && FExecForm ? static_cast<QWidget *>(FExecForm.get()) : FForm.get();
    // Made once. After a mode change it moves to the other window and is shown rather than
    // toggled; a visible picker in the same window is hidden.
    if (!FColorPicker) {
        FColorPicker = new TColorPicker(owner);
        FColorPicker->OnColor = [this](TColor aColor) {
            const QColor c = toQColor(aColor);
            if (inLesson() && FExecForm) {
                FExecForm->SetSampleColor(c);
                if (FExecHandler)
                    FExecHandler->ColorSample.Color = aColor;
            } else {
                FForm->SetSampleColor(c);
                FHandler->ColorSample.Color = aColor;
            }
        };
    } else if (FColorPicker->parentWidget() != owner) {
        // Passing the picker's own window flags keeps it a separate window, which a plain
        // setParent would not.
        FColorPicker->setParent(owner, FColorPicker->windowFlags());
    } else if (FColorPicker->isVisible()) {
        FColorPicker->hide();
        return;
    }
    // The picker opens on the current sample of that window and at that window's home place.
    const QColor sample = inLesson() && FExecForm ? FExecForm->SampleColor() : FForm->SampleColor();
    FColorPicker->SetSampleColor(fromQColor(sample));
    const QRect home = inLesson() && FExecForm ? FExecForm->HomeRect(FColorPicker->width()) : FForm->HomeRect();
    FColorPicker->GoHomePosition(home);
    FColorPicker->show();
    FColorPicker->raise();
}

} // namespace mirtas
