#pragma once
// What one command-line run needs: a context with every class registered,
// messages to standard error, a temporary media folder of its own and the
// book-file reader and writer.
#include "cli/ConsoleMessages.h"
#include "model/AppContext.h"
#include "persist/LoadSave.h"
#include "persist/PictureLists.h"
#include "persist/TempFiles.h"
#include "platform/BuiltInDefaults.h"
#include "platform/Clock.h"

namespace mirtas {

class TCliSession {
public:
    TCliSession();
    ~TCliSession();

    TAppContext &Context() { return FContext; }
    TConsoleMessages &Messages() { return FMessages; }
    TLoadSave &Files() { return FFiles; }
    const TBuiltInDefaults &BuiltIn() const { return FBuiltIn; }

    // Checks the name and reads the book into the authoring book; media are
    // unpacked into this run's own temporary folder.
    TBookLoadResult Open(const QString &aFile);

private:
    TSystemClock FClock;
    TConsoleMessages FMessages;
    TBuiltInDefaults FBuiltIn;
    // In the system's temporary folder, where the folders of runs that were
    // killed are found and removed by the next run.
    TTempFileList FTemp;
    // Stamps and still pictures pass through unchanged until their stores exist.
    TKeptPictures FPictures;
    TAppContext FContext;
    TLoadSave FFiles;
};

} // namespace mirtas
