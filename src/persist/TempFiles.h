#pragma once
// The temporary media folder: the sound and movie files a book carries are
// unpacked here in the background when the book is opened, played from here,
// and written back into the book when it is saved.
//
// The folder belongs to this running program alone (a fresh folder made for
// it, "mirtas-XXXXXX", marked by the lock file "mirtas-XXXXXX.lock" beside
// it that names its owner), and only
// files this program wrote are ever deleted from it. The folders that
// programs ended without a chance to clean up (killed, crashed) are removed
// the next time a folder is made beside them. Names
// read from a book are bare file names with a media extension; anything else
// stops the unpacking at that entry.
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QIODevice;
class QLockFile;
class QTemporaryDir;

namespace mirtas {

class TMetaStream;

class TTempFileList {
public:
    struct TEntry {
        QString name;
        int useCount = 0;
    };
    // What the last unpacking met: entries written, skipped (already
    // present), and the damage that stopped it (empty when none).
    struct TUnpackReport {
        int unpacked = 0;
        int skipped = 0;
        QString damage;
        qint64 damageOffset = -1;
    };

    // Temporary files switched off.
    TTempFileList();
    // A fresh folder of our own under baseDir (made with its parents);
    // when that fails, under fallbackDir; when that fails too, off. The
    // stale folders of that place go first (removeStaleFolders).
    TTempFileList(const QString &baseDir, const QString &fallbackDir, QString programDir);
    ~TTempFileList();
    TTempFileList(const TTempFileList &) = delete;
    TTempFileList &operator=(const TTempFileList &) = delete;

    bool enabled() const { return !FTempPath.isEmpty(); }
    // The folder with a trailing '/', or "" when off.
    QString tempPath() const { return FTempPath; }

    // Adds a file by path (copied into the folder; from the program folder
    // when the path does not exist) with use count 1, or counts one more use.
    bool add(const QString &filePath);
    // Counts one more use of a name already in the folder.
    void use(const QString &name);
    // Counts one use less (never below 0). The entry and its file stay: the
    // same file may be used by another object, and saving counts again.
    void erase(const QString &name);
    void clearUseCount();
    std::vector<TEntry> entries() const;
    // The folder's copy of a name, else the program folder's, else "".
    QString filePath(const QString &name) const;

    // Starts unpacking the media section of a book file at pos, in the
    // background. Waits for a previous unpacking first.
    void startUnpack(const QString &bookFile, qint64 pos);
    // The same from a book file image in memory (the mode switch).
    void startUnpack(const QByteArray &book, qint64 pos);
    // Waits until the unpacking has finished.
    void waitThread();
    bool running() const { return FRunning.load(); }
    TUnpackReport lastReport() const;

    // Writes every entry with a positive use count: name, size, bytes.
    // Waits for the unpacking first, so that no entry is left out. A file
    // that cannot be read raises EBookSaveError naming it.
    void saveToStream(TMetaStream &out);

    // Deletes the files this program wrote and empties the list.
    void clearTemp();

    // Removes the folders "mirtas-XXXXXX" in aBase whose owner lock
    // ("mirtas-XXXXXX.lock") is stale: the program that made them is no
    // longer running. Folders without the lock and folders of running
    // programs stay.
    static void removeStaleFolders(const QString &aBase);

    // Media files have these extensions (sounds and movies).
    static const QStringList &mediaExtensions();
    // Unpacks synchronously (the worker's body; also used by tests).
    static TUnpackReport unpack(const QString &bookFile, qint64 pos, const QString &tempPath,
                                const std::atomic<bool> &stop, std::vector<QString> &written);
    static TUnpackReport unpack(QIODevice &book, qint64 pos, const QString &tempPath,
                                const std::atomic<bool> &stop, std::vector<QString> &written);

private:
    // Runs the unpacking of an opened device on the worker thread.
    void startWorker(std::function<TUnpackReport(std::vector<QString> &)> body);
    void addEntry(const QString &name);
    TEntry *find(const QString &name);
    const TEntry *find(const QString &name) const;

    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<QLockFile> FOwner; // held while the folder is ours
    QString FTempPath;
    QString FProgramDir;
    mutable std::mutex FLock;
    std::vector<TEntry> FFiles;
    std::thread FThread;
    std::atomic<bool> FRunning{false};
    std::atomic<bool> FStop{false};
    TUnpackReport FReport;
};

} // namespace mirtas
