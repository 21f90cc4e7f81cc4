/*
 * Builds the program's folder layout from a TFolderInputs value. The constructor fixes the program
 * folder, the settings file and the shared folder once; setMirtasHolder may later replace the
 * product folder name, and every path getter joins onto FSharedDir. checkSharedFolder tells the
 * teacher about a missing product folder at most once.
 */
#include "platform/Folders.h"

#include "platform/MessageService.h"
#include "platform/NamePolicy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace mirtas {
namespace {

QString absoluteClean(const QString &path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

} // namespace

TFolderInputs TFolderInputs::fromEnvironment()
{
    TFolderInputs in;
    in.executablePath = QCoreApplication::applicationFilePath();
    in.iniOverride = qEnvironmentVariable("MIRTAS_INI");
    in.sharedDirOverride = qEnvironmentVariable("MIRTAS_SHARED_DIR");
    in.documentsDir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    in.homeDir = QDir::homePath();
    return in;
}

TFolders::TFolders(const TFolderInputs &in) : FTopDir(QStringLiteral("ミルタス算数"))
{
    const QFileInfo exe(in.executablePath);
    FProgramDir = QDir::cleanPath(exe.absolutePath());
    // completeBaseName drops only the last suffix, so "a.b.exe" gives "a.b.ini" beside the
    // program.
    FSettingsFile = in.iniOverride.isEmpty()
        ? QDir(FProgramDir).filePath(exe.completeBaseName() + QStringLiteral(".ini"))
        : absoluteClean(in.iniOverride);

    // Only the home-folder fallback leaves this false, and only then may checkSharedFolder report
    // a missing folder.
    FFromSystem = !in.sharedDirOverride.isEmpty() || !in.documentsDir.isEmpty();
    const QString shared = !in.sharedDirOverride.isEmpty() ? in.sharedDirOverride
        : !in.documentsDir.isEmpty()                       ? in.documentsDir
                                                           : in.homeDir;
    // With even the home folder empty, the root stands in, so FSharedDir is never empty.
    FSharedDir = absoluteClean(shared.isEmpty() ? QDir::rootPath() : shared);
}

void TFolders::setMirtasHolder(const QString &productFolder)
{
    if (const auto name = bareFileName(productFolder))
        FTopDir = *name;
}

QString TFolders::sharedPath(const QString &relative) const { return QDir(FSharedDir).filePath(relative); }

bool TFolders::ensureBookFolder() const { return QDir().mkpath(bookFolder()); }

QString TFolders::missingFolderMessage(const QString &path)
{
    return QStringLiteral("共有フォルダー\"") + path + QStringLiteral("\"が見つかりません。");
}

bool TFolders::checkSharedFolder(IMessageService &messages)
{
    const QString top = topPath();
    if (QFileInfo(top).isDir())
        return true;
    if (!FFromSystem && !FStartupFinished && !FReported) {
        // Set before informing, so any later call during start-up stays silent.
        FReported = true;
        messages.inform(missingFolderMessage(QDir::toNativeSeparators(top)));
    }
    return false;
}

} // namespace mirtas
