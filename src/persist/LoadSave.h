#pragma once
// Book files: the writer and reader of the whole file.
//
// Layout: header string; seven int32 section offsets (the main index);
// description; thumbnail; page section (the book's own); stamp list;
// second stamp list (PNG or SVG stamps; written back when the book brought
// one); still-picture list; media files to the end of the file.
//
// Writing builds the whole file in memory and replaces the file through
// QSaveFile, so a failed save leaves the previous file as it was. Reading
// takes the book into a fresh book of the same kind and moves it into the
// target only when it was read: a refused or declined file leaves the book
// that was open untouched.
#include "persist/LoadReport.h"
#include "stream/ObjParam.h"

#include <QByteArray>
#include <QString>

namespace mirtas {

class IMessageService;
class IPictureStores;
class TMetaBook;
class TMetaStream;
class TSysInfo;
class TTempFileList;

struct TBookFileServices {
    IMessageService &Messages;
    TTempFileList *TempFiles = nullptr;  // none: media files switched off
    IPictureStores *Pictures = nullptr;  // none: the lists the book brought
    TSysInfo *SysInfo = nullptr;         // receives FileVersion and FileName
};

class TLoadSave {
public:
    explicit TLoadSave(TBookFileServices aServices) : FServices(aServices) {}

    // Writes the whole file; false (after "ファイルへ書けません" or
    // "保存できません。", with the file and the reason) when it could not be
    // written, the old file unchanged. The book is built first; the
    // temporary file beside the target is made only then, and removed on
    // every failure.
    bool SaveToFile(TMetaBook &aBook, const QString &aFile, const QString &aOption = QString());
    // The tablet form: the file name takes the tablet extension when it has
    // not got it; the book's own names are not changed.
    bool SaveTablet(TMetaBook &aBook, const QString &aFile, const QString &aTabletExt = QStringLiteral(".kvm3"));
    // The same bytes into a stream (the mode switch), which they replace;
    // on failure the stream is left as it was. aFileName names the target
    // for the tablet rules ("" for memory).
    bool SaveToStream(TMetaBook &aBook, TMetaStream &aStream, const QString &aOption = QString(),
                      const QString &aFileName = QString());
    // The file image; throws EStreamError when the book cannot be stored,
    // EBookSaveError when a media file it uses cannot be read.
    QByteArray BookBytes(TMetaBook &aBook, const QString &aOption, const QString &aFileName);

    // Reads a book file into aBook. Media files are unpacked in the
    // background; FinishMedia waits for them and adds their warnings. When
    // aBook had pages, the temporary media files are replaced by the new
    // book's (only once it has been read).
    TBookLoadResult LoadFromFile(TMetaBook &aBook, const QString &aFile);
    // The same from bytes (the mode switch, tests); aFileName only names the
    // book in messages.
    TBookLoadResult LoadFromBytes(TMetaBook &aBook, const QByteArray &aBytes, const QString &aFileName = QString());
    void FinishMedia(TBookLoadResult &aResult);

    // The thumbnail stored in a book file, for the book menu; empty when the
    // file cannot be read.
    static TPictureBlock LoadFileThumb(const QString &aFile);

private:
    struct TSource;
    TBookLoadResult Load(TMetaBook &aBook, const TSource &aSource);
    // Files of a version below 2.0: the question, then the refusal.
    TBookLoadResult OlderLayout(const TMetaBook &aBook, const TSource &aSource, TBookLoadResult &r);
    // Not ok, with aText (and the file's path) as the error, shown.
    TBookLoadResult Fail(TBookLoadResult &r, const QString &aText, const QString &aFileName);
    // The book read takes the place of aBook; its media files (at aMediaAt,
    // -1 for none) start unpacking.
    void Adopt(TMetaBook &aRead, TMetaBook &aBook, const TSource &aSource, qint64 aMediaAt, TBookLoadResult &r);

    TBookFileServices FServices;
};

} // namespace mirtas
