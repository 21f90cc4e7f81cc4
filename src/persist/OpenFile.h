#pragma once
// Opening a book file by name: the file must exist and carry one of the
// configured book extensions or the tablet extension. Windows are built by
// the caller once the book has been read.
#include "persist/LoadReport.h"

#include <QString>
#include <QStringList>

namespace mirtas {

class TLoadSave;
class TMetaBook;
class IMessageService;

class TOpenFile {
public:
    // aExtensions: the configured book extensions (".kvm", ".kvm2").
    TOpenFile(TLoadSave &aFiles, IMessageService &aMessages, QStringList aExtensions,
              QString aTabletExt = QStringLiteral(".kvm3"));

    // "" when the file may be opened; otherwise the refusal:
    // "ファイルがありません：" + path, "ファイルではなくフォルダーです：" + path,
    // "普通のファイルではありません：" + path (a pipe, a device), or file
    // name + " は開けません。".
    QString Check(const QString &aFile) const;
    // Checks the file (a refusal is shown and returned as the error), then
    // reads it into aBook. The book that was open stays when the file is
    // refused or cannot be read.
    TBookLoadResult Open(TMetaBook &aBook, const QString &aFile);

private:
    TLoadSave &FFiles;
    IMessageService &FMessages;
    QStringList FExtensions;
};

} // namespace mirtas
