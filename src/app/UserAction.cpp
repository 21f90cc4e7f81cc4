#include "app/UserAction.h"

#include "app/ButtonMediator.h"
#include "app/CloseOKDlg.h"
#include "app/CommandNames.h"
#include "app/PicButton.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <exception>
#include <stdexcept>

namespace mirtas {

namespace {

enum TFlag : unsigned {
    fToggle = 1,      // checkable; the check flips at each execution
    fMark = 2,        // checkable, but only code sets the check mark
    fHidden = 4,      // in no menu (not made invisible: Qt disables invisible actions)
    fChecked = 8,     // initially checked
    fNoDispatch = 16, // not subject to the dispatch rule (hidden helpers, keys)
    fArrow = 32,      // an arrow or Tab command
};

enum TGroup { gNone, gObjects, gStamps };

struct TCommandDef {
    const char *Name;
    const char16_t *Category;
    const char16_t *Caption;
    const char16_t *Hint; // "short|long" gives tooltip and status tip
    const char *Keys;     // "; "-separated portable key texts
    unsigned Flags;
    TGroup Group;
};

constexpr const char16_t *kFile = u"ファイル(&F)";
constexpr const char16_t *kObject = u"オブジェクト(&O)";
constexpr const char16_t *kEdit = u"編集(&E)";
constexpr const char16_t *kPage = u"ページ(&P)";
constexpr const char16_t *kMode = u"操作モード(&M)";
constexpr const char16_t *kColor = u"カラー";
constexpr const char16_t *kWindow = u"ウィンドウ &";
constexpr const char16_t *kOther = u"その他(&H)";
constexpr const char16_t *kNone = u"";
constexpr const char16_t *kStamp = u"スタンプ(&S)";
constexpr const char16_t *kShortcut = u"ショートカット";

// Every command, in the order of the command tables.
const TCommandDef kCommands[] = {
    // file
    {cmd::NewFile, kFile, u"新しくつくる &", u"新しくファイルを作る", "Ctrl+N", 0, gNone},
    {cmd::FileOpen, kFile, u"開く... &", u"開く|既存のファイルを開く", "Ctrl+O", 0, gNone},
    {cmd::FileInsertMenu, kFile, u"挿入...  &", nullptr, nullptr, 0, gNone},
    {cmd::BookMenu, kFile, u"ファイルメニュー", u"ファイルメニュー開く", "Ctrl+M", 0, gNone},
    {cmd::FileSaveAs1, kFile, u"名前をつけて保存...  &", u"別名で保存|現在のファイルに新しい名前をつけて保存", nullptr, 0, gNone},
    {cmd::FileSaveAs3, kFile, u"タブレット用に保存...  &", u"タブレット用保存|現在のファイルをタブレット用の形式で保存", nullptr, 0,
     gNone},
    {cmd::FileSave, kFile, u"保存 &", u"ファイルへ保存する", "Ctrl+S", 0, gNone},
    {cmd::PrintDlg2, kFile, u"印刷", nullptr, "Ctrl+P", 0, gNone},
    {cmd::PrintDlg1, kFile, u"印刷設定...  &", u"印刷のページ設定", "Ctrl+Shift+P", 0, gNone},
    {cmd::Quit, kFile, u"終わる &", u"終了|アプリケーションを終了する", "Ctrl+Q", 0, gNone},
    {cmd::Quit_All, kFile, u"終了 &", u"終了|アプリケーションを終了する", nullptr, fHidden, gNone},
    {cmd::OpenHolder, kFile, u"ファイルの場所を開く", nullptr, nullptr, 0, gNone},
    // object palette
    {cmd::FigureObjs, kObject, u"図形", u"幾何学図形", nullptr, fToggle, gObjects},
    {cmd::MathTools, kObject, u"教具", u"定規など", nullptr, fToggle, gObjects},
    {cmd::TextObjs, kObject, u"文字", u"文字入力のボックス", nullptr, fToggle, gObjects},
    {cmd::FunctionObjs, kObject, u"機能", u"機能", nullptr, fToggle, gObjects},
    {cmd::UserObj, kObject, u"ユーザー", u"ユーザーオリジナル一覧", nullptr, 0, gNone},
    {cmd::FunctionTopDraw, kObject, u"機能オブジェクト前面配置", u"機能オブジェクトを前面に表示する", nullptr, fToggle, gNone},
    // edit
    {cmd::EditUndo, kEdit, u"元に戻す &", u"元に戻す|直前の変更を元に戻す", "Ctrl+Z", 0, gNone},
    {cmd::ClearSelect, kEdit, u"選択解除", nullptr, nullptr, 0, gNone},
    {cmd::ObjRock, kEdit, u"編集時ロック", nullptr, "Ctrl+R", fMark, gNone},
    {cmd::ObjCut, kEdit, u"切り取り &", u"切り取り|選択部分を切り取り", "Ctrl+X", 0, gNone},
    {cmd::ObjCopy, kEdit, u"コピー &", u"コピー|選択部分をコピー", "Ctrl+C", 0, gNone},
    {cmd::ObjPaste, kEdit, u"貼りつけ &", u"貼り付け|コピーした内容を貼り付ける", "Ctrl+V", 0, gNone},
    {cmd::SelectAll, kEdit, u"全部選択 &", nullptr, "Ctrl+A", fMark, gNone},
    {cmd::ObjDelete, kEdit, u"削除 &", u"削除|選択部分を削除する", "Del", 0, gNone},
    {cmd::Spoit, kEdit, u"スポイト", nullptr, nullptr, fToggle, gNone},
    {cmd::Coating, kEdit, u"塗る", nullptr, nullptr, fToggle, gNone},
    // page
    {cmd::AddPage, kPage, u"追加 &", u"新しいページを追加する", nullptr, 0, gNone},
    {cmd::PrePage, kPage, u"前ページ", nullptr, "Ctrl+Alt+P", 0, gNone},
    {cmd::NextPage, kPage, u"次ページ", nullptr, "Ctrl+Alt+N", 0, gNone},
    {cmd::PageNo, kPage, u"ページ指定...", u"指定したページへ行く", nullptr, 0, gNone},
    {cmd::CommonPage, kPage, u"共通ページ", u"共通ページを表示する", nullptr, 0, gNone},
    {cmd::PageList, kPage, u"ページ一覧", u"ページ一覧を表示する", nullptr, 0, gNone},
    {cmd::DeletePage, kPage, u"削除 &", u"現在のページを削除する", nullptr, 0, gNone},
    {cmd::WinSize, kPage, u"ページサイズ設定...", u"ウィンドウサイズの設定", nullptr, 0, gNone},
    // modes
    {cmd::ObjLink, kMode, u"リンクする", u"アクションとのリンク", "Ctrl+L", fToggle, gNone},
    {cmd::Revesing, kMode, u"左右反転", nullptr, nullptr, 0, gNone},
    {cmd::TurnUpside, kMode, u"上下反転", nullptr, nullptr, 0, gNone},
    {cmd::GrabRotate, kMode, u"回転", u"選んだものを回転させる", nullptr, fToggle, gNone},
    {cmd::AdsorbMode, kMode, u"吸着", u"吸着モード", nullptr, fToggle, gNone},
    {cmd::ShowProperty, kMode, u"プロパティ &", u"プロパティを表示する", nullptr, fToggle, gNone},
    {cmd::SetMonitor, kMode, u"セカンドモニタ設定", nullptr, nullptr, fHidden, gNone},
    // colours and windows
    {cmd::LineClr, kColor, u"線の色", nullptr, nullptr, 0, gNone},
    {cmd::FaceClr, kColor, u"面の色", nullptr, nullptr, 0, gNone},
    {cmd::ObjectWindow, kWindow, u"オブジェクトパレット", nullptr, nullptr, fToggle, gNone},
    {cmd::CompositWindow, kWindow, u"ユーザーオリジナル", u"ユーザーオリジナル編集", nullptr, fToggle, gNone},
    {cmd::ColorPick, kWindow, u"カラーピッカー", u"カラーパレット", "Ctrl+Alt+C", fToggle, gNone},
    {cmd::VersionInfo, kOther, u"バージョン情報 &", nullptr, nullptr, fToggle, gNone},
    // run by code, buttons and the lesson window
    {cmd::Execute, kNone, u"実行", u"実行", "Ctrl+Return; Ctrl+Enter", 0, gNone},
    {cmd::Authoring, kNone, u"編集", u"編集へ", "Alt+Return; Alt+Enter", fToggle | fChecked, gNone},
    {cmd::PageSelect, kNone, u"ページ選択", nullptr, nullptr, 0, gNone},
    {cmd::InsertFile, kNone, u"InsertFile", nullptr, nullptr, 0, gNone},
    {cmd::ResetPage, kNone, u"ページ初期化", nullptr, nullptr, 0, gNone},
    {cmd::PageSave, kNone, u"ページ保存", u"このページを保存する", nullptr, 0, gNone},
    {cmd::PageLoad, kNone, u"保存ページ一覧", nullptr, nullptr, 0, gNone},
    // stamp categories
    {cmd::Stamp1, kStamp, u"すべて", nullptr, nullptr, fToggle | fChecked, gStamps},
    {cmd::Stamp2, kStamp, u"人物", nullptr, nullptr, fToggle, gStamps},
    {cmd::Stamp3, kStamp, u"動物", nullptr, nullptr, fToggle, gStamps},
    {cmd::Stamp4, kStamp, u"植物", nullptr, nullptr, fToggle, gStamps},
    {cmd::Stamp5, kStamp, u"果物", nullptr, nullptr, fToggle, gStamps},
    {cmd::Stamp6, kStamp, u"食べ物など", nullptr, nullptr, fToggle, gStamps},
    {cmd::Stamp7, kStamp, u"乗り物", nullptr, nullptr, fToggle, gStamps},
    {cmd::Stamp8, kStamp, u"地図", nullptr, nullptr, fToggle, gStamps},
    {cmd::Stamp9, kStamp, u"文具など", nullptr, nullptr, fToggle, gStamps},
    {cmd::Stamp10, kStamp, u"円，球", nullptr, nullptr, fToggle, gStamps},
    {cmd::Stamp11, kStamp, u"位取り用", nullptr, nullptr, fToggle, gStamps},
    {cmd::Stamp12, kStamp, u"お金", nullptr, nullptr, fToggle, gStamps},
    {cmd::Stamp13, kStamp, u"教具", nullptr, nullptr, fToggle, gStamps},
    {cmd::Stamp14, kStamp, u"ボタン", nullptr, nullptr, fToggle, gStamps},
    {cmd::Stamp15, kStamp, u"指示用", nullptr, nullptr, fToggle, gStamps},
    // hidden helpers of the context menu
    {cmd::ShortCutAction, kNone, u"ArrowKey", nullptr, nullptr, fHidden | fNoDispatch, gNone},
    {cmd::PopupMenuSet1, kNone, u"PopupMenuSet1", nullptr, nullptr, fHidden | fNoDispatch, gNone},
    {cmd::PopupMenuSet2, kNone, u"PopupMenuSet2", nullptr, nullptr, fHidden | fNoDispatch, gNone},
    {cmd::PopupMenuSet3, kNone, u"PopupMenuSet3", nullptr, nullptr, fHidden | fNoDispatch, gNone},
    {cmd::MainMenuDisable, kNone, u"MainMenuDisable", nullptr, nullptr, fHidden | fNoDispatch, gNone},
    {cmd::MainMenuEnable, kNone, u"MainMenuEnable", nullptr, nullptr, fHidden | fNoDispatch, gNone},
    // the keys (1 pixel, 10 with Shift; Tab walks the objects)
    {cmd::LEFTArrow, kShortcut, u"LEFTArrow", nullptr, "Left", fNoDispatch | fArrow, gNone},
    {cmd::RightArrow, kShortcut, u"RightArrow", nullptr, "Right", fNoDispatch | fArrow, gNone},
    {cmd::UpArrow, kShortcut, u"UpArrow", nullptr, "Up", fNoDispatch | fArrow, gNone},
    {cmd::DownArrow, kShortcut, u"DownArrow", nullptr, "Down", fNoDispatch | fArrow, gNone},
    {cmd::SftLEFTArrow, kShortcut, u"SftLEFTArrow", nullptr, "Shift+Left", fNoDispatch | fArrow, gNone},
    {cmd::SftRightArrow, kShortcut, u"SftRightArrow", nullptr, "Shift+Right", fNoDispatch | fArrow, gNone},
    {cmd::SftUpArrow, kShortcut, u"SftUpArrow", nullptr, "Shift+Up", fNoDispatch | fArrow, gNone},
    {cmd::SftDownArrow, kShortcut, u"SftDownArrow", nullptr, "Shift+Down", fNoDispatch | fArrow, gNone},
    {cmd::TabKey, kShortcut, u"TabKey", nullptr, "Tab", fNoDispatch | fArrow, gNone},
};

// An entry of a menu: a command and, where it differs, the menu's caption.
struct TEntry {
    const char *Name; // nullptr: a separator
    const char16_t *Caption = nullptr;
};

struct TMenuDef {
    const char16_t *Title;
    std::vector<TEntry> Entries;
};

const TEntry kSeparator{nullptr};

// The authoring window's menu bar.
const std::vector<TMenuDef> &MenuBarLayout()
{
    static const std::vector<TMenuDef> layout = {
        {u"ファイル &",
         {{cmd::NewFile}, {cmd::BookMenu, u"ファイルメニュー(&Y)"}, {cmd::FileOpen}, {cmd::OpenHolder, u"ファイルの場所を開く(&Z)"},
          {cmd::FileInsertMenu}, kSeparator, {cmd::FileSave}, {cmd::FileSaveAs1}, {cmd::FileSaveAs3}, kSeparator, {cmd::PrintDlg1},
          {cmd::Quit}}},
        {u"編集 &",
         {{cmd::EditUndo}, {cmd::ClearSelect, u"選択解除(&W)"}, {cmd::ObjRock, u"編集時ロック(&X)"}, {cmd::ObjCut}, {cmd::ObjCopy},
          {cmd::ObjPaste}, {cmd::SelectAll}, {cmd::ObjDelete}, {cmd::Spoit, u"スポイト(&Y)"}, {cmd::Coating, u"塗る(&Z)"}}},
        {u"操作モード &",
         {{cmd::ObjLink, u"リンクする(&V)"}, {cmd::Revesing, u"左右反転(&W)"}, {cmd::TurnUpside, u"上下反転(&X)"},
          {cmd::GrabRotate, u"回転(&Y)"}, {cmd::AdsorbMode, u"吸着(&Z)"}, {cmd::ShowProperty}}},
        {u"ページ &",
         {{cmd::AddPage}, kSeparator, {cmd::PrePage, u"前ページ(&U)"}, {cmd::NextPage, u"次ページ(&V)"},
          {cmd::PageNo, u"ページ指定(&W)..."}, {cmd::CommonPage, u"共通ページ(&X)"}, {cmd::PageList, u"ページ一覧(&Y)"},
          {cmd::DeletePage}, kSeparator, {cmd::WinSize, u"ページサイズ設定(&Z)..."}}},
        {u"オブジェクト &",
         {{cmd::FigureObjs, u"図形(&U)"}, {cmd::MathTools, u"教具(&V)"}, {cmd::FunctionObjs, u"機能(&W)"}, {cmd::TextObjs, u"文字(&X)"},
          {cmd::UserObj, u"ユーザー(&Y)"}, kSeparator, {cmd::FunctionTopDraw, u"機能オブジェクト前面配置(&Z)"}}},
        {u"スタンプ &",
         {{cmd::Stamp1, u"すべて(&L)"}, {cmd::Stamp2, u"人物(&M)"}, {cmd::Stamp3, u"動物(&N)"}, {cmd::Stamp4, u"植物(&O)"},
          {cmd::Stamp5, u"果物(&P)"}, {cmd::Stamp6, u"食べ物など(&Q)"}, {cmd::Stamp7, u"乗り物(&R)"}, {cmd::Stamp8, u"地図(&S)"},
          {cmd::Stamp9, u"文具など(&T)"}, {cmd::Stamp10, u"円，球(&U)"}, {cmd::Stamp11, u"位取り用(&V)"}, {cmd::Stamp12, u"お金(&W)"},
          {cmd::Stamp13, u"教具(&X)"}, {cmd::Stamp14, u"ボタン(&Y)"}, {cmd::Stamp15, u"指示用(&Z)"}}},
        {u"ウィンドウ &",
         {{cmd::ObjectWindow, u"オブジェクトパレット(&X)"}, {cmd::CompositWindow, u"ユーザーオリジナル(&Y)"},
          {cmd::ColorPick, u"カラーピッカー(&Z)"}}},
        {u"その他 &", {{cmd::VersionInfo}}},
    };
    return layout;
}

QString Text(const char16_t *aText)
{
    return aText ? QString::fromUtf16(aText) : QString();
}


} // namespace

TUserAction::TUserAction(QObject *parent)
    : QObject(parent)
    , FDummyMediator(std::make_unique<TButtonMediator>())
{
    FBtnMediator = FDummyMediator.get();
    FSaveMediator = FDummyMediator.get();
    AskClose = [this](const QString &aMessage) {
        QWidget *owner = QApplication::activeWindow();
        if (!aMessage.isEmpty())
            return TCloseOKDlg::Ask(aMessage, owner);
        const bool lesson = FContext.InLesson && FContext.InLesson();
        return TCloseOKDlg::AskChanged(lesson, FContext.FileName ? FContext.FileName() : QString(), owner);
    };
    Make();
}

TUserAction::~TUserAction() = default;

void TUserAction::Make()
{
    QActionGroup *groups[3] = {nullptr, new QActionGroup(this), new QActionGroup(this)};
    for (const TCommandDef &def : kCommands) {
        auto *a = new QAction(Text(def.Caption), this);
        const QString name = QString::fromLatin1(def.Name);
        a->setObjectName(name);
        const QString hint = Text(def.Hint);
        if (!hint.isEmpty()) {
            const qsizetype bar = hint.indexOf(QLatin1Char('|'));
            a->setToolTip(bar < 0 ? hint : hint.left(bar));
            a->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
        }
        if (def.Keys)
            a->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(def.Keys)));
        a->setCheckable(def.Flags & (fToggle | fMark));
        a->setChecked(def.Flags & fChecked);
        if (def.Group != gNone)
            groups[def.Group]->addAction(a);
        if (def.Flags & fArrow)
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        FFlags.insert(a, def.Flags);
        FCategory.insert(name, Text(def.Category));
        FByName.insert(name, a);
        FActions.push_back(a);
        connect(a, &QAction::triggered, this, [this, a] { OnTriggered(a); });
        // Only commands with a handler are ever enabled, whoever enables them.
        connect(a, &QAction::enabledChanged, this, [this, a](bool on) {
            if (on && !Allowed(a))
                a->setEnabled(false);
        });
        a->setEnabled(false);
    }

    SetHandler(cmd::Quit_All, [] { QCoreApplication::quit(); });
    SetHandler(cmd::MainMenuDisable, [this] {
        Enable(cmd::ObjCut, false);
        Enable(cmd::ObjCopy, false);
        if (!(FContext.InLesson && FContext.InLesson()))
            SetMenuBarsEnabled(false);
    });
    SetHandler(cmd::MainMenuEnable, [this] {
        if (!(FContext.InLesson && FContext.InLesson()))
            SetMenuBarsEnabled(true);
    });
}

QAction *TUserAction::Action(const QString &aName) const
{
    return FByName.value(aName);
}

QString TUserAction::Category(const QString &aName) const
{
    return FCategory.value(aName);
}

bool TUserAction::Allowed(const QAction *aAction) const
{
    if (!FHandlers.contains(aAction->objectName()))
        return false;
    return FArrowKeyEnabled || !(FFlags.value(aAction) & fArrow);
}

void TUserAction::Enable(const QString &aName, bool aValue)
{
    if (QAction *a = Action(aName))
        a->setEnabled(aValue);
}

void TUserAction::SetHandler(const QString &aName, std::function<void()> aHandler)
{
    QAction *a = Action(aName);
    // A name the command table does not know is a mistake in the wiring.
    if (!a)
        throw std::invalid_argument("no command named " + aName.toStdString());
    if (aHandler)
        FHandlers.insert(aName, std::move(aHandler));
    else
        FHandlers.remove(aName);
    a->setEnabled(Allowed(a));
}

void TUserAction::Trigger(const QString &aName)
{
    if (QAction *a = Action(aName))
        a->trigger();
}

void TUserAction::GotoPage(int aPage)
{
    if (QAction *a = Action(cmd::PageSelect)) {
        a->setData(aPage);
        a->trigger();
    }
}

void TUserAction::SetArrowKeyEnabled(bool aValue)
{
    FArrowKeyEnabled = aValue;
    for (QAction *a : FActions)
        if (FFlags.value(a) & fArrow)
            a->setEnabled(Allowed(a));
}

void TUserAction::OnTriggered(QAction *aAction)
{
    const unsigned flags = FFlags.value(aAction);
    // A check mark set only by code does not flip when the command runs.
    if (flags & fMark)
        aAction->setChecked(!aAction->isChecked());
    QObject *button = FFiringButton;
    if (!button)
        button = aAction->property(TGxPicButton::kFiringButton).value<QObject *>();
    const QPointer<QObject> outer = FRunningButton;
    FRunningButton = button;
    if ((flags & fNoDispatch) || Dispatch(aAction))
        Run(aAction);
    FRunningButton = outer;
}

// The dispatch rule, before any command's own handler:
// 1. clearing the selection always runs;
// 2. in link mode everything else is swallowed; the link command first
//    returns the handler to its normal state, which ends link mode;
// 3. the colour picker runs;
// 4. while the property box shows, everything else is swallowed, with the
//    tool buttons released and the handler back in its normal state;
// 5. otherwise the command runs. A command fired from a tool button first
//    brings the check marks of the mediator's commands in line with their
//    buttons; the front-drawing switch repaints the page first.
// A swallowed toggle keeps the check mark it had (the menus flip it before
// the rule is asked), except the link command, whose mark goes off with
// link mode. Marks of the exclusive groups are left as the menus set them.
bool TUserAction::Dispatch(QAction *aAction)
{
    const QString name = aAction->objectName();
    const bool flipped = (FFlags.value(aAction) & fToggle) && !aAction->actionGroup();
    auto keepMark = [aAction, flipped] {
        if (flipped)
            aAction->setChecked(!aAction->isChecked());
    };
    if (name == cmd::ClearSelect)
        return true;
    if (FContext.ToolMode && FContext.ToolMode() == omLink) {
        if (name == cmd::ObjLink) {
            if (FContext.ReturnToNormal)
                FContext.ReturnToNormal();
            FBtnMediator->SetState(aAction, false);
        } else {
            keepMark();
        }
        return false;
    }
    const bool fromButton = FRunningButton != nullptr;
    if (name == cmd::ColorPick) {
        if (fromButton)
            FBtnMediator->SetActionState(aAction);
        return true;
    }
    if (FContext.PropertyShowing && FContext.PropertyShowing()) {
        keepMark();
        FBtnMediator->ClearState(false);
        if (FContext.ReturnToNormal)
            FContext.ReturnToNormal();
        return false;
    }
    if (name == cmd::FunctionTopDraw && FContext.RepaintSurface)
        FContext.RepaintSurface();
    if (fromButton)
        FBtnMediator->SetActionState(aAction);
    return true;
}

// The command's own handler; an error stops at the command.
void TUserAction::Run(QAction *aAction)
{
    const auto it = FHandlers.constFind(aAction->objectName());
    if (it == FHandlers.constEnd())
        return;
    const std::function<void()> handler = it.value(); // the handler may replace itself
    QString error;
    try {
        handler();
        return;
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    } catch (...) {
        error = QStringLiteral("?");
    }
    if (FContext.ReportError)
        FContext.ReportError(error);
    else
        qWarning("command %s failed: %s", qPrintable(aAction->objectName()), qPrintable(error));
}

bool TUserAction::ToolCommandOn(QAction *aAction)
{
    TGxPicButton *carrier = FBtnMediator->ButtonOf(aAction);
    if (carrier && FRunningButton == carrier)
        return carrier->isDown();
    const bool on = aAction->isChecked();
    FBtnMediator->SetState(aAction, on);
    return on;
}

// ---- menus ----

// A menu entry of its own for a command: it follows the command's enabled
// and checked state and fires the command. It shows the command's shortcut
// without owning it (two owners of one key would make it ambiguous).
QAction *TUserAction::MenuEntry(QAction *aCommand, const QString &aCaption, QObject *aParent)
{
    auto *e = new QAction(aParent);
    e->setObjectName(aCommand->objectName());
    QString text = aCaption;
    if (!aCommand->shortcut().isEmpty())
        text += QLatin1Char('\t') + aCommand->shortcut().toString(QKeySequence::NativeText);
    e->setText(text);
    e->setToolTip(aCommand->toolTip());
    e->setStatusTip(aCommand->statusTip());
    e->setCheckable(aCommand->isCheckable());
    auto follow = [e, aCommand] {
        e->setEnabled(aCommand->isEnabled());
        e->setChecked(aCommand->isChecked());
    };
    follow();
    connect(aCommand, &QAction::changed, e, follow);
    connect(e, &QAction::triggered, aCommand, [aCommand, follow] {
        follow(); // the entry's own check flip is not what counts
        aCommand->trigger();
    });
    return e;
}

QAction *TUserAction::AddEntry(QMenu *aMenu, const char *aName, const char16_t *aCaption)
{
    QAction *command = Action(QString::fromLatin1(aName));
    if (!command)
        return nullptr;
    QAction *e = aCaption ? MenuEntry(command, Text(aCaption), aMenu) : command;
    aMenu->addAction(e);
    return e;
}

void TUserAction::BuildMenuBar(QMenuBar *aBar)
{
    for (const TMenuDef &def : MenuBarLayout()) {
        QMenu *menu = aBar->addMenu(Text(def.Title));
        for (const TEntry &entry : def.Entries) {
            if (!entry.Name) {
                menu->addSeparator();
                continue;
            }
            const QAction *command = Action(QString::fromLatin1(entry.Name));
            const bool same = !entry.Caption || (command && command->text() == Text(entry.Caption));
            AddEntry(menu, entry.Name, same ? nullptr : entry.Caption);
        }
        connect(menu, &QMenu::aboutToShow, this, [this] {
            if (OnMenuOpening)
                OnMenuOpening();
        });
    }
    FMenuBars.emplace_back(aBar);
}

QMenu *TUserAction::PopupMenu(QWidget *aParent)
{
    auto *menu = new QMenu(aParent);
    FPopupEntries.clear();
    // Every entry is its own (see the header), named by its caption.
    auto add = [this](QMenu *m, const char *name, const char16_t *caption = nullptr) {
        QAction *command = Action(QString::fromLatin1(name));
        const QString text = caption ? Text(caption) : command->text();
        QAction *e = MenuEntry(command, text, m);
        m->addAction(e);
        FPopupEntries.insert(text, e);
    };
    auto submenu = [this, menu](const char16_t *title) {
        QMenu *m = menu->addMenu(Text(title));
        FPopupEntries.insert(Text(title), m->menuAction());
        return m;
    };
    add(menu, cmd::ShowProperty);
    add(menu, cmd::ObjRock, u"編集時ロック &");
    add(menu, cmd::EditUndo);
    add(menu, cmd::ObjLink, u"リンクする &");
    menu->addSeparator();
    add(menu, cmd::ObjCut);
    add(menu, cmd::ObjCopy);
    add(menu, cmd::ObjPaste);
    add(menu, cmd::ObjDelete);
    menu->addSeparator();
    add(menu, cmd::SelectAll);
    menu->addSeparator();
    add(menu, cmd::Execute, u"実行 &");
    menu->addSeparator();
    QMenu *pages = submenu(u"ページ &");
    add(pages, cmd::PrePage, u"前ページ &");
    add(pages, cmd::NextPage, u"次ページ &");
    QMenu *files = submenu(u"ファイル &");
    add(files, cmd::NewFile);
    add(files, cmd::FileOpen);
    add(files, cmd::BookMenu, u"ファイルメニュー &");
    add(files, cmd::FileSave);
    add(files, cmd::PrintDlg2, u"印刷 &");
    add(files, cmd::PrintDlg1, u"印刷設定... &");
    add(files, cmd::Quit);
    add(menu, cmd::ColorPick, u"カラーピッカー &");

    // The keys: a hidden submenu holds them, and they are attached to the
    // page's panel so that they reach the handler while the page has the focus.
    QMenu *keys = menu->addMenu(Action(cmd::ShortCutAction)->text());
    keys->menuAction()->setVisible(false);
    for (QAction *a : FActions) {
        if (!(FFlags.value(a) & fArrow))
            continue;
        keys->addAction(a);
        aParent->addAction(a);
    }

    connect(menu, &QMenu::aboutToShow, this, [this] {
        if (OnMenuOpening)
            OnMenuOpening();
    });
    return menu;
}

void TUserAction::AddShortcutsTo(QWidget *aWindow)
{
    for (QAction *a : FActions)
        if (!a->shortcut().isEmpty() && !(FFlags.value(a) & fArrow))
            aWindow->addAction(a);
}

// The three sets of the context menu: each shows every entry and then
// hides those it names.
void TUserAction::PopupMenuSet(TPopupKind aKind, bool aLocked, bool aInUserEditor)
{
    for (const QPointer<QAction> &e : std::as_const(FPopupEntries))
        if (e)
            e->setVisible(true);
    auto hide = [this](std::initializer_list<const char16_t *> captions) {
        for (const char16_t *c : captions)
            if (QAction *e = FPopupEntries.value(Text(c)))
                e->setVisible(false);
    };
    const auto pageAndFile = {u"全部選択 &", u"ページ &", u"ファイル &", u"実行 &"};
    QAction *lock = Action(cmd::ObjRock);
    switch (aKind) {
    case pkNone:
        hide({u"編集時ロック &", u"切り取り &", u"コピー &", u"削除 &"});
        if (aInUserEditor)
            hide(pageAndFile);
        Enable(cmd::ObjCut, false);
        Enable(cmd::ObjCopy, false);
        lock->setEnabled(false);
        lock->setChecked(false);
        break;
    case pkOne:
    case pkMulti: {
        hide(pageAndFile);
        const bool free = aKind == pkMulti || !aLocked;
        for (const char *name : {cmd::ObjCut, cmd::ObjCopy, cmd::ObjDelete})
            Enable(QString::fromLatin1(name), free);
        lock->setEnabled(true);
        lock->setChecked(aLocked);
        break;
    }
    }
}

void TUserAction::SetMenuBarsEnabled(bool aValue)
{
    std::erase_if(FMenuBars, [](const QPointer<QMenuBar> &bar) { return bar.isNull(); });
    for (const QPointer<QMenuBar> &bar : FMenuBars)
        bar->setEnabled(aValue);
}

// ---- the modified state ----

bool TUserAction::CloseDlgRequest() const
{
    return (FContext.UndoNotEmpty && FContext.UndoNotEmpty()) || FCloseDlgRequest;
}

void TUserAction::ClearUndo()
{
    if (FContext.ClearUndoStack)
        FContext.ClearUndoStack();
    FCloseDlgRequest = false;
}

// Nothing to ask when aDlg is false or nothing changed. "はい" in a lesson
// goes back to authoring (the teacher saves there) and stops; in authoring
// it saves under a chosen name and goes on only when that was done.
// "いいえ" gives the changes up; "キャンセル" stops.
bool TUserAction::CloseDlg(bool aDlg)
{
    if (!aDlg || !CloseDlgRequest())
        return true;
    switch (AskClose(QString())) {
    case caYes: {
        if (FContext.InLesson && FContext.InLesson()) {
            if (FContext.ToAuthoring)
                FContext.ToAuthoring();
            return false;
        }
        const bool saved = FContext.SaveAsDialog && FContext.SaveAsDialog();
        FCloseDlgRequest = !saved;
        return saved;
    }
    case caNo:
        ClearUndo();
        return true;
    default:
        return false;
    }
}

bool TUserAction::CloseQuery()
{
    return AskClose(QStringLiteral("  終わりますか")) == caYes;
}

// A window hands over its mediator when shown; with none, the one that was
// current before comes back and the empty one is kept as the one before.
void TUserAction::SetBtnMediator(TButtonMediator *aMediator)
{
    if (aMediator) {
        FSaveMediator = FBtnMediator;
        FBtnMediator = aMediator;
    } else {
        FBtnMediator = FSaveMediator ? FSaveMediator : FDummyMediator.get();
        FSaveMediator = FDummyMediator.get();
    }
}

void TUserAction::ForgetMediator(TButtonMediator *aMediator)
{
    if (!aMediator || aMediator == FDummyMediator.get())
        return;
    if (FSaveMediator == aMediator)
        FSaveMediator = FDummyMediator.get();
    if (FBtnMediator == aMediator)
        FBtnMediator = FSaveMediator;
}

} // namespace mirtas
