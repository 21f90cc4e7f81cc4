/*
 * Implements the group action. Its link collects member objects by toggling them, and its lesson
 * executor runs the members all at once, one in turn, one at random, or the one picked by the
 * Value of the last action in the walk. FOrder holds the 1-based position of the member to run.
 * The shared FAlive flag turns false when the executor is destroyed, so code that resumes after a
 * member's run checks it before touching the executor again. Records older than 2.0 store member
 * names; UpdateLink turns these into links after the base update.
 */
#include "actions/Group.h"

#include "actions/ActionCaption.h"
#include "model/CustomCompo.h"
#include "model/DisplayNames.h"
#include "model/MakeInfo.h"
#include "model/PaletteCategories.h"
#include "model/PropertyPages.h"
#include "platform/Version.h"
#include "stream/MetaStream.h"

#include <algorithm>
#include <utility>

namespace mirtas {

namespace {

// A group is recognised by its class name, so any class registered under that name counts.
bool isGroup(const TCommonObj &aObj) { return aObj.GetObjInfo().Name == names::Group; }

} // namespace

// ---- the members ----

bool TGroupLink::CanLink(TCommonObj *aObj) const
{
    // Refuses null, other groups, page-kind objects and copy actions, so no group can contain
    // another group.
    return aObj && !isGroup(*aObj) && !inSet(aObj->Param.ActType, awPage)
        && aObj->GetObjInfo().Name != names::CopyPaste;
}

// Null is accepted and does nothing; a member already linked is removed, so a second link to the
// same object undoes the first.
bool TGroupLink::DoLink(TCommonObj *aObj)
{
    if (!aObj)
        return true;
    if (!CanLink(aObj))
        return false;
    if (IsLinked(aObj))
        RemoveLink(aObj);
    else
        AddLink(aObj);
    return true;
}

// New members are appended at the end, so order of linking is order of turns.
void TGroupLink::AddLink(TCommonObj *aObj) { SetLink(LinkCount(), aObj); }

// ---- the executor ----

TFor_GrpEx::TFor_GrpEx(TCommonObj &aSelf) : TExe(aSelf), FRandom(std::random_device{}())
{
    // Draws a whole number from 0 to aCount - 1 with equal chance; Run maps 0 to the last member.
    // It is called only after StopChain has ensured at least one member.
    Draw = [this](int aCount) { return std::uniform_int_distribution<int>(0, aCount - 1)(FRandom); };
}

// Existing copies of the shared flag see false, so a run still on the stack knows this executor is
// gone.
TFor_GrpEx::~TFor_GrpEx() { *FAlive = false; }

const TConcretaLink *TFor_GrpEx::Members() const { return dynamic_cast<const TConcretaLink *>(Self().GetLink()); }

bool TFor_GrpEx::StopChain(const TObjList &aCircuit, const TCommonObj *) const
{
    const TConcretaLink *members = Members();
    // A group already in the walk stops it, so a group reached again through its own members
    // cannot loop.
    return !members || members->LinkCount() == 0
        || std::find(aCircuit.rbegin(), aCircuit.rend(), &Self()) != aCircuit.rend();
}

// Only the last action in the walk decides, and only when it has exExec and a Value from 1 to
// aCount. With Value 3 and five members, the third member is picked; any other case gives 0,
// meaning no pick.
int TFor_GrpEx::ChosenMember(const TObjList &aCircuit, int aCount) const
{
    const auto last = std::find_if(aCircuit.rbegin(), aCircuit.rend(), [](const TCommonObj *o) {
        return o && inSet(o->GetObjInfo().ActType, awAction);
    });
    if (last == aCircuit.rend())
        return 0;
    const auto *action = dynamic_cast<const TActionObj *>(*last);
    if (!action || !inSet(action->ActParam.ExeType, exExec))
        return 0;
    const std::int32_t v = action->ActParam.Value;
    return v >= 1 && v <= aCount ? v : 0;
}

bool TFor_GrpEx::Run(TCircuit &aCircuit, TCommonObj *aAction)
{
    if (StopChain(aCircuit.Objs, aAction))
        return false;
    const int count = Members()->LinkCount();
    if (const int chosen = ChosenMember(aCircuit.Objs, count)) {
        // The picked member runs without moving the turn. With FOrder 2 and a pick of 4, member 4
        // runs and FOrder goes back to 2, unless the executor was destroyed meanwhile.
        const int keep = FOrder;
        const std::shared_ptr<bool> alive = FAlive;
        FOrder = chosen;
        RunInTurn(aCircuit, aAction, false);
        if (*alive)
            FOrder = keep;
        return true;
    }
    const TActType kinds = Self().Param.ActType;
    // When several kinds are set, etAll wins over etOrder, and etOrder wins over etOrder2.
    if (inSet(kinds, etAll)) {
        RunAll(aCircuit, aAction);
    } else if (inSet(kinds, etOrder)) {
        // A position left out of range, for example after members were removed, starts the round
        // again at 1.
        if (FOrder < 1 || FOrder > count)
            FOrder = 1;
        RunInTurn(aCircuit, aAction, true);
    } else if (inSet(kinds, etOrder2)) {
        // 0 stands for the last member, so every member is as likely.
        const int drawn = Draw ? Draw(count) : 0;
        FOrder = drawn >= 1 && drawn <= count ? drawn : count;
        RunInTurn(aCircuit, aAction, false);
    }
    return true;
}

void TFor_GrpEx::RunAll(TCircuit &aCircuit, TCommonObj *aAction)
{
    const TConcretaLink *members = Members();
    FOrder = members->LinkCount();
    // The group enters the walk once, and each member then gets its own copy of it, so objects one
    // member adds do not reach the next member.
    aCircuit.Objs.push_back(&Self());
    const std::shared_ptr<bool> alive = FAlive;
    // A member's run may let go of other members, or of the group.
    const TObjList all = members->Targets();
    for (TCommonObj *member : all) {
        const TObjList &now = members->Targets();
        if (std::find(now.begin(), now.end(), member) == now.end())
            continue;
        if (TExe *ex = member->Ex()) {
            TCircuit branch = aCircuit;
            ex->Exec(branch, aAction);
        }
        if (!*alive)
            return;
    }
}

// The TAdvance guard moves the turn in its destructor, so the turn advances even when the run ends
// early. With three members, FOrder 3 becomes 4, which is above the count, so it wraps to 1.
void TFor_GrpEx::RunInTurn(TCircuit &aCircuit, TCommonObj *aAction, bool aAdvance)
{
    // Moves on when the run ends, however it ends (a group freed by its
    // member's run has nothing to move on).
    struct TAdvance {
        TFor_GrpEx &Ex;
        std::shared_ptr<bool> Alive;
        bool On;
        ~TAdvance()
        {
            if (!On || !*Alive)
                return;
            const TConcretaLink *members = Ex.Members();
            const int count = members ? members->LinkCount() : 0;
            ++Ex.FOrder;
            if (Ex.FOrder > count)
                Ex.FOrder = 1;
            else if (Ex.FOrder <= 0)
                Ex.FOrder = count;
        }
    } advance{*this, FAlive, aAdvance};
    // Unlike RunAll, the group is pushed onto the caller's own walk, and the member runs on that
    // same walk.
    aCircuit.Objs.push_back(&Self());
    // FOrder is 1-based and the link index is 0-based; an empty slot runs nothing.
    if (TCommonObj *member = Members()->GetLink(FOrder - 1))
        if (TExe *ex = member->Ex())
            ex->Exec(aCircuit, aAction);
}

// ---- the group ----

TObjParam TFor_Group::DefaultParam()
{
    return ActionDefaults(setOf(atDrag) | setOf(etAll) | setOf(etOriginal));
}

TFor_Group::TFor_Group(TMakeInfo2 &aInfo) : TMultiLinkAction(aInfo, DefaultParam())
{
    SetLink(std::make_unique<TGroupLink>(*this));
}

const TObjInfo &TFor_Group::ClassInfo()
{
    static const TObjInfo info = [] {
        TObjInfo i = ClassInfoOf(1510, categories::Action.toString(), names::Group.toString(), setOf(otLink),
                                 setOf(atDrag) | setOf(etAll) | setOf(etOrder) | setOf(etOrder2) | setOf(etOriginal),
                                 &MakeAs<TFor_Group>);
        i.Caption = names::Group.toString();
        i.Hint = QStringLiteral("グループにまとめる");
        i.FilePath = QStringLiteral("func_group.jpg");
        return i;
    }();
    return info;
}

const TObjList &TFor_Group::Members() const
{
    // A static empty list lets callers hold the reference even when the group has no link.
    static const TObjList none;
    const auto *link = dynamic_cast<const TConcretaLink *>(GetLink());
    return link ? link->Targets() : none;
}

void TFor_Group::CreateMode(TSysMode aMode)
{
    TMultiLinkAction::CreateMode(aMode);
    if (aMode == smExec)
        SetEx(std::make_unique<TFor_GrpEx>(*this));
}

void TFor_Group::DrawObj(TCanvas &aCanvas)
{
    const QRect box = ActionRect(BCenter());
    DrawBox(aCanvas, box, Param.LineColor, MultiTarget());
    drawActionCaption(aCanvas, box, QStringLiteral("ｸﾞﾙｰﾌﾟ"));
}

TCommonObj *TFor_Group::LinkObjFrom(TCommonObj *aObj, int aX, int aY)
{
    // The point (-1, -1) always resolves to the group itself.
    if (aX == -1 && aY == -1)
        return this;
    if (!aObj)
        return nullptr;
    const QString &name = aObj->GetObjInfo().Name;
    // Actions, conductors, the class named in the test, and any showable object link to the group;
    // every other object gives null.
    if (name == names::Action || name == names::Conductor || name == QStringLiteral("オリジ出力") || aObj->ICan(atShow))
        return this;
    return nullptr;
}

const TEventClassInfo *TFor_Group::OwnEvent(IGrabHandle *, const TEventClassInfo *aEvent)
{
    // Events reach the group only in lesson mode; otherwise the handler is dropped.
    return Info().SysMode == smExec ? aEvent : nullptr;
}

void TFor_Group::LoadOption(TMetaStream &aStream)
{
    LinkNames.clear();
    // Records before version 2.0 keep member names in the older layout.
    if (VersionBelow(FVersion, 2.0))
        LoadOption_Old(aStream);
    else
        TMultiLinkAction::LoadOption(aStream);
}

void TFor_Group::LoadOption_Old(TMetaStream &aStream)
{
    FTargetId.clear();
    LinkNames.clear();
    const std::int32_t count = aStream.readInt32();
    // Every name takes its length word at least.
    const qint64 n = std::clamp<qint64>(count, 0, aStream.remaining() / 4);
    for (qint64 i = 0; i < n; ++i)
        LinkNames.push_back(aStream.readString());
    // One zero id is kept per name read; the names themselves are resolved in UpdateLink.
    FTargetId.assign(size_t(n), 0);
}

void TFor_Group::UpdateLink(TCustomCompo *aCompo)
{
    // The names are taken out before the base update, which leaves LinkNames empty. Each name is
    // then looked up on the page, and names without an id, or that lead back to the group itself,
    // are skipped.
    const QStringList names = std::exchange(LinkNames, {});
    TMultiLinkAction::UpdateLink(aCompo);
    TLink *link = GetLink();
    if (!link || !aCompo)
        return;
    for (const QString &name : names)
        if (const std::int64_t id = aCompo->ObjIdx(name); id != 0)
            if (TCommonObj *member = aCompo->GetObjs(id); member && member != this)
                link->AddLink(member);
}

void TFor_Group::AddCustomPanels(std::vector<TPropPage> &aPages) const
{
    auto kind = [](const char16_t *aCaption, TActKind aKind) {
        TPropField f;
        f.Group = QStringLiteral("実 行");
        f.Caption = QString::fromUtf16(aCaption);
        f.Kind = TPropKind::Check;
        f.Get = [aKind](const TCommonObj &o) { return QVariant(inSet(o.Param.ActType, aKind)); };
        f.Set = [aKind](TCommonObj &o, const QVariant &v) {
            TActType &kinds = o.Param.ActType;
            // Each check switches one kind bit on the group's own Param, independently of the
            // other kinds.
            kinds = v.toBool() ? include(kinds, aKind) : exclude(kinds, aKind);
            return QString();
        };
        return f;
    };
    aPages.push_back(TPropPage{names::Group.toString(),
                               {kind(u"ドラッグ可", atDrag), kind(u"同時実行", etAll), kind(u"順次実行", etOrder),
                                kind(u"ランダム実行", etOrder2)}});
}

} // namespace mirtas
