#pragma once
// The desktop program from start to end: what start-up builds, in order,
// and what lives for the whole run.
#include "app/DialogMessages.h"
#include "platform/BuiltInDefaults.h"
#include "platform/Folders.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/Clock.h"
#include "persist/LoadSave.h"
#include "persist/PictureLists.h"
#include "persist/TempFiles.h"

#include <QPointer>
#include <memory>

namespace mirtas {

class TAppContext;
class TAuthorHandler;
class TPaletteRequest;
class TBaseForm;
class TOpening;
class TPageWindow;

class TProgram {
public:
    // messages: where the teacher's messages go (tests pass a scripted
    // service); by default, message boxes.
    TProgram(const TFolderInputs &inputs, QStringList arguments, IMessageService *messages = nullptr);
    ~TProgram();

    // Runs the start-up order; the caller then runs the event loop.
    void start();

    const TFolders &folders() const { return FFolders; }
    const TSettings &settings() const { return FSettings; }
    TPageWindow *window() const { return FWindow.get(); }
    TAuthorHandler *handler() const { return FHandler.get(); }
    TAppContext &context() const { return *FContext; }

    // Opens a book file into the authoring book; false (after a message) when
    // it was refused or could not be read, the book that was open kept.
    bool openBook(const QString &path);

private:
    void showMainWindow();
    void showCurrentPage();

    QStringList FArguments;
    TBuiltInDefaults FBuiltIn;
    TFolders FFolders;
    TSettings FSettings;
    TScreenScale FScreen;
    TDialogMessages FDialogs;
    IMessageService &FMessages;
    TSystemClock FClock;
    std::unique_ptr<TAppContext> FContext;
    std::unique_ptr<TTempFileList> FTemp;
    TKeptPictures FPictures;
    std::unique_ptr<TLoadSave> FFiles;
    QPointer<TOpening> FSplash;
    TBaseForm *FSurface = nullptr; // owned by the window
    std::unique_ptr<TAuthorHandler> FHandler;
    std::unique_ptr<TPaletteRequest> FPalette;
    std::unique_ptr<TPageWindow> FWindow;
};

} // namespace mirtas
