#include "app/Program.h"

#include "app/AuthorCommands.h"
#include "app/AuthorForm.h"
#include "app/TextEditHost.h"
#include "app/TextEditWindow.h"
#include "platform/QtScheduler.h"
#include "app/BaseForm.h"
#include "app/ButtonMediator.h"
#include "app/ClassRegistry.h"
#include "app/ColorPicker.h"
#include "app/ExecForm.h"
#include "app/PenSelector.h"
#include "app/CommandNames.h"
#include "app/ObjectPalette.h"
#include "app/PropertyForm.h"
#include "app/Opening.h"
#include "app/UserAction.h"
#include "interact/AuthorHandler.h"
#include "interact/PaletteRequest.h"
#include "interact/ToolStates.h"
#include "actions/PageControl.h"
#include "anim/AnimUndo.h"
#include "animation/SpriteList.h"
#include "lesson/ExecHandler.h"
#include "lesson/LessonPalette.h"
#include "lesson/ModeSwitch.h"
#include "media/MediaFile.h"
#include "media/PictureStore.h"
#include "text/TextObjects.h"
#include "platform/SoundDevice.h"
#include "undo/ExUndo.h"
#include "model/AClassList.h"
#include "model/AppContext.h"
#include "model/AuthorBook.h"
#include "model/MakeInfo.h"
#include "model/MetaPage.h"
#include "model/SysInfo.h"
#include "persist/OpenFile.h"
#include "platform/Canvas.h"
#include "platform/FontFaces.h"
#include "undo/AbUndo.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

namespace mirtas {

TProgram::TProgram(const TFolderInputs &inputs, QStringList arguments, IMessageService *messages)
    : FArguments(std::move(arguments))
    , FBuiltIn(TBuiltInDefaults::fromResource())
    , FFolders(inputs)
    , FSettings(TSettings::load(FFolders.settingsFile(), FBuiltIn))
    , FScreen(TScreenScale::fromScreen(QGuiApplication::primaryScreen()))
    , FDialogs(FBuiltIn.applicationTitle())
    , FMessages(messages ? *messages : FDialogs)
{
}

TProgram::~TProgram()
{
    // The handlers go before the pages they cover and the model they edit.
    if (FSurface)
        FSurface->setHandler(nullptr, nullptr);
    if (FExecSurface)
        FExecSurface->setHandler(nullptr, nullptr);
    if (FContext) {
        FContext->SysInfo().SetGrabHandle(nullptr);
        FContext->SysInfo().SetObjBase(nullptr);
        FContext->MakeInfo().LessonRecord = nullptr;
        FContext->MakeInfo().TextEdit = nullptr;
    }
    FTextEdit.reset();
    delete FPenSelector;
    delete FColorPicker;
    if (FSprites)
        FSprites->Stop();
    if (FExecHandler) {
        FExecHandler->SetButtons(nullptr);
        FExecHandler->CurrentPen = nullptr;
    }
    FLessonRequest.reset();
    FExecHandler.reset();
    FExUndo.reset();
    FSprites.reset();
    FExecForm.reset();
    if (FContext) {
        // A lesson still running: its book goes before the classes it uses;
        // the books go before the stores their pictures come from.
        FContext->ExecBook().CloseBook();
        FContext->SaveBook().CloseBook();
        FContext->AuthorBook().CloseBook();
        FContext->MakeInfo().Media = nullptr;
    }
    FCommands.reset();
    FPaletteRequest.reset();
    if (FHandler)
        FHandler->SetButtons(nullptr);
    FHandler.reset();
    FUndo.reset();
    FPalette.reset();
    FForm.reset();
    delete FSplash; // still up when the program ends before it is clicked away
    if (FTemp)
        FTemp->clearTemp();
}

void TProgram::setSoundDevice(std::unique_ptr<ISoundDevice> aDevice) { FSoundDevice = std::move(aDevice); }

void TProgram::start()
{
    const bool splash = !FArguments.contains(QStringLiteral("--no-splash"));
    FArguments.removeAll(QStringLiteral("--no-splash"));
    // A measuring aid: the start-up benchmark ends the process as soon as
    // the window has been shown once.
    FExitWhenShown = FArguments.contains(QStringLiteral("--exit-when-shown"));
    FArguments.removeAll(QStringLiteral("--exit-when-shown"));
    // The splash first, so the teacher sees something at once.
    if (splash) {
        FSplash = new TOpening;
        FSplash->show();
    }

    // The standard dialogs in Japanese, from Qt's own translations.
    FQtTranslator = std::make_unique<QTranslator>();
    if (FQtTranslator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(FQtTranslator.get());

    // The model: every class registered, the palette table applied.
    FContext = std::make_unique<TAppContext>(FClock, FMessages);
    FScheduler = std::make_unique<TQtScheduler>();
    FContext->MakeInfo().Scheduler = FScheduler.get();
    FContext->SysInfo().SetScreenScale(FScreen);
    registerAllClasses(FContext->ObjClassList());
    registerAllBehaviours(FBehaviours);
    installClassHooks(FContext->MakeInfo());
    FContext->ObjClassList().LoadPaletteIdx();
    // The faces books name draw with the fonts installed for them.
    InstallFontSubstitutions();
    // New text boxes and labels take their fonts and placement from the settings.
    TTextObjDefaults text;
    text.TextFace = FSettings.textFontName();
    text.TextSize = FSettings.textFontSize();
    text.TextLayout = FSettings.textPlacement() == TVertPlacement::vpTop ? tlTop : tlCenter;
    text.LabelFace = FSettings.labelFontName();
    text.LabelSize = FSettings.labelFontSize();
    text.Input.AutoDigitFont = FSettings.preferMathFont();
    text.Input.MathFace = FSettings.mathFontName();
    setTextObjDefaults(text);
    QApplication::setApplicationDisplayName(FBuiltIn.applicationTitle());

    // Folders: the product folder named by the built-in defaults, checked
    // once while starting, and the book folder made when missing.
    FFolders.setMirtasHolder(FBuiltIn.productFolder());
    FFolders.checkSharedFolder(FMessages);
    FFolders.ensureBookFolder();
    FFolders.setStartupFinished();

    // The temporary media folder: our own folder under the product folder,
    // else beside the program, else none ("Temp" = "NO" switches it off).
    if (FSettings.tempFolderEnabled()) {
        const QString name = QFileInfo(QString(FSettings.tempFolder()).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
        const QString leaf = name.isEmpty() ? QStringLiteral("KV_Temp") : name;
        FTemp = std::make_unique<TTempFileList>(QDir(FFolders.topPath()).filePath(leaf),
                                                QDir(FFolders.programDir()).filePath(QStringLiteral("KV_Temp")),
                                                FFolders.programDir());
    } else {
        FTemp = std::make_unique<TTempFileList>();
    }
    // Pictures: the stamp library beside the program, the stores shared by
    // every book of the run.
    FMedia = std::make_unique<TMediaServices>(TPictureLibrary(FFolders.programDir()));
    FMedia->Messages = &FMessages;
    FMediaFiles = std::make_unique<TMediaFiles>(FTemp->enabled() ? FTemp.get() : nullptr, FFolders.programDir(), &FMessages,
                                                FSoundDevice ? std::move(FSoundDevice) : std::make_unique<TQtSoundDevice>());
    FMedia->Files = FMediaFiles.get();
    FContext->MakeInfo().Media = FMedia.get();
    FPictureStores = std::make_unique<TPictureStores>(*FMedia);
    FFiles = std::make_unique<TLoadSave>(TBookFileServices{FMessages, FTemp->enabled() ? FTemp.get() : nullptr,
                                                           FPictureStores.get(), &FContext->SysInfo()});

    // The command module, the page surface and the authoring window.
    FActions = std::make_unique<TUserAction>();
    FModeSwitch = std::make_unique<TModeSwitch>(*FContext);
    AskJpegFile = [this](const QString &aStart) {
        QWidget *owner = FExecForm ? static_cast<QWidget *>(FExecForm.get()) : FForm.get();
        return QFileDialog::getSaveFileName(owner, QStringLiteral("この頁を絵で保存"), aStart,
                                            QStringLiteral("JPEG イメージファイル (*.jpg);;JPEG イメージファイル (*.jpeg *.jpg)"));
    };
    FSurface = new TBaseForm;
    FSurface->setPageSize(QSize(FSettings.windowWidth(), FSettings.windowHeight()));
    FSurface->setPainter([this](QPainter &p) {
        TCanvas canvas(p, FScreen.pixelsPerInch);
        FContext->AuthorBook().Paint(canvas);
    });
    FForm = std::make_unique<TAuthorForm>(*FActions, FSurface);
    FForm->SetWindowColor(toQColor(FSettings.authorWindowColor()));
    FForm->setWindowTitle(FBuiltIn.applicationTitle());
    FDialogs.setParent(FForm.get());

    // The authoring handler over the page, its history and the palette.
    TSysInfo &sys = FContext->SysInfo();
    FUndo = std::make_unique<TAbUndo>(FContext->MakeInfo());
    installAnimUndo(*FUndo); // key copies are recorded as their animation's
    FHandler = std::make_unique<TAuthorHandler>(*FSurface, FContext->MakeInfo());
    FHandler->RootObj = [this]() -> TCustomCompo * { return FContext->AuthorBook().WorkPage(); };
    FHandler->Messages = &FMessages;
    FHandler->SetBehaviours(&FBehaviours);
    FHandler->SetUndo(FUndo.get());
    FHandler->SetButtons(&FForm->Mediator());
    FPaletteRequest = std::make_unique<TPaletteRequest>(*FHandler, sys);
    FHandler->RequestNewObj = [this] {
        FPaletteRequest->PageNo = FContext->AuthorBook().GetPage();
        // The palette's highlight goes whatever the request gives.
        struct TErase {
            TObjectPalette *palette;
            ~TErase()
            {
                if (palette)
                    palette->EraseActive();
            }
        } erase{FPalette.get()};
        return (*FPaletteRequest)();
    };
    FHandler->Construct(nullptr);
    sys.SetObjBase(FSurface);
    sys.SetGrabHandle(FHandler.get());
    FSurface->setMessages(&FMessages);
    FSurface->setHandler(FHandler.get(), FHandler.get());
    FPalette = std::make_unique<TObjectPalette>(FContext->MakeInfo(), FForm.get());
    FPropertyForm = new TPropertyForm(FMessages, FForm.get());
    FPropertyForm->SetRecord(FUndo.get());
    FHandler->PropertyBox = FPropertyForm;
    FUndo->ReleaseButtons = [this] { FForm->Mediator().ClearState(false); };
    wireTextEditing();

    FCommands = std::make_unique<TAuthorCommands>(TAuthorCommands::TServices{
        *FContext, *FFiles, FMessages, *FActions, *FHandler, FBuiltIn.applicationTitle(), FBuiltIn.bookExtensions(),
        FSettings.saveExtension(), FBuiltIn.tabletExtension(), FBuiltIn.openDialogTitle(), FSettings.saveTitle(),
        FFolders.bookFolder(), QSize(FSettings.windowWidth(), FSettings.windowHeight()), [this] {
            if (FTemp)
                FTemp->clearTemp();
        }});
    wireCommandModule();
    wireMediaCommands();
    wireLessonCommands();

    // A book named on the command line opens at once; otherwise a new book.
    // "--lesson BOOK" runs the book in front of the class straight away.
    const bool lesson = FArguments.contains(QStringLiteral("--lesson"));
    FArguments.removeAll(QStringLiteral("--lesson"));
    if (FArguments.isEmpty() || FArguments.first().startsWith(QLatin1Char('-')) || !openBook(FArguments.first()))
        FCommands->NewFile();
    fitWindow();

    auto show = [this, lesson] {
        if (lesson) {
            FShown = true;
            if (enterLesson())
                return;
        }
        showMainWindow();
    };
    if (FSplash)
        QObject::connect(FSplash, &TOpening::finished, FForm.get(), show);
    else
        show();
}

bool TProgram::openBook(const QString &path)
{
    FSurface->setLoading(true);
    const bool ok = FCommands->Open(path);
    FSurface->setLoading(false);
    return ok;
}

QImage TProgram::pageThumb(int aPage)
{
    // The page's picture, framed in the middle of a square icon.
    const int side = TObjectPalette::kThumbSide;
    const QImage page = FContext->AuthorBook().MakeThumbnail(aPage, QSize(side - 2, side - 2));
    QImage icon(side, side, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    const QRect at(QPoint((side - page.width()) / 2, (side - page.height()) / 2), page.size());
    painter.drawImage(at.topLeft(), page);
    painter.setPen(QColor(120, 120, 120));
    painter.drawRect(at.adjusted(-1, -1, 0, 0));
    return icon;
}

void TProgram::refreshPageList(const QList<int> &aRedraw)
{
    if (!FPalette)
        return;
    const TAuthorBook &book = FContext->AuthorBook();
    FPalette->SetPageList(book.PageCount(), book.GetPage(), [this](int aPage) { return pageThumb(aPage); }, aRedraw);
}

void TProgram::showCurrentPage()
{
    TAuthorBook &book = FContext->AuthorBook();
    FSurface->setPageSize(QSize(book.WinWidth, book.WinHeight));
    if (FHandler)
        FHandler->PageChanged();
    if (FUndo)
        FUndo->SetWorkPage(book.WorkPage());
    const int page = book.GetPage();
    const QString pageText = page <= 0 ? QStringLiteral("共通頁")
                                       : QStringLiteral("%1/%2").arg(page).arg(std::max(1, book.PageCount() - 1));
    FForm->PagePaint(FBuiltIn.applicationTitle(), QFileInfo(FContext->SysInfo().FileName).fileName(), pageText);
    FForm->Mediator().ClearState(false);
    FForm->FormResize();
    FSurface->update();
    // The page left may have changed, the page shown is new.
    if (FPalette && FPalette->ShowsPageList())
        refreshPageList({FShownPage, page});
    FShownPage = page;
}

void TProgram::fitWindow()
{
    const TAuthorBook &book = FContext->AuthorBook();
    QRect want = FForm->getClient(book.WinWidth, book.WinHeight);
    const QScreen *screen = FForm->screen() ? FForm->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    const QSize size(std::min(want.width(), area.width()), std::min(want.height(), area.height()));
    FForm->resize(size.expandedTo(QSize(TAuthorForm::kMinWidth, TAuthorForm::kMinHeight)).boundedTo(area.size()));
    if (!FShown)
        FForm->move(area.center() - QPoint(FForm->width() / 2, FForm->height() / 2));
}

void TProgram::showMainWindow()
{
    FShown = true;
    FForm->show();
    FForm->FormResize();
    FActions->Trigger(cmd::FigureObjs);
    FSurface->setFocus();
    if (FExitWhenShown)
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

} // namespace mirtas
