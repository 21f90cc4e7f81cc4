#include "app/Program.h"

#include "app/BaseForm.h"
#include "app/Opening.h"
#include "app/PageWindow.h"

#include <QApplication>
#include <QGuiApplication>

namespace mirtas {

TProgram::TProgram(const TFolderInputs &inputs, QStringList arguments)
    : FArguments(std::move(arguments))
    , FBuiltIn(TBuiltInDefaults::fromResource())
    , FFolders(inputs)
    , FSettings(TSettings::load(FFolders.settingsFile(), FBuiltIn))
    , FScreen(TScreenScale::fromScreen(QGuiApplication::primaryScreen()))
    , FMessages(FBuiltIn.applicationTitle())
{
}

TProgram::~TProgram() = default;

void TProgram::start()
{
    // The splash first, so the teacher sees something at once.
    FSplash = new TOpening;
    FSplash->show();

    QApplication::setApplicationDisplayName(FBuiltIn.applicationTitle());

    // The page surface and the window that shows it.
    FSurface = new TBaseForm;
    FSurface->setPageSize(QSize(FSettings.windowWidth(), FSettings.windowHeight()));
    FWindow = std::make_unique<TPageWindow>(FSurface, toQColor(FSettings.authorWindowColor()));
    FWindow->setWindowTitle(FBuiltIn.applicationTitle());
    FMessages.setParent(FWindow.get());

    // Folders: the product folder named by the built-in defaults, checked
    // once while starting, and the book folder made when missing.
    FFolders.setMirtasHolder(FBuiltIn.productFolder());
    FFolders.checkSharedFolder(FMessages);
    FFolders.ensureBookFolder();
    FFolders.setStartupFinished();

    if (FSplash)
        QObject::connect(FSplash, &TOpening::finished, FWindow.get(), [this] { showMainWindow(); });
    else
        showMainWindow();
}

void TProgram::showMainWindow()
{
    FWindow->show();
    FSurface->setFocus();
}

} // namespace mirtas
