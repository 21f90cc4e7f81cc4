/*
 * Tests the command set TUserAction. They cover its table of names, captions, keys and check
 * marks, and its exclusive groups and toggles. They also cover how handlers enable commands, how
 * link mode and an open property box swallow commands, the close-and-save question, the stack of
 * button mediators, and the menu bar and context menus built from the commands. UserActionTest
 * gives every command a handler that appends its name to `ran`, and a context whose callbacks read
 * and write plain fields. A test sets `mode` or `propertyShowing`, calls Trigger, then inspects
 * `ran` and the counters. CloseDlgTest wires the undo, save and lesson callbacks and answers
 * AskClose with a preset value.
 */
#include "app/ButtonMediator.h"
#include "app/CommandNames.h"
#include "app/PicButton.h"
#include "app/UserAction.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QWidget>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace mirtas;

namespace {

// Menu entries may carry the key after a tab, so only the text before the first tab is compared;
// for a text without a tab the whole text is returned.
QString Caption(const QAction *a)
{
    return a->text().section(QLatin1Char('\t'), 0, 0);
}

// Separators become "-" so an expected list can show where each separator sits.
QStringList Captions(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : Caption(a));
    return out;
}

// A command set whose every command has a handler that logs its name,
// with a program around it made of plain variables.
struct UserActionTest : ::testing::Test {
    TUserAction actions;
    QStringList ran;
    // Read through ToolMode; ReturnToNormal puts it back to omNon, so a test can see a mode being
    // ended.
    TObjMode mode = omNon;
    bool propertyShowing = false;
    // Counts ReturnToNormal calls, which swallowing commands also makes.
    int toNormal = 0;

    UserActionTest()
    {
        // A command without a handler stays disabled, so this loop enables the whole table for the
        // fixture's tests.
        for (QAction *a : actions.Actions()) {
            const QString name = a->objectName();
            actions.SetHandler(name, [this, name] { ran << name; });
        }
        TUserAction::TContext c;
        c.ToolMode = [this] { return mode; };
        c.PropertyShowing = [this] { return propertyShowing; };
        c.ReturnToNormal = [this] {
            ++toNormal;
            mode = omNon;
        };
        // Repaints go into the same list as handler names, so their order relative to a handler
        // can be checked.
        c.RepaintSurface = [this] { ran << QStringLiteral("repaint"); };
        actions.SetContext(c);
    }
    QAction *A(const char *name) const { return actions.Action(QString::fromLatin1(name)); }
};

} // namespace

TEST_F(UserActionTest, CommandTableNamesCaptionsHintsAndKeys)
{
    // Checking both the list size and the number of distinct names shows that no name appears
    // twice.
    EXPECT_EQ(actions.Actions().size(), 86u); // every table, hidden helpers and keys included
    QSet<QString> names;
    for (const QAction *a : actions.Actions())
        names.insert(a->objectName());
    EXPECT_EQ(names.size(), 86);

    struct Row {
        const char *name;
        const char16_t *category;
        const char16_t *caption;
        const char *keys;
        bool checkable;
    };
    // An empty category means the command belongs to none; an empty key string gives an empty
    // QKeySequence, i.e. no shortcut.
    const Row rows[] = {
        {"NewFile", u"ファイル(&F)", u"新しくつくる &", "Ctrl+N", false},
        {"FileInsertMenu", u"ファイル(&F)", u"挿入...  &", "", false},
        {"FileSaveAs1", u"ファイル(&F)", u"名前をつけて保存...  &", "", false},
        {"PrintDlg1", u"ファイル(&F)", u"印刷設定...  &", "Ctrl+Shift+P", false},
        {"ObjCopy", u"編集(&E)", u"コピー &", "Ctrl+C", false},
        {"ObjPaste", u"編集(&E)", u"貼りつけ &", "Ctrl+V", false},
        {"ObjDelete", u"編集(&E)", u"削除 &", "Del", false},
        {"Spoit", u"編集(&E)", u"スポイト", "", true},
        {"PrePage", u"ページ(&P)", u"前ページ", "Ctrl+Alt+P", false},
        {"ObjLink", u"操作モード(&M)", u"リンクする", "Ctrl+L", true},
        {"ShowProperty", u"操作モード(&M)", u"プロパティ &", "", true},
        {"ColorPick", u"ウィンドウ &", u"カラーピッカー", "Ctrl+Alt+C", true},
        {"LineClr", u"カラー", u"線の色", "", false},
        {"VersionInfo", u"その他(&H)", u"バージョン情報 &", "", true},
        {"Execute", u"", u"実行", "Ctrl+Return", false},
        {"Authoring", u"", u"編集", "Alt+Return", true},
        {"Stamp10", u"スタンプ(&S)", u"円，球", "", true},
        {"SftDownArrow", u"ショートカット", u"SftDownArrow", "Shift+Down", false},
        {"TabKey", u"ショートカット", u"TabKey", "Tab", false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const QAction *a = A(r.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(actions.Category(a->objectName()), QString::fromUtf16(r.category));
        EXPECT_EQ(a->text(), QString::fromUtf16(r.caption));
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(r.keys)));
        EXPECT_EQ(a->isCheckable(), r.checkable);
    }

    // "short|long": the short part is the tooltip, the long one the status tip.
    EXPECT_EQ(A("FileOpen")->toolTip(), QStringLiteral("開く"));
    EXPECT_EQ(A("FileOpen")->statusTip(), QStringLiteral("既存のファイルを開く"));
    EXPECT_EQ(A("NewFile")->toolTip(), QStringLiteral("新しくファイルを作る"));
    // NewFile expects the same text as both tooltip and status tip.
    EXPECT_EQ(A("NewFile")->statusTip(), QStringLiteral("新しくファイルを作る"));

    // Authoring and Stamp1 start checked before any command runs.
    EXPECT_TRUE(A("Authoring")->isChecked());
    EXPECT_TRUE(A("Stamp1")->isChecked());
}

TEST_F(UserActionTest, PaletteAndStampGroupsAreExclusiveTogglesFlipAndMarksDoNot)
{
    // Stamp7 and Stamp1 share an exclusive group, so checking one clears the other.
    actions.Trigger(cmd::Stamp7);
    EXPECT_TRUE(A("Stamp7")->isChecked());
    EXPECT_FALSE(A("Stamp1")->isChecked());
    actions.Trigger(cmd::Stamp7); // a checked member stays checked
    EXPECT_TRUE(A("Stamp7")->isChecked());

    // FigureObjs and FunctionObjs share a group too; UserObj stays outside any group, while
    // MathTools and TextObjs share one.
    actions.Trigger(cmd::FigureObjs);
    actions.Trigger(cmd::FunctionObjs);
    EXPECT_FALSE(A("FigureObjs")->isChecked());
    EXPECT_TRUE(A("FunctionObjs")->isChecked());
    EXPECT_EQ(A("UserObj")->actionGroup(), nullptr);
    EXPECT_EQ(A("MathTools")->actionGroup(), A("TextObjs")->actionGroup());

    // GrabRotate is a free toggle: each trigger flips its mark.
    actions.Trigger(cmd::GrabRotate);
    EXPECT_TRUE(A("GrabRotate")->isChecked());
    actions.Trigger(cmd::GrabRotate);
    EXPECT_FALSE(A("GrabRotate")->isChecked());

    // The lock and select-all check marks belong to the selection, not to the click.
    actions.Trigger(cmd::ObjRock);
    actions.Trigger(cmd::SelectAll);
    EXPECT_FALSE(A("ObjRock")->isChecked());
    EXPECT_FALSE(A("SelectAll")->isChecked());
    // The handler still ran once, even though the mark was not set.
    EXPECT_EQ(ran.count(cmd::ObjRock), 1);
}

// Uses a bare TUserAction, so no handlers are set and only the three built-in commands start
// enabled.
TEST(UserActionHandlers, CommandsWithoutAHandlerStayDisabled)
{
    TUserAction actions;
    const QSet<QString> builtIn{cmd::Quit_All, cmd::MainMenuDisable,
                                cmd::MainMenuEnable};
    for (const QAction *a : actions.Actions())
        EXPECT_EQ(a->isEnabled(), builtIn.contains(a->objectName())) << a->objectName().toStdString();

    QAction *cut = actions.Action(cmd::ObjCut);
    // The enabled state follows the handler; setting it by hand is reverted at once.
    cut->setEnabled(true); // nobody can fake it
    EXPECT_FALSE(cut->isEnabled());

    int runs = 0;
    actions.SetHandler(cmd::ObjCut, [&runs] { ++runs; });
    EXPECT_TRUE(cut->isEnabled());
    actions.Trigger(cmd::ObjCut);
    EXPECT_EQ(runs, 1);
    // An empty handler counts as none: the command is disabled again and Trigger runs nothing.
    actions.SetHandler(cmd::ObjCut, {});
    EXPECT_FALSE(cut->isEnabled());
    actions.Trigger(cmd::ObjCut);
    EXPECT_EQ(runs, 1);
}

// In link mode, only ClearSelect reaches its handler; ObjCut and ColorPick are dropped without
// ending the mode.
TEST_F(UserActionTest, LinkModeSwallowsAllButClearSelectAndTheLinkCommandEndsIt)
{
    mode = omLink;
    actions.Trigger(cmd::ObjCut);
    actions.Trigger(cmd::ColorPick);
    actions.Trigger(cmd::ClearSelect);
    EXPECT_EQ(ran, QStringList{cmd::ClearSelect});
    EXPECT_EQ(toNormal, 0);

    // ObjLink ends the mode through ReturnToNormal instead of running its handler; once mode is
    // omNon, ObjCut runs normally.
    actions.Trigger(cmd::ObjLink);
    EXPECT_EQ(ran, QStringList{cmd::ClearSelect}); // swallowed too
    EXPECT_EQ(toNormal, 1);
    EXPECT_EQ(mode, omNon);
    actions.Trigger(cmd::ObjCut);
    EXPECT_EQ(ran.last(), cmd::ObjCut);
}

// The Spoit button is kept pressed and its command checked, so the test can see the box release
// both.
TEST_F(UserActionTest, AnOpenPropertyBoxSwallowsCommandsAndReleasesTheButtons)
{
    TButtonMediator mediator;
    TGxPicButton spoit;
    spoit.setStaysDown(true);
    mediator.AddNormal(&spoit, A("Spoit"), omSpoit, 1);
    mediator.SetState(A("Spoit"), true);
    actions.SetBtnMediator(&mediator);

    // With the property box showing, ObjCopy is swallowed and ReturnToNormal runs once, which
    // releases the button and clears the Spoit mark.
    propertyShowing = true;
    actions.Trigger(cmd::ObjCopy);
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_EQ(toNormal, 1);
    EXPECT_FALSE(spoit.isDown());
    EXPECT_FALSE(A("Spoit")->isChecked());

    // A swallowed toggle keeps its mark.
    actions.Trigger(cmd::GrabRotate);
    // GrabRotate was unchecked before and stays so, because the swallowed trigger never flips it.
    EXPECT_FALSE(A("GrabRotate")->isChecked());

    // ClearSelect and ColorPick pass through even while the box shows.
    actions.Trigger(cmd::ClearSelect);
    actions.Trigger(cmd::ColorPick);
    EXPECT_EQ(ran, (QStringList{cmd::ClearSelect, cmd::ColorPick}));
    // Pops the local mediator off the stack before it goes out of scope.
    actions.SetBtnMediator(nullptr);
}

TEST_F(UserActionTest, FrontDrawingRepaintsBeforeItsHandlerAndErrorsStopAtTheCommand)
{
    actions.Trigger(cmd::FunctionTopDraw);
    // For FunctionTopDraw the repaint is logged before the handler's name.
    EXPECT_EQ(ran, (QStringList{QStringLiteral("repaint"), cmd::FunctionTopDraw}));

    QString reported;
    TUserAction::TContext c;
    c.ReportError = [&reported](const QString &e) { reported = e; };
    actions.SetContext(c);
    // The exception thrown by the handler does not escape Trigger; its what() text reaches
    // ReportError.
    actions.SetHandler(cmd::AddPage, [] { throw std::runtime_error("ページを追加できません"); });
    actions.Trigger(cmd::AddPage);
    EXPECT_EQ(reported, QStringLiteral("ページを追加できません"));
}

TEST_F(UserActionTest, HiddenHelpersAndKeysBypassTheRuleAndKeysCanBeSuspended)
{
    mode = omLink;
    // Arrow keys run even in link mode, which swallows ordinary commands.
    actions.Trigger(cmd::LEFTArrow);
    EXPECT_EQ(ran, QStringList{cmd::LEFTArrow});

    // Turning keys off disables key commands such as TabKey but leaves ordinary commands like
    // ObjCut enabled.
    actions.SetArrowKeyEnabled(false);
    EXPECT_FALSE(A("TabKey")->isEnabled());
    EXPECT_TRUE(A("ObjCut")->isEnabled());
    actions.SetArrowKeyEnabled(true);
    EXPECT_TRUE(A("TabKey")->isEnabled());
}

TEST_F(UserActionTest, GotoPageRunsPageSelectWithThePage)
{
    int page = -1;
    // GotoPage stores the page in PageSelect's data before running it, so the handler reads 3
    // there.
    actions.SetHandler(cmd::PageSelect, [&] { page = A("PageSelect")->data().toInt(); });
    actions.GotoPage(3);
    EXPECT_EQ(page, 3);
}

// ---- the modified state ----

namespace {

struct CloseDlgTest : ::testing::Test {
    TUserAction actions;
    // Stands for a non-empty undo stack, i.e. unsaved changes; ClearUndoStack resets it.
    bool undoSteps = false;
    bool lesson = false;
    // Result returned by SaveAsDialog, so a failed save can be simulated.
    bool saveSucceeds = true;
    int undoCleared = 0, saveAsked = 0, toAuthoring = 0;
    QStringList asked;
    // Every AskClose call returns this and records its message in `asked`.
    int answer = TUserAction::caCancel;

    CloseDlgTest()
    {
        TUserAction::TContext c;
        c.UndoNotEmpty = [this] { return undoSteps; };
        c.ClearUndoStack = [this] {
            ++undoCleared;
            undoSteps = false;
        };
        c.SaveAsDialog = [this] {
            ++saveAsked;
            return saveSucceeds;
        };
        c.InLesson = [this] { return lesson; };
        c.ToAuthoring = [this] { ++toAuthoring; };
        actions.SetContext(c);
        actions.AskClose = [this](const QString &m) {
            asked << m;
            return answer;
        };
    }
};

} // namespace

TEST_F(CloseDlgTest, NothingChangedOrNoQuestionWantedAsksNothing)
{
    // No undo steps: CloseDlg(true) returns true without asking; with steps, CloseDlg(false) also
    // returns true and asks nothing.
    EXPECT_TRUE(actions.CloseDlg(true));
    undoSteps = true;
    EXPECT_TRUE(actions.CloseDlg(false));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(actions.CloseDlgRequest());
}

TEST_F(CloseDlgTest, YesSavesUnderANameAndKeepsTheFlagWhenThatFails)
{
    // Here undoSteps is false, yet the question is asked: the request flag alone is enough to
    // trigger it.
    actions.SetCloseDlgRequest(true);
    answer = TUserAction::caYes;
    saveSucceeds = false;
    // Yes followed by a failed save returns false and keeps the flag, so the next close asks
    // again.
    EXPECT_FALSE(actions.CloseDlg(true));
    EXPECT_EQ(asked, QStringList{QString()}); // the file question, no message
    EXPECT_EQ(saveAsked, 1);
    EXPECT_TRUE(actions.CloseDlgRequest());

    saveSucceeds = true;
    // The same answer with a successful save returns true and clears the flag.
    EXPECT_TRUE(actions.CloseDlg(true));
    EXPECT_FALSE(actions.CloseDlgRequest());
}

TEST_F(CloseDlgTest, YesInALessonGoesBackToAuthoringInsteadOfGoingOn)
{
    undoSteps = true;
    lesson = true;
    answer = TUserAction::caYes;
    // In a lesson, Yes calls ToAuthoring and returns false without opening the save dialog.
    EXPECT_FALSE(actions.CloseDlg(true));
    EXPECT_EQ(toAuthoring, 1);
    EXPECT_EQ(saveAsked, 0);
}

TEST_F(CloseDlgTest, NoGivesTheChangesUpAndCancelStops)
{
    undoSteps = true;
    actions.SetCloseDlgRequest(true);
    answer = TUserAction::caCancel;
    // Cancel returns false, keeps the flag and leaves the undo stack alone.
    EXPECT_FALSE(actions.CloseDlg(true));
    EXPECT_TRUE(actions.CloseDlgRequest());
    EXPECT_EQ(undoCleared, 0);

    answer = TUserAction::caNo;
    // No clears the undo stack once, clears the flag and lets the close go on.
    EXPECT_TRUE(actions.CloseDlg(true));
    EXPECT_EQ(undoCleared, 1);
    EXPECT_FALSE(actions.CloseDlgRequest());
}

TEST_F(CloseDlgTest, CloseQueryAsksToEnd)
{
    answer = TUserAction::caYes;
    // CloseQuery returns true only on Yes, and asks its own message.
    EXPECT_TRUE(actions.CloseQuery());
    answer = TUserAction::caNo;
    EXPECT_FALSE(actions.CloseQuery());
    EXPECT_EQ(asked.first(), QStringLiteral("  終わりますか"));
}

TEST(UserActionMediator, AWindowsMediatorIsCurrentUntilItHandsBack)
{
    TUserAction actions;
    // Even before any window sets one, a default mediator is current.
    TButtonMediator *empty = actions.BtnMediator();
    ASSERT_NE(empty, nullptr);
    TButtonMediator author, lesson;
    // Each non-null SetBtnMediator pushes; each null pops back to the previous one, down to the
    // default.
    actions.SetBtnMediator(&author);
    actions.SetBtnMediator(&lesson);
    EXPECT_EQ(actions.BtnMediator(), &lesson);
    actions.SetBtnMediator(nullptr);
    EXPECT_EQ(actions.BtnMediator(), &author);
    actions.SetBtnMediator(nullptr);
    EXPECT_EQ(actions.BtnMediator(), empty);

    actions.SetBtnMediator(&author);
    actions.SetBtnMediator(&lesson);
    // ForgetMediator drops author from under lesson, so popping lesson falls straight to the
    // default.
    actions.ForgetMediator(&author);
    actions.SetBtnMediator(nullptr);
    EXPECT_EQ(actions.BtnMediator(), empty);
}

// ---- menus ----

TEST_F(UserActionTest, MenuBarHasTheEightMenusWithTheirOwnCaptions)
{
    QMenuBar bar;
    // BuildMenuBar fills the bar with eight top menus whose captions differ from the command
    // categories.
    actions.BuildMenuBar(&bar);
    QStringList titles;
    for (const QAction *m : bar.actions())
        titles << m->text();
    EXPECT_EQ(titles, (QStringList{u"ファイル &"_qs, u"編集 &"_qs, u"操作モード &"_qs, u"ページ &"_qs,
                                   u"オブジェクト &"_qs, u"スタンプ &"_qs, u"ウィンドウ &"_qs, u"その他 &"_qs}));

    const QMenu *file = bar.actions()[0]->menu();
    EXPECT_EQ(Captions(file),
              (QStringList{u"新しくつくる &"_qs, u"ファイルメニュー(&Y)"_qs, u"開く... &"_qs,
                           u"ファイルの場所を開く(&Z)"_qs, u"挿入...  &"_qs, u"-"_qs, u"保存 &"_qs,
                           u"名前をつけて保存...  &"_qs, u"タブレット用に保存...  &"_qs, u"-"_qs,
                           u"印刷設定...  &"_qs, u"終わる &"_qs}));
    // Same caption: the command itself; another caption: an entry of its own
    // that shows the key without owning it.
    EXPECT_EQ(file->actions()[0], A("NewFile"));
    // The BookMenu entry is a separate action: it has no shortcut of its own, but its text ends
    // with the native form of Ctrl+M.
    QAction *bookMenu = file->actions()[1];
    EXPECT_NE(bookMenu, A("BookMenu"));
    EXPECT_TRUE(bookMenu->shortcut().isEmpty());
    EXPECT_TRUE(bookMenu->text().endsWith(QKeySequence(u"Ctrl+M"_qs).toString(QKeySequence::NativeText)));

    // The hidden commands and the print command are in no menu of the bar.
    for (const QAction *m : bar.actions())
        for (const QAction *e : m->menu()->actions())
            for (const char *hidden : {"Quit_All", "SetMonitor", "PrintDlg2", "ShortCutAction"})
                EXPECT_NE(e->objectName(), QString::fromLatin1(hidden));

    // The stamp menu has 15 entries, from すべて(&L) first to 指示用(&Z) last.
    const QMenu *stamps = bar.actions()[5]->menu();
    EXPECT_EQ(stamps->actions().size(), 15);
    EXPECT_EQ(Caption(stamps->actions().first()), u"すべて(&L)"_qs);
    EXPECT_EQ(Caption(stamps->actions().last()), u"指示用(&Z)"_qs);
    const QMenu *pages = bar.actions()[3]->menu();
    EXPECT_EQ(Caption(pages->actions()[4]), u"ページ指定(&W)..."_qs);
    EXPECT_EQ(Caption(pages->actions().last()), u"ページサイズ設定(&Z)..."_qs);
}

TEST_F(UserActionTest, AnEntryOfItsOwnFollowsAndFiresItsCommand)
{
    QMenuBar bar;
    actions.BuildMenuBar(&bar);
    const QMenu *edit = bar.actions()[1]->menu();
    // The Edit menu's ninth entry is Spoit's own entry, with a caption that differs from the
    // command's.
    QAction *spoit = edit->actions()[8];
    ASSERT_EQ(Caption(spoit), u"スポイト(&Y)"_qs);

    // Triggering the entry runs the Spoit handler and checks the command; the check mark then
    // follows the command both ways.
    spoit->trigger();
    EXPECT_EQ(ran, QStringList{u"Spoit"_qs});
    EXPECT_TRUE(A("Spoit")->isChecked());
    EXPECT_TRUE(spoit->isChecked());
    A("Spoit")->setChecked(false);
    EXPECT_FALSE(spoit->isChecked());

    // Removing the handler disables the command and its entry with it.
    actions.SetHandler(u"Spoit"_qs, {});
    EXPECT_FALSE(spoit->isEnabled());
}

TEST_F(UserActionTest, ContextMenuEntriesAndTheirThreeSets)
{
    QWidget page;
    // PopupMenu builds the context menu for the given page widget; the test deletes it itself at
    // the end.
    QMenu *menu = actions.PopupMenu(&page);
    QStringList top = Captions(menu);
    top.removeLast(); // the hidden key menu
    EXPECT_EQ(top, (QStringList{u"プロパティ &"_qs, u"編集時ロック &"_qs, u"元に戻す &"_qs, u"リンクする &"_qs, u"-"_qs,
                                u"切り取り &"_qs, u"コピー &"_qs, u"貼りつけ &"_qs, u"削除 &"_qs, u"-"_qs,
                                u"全部選択 &"_qs, u"-"_qs, u"実行 &"_qs, u"-"_qs, u"ページ &"_qs, u"ファイル &"_qs,
                                u"カラーピッカー &"_qs}));
    EXPECT_EQ(Captions(actions.PopupEntry(u"ファイル &"_qs)->menu()),
              (QStringList{u"新しくつくる &"_qs, u"開く... &"_qs, u"ファイルメニュー &"_qs, u"保存 &"_qs, u"印刷 &"_qs,
                           u"印刷設定... &"_qs, u"終わる &"_qs}));
    // The last entry, the key menu, is hidden; the page widget also gets key actions such as
    // TabKey directly.
    EXPECT_FALSE(menu->actions().last()->isVisible());
    EXPECT_TRUE(page.actions().contains(A("TabKey")));

    auto shown = [&](const char16_t *c) { return actions.PopupEntry(QString::fromUtf16(c))->isVisible(); };
    // Nothing selected: the lock and edit entries are hidden, the file entry shown, and ObjCut and
    // ObjRock disabled.
    actions.PopupMenuSet(TUserAction::pkNone, false, false);
    for (const char16_t *c : {u"編集時ロック &", u"切り取り &", u"コピー &", u"削除 &"})
        EXPECT_FALSE(shown(c));
    EXPECT_TRUE(shown(u"ファイル &"));
    EXPECT_FALSE(A("ObjCut")->isEnabled());
    EXPECT_FALSE(A("ObjRock")->isEnabled());

    // One locked object: cut, copy and delete off, lock on and checked.
    actions.PopupMenuSet(TUserAction::pkOne, true, false);
    EXPECT_TRUE(shown(u"削除 &"));
    for (const char16_t *c : {u"全部選択 &", u"ページ &", u"ファイル &", u"実行 &"})
        EXPECT_FALSE(shown(c));
    EXPECT_FALSE(A("ObjCut")->isEnabled());
    EXPECT_FALSE(A("ObjDelete")->isEnabled());
    EXPECT_FALSE(actions.PopupEntry(u"削除 &"_qs)->isEnabled());
    EXPECT_TRUE(A("ObjRock")->isChecked());
    EXPECT_TRUE(actions.PopupEntry(u"編集時ロック &"_qs)->isChecked());

    // Several unlocked objects enable ObjCut again and clear the lock mark.
    actions.PopupMenuSet(TUserAction::pkMulti, false, false);
    EXPECT_TRUE(A("ObjCut")->isEnabled());
    EXPECT_FALSE(A("ObjRock")->isChecked());

    // In the user-object editor, an empty page offers no page or file entries.
    actions.PopupMenuSet(TUserAction::pkNone, false, true);
    EXPECT_FALSE(shown(u"ページ &"));
    EXPECT_FALSE(shown(u"全部選択 &"));
    // Deleting the menu is left to the caller here.
    delete menu;
}

// MainMenuDisable turns the bar off only while InLesson is false; in a lesson the bar stays
// enabled.
TEST(UserActionMenus, MainMenuDisableTurnsTheMenuBarsOffInAuthoringOnly)
{
    TUserAction actions;
    bool lesson = false;
    TUserAction::TContext c;
    c.InLesson = [&lesson] { return lesson; };
    actions.SetContext(c);
    QMenuBar bar;
    actions.BuildMenuBar(&bar);
    actions.Trigger(u"MainMenuDisable"_qs);
    EXPECT_FALSE(bar.isEnabled());
    actions.Trigger(u"MainMenuEnable"_qs);
    EXPECT_TRUE(bar.isEnabled());
    lesson = true;
    actions.Trigger(u"MainMenuDisable"_qs);
    EXPECT_TRUE(bar.isEnabled());
}
