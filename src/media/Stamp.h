#pragma once
// The stamp ("スタンプ"): a picture from the program's stamp library, shared
// through the stamp store; the object keeps only the picture's name.
#include "media/PictureFrame.h"

namespace mirtas {

class TObjClassList;

class TCustomStamp : public TPictureFrame {
public:
    explicit TCustomStamp(TMakeInfo2 &aInfo);

    // The picture of Param.Text (the question mark for a missing one).
    TPictureEntry *Entry() const override;

    // "ファイル名": the picture a new stamp shows (its bare name kept).
    // "固有値": [stamp, name] changes the picture; a picture that cannot be
    // had keeps the old one (false).
    bool Data(const QString &aCommand, const QVariant &aArg) override;
    // "固有値": the picture's name.
    bool Value(const QString &aCommand, QVariant &aArg) const override;
    QString OwnValueUnit() const override { return QString(); }
    // The picture's name without folders.
    void LoadOption(TMetaStream &aStream) override;

protected:
    void DrawMissing(TCanvas &aCanvas, const QRect &aBox) override;
};

class TStamp : public TCustomStamp {
public:
    using TCustomStamp::TCustomStamp;
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

} // namespace mirtas
