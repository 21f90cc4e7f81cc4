/*
 * Implements the copy action. Its link refuses animated classes. Its offset and limit make a round
 * trip through Param.Text by way of TCopyCode. In a lesson, its executor TCopyEx copies the last
 * showable object of a walk. Run writes that source to a stream and reads it back as a new object,
 * strips its click link and adds it to the page. When a target exists, Run then moves the copy a
 * whole number of offset steps from the target's centre. TFor_Copy holds the decoded code and
 * CopyCount; Open and LoadFromMStream set CopyCount back to 0, and the property page changes the
 * code only through SetCode.
 */
#include "actions/CopyAction.h"

#include "actions/ActionCaption.h"
#include "model/CustomCompo.h"
#include "model/CustomMaker.h"
#include "model/DisplayNames.h"
#include "model/DrawExe.h"
#include "model/MakeInfo.h"
#include "model/ObjectRecord.h"
#include "model/PaletteCategories.h"
#include "model/PropertyPages.h"
#include "model/SysInfo.h"
#include "platform/Canvas.h"
#include "platform/Rounding.h"
#include "stream/MetaStream.h"
#include "undo/ExUndo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace mirtas {

void MoveInLesson(TCommonObj &aObj, const TRealPoint &aOffset)
{
    // A zero or non-finite offset returns before anything is touched, so no object is rebuilt for
    // nothing.
    if (!std::isfinite(aOffset.rx) || !std::isfinite(aOffset.ry) || (aOffset.rx == 0.0 && aOffset.ry == 0.0))
        return;
    // An object whose executor is a TDrawExe is moved only through that executor; the plain move,
    // the recentring and the ReMake below are skipped for it.
    if (auto *exe = dynamic_cast<TDrawExe *>(aObj.Ex())) {
        exe->Move(aOffset);
        return;
    }
    aObj.Move(aOffset);
    // The maker's centre is reset after the move and before the rebuild, so ReMake works from the
    // moved position.
    if (aObj.Maker())
        aObj.Maker()->SetCenter();
    aObj.ReMake();
}

// ---- the target ----

bool TCopyLink::CanLink(TCommonObj *aObj) const
{
    // The test reads the class info's ActType, not the object's Param, so every object of an
    // animated class is refused whatever its own settings.
    return TActLink::CanLink(aObj) && !inSet(aObj->GetObjInfo().ActType, awAnimate);
}

// ---- offset and limit as text ----

QString TCopyCode::Encode() const
{
    // Clamping to ±999 keeps each magnitude within three digits, so x and y cannot run into each
    // other inside the code.
    const int x = std::clamp(Offset.x(), -kMaxOffset, kMaxOffset);
    const int y = std::clamp(Offset.y(), -kMaxOffset, kMaxOffset);
    // Offset (-25, 10) with limit 5: 10 + 25000 = 25010, plus 2000000 for the negative x, giving
    // "2025010*5".
    std::int64_t code = std::abs(y) + 1000 * std::abs(x);
    if (x < 0)
        code += 2000000;
    // With both parts negative the millions part is 5, which Decode reads as both signs.
    if (y < 0)
        code += 3000000;
    return QString::number(code) + QLatin1Char('*') + QString::number(std::clamp(Limit, 0, kMaxLimit));
}

TCopyCode TCopyCode::Decode(const QString &aText, const TCopyCode &aDefault)
{
    TCopyCode result = aDefault;
    // A text without "*" is all code, and its limit then falls to kMaxLimit.
    const qsizetype star = aText.indexOf(QLatin1Char('*'));
    bool ok = false;
    const qlonglong code = aText.left(star < 0 ? aText.size() : star).trimmed().toLongLong(&ok);
    // A code that is no number, or is negative, leaves aDefault's offset in place.
    if (ok && code >= 0) {
        // "3010025*7" gives sign 3, x = 3010 % 1000 = 10, y = 25, so the offset is (10, -25) and
        // the limit is 7. A millions part other than 2, 3 or 5 leaves both parts positive, and
        // taking each part modulo 1000 already keeps it within 0..999.
        const qlonglong sign = code / 1000000;
        const int x = int((code / 1000) % 1000), y = int(code % 1000);
        result.Offset = QPoint(sign == 2 || sign == 5 ? -x : x, sign == 3 || sign == 5 ? -y : y);
    }
    result.Limit = kMaxLimit;
    if (star >= 0) {
        const qlonglong limit = aText.mid(star + 1).trimmed().toLongLong(&ok);
        // A stored limit of 0 survives this clamp; with it, Run makes no copy at all, because
        // CopyCount starts at 0.
        if (ok)
            result.Limit = int(std::clamp<qlonglong>(limit, 0, kMaxLimit));
    }
    return result;
}

// ---- the executor ----

bool TCopyEx::StopChain(const TObjList &aCircuit, const TCommonObj *) const
{
    // The walk stops when it is empty, when it has reached kMaxRuns objects, or when it already
    // contains this action.
    return aCircuit.empty() || aCircuit.size() >= size_t(TCircuit::kMaxRuns)
        || std::find(aCircuit.begin(), aCircuit.end(), &Self()) != aCircuit.end();
}

bool TCopyEx::Run(TCircuit &aCircuit, TCommonObj *aAction)
{
    if (StopChain(aCircuit.Objs, aAction))
        return false;
    auto &owner = static_cast<TFor_Copy &>(Self());
    TCommonObj *source = nullptr;
    // The search runs backwards from the end of the walk, skipping the copy action itself, so the
    // most recently reached showable object is copied.
    for (auto it = aCircuit.Objs.rbegin(); it != aCircuit.Objs.rend() && !source; ++it)
        if (*it != &owner && (*it)->ICan(atShow))
            source = *it;
    if (!source)
        return false;
    // When the limit is reached, Run reports the step as handled (true) but makes no copy.
    if (owner.CopyCount >= owner.CopyLimit())
        return true;
    TCommonObj *target = owner.LinkedObj();
    const IGrabHandle *grab = Info().GrabHandle;
    // With no target and a grab handle in the moving state, no copy is made, yet Run still returns
    // true.
    if (!target && grab && grab->GrabState() == gsMoving)
        return true;
    // The copy goes onto the action's own page, else the source's page; with neither, Run fails.
    TCustomCompo *page = owner.Parent() ? owner.Parent() : source->Parent();
    if (!page)
        return false;

    // The source is copied by writing it to a stream and reading the bytes back through Info(), so
    // the new object is built as a loaded one is.
    TMetaStream record;
    writeObject(record, *source);
    TMetaStream image(record.data());
    std::unique_ptr<TCommonObj> made = readObject(image, Info()).obj;
    if (!made)
        return false;
    Info().CreateName(*made);
    // A copy is no button: it has no click link.
    made->SetLinkedObj(nullptr);
    made->SetLinkedId(0);
    // The copy loses the action kind and gains the show kind, so it can be shown but does not act
    // when clicked.
    made->Param.ActType = include(exclude(source->Param.ActType, atAction), atShow);
    made->SetVisible(true);
    const TActParam &act = owner.ActParam;
    // Scaling happens only with exScaling switched on and a finite positive factor, and it is done
    // about the copy's own centre.
    if (inSet(act.ExeType, exScaling) && std::isfinite(act.Scaling) && act.Scaling > 0.0)
        made->Scaling(act.Scaling, made->BCenter());
    if (made->Maker())
        made->Maker()->SetCenter();
    // The page takes ownership here; from this point copy is only a plain pointer into it.
    TCommonObj *copy = page->AddObj(std::move(made));

    if (target) {
        const TSysInfo *sys = Info().SysInfo();
        const double zoom = sys && std::isfinite(sys->Zoom()) && sys->Zoom() > 0.0 ? sys->Zoom() : 1.0;
        // The offset step is scaled by the zoom and rounded with RoundEven; a zoom that is
        // missing, non-finite or not positive counts as 1.
        const QPoint step(RoundEven(owner.OffsetPos().x() * zoom), RoundEven(owner.OffsetPos().y() * zoom));
        // With offset (25, 10), zoom 1, CopyCount 2 and a source other than the target, k = 2 and
        // endPos = (50, 20). When the source is the target itself, k gains one so that the first
        // copy lies one step out and not on top of it.
        const int k = owner.CopyCount + (source == target ? 1 : 0);
        const TRealPoint from = target->BCenter(), at = copy->BCenter();
        owner.endPos = TRealPoint(double(step.x()) * k, double(step.y()) * k);
        // The copy is moved by the difference between where it should lie and where its centre is
        // now.
        MoveInLesson(*copy, {from.rx + owner.endPos.rx - at.rx, from.ry + owner.endPos.ry - at.ry});
    }
    // Without a target the copy lies exactly over the source, for the pupil
    // to take away.
    copy->ReMake();
    if (IPageSurface *surface = Info().Base)
        surface->InvalidateRect(copy->BoundsRect(), false);
    // The count grows only after a copy was really added, so failed runs do not use up the limit.
    ++owner.CopyCount;
    // The copy is recorded for undo only when the lesson record is a TExUndo.
    if (auto *history = dynamic_cast<TExUndo *>(Info().LessonRecord))
        history->NewObj(copy, false);
    return true;
}

// ---- the copy action ----

TObjParam TFor_Copy::DefaultParam()
{
    return ActionDefaults(0);
}

TFor_Copy::TFor_Copy(TMakeInfo2 &aInfo) : TSingleLinkAction(aInfo, DefaultParam())
{
    SetLink(std::make_unique<TCopyLink>(*this));
    // A new action scales by 100 % when scaling is switched on.
    ActParam.Scaling = 1.0;
}

const TObjInfo &TFor_Copy::ClassInfo()
{
    static const TObjInfo info = [] {
        TObjInfo i = ClassInfoOf(1520, categories::Action.toString(), names::CopyPaste.toString(), setOf(otAction),
                                 setOf(awCustom), &MakeAs<TFor_Copy>);
        i.Caption = QStringLiteral("ｺﾋﾟｰﾍﾟｰｽﾄ");
        i.Hint = QStringLiteral("複製を作る");
        i.FilePath = QStringLiteral("OCopy.jpg");
        return i;
    }();
    return info;
}

void TFor_Copy::SetCode(const TCopyCode &aCode)
{
    // Both parts are bounded before encoding, so Text always decodes back to the same code.
    FCode.Offset = QPoint(std::clamp(aCode.Offset.x(), -TCopyCode::kMaxOffset, TCopyCode::kMaxOffset),
                          std::clamp(aCode.Offset.y(), -TCopyCode::kMaxOffset, TCopyCode::kMaxOffset));
    FCode.Limit = std::clamp(aCode.Limit, 0, TCopyCode::kMaxLimit);
    Param.Text = FCode.Encode();
}

void TFor_Copy::CreateMode(TSysMode aMode)
{
    TSingleLinkAction::CreateMode(aMode);
    if (aMode == smExec)
        SetEx(std::make_unique<TCopyEx>(*this));
}

void TFor_Copy::DrawObj(TCanvas &aCanvas)
{
    const QRect box = ActionRect(BCenter());
    DrawBox(aCanvas, box, Param.LineColor, MultiTarget());
    // "コピー" from 16 pixels left of the centre.
    const QString text = QStringLiteral("コピー");
    const int width = QFontMetrics([&] {
                          QFont f = aCanvas.painter().font();
                          f.setPixelSize(11);
                          return f;
                      }()).horizontalAdvance(text);
    // The caption's width is measured with an 11-pixel font. A caption 40 pixels wide shifts the
    // box 4 pixels right (40 / 2 - 16).
    drawActionCaption(aCanvas, box.translated(width / 2 - 16, 0), text);
}

void TFor_Copy::Open(int aPNo)
{
    TSingleLinkAction::Open(aPNo);
    // Resetting here makes the limit count copies per page visit, not per lesson.
    CopyCount = 0;
}

void TFor_Copy::LoadFromMStream(TMetaStream &aStream)
{
    TSingleLinkAction::LoadFromMStream(aStream);
    // The current code is the default, so a Text whose code part is no number keeps the offset
    // already held.
    FCode = TCopyCode::Decode(Param.Text, FCode);
    CopyCount = 0;
}

void TFor_Copy::ReMake()
{
    // The code is decoded before the base remake and encoded afterwards, so Text ends in the
    // normal "code*limit" form.
    FCode = TCopyCode::Decode(Param.Text, FCode);
    TSingleLinkAction::ReMake();
    Param.Text = FCode.Encode();
}

void TFor_Copy::AddCustomPanels(std::vector<TPropPage> &aPages) const
{
    auto self = [](TCommonObj &o) -> TFor_Copy & { return static_cast<TFor_Copy &>(o); };
    auto cself = [](const TCommonObj &o) -> const TFor_Copy & { return static_cast<const TFor_Copy &>(o); };
    // Builds an integer field. Its Set rejects an out-of-range value with a message and leaves the
    // code unchanged; otherwise it changes one part of a copy of the code and passes it to
    // SetCode.
    auto number = [&](const QString &aGroup, const QString &aCaption, int aMin, int aMax,
                      std::function<int(const TCopyCode &)> aGet, std::function<void(TCopyCode &, int)> aSet) {
        TPropField f;
        f.Group = aGroup;
        f.Caption = aCaption;
        f.Kind = TPropKind::Integer;
        f.Min = aMin;
        f.Max = aMax;
        f.Get = [cself, aGet](const TCommonObj &o) { return QVariant(aGet(cself(o).Code())); };
        f.Set = [self, aSet, aMin, aMax](TCommonObj &o, const QVariant &v) {
            // The value is read as a 64-bit number before the range test, so a value too large for
            // an int is rejected rather than wrapped.
            const qlonglong n = v.toLongLong();
            if (n < aMin || n > aMax)
                return QStringLiteral("%1～%2 を入力して下さい。").arg(aMin).arg(aMax);
            TCopyCode code = self(o).Code();
            aSet(code, int(n));
            self(o).SetCode(code);
            return QString();
        };
        return f;
    };
    const QString scale = QStringLiteral("拡 縮"), run = QStringLiteral("実 行");

    TPropField scaling;
    scaling.Group = scale;
    scaling.Caption = QStringLiteral("適用");
    scaling.Kind = TPropKind::Check;
    scaling.Get = [cself](const TCommonObj &o) { return QVariant(inSet(cself(o).ActParam.ExeType, exScaling)); };
    scaling.Set = [self](TCommonObj &o, const QVariant &v) {
        TExeType &e = self(o).ActParam.ExeType;
        e = TExeType(v.toBool() ? include(e, exScaling) : exclude(e, exScaling));
        return QString();
    };
    TPropField percent;
    percent.Group = scale;
    percent.Caption = QStringLiteral("倍率");
    percent.Kind = TPropKind::Real;
    percent.Min = 1;
    percent.Max = 10000;
    percent.Decimals = 1;
    percent.Unit = QStringLiteral("％");
    percent.Get = [cself](const TCommonObj &o) { return QVariant(cself(o).ActParam.Scaling * 100.0); };
    // The field shows percent while ActParam keeps a factor: 150 % is stored as 1.5.
    percent.Set = [self](TCommonObj &o, const QVariant &v) {
        self(o).ActParam.Scaling = v.toDouble() / 100.0;
        return QString();
    };

    const int range = TCopyCode::kMaxOffset;
    aPages.push_back(TPropPage{
        QStringLiteral("実行"),
        {scaling, percent,
         number(run, QStringLiteral("増幅X"), -range, range, [](const TCopyCode &c) { return c.Offset.x(); },
                [](TCopyCode &c, int n) { c.Offset.setX(n); }),
         number(run, QStringLiteral("増幅Y"), -range, range, [](const TCopyCode &c) { return c.Offset.y(); },
                [](TCopyCode &c, int n) { c.Offset.setY(n); }),
         number(run, QStringLiteral("制限数"), 1, TCopyCode::kMaxLimit, [](const TCopyCode &c) { return c.Limit; },
                [](TCopyCode &c, int n) { c.Limit = n; })}});
}

} // namespace mirtas
