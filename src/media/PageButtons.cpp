/*
 * Defines three page buttons, for next page, previous page and page clear, as stamp components.
 * Each one makes its own action object when it is constructed. Also defined are the executors
 * those actions run in a lesson. Every button's record and class info come from the two helpers
 * below, so each is shown in a lesson and carries awPage. registerPageButtonClasses adds the three
 * button infos to the class list; the page button action's info stays out of it.
 */
#include "media/PageButtons.h"

#include "model/AClassList.h"
#include "model/MakeInfo.h"
#include "model/PaletteCategories.h"
#include "model/PropertyPages.h"

namespace mirtas {

namespace {

// A button's record: the stamp buttons' defaults under the class's name,
// clickable in a lesson.
TObjParam buttonParam(const QString &aName)
{
    // Starts from the stamp defaults, so only the name and the two action flags differ.
    TObjParam p = TStampCompo::DefaultParam();
    p.ObjName = aName;
    p.ActType = include(p.ActType, atShow);
    p.ActType = include(p.ActType, awPage);
    return p;
}

TObjInfo buttonInfo(std::int32_t aIndex, const char16_t *aName, TObjFactory aMake, const char16_t *aCaption,
                    const char16_t *aHint, const char16_t *aFile)
{
    // Each button is a stamp class in the Action category.
    TObjInfo i = ClassInfoOf(aIndex, categories::Action.toString(), QString::fromUtf16(aName), setOf(otStamp),
                             setOf(atShow, awPage), aMake);
    i.Caption = QString::fromUtf16(aCaption);
    i.Hint = QString::fromUtf16(aHint);
    i.FilePath = QString::fromUtf16(aFile);
    return i;
}

} // namespace

const TObjInfo &PageButtonActionInfo()
{
    // Never registered: only a page button makes one.
    static const TObjInfo info = ClassInfoOf(-1, categories::Action.toString(), QStringLiteral("ページ制御"),
                                             setOf(otAction), setOf(awPage), nullptr);
    return info;
}

// ---- executors ----

bool TForwardActEx::Run(TCircuit &, TCommonObj *)
{
    // One page forward; TBackActEx below goes one page back with -1.
    GoTo(1, true);
    return true;
}

bool TBackActEx::Run(TCircuit &, TCommonObj *)
{
    GoTo(-1, true);
    return true;
}

bool TClearActEx::Run(TCircuit &, TCommonObj *)
{
    ClearPage();
    return true;
}

TClearAction::TClearAction(TMakeInfo2 &aInfo) : TPageButtonAction(aInfo, QString())
{
    // include adds each flag without dropping the action flags the base already set.
    Param.ActType = include(Param.ActType, atShow);
    Param.ActType = include(Param.ActType, awPage);
}

// ---- buttons ----

TForwardButton::TForwardButton(TMakeInfo2 &aInfo) : TStampCompo(aInfo, buttonParam(ClassInfo().Name))
{
    // The stamp's picture is the class info's file; the action it runs is made here with its own
    // name.
    CreateStamp(ClassInfo().FilePath, MakeObj<TForwardAction>(aInfo, QStringLiteral("次頁アクション")));
}

const TObjInfo &TForwardButton::ClassInfo()
{
    static const TObjInfo info = buttonInfo(1300, u"次ページボタン", &MakeAs<TForwardButton>, u"ﾎﾞﾀﾝ次頁",
                                            u"次頁を表示するボタン", u"forward_btn.emf");
    return info;
}

TBackButton::TBackButton(TMakeInfo2 &aInfo) : TStampCompo(aInfo, buttonParam(ClassInfo().Name))
{
    CreateStamp(ClassInfo().FilePath, MakeObj<TBackAction>(aInfo, QStringLiteral("前頁アクション")));
}

const TObjInfo &TBackButton::ClassInfo()
{
    static const TObjInfo info = buttonInfo(1310, u"前ページボタン", &MakeAs<TBackButton>, u"ﾎﾞﾀﾝ前頁",
                                            u"前頁を表示するボタン", u"back_btn.emf");
    return info;
}

TPageClearButton::TPageClearButton(TMakeInfo2 &aInfo) : TStampCompo(aInfo, buttonParam(ClassInfo().Name))
{
    CreateStamp(ClassInfo().FilePath, MakeObj<TClearAction>(aInfo));
}

const TObjInfo &TPageClearButton::ClassInfo()
{
    static const TObjInfo info = buttonInfo(1330, u"ページクリア", &MakeAs<TPageClearButton>, u"頁クリア",
                                            u"頁を初期表示するボタン", u"PageClear.emf");
    return info;
}

void TPageClearButton::Open(int aPNo)
{
    const bool lesson = Action() && Action()->Ex();
    // A lesson is under way when the action has an executor. After the first lesson open, with
    // reset on open, the page is cleared instead of the stamp being opened again. Without a page
    // control nothing happens.
    if (lesson && FOpend && ResetOnOpen()) {
        if (IPageControl *control = Info().PageControl)
            control->ClearPage();
        return;
    }
    TStampCompo::Open(aPNo);
    // Set only in a lesson, so opens while editing never trigger the clear.
    if (lesson)
        FOpend = true;
}

void TPageClearButton::AddCustomPanels(std::vector<TPropPage> &aPages) const
{
    TPropField onOpen;
    onOpen.Group = QStringLiteral("実 行");
    onOpen.Caption = QStringLiteral("ON頁で作動");
    onOpen.Kind = TPropKind::Check;
    // Both accessors cast to TPageClearButton, so this page may only be given objects of this
    // class.
    onOpen.Get = [](const TCommonObj &o) { return QVariant(static_cast<const TPageClearButton &>(o).ResetOnOpen()); };
    onOpen.Set = [](TCommonObj &o, const QVariant &v) {
        static_cast<TPageClearButton &>(o).SetResetOnOpen(v.toBool());
        return QString();
    };
    // One property page with a single check box for reset on open.
    aPages.push_back(TPropPage{QStringLiteral("ページクリア"), {onOpen}});
}

void registerPageButtonClasses(TObjClassList &aList)
{
    // Adds the three button class infos to the class list.
    aList.Add(TForwardButton::ClassInfo());
    aList.Add(TBackButton::ClassInfo());
    aList.Add(TPageClearButton::ClassInfo());
}

} // namespace mirtas
