#pragma once
// What stamps and still pictures have in common: an eight-point frame
// (corners 0-3, then the middles of the left, right, top and bottom sides)
// that is moved, resized with its proportions kept, turned and mirrored; the
// picture drawn into it through a render cache that is made again only when
// the frame's size, angle or mirroring change; two option bytes for the
// mirroring.
#include "media/PictureRender.h"
#include "model/MetaObj.h"

#include <QRect>
#include <memory>

namespace mirtas {

class TPictureEntry;
class TMediaServices;

class TPictureFrame : public TDrawObj {
public:
    TPictureFrame(TMakeInfo2 &aInfo, const TObjParam &aParam, QSize aFrame);

    // The frame of aRect: corners and side middles (integer halves).
    static TGrabRect FrameOf(const QRect &aRect);
    // The picture this object shows; none when it cannot be had.
    virtual TPictureEntry *Entry() const = 0;
    // Whether its picture is a still picture (drawn with the still rules).
    virtual bool StillRules() const { return false; }

    // The geometry of the frame as drawn now.
    TPictureInfo ImageInfo() const;
    bool Reverse() const { return FReverse; }
    bool Upside() const { return FTurnUpside; }
    // The rendering is made again at the next drawing.
    void ForgetRender() { FRender = {}; FRenderEntry = nullptr; }

    void CreateMode(TSysMode aMode) override;
    void LoadData(TMetaStream &aStream) override;
    void GrabToPolygon(const TGrabRect &aGrab) override;
    void SetPolygon(const TGrabRect &aObjRect) override;
    using TDrawObj::DrawObj;
    void DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints) override;
    void ZMDrawObj(TCanvas &aCanvas, const TGrabRect &aPolygon, double aZoom) override;
    void DrawDragImage(TCanvas &aCanvas, const TGrabRect &aPoints) override;
    bool PtInObj(const TRealPoint &pPoint) const override;
    TCommonObj *Search(const TRealPoint &aPos, TSearch aKind) override;
    bool CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset) override;
    TGrabRect FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int pWidth) override;
    int AreaPoints(std::span<TRealPoint> aPoints) const override;
    int MinGrabs() const override { return 8; }
    void ReverseObj() override;
    void TurnUpside() override;
    // byte Reverse, byte TurnUpside (the second only in records of 2.0 on).
    void LoadOption(TMetaStream &aStream) override;
    void SaveOption(TMetaStream &aStream) const override;

protected:
    // What is drawn when there is no picture.
    virtual void DrawMissing(TCanvas &aCanvas, const QRect &aBox);
    TMediaServices *Media() const;

    QRect FOrgRect;
    bool FReverse = false;
    bool FTurnUpside = false;

private:
    TGrabRect Corners(const TGrabRect &aPoints) const;

    TRendered FRender;                    // the last rendering
    TPictureInfo FRenderInfo;             // and the geometry it was made for
    const TPictureEntry *FRenderEntry = nullptr;
};

// The picture as the renderer draws it.
TPictureSource SourceOf(const TPictureEntry &aEntry);

} // namespace mirtas
