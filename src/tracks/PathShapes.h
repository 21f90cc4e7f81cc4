#pragma once
// The path shapes a trace leaves on the page: a polyline with breaks over the
// first n points of the outline (n in Param.ObjValue). They belong to the
// page like any drawable object, are saved with it and react to actions.
//   "アニメ軌跡"  the path of an animation
//   "フリー軌跡"  the path of a dragged object (pupils can select it)
//   "ペン軌跡"    a stroke of the free pen
//   "トレー軌跡"  the path of a tray (selectable)
#include "interact/InputEvent.h"
#include "model/MakeObj.h"
#include "model/MetaObj.h"
#include "model/ObjInfo.h"
#include "tracks/TracePoints.h"

namespace mirtas {

// The common base; not registered itself ("フリーハンド").
class TMetaShape : public TDrawObj {
public:
    // Every parameter zero except the kinds (aKinds, the class's own).
    TMetaShape(TMakeInfo2 &aInfo, TActType aKinds);

    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
    // Maker TShapeMake in both modes; in lesson mode also the executor.
    void CreateMode(TSysMode aMode) override;

    // ---- the point list ----
    // n, limited to the points the outline holds.
    int PointCount() const;
    // n := aCount (at least 0); the outline grows (with breaks) so that
    // point n exists.
    void SetPointCount(int aCount);
    // Point n - 1 := aPoint and point n := a break, growing the outline by
    // 17 when it is full. n itself is not changed: callers raise it first
    // when they mean to append.
    void AddPolygon(const TRealPoint &aPoint);
    // A new position of the path's moving end. Here: AddPolygon, then the
    // maker's update; the free and pen shapes thin the points instead.
    virtual void MoveTo(const TRealPoint &aLocate, TShiftState aShift);

    // "図形追加": a break is appended (the next point starts a new stroke);
    // "図形更新", "図形UNDO": the picture is redrawn. Anything else: false.
    bool Data(const QString &aCommand, const QVariant &aArg) override;

    // ---- drawing and hit test ----
    using TDrawObj::DrawObj;
    // Nothing with fewer than 3 points; else the polyline with breaks in the
    // line colour, round(width × page zoom) wide. The shape's own points are
    // drawn through its kept picture (TStrokeCache).
    void DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints) override;
    void ZoomDraw(TCanvas &aCanvas, double aZoom, double px, double py) override;
    // None when the search kind excludes the shape or the point lies outside
    // its bounds grown by 9 pixels; else the shape when PtInObj holds.
    TCommonObj *Search(const TRealPoint &aPos, TSearch aKind) override;
    // Within the 5-pixel band of a segment joining the drawn points among
    // the first n - 1, in order (breaks do not separate strokes here).
    bool PtInObj(const TRealPoint &pPoint) const override;
    // The maker's update, when there is an outline.
    void ReMake() override;

    // ---- handles and transforms: breaks always stay breaks ----
    // Handle 0: the first drawn point among the first n, handle 1 the last
    // one (nothing when there is none).
    void PolygonToGrab(TGrabRect &aGrab) const override;
    // Two handles: the path follows its end points (moved, turned or scaled
    // as they were). A whole outline (as many points as the shape has)
    // replaces it. Anything else changes nothing.
    void GrabToPolygon(const TGrabRect &aGrab) override;
    using TDrawObj::Move;
    void Move(const TRealPoint &aOffset, TObjList *aVList, bool aRelative) override;
    void Scaling(double aRate, const TRealPoint &aOrg) override;
    void Rotate(double aAngle, TGrabRect *aPoints = nullptr) override;
    void ZoomPolygon(double aRate) override;
    // Mirrored about the middle of the drawn points' range.
    void ReverseObj() override;
    void TurnUpside() override;

    // The outline as written (every point, breaks and spare entries
    // included); reading limits n to the points read, and a path longer
    // than kMaxPathPoints is thinned out and reported as damage to the
    // book's reader.
    void LoadData(TMetaStream &aStream) override;
    bool LoadFromStream(TMetaStream &aStream) override;

protected:
    // The outline holds at least aCount entries (new ones are breaks).
    void GrowTo(std::size_t aCount);
    // Free and pen shapes: the thinning rule places aLocate as point n - 1
    // (always appended with ssMiddle or while n ≤ 1), point n := a break.
    void ThinTo(const TRealPoint &aLocate, TShiftState aShift);
    double PageZoom() const;

private:
    TReadThinning FReadThinning; // what reading the record thinned out
    TStrokeCache FStroke;        // the drawn path, copied while unchanged
};

// The maker: bounds from the drawn points, recomputed on every update.
class TShapeMake : public TDrawMake {
public:
    using TDrawMake::TDrawMake;
    // The box of the drawn points among the first n, grown on every side
    // by round(width × page zoom ÷ 2); the link and rotation centre go to
    // its middle.
    void SetBounds();
    void SetCenter() override { SetBounds(); }
    // Bounds; no drawing is recorded: the shape keeps its own picture of
    // the path, so a repaint copies it instead of stroking the path again.
    void Update() override;
    // The shape's drawing (through its kept picture) while it has one.
    void Paint(TCanvas &aCanvas) override;
};

class TAnimShape : public TMetaShape {
public:
    explicit TAnimShape(TMakeInfo2 &aInfo) : TMetaShape(aInfo, ClassInfo().ActType) {}
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

class TFreeShape : public TMetaShape {
public:
    explicit TFreeShape(TMakeInfo2 &aInfo) : TMetaShape(aInfo, ClassInfo().ActType) {}
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    void MoveTo(const TRealPoint &aLocate, TShiftState aShift) override;
    // "図形追加" is answered and ignored; on "トレース開始" the break after the
    // last point joins the list (the next stroke starts apart).
    bool Data(const QString &aCommand, const QVariant &aArg) override;

protected:
    TFreeShape(TMakeInfo2 &aInfo, TActType aKinds) : TMetaShape(aInfo, aKinds) {}
};

class TPenShape : public TMetaShape {
public:
    explicit TPenShape(TMakeInfo2 &aInfo) : TMetaShape(aInfo, ClassInfo().ActType) {}
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    void MoveTo(const TRealPoint &aLocate, TShiftState aShift) override;
};

class TTRayShape : public TFreeShape {
public:
    explicit TTRayShape(TMakeInfo2 &aInfo) : TFreeShape(aInfo, ClassInfo().ActType) {}
    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

} // namespace mirtas
