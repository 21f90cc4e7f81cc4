#include "persist/OpenFile.h"

#include "persist/LoadSave.h"
#include "platform/MessageService.h"

#include <QFileInfo>

namespace mirtas {

TOpenFile::TOpenFile(TLoadSave &aFiles, IMessageService &aMessages, QStringList aExtensions, QString aTabletExt)
    : FFiles(aFiles), FMessages(aMessages), FExtensions(std::move(aExtensions))
{
    FExtensions << aTabletExt;
}

QString TOpenFile::Check(const QString &aFile) const
{
    const QFileInfo info(aFile);
    if (!info.exists())
        return QStringLiteral("ファイルがありません：") + aFile;
    if (info.isDir())
        return QStringLiteral("ファイルではなくフォルダーです：") + aFile;
    // Pipes, devices and sockets: reading them could wait for ever.
    if (!info.isFile())
        return QStringLiteral("普通のファイルではありません：") + aFile;
    const QString ext = QLatin1Char('.') + info.suffix();
    if (info.suffix().isEmpty() || !FExtensions.contains(ext, Qt::CaseInsensitive))
        return info.fileName() + QStringLiteral(" は開けません。");
    return QString();
}

TBookLoadResult TOpenFile::Open(TMetaBook &aBook, const QString &aFile)
{
    if (const QString refusal = Check(aFile); !refusal.isEmpty()) {
        FMessages.error(refusal);
        TBookLoadResult result;
        result.error = refusal;
        return result;
    }
    return FFiles.LoadFromFile(aBook, aFile);
}

} // namespace mirtas
