/*
 * Builds the sound button, a stamp button whose constructor makes a hidden TSoundAction holding a
 * TLmSoundFile and hands it to CreateStamp. The button's file-name command and its property page
 * both reach that action's shared media file, which TSoundExe plays in a lesson. The record stores
 * the file name after the stamp button's options. LoadOption only parks the name in FFileName, and
 * LoadFromStream applies it once the base read has finished.
 */
#include "media/SoundButton.h"

#include "model/DisplayNames.h"
#include "model/MakeInfo.h"
#include "model/PaletteCategories.h"
#include "model/PropertyPages.h"
#include "stream/MetaStream.h"

#include <QFileInfo>

namespace mirtas {

namespace {

const QString kSoundButtonName = QStringLiteral("ボタンサウンド");

// Precondition: aObj is a TSoundButton. The result is handed to SoundFilePage, so the page reads
// and writes the hidden action's media file rather than anything on the button itself.
ILmMediaPlay &mediaOf(const TCommonObj &aObj) { return *static_cast<const TSoundButton &>(aObj).MediaFile(); }

} // namespace

// ---- the hidden action ----

TSoundAction::TSoundAction(TMakeInfo2 &aInfo)
    : TCompoAction(aInfo), FMediaFile(std::make_shared<TLmSoundFile>(TMediaFiles::Of(aInfo), true))
{
    // TSoundLink refuses every link, so the hidden action never passes the walk on.
    SetLink(std::make_unique<TSoundLink>(*this));
}

const TObjInfo &TSoundAction::ClassInfo()
{
    // Never registered: only a sound button makes one.
    static const TObjInfo info = ClassInfoOf(-1, categories::Action.toString(), kSoundButtonName,
                                             setOf(otAction), setOf(awSound), nullptr);
    return info;
}

void TSoundAction::CreateMode(TSysMode aMode)
{
    // No maker is set in any mode, unlike TSoundPlay; outside smExec the action gets nothing.
    if (aMode == smExec)
        SetEx(std::make_unique<TSoundExe>(*this, FMediaFile));
}

bool TSoundAction::Data(const QString &aCommand, const QVariant &aArg)
{
    // Only the file-name command is handled; any other command returns false and changes nothing.
    if (aCommand != valuenames::FileName)
        return false;
    const QString name = aArg.toString();
    const QFileInfo given(name);
    // ChooseFile runs only for an absolute path to an existing file while no stored record is
    // being read. A bare name such as "bell.wav", or a path that does not exist, goes to
    // SetFileName instead.
    if (!Info().TellingStoredName && given.isAbsolute() && given.isFile())
        FMediaFile->ChooseFile(name);
    else
        FMediaFile->SetFileName(name);
    return true;
}

void TSoundAction::Close()
{
    // The base close runs first, and the media file is closed after it.
    TCompoAction::Close();
    FMediaFile->CloseMedia();
}

// ---- the button ----

TObjParam TSoundButton::DefaultParam()
{
    // Starts from the stamp button's defaults (layer, priority, handles, black line) and overrides
    // only where a sound button differs, e.g. adding awSound to the act type and emptying the
    // text.
    TObjParam p = TStampCompo::DefaultParam();
    p.ObjName = kSoundButtonName;
    p.Rocking = false;
    p.ActType = setOf(atShow, atAction, awSound);
    p.Width = 1;
    p.FaceColor = clNone;
    p.Transparency = 0;
    p.Coating = false;
    p.Text.clear();
    return p;
}

TSoundButton::TSoundButton(TMakeInfo2 &aInfo) : TStampCompo(aInfo, DefaultParam())
{
    // The action is made first so that CreateStamp can take ownership of it and link the new
    // picture to it. The picture comes from the class's FilePath.
    auto action = MakeObj<TSoundAction>(aInfo);
    action->Param.ObjName = names::Sound.toString();
    action->Name = QStringLiteral("音声ボタン");
    CreateStamp(ClassInfo().FilePath, std::move(action));
}

const TObjInfo &TSoundButton::ClassInfo()
{
    // Built once, on the first call, by the lambda and then shared by every later call.
    static const TObjInfo info = [] {
        TObjInfo i = ClassInfoOf(1370, categories::Action.toString(), kSoundButtonName, setOf(otStamp, otFile),
                                 setOf(atShow, atAction, awSound), &MakeAs<TSoundButton>);
        i.Caption = QStringLiteral("ﾎﾞﾀﾝｻｳﾝﾄﾞ");
        i.Hint = QStringLiteral("音をだすボタン");
        i.FilePath = QStringLiteral("sound_btn.EMF");
        return i;
    }();
    return info;
}

bool TSoundButton::Data(const QString &aCommand, const QVariant &aArg)
{
    if (aCommand != valuenames::FileName)
        return false;
    // The action's result is ignored; the button reports the command as handled either way.
    SoundAction().Data(aCommand, aArg);
    return true;
}

bool TSoundButton::Value(const QString &aCommand, QVariant &aArg) const
{
    // Each of the three names answers with the hidden media file's current name; every other
    // command falls back to the stamp button.
    if (aCommand == valuenames::OwnValue || aCommand == names::Sound || aCommand == valuenames::FileName) {
        aArg = FileName();
        return true;
    }
    return TStampCompo::Value(aCommand, aArg);
}

void TSoundButton::Close()
{
    // Children close before the hidden action, so the media file is closed last.
    TStampCompo::Close();
    SoundAction().Close();
}

void TSoundButton::LoadOption(TMetaStream &aStream)
{
    TStampCompo::LoadOption(aStream);
    // The name is only stored here; LoadFromStream applies it once the whole record has been read.
    FFileName = aStream.readString();
}

void TSoundButton::SaveOption(TMetaStream &aStream) const
{
    TStampCompo::SaveOption(aStream);
    // Writes the media file's current name, not FFileName, which is empty outside a read.
    aStream.writeString(FileName());
}

bool TSoundButton::LoadFromStream(TMetaStream &aStream)
{
    // Cleared first so that a record that never fills FFileName leaves the media file's name
    // untouched.
    FFileName.clear();
    const bool ok = TStampCompo::LoadFromStream(aStream);
    // An empty name read from the record is skipped, keeping whatever name the action already had.
    if (!FFileName.isEmpty())
        SetFileName(FFileName);
    // Cleared again so that FFileName holds a value only while a read is in progress.
    FFileName.clear();
    // Whatever the record held, awSound is added; a record with only atShow and atAction comes out
    // with all three.
    Param.ActType = include(Param.ActType, awSound);
    return ok;
}

void TSoundButton::AddCustomPanels(std::vector<TPropPage> &aPages) const
{
    // No taken-callback is passed, because the button has no text that follows the file name.
    aPages.push_back(SoundFilePage(mediaOf));
}

} // namespace mirtas
