#pragma once
// The media file: the sound (or picture) file an object keeps. The object
// keeps only the file's bare name; the playable copy lives in the temporary
// media folder (where a book's media files are unpacked and where a file the
// teacher chooses is copied) or, failing that, in the program folder.
//
// Two ways a name arrives:
//   - a name from a book, another object or the property box (SetFileName,
//     LoadOption): only its bare file name is ever used, looked up inside
//     our own two folders. A name that is no usable file name (nothing left
//     after the folders, a device name such as "CON", a wrong extension) is
//     refused (SetFileName keeps the name it had, LoadOption keeps none).
//     No name is ever opened as a path, copied or played from outside our
//     folders.
//   - a file the teacher chose (ChooseFile: the palette, a dropped file): an
//     existing file, copied into the temporary folder; again only its bare
//     name is kept.
//
// All sounds of the program play through one sound player that the program
// owns (TMediaFiles, reached from the maker context); a new sound cuts off
// the one playing.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>
#include <set>

namespace mirtas {

class IMessageService;
class IScheduler;
class ISoundDevice;
class TCommonObj;
class TMakeInfo2;
class TTempFileList;

// The program's one sound player over the sound device.
class TSoundPlayer {
public:
    explicit TSoundPlayer(std::unique_ptr<ISoundDevice> aDevice);
    ~TSoundPlayer();
    TSoundPlayer(const TSoundPlayer &) = delete;
    TSoundPlayer &operator=(const TSoundPlayer &) = delete;

    ISoundDevice &Device() const { return *FDevice; }

    // Cuts off the sound playing, then plays aPath for aBy (who asks, kept
    // only to be compared). An empty path plays nothing. A file the device
    // cannot open or play leaves it closed; nothing else happens.
    void Play(const QString &aPath, const void *aBy = nullptr);
    // Stops and forgets the file (also when the sound comes to its end).
    void CloseMedia();
    // Closes only when the sound playing was started for aBy.
    void Release(const void *aBy);

    bool Playing() const;
    // The position of the sound open, in milliseconds.
    qint64 Position() const;
    // Only while a file is open; a sound that was playing plays on from there.
    void SetPosition(qint64 aMs);

private:
    std::unique_ptr<ISoundDevice> FDevice;
    const void *FBy = nullptr;
};

// What the media files of one program share: the temporary media folder,
// the program folder, the sound player and the teacher's messages. The
// program owns one and hands it to the objects through the maker context's
// media services (IMediaFilesHost). Media files that outlive it keep their
// names and play nothing.
class TMediaFiles {
public:
    // aTemp: the temporary folder (none or switched off: files stay where
    // they are chosen); aDevice: none, and no sound plays.
    TMediaFiles(TTempFileList *aTemp, QString aProgramDir, IMessageService *aMessages,
                std::unique_ptr<ISoundDevice> aDevice);
    ~TMediaFiles();
    TMediaFiles(const TMediaFiles &) = delete;
    TMediaFiles &operator=(const TMediaFiles &) = delete;

    // The media files of the objects of aInfo's program; none when the
    // program has none (media services without them, or no services).
    static TMediaFiles *Of(const TMakeInfo2 &aInfo);

    TTempFileList *TempFiles() const { return FTemp; }
    const QString &ProgramDir() const { return FProgramDir; }
    IMessageService *Messages() const { return FMessages; }
    TSoundPlayer *Player() const { return FPlayer.get(); }

    // Messages said while a lesson runs wait until the program is idle, so
    // that a walk is never held up by a message box (none: said at once).
    void SetIdle(IScheduler *aIdle) { FIdle = aIdle; }

    // Says that the sound file aName is missing: once per name (any case)
    // until NewLesson.
    void ReportMissing(const QString &aName);
    // A new lesson begins: missing files are said again.
    void NewLesson() { FSaid.clear(); }

    // What media files hold so that they notice when this goes.
    std::weak_ptr<TMediaFiles *> Anchor() const { return FAnchor; }

private:
    void Say(const QString &aText);

    TTempFileList *FTemp;
    QString FProgramDir;
    IMessageService *FMessages;
    IScheduler *FIdle = nullptr;
    std::unique_ptr<TSoundPlayer> FPlayer;
    std::set<QString> FSaid; // lower case
    std::shared_ptr<TMediaFiles *> FAnchor;
};

// Media services that carry the program's media files answer them here.
class IMediaFilesHost {
public:
    virtual ~IMediaFilesHost() = default;
    virtual TMediaFiles *MediaFiles() const = 0;
};

// The media interface of the objects that keep a file. Held through
// std::shared_ptr; the media file goes with its last holder.
class ILmMediaPlay {
public:
    virtual ~ILmMediaPlay() = default;

    // The bare file name kept ("" when none).
    virtual QString FileName() const = 0;
    // A name from a book, another object or the property box (see above).
    virtual void SetFileName(const QString &aName) = 0;
    // A file the teacher chose; false (nothing changed) when it is no
    // existing file of an accepted kind.
    virtual bool ChooseFile(const QString &aPath) = 0;
    // The full path of the playable copy, or "".
    virtual QString FilePath() const = 0;
    // The program's sound player, or none.
    virtual TSoundPlayer *Player() const = 0;
    virtual qint64 Position() const = 0;
    virtual void SetPosition(qint64 aMs) = 0;
    // Why aFile may not become aObj's file, or "" when it may.
    virtual QString CheckFileName(const TCommonObj &aObj, const QString &aFile) const = 0;
    // The same, the message shown (false) when it may not.
    virtual bool IsValidFileName(const TCommonObj &aObj, const QString &aFile) = 0;
    // SetFileName, then an action object's effect text takes the name.
    virtual void InitFileName(TCommonObj &aObj, const QString &aFile, bool aDefault) = 0;
    // Sets the name kept without copying anything (a bare name only).
    virtual void LoadOption(const QString &aFile) = 0;
    virtual void SaveOption(QString &aFile) const = 0;
    // Waits until the book's media files are unpacked.
    virtual void WaitTempFile() = 0;
    // Plays the file and returns at once; a missing file is said once.
    virtual void Play() = 0;
    // Closes the program's sound player, whatever it plays.
    virtual void CloseMedia() = 0;
};

class TLmMediaFile : public ILmMediaPlay {
public:
    // Extensions with the dot, upper case.
    static const QStringList &SoundExtensions();
    static const QStringList &PictureExtensions();

    // aFiles: none keeps names only. aPlayer: plays through the program's
    // sound player (sound objects); without it Play does nothing.
    TLmMediaFile(TMediaFiles *aFiles, bool aPlayer);
    ~TLmMediaFile() override;
    TLmMediaFile(const TLmMediaFile &) = delete;
    TLmMediaFile &operator=(const TLmMediaFile &) = delete;

    QString FileName() const override { return FFileName; }
    // Nothing happens for the name kept (compared without regard to case).
    // Otherwise the bare name is kept and, when the temporary folder lacks
    // it, the program folder's copy is listed and copied there.
    void SetFileName(const QString &aName) override;
    // As SetFileName, the file copied into the temporary folder from where
    // it was chosen (played from there while the folder has no copy).
    bool ChooseFile(const QString &aPath) override;
    // The temporary folder's copy, else the program folder's, else the file
    // where the teacher chose it, else "".
    QString FilePath() const override;
    TSoundPlayer *Player() const override;
    qint64 Position() const override;
    void SetPosition(qint64 aMs) override;
    // Why aFile may not become aObj's file ("" when it may): a file neither
    // folder holds is missing; then the extension must be a sound's for an
    // object that plays sounds (awSound), a picture's for a picture class.
    QString CheckFileName(const TCommonObj &aObj, const QString &aFile) const override;
    bool IsValidFileName(const TCommonObj &aObj, const QString &aFile) override;
    void InitFileName(TCommonObj &aObj, const QString &aFile, bool aDefault) override;
    void LoadOption(const QString &aFile) override;
    void SaveOption(QString &aFile) const override { aFile = FFileName; }
    void WaitTempFile() override;
    void Play() override;
    void CloseMedia() override;
    virtual void LoadFromClipBoard(TCommonObj &) {}

    // The bare name a stored name stands for, or "" when it is refused.
    QString UsableName(const QString &aName) const;

protected:
    // The extensions a name of this file may have.
    virtual const QStringList &Extensions() const;

private:
    TMediaFiles *Files() const;
    // Keeps aBare and lists the file in the temporary folder, copied from
    // aSource when it does not hold one of that name.
    void Keep(const QString &aBare, const QString &aSource);

    std::weak_ptr<TMediaFiles *> FFiles;
    bool FPlayer;
    QString FFileName;
    QString FChosenPath; // where the teacher's file was chosen; never stored
};

// The media file sound objects make: sound names only.
class TLmSoundFile : public TLmMediaFile {
public:
    using TLmMediaFile::TLmMediaFile;

protected:
    const QStringList &Extensions() const override { return SoundExtensions(); }
};

// Windows device names ("CON", "nul.wav", "COM1") are no file names.
bool isDeviceName(const QString &aBareName);

} // namespace mirtas
