/*
 * Implements the page-turn action and the page-open event. TFor_Page stores its target in
 * ActParam: Value holds the page or offset, and an empty Text marks the target as relative.
 * SetTarget is the one place that checks and writes that pair, and both property fields go through
 * it. In a lesson TPageEx reads the pair and hands it to the page control. TOnPage holds any
 * number of targets; when its page opens it runs its executor, which passes those targets to the
 * page control to start.
 */
#include "actions/PageActions.h"

#include "model/DisplayNames.h"
#include "model/MakeInfo.h"
#include "model/MetaBook.h"
#include "model/PaletteCategories.h"
#include "model/PropertyPages.h"
#include "platform/Canvas.h"

#include <QFontMetrics>
#include <QPainter>

namespace mirtas {

namespace {

// Class name of the page-open event in its class info.
const QString kOnPageName = QStringLiteral("ONページ");

// A short caption in the action box, at aLeft, aTop (the top of the text).
void boxText(TCanvas &aCanvas, int aLeft, int aTop, const QString &aText, Qt::GlobalColor aColor)
{
    QPainter &painter = aCanvas.painter();
    painter.save();
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(aColor);
    // drawText takes a baseline, so the ascent is added to place the top of the text at aTop.
    painter.drawText(QPoint(aLeft, aTop + QFontMetrics(font).ascent()), aText);
    painter.restore();
}

int textWidth(TCanvas &aCanvas, const QString &aText)
{
    QFont font = aCanvas.painter().font();
    // Uses the same 11-pixel size as boxText, so the measured width matches what is drawn.
    font.setPixelSize(11);
    return QFontMetrics(font).horizontalAdvance(aText);
}

} // namespace

// ---- executor ----

bool TPageEx::Run(TCircuit &, TCommonObj *)
{
    // An empty Text selects the relative jump; SetTarget is what clears it.
    if (const auto *action = dynamic_cast<const TActionObj *>(&Self()))
        GoTo(action->ActParam.Value, action->ActParam.Text.isEmpty());
    // Answers true even when there is no action or no page control, so the walk goes on.
    return true;
}

void TPageEx::GoTo(std::int64_t aValue, bool aRelative) const
{
    if (IPageControl *control = Info().PageControl)
        control->GoTo(aValue, aRelative);
}

void TPageEx::ClearPage() const
{
    if (IPageControl *control = Info().PageControl)
        control->ClearPage();
}

// ---- the page action ----

TObjParam TFor_Page::DefaultParam()
{
    TObjParam p = ActionDefaults(setOf(awPage));
    p.Text = QStringLiteral("Page");
    return p;
}

TFor_Page::TFor_Page(TMakeInfo2 &aInfo) : TSingleLinkAction(aInfo, DefaultParam())
{
    SetLink(std::make_unique<TFor_PageLink>(*this));
    // The page or offset starts at 1.
    ActParam.Value = 1;
}

const TObjInfo &TFor_Page::ClassInfo()
{
    static const TObjInfo info = [] {
        TObjInfo i = ClassInfoOf(1320, categories::Action.toString(), names::PageControl.toString(), setOf(otAction),
                                 setOf(awPage), &MakeAs<TFor_Page>);
        i.Caption = QStringLiteral("頁送り");
        i.Hint = QStringLiteral("指定した頁に送る");
        i.FilePath = QStringLiteral("func_page.jpg");
        return i;
    }();
    return info;
}

void TFor_Page::CreateMode(TSysMode aMode)
{
    TSingleLinkAction::CreateMode(aMode);
    if (aMode == smExec)
        SetEx(std::make_unique<TPageEx>(*this));
}

void TFor_Page::DrawObj(TCanvas &aCanvas)
{
    const TRealPoint c = BCenter();
    DrawBox(aCanvas, ActionRect(c), Param.LineColor, false, true, false);
    const QPoint centre = ActionRect(c).center();
    boxText(aCanvas, centre.x() - 14, centre.y() - 5, QStringLiteral("ﾍﾟｰｼﾞ"), Qt::blue);
}

const TMetaBook *TFor_Page::Book() const
{
    // The nearest enclosing book up the parent chain; none when the action sits outside any book.
    for (const TCommonObj *node = Parent(); node; node = node->Parent())
        if (const auto *book = dynamic_cast<const TMetaBook *>(node))
            return book;
    return nullptr;
}

QString TFor_Page::PageLabel(const TMetaBook &aBook, int aPage)
{
    const QString name = aBook.GetPageName(aPage);
    // A page without a name is shown by its number.
    return name.isEmpty() ? QString::number(aPage) : name;
}

QString TFor_Page::SetTarget(const TMetaBook *aBook, std::int64_t aValue, bool aRelative)
{
    // Checked before narrowing, so a 64-bit entry can never wrap into a valid page.
    if (aValue < INT32_MIN || aValue > INT32_MAX)
        return NoSuchPageMessage();
    // Any int32 offset is accepted; clearing Text is what marks the target as relative.
    if (aRelative) {
        ActParam.Text.clear();
        ActParam.Value = std::int32_t(aValue);
        return {};
    }
    // Absolute pages run from 1 to PageCount - 1. With PageCount 5, pages 1 to 4 pass and 5 or 0
    // return the error text. An empty string means success.
    if (!aBook || aValue <= 0 || aValue >= aBook->PageCount())
        return NoSuchPageMessage();
    ActParam.Value = std::int32_t(aValue);
    ActParam.Text = PageLabel(*aBook, int(aValue));
    return {};
}

void TFor_Page::AddCustomPanels(std::vector<TPropPage> &aPages) const
{
    // These fields are only attached to TFor_Page, so the downcast holds.
    auto self = [](TCommonObj &o) -> TFor_Page & { return static_cast<TFor_Page &>(o); };
    auto cself = [](const TCommonObj &o) -> const TFor_Page & { return static_cast<const TFor_Page &>(o); };
    const QString group = QStringLiteral("移 動");

    TPropField page;
    page.Group = group;
    page.Caption = QStringLiteral("頁");
    page.Kind = TPropKind::Integer;
    page.Min = -kMaxEntry;
    page.Max = kMaxEntry;
    page.Get = [cself](const TCommonObj &o) { return QVariant(cself(o).ActParam.Value); };
    page.Set = [self](TCommonObj &o, const QVariant &v) {
        TFor_Page &a = self(o);
        // A new number keeps the current relative setting.
        return a.SetTarget(a.Book(), v.toLongLong(), a.Relative());
    };

    TPropField relative;
    relative.Group = group;
    relative.Caption = QStringLiteral("相対");
    relative.Kind = TPropKind::Check;
    relative.Get = [cself](const TCommonObj &o) { return QVariant(cself(o).Relative()); };
    relative.Set = [self](TCommonObj &o, const QVariant &v) {
        TFor_Page &a = self(o);
        // Toggling rechecks the current value; turning relative off while Value is 0 fails and
        // leaves everything unchanged.
        return a.SetTarget(a.Book(), a.ActParam.Value, v.toBool());
    };

    // The name as the page is called now, not as it was when chosen.
    TPropField name;
    name.Group = group;
    name.Caption = QStringLiteral("頁名");
    name.Kind = TPropKind::Label;
    name.Get = [cself](const TCommonObj &o) {
        const TFor_Page &a = cself(o);
        const TMetaBook *book = a.Book();
        // Falls back to the stored Text when relative or when the page has gone out of range.
        if (a.Relative() || !book || a.ActParam.Value <= 0 || a.ActParam.Value >= book->PageCount())
            return QVariant(a.ActParam.Text);
        return QVariant(PageLabel(*book, a.ActParam.Value));
    };

    aPages.push_back(TPropPage{QStringLiteral("ページ制御"), {page, relative, name}});
}

// ---- the page-open event ----

bool TOnPageLink::CanLink(TCommonObj *aObj) const
{
    // No event may point at another page-open event.
    if (!aObj || dynamic_cast<TOnPage *>(aObj))
        return false;
    const TObjInfo &cls = aObj->GetObjInfo();
    // Only machinery that cannot be shown, excluding page control and copy-paste.
    return !inSet(cls.ActType, atShow) && cls.Name != names::PageControl && cls.Name != names::CopyPaste;
}

bool TOnPageE::Run(TCircuit &, TCommonObj *)
{
    const auto *link = dynamic_cast<const TConcretaLink *>(Self().GetLink());
    // With nothing linked, the run reports false and starts nothing.
    if (!link || !link->IsLinked())
        return false;
    // Targets go over in the holder's order: layer, then priority.
    if (IPageControl *control = Info().PageControl)
        control->StartOnPage(link->Targets());
    return true;
}

TObjParam TOnPage::DefaultParam()
{
    TObjParam p;
    p.Layer = 11;
    p.Priority = 30;
    // No kinds, so the event is not clickable or draggable by default.
    p.ActType = 0;
    p.Width = 1;
    return p;
}

TOnPage::TOnPage(TMakeInfo2 &aInfo) : TMultiLinkAction(aInfo, DefaultParam())
{
    SetLink(std::make_unique<TOnPageLink>(*this));
}

const TObjInfo &TOnPage::ClassInfo()
{
    static const TObjInfo info = [] {
        TObjInfo i = ClassInfoOf(1580, categories::Action.toString(), kOnPageName, setOf(otEvent), 0,
                                 &MakeAs<TOnPage>);
        i.Caption = QStringLiteral("ON-頁");
        i.Hint = QStringLiteral("頁開イベント");
        i.FilePath = QStringLiteral("OnPage.bmp");
        return i;
    }();
    return info;
}

void TOnPage::CreateMode(TSysMode aMode)
{
    TMultiLinkAction::CreateMode(aMode);
    if (aMode == smExec)
        SetEx(std::make_unique<TOnPageEx>(*this));
}

void TOnPage::Open(int aPNo)
{
    // The base Open runs first; the executor exists only after CreateMode(smExec), so outside a
    // lesson nothing runs.
    TMultiLinkAction::Open(aPNo);
    if (TExe *ex = Ex()) {
        // A fresh, empty walk with no action behind it.
        TObjList circuit;
        ex->Exec(circuit, nullptr);
    }
}

void TOnPage::DrawObj(TCanvas &aCanvas)
{
    const QRect box = ActionRect(BCenter());
    DrawBox(aCanvas, box, Param.LineColor, MultiTarget(), false, true);
    const QString text = QStringLiteral("ON頁");
    const QPoint centre = box.center();
    // Centred horizontally using the same 11-pixel metrics that boxText draws with.
    boxText(aCanvas, centre.x() - textWidth(aCanvas, text) / 2, centre.y() - 5, text, Qt::black);
}

void TOnPage::LoadOption(TMetaStream &aStream)
{
    TMultiLinkAction::LoadOption(aStream);
    // A loaded layer of 10 is moved to 11, the event's default layer.
    if (Param.Layer == 10)
        Param.Layer = 11;
}

} // namespace mirtas
