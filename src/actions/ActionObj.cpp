/*
 * Draws the authoring-mode box of action objects, runs its maker, and stores the targets of
 * single- and multi-target actions. ActionRect places the box around the action's point.
 * TActMake::ReMake moves that point to a handle, and SetCenter recomputes the bounds from it;
 * Update and Invalidate then refresh the picture, but only in authoring mode. Single-target
 * actions write the effect record and one id. Multi-target actions write a count and then ids.
 * UpdateLink turns stored ids into links found in a component's subtree, and keeps the ids it
 * cannot resolve so that SaveOption writes them back after the live targets.
 */
#include "actions/ActionObj.h"

#include "actions/Links.h"
#include "model/CustomCompo.h"
#include "model/Exe.h"
#include "model/MakeInfo.h"
#include "platform/Canvas.h"
#include "platform/Rounding.h"
#include "stream/MetaStream.h"

#include <algorithm>
#include <cmath>

namespace mirtas {

TObjParam ActionDefaults(TActType aKinds)
{
    TObjParam p;
    p.Layer = 10;
    p.Priority = 30;
    p.ActType = aKinds;
    p.Width = 1;
    p.Grabs = 0;
    p.LineColor = clBlack;
    p.FaceColor = clNone;
    p.Coating = false;
    return p;
}

namespace {

// The platform's (left, top, right, bottom) box, right and bottom exclusive,
// as the rectangle QPainter outlines over the same pixels.
QRect outlineOf(int l, int t, int r, int b) { return QRect(l, t, r - l - 1, b - t - 1); }

} // namespace

// ---- every action ----

TCommonObj *TActionObj::Search(const TRealPoint &aPos, TSearch aKind)
{
    if (Info().SysMode == smExec)
        return nullptr;
    return TLeafObj::Search(aPos, aKind);
}

// ---- the authoring box ----

TCustomActionObj::TCustomActionObj(TMakeInfo2 &aInfo, const TObjParam &aParam) : TActionObj(aInfo, aParam)
{
    // One point at the origin, so TActMake::SetCenter finds a front point even before the first
    // ReMake.
    FPolygon = {TRealPoint{0.0, 0.0}};
    FVisible = true;
}

// The executor, the link holder and the maker go first, in that order,
// while the object they refer to is still whole.
TCustomActionObj::~TCustomActionObj()
{
    SetEx(nullptr);
    SetLink(nullptr);
    SetMaker(nullptr);
}

QRect TCustomActionObj::ActionRect(const TRealPoint &aCenter)
{
    // Each corner is rounded and clamped to ±kMaxCoordinate, so even a far-off point gives an int
    // box. For example, centre (100.0, 50.0) gives left 100 − 18.5 = 81.5 → 82 and top 50 − 11.5 =
    // 38.5 → 39, so the box is 82, 39, 37 × 23.
    auto side = [](double v) {
        return std::clamp(RoundReal(v), -TCustomMaker::kMaxCoordinate, TCustomMaker::kMaxCoordinate);
    };
    return QRect(side(aCenter.rx - kBoxWidth / 2.0), side(aCenter.ry - kBoxHeight / 2.0), kBoxWidth, kBoxHeight);
}

void TCustomActionObj::DrawPorts(TCanvas &aCanvas, const QRect &aBox, bool aIn, bool aOut, bool aFilledOut)
{
    QPainter &painter = aCanvas.painter();
    // m is the left of the 9-pixel port circles: the box middle less 5, so both ports sit on the
    // same column near the middle of the box.
    const int m = aBox.left() + RoundEven(aBox.width() / 2.0) - 5;
    const int top = aBox.top();
    const int bottom = aBox.top() + aBox.height();
    painter.save();
    aCanvas.setBrush(clWhite);
    // The in-port spans top − 4 to top + 5 and the out-port spans bottom − 5 to bottom + 4, so
    // each straddles its edge; this overhang of up to 5 pixels is why InvalidRect grows the box by
    // w + 5 vertically.
    if (aIn)
        painter.drawEllipse(outlineOf(m, top - 4, m + 9, top + 5));
    if (aOut) {
        // The brush changes only for the out-port, so the in-port stays white even on a
        // multi-target action.
        if (aFilledOut)
            aCanvas.setBrush(kMultiPortColor);
        painter.drawEllipse(outlineOf(m, bottom - 5, m + 9, bottom + 4));
    }
    painter.restore();
}

void TCustomActionObj::DrawBox(TCanvas &aCanvas, const QRect &aBox, TColor aLineColor, bool aFilledOut, bool aIn,
                               bool aOut)
{
    QPainter &painter = aCanvas.painter();
    painter.save();
    // A line colour of clNone falls back to black, so the outline stays visible even though some
    // records carry no line colour.
    aCanvas.setPen(aLineColor == clNone ? clBlack : aLineColor, 1);
    // The ports are drawn before the white-filled box, so the box paints over their inner halves
    // and only the parts outside the edges show.
    DrawPorts(aCanvas, aBox, aIn, aOut, aFilledOut);
    aCanvas.setBrush(clWhite);
    painter.drawRect(outlineOf(aBox.left(), aBox.top(), aBox.left() + aBox.width(), aBox.top() + aBox.height()));
    painter.restore();
}

void TCustomActionObj::CreateMode(TSysMode aMode) { SetMaker(std::make_unique<TActMake>(*this, aMode)); }

void TCustomActionObj::DrawObj(TCanvas &aCanvas)
{
    // The out-port is filled exactly when the link holder keeps several targets.
    DrawBox(aCanvas, ActionRect(BCenter()), Param.LineColor, MultiTarget());
}

void TCustomActionObj::Move(const TRealPoint &aOffset, TObjList *aVList, bool aRelative)
{
    // The caller's list comes back empty and the base move is given no list, so moving an action
    // carries no other objects with it.
    if (aVList)
        aVList->clear();
    // NaN or infinite offsets return before anything moves, so the point, and the corners
    // ActionRect rounds from it, stay finite.
    if (!std::isfinite(aOffset.rx) || !std::isfinite(aOffset.ry))
        return;
    TActionObj::Move(aOffset, nullptr, aRelative);
    // Update rebuilds and invalidates the maker's picture at the new place.
    Update();
}

void TCustomActionObj::ReMake()
{
    // Before CreateMode there is no maker, and these calls do nothing.
    if (Maker())
        Maker()->Update();
}

void TCustomActionObj::Update()
{
    ReMake();
    if (Maker())
        Maker()->Invalidate(false);
}

void TCustomActionObj::ReMakeFrontObj(TCustomCompo *aObjList, TObjList *aOverTopList)
{
    Info().ReMakeFrontObj(*this, aObjList, aOverTopList);
}

// ---- its maker ----

void TActMake::Paint(TCanvas &aCanvas)
{
    // In a lesson the maker paints nothing, so the action stays invisible.
    if (Authoring())
        TMakeObj::Paint(aCanvas);
}

void TActMake::SetCenter()
{
    TCommonObj &self = Self();
    // With no points the bounds become empty, and the centre is left as it was.
    if (self.Points().empty()) {
        self.SetBoundsRect(QRect());
        return;
    }
    const TRealPoint at = self.Points().front();
    // Only leaf objects carry a BCenter; any other object just gets its bounds set.
    if (auto *leaf = dynamic_cast<TLeafObj *>(&self))
        leaf->SetBCenter(at);
    self.SetBoundsRect(TCustomActionObj::ActionRect(at));
}

void TActMake::ReMake(const TGrabRect *aGrab)
{
    // Only the first handle matters. An empty point list is given that point; otherwise its first
    // point is overwritten on a copy that is then set back.
    if (aGrab && !aGrab->empty()) {
        TGrabRect points = Self().Points();
        if (points.empty())
            points.push_back(aGrab->front());
        else
            points.front() = aGrab->front();
        Self().SetPoints(std::move(points));
    }
    SetCenter();
    Update();
    Invalidate(false);
}

void TActMake::Update()
{
    // In a lesson the cached graphic is dropped instead of being rebuilt.
    if (Authoring())
        TMakeObj::Update();
    else
        FGraphic.reset();
}

void TActMake::Invalidate(bool aEraseBack)
{
    if (Authoring())
        TMakeObj::Invalidate(aEraseBack);
}

QRect TActMake::InvalidRect() const
{
    // Width 1 gives w = 0, so the box grows by 1 across and 5 up and down; width 4 gives w = 2, so
    // it grows by 3 and 7.
    const int w = Self().Param.Width / 2;
    return Self().BoundsRect().adjusted(-(w + 1), -(w + 5), w + 1, w + 5);
}

// ---- one target ----

TSingleLinkAction::TSingleLinkAction(TMakeInfo2 &aInfo, const TObjParam &aParam) : TCustomActionObj(aInfo, aParam)
{
    SetLink(std::make_unique<TActLink>(*this));
}

void TSingleLinkAction::SetLinkedId(std::int64_t aId)
{
    // SetLinkedId(0) with a linked target whose id is 42 stores 42; with no target it stores 0. A
    // negative id is handled the same way.
    if (aId <= 0)
        aId = LinkedObj() ? LinkedObj()->Id() : 0;
    FTargetId = aId;
}

void TSingleLinkAction::LoadOption(TMetaStream &aStream)
{
    // The first int32 is peeked to spot the oldest form, then the stream seeks back so whichever
    // reader runs starts at the record's beginning. The 4-byte check keeps a short record from
    // being read past its end.
    if (aStream.remaining() >= 4) {
        const qint64 at = aStream.position();
        const bool oldest = aStream.readInt32() == kOldestActImage;
        aStream.seek(at);
        if (oldest) {
            LoadOption_Old(aStream);
            return;
        }
    }
    ActParam = aStream.readActParam();
    // The id is present only when there is a link holder, matching what SaveOption writes.
    if (GetLink())
        FTargetId = aStream.readInt64();
}

void TSingleLinkAction::SaveOption(TMetaStream &aStream) const
{
    aStream.writeActParam(ActParam);
    if (GetLink()) {
        const TCommonObj *target = LinkedObj();
        // A live target's id wins. Without one, the stored id is written only when KeepsStoredLink
        // holds, else 0.
        aStream.writeInt64(target ? target->Id() : KeepsStoredLink() ? FTargetId : 0);
    }
}

void TSingleLinkAction::LoadOption_Old(TMetaStream &aStream)
{
    ActParam = aStream.readActParamOld();
    LinkedName = aStream.readString();
}

// ---- several targets ----

TMultiLinkAction::TMultiLinkAction(TMakeInfo2 &aInfo, const TObjParam &aParam) : TCustomActionObj(aInfo, aParam)
{
    SetLink(std::make_unique<TMultiLink>(*this));
}

void TMultiLinkAction::LoadOption(TMetaStream &aStream)
{
    // Both lists are cleared, so a load replaces any earlier ids.
    FTargetId.clear();
    FKeptIds.clear();
    const std::int32_t count = aStream.readInt32();
    const qint64 present = aStream.remaining() / qint64(sizeof(std::int64_t));
    // The count is clamped to the whole 8-byte ids left in the stream. A count of 10 with 24 bytes
    // left reads 3, and a negative count reads none; this also bounds the reserve.
    const qint64 n = std::clamp<qint64>(count, 0, present);
    FTargetId.reserve(size_t(n));
    for (qint64 i = 0; i < n; ++i)
        FTargetId.push_back(aStream.readInt64());
}

void TMultiLinkAction::SaveOption(TMetaStream &aStream) const
{
    const TLink *link = GetLink();
    const int count = link ? link->LinkCount() : 0;
    // The count includes the kept ids, so a later load reads them all back as stored ids.
    aStream.writeInt32(count + int(FKeptIds.size()));
    for (int i = 0; i < count; ++i) {
        const TCommonObj *target = link->GetLink(i);
        // A missing target is written as 0, which UpdateLink later drops because it accepts only
        // ids above 0.
        aStream.writeInt64(target ? target->Id() : 0);
    }
    for (const std::int64_t id : FKeptIds)
        aStream.writeInt64(id);
}

void TMultiLinkAction::UpdateLink(TCustomCompo *aCompo)
{
    if (TLink *link = GetLink(); link && aCompo) {
        // Resolving again without stored ids (a page removed) keeps those kept.
        if (!FTargetId.empty())
            FKeptIds.clear();
        // Stored {5, 0, 9} with only node 5 present links 5, drops 0 and keeps 9.
        for (const std::int64_t id : FTargetId)
            if (id > 0) {
                if (TCommonObj *target = aCompo->GetObjs(id))
                    link->AddLink(target);
                else
                    FKeptIds.push_back(id);
            }
    }
    // The stored ids are consumed even when there is no link holder or no component; UpdateLinkId
    // then refreshes the id from the links.
    FTargetId.clear();
    UpdateLinkId();
}

void TMultiLinkAction::ReadActParam(TMetaStream &aStream) { ActParam = aStream.readActParam(); }

void TMultiLinkAction::WriteActParam(TMetaStream &aStream) const { aStream.writeActParam(ActParam); }

} // namespace mirtas
