/*
 * Implements the sound action TSoundPlay, its maker, the shared media executor TMediaEx and the
 * builder of the "音声" property page. The action owns a TLmSoundFile through a shared pointer, and
 * the executor made in lesson mode holds the same file so it plays what the action keeps. A
 * TSoundLink stops the action from linking anywhere, and the option and link-id overrides hold the
 * target id at 0. File names arrive through Data, through the property page, or from an old
 * record's effect text, and after each of these TextFromMedia copies the kept name into
 * Param.Text.
 */
#include "media/SoundPlay.h"

#include "model/MakeInfo.h"
#include "model/AClassList.h"
#include "model/DisplayNames.h"
#include "model/PaletteCategories.h"
#include "model/PropertyPages.h"
#include "platform/Canvas.h"
#include "platform/NamePolicy.h"
#include "platform/Rounding.h"
#include "stream/MetaStream.h"

#include <QFileInfo>
#include <QPainter>

namespace mirtas {

namespace {

// Used by Value; these are the three command names the header lists as answering the file name.
bool answersFileName(const QString &aCommand)
{
    return aCommand == valuenames::OwnValue || aCommand == names::Sound || aCommand == valuenames::FileName;
}

// Precondition: aObj is a TSoundPlay.
ILmMediaPlay &mediaOf(const TCommonObj &aObj) { return *static_cast<const TSoundPlay &>(aObj).MediaFile(); }

} // namespace

// ---- the executor ----

bool TMediaEx::Run(TCircuit &aCircuit, TCommonObj *)
{
    // Any exception thrown by Play is swallowed, and a null media pointer simply skips playing.
    try {
        if (FMedia)
            FMedia->Play();
    } catch (...) {
        // A sound that cannot play never stops the lesson.
    }
    // Emptying the circuit's objects is what ends the walk. The method returns true whether or not
    // anything played.
    aCircuit.Objs.clear();
    return true;
}

// ---- the sound action ----

TObjParam TSoundPlay::DefaultParam()
{
    TObjParam p;
    p.Layer = 10;
    p.Priority = 30;
    p.Rocking = false;
    p.ActType = setOf(awSound);
    p.Width = 1;
    // Grabs 0 means no handles, unlike the stamp's 8.
    p.Grabs = 0;
    p.LineColor = clBlack;
    p.FaceColor = clNone;
    p.Transparency = 0;
    p.Coating = false;
    p.Text = QStringLiteral("Sound");
    return p;
}

TSoundPlay::TSoundPlay(TMakeInfo2 &aInfo, const TObjParam &aParam)
    : TSingleLinkAction(aInfo, aParam),
      FMediaFile(std::make_shared<TLmSoundFile>(TMediaFiles::Of(aInfo), true))
{
    SetLink(std::make_unique<TSoundLink>(*this));
}

const TObjInfo &TSoundPlay::ClassInfo()
{
    static const TObjInfo info = [] {
        TObjInfo i = ClassInfoOf(1380, categories::Action.toString(), names::Sound.toString(),
                                 setOf(otAction, otFile), setOf(awSound), &MakeAs<TSoundPlay>);
        i.Caption = QStringLiteral("サウンド");
        i.Hint = QStringLiteral("音とのリンク");
        i.FilePath = QStringLiteral("func_sound.jpg");
        return i;
    }();
    return info;
}

void TSoundPlay::CreateMode(TSysMode aMode)
{
    // The maker is set in every mode, and the executor is added only in smExec. The executor
    // shares FMediaFile, so it plays exactly the file this action keeps.
    SetMaker(std::make_unique<TSoundPlayMake>(*this, aMode));
    if (aMode == smExec)
        SetEx(std::make_unique<TMediaEx>(*this, FMediaFile));
}

void TSoundPlay::DrawObj(TCanvas &aCanvas)
{
    const QRect box = ActionRect(BCenter());
    QPainter &painter = aCanvas.painter();
    painter.save();
    // A line colour of clNone falls back to black, so the box always has an outline.
    aCanvas.setPen(Param.LineColor == clNone ? clBlack : Param.LineColor, 1);
    DrawPorts(aCanvas, box, true, false, false);
    aCanvas.setBrush(clWhite);
    // Width and height are each reduced by one so that the outline stays inside box.
    painter.drawRect(QRect(box.left(), box.top(), box.width() - 1, box.height() - 1));
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::blue);
    // The mark's rectangle starts 5 pixels up and left of the rounded centre. For example, a
    // centre at (100, 50) puts the text at (95, 45).
    const int x = RoundReal(BCenter().rx) - 5;
    const int y = RoundReal(BCenter().ry) - 5;
    painter.drawText(QRect(x, y, kBoxWidth, kBoxHeight), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("音"));
    painter.restore();
}

void TSoundPlay::TextFromMedia()
{
    // An empty name leaves Param.Text as it was, e.g. the default "Sound".
    if (!FMediaFile->FileName().isEmpty())
        Param.Text = FMediaFile->FileName();
}

bool TSoundPlay::Data(const QString &aCommand, const QVariant &aArg)
{
    // Any command other than the file name returns false without change.
    if (aCommand != valuenames::FileName)
        return false;
    const QString name = aArg.toString();
    // A file the teacher chose is taken from where it is; what a book's
    // record names is a name, never a path.
    const QFileInfo given(name);
    // While TellingStoredName is set, even an absolute path to an existing file is kept through
    // SetFileName, as a name only.
    if (!Info().TellingStoredName && given.isAbsolute() && given.isFile())
        FMediaFile->ChooseFile(name);
    else
        FMediaFile->SetFileName(name);
    // Either branch is followed by copying the kept name into the text.
    TextFromMedia();
    return true;
}

bool TSoundPlay::Value(const QString &aCommand, QVariant &aArg) const
{
    if (answersFileName(aCommand)) {
        aArg = FMediaFile->FileName();
        return true;
    }
    // Commands that do not answer the file name go to the single-link action.
    return TSingleLinkAction::Value(aCommand, aArg);
}

void TSoundPlay::Close()
{
    // The base close runs first, then the media file is closed.
    TSingleLinkAction::Close();
    FMediaFile->CloseMedia();
}

void TSoundPlay::LoadFromMStream(TMetaStream &aStream)
{
    // Whatever the record held, the text kept is a name: the media file's,
    // else the stored text's last component.
    struct TNameOnly {
        TSoundPlay &self;
        ~TNameOnly()
        {
            if (self.FMediaFile->FileName().isEmpty())
                self.Param.Text = bareFileName(self.Param.Text).value_or(QString());
            else
                self.TextFromMedia();
        }
    } nameOnly{*this};
    TSingleLinkAction::LoadFromMStream(aStream);
}

void TSoundPlay::LoadOption(TMetaStream &aStream)
{
    TSingleLinkAction::LoadOption(aStream);
    // Whatever target id the base read produced is reset to 0.
    FTargetId = 0;
}

void TSoundPlay::SaveOption(TMetaStream &aStream) const
{
    // The base SaveOption is not called. After the effect record, a literal 0 is written where the
    // target id goes, matching the 0 that LoadOption leaves.
    aStream.writeActParam(ActParam);
    aStream.writeInt64(0);
}

void TSoundPlay::LoadOption_Old(TMetaStream &aStream)
{
    TSingleLinkAction::LoadOption_Old(aStream);
    // In old records the linked name and target are dropped, and the effect text is taken as the
    // file name; the text then follows that name.
    LinkedName.clear();
    FTargetId = 0;
    FMediaFile->SetFileName(ActParam.Text);
    TextFromMedia();
}

TPropPage SoundFilePage(ILmMediaPlay &(*aMedia)(const TCommonObj &), void (*aTaken)(TCommonObj &))
{
    TPropField file;
    file.Caption = valuenames::FileName.toString();
    file.Kind = TPropKind::FileName;
    // Extensions are lowercased before they are offered as filters.
    for (const QString &ext : TLmMediaFile::SoundExtensions())
        file.Extensions << ext.toLower();
    // The getter calls aMedia on every read, so it always shows the object's current name.
    file.Get = [aMedia](const TCommonObj &o) { return QVariant(aMedia(o).FileName()); };
    file.Set = [aMedia, aTaken](TCommonObj &o, const QVariant &v) {
        ILmMediaPlay &media = aMedia(o);
        const QString name = v.toString();
        // A non-empty message from CheckFileName is returned as the refusal and nothing is set; an
        // empty message means the name is accepted.
        if (QString refusal = media.CheckFileName(o, name); !refusal.isEmpty())
            return refusal;
        // An accepted name always goes through SetFileName, never ChooseFile.
        media.SetFileName(name);
        // aTaken is optional and runs only after a name was accepted.
        if (aTaken)
            aTaken(o);
        return QString();
    };
    return TPropPage{names::Sound.toString(), {file}};
}

void TSoundPlay::AddCustomPanels(std::vector<TPropPage> &aPages) const
{
    // The callback casts the object back to TSoundPlay so Param.Text follows the newly accepted
    // name.
    aPages.push_back(SoundFilePage(mediaOf, [](TCommonObj &o) { static_cast<TSoundPlay &>(o).TextFromMedia(); }));
}

// ---- its maker ----

void TSoundPlayMake::ReleaseProperty()
{
    // Precondition: the maker's object is a TSoundPlay. A non-empty file name replaces the text
    // before the base release runs.
    auto &self = static_cast<TSoundPlay &>(Self());
    if (!self.MediaFile()->FileName().isEmpty())
        self.Param.Text = self.MediaFile()->FileName();
    TActMake::ReleaseProperty();
}

// Registers only TSoundPlay; TSoundAction never enters the list.
void registerSoundClasses(TObjClassList &aList) { aList.Add(TSoundPlay::ClassInfo()); }

} // namespace mirtas
