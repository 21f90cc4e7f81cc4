#include "app/Program.h"

#include "app/BaseForm.h"
#include "interact/Adsorb.h"
#include "interact/AuthorHandler.h"
#include "interact/GripGrabs.h"
#include "interact/PaletteRequest.h"
#include "model/SysInfo.h"
#include "app/ClassRegistry.h"
#include "model/AClassList.h"
#include "model/AppContext.h"
#include "model/AuthorBook.h"
#include "model/SysInfo.h"
#include "persist/OpenFile.h"
#include "platform/Canvas.h"
#include "app/Opening.h"
#include "app/PageWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>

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
    // The handler goes before the page it covers and the model it edits.
    if (FSurface)
        FSurface->setHandler(nullptr, nullptr);
    if (FContext) {
        FContext->SysInfo().SetGrabHandle(nullptr);
        FContext->SysInfo().SetAdsorb(nullptr);
        FContext->SysInfo().SetObjBase(nullptr);
    }
    FPalette.reset();
    FHandler.reset();
    delete FSplash; // still up when the program ends before it is clicked away
    if (FTemp)
        FTemp->clearTemp();
}

void TProgram::start()
{
    // The splash first, so the teacher sees something at once.
    FSplash = new TOpening;
    FSplash->show();

    // The model: every class registered, the palette table applied.
    FContext = std::make_unique<TAppContext>(FClock, FMessages);
    FContext->SysInfo().SetScreenScale(FScreen);
    registerAllClasses(FContext->ObjClassList());
    FContext->ObjClassList().LoadPaletteIdx();
    QApplication::setApplicationDisplayName(FBuiltIn.applicationTitle());

    // The page surface and the window that shows it.
    FSurface = new TBaseForm;
    FSurface->setPageSize(QSize(FSettings.windowWidth(), FSettings.windowHeight()));
    FWindow = std::make_unique<TPageWindow>(FSurface, toQColor(FSettings.authorWindowColor()));
    FWindow->setWindowTitle(FBuiltIn.applicationTitle());
    FDialogs.setParent(FWindow.get());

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
    FFiles = std::make_unique<TLoadSave>(TBookFileServices{FMessages, FTemp->enabled() ? FTemp.get() : nullptr,
                                                           &FPictures, &FContext->SysInfo()});
    FSurface->setPainter([this](QPainter &p) {
        TCanvas canvas(p, FScreen.pixelsPerInch);
        FContext->AuthorBook().Paint(canvas);
    });

    // The authoring handler over the page: the mouse and keys edit the page shown.
    TSysInfo &sys = FContext->SysInfo();
    FHandler = std::make_unique<TAuthorHandler>(*FSurface, FContext->MakeInfo());
    FHandler->RootObj = [this]() -> TCustomCompo * { return FContext->AuthorBook().WorkPage(); };
    FHandler->Messages = &FMessages;
    FPalette = std::make_unique<TPaletteRequest>(*FHandler, sys);
    FHandler->RequestNewObj = [this] {
        FPalette->PageNo = FContext->AuthorBook().GetPage();
        return (*FPalette)();
    };
    FHandler->Construct(nullptr);
    sys.SetObjBase(FSurface);
    sys.SetGrabHandle(FHandler.get());
    sys.SetAdsorb(FHandler->GripGrabs()->Adsorb());
    FSurface->setMessages(&FMessages);
    FSurface->setHandler(FHandler.get(), FHandler.get());

    // A book named on the command line opens at once.
    if (!FArguments.isEmpty() && !FArguments.first().startsWith(QLatin1Char('-')))
        openBook(FArguments.first());

    if (FSplash)
        QObject::connect(FSplash, &TOpening::finished, FWindow.get(), [this] { showMainWindow(); });
    else
        showMainWindow();
}

bool TProgram::openBook(const QString &path)
{
    TOpenFile open(*FFiles, FMessages, FBuiltIn.bookExtensions(), FBuiltIn.tabletExtension());
    FSurface->setLoading(true);
    const TBookLoadResult result = open.Open(FContext->AuthorBook(), path);
    FSurface->setLoading(false);
    if (!result.ok)
        return false;
    TAuthorBook &book = FContext->AuthorBook();
    book.SetPage(book.PageCount() > 1 ? 1 : 0);
    FWindow->setWindowTitle(QFileInfo(path).fileName() + QStringLiteral(" - ") + FBuiltIn.applicationTitle());
    showCurrentPage();
    return true;
}

void TProgram::showCurrentPage()
{
    const TAuthorBook &book = FContext->AuthorBook();
    FSurface->setPageSize(QSize(book.WinWidth, book.WinHeight));
    if (FHandler)
        FHandler->PageChanged();
    FSurface->update();
}

void TProgram::showMainWindow()
{
    FWindow->show();
    FSurface->setFocus();
}

} // namespace mirtas
