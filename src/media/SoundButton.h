#pragma once
// The sound button ("ボタンサウンド"): a button made from a stamp whose
// hidden action keeps one sound file and plays it when the button's picture
// is clicked in a lesson. The record keeps the sound file's bare name as
// its option field; the hidden action is made again when it is read.
#include "media/MediaFile.h"
#include "media/SoundPlay.h"
#include "media/StampButton.h"

#include <memory>

namespace mirtas {

// The lesson executor of the sound button's hidden action: the file plays
// and the walk ends.
class TSoundExe : public TMediaEx {
public:
    using TMediaEx::TMediaEx;
};

// The sound button's hidden action: it keeps the sound file and has no
// link of its own.
class TSoundAction : public TCompoAction {
public:
    explicit TSoundAction(TMakeInfo2 &aInfo);

    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    const std::shared_ptr<ILmMediaPlay> &MediaFile() const { return FMediaFile; }

    // Only the executor, and only in a lesson: the action is never drawn.
    void CreateMode(TSysMode aMode) override;
    // "ファイル名": the sound file (a file the teacher chose is taken from
    // where it is; a stored name is a name only).
    bool Data(const QString &aCommand, const QVariant &aArg) override;
    // Closing also silences the program's sound player.
    void Close() override;

private:
    std::shared_ptr<ILmMediaPlay> FMediaFile;
};

class TSoundButton : public TStampCompo {
public:
    // "ボタンサウンド", layer 10, priority 50, atShow + atAction + awSound,
    // 8 handles, black line, no face colour, empty text.
    static TObjParam DefaultParam();

    // The picture of the class's file, pointing at a new hidden sound action.
    explicit TSoundButton(TMakeInfo2 &aInfo);

    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    TSoundAction &SoundAction() const { return static_cast<TSoundAction &>(*Action()); }
    const std::shared_ptr<ILmMediaPlay> &MediaFile() const { return SoundAction().MediaFile(); }
    QString FileName() const { return MediaFile()->FileName(); }
    void SetFileName(const QString &aName) { MediaFile()->SetFileName(aName); }

    // "ファイル名" goes to the hidden action.
    bool Data(const QString &aCommand, const QVariant &aArg) override;
    // "固有値", "音声" and "ファイル名" answer the file name.
    bool Value(const QString &aCommand, QVariant &aArg) const override;
    // The children, then the hidden action.
    void Close() override;

    // string: the sound file's bare name.
    void LoadOption(TMetaStream &aStream) override;
    void SaveOption(TMetaStream &aStream) const override;
    // The button as any stamp button, then the file name read; a button of
    // an older file gains awSound.
    bool LoadFromStream(TMetaStream &aStream) override;
    // The page "音声": the file name, checked before it is taken.
    void AddCustomPanels(std::vector<TPropPage> &aPages) const override;

private:
    QString FFileName; // as read, until the record is finished
};

} // namespace mirtas
