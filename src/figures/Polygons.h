#pragma once
// The polygons: 多角形 (free vertices, placed click by click), 正多角形
// (N corners, 3-50), 正五角形 and 正六角形 (PolygonForms).
#include "figures/PolyObj.h"
#include "figures/PolygonForms.h"

#include <QString>

namespace mirtas {

class IMessageService;

// 多角形. Creation: the press puts vertex 0; after click n vertex n + 1
// follows the mouse; a right-button release ends creation once 3 vertices
// are placed (the vertex following the mouse is dropped).
class TkOctagonf : public TPolyObj {
public:
    explicit TkOctagonf(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    TGrabRect DefaultOutline() const override { return FreePolygonDefault(); }
    bool Creating() const { return ActiveGrabNo >= 0; }

    bool CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset) override;
    TGrabRect FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int pWidth) override;
    int AnchorGrab(int pGrab) const override { return FreePolygonAnchor(pGrab, int(FPolygon.size())); }
    int ActiveGrab(int pSequence) const override;
    bool IsCreateEnd(Qt::MouseButton pButton, int pSequence, const TGrabRect &pRect, const TRealPoint &pNew) override;

    // The vertex being placed while creating; -1 otherwise.
    mutable int ActiveGrabNo = -1;
};

// 正多角形: N corners, N kept in the parameter text as well.
class TkOctagonfs : public TPolyObj {
public:
    // Shown when a number of corners outside 3-50 is given.
    static QString RangeMessage() { return QStringLiteral("3～50 を入力して下さい。"); }
    // The caption of its property page.
    static QString PageCaption() { return QStringLiteral("正n角形"); }

    explicit TkOctagonfs(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    TGrabRect DefaultOutline() const override { return NGonDefault(F角数); }
    int Corners() const { return F角数; }

    // Reads N back from the parameter text (kept within 3-50) and rebuilds
    // the polygon when its vertex count differs.
    void ReMake() override;
    void LoadData(TMetaStream &aStream) override;
    // Handles of 3-50 vertices; their count becomes N.
    void GrabToPolygon(const TGrabRect &aGrab) override;
    bool CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset) override;
    TGrabRect FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int pWidth) override;
    // One corner fewer (while N > 3): same centre, radius and first direction.
    bool DelPoint(int pNo) override;
    // Regular polygons take no free vertices.
    void SupPoint(const TRealPoint &) override {}

    // The number panel of the property page: 3-50 rebuilds the polygon with
    // that many corners; anything else is refused with RangeMessage().
    bool Rs_NumberSpec(int aValue, IMessageService &aMessages);
    // The page "正n角形" with the number of corners (3-50).
    void AddCustomPanels(std::vector<TPropPage> &aPages) const override;

    int F角数 = kDefaultCorners; // number of corners

private:
    void SetCorners(int aCount);
    // N from the parameter text, kept within 3-50.
    int CornersFromText() const;
};

// What the regular pentagon and hexagon share.
class TCustomOctagon : public TDrawObj {
public:
    TCustomOctagon(TMakeInfo2 &aInfo, int aCorners);

    virtual TGrabRect DefaultOutline() const = 0;

    TCommonObj *Search(const TRealPoint &aPos, TSearch aKind) override;
    void LoadData(TMetaStream &aStream) override;
    void GrabToPolygon(const TGrabRect &aGrab) override;
    using TDrawObj::DrawObj;
    void DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints) override;
    bool PtInObj(const TRealPoint &pPoint) const override;
    int MinGrabs() const override { return FCorners; }

private:
    bool Hit(const TRealPoint &aPos, double aGrow) const;

    int FCorners;
};

// Bounds from the outline; the balance centre is the vertices' centroid.
class TOctagons5Make : public TDrawMake {
public:
    using TDrawMake::TDrawMake;
    void SetCenter() override;
};

class TOctagons6Make : public TOctagons5Make {
public:
    using TOctagons5Make::TOctagons5Make;
};

// 正五角形
class TkOctagons5 : public TCustomOctagon {
public:
    explicit TkOctagons5(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    TGrabRect DefaultOutline() const override { return PentagonDefault(); }
    void CreateMode(TSysMode aMode) override;
    bool CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset) override;
    TGrabRect FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int pWidth) override;
};

// 正六角形
class TkOctagons6 : public TCustomOctagon {
public:
    explicit TkOctagons6(TMakeInfo2 &aInfo);
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    TGrabRect DefaultOutline() const override { return HexagonDefault(); }
    void CreateMode(TSysMode aMode) override;
    bool CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset) override;
    TGrabRect FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int pWidth) override;
};

} // namespace mirtas
