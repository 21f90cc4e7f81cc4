// Writing book files.
#include "persist/BookHeader.h"
#include "persist/BookMedia.h"
#include "persist/BookThumbnail.h"
#include "persist/FileMessages.h"
#include "persist/LoadSave.h"
#include "persist/PictureLists.h"
#include "persist/TempFiles.h"

#include "model/MetaBook.h"
#include "platform/MessageService.h"
#include "stream/LengthWord.h"
#include "stream/MetaStream.h"

#include <QSaveFile>

namespace mirtas {

using namespace bookfile;

namespace {
const QString kCannotCreate = QStringLiteral("ファイルへ書けません");
const QString kCannotSave = QStringLiteral("保存できません。");
} // namespace

// Writes the header and a zeroed index, then each section in turn. Each section's start is patched
// into the index just before it is written, so a section that is not written (a missing second
// stamp list) keeps offset 0.
QByteArray TLoadSave::BookBytes(TMetaBook &aBook, const QString &aOption, const QString &aFileName)
{
    if (FServices.TempFiles)
        FServices.TempFiles->waitThread();
    TMetaStream s;
    s.writeString(headerText(aOption));
    const qint64 index = s.position();
    for (int i = 0; i < kSectionCount; ++i)
        s.writeInt32(0);
    // The slot of section n sits 4 × n bytes after the index start; for example, the pages' slot
    // (2) is at index + 8.
    auto begin = [&](TSection aSection) { s.patchInt32(index + 4 * qint64(aSection), lengthWord(s.position())); };

    begin(secDescription);
    aBook.WriteDescription(s);
    begin(secThumbnail);
    s.writePicture(thumbnailBlock(paintBookThumbnail(aBook)));
    begin(secPages);
    // The pages are stored with fresh link ids, which the reader turns back into links.
    aBook.UpdateLinkId();
    aBook.SaveToStream(s);

    // Without a picture store, the lists the book brought from its file are written back. The
    // page-save option asks the store to keep unused pictures.
    const TBookPictures pictures = FServices.Pictures
                                       ? FServices.Pictures->PicturesToSave(aBook, aOption == kPageSaveOption, aFileName)
                                       : aBook.StoredPictures;
    begin(secStamps);
    writeStampList(s, pictures.stamps);
    if (pictures.secondStamps) {
        begin(secSecondStamps);
        writeStampList(s, *pictures.secondStamps);
    }
    begin(secStills);
    writeStillList(s, pictures.stills);

    begin(secMedia);
    // With no temporary file list, the media section starts at the very end and holds nothing.
    if (TTempFileList *files = FServices.TempFiles) {
        countMediaUses(aBook, *files);
        files->saveToStream(s);
    }
    return s.takeData();
}

namespace {
// Gives the reason shown to the user: the text of an EBookSaveError, otherwise what() read as
// UTF-8.
QString reasonOf(const std::exception &e)
{
    if (const auto *save = dynamic_cast<const EBookSaveError *>(&e))
        return save->text();
    return QString::fromUtf8(e.what());
}
} // namespace

bool TLoadSave::SaveToFile(TMetaBook &aBook, const QString &aFile, const QString &aOption)
{
    // The whole image first: nothing is made beside the target until there
    // is something to write.
    QByteArray bytes;
    try {
        bytes = BookBytes(aBook, aOption, aFile);
    } catch (const std::exception &e) {
        FServices.Messages.error(fileMessage(kCannotSave, aFile, reasonOf(e)));
        return false;
    }
    QSaveFile file(aFile);
    if (!file.open(QIODevice::WriteOnly)) {
        FServices.Messages.error(fileMessage(kCannotCreate, aFile, file.errorString()));
        return false;
    }
    // A short write or a failed commit leaves the old file in place, and the option is recorded
    // only on success.
    if (file.write(bytes) == bytes.size() && file.commit()) {
        aBook.FSaveOption = aOption;
        return true;
    }
    const QString reason = file.errorString();
    file.cancelWriting(); // the temporary file goes with the QSaveFile
    FServices.Messages.error(fileMessage(kCannotSave, aFile, reason));
    return false;
}

bool TLoadSave::SaveTablet(TMetaBook &aBook, const QString &aFile, const QString &aTabletExt)
{
    // The extension is compared ignoring case, so "a.KVM3" is kept as it is.
    const QString target = aFile.endsWith(aTabletExt, Qt::CaseInsensitive) ? aFile : aFile + aTabletExt;
    // A copy for the tablet: the book keeps the option of its own last save.
    const QString option = aBook.FSaveOption;
    // SaveToFile stores this empty option on the book, so the earlier option is put back
    // afterwards.
    const bool ok = SaveToFile(aBook, target, QString());
    aBook.FSaveOption = option;
    return ok;
}

bool TLoadSave::SaveToStream(TMetaBook &aBook, TMetaStream &aStream, const QString &aOption,
                             const QString &aFileName)
{
    try {
        // The stream is replaced only after BookBytes returns, so a throw leaves it unchanged.
        aStream = TMetaStream(BookBytes(aBook, aOption, aFileName));
        return true;
    } catch (const std::exception &e) {
        FServices.Messages.error(fileMessage(kCannotSave, aFileName, reasonOf(e)));
        return false;
    }
}

} // namespace mirtas
