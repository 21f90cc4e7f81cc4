#pragma once
// What one command-line run needs: a context with every class registered,
// messages to standard error, a temporary media folder of its own and the
// book-file reader and writer.
#include "cli/ConsoleMessages.h"
#include "media/PictureStore.h"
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
    // Pictures: a book is written with the lists it brought, unchanged; the
    // pictures it brings are also shown (the stores, for drawing).
    class TPictures final : public IPictureStores {
    public:
        explicit TPictures(TMediaServices &aMedia) : FShown(aMedia) {}
        TBookPictures PicturesToSave(const TMetaBook &aBook, bool aKeepUnused, const QString &aFileName) override
        {
            return FKept.PicturesToSave(aBook, aKeepUnused, aFileName);
        }
        void BeginLoad(TBookPictures aPictures) override { FShown.BeginLoad(std::move(aPictures)); }
        void EndLoad(bool aAccepted) override { FShown.EndLoad(aAccepted); }

    private:
        TKeptPictures FKept;
        TPictureStores FShown;
    };
    TMediaServices FMedia;
    TPictures FPictures{FMedia};
    TAppContext FContext;
    TLoadSave FFiles;
};

} // namespace mirtas
