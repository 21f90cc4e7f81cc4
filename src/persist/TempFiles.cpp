/*
 * Keeps a private temporary folder for a book's media files, with a list of file names and use
 * counts. The constructor first removes folders left by programs that have ended, found through
 * their lock files. It then creates a folder in the base or fallback location and holds its lock.
 * Files arrive through add, which copies them, or through unpack, which reads a book's media
 * section on a worker thread. use and erase adjust the counts, saveToStream writes the used files,
 * and clearTemp deletes them. FLock guards the list and the last report. Methods that depend on
 * the worker's results join it first.
 */
#include "persist/TempFiles.h"

#include "persist/FileMessages.h"

#include "platform/Cp932.h"
#include "platform/NamePolicy.h"
#include "stream/MetaStream.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <limits>

namespace mirtas {
namespace {

constexpr qint64 MaxNameBytes = 100000; // the limited string reader's cap
// Media bytes are copied 1 MiB at a time, so a large file is never held whole in memory.
constexpr qint64 CopyChunk = 1 << 20;

const QString kFolderPattern = QStringLiteral("mirtas-XXXXXX");
// Marks a folder with its owner, the running program that holds it: a lock
// file of the folder's name beside it (the folder holds media files only).
const QString kOwnerSuffix = QStringLiteral(".lock");

std::unique_ptr<QTemporaryDir> makeDir(const QString &base)
{
    // An empty base, or one that cannot be created, gives no folder so that the caller can try the
    // fallback.
    if (base.isEmpty() || !QDir().mkpath(base))
        return nullptr;
    auto dir = std::make_unique<QTemporaryDir>(QDir(base).filePath(kFolderPattern));
    if (!dir->isValid())
        return nullptr;
    return dir;
}

// A lock that only the owner's end makes stale (never its age).
std::unique_ptr<QLockFile> ownerLock(const QString &aFolder)
{
    auto lock = std::make_unique<QLockFile>(aFolder + kOwnerSuffix);
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

void TTempFileList::removeStaleFolders(const QString &aBase)
{
    if (aBase.isEmpty())
        return;
    // The prefix is the pattern up to its first 'X'. The matching lock files are prefix*.lock.
    const QString prefix = kFolderPattern.left(kFolderPattern.indexOf(QLatin1Char('X')));
    const QDir base(aBase);
    const QStringList marks = base.entryList({prefix + QLatin1Char('*') + kOwnerSuffix}, QDir::Files);
    for (const QString &mark : marks) {
        const QString folder = base.filePath(mark.chopped(kOwnerSuffix.size()));
        // A name that is not the pattern's length cannot have come from the pattern, so it is left
        // alone.
        if (QFileInfo(folder).fileName().size() != kFolderPattern.size())
            continue;
        // Taken over only when the owner has gone; the lock goes with the folder.
        const std::unique_ptr<QLockFile> lock = ownerLock(folder);
        if (!lock->tryLock(0))
            continue;
        // Only a real directory is removed; a symbolic link under that name is not followed.
        if (const QFileInfo info(folder); info.isDir() && !info.isSymLink())
            QDir(folder).removeRecursively();
        lock->unlock();
    }
}

namespace {

bool readInt32(QIODevice &f, qint32 &v)
{
    char b[4];
    if (f.read(b, 4) != 4)
        return false;
    // Integers in the media section are little-endian.
    v = qFromLittleEndian<qint32>(b);
    return true;
}

} // namespace

const QStringList &TTempFileList::mediaExtensions()
{
    static const QStringList exts{QStringLiteral("wav"), QStringLiteral("mp3"), QStringLiteral("wma"),
                                  QStringLiteral("snd"), QStringLiteral("avi"), QStringLiteral("mpg"),
                                  QStringLiteral("wmv")};
    return exts;
}

TTempFileList::TTempFileList() = default;

TTempFileList::TTempFileList(const QString &baseDir, const QString &fallbackDir, QString programDir)
    : FProgramDir(std::move(programDir))
{
    // Stale folders are cleared in each location before a new folder is made there.
    removeStaleFolders(baseDir);
    FDir = makeDir(baseDir);
    if (!FDir) {
        removeStaleFolders(fallbackDir);
        FDir = makeDir(fallbackDir);
    }
    if (FDir) {
        // QTemporaryDir deletes the folder and its contents when it is destroyed.
        FDir->setAutoRemove(true);
        FTempPath = FDir->path() + QLatin1Char('/');
        FOwner = ownerLock(FDir->path());
        // The held lock marks the folder as live, so removeStaleFolders in another running program
        // skips it.
        FOwner->tryLock(0);
    }
}

TTempFileList::~TTempFileList()
{
    // Makes a running unpack stop before its next entry, so the join does not wait for the whole
    // list.
    FStop = true;
    if (FThread.joinable())
        FThread.join();
    // The folder goes while it is still marked as ours.
    FDir.reset();
    FOwner.reset();
}

TTempFileList::TEntry *TTempFileList::find(const QString &name)
{
    // Names match without regard to case, and the first match wins.
    for (auto &e : FFiles)
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

const TTempFileList::TEntry *TTempFileList::find(const QString &name) const
{
    return const_cast<TTempFileList *>(this)->find(name);
}

void TTempFileList::addEntry(const QString &name)
{
    // Adding a known name raises its count instead of listing it twice. Callers hold FLock.
    if (TEntry *e = find(name))
        ++e->useCount;
    else
        FFiles.push_back({name, 1});
}

bool TTempFileList::add(const QString &filePath)
{
    if (!enabled())
        return false;
    // Only the file-name part of the path is used. A name that bareFileName rejects, or one
    // without a media extension, is refused.
    const auto name = bareFileName(QFileInfo(filePath).fileName());
    if (!name || !hasAllowedExtension(*name, mediaExtensions()))
        return false;
    // Joining the worker first puts any unpacked names into the list before the duplicate check.
    waitThread();
    std::lock_guard lock(FLock);
    if (find(*name)) {
        addEntry(*name);
        return true;
    }
    QString source = filePath;
    // A path that is not a regular file is looked up by name, ignoring case, in the program
    // folder.
    if (!QFileInfo(source).isFile())
        source = findCaseInsensitive(QDir(FProgramDir), *name);
    // QFile::copy does not overwrite, so a file of that name already in the folder makes the copy
    // fail.
    if (source.isEmpty() || !QFile::copy(source, FTempPath + *name))
        return false;
    addEntry(*name);
    return true;
}

void TTempFileList::use(const QString &name)
{
    std::lock_guard lock(FLock);
    if (TEntry *e = find(name))
        ++e->useCount;
}

void TTempFileList::erase(const QString &name)
{
    std::lock_guard lock(FLock);
    // Counts stop at zero, and the entry stays in the list.
    if (TEntry *e = find(name); e && e->useCount > 0)
        --e->useCount;
}

void TTempFileList::clearUseCount()
{
    std::lock_guard lock(FLock);
    // Entries stay listed with count 0, so saveToStream skips them until they are used again.
    for (auto &e : FFiles)
        e.useCount = 0;
}

std::vector<TTempFileList::TEntry> TTempFileList::entries() const
{
    std::lock_guard lock(FLock);
    return FFiles;
}

// Looks in the temporary folder first, then in the program folder. A name that bareFileName
// rejects gives "".
QString TTempFileList::filePath(const QString &name) const
{
    const auto bare = bareFileName(name);
    if (!bare)
        return {};
    if (enabled())
        if (QString p = findCaseInsensitive(QDir(FTempPath), *bare); !p.isEmpty())
            return p;
    if (!FProgramDir.isEmpty())
        return findCaseInsensitive(QDir(FProgramDir), *bare);
    return {};
}

TTempFileList::TUnpackReport TTempFileList::unpack(const QString &bookFile, qint64 pos, const QString &tempPath,
                                                   const std::atomic<bool> &stop, std::vector<QString> &written)
{
    QFile f(bookFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return unpack(f, pos, tempPath, stop, written);
}

TTempFileList::TUnpackReport TTempFileList::unpack(QIODevice &f, qint64 pos, const QString &tempPath,
                                                   const std::atomic<bool> &stop, std::vector<QString> &written)
{
    TUnpackReport report;
    // An empty folder path, an unreadable device or an out-of-range position gives an empty
    // report.
    if (tempPath.isEmpty() || !f.isReadable() || pos < 0 || pos > f.size() || !f.seek(pos))
        return report;
    const QDir dir(tempPath);
    // Records the first damage with its offset and returns the report with the counts reached so
    // far.
    auto damage = [&](const char16_t *what, qint64 at) {
        report.damage = QString::fromUtf16(what);
        report.damageOffset = at;
        return report;
    };
    // The stop flag is checked before each entry, not during a copy.
    while (!stop.load() && !f.atEnd()) {
        const qint64 at = f.pos();
        qint32 n = 0;
        if (!readInt32(f, n))
            return damage(u"メディアの名前が途中で切れています", at);
        if (n <= 0)
            break; // an empty name ends the list
        // The name length must be within the string cap and within the bytes left in the device.
        if (n > MaxNameBytes || n > f.size() - f.pos())
            return damage(u"メディアの名前の長さが不正です", at);
        QByteArray raw = f.read(n);
        // A trailing NUL is dropped before decoding the name from code page 932.
        if (!raw.isEmpty() && raw.back() == '\0')
            raw.chop(1);
        const QString stored = cp932::decode(raw);
        const auto name = bareFileName(stored);
        // The stored name must come back unchanged from bareFileName and carry a media extension.
        if (!name || *name != stored || !hasAllowedExtension(*name, mediaExtensions()))
            return damage(u"メディアの名前が不正です", at);
        qint32 size = 0;
        if (!readInt32(f, size) || size < 0 || size > f.size() - f.pos())
            return damage(u"メディアの大きさがファイルの終わりを越えています", at);
        if (!findCaseInsensitive(dir, *name).isEmpty()) {
            f.seek(f.pos() + size); // the folder already holds it: keep that one
            // A skipped file is still reported in written, so it gets a list entry and a use
            // count.
            written.push_back(*name);
            ++report.skipped;
            continue;
        }
        QFile out(dir.filePath(*name));
        // NewOnly makes the open fail when the file already exists, so nothing is overwritten.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return damage(u"メディアを書き出せません", at);
        for (qint64 left = size; left > 0;) {
            const QByteArray chunk = f.read(std::min(left, CopyChunk));
            // A short read or a short write removes the partial file before reporting damage.
            if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
                out.remove();
                return damage(u"メディアを書き出せません", at);
            }
            left -= chunk.size();
        }
        out.close();
        written.push_back(*name);
        ++report.unpacked;
    }
    return report;
}

void TTempFileList::startWorker(std::function<TUnpackReport(std::vector<QString> &)> body)
{
    // Assigning to a std::thread that is still joinable would terminate the program, so the
    // previous worker is joined first.
    waitThread();
    FStop = false;
    FRunning = true;
    // The body runs without the lock. Only the merge of names and report happens under FLock.
    FThread = std::thread([this, body = std::move(body)] {
        std::vector<QString> written;
        TUnpackReport report = body(written);
        {
            std::lock_guard lock(FLock);
            for (const QString &name : written)
                addEntry(name);
            FReport = report;
        }
        // Cleared only after the merge, so a false FRunning means the results are already in the
        // list.
        FRunning = false;
    });
}

void TTempFileList::startUnpack(const QString &bookFile, qint64 pos)
{
    if (!enabled())
        return;
    startWorker([this, bookFile, pos](std::vector<QString> &written) {
        return unpack(bookFile, pos, FTempPath, FStop, written);
    });
}

void TTempFileList::startUnpack(const QByteArray &book, qint64 pos)
{
    if (!enabled())
        return;
    // The worker reads its own reference to the bytes; they are never changed.
    startWorker([this, book, pos](std::vector<QString> &written) {
        // The buffer exists only on the worker, and reads the QByteArray the lambda captured.
        QBuffer buffer;
        buffer.setData(book);
        buffer.open(QIODevice::ReadOnly);
        return unpack(buffer, pos, FTempPath, FStop, written);
    });
}

void TTempFileList::waitThread()
{
    if (FThread.joinable())
        FThread.join();
}

TTempFileList::TUnpackReport TTempFileList::lastReport() const
{
    std::lock_guard lock(FLock);
    return FReport;
}

void TTempFileList::saveToStream(TMetaStream &out)
{
    // Joining first means the files being unpacked are counted before the list is read.
    waitThread();
    std::lock_guard lock(FLock);
    for (const TEntry &e : FFiles) {
        if (e.useCount <= 0)
            continue;
        // A file the book uses that cannot be read fails the save: the book
        // would be written without it.
        const QString at = findCaseInsensitive(QDir(FTempPath), e.name);
        // When the lookup finds nothing, the plain path is opened so that the error text names
        // that path.
        QFile f(at.isEmpty() ? FTempPath + e.name : at);
        auto fail = [&](const QString &aReason) {
            throw EBookSaveError(QStringLiteral("メディアファイル「%1」を読めません（%2）").arg(e.name, aReason));
        };
        if (!f.open(QIODevice::ReadOnly))
            fail(f.errorString());
        // The size goes into an int32 field, so anything larger fails the save.
        if (f.size() > std::numeric_limits<qint32>::max())
            fail(QStringLiteral("2GB を超えています"));
        const QByteArray bytes = f.readAll();
        // A short read fails the save rather than writing a truncated file.
        if (bytes.size() != f.size())
            fail(f.errorString());
        // Each used file is written as its name, an int32 size and its bytes. Files with count 0
        // are left out.
        out.writeString(e.name);
        out.writeInt32(qint32(bytes.size()));
        out.writeRaw(bytes);
    }
}

void TTempFileList::clearTemp()
{
    waitThread();
    std::lock_guard lock(FLock);
    if (enabled()) {
        // The folder is ours alone; still, delete only what the list names.
        for (const TEntry &e : FFiles)
            if (QString p = findCaseInsensitive(QDir(FTempPath), e.name); !p.isEmpty())
                QFile::remove(p);
    }
    // The list is emptied even when the folder is disabled and no files were deleted.
    FFiles.clear();
}

} // namespace mirtas
