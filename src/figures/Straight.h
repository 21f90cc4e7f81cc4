#pragma once
// The straight line ("直線") and the line a lesson pen draws ("実直線"):
// two points, drawn as one segment.
#include "model/MakeObj.h"
#include "model/MetaObj.h"

namespace mirtas {

class TCustomStraight : public TDrawObj {
public:
    explicit TCustomStraight(TMakeInfo2 &aInfo);

    // Maker TStraightMake; in lesson mode also the executor.
    void CreateMode(TSysMode aMode) override;
    // An unusable outline from a book becomes the default one.
    void LoadData(TMetaStream &aStream) override;

    using TDrawObj::DrawObj;
    void DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints) override;
    // The segment of the dragged handles.
    virtual void DrawDragImage(TCanvas &aCanvas, const TGrabRect &aRect);
    // Within (line width + 5) of the segment.
    bool PtInObj(const TRealPoint &pPoint) const override;
    // The moved end stays 5 from the other, unless the line is wider than 4.
    bool CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset) override;
    int AnchorGrab(int pGrab) const override;
    // At creation the press places point 0 and the end (1) follows.
    int ActiveGrab(int) const override { return 1; }
    int CreateEndGrab() const override { return 1; }
    int MinGrabs() const override { return 2; }

    // "固有値": the length in whole millimetres; Data moves the second end
    // along the line to the length given (at least 1 mm).
    bool Data(const QString &aCommand, const QVariant &aArg) override;
    bool Value(const QString &aCommand, QVariant &aArg) const override;
    QString OwnValueUnit() const override { return QStringLiteral("mm"); }
};

class TStraight : public TCustomStraight {
public:
    using TCustomStraight::TCustomStraight;
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

// Made by a lesson pen with both ends at the pen's first point. While it
// is still named "実直線" it is the stroke being drawn: a relative move
// moves only the second end (the pen), an absolute move puts both ends at
// the position. Named "直線" when the stroke is done, it moves as a whole.
class TStraightEx : public TCustomStraight {
public:
    using TCustomStraight::TCustomStraight;
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    using TCustomStraight::Move;
    void Move(const TRealPoint &aOffset, TObjList *aVList, bool aRelative) override;
    // Whether it is still the stroke being drawn.
    bool IsStroke() const;
};

// Bounds hold the band a click hits; balance and turning centre: the midpoint.
class TStraightMake : public TDrawMake {
public:
    using TDrawMake::TDrawMake;
    void SetCenter() override;
};

} // namespace mirtas
