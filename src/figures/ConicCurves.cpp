/*
 * Reads elliptic arcs and hyperbolas, draws them as an unfilled open curve through their points,
 * and writes their records back byte for byte where possible. LoadFromMStream peeks the record's
 * length prefix to find where the record ends. The base load then calls LoadOption, which keeps
 * every remaining byte up to that end. It parses the common option fields from a copy of those
 * bytes and snapshots them. SaveOption compares the current options with that snapshot to decide
 * between writing the kept bytes unchanged and rewriting just the first 32. The two subclasses
 * differ only in default outline and class info.
 */
#include "figures/ConicCurves.h"

#include "figures/Curve.h"
#include "figures/CurveSampling.h"
#include "figures/LineFigure.h"
#include "figures/LineHitTest.h"
#include "figures/LineSampling.h"
#include "model/DrawExe.h"
#include "platform/Canvas.h"
#include "platform/Version.h"
#include "stream/MetaStream.h"

#include <algorithm>
#include <cstring>

namespace mirtas {

namespace {

// The common option fields: Click, Adsorb, Option1, Option2.
constexpr qint64 kOptionBytes = 8 + 8 + 8 + 8;

// The comparison is bitwise, so a NaN matches the same NaN and 0.0 differs from -0.0, where ==
// would fail or pass.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

TKeptCurve::TKeptCurve(TMakeInfo2 &aInfo, TGrabRect aDefaultOutline) : TDrawObj(aInfo, LineDefaultParam(0))
{
    FPolygon = std::move(aDefaultOutline);
    FollowPointCount(*this);
}

void TKeptCurve::CreateMode(TSysMode aMode)
{
    SetMaker(std::make_unique<TCurveMake>(*this));
    if (aMode == smExec)
        SetEx(std::make_unique<TDrawExe>(*this));
}

// FRead is set only by LoadOption, so a newly made curve reports the base class's version.
float TKeptCurve::GetVersion() const { return FRead ? FVersion : TDrawObj::GetVersion(); }

void TKeptCurve::LoadFromMStream(TMetaStream &aStream)
{
    const qint64 start = aStream.position();
    const std::int32_t length = aStream.readInt32();
    aStream.seek(start);
    // Example: a record at 100 with length 60 ends at 164. A negative length counts as 0, leaving
    // only the 4-byte prefix.
    FRecordEnd = start + 4 + std::max<std::int32_t>(length, 0);
    TDrawObj::LoadFromMStream(aStream);
    // The reset makes a LoadOption outside this load read to the stream's end.
    FRecordEnd = -1;
}

void TKeptCurve::LoadOption(TMetaStream &aStream)
{
    // The end is clamped to the stream size. If the position is already past it, nothing is kept.
    const qint64 end = FRecordEnd >= 0 ? std::min(FRecordEnd, aStream.size()) : aStream.size();
    FKept = aStream.readRaw(std::max<qint64>(0, end - aStream.position()));
    FRead = true;
    // The option fields as far as the kept bytes hold them.
    TMetaStream options(FKept);
    // Parsing a separate stream leaves the real one at the record end. Failure on too few bytes is
    // swallowed, leaving the fields as they were before.
    try {
        TDrawObj::LoadOption(options);
    } catch (const std::exception &) {
    }
    // This snapshot is what OptionsAsRead compares against.
    FReadOption = EventParam;
}

bool TKeptCurve::OptionsAsRead() const
{
    // With a link, the linked object's id stands for Click, so relinking counts as a change.
    const TCommonObj *linked = LinkedObj();
    const std::int64_t click = linked ? linked->Id() : EventParam.Click;
    return click == FReadOption.Click && SameBits(EventParam.Adsorb, FReadOption.Adsorb)
        && EventParam.Option1 == FReadOption.Option1 && EventParam.Option2 == FReadOption.Option2;
}

void TKeptCurve::SaveOption(TMetaStream &aStream) const
{
    if (!FRead) {
        TDrawObj::SaveOption(aStream);
        return;
    }
    // Records older than 2.0 hold an old event block instead of the option
    // fields; what this program keeps of it is written back unchanged.
    if (VersionBelow(FVersion, 2.0) || FKept.size() < kOptionBytes || OptionsAsRead()) {
        aStream.writeRaw(FKept);
        return;
    }
    TDrawObj::SaveOption(aStream);
    // Example: with 40 kept bytes, the option fields are written fresh and then the last 8 kept
    // bytes follow.
    aStream.writeRaw(FKept.constData() + kOptionBytes, FKept.size() - kOptionBytes);
}

void TKeptCurve::DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints)
{
    if (aPoints.size() < 2)
        return;
    SetDrawStyle(aCanvas);
    // The brush is cleared so the curve is never filled.
    aCanvas.clearBrush();
    aCanvas.painter().drawPolyline(WholePixels(OpenCurveSamples(aPoints, kDrawSpacing)));
}

bool TKeptCurve::PtInObj(const TRealPoint &pPoint) const { return OpenCurveHit(FPolygon, pPoint); }

TEllipticArc::TEllipticArc(TMakeInfo2 &aInfo)
    : TKeptCurve(aInfo, {{0, 0}, {18, -30}, {60, -44}, {102, -30}, {120, 0}})
{
}

const TObjInfo &TEllipticArc::ClassInfo()
{
    static const TObjInfo info = LineClassInfo(511, QStringLiteral("楕円弧"), setOf(otAtLine),
                                               setOf(atShow, atDrag, atSize, atRotate, atAdsorb), QString(), QString(),
                                               QString(), &MakeAs<TEllipticArc>);
    return info;
}

THyperbola::THyperbola(TMakeInfo2 &aInfo) : TKeptCurve(aInfo, {{0, -60}, {16, -22}, {40, -8}, {80, -2}}) {}

const TObjInfo &THyperbola::ClassInfo()
{
    static const TObjInfo info = LineClassInfo(511, QStringLiteral("双曲線"), setOf(otAtLine),
                                               setOf(atShow, atDrag, atSize, atRotate, atAdsorb), QString(), QString(),
                                               QString(), &MakeAs<THyperbola>);
    return info;
}

} // namespace mirtas
