#pragma once
// Opening a book file by name: the file must exist and carry one of the
// configured book extensions or the tablet extension. Windows are built by
// the caller once the book has been read.
#include "persist/LoadReport.h"

#include <QString>
#include <QStringList>

namespace mirtas {

class TAuthorBook;
class TLoadSave;
class TMetaBook;
class TTempFileList;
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

    // Refusal of a file older than version 2.0.
    static inline const QString kOldInsert = QStringLiteral("V2.0以前のファイルは挿入出来ません。");
    // Inserts the pages of another book file, all but its common page, after
    // aBook's current page (at the end when none is current). Each page is
    // renamed with its objects (new ids; links between them kept), shows
    // aBook's common page and takes aBook's page size; the first inserted
    // page becomes current. The file's media files are unpacked into aMedia
    // (none: media off). The book's file name and version in the settings
    // object stay as they are. A file that Check refuses, or one older than
    // version 2.0 (kOldInsert), is refused with a message; a file that
    // cannot be read leaves aBook as it was. The result is that of reading
    // the file, with pageCount the number of pages inserted.
    TBookLoadResult Insert(TAuthorBook &aBook, const QString &aFile, TTempFileList *aMedia);

private:
    TLoadSave &FFiles;
    IMessageService &FMessages;
    QStringList FExtensions;
};

} // namespace mirtas
