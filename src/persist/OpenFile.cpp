/*
 * Checks a named file before handing it to the loader. Check refuses a missing path, a folder,
 * anything that is not a regular file, and any extension not in the list. Open shows a refusal
 * through the message service and otherwise passes the file to the shared TLoadSave. Insert adds a
 * version check and reads the file into a separate book, using a TLoadSave of its own that unpacks
 * media into the caller's list. It then moves every page except the first into the target book
 * after its current page, and merges the stored pictures.
 */
#include "persist/OpenFile.h"

#include "persist/BookHeader.h"
#include "persist/LoadSave.h"
#include "platform/MessageService.h"

#include "model/AuthorBook.h"
#include "model/MakeInfo.h"
#include "stream/MetaStream.h"

#include <QFile>
#include <QFileInfo>

namespace mirtas {

TOpenFile::TOpenFile(TLoadSave &aFiles, IMessageService &aMessages, QStringList aExtensions, QString aTabletExt)
    : FFiles(aFiles), FMessages(aMessages), FExtensions(std::move(aExtensions))
{
    // The tablet extension joins the list, so Check accepts it in the same way as the configured
    // ones.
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
    // suffix() is the text after the last dot, so "a.kvm.bak" gives ".bak". The comparison ignores
    // case, so ".KVM" matches ".kvm". A name with no dot would give ".", which the isEmpty test
    // refuses whatever the list holds.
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

namespace {

// The version the header of a book file gives; 0 when it cannot be read.
float fileVersion(const QString &aFile)
{
    QFile file(aFile);
    if (!file.open(QIODevice::ReadOnly))
        return 0.0f;
    // Reads at most the 4-byte length word plus kMaxHeaderBytes. A short or damaged header throws
    // inside the try and gives version 0.
    TMetaStream head(file.read(4 + bookfile::kMaxHeaderBytes));
    try {
        return bookfile::headerVersion(head.readStringLimited(bookfile::kMaxHeaderBytes));
    } catch (const std::exception &) {
        return 0.0f;
    }
}

} // namespace

TBookLoadResult TOpenFile::Insert(TAuthorBook &aBook, const QString &aFile, TTempFileList *aMedia)
{
    TBookLoadResult result;
    QString refusal = Check(aFile);
    // The version is read only once Check has passed. A header that cannot be read gives 0, which
    // is below the current layout, so the file is refused with kOldInsert.
    if (refusal.isEmpty() && fileVersion(aFile) < float(bookfile::kCurrentLayout))
        refusal = kOldInsert;
    if (!refusal.isEmpty()) {
        FMessages.error(refusal);
        result.error = refusal;
        return result;
    }
    // Read into a book of its own, leaving the settings object alone.
    TMakeInfo2 &info = aBook.Info();
    auto other = MakeObj<TAuthorBook>(info);
    info.CreateName(*other);
    TLoadSave reader({FMessages, aMedia, nullptr, nullptr});
    result = reader.LoadFromFile(*other, aFile);
    // FinishMedia receives the result whether or not the read succeeded.
    reader.FinishMedia(result);
    if (!result.ok)
        return result;

    TMetaPage *common = aBook.Pages(0);
    // With page 2 current, the inserted pages start at 3. With no current page (-1), they are
    // appended after the last page.
    const int first = aBook.GetPage() >= 0 ? aBook.GetPage() + 1 : aBook.PageCount();
    int at = first;
    // Page 0 of the other book is its common page and stays behind. Taking page 1 each time moves
    // the rest in their order: a 4-page file moves 3 pages, and pageCount becomes 3.
    while (other->PageCount() > 1) {
        std::unique_ptr<TCommonObj> taken = other->RemoveObj(other->Pages(1));
        std::unique_ptr<TMetaPage> page(static_cast<TMetaPage *>(taken.release()));
        page->ReName(0);
        page->SysObjs().ReName(0);
        page->UpdateLinkId();
        page->SetPage0(common);
        aBook.AdoptPage(std::move(page), at++);
    }
    // The pictures those pages use come along.
    aBook.StoredPictures.AddMissing(other->StoredPictures);
    result.pageCount = at - first;
    // A file holding only its common page inserts nothing and leaves the current page unchanged.
    if (at > first)
        aBook.SetPage(first);
    return result;
}

} // namespace mirtas
