#pragma once
// The sound action ("音声"): an action that keeps one sound file and plays
// it whenever a lesson walk reaches it (a click on an object linked to it,
// a sequencer, a timer). Its walk ends there: it never links to anything.
// In authoring mode it is a box with an in-port and the mark "音".
#include "actions/ActionObj.h"
#include "actions/Links.h"
#include "media/MediaFile.h"
#include "model/Exe.h"
#include "model/ObjInfo.h"
#include "model/PropertyPages.h"

#include <memory>

namespace mirtas {

class TObjClassList;

// The link holder of objects that never link: no gesture starts a link
// and no stored id becomes one.
class TSoundLink : public TActLink {
public:
    using TActLink::TActLink;
    bool CanLink(TCommonObj *) const override { return false; }
    bool DoLink(TCommonObj *) override { return false; }
    void SetLink(int, TCommonObj *) override {}
    void PutLink(TCommonObj *) override {}
    void AddLink(TCommonObj *) override {}
};

// The lesson executor of whatever keeps a media file: the file plays and
// the walk ends here (the circuit is emptied, so nothing runs on from it).
class TMediaEx : public TExe {
public:
    TMediaEx(TCommonObj &aSelf, std::shared_ptr<ILmMediaPlay> aMedia) : TExe(aSelf), FMedia(std::move(aMedia)) {}

protected:
    bool Run(TCircuit &aCircuit, TCommonObj *aAction) override;

private:
    std::shared_ptr<ILmMediaPlay> FMedia;
};

class TSoundPlay : public TSingleLinkAction {
public:
    // Layer 10, priority 30, awSound, line width 1, no handles, black line,
    // no face colour, text "Sound".
    static TObjParam DefaultParam();

    explicit TSoundPlay(TMakeInfo2 &aInfo) : TSoundPlay(aInfo, DefaultParam()) {}
    TSoundPlay(TMakeInfo2 &aInfo, const TObjParam &aParam);

    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    const std::shared_ptr<ILmMediaPlay> &MediaFile() const { return FMediaFile; }

    // The maker in both modes; in a lesson the executor TMediaEx.
    void CreateMode(TSysMode aMode) override;
    // The box with its in-port only, and a blue "音" at its centre.
    void DrawObj(TCanvas &aCanvas) override;
    // "ファイル名": the sound file. An object still being read from its
    // record is given the stored name, which is only ever a bare name; one
    // already placed (the palette, a dropped file) may be given the path of
    // a file the teacher chose. Param.Text follows the name kept.
    bool Data(const QString &aCommand, const QVariant &aArg) override;
    // "固有値", "音声" and "ファイル名" answer the file name.
    bool Value(const QString &aCommand, QVariant &aArg) const override;
    // Closing also silences the program's sound player.
    void Close() override;

    // The stored text becomes the bare name kept (never a path).
    void LoadFromMStream(TMetaStream &aStream) override;
    // The effect record and the target id, which is always 0.
    void LoadOption(TMetaStream &aStream) override;
    void SaveOption(TMetaStream &aStream) const override;
    // The oldest records name the file in the effect text.
    void LoadOption_Old(TMetaStream &aStream) override;
    void SetLinkedId(std::int64_t) override { FTargetId = 0; }
    void UpdateLink(TCustomCompo *) override {}
    void UpdateLinkId() override { FTargetId = 0; }
    // The page "音声": the file name, checked before it is taken.
    void AddCustomPanels(std::vector<TPropPage> &aPages) const override;

private:
    // Param.Text takes the name kept, when there is one.
    void TextFromMedia();

    std::shared_ptr<ILmMediaPlay> FMediaFile;
};

// The sound action's maker: the end of editing in the property box puts the
// file name into the stored text.
class TSoundPlayMake : public TActMake {
public:
    using TActMake::TActMake;
    void ReleaseProperty() override;
};

void registerSoundClasses(TObjClassList &aList);

// The property page "音声" of an object that keeps a sound: its file name,
// checked by the media file before it is taken. aMedia gives the object's
// media file; aTaken runs after a name was taken.
TPropPage SoundFilePage(ILmMediaPlay &(*aMedia)(const TCommonObj &), void (*aTaken)(TCommonObj &) = nullptr);

} // namespace mirtas
