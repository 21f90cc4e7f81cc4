// Commands of the authoring window as the program wires them: tools chosen
// from the menu, the page list, actions drawn in front, the memo panels,
// undo's selection, the palette's place and the language of Qt's dialogs.
#include "app/AuthorCommands.h"
#include "app/AuthorForm.h"
#include "app/BaseForm.h"
#include "app/ButtonMediator.h"
#include "app/CommandNames.h"
#include "app/ObjectPalette.h"
#include "app/PicButton.h"
#include "app/Program.h"
#include "app/ProgramFixture.h"
#include "app/PropertyForm.h"
#include "app/UserAction.h"
#include "interact/AuthorHandler.h"
#include "interact/ClassBehaviours.h"
#include "interact/ClassBehaviours.h"
#include "interact/GripGrabs.h"
#include "model/AClassList.h"
#include "model/AppContext.h"
#include "model/AuthorBook.h"
#include "model/CustomMaker.h"
#include "model/LeafObj.h"
#include "model/MakeInfo.h"
#include "model/MetaPage.h"
#include "model/SysInfo.h"
#include "model/SysObjes.h"
#include "platform/Color.h"
#include "platform/Cp932.h"
#include "undo/AbUndo.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace mirtas;

namespace {

struct WindowCommandsTest : ::testing::Test {
    QTemporaryDir root;
    TScriptedMessages messages;
    std::unique_ptr<TProgram> program;

    void start()
    {
        program = std::make_unique<TProgram>(test::folderInputs(root), QStringList{QStringLiteral("--no-splash")},
                                             &messages);
        program->start();
    }
    TAuthorBook &book() const { return program->context().AuthorBook(); }
    TBaseForm *surface() const { return program->window()->Surface(); }
    // The menu bar's entry of a command (what a teacher clicks).
    QAction *menuEntry(const char *aName) const
    {
        for (QAction *menu : program->window()->menuBar()->actions())
            if (menu->menu())
                for (QAction *e : menu->menu()->actions())
                    if (e->objectName() == QLatin1String(aName))
                        return e;
        return nullptr;
    }
    TCommonObj *place(const QString &aClass, double x, double y)
    {
        auto obj = program->context().MakeInfo().CreateObject(aClass);
        const TRealPoint c = obj->BCenter();
        obj->Move(TRealPoint(x - c.rx, y - c.ry));
        obj->Maker()->ReMake(nullptr);
        return book().WorkPage()->AddObj(std::move(obj));
    }
    void mouse(QEvent::Type aType, QPoint aAt, Qt::MouseButton aButton, Qt::MouseButtons aHeld)
    {
        QMouseEvent e(aType, QPointF(aAt), surface()->mapToGlobal(QPointF(aAt)), aButton, aHeld, Qt::NoModifier);
        QCoreApplication::sendEvent(surface(), &e);
    }
    void click(QPoint aAt)
    {
        mouse(QEvent::MouseButtonPress, aAt, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, aAt, Qt::LeftButton, Qt::NoButton);
    }
    // A point that hits aObj and none of the handles.
    QPoint inside(TCommonObj *aObj) const
    {
        const QRect b = aObj->BoundsRect();
        for (int y = b.top(); y <= b.bottom(); ++y)
            for (int x = b.left(); x <= b.right(); ++x)
                if (aObj->Search(TRealPoint(x, y), k_noRock) == aObj
                    && !program->handler()->GripGrabs()->PtInGrab(x, y)
                    && std::abs(x - b.center().x()) < b.width() / 4)
                    return {x, y};
        return b.center();
    }
};

} // namespace

// The dropper and the rotate tool chosen from the menu bar press their
// buttons, so they last past the next click as they do from the buttons.
TEST_F(WindowCommandsTest, ToolsFromTheMenuLastAsFromTheirButtons)
{
    start();
    TCommonObj *rect = place(QStringLiteral("長方形"), 300, 300);
    click(inside(rect));
    ASSERT_EQ(program->handler()->ActiveObj(), rect);
    for (const char *name : {"Spoit", "GrabRotate"}) {
        SCOPED_TRACE(name);
        QAction *entry = menuEntry(name);
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        QAction *command = program->actions().Action(QString::fromLatin1(name));
        TGxPicButton *button = program->window()->Mediator().ButtonOf(command);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isDown());
        const TObjMode mode = program->handler()->ObjMode();
        EXPECT_NE(mode, omNon);
        click(inside(rect));
        EXPECT_EQ(program->handler()->ObjMode(), mode);
        EXPECT_TRUE(button->isDown());
        entry->trigger(); // off again
        EXPECT_FALSE(button->isDown());
    }
}

// With the switch on, actions are drawn over the figures and found first.
TEST_F(WindowCommandsTest, ActionsInFrontAreDrawnAndFoundFirst)
{
    start();
    TCommonObj *action = place(QStringLiteral("アクション"), 300, 300);
    TCommonObj *rect = place(QStringLiteral("長方形"), 300, 300);
    ASSERT_LT(action->Param.Priority, rect->Param.Priority);
    const TRealPoint at(300, 300);
    ASSERT_EQ(book().WorkPage()->Search(at, k_Visible), rect);
    surface()->resize(surface()->pageSize());
    const QImage behind = surface()->grab().toImage();

    menuEntry("FunctionTopDraw")->trigger();
    EXPECT_TRUE(program->context().SysInfo().FunctionTopDraw);
    EXPECT_EQ(book().WorkPage()->Search(at, k_Visible), action);
    click({300, 300});
    EXPECT_EQ(program->handler()->ActiveObj(), action);
    program->handler()->ClearActive();
    const QImage front = surface()->grab().toImage();
    EXPECT_NE(front.copy(action->BoundsRect()), behind.copy(action->BoundsRect()));

    menuEntry("FunctionTopDraw")->trigger();
    EXPECT_EQ(book().WorkPage()->Search(at, k_Visible), rect);
}

// The page list shows every page with its picture and goes to the page clicked.
TEST_F(WindowCommandsTest, ThePageListShowsThePagesAndGoesToTheOneClicked)
{
    start();
    program->actions().Trigger(cmd::AddPage);
    program->actions().Trigger(cmd::AddPage);
    place(QStringLiteral("長方形"), 400, 300); // on page 3
    menuEntry("PageList")->trigger();
    TObjectPalette *palette = program->palette();
    ASSERT_TRUE(palette->isVisible());
    ASSERT_TRUE(palette->ShowsPageList());
    QListWidget *list = palette->List();
    ASSERT_EQ(list->count(), 4); // the common page and pages 1 to 3
    EXPECT_EQ(list->item(3)->text(), QStringLiteral("3"));
    EXPECT_TRUE(list->item(3)->isSelected());
    // Page 3's picture shows its rectangle; page 1's is blank.
    const QImage three = list->item(3)->icon().pixmap(TObjectPalette::kThumbSide).toImage();
    const QImage one = list->item(1)->icon().pixmap(TObjectPalette::kThumbSide).toImage();
    EXPECT_NE(three, one);

    const QRect cell = list->visualItemRect(list->item(1));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(cell.center()), list->viewport()->mapToGlobal(QPointF(cell.center())),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(cell.center()),
                        list->viewport()->mapToGlobal(QPointF(cell.center())), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &press);
    QCoreApplication::sendEvent(list->viewport(), &release);
    EXPECT_EQ(book().GetPage(), 1);
    // The list follows: one page more after 追加.
    program->actions().Trigger(cmd::AddPage);
    EXPECT_EQ(list->count(), 5);
    EXPECT_TRUE(list->item(2)->isSelected());
}

// Undo selects the object it brought back, and the window keeps it selected.
TEST_F(WindowCommandsTest, UndoSelectsWhatItBroughtBack)
{
    start();
    TCommonObj *rect = place(QStringLiteral("長方形"), 300, 300);
    const std::int64_t id = rect->Id();
    click(inside(rect));
    ASSERT_EQ(program->handler()->ActiveObj(), rect);
    menuEntry("ObjDelete")->trigger();
    ASSERT_EQ(book().WorkPage()->Count(), 0);
    menuEntry("EditUndo")->trigger();
    ASSERT_EQ(book().WorkPage()->Count(), 1);
    TCommonObj *back = book().WorkPage()->Objs().GetParts(0);
    EXPECT_EQ(back->Id(), id);
    EXPECT_EQ(program->handler()->ActiveObj(), back);
}

// The palette at home sits beside the page, not over it; the second-screen
// command is offered only with a second screen.
TEST_F(WindowCommandsTest, ThePaletteGoesBesideThePage)
{
    start();
    TAuthorForm *window = program->window();
    window->resize(1200, 800);
    window->FormResize();
    program->actions().Trigger(cmd::ObjectWindow);
    TObjectPalette *palette = program->palette();
    ASSERT_TRUE(palette->isVisible());
    const int pageLeft = surface()->mapToGlobal(QPoint(0, 0)).x();
    EXPECT_LE(palette->frameGeometry().right(), pageLeft) << palette->frameGeometry().right() << " " << pageLeft;
    // Two columns of classes still fit.
    QListWidget *list = palette->List();
    ASSERT_GE(list->count(), 2);
    EXPECT_EQ(list->visualItemRect(list->item(0)).top(), list->visualItemRect(list->item(1)).top());

    EXPECT_EQ(program->actions().Action(cmd::SetMonitor)->isEnabled(),
              QGuiApplication::screens().size() > 1);
}

// Qt's own dialogs speak Japanese.
TEST_F(WindowCommandsTest, TheFileDialogsSpeakJapanese)
{
    start();
    QStringList buttons, labels;
    QTimer::singleShot(0, [&] {
        QWidget *dlg = QApplication::activeModalWidget();
        ASSERT_NE(dlg, nullptr);
        for (QPushButton *b : dlg->findChildren<QPushButton *>())
            buttons << b->text().remove(QLatin1Char('&'));
        for (QLabel *l : dlg->findChildren<QLabel *>())
            labels << l->text().remove(QLatin1Char('&'));
        qobject_cast<QDialog *>(dlg)->reject();
    });
    program->actions().Trigger(cmd::FileSaveAs1);
    EXPECT_TRUE(buttons.contains(QStringLiteral("保存(S)")) || buttons.contains(QStringLiteral("保存")))
        << buttons.join(u',').toStdString();
    EXPECT_TRUE(buttons.contains(QStringLiteral("キャンセル"))) << buttons.join(u',').toStdString();
    EXPECT_TRUE(labels.filter(QStringLiteral("ファイル名")).size() > 0) << labels.join(u',').toStdString();
}

// The guide-line button puts a guide cross on the page that objects snap
// to; it is not saved with the book.
TEST_F(WindowCommandsTest, TheGuideLineButtonPlacesAGuideCross)
{
    start();
    TGxPicButton *button = program->window()->Button(QStringLiteral("ReferLineButton"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    const QPoint mid = button->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(mid), button->mapToGlobal(QPointF(mid)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(mid), button->mapToGlobal(QPointF(mid)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &press);
    QCoreApplication::sendEvent(button, &release);
    TMetaPage *page = book().WorkPage();
    ASSERT_EQ(page->Count(), 1);
    TCommonObj *cross = page->Objs().GetParts(0);
    EXPECT_EQ(cross->Param.ObjName, QStringLiteral("基準線"));
    EXPECT_EQ(cross->AdsorbPosition(), TRealPoint(400, 300));
    EXPECT_EQ(program->handler()->ActiveObj(), nullptr);
    // Drawn across the page: a point on its line far from the crossing.
    surface()->resize(surface()->pageSize());
    const QImage shot = surface()->grab().toImage();
    int marked = 0;
    for (int x = 0; x < 60; ++x)
        marked += shot.pixelColor(QPoint(x, 300)) != QColor(Qt::white);
    EXPECT_GT(marked, 20);
    // Not in the saved book.
    const QString file = root.filePath(QStringLiteral("guide.kvm2"));
    program->commands().AskFileName = [&](TAuthorCommands::TFileAsk, const QString &, const QString &) { return file; };
    program->actions().Trigger(cmd::FileSaveAs1);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_FALSE(saved.readAll().contains(QByteArray("\x8a\xee\x8f\x80\x90\xfc"))); // "基準線" in CP932
    // Its handles move it whole: the class's own state, as the program registers it.
    click({400, 300});
    ASSERT_EQ(program->handler()->ActiveObj(), cross);
    mouse(QEvent::MouseButtonPress, {440, 300}, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 4; ++i)
        mouse(QEvent::MouseMove, {440 + 5 * i, 300 + 5 * i}, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {460, 320}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(cross->AdsorbPosition(), TRealPoint(420, 320));
}

// A class's own entries come after the command module's in the context menu
// of its objects, and run on the object the menu was opened on.
TEST_F(WindowCommandsTest, AClassAddsItsOwnEntriesToTheContextMenu)
{
    start();
    std::vector<std::int64_t> ran;
    program->behaviours().AddMenuEntry(u"長方形", {QStringLiteral("目盛りを付ける"),
                                                  [&](TMouseEventHandler &, TCommonObj &aObj) { ran.push_back(aObj.Id()); },
                                                  [](const TCommonObj &aObj) { return !aObj.Param.Rocking; }});
    TCommonObj *rect = place(QStringLiteral("長方形"), 200, 200);
    place(QStringLiteral("楕円"), 500, 200);
    // The context menu opened by a right press at aAt.
    auto menuAt = [&](QPoint aAt) {
        mouse(QEvent::MouseButtonPress, aAt, Qt::RightButton, Qt::RightButton);
        mouse(QEvent::MouseButtonRelease, aAt, Qt::RightButton, Qt::NoButton);
        QMenu *shown = nullptr;
        QTest::qWaitFor(
            [&] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *m = qobject_cast<QMenu *>(w); m && m->isVisible())
                        shown = m;
                return shown != nullptr;
            },
            2000);
        return shown;
    };
    auto entry = [](QMenu *aMenu) -> QAction * {
        for (QAction *a : aMenu->actions())
            if (a->text() == QStringLiteral("目盛りを付ける"))
                return a;
        return nullptr;
    };

    QMenu *menu = menuAt({500, 200});
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(entry(menu), nullptr);
    menu->close();

    menu = menuAt(inside(rect));
    ASSERT_NE(menu, nullptr);
    QAction *own = entry(menu);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(menu->actions().back(), own);
    EXPECT_TRUE(own->isEnabled());
    own->trigger();
    menu->close();
    EXPECT_EQ(ran, std::vector<std::int64_t>{rect->Id()});

    rect->Param.Rocking = true;
    menu = menuAt(inside(rect));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(entry(menu), nullptr);
    EXPECT_FALSE(entry(menu)->isEnabled());
    menu->close();
}

// プロパティ opens the box on the selected object, else on the page; the
// command, Esc and the close box close it and end the handler's property state.
TEST_F(WindowCommandsTest, ThePropertyCommandOpensTheBoxOnWhatIsChosen)
{
    start();
    TPropertyForm *box = program->propertyBox();
    QAction *command = program->actions().Action(cmd::ShowProperty);
    TCommonObj *rect = place(QStringLiteral("長方形"), 200, 200);

    program->actions().Trigger(cmd::ShowProperty);
    ASSERT_TRUE(box->Showing());
    EXPECT_TRUE(command->isChecked());
    ASSERT_EQ(box->Edit()->Objects().size(), 1u);
    EXPECT_EQ(box->Edit()->Objects().front(), book().WorkPage());
    EXPECT_EQ(box->Edit()->Pages().front().Caption, QStringLiteral("ページ"));
    // The page's colour: stored and the book marked changed, with no history step.
    auto *colour = qobject_cast<QLineEdit *>(box->Editor(QStringLiteral("ページ"), QStringLiteral("ページの色")));
    ASSERT_NE(colour, nullptr);
    ASSERT_FALSE(program->actions().CloseDlgRequest());
    colour->selectAll();
    QTest::keyClicks(colour, QStringLiteral("#FFFF00"));
    QTest::keyClick(colour, Qt::Key_Return);
    EXPECT_EQ(book().WorkPage()->Param.FaceColor, rgbToColor(255, 255, 0));
    EXPECT_EQ(program->undo().Count(), 0);
    EXPECT_TRUE(program->actions().CloseDlgRequest());
    program->actions().Trigger(cmd::ShowProperty);
    EXPECT_FALSE(box->Showing());
    EXPECT_FALSE(command->isChecked());
    EXPECT_EQ(program->handler()->PropertyEvent(), nullptr);

    click(inside(rect));
    ASSERT_EQ(program->handler()->ActiveObj(), rect);
    program->actions().Trigger(cmd::ShowProperty);
    ASSERT_TRUE(box->Showing());
    EXPECT_EQ(box->Edit()->Objects().front(), rect);
    QStringList tabs;
    for (const TPropPage &p : box->Edit()->Pages())
        tabs << p.Caption;
    EXPECT_EQ(tabs, (QStringList{QStringLiteral("オブジェクト"), QStringLiteral("線と面"), QStringLiteral("ハンドル"),
                                 QStringLiteral("授業での操作")}));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &esc);
    EXPECT_FALSE(box->Showing());
    EXPECT_FALSE(command->isChecked());
    EXPECT_EQ(program->handler()->PropertyEvent(), nullptr);
}

// Ctrl+Alt and a click on the status line write the palette list beside the program.
TEST_F(WindowCommandsTest, TheStatusLineWritesThePaletteList)
{
    QDir().mkpath(root.filePath(QStringLiteral("bin")));
    start();
    QStatusBar *bar = program->window()->statusBar();
    const QPoint at(5, 5);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), bar->mapToGlobal(QPointF(at)), Qt::LeftButton,
                        Qt::NoButton, Qt::ControlModifier | Qt::AltModifier);
    QCoreApplication::sendEvent(bar, &release);
    QFile list(root.filePath(QStringLiteral("bin/パレット.ini")));
    ASSERT_TRUE(list.exists());
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_TRUE(list.readAll().contains(cp932::encode(QStringLiteral("長方形"))));
}

// Every command of the table either does something in the program as built
// or is one of those still to come, and those are disabled; wiring a name the
// table does not know is an error.
TEST_F(WindowCommandsTest, EveryCommandIsWiredOrVisiblyDisabled)
{
    start();
    // Commands whose work belongs to later parts of the program.
    const QStringList later = {
        cmd::FileInsertMenu, cmd::BookMenu, cmd::PrintDlg2,
        cmd::PrintDlg1, cmd::Quit_All,
        cmd::UserObj, cmd::ObjCut, cmd::ObjCopy, cmd::ObjPaste,
        cmd::LineClr, cmd::FaceClr,
        cmd::CompositWindow, cmd::ColorPick, cmd::Execute,
        cmd::Authoring, cmd::InsertFile, cmd::ResetPage,
        cmd::PageSave, cmd::PageLoad, cmd::ShortCutAction,
        cmd::PopupMenuSet1, cmd::PopupMenuSet2, cmd::PopupMenuSet3,
        cmd::MainMenuDisable, cmd::MainMenuEnable,
    };
    QStringList unwired, enabledLater;
    for (QAction *a : program->actions().Actions()) {
        const QString name = a->objectName();
        const bool stamp = name.startsWith(QStringLiteral("Stamp"));
        if (program->actions().HasHandler(name))
            continue;
        if (!later.contains(name) && !stamp)
            unwired << name;
        else if (a->isEnabled())
            enabledLater << name;
    }
    EXPECT_TRUE(unwired.isEmpty()) << unwired.join(u' ').toStdString();
    EXPECT_TRUE(enabledLater.isEmpty()) << enabledLater.join(u' ').toStdString();
    EXPECT_THROW(program->actions().SetHandler(QStringLiteral("NoSuchCommand"), [] {}), std::invalid_argument);
}
