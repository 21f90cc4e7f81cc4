/*
 * Implements the general action TFor_Action and the hidden button action TCompoAction. TFor_Action
 * installs a TFor_ActLink as its single link and, in lesson mode only, a TForActEx executor; it
 * draws its box with the word "Action", and its property page reads and writes its ActParam. The
 * page has check fields, each of which switches one TExeKind bit of ExeType, and real fields, each
 * of which converts one value between its displayed unit and its stored form. TCompoAction starts
 * with no outline and invisible, and it writes an empty record.
 */
#include "actions/ForAction.h"

#include "actions/ActEx.h"
#include "actions/Links.h"
#include "model/DisplayNames.h"
#include "model/PaletteCategories.h"
#include "model/PropertyPages.h"
#include "platform/Canvas.h"
#include "stream/MetaStream.h"

namespace mirtas {

// ---- the general action ----

TObjParam TFor_Action::DefaultParam()
{
    return ActionDefaults(setOf(awAction));
}

TFor_Action::TFor_Action(TMakeInfo2 &aInfo) : TSingleLinkAction(aInfo, DefaultParam())
{
    // The link is installed in the constructor, before any record is read, so loading finds a link
    // to fill.
    SetLink(std::make_unique<TFor_ActLink>(*this));
    // A new action scales by 100 %: a factor of 0 would shrink its target to
    // nothing. A book's stored record replaces this when it is read.
    ActParam.Scaling = 1.0;
}

void TFor_Action::AddCustomPanels(std::vector<TPropPage> &aPages) const
{
    // Both accessors cast without checking, so the fields built here work only on TFor_Action
    // objects.
    auto param = [](TCommonObj &o) -> TActParam & { return static_cast<TFor_Action &>(o).ActParam; };
    auto cparam = [](const TCommonObj &o) -> const TActParam & { return static_cast<const TFor_Action &>(o).ActParam; };
    // Builds a check field for one effect bit. Each check is independent: switching one effect on
    // never clears another in ExeType.
    auto effect = [&](const char16_t *aGroup, const char16_t *aCaption, TExeKind aKind) {
        TPropField f;
        f.Group = QString::fromUtf16(aGroup);
        f.Caption = QString::fromUtf16(aCaption);
        f.Kind = TPropKind::Check;
        f.Get = [cparam, aKind](const TCommonObj &o) { return inSet(cparam(o).ExeType, aKind); };
        f.Set = [param, aKind](TCommonObj &o, const QVariant &v) {
            TExeType &e = param(o).ExeType;
            e = TExeType(v.toBool() ? include(e, aKind) : exclude(e, aKind));
            return QString();
        };
        return f;
    };
    // Builds a real field with one decimal place. Its Set stores the converted value without
    // testing Min or Max itself.
    auto real = [&](const char16_t *aGroup, const char16_t *aCaption, double aMin, double aMax, const char16_t *aUnit,
                    std::function<double(const TActParam &)> aGet, std::function<void(TActParam &, double)> aSet) {
        TPropField f;
        f.Group = QString::fromUtf16(aGroup);
        f.Caption = QString::fromUtf16(aCaption);
        f.Kind = TPropKind::Real;
        f.Min = aMin;
        f.Max = aMax;
        f.Decimals = 1;
        f.Unit = QString::fromUtf16(aUnit);
        f.Get = [cparam, aGet](const TCommonObj &o) { return QVariant(aGet(cparam(o))); };
        f.Set = [param, aSet](TCommonObj &o, const QVariant &v) {
            aSet(param(o), v.toDouble());
            return QString();
        };
        return f;
    };
    // The angle is kept in radians and shown in degrees: a stored π / 2 shows as 90, and entering
    // 90 stores π / 2.
    constexpr double kDegree = 3.14159265358979323846 / 180.0;
    TPropPage page{QStringLiteral("アクション"), {}};
    page.Fields = {
        effect(u"表 示", u"表示", exShow),
        effect(u"表 示", u"非表示", exHide),
        effect(u"表 示", u"ON/OFF交互", exAlt),
        effect(u"反 転", u"左右", exLineSymm),
        effect(u"反 転", u"上下", exTurnUpside),
        effect(u"回 転", u"適用", exRotate),
        real(u"回 転", u"角度", -3600, 3600, u"度", [=](const TActParam &p) { return p.Angle / kDegree; },
             [=](TActParam &p, double v) { p.Angle = v * kDegree; }),
        effect(u"移 動", u"適用", exMove),
        real(u"移 動", u"X", -10000, 10000, u"", [](const TActParam &p) { return p.MovePosX; },
             [](TActParam &p, double v) { p.MovePosX = v; }),
        real(u"移 動", u"Y", -10000, 10000, u"", [](const TActParam &p) { return p.MovePosY; },
             [](TActParam &p, double v) { p.MovePosY = v; }),
        effect(u"拡 縮", u"適用", exScaling),
        real(u"拡 縮", u"倍率", 0.1, 10000, u"％", [](const TActParam &p) { return p.Scaling * 100.0; },
             [](TActParam &p, double v) { p.Scaling = v / 100.0; }),
    };
    aPages.push_back(std::move(page));
}

const TObjInfo &TFor_Action::ClassInfo()
{
    static const TObjInfo info = [] {
        TObjInfo i = ClassInfoOf(1500, categories::Action.toString(), names::Action.toString(), setOf(otAction),
                                 setOf(awAction), &MakeAs<TFor_Action>);
        i.Caption = names::Action.toString();
        i.Hint = QStringLiteral("表示/非表示/移動などを行う");
        i.FilePath = QStringLiteral("func_action.jpg");
        return i;
    }();
    return info;
}

void TFor_Action::CreateMode(TSysMode aMode)
{
    TSingleLinkAction::CreateMode(aMode);
    if (aMode == smExec)
        SetEx(std::make_unique<TForActEx>(*this));
}

void TFor_Action::DrawObj(TCanvas &aCanvas)
{
    // The base draws the box and its ports first, so the word is painted on top of them.
    TSingleLinkAction::DrawObj(aCanvas);
    // "Action" from 14 pixels left of and 7 above the centre.
    const QRect box = ActionRect(BCenter());
    QPainter &painter = aCanvas.painter();
    // Saving and restoring the painter keeps the 11-pixel font and the black pen from leaking into
    // later drawing.
    painter.save();
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The text rectangle starts 4 pixels in from the box's top left corner and is one box wide and
    // one box high.
    painter.drawText(QRect(box.left() + 4, box.top() + 4, kBoxWidth, kBoxHeight),
                     Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Action"));
    painter.restore();
}

// ---- the hidden action of a button ----

TObjParam TCompoAction::DefaultParam()
{
    TObjParam p;
    p.Layer = 10;
    p.Priority = 50;
    p.Text = QStringLiteral("Page");
    return p;
}

TCompoAction::TCompoAction(TMakeInfo2 &aInfo, const TObjParam &aParam) : TSingleLinkAction(aInfo, aParam)
{
    // The outline is cleared and the action is made invisible at construction, so it is never
    // drawn and never hit on the page.
    FPolygon.clear();
    FVisible = false;
}

// The record holds nothing but a zero int32; the button rebuilds the action after reading.
void TCompoAction::SaveToMStream(TMetaStream &aStream) const { aStream.writeInt32(0); }

} // namespace mirtas
