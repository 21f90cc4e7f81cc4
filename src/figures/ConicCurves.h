#pragma once
// The elliptic arc ("楕円弧") and the hyperbola ("双曲線"). This program does
// not edit them; it reads them, draws them as the smooth curve through their
// points, moves them, and writes their records back as they were read,
// including any fields of their own after the common option fields.
#include "model/MetaObj.h"

#include <QByteArray>

namespace mirtas {

class TKeptCurve : public TDrawObj {
public:
    TKeptCurve(TMakeInfo2 &aInfo, TGrabRect aDefaultOutline);

    // Maker TCurveMake; in lesson mode also the executor.
    void CreateMode(TSysMode aMode) override;
    // The version the record was read with (a new one: the current version).
    float GetVersion() const override;
    void LoadFromMStream(TMetaStream &aStream) override;
    // Keeps every byte after the common part of the record; the option
    // fields are taken from them.
    void LoadOption(TMetaStream &aStream) override;
    // The kept bytes; the common option fields are written anew only when
    // they changed since reading (a new link, a new snapping distance).
    void SaveOption(TMetaStream &aStream) const override;

    using TDrawObj::DrawObj;
    void DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints) override;
    bool PtInObj(const TRealPoint &pPoint) const override;

    // The bytes kept from the record after its common part.
    const QByteArray &KeptOptions() const { return FKept; }

private:
    bool OptionsAsRead() const;

    qint64 FRecordEnd = -1;  // end of the record being read
    bool FRead = false;      // the options came from a record
    QByteArray FKept;
    TObjOption FReadOption;  // the option fields as taken from them
};

class TEllipticArc : public TKeptCurve {
public:
    explicit TEllipticArc(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

class THyperbola : public TKeptCurve {
public:
    explicit THyperbola(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

} // namespace mirtas
