/*
 * Keeps each object's media file as a bare file name. It resolves that name to a copy in the
 * temporary media folder or the program folder, and plays sounds through the one player that
 * TMediaFiles owns. Media files reach TMediaFiles only through the weak anchor it hands out. A
 * file that outlives it therefore finds no folders, player or messages, and does nothing. Names
 * pass through UsableName before they are kept. Keep lists a source copy with the temporary file
 * list when the temporary folder lacks that name. TSoundPlayer remembers in FBy who started the
 * sound, so only that owner's Release stops it.
 */
#include "media/MediaFile.h"

#include "actions/ActionObj.h"
#include "model/CommonObj.h"
#include "model/MakeInfo.h"
#include "model/ObjInfo.h"
#include "persist/TempFiles.h"
#include "platform/MessageService.h"
#include "platform/NamePolicy.h"
#include "platform/Scheduler.h"
#include "platform/SoundDevice.h"

#include <QDir>
#include <QFileInfo>

namespace mirtas {

namespace {

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The file of that bare name in aDir, or "".
QString inFolder(const QString &aDir, const QString &aBare)
{
    // An empty folder finds nothing, instead of searching the current directory as QDir("") would.
    return aDir.isEmpty() ? QString() : findCaseInsensitive(QDir(aDir), aBare);
}

QString tempFolder(const TMediaFiles *aFiles)
{
    const TTempFileList *temp = aFiles ? aFiles->TempFiles() : nullptr;
    // A temporary file list that exists but is switched off counts as no temporary folder.
    return temp && temp->enabled() ? temp->tempPath() : QString();
}

// The extension of a name with its dot, upper case ("" when it has none).
QString upperExtension(const QString &aName)
{
    const qsizetype dot = aName.lastIndexOf(u'.');
    // "clip.tar.wav" gives ".WAV", "README" gives "", and a name ending in a dot gives ".".
    return dot < 0 ? QString() : aName.mid(dot).toUpper();
}

} // namespace

bool isDeviceName(const QString &aBareName)
{
    // The part before the first dot, trailing spaces dropped, decides.
    QString stem = aBareName.section(u'.', 0, 0);
    // Trailing spaces are dropped before comparing, so "CON .txt" counts as "CON" and "nul.wav" as
    // "NUL".
    while (stem.endsWith(u' '))
        stem.chop(1);
    stem = stem.toUpper();
    static const QStringList devices{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                     QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$"),
                                     QStringLiteral("CLOCK$")};
    if (devices.contains(stem))
        return true;
    // Exactly one digit from 1 to 9 after COM or LPT: "COM1" is a device, "COM0" and "COM10" are
    // not.
    return stem.size() == 4 && (stem.startsWith(u"COM") || stem.startsWith(u"LPT")) && stem[3] >= u'1'
        && stem[3] <= u'9';
}

// ---- the sound player ----

TSoundPlayer::TSoundPlayer(std::unique_ptr<ISoundDevice> aDevice) : FDevice(std::move(aDevice))
{
    // The end of a sound closes the device, ready for the next one.
    FDevice->onFinished = [this] { CloseMedia(); };
}

TSoundPlayer::~TSoundPlayer()
{
    // The callback is cleared before the close, so closing here cannot call back into CloseMedia
    // on a player being destroyed.
    FDevice->onFinished = nullptr;
    FDevice->close();
}

void TSoundPlayer::Play(const QString &aPath, const void *aBy)
{
    // The owner is forgotten first, so an empty path, a failed open or a thrown exception leaves
    // no owner whose Release would close a later sound.
    FBy = nullptr;
    try {
        if (FDevice->isPlaying())
            FDevice->stop();
        FDevice->close();
        if (aPath.isEmpty())
            return;
        if (FDevice->open(aPath) && FDevice->play()) {
            FBy = aBy;
            return;
        }
        // A file that opened but would not play is closed again, so the device is left closed.
        FDevice->close();
    } catch (...) {
        // A sound that cannot be played is left silent; the lesson goes on.
    }
}

void TSoundPlayer::CloseMedia()
{
    FBy = nullptr;
    FDevice->close();
}

void TSoundPlayer::Release(const void *aBy)
{
    // A null owner never matches, so a sound started without one is released by no one's Release.
    if (aBy && FBy == aBy)
        CloseMedia();
}

bool TSoundPlayer::Playing() const { return FDevice->isPlaying(); }

qint64 TSoundPlayer::Position() const { return FDevice->position(); }

void TSoundPlayer::SetPosition(qint64 aMs)
{
    if (!FDevice->isOpen())
        return;
    // The sound is played again only when it was playing before the move, so a stopped sound stays
    // stopped.
    const bool playing = FDevice->isPlaying();
    FDevice->setPosition(aMs);
    if (playing)
        FDevice->play();
}

// ---- what the media files share ----

TMediaFiles::TMediaFiles(TTempFileList *aTemp, QString aProgramDir, IMessageService *aMessages,
                         std::unique_ptr<ISoundDevice> aDevice)
    : FTemp(aTemp), FProgramDir(std::move(aProgramDir)), FMessages(aMessages),
      FPlayer(aDevice ? std::make_unique<TSoundPlayer>(std::move(aDevice)) : nullptr),
      FAnchor(std::make_shared<TMediaFiles *>(this))
{
}

// Destroying FAnchor expires every weak anchor handed out; that is how media files notice this has
// gone.
TMediaFiles::~TMediaFiles() = default;

TMediaFiles *TMediaFiles::Of(const TMakeInfo2 &aInfo)
{
    // Media services that do not implement IMediaFilesHost, or none at all, give no media files.
    const auto *host = dynamic_cast<const IMediaFilesHost *>(aInfo.Media);
    return host ? host->MediaFiles() : nullptr;
}

void TMediaFiles::ReportMissing(const QString &aName)
{
    // Names are kept in lower case, so "A.WAV" and "a.wav" are reported once between lessons.
    if (!FSaid.insert(aName.toLower()).second)
        return;
    Say(QStringLiteral("音声ファイルがありません。（") + aName + QStringLiteral("）"));
}

void TMediaFiles::Say(const QString &aText)
{
    if (!FMessages)
        return;
    // Without an idle scheduler the warning is shown at once.
    if (!FIdle) {
        FMessages->show(TMsgKind::Warning, aText);
        return;
    }
    // The posted task holds only the weak anchor, so it shows nothing if this has been destroyed
    // by the time the program is idle.
    FIdle->postIdle([anchor = Anchor(), aText] {
        if (const auto self = anchor.lock(); self && (*self)->FMessages)
            (*self)->FMessages->show(TMsgKind::Warning, aText);
    });
}

// ---- the media file ----

const QStringList &TLmMediaFile::SoundExtensions()
{
    static const QStringList exts{QStringLiteral(".WAV"), QStringLiteral(".MP3"), QStringLiteral(".WMA"),
                                  QStringLiteral(".SND")};
    return exts;
}

const QStringList &TLmMediaFile::PictureExtensions()
{
    static const QStringList exts{QStringLiteral(".BMP"), QStringLiteral(".ICN"), QStringLiteral(".JPG"),
                                  QStringLiteral(".PNG"), QStringLiteral(".JPEG"), QStringLiteral(".EMF"),
                                  QStringLiteral(".SVG")};
    return exts;
}

const QStringList &TLmMediaFile::Extensions() const
{
    // Built once from both lists; a sound-only file overrides Extensions instead.
    static const QStringList exts = SoundExtensions() + PictureExtensions();
    return exts;
}

TLmMediaFile::TLmMediaFile(TMediaFiles *aFiles, bool aPlayer) : FPlayer(aPlayer)
{
    // With no media files the anchor stays empty, and Files() returns null for the whole life of
    // this file.
    if (aFiles)
        FFiles = aFiles->Anchor();
}

// The name is used once less; a sound this file started stops with it.
TLmMediaFile::~TLmMediaFile()
{
    TMediaFiles *files = Files();
    if (!files)
        return;
    // The name is taken off the temporary file list, and Release(this) stops only a sound this
    // file started.
    if (TTempFileList *temp = files->TempFiles(); temp && !FFileName.isEmpty())
        temp->erase(FFileName);
    if (TSoundPlayer *player = Player())
        player->Release(this);
}

TMediaFiles *TLmMediaFile::Files() const
{
    const auto anchor = FFiles.lock();
    return anchor ? *anchor : nullptr;
}

QString TLmMediaFile::UsableName(const QString &aName) const
{
    const std::optional<QString> bare = bareFileName(aName);
    // Refused when bareFileName gives nothing, when the name is a device name, or when its
    // upper-cased extension is not one this file accepts; "clip.Wav" passes as ".WAV".
    if (!bare || isDeviceName(*bare) || !Extensions().contains(upperExtension(*bare)))
        return {};
    return *bare;
}

void TLmMediaFile::Keep(const QString &aBare, const QString &aSource)
{
    // The name is kept even when no copy can be listed.
    FFileName = aBare;
    TMediaFiles *files = Files();
    const QString temp = tempFolder(files);
    // Listed only with a working temporary folder, a known source, and no copy of that name
    // already there. A non-empty temp implies files is not null.
    if (!temp.isEmpty() && !aSource.isEmpty() && inFolder(temp, aBare).isEmpty())
        files->TempFiles()->add(aSource);
}

void TLmMediaFile::SetFileName(const QString &aName)
{
    const QString bare = UsableName(aName);
    // The kept name, in any case, changes nothing; a refused name also keeps the old one.
    if (bare.isEmpty() || sameName(bare, FFileName))
        return;
    const TMediaFiles *files = Files();
    // The source is the program folder's copy; without one nothing is listed. The teacher's chosen
    // path is dropped, because the name no longer comes from that file.
    Keep(bare, files ? inFolder(files->ProgramDir(), bare) : QString());
    FChosenPath.clear();
}

bool TLmMediaFile::ChooseFile(const QString &aPath)
{
    const QFileInfo chosen(aPath);
    // A relative path or anything but an existing regular file is refused.
    if (!chosen.isAbsolute() || !chosen.isFile())
        return false;
    const QString bare = UsableName(chosen.fileName());
    if (bare.isEmpty())
        return false;
    // Choosing the file already kept copies nothing and leaves the chosen path as it was.
    if (sameName(bare, FFileName))
        return true;
    Keep(bare, chosen.absoluteFilePath());
    FChosenPath = chosen.absoluteFilePath();
    return true;
}

QString TLmMediaFile::FilePath() const
{
    if (FFileName.isEmpty())
        return {};
    // The temporary folder wins over the program folder. The teacher's chosen file is used only
    // when neither holds a copy and it still exists.
    if (const TMediaFiles *files = Files()) {
        if (QString p = inFolder(tempFolder(files), FFileName); !p.isEmpty())
            return p;
        if (QString p = inFolder(files->ProgramDir(), FFileName); !p.isEmpty())
            return p;
    }
    if (!FChosenPath.isEmpty() && QFileInfo(FChosenPath).isFile())
        return FChosenPath;
    return {};
}

TSoundPlayer *TLmMediaFile::Player() const
{
    // A file made without aPlayer reaches no player, even when the program has one.
    const TMediaFiles *files = FPlayer ? Files() : nullptr;
    return files ? files->Player() : nullptr;
}

qint64 TLmMediaFile::Position() const
{
    const TSoundPlayer *player = Player();
    return player ? player->Position() : 0;
}

void TLmMediaFile::SetPosition(qint64 aMs)
{
    if (TSoundPlayer *player = Player())
        player->SetPosition(aMs);
}

QString TLmMediaFile::CheckFileName(const TCommonObj &aObj, const QString &aFile) const
{
    const std::optional<QString> bare = bareFileName(aFile);
    const TMediaFiles *files = Files();
    // Present means found in either folder; a file only at the teacher's chosen path counts as
    // missing.
    const bool present = bare && !isDeviceName(*bare) && files
        && (!inFolder(tempFolder(files), *bare).isEmpty() || !inFolder(files->ProgramDir(), *bare).isEmpty());
    if (!present)
        return QStringLiteral("ファイルがありません。（") + aFile + QStringLiteral("）");
    const QString ext = upperExtension(*bare);
    bool accepted = false;
    // The sound test comes first. An object that neither plays sounds nor is a picture class
    // accepts no extension and gets the extension message.
    if (inSet(aObj.Param.ActType, awSound))
        accepted = SoundExtensions().contains(ext);
    else if (inSet(aObj.GetObjInfo().FormType, otPicture))
        accepted = PictureExtensions().contains(ext);
    if (!accepted)
        return QStringLiteral("拡張子が正しくありません。（") + aFile + QStringLiteral("）");
    return {};
}

bool TLmMediaFile::IsValidFileName(const TCommonObj &aObj, const QString &aFile)
{
    const QString refusal = CheckFileName(aObj, aFile);
    if (refusal.isEmpty())
        return true;
    // The refusal is shown only when messages are available; false is returned either way.
    if (const TMediaFiles *files = Files(); files && files->Messages())
        files->Messages()->show(TMsgKind::Warning, refusal);
    return false;
}

void TLmMediaFile::InitFileName(TCommonObj &aObj, const QString &aFile, bool)
{
    SetFileName(aFile);
    // The effect text takes FFileName, which is still the old name when SetFileName refused aFile.
    if (auto *action = dynamic_cast<TActionObj *>(&aObj))
        action->ActParam.Text = FFileName;
}

void TLmMediaFile::LoadOption(const QString &aFile)
{
    // A refused name leaves no name at all, unlike SetFileName.
    FFileName = UsableName(aFile);
    FChosenPath.clear();
}

void TLmMediaFile::WaitTempFile()
{
    if (const TMediaFiles *files = Files(); files && files->TempFiles())
        files->TempFiles()->waitThread();
}

void TLmMediaFile::Play()
{
    TMediaFiles *files = FPlayer ? Files() : nullptr;
    TSoundPlayer *player = files ? files->Player() : nullptr;
    if (!player)
        return;
    // A book still being unpacked may yet bring the file.
    if (const TTempFileList *temp = files->TempFiles(); temp && temp->running())
        WaitTempFile();
    const QString path = FilePath();
    // An empty path still cuts off the sound playing.
    player->Play(path, this);
    // A name with no copy anywhere is reported, once per lesson.
    if (path.isEmpty() && !FFileName.isEmpty())
        files->ReportMissing(FFileName);
}

void TLmMediaFile::CloseMedia()
{
    // Closes whatever plays, whoever started it; the destructor's Release closes only this file's
    // sound.
    if (TSoundPlayer *player = Player())
        player->CloseMedia();
}

} // namespace mirtas
