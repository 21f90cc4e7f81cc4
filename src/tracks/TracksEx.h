#pragma once
// The trace in a lesson ("トレース"). It is invisible itself: it follows an
// object that a pupil drags, the free pen, a tray or an animation, records
// the positions (thinned) and leaves the path on the page as a path shape.
// Its stored record is the one the authoring trace reads and writes (two
// points: the ring and the label; layer 10; the followed object's id).
//
// How the followers drive it (commands through Data, arguments as in
// TraceCommands.h):
//   free pen   "ペン軌跡" [x, y] at the press (a new stroke of its
//              "ペン軌跡" shape), Move (offset from the press point, shift
//              state) while the button is held, "トレース開始" when the drag
//              starts, "トレース終了" [tip, 7] at the release. "ペン軌跡"
//              without arguments lets go of the shape (the next press makes
//              a new one). The trace must lie on the page (or the maker
//              context must name the page as its root) when its first
//              shape is made, since the shape goes into the trace's list.
//   drags      "ドラッグ軌跡", "トレース開始", Move (offset, ssLeft),
//              "トレース中断" [object, 7].
//   trays      "トレー軌跡", "トレース開始", Move, "トレース終了" [tray, 7].
//   animation  "アニメ軌跡", "スタート", Move (position, ssMiddle|ssDouble)
//              every tick, "ストップ".
//
// "トレース終了" takes nothing off the page: the page owns the pen tip and
// the trace, and whoever takes them off owns them afterwards. The free pen
// calls TakeOffPage (below) after sending it.
#include "interact/InputEvent.h"
#include "model/LeafObj.h"
#include "model/MakeObj.h"
#include "model/ModelHooks.h"
#include "model/ObjInfo.h"
#include "tracks/TracePoints.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace mirtas {

class TMetaShape;

class TTracksEx : public TLeafObj, private IObjWatcher {
public:
    // The operator of the lesson history's records of a trace and its shape.
    static constexpr int kEditOperator = 105;
    // The layer the stored record names (the authoring trace's own).
    static constexpr std::uint8_t kStoredLayer = 10;

    explicit TTracksEx(TMakeInfo2 &aInfo);
    ~TTracksEx() override;

    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
    // Maker TTracksExMake; in lesson mode the executor, which ends every
    // walk that reaches the trace.
    void CreateMode(TSysMode aMode) override;

    // The trace commands (see the top of this file); false for others.
    bool Data(const QString &aCommand, const QVariant &aArg) override;
    // A move of what the trace follows, with the held buttons: recorded
    // with ssLeft while tracing, with ssRight or ssMiddle always.
    // {ssMiddle, ssDouble} exactly: aOffset is an animation position,
    // appended without thinning. With a pen shape the offset counts from
    // the press point (point 1).
    void Move(const TRealPoint &aOffset, TShiftState aShift);
    using TLeafObj::Move;
    // The drag engine's move: the trace's position moves (relative) or is
    // put (absolute); nothing is recorded. The position is BCenter(), and
    // RCenter() follows it.
    void Move(const TRealPoint &aOffset, TObjList *aVList, bool aRelative) override;

    // ---- drawing ----
    // The current shape's drawing when there is one, else the own points.
    void DrawObj(TCanvas &aCanvas) override;
    // Nothing with a current shape or fewer than 3 points; else the
    // polyline with breaks in the line colour, round(width × zoom) wide.
    void DrawObj(TCanvas &aCanvas, const TGrabRect &aPolygon);
    // The own points at a zoom (a current shape draws itself as a page object).
    void ZoomDraw(TCanvas &aCanvas, double aZoom, double px, double py) override;
    // The current shape's bounds when there is one, else the trace's own.
    QRect PathBounds() const;
    // Bounds := the point rectangles of the drawn points among the first
    // n; the position (and the rotation centre) := the first of them after
    // an animation, else the last.
    void RecomputeBounds();

    bool ICan(TActKind aTask) const override { return inSet(Param.ActType, aTask); }
    TCommonObj *Search(const TRealPoint &, TSearch) override { return nullptr; }
    // The maker's update.
    void ReMake() override;
    // ReMake, then the path is repainted.
    void Update() override;
    // From a record stored at zoom aZoom to the page zoom now.
    void UnZoom(double aZoom) override;
    // The page is laid out at another zoom: the path and the position scale
    // about aOrg.
    void Scaling(double aRate, const TRealPoint &aOrg) override;
    void Close() override {}
    void UpdateLink(TCustomCompo *) override {}

    // ---- storage (see the top of this file) ----
    void SaveToMStream(TMetaStream &aStream) const override;
    void LoadFromMStream(TMetaStream &aStream) override;
    // A stored path longer than kMaxPathPoints is thinned out and reported
    // as damage to the book's reader.
    bool LoadFromStream(TMetaStream &aStream) override;
    // The outline, then the handle record of the authoring trace.
    void LoadData(TMetaStream &aStream) override;
    void SaveData(TMetaStream &aStream) const override;
    // int64: the followed object's id (kept as read when the record ends
    // early).
    void LoadOption(TMetaStream &aStream) override;
    void SaveOption(TMetaStream &aStream) const override;

    // ---- state ----
    const QString &Type() const { return FType; }
    // The current path shape (it belongs to the page); none once freed.
    TMetaShape *MetaDraw() const { return FMetaDraw; }
    bool TraceOn() const { return FTraceOn; }
    bool WithAnim() const { return FWithAnim; }
    std::int64_t TargetId() const { return FTargetId; }
    // n, limited to the points the outline holds.
    int PointCount() const;

private:
    void ObjectGone(const TCommonObj *aObj) override;
    void SetMetaDraw(TMetaShape *aShape);
    void SetPointCount(int aCount);
    // The trace's position: its link centre and its rotation centre.
    void SetPosition(const TRealPoint &aPoint);
    // The outline holds at least aCount entries (new ones zero).
    void GrowTo(std::size_t aCount);
    double PageZoom() const;

    void ResetAt(const TRealPoint &aPoint);
    void ResetHere();
    void StartTrace();
    // Extends the current shape by a stroke starting here, or makes a new
    // shape of the display name aName from the trace's points.
    void BeginShape(const QString &aName);
    // The list the new shape goes into: the one holding the trace.
    TCustomCompo *ShapeList() const;
    void FinishFreePath(TCommonObj *aObj);
    void EndTrace(TCommonObj *aObj);
    void StopAnimation();
    // The undo records of "トレース開始" and of a new shape.
    void RecordStart();
    void RecordNewShape(TMetaShape &aShape);

    TReadThinning FReadThinning; // what reading the record thinned out
    // The ring and the label of a two-point record as read.
    std::optional<std::pair<TRealPoint, TRealPoint>> FReadLabel;
    QString FType;
    TMetaShape *FMetaDraw = nullptr; // not owned; cleared when it goes
    bool FTraceOn = false;
    bool FWithAnim = false;
    std::int64_t FTargetId = 0;
};

// The trace's maker: the recorded path (a current shape paints itself on
// the page).
class TTracksExMake : public TMakeObj {
public:
    using TMakeObj::TMakeObj;
    // Nothing with a current shape; a transparent trace draws its path half
    // opaque.
    void Paint(TCanvas &aCanvas) override;
    void SetCenter() override;

protected:
    QRect InvalidRect() const override;
};

// The pen tip and its trace, taken off the page (either may be none when
// it was on no page).
struct TTakenOff {
    std::unique_ptr<TCommonObj> Tip;
    std::unique_ptr<TCommonObj> Trace;
};
// Takes the pen tip out of its owner list and then the trace out of its
// own, without destroying them; the caller owns them afterwards. The trace
// keeps its current shape, which stays on the page.
TTakenOff TakeOffPage(TCommonObj &aTip, TTracksEx &aTrace);

} // namespace mirtas
