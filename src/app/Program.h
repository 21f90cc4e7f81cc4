#pragma once
// The desktop program from start to end: what start-up builds, in order,
// and what lives for the whole run.
#include "app/DialogMessages.h"
#include "platform/BuiltInDefaults.h"
#include "platform/Folders.h"
#include "platform/Screen.h"
#include "platform/Settings.h"

#include <QPointer>
#include <memory>

namespace mirtas {

class TBaseForm;
class TOpening;
class TPageWindow;

class TProgram {
public:
    TProgram(const TFolderInputs &inputs, QStringList arguments);
    ~TProgram();

    // Runs the start-up order; the caller then runs the event loop.
    void start();

    const TFolders &folders() const { return FFolders; }
    const TSettings &settings() const { return FSettings; }
    TPageWindow *window() const { return FWindow.get(); }

private:
    void showMainWindow();

    QStringList FArguments;
    TBuiltInDefaults FBuiltIn;
    TFolders FFolders;
    TSettings FSettings;
    TScreenScale FScreen;
    TDialogMessages FMessages;
    QPointer<TOpening> FSplash;
    TBaseForm *FSurface = nullptr; // owned by the window
    std::unique_ptr<TPageWindow> FWindow;
};

} // namespace mirtas
