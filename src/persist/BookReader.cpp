// Reading book files.
#include "persist/BookHeader.h"
#include "persist/FileMessages.h"
#include "persist/LoadSave.h"

#include "model/ModelError.h"
#include "model/OpenBook.h"
#include "persist/PictureLists.h"
#include "persist/TempFiles.h"

#include "model/AuthorBook.h"
#include "model/MakeInfo.h"
#include "model/SysInfo.h"
#include "platform/MessageService.h"
#include "platform/Version.h"
#include "stream/MetaStream.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>

namespace mirtas {

using namespace bookfile;

struct TLoadSave::TSource {
    QByteArray data;      // the file image, or the part of it before the media files
    qint64 totalSize = 0; // of the whole file
    QString fileName;     // the path; "" for memory
    bool fromFile = false;
};

namespace {

const QString kCannotOpen = QStringLiteral("ファイルを開けません");
const QString kWillNotOpen = QStringLiteral("このファイルは開きません。");
const QString kOldNeedsAuthoring = QStringLiteral("V2.0以前のファイルは編集モードで読込みます。");
const QString kTooOld = QStringLiteral("Ver1.5以前と判定され読込み不能でした。");
constexpr qint64 kIndexBytes = 4 * kSectionCount;
// The older layout without a header starts with three int32.
constexpr qint64 kSmallestBook = 12;

QString olderVersionQuestion(const QString &aName)
{
    const QString br = QStringLiteral("\n\r");
    return QStringLiteral("このファイル(") + aName + QStringLiteral(")は") + br
        + QStringLiteral("以前のバージョンのミルタスで作成された") + br
        + QStringLiteral("可能性があるため、正しく表示できない場合があります。") + br
        + QStringLiteral("このファイルを開きますか？");
}

// The main index at aAt of a file image; nullopt when the image is too short.
std::optional<TMainIndex> indexAt(const QByteArray &aHead, qint64 aAt)
{
    if (aAt < 4 || aAt + kIndexBytes > aHead.size())
        return std::nullopt;
    TMainIndex index;
    for (int i = 0; i < kSectionCount; ++i)
        index.offsets[size_t(i)] = qFromLittleEndian<qint32>(aHead.constData() + aAt + 4 * i);
    return index;
}

// Everything up to the media files: those may be large, and the unpacker
// reads them from the file itself. The whole file when the index does not
// place the media files last.
QByteArray readBookPart(QFile &aFile)
{
    const qint64 size = aFile.size();
    QByteArray head = aFile.read(std::min<qint64>(size, 4 + kMaxHeaderBytes + kIndexBytes));
    qint64 end = size;
    if (head.size() >= 4) {
        const qint32 headerBytes = qFromLittleEndian<qint32>(head.constData());
        if (headerBytes >= 0 && headerBytes <= kMaxHeaderBytes)
            if (const auto index = indexAt(head, 4 + qint64(headerBytes))) {
                const std::int32_t media = (*index)[secMedia];
                std::int32_t others = 0;
                for (int i = 0; i < secMedia; ++i)
                    others = std::max(others, index->offsets[size_t(i)]);
                if (media > others && media <= size)
                    end = media;
            }
    }
    if (end <= head.size())
        return head.left(end);
    aFile.seek(0);
    return aFile.read(end);
}

std::unique_ptr<TMetaBook> freshBookLike(const TMetaBook &aBook)
{
    if (dynamic_cast<const TExecBook *>(&aBook))
        return MakeObj<TExecBook>(aBook.Info());
    if (dynamic_cast<const TSaveBook *>(&aBook))
        return MakeObj<TSaveBook>(aBook.Info());
    return MakeObj<TAuthorBook>(aBook.Info());
}

// Which offsets of the index can be followed: inside the file and past the
// index. The media files may start at the very end (none stored).
class TSections {
public:
    TSections(const TMainIndex &aIndex, qint64 aIndexEnd, qint64 aDataSize, qint64 aFileSize,
              TBookLoadResult &aReport)
        : FIndex(aIndex), FDataSize(aDataSize)
    {
        for (int i = 0; i < kSectionCount; ++i) {
            const std::int32_t o = aIndex.offsets[size_t(i)];
            const qint64 last = i == secMedia ? aFileSize : aDataSize - 1;
            FValid[size_t(i)] = o != 0 && o >= aIndexEnd && o <= last;
            if (o != 0 && !FValid[size_t(i)])
                aReport.warn(-1, o, QStringLiteral("索引の %1 番目の位置がファイルの外です").arg(i));
        }
    }
    bool has(TSection s) const { return FValid[size_t(s)]; }
    qint64 at(TSection s) const { return FIndex[s]; }
    // Where a section ends: the next section that starts after it, else the data's end.
    qint64 end(TSection s) const
    {
        qint64 end = FDataSize;
        for (int i = 0; i < kSectionCount; ++i)
            if (FValid[size_t(i)] && FIndex.offsets[size_t(i)] > at(s))
                end = std::min<qint64>(end, FIndex.offsets[size_t(i)]);
        return end;
    }

private:
    TMainIndex FIndex;
    qint64 FDataSize;
    std::array<bool, kSectionCount> FValid{};
};

// Whether the width and height lines of a description give a page size the
// book takes as it is.
bool pageSizeIsSound(const QString &aDescription)
{
    const QStringList lines = aDescription.split(QLatin1Char('\n'));
    bool okW = false, okH = false;
    const int w = lines.value(3).trimmed().toInt(&okW);
    const int h = lines.value(4).trimmed().toInt(&okH);
    return okW && okH && w >= 1 && w <= TKvBook::kMaxPageSide && h >= 1 && h <= TKvBook::kMaxPageSide;
}

TBookPictures readPictureLists(const QByteArray &aData, const TSections &aSections, TBookLoadResult &aReport)
{
    TBookPictures pictures;
    if (aSections.has(secStamps))
        pictures.stamps = readStampList(aData, aSections.at(secStamps), aSections.end(secStamps), aReport);
    if (aSections.has(secSecondStamps))
        pictures.secondStamps =
            readStampList(aData, aSections.at(secSecondStamps), aSections.end(secSecondStamps), aReport);
    if (aSections.has(secStills))
        pictures.stills = readStillList(aData, aSections.at(secStills), aSections.end(secStills), aReport);
    return pictures;
}

QString readHeader(TMetaStream &s)
{
    try {
        return s.readStringLimited(kMaxHeaderBytes);
    } catch (const EStreamError &) {
        return QString();
    }
}

void readDescription(TMetaStream &s, const TSections &aSections, TMetaBook &aBook, TBookLoadResult &r)
{
    if (!aSections.has(secDescription))
        return;
    try {
        s.seek(aSections.at(secDescription));
        const QString text = s.readString();
        aBook.ApplyDescription(text);
        if (!pageSizeIsSound(text))
            r.warn(-1, aSections.at(secDescription),
                   QStringLiteral("ページの大きさが不正です（%1 × %2 としました）").arg(aBook.WinWidth).arg(aBook.WinHeight));
    } catch (const EStreamError &) {
        r.warn(-1, aSections.at(secDescription), QStringLiteral("説明が壊れています"));
    }
}

// Reports what the model's readers drop or keep only as the placeholder,
// for as long as it lives, with the page being read and the offset in the
// file (the page section is read from the whole file image).
class TDamageWatch {
public:
    TDamageWatch(TMetaBook &aBook, TBookLoadResult &aReport) : FInfo(aBook.Info()), FOld(FInfo.OnDamage)
    {
        FInfo.OnDamage = [&aBook, &aReport](qint64 aOffset, const QString &aWhat, bool aLost) {
            aReport.warn(aBook.LoadingPage(), aOffset, aWhat, aLost);
        };
    }
    ~TDamageWatch() { FInfo.OnDamage = std::move(FOld); }
    TDamageWatch(const TDamageWatch &) = delete;
    TDamageWatch &operator=(const TDamageWatch &) = delete;

private:
    TMakeInfo2 &FInfo;
    std::function<void(qint64, const QString &, bool)> FOld;
};

// The page section into aBook; false when not a page could be read of a
// book that has pages.
bool readPages(TMetaStream &s, const TSections &aSections, TMetaBook &aBook, TBookLoadResult &r)
{
    s.seek(aSections.at(secPages));
    r.pagesListed = s.remaining() >= 4 ? s.readInt32() : -1;
    if (r.pagesListed < 0 || r.pagesListed > s.remaining() / 4)
        return false;
    s.seek(aSections.at(secPages));
    const size_t before = r.warnings.size();
    bool sectionOk = false;
    try {
        TDamageWatch watch(aBook, r);
        sectionOk = aBook.LoadFromStream(s);
    } catch (const std::exception &) {
        sectionOk = false;
    }
    if (!sectionOk && r.warnings.size() == before)
        r.warn(-1, aSections.at(secPages), QStringLiteral("ページの区分に壊れた部分があります"));
    return r.pagesListed == 0 || aBook.PageCount() > 0;
}

} // namespace

TBookLoadResult TLoadSave::LoadFromFile(TMetaBook &aBook, const QString &aFile)
{
    QFile file(aFile);
    if (!file.open(QIODevice::ReadOnly)) {
        TBookLoadResult result;
        result.error = fileMessage(kCannotOpen, aFile, file.errorString());
        FServices.Messages.error(result.error);
        return result;
    }
    TSource source;
    source.totalSize = file.size();
    source.data = readBookPart(file);
    source.fileName = aFile;
    source.fromFile = true;
    return Load(aBook, source);
}

TBookLoadResult TLoadSave::LoadFromBytes(TMetaBook &aBook, const QByteArray &aBytes, const QString &aFileName)
{
    TSource source;
    source.data = aBytes;
    source.totalSize = aBytes.size();
    source.fileName = aFileName;
    return Load(aBook, source);
}

TBookLoadResult TLoadSave::Load(TMetaBook &aBook, const TSource &aSource)
{
    TBookLoadResult r;
    // Too short for a header or the start of an older layout: not a book of
    // any version, so there is nothing to ask about.
    if (aSource.data.size() < kSmallestBook)
        return Fail(r, kWillNotOpen, aSource.fileName);
    TMetaStream s(aSource.data);
    r.header = readHeader(s);
    r.version = headerVersion(r.header);
    if (VersionBelow(r.version, kCurrentLayout))
        return OlderLayout(aBook, aSource, r);

    const qint64 indexPos = s.position();
    const std::optional<TMainIndex> index = indexAt(aSource.data, indexPos);
    if (!index)
        return Fail(r, kWillNotOpen, aSource.fileName);
    const TSections sections(*index, indexPos + kIndexBytes, aSource.data.size(), aSource.totalSize, r);
    if (!sections.has(secPages))
        return Fail(r, kWillNotOpen, aSource.fileName);

    std::unique_ptr<TMetaBook> book = freshBookLike(aBook);
    readDescription(s, sections, *book, r);
    TBookPictures pictures = readPictureLists(aSource.data, sections, r);
    if (FServices.Pictures)
        FServices.Pictures->BeginLoad(pictures);
    const bool read = readPages(s, sections, *book, r);
    if (FServices.Pictures)
        FServices.Pictures->EndLoad(read);
    if (!read)
        return Fail(r, kWillNotOpen, aSource.fileName);
    book->StoredPictures = std::move(pictures);

    book->posMainIdx = std::uint32_t(indexPos);
    book->posPage = std::uint32_t(sections.at(secPages));
    book->posStamp = std::uint32_t((*index)[secStamps]);
    book->posStill = std::uint32_t((*index)[secStills]);
    book->posFile = std::uint32_t((*index)[secMedia]);
    book->FSaveOption = headerOption(r.header);
    Adopt(*book, aBook, aSource, sections.has(secMedia) ? sections.at(secMedia) : -1, r);
    return r;
}

TBookLoadResult TLoadSave::OlderLayout(const TMetaBook &aBook, const TSource &aSource, TBookLoadResult &r)
{
    const QString name = QFileInfo(aSource.fileName).fileName();
    if (!FServices.Messages.ask(olderVersionQuestion(name))) {
        r.declined = true;
        return r;
    }
    // Older layouts are read only in authoring, and only above version
    // 1.19; their page layout itself is not read here.
    if (aBook.Info().SysMode != smAuthor)
        return Fail(r, kOldNeedsAuthoring, aSource.fileName);
    const float old = r.header.contains(kMagic) ? oldHeaderVersion(r.header) : 0.0f;
    // This message names the file itself.
    if (VersionBelow(old, kOldestReadable) || VersionIs(old, kOldestReadable))
        return Fail(r, QStringLiteral("「") + name + QStringLiteral("」は") + kTooOld, QString());
    return Fail(r, kWillNotOpen, aSource.fileName);
}

TBookLoadResult TLoadSave::Fail(TBookLoadResult &r, const QString &aText, const QString &aFileName)
{
    r.ok = false;
    r.error = fileMessage(aText, aFileName);
    FServices.Messages.error(r.error);
    return r;
}

void TLoadSave::Adopt(TMetaBook &aRead, TMetaBook &aBook, const TSource &aSource, qint64 aMediaAt,
                      TBookLoadResult &r)
{
    const bool hadPages = aBook.PageCount() > 0;
    aBook.TakeContents(aRead);
    // The pages see the common page, and stored link ids become links.
    try {
        TOpenBook(aBook).Open();
    } catch (const EModelError &e) {
        FServices.Messages.error(e.text());
    }
    if (aSource.fromFile && dynamic_cast<TAuthorBook *>(&aBook)) {
        const QFileInfo info(aSource.fileName);
        aBook.FilePath = info.absolutePath();
        aBook.DocName = info.completeBaseName();
        if (FServices.SysInfo)
            FServices.SysInfo->FileName = aSource.fileName;
    }
    if (FServices.SysInfo)
        FServices.SysInfo->FileVersion = std::max(r.version, float(kCurrentLayout));

    TTempFileList *files = FServices.TempFiles;
    if (files && files->enabled() && aMediaAt >= 0) {
        // Opening a file over an open book replaces its media files.
        if (aSource.fromFile && hadPages)
            files->clearTemp();
        if (aSource.fromFile)
            files->startUnpack(aSource.fileName, aMediaAt);
        else
            files->startUnpack(aSource.data, aMediaAt);
        r.mediaUnpacking = true;
    }

    r.ok = true;
    r.docName = aBook.DocName;
    r.creator = aBook.CreaterName;
    r.pageWidth = aBook.WinWidth;
    r.pageHeight = aBook.WinHeight;
    r.pageCount = aBook.PageCount();
}

void TLoadSave::FinishMedia(TBookLoadResult &aResult)
{
    if (!aResult.mediaUnpacking || !FServices.TempFiles)
        return;
    FServices.TempFiles->waitThread();
    const TTempFileList::TUnpackReport report = FServices.TempFiles->lastReport();
    if (!report.damage.isEmpty())
        aResult.warn(-1, report.damageOffset, report.damage);
    aResult.mediaUnpacking = false;
}

TPictureBlock TLoadSave::LoadFileThumb(const QString &aFile)
{
    QFile file(aFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(std::min<qint64>(file.size(), 4 + kMaxHeaderBytes + kIndexBytes));
    try {
        TMetaStream s(head);
        const QString header = s.readStringLimited(kMaxHeaderBytes);
        if (VersionBelow(headerVersion(header), kCurrentLayout))
            return {};
        const auto index = indexAt(head, s.position());
        if (!index)
            return {};
        const qint64 at = (*index)[secThumbnail];
        const qint64 next = (*index)[secPages];
        if (at < s.position() + kIndexBytes || at >= file.size())
            return {};
        const qint64 end = next > at && next <= file.size() ? next : file.size();
        if (!file.seek(at))
            return {};
        TMetaStream block(file.read(end - at));
        return block.readPicture();
    } catch (const EStreamError &) {
        return {};
    }
}

} // namespace mirtas
