/*
 * Sets up and tears down one command-line session: the constructor wires the clock, messages,
 * temporary folder and pictures into the context and file services, registers the classes and
 * points the make info at this session's media; Open reads a book and then finishes its media.
 */
#include "cli/CliSession.h"

#include "app/ClassRegistry.h"
#include "model/AClassList.h"
#include "model/AuthorBook.h"
#include "model/MakeInfo.h"
#include "persist/OpenFile.h"
#include "platform/FontFaces.h"

#include <QDir>

namespace mirtas {

TCliSession::TCliSession()
    : FBuiltIn(TBuiltInDefaults::fromResource())
    , FTemp(QDir::tempPath(), QString(), QString())
    , FContext(FClock, FMessages)
    , FFiles(TBookFileServices{FMessages, FTemp.enabled() ? &FTemp : nullptr, &FPictures, &FContext.SysInfo()})
{
    InstallFontSubstitutions();
    registerAllClasses(FContext.ObjClassList());
    installClassHooks(FContext.MakeInfo());
    FContext.MakeInfo().Media = &FMedia;
}

TCliSession::~TCliSession()
{
    FTemp.waitThread();
    // The book goes before the stores its pictures come from.
    FContext.AuthorBook().CloseBook();
    FContext.MakeInfo().Media = nullptr;
}

TBookLoadResult TCliSession::Open(const QString &aFile)
{
    TOpenFile open(FFiles, FMessages, FBuiltIn.bookExtensions(), FBuiltIn.tabletExtension());
    TBookLoadResult result = open.Open(FContext.AuthorBook(), aFile);
    if (result.ok)
        FFiles.FinishMedia(result);
    return result;
}

} // namespace mirtas
