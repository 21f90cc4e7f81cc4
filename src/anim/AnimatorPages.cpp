// The animator's pages in the property box: the key list with the time of
// each step, and the turn over the whole animation.
#include "anim/Animator.h"

#include "model/PropertyPages.h"

#include <cmath>
#include <numbers>

namespace mirtas {

namespace {

// The angle field shows degrees while ActParam.Angle holds radians: 90 shown is stored as 90 ×
// kDegree ≈ 1.5708.
constexpr double kDegree = std::numbers::pi / 180.0;
// The longest step a key may take: one hour.
constexpr double kMaxKeyMs = 3600000;

TAnimator &self(TCommonObj &o) { return static_cast<TAnimator &>(o); }
const TAnimator &self(const TCommonObj &o) { return static_cast<const TAnimator &>(o); }

// The turn page's real fields share these settings: one decimal, the given bounds and unit; Get
// and Set are filled in by the caller.
TPropField realField(const QString &aGroup, const QString &aCaption, double aMin, double aMax, const QString &aUnit)
{
    TPropField f;
    f.Group = aGroup;
    f.Caption = aCaption;
    f.Kind = TPropKind::Real;
    f.Min = aMin;
    f.Max = aMax;
    f.Decimals = 1;
    f.Unit = aUnit;
    return f;
}

} // namespace

// Builds the key grid page always and the turn page only while there is a target.
void TAnimator::AddCustomPanels(std::vector<TPropPage> &aPages) const
{
    TPropField keys;
    keys.Caption = QStringLiteral("キー");
    keys.Kind = TPropKind::Grid;
    keys.CheckColumn = false;
    keys.Columns = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("時間")};
    keys.Min = 0;
    keys.Max = kMaxKeyMs;
    keys.Decimals = 0;
    // Row 0 is the target's centre with X and Y only, so it has no time; the rows after it are the
    // keys in step order, each with its time.
    keys.Get = [](const TCommonObj &o) {
        const TAnimator &a = self(o);
        QVariantList rows;
        if (const TCommonObj *target = a.Target()) {
            const TRealPoint c = target->BCenter();
            rows.append(QVariant(QVariantList{c.rx, c.ry}));
        }
        for (int i = 0; i < a.KeyCount(); ++i) {
            const TRealPoint c = a.GetPosition(i);
            rows.append(QVariant(QVariantList{c.rx, c.ry, a.GetTime(i)}));
        }
        return QVariant(rows);
    };
    keys.SetCell = [](TCommonObj &o, int aRow, int aColumn, const QVariant &v) {
        TAnimator &a = self(o);
        // Row 0 holds the target's centre, so grid row 3 edits key 2.
        const int key = aRow - 1;
        // Only the time column of a key row can be changed; a position or the target row is
        // refused with a message that keys are moved by dragging them.
        if (aColumn != 2 || key < 0 || key >= a.KeyCount())
            return QStringLiteral("変えられるのは各キーの時間だけです。キーの位置はキーを動かして変えて下さい。");
        // The grid allows 0..kMaxKeyMs; the value is rounded to whole milliseconds, so 1499.6
        // becomes 1500.
        a.SetTime(key, std::int32_t(std::llround(v.toDouble())));
        return QString();
    };
    aPages.push_back({QStringLiteral("時間"), {keys}});

    // MovePos is measured from the target's centre, so the turn has no meaning without a target.
    if (!Target())
        return;
    const QString group = QStringLiteral("回 転");
    TPropField apply;
    apply.Group = group;
    apply.Caption = QStringLiteral("適用");
    apply.Kind = TPropKind::Check;
    // The check mirrors the exRotate bit alone.
    apply.Get = [](const TCommonObj &o) { return inSet(self(o).ActParam.ExeType, exRotate); };
    apply.Set = [](TCommonObj &o, const QVariant &v) {
        TExeType &e = self(o).ActParam.ExeType;
        // include and exclude change only exRotate; the other ExeType bits stay as they were.
        e = TExeType(v.toBool() ? include(e, exRotate) : exclude(e, exRotate));
        return QString();
    };
    // ±3600 degrees allows up to ten whole turns either way.
    TPropField angle = realField(group, QStringLiteral("角度"), -3600, 3600, QStringLiteral("度"));
    angle.Get = [](const TCommonObj &o) { return QVariant(self(o).ActParam.Angle / kDegree); };
    angle.Set = [](TCommonObj &o, const QVariant &v) {
        self(o).ActParam.Angle = v.toDouble() * kDegree;
        return QString();
    };
    // X and Y are MovePos, the offset of the turning centre from the target's centre.
    TPropField x = realField(group, QStringLiteral("X"), -20000, 20000, {});
    x.Get = [](const TCommonObj &o) { return QVariant(self(o).ActParam.MovePosX); };
    x.Set = [](TCommonObj &o, const QVariant &v) {
        self(o).ActParam.MovePosX = v.toDouble();
        return QString();
    };
    TPropField y = realField(group, QStringLiteral("Y"), -20000, 20000, {});
    y.Get = [](const TCommonObj &o) { return QVariant(self(o).ActParam.MovePosY); };
    y.Set = [](TCommonObj &o, const QVariant &v) {
        self(o).ActParam.MovePosY = v.toDouble();
        return QString();
    };
    aPages.push_back({group, {apply, angle, x, y}});
}

} // namespace mirtas
