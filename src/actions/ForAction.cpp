#include "actions/ForAction.h"

#include "actions/ActEx.h"
#include "actions/Links.h"
#include "model/DisplayNames.h"
#include "model/PaletteCategories.h"
#include "platform/Canvas.h"
#include "stream/MetaStream.h"

namespace mirtas {

// ---- the general action ----

TObjParam TFor_Action::DefaultParam()
{
    TObjParam p;
    p.Layer = 10;
    p.Priority = 30;
    p.ActType = setOf(awAction);
    p.Width = 1;
    p.Grabs = 0;
    p.LineColor = clBlack;
    p.FaceColor = clNone;
    p.Coating = false;
    return p;
}

TFor_Action::TFor_Action(TMakeInfo2 &aInfo) : TSingleLinkAction(aInfo, DefaultParam())
{
    SetLink(std::make_unique<TFor_ActLink>(*this));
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
    TSingleLinkAction::DrawObj(aCanvas);
    // "Action" from 14 pixels left of and 7 above the centre.
    const QRect box = ActionRect(BCenter());
    QPainter &painter = aCanvas.painter();
    painter.save();
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::black);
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
    FPolygon.clear();
    FVisible = false;
}

void TCompoAction::SaveToMStream(TMetaStream &aStream) const { aStream.writeInt32(0); }

} // namespace mirtas
