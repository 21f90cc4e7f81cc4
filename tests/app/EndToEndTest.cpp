// A teacher's first lesson, as a new user would make it: start the program,
// place a rectangle, a triangle and a line from the palette, move and
// resize, link an action, add a page, save, quit, start again with the file
// and find everything as it was; the command line reads the same file.
// Runs on the real windows (under Xvfb in the test command).
#include "app/AuthorCommands.h"
#include "app/AuthorForm.h"
#include "app/BaseForm.h"
#include "app/ClassRegistry.h"
#include "app/CommandNames.h"
#include "app/ColorPicker.h"
#include "app/ExecForm.h"
#include "app/PenSelector.h"
#include "app/PicButton.h"
#include "app/ObjectPalette.h"
#include "app/Program.h"
#include "app/ProgramFixture.h"
#include "app/PropertyForm.h"
#include "app/TextEditHost.h"
#include "app/TextEditWindow.h"
#include "app/UserAction.h"
#include "anim/Animator.h"
#include "interact/AuthorHandler.h"
#include "interact/GripGrabs.h"
#include "model/AppContext.h"
#include "model/AuthorBook.h"
#include "model/MetaPage.h"
#include "model/SysInfo.h"
#include "undo/ExUndo.h"
#include "platform/Color.h"
#include "persist/LoadSave.h"
#include "platform/Clock.h"
#include "platform/FakeSoundDevice.h"
#include "platform/MessageService.h"
#include "platform/Cp932.h"
#include "text/LabelObject.h"
#include "text/TextObjects.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QMimeData>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace mirtas;

namespace {

struct EndToEndTest : ::testing::Test {
    QTemporaryDir root;
    TScriptedMessages messages;

    TFolderInputs inputs() const { return test::folderInputs(root); }

    static void mouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
                      Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, mods);
        QApplication::sendEvent(w, &e);
    }
    static void click(QWidget *w, QPoint at)
    {
        mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        mouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    static void drag(QWidget *w, QPoint from, QPoint to, int moves = 5)
    {
        mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= moves; ++i)
            mouse(w, QEvent::MouseMove, from + (to - from) * i / moves, Qt::NoButton, Qt::LeftButton);
        mouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    // Clicks the palette entry of a class, as the teacher would.
    static void choose(TProgram &p, const QString &aCategory, const QString &aName)
    {
        p.palette()->ObjectClass(aCategory);
        QListWidgetItem *item = p.palette()->FindItem(aName);
        ASSERT_NE(item, nullptr) << aName.toStdString();
        QListWidget *list = p.palette()->List();
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        ASSERT_EQ(p.handler()->ObjMode(), omCreate) << aName.toStdString();
    }
    // Starts the program and waits for its authoring window to be shown and active.
    static bool startAuthoring(TProgram &p)
    {
        p.start();
        TAuthorForm *window = p.window();
        if (!QTest::qWaitForWindowExposed(window))
            return false;
        window->activateWindow();
        return QTest::qWaitForWindowActive(window);
    }
    // The property box opened on the object at aAt by an Alt-click.
    static TPropertyForm *openBox(TProgram &p, QWidget *aSurface, QPoint aAt)
    {
        mouse(aSurface, QEvent::MouseButtonPress, aAt, Qt::LeftButton, Qt::LeftButton, Qt::AltModifier);
        mouse(aSurface, QEvent::MouseButtonRelease, aAt, Qt::LeftButton, Qt::NoButton, Qt::AltModifier);
        TPropertyForm *box = p.propertyBox();
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->Showing(); }, 3000));
        return box;
    }
    // aText typed into an entry of the box, ended with Return.
    static void typeInto(TPropertyForm *aBox, const QString &aPage, const QString &aCaption, const QString &aGroup,
                         const QString &aText)
    {
        auto *edit = qobject_cast<QLineEdit *>(aBox->Editor(aPage, aCaption, aGroup));
        ASSERT_NE(edit, nullptr) << aCaption.toStdString();
        edit->selectAll();
        QTest::keyClicks(edit, aText);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // A check box of the box clicked.
    static void tick(TPropertyForm *aBox, const QString &aPage, const QString &aCaption, const QString &aGroup = {})
    {
        auto *check = qobject_cast<QCheckBox *>(aBox->Editor(aPage, aCaption, aGroup));
        ASSERT_NE(check, nullptr) << aCaption.toStdString();
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
    }
    // Links aFrom to aTo in link mode (Ctrl+L), as the teacher does.
    static void linkWithMouse(QWidget *aSurface, QPoint aFrom, QPoint aTo)
    {
        click(aSurface, aFrom);
        QTest::keyClick(aSurface, Qt::Key_L, Qt::ControlModifier);
        click(aSurface, aTo);
        QTest::keyClick(aSurface, Qt::Key_L, Qt::ControlModifier);
        QTest::keyClick(aSurface, Qt::Key_Escape);
    }
    // The number of dark pixels of aImage inside aRect.
    static int darkPixels(const QImage &aImage, const QRect &aRect)
    {
        int n = 0;
        const QRect r = aRect.intersected(aImage.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += qGray(aImage.pixel(x, y)) < 128;
        return n;
    }
    // The program's stamp library beside it.
    void copyStampLibrary() const
    {
        const QDir library(QStringLiteral(MIRTAS_STAMPS));
        for (const QString &sub : library.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString &f : QDir(library.filePath(sub)).entryList(QDir::Files)) {
                QDir().mkpath(root.filePath(QStringLiteral("bin/Stamp/") + sub));
                QFile::copy(library.filePath(sub + QLatin1Char('/') + f),
                            root.filePath(QStringLiteral("bin/Stamp/") + sub + QLatin1Char('/') + f));
            }
        QFile::copy(library.filePath(QStringLiteral("question.svg")), root.filePath(QStringLiteral("bin/Stamp/question.svg")));
    }
    // The object of that class on the page (pages keep their own order).
    static TCommonObj *named(TMetaPage *page, const QString &aName)
    {
        for (TCommonObj *o : page->Objs())
            if (o->Param.ObjName == aName)
                return o;
        return nullptr;
    }
};

// A point of obj that is not one of its handles.
QPoint inside(TProgram &p, TCommonObj *obj)
{
    const QRect b = obj->BoundsRect();
    for (int dy = 0; dy < b.height(); ++dy)
        for (int dx = 0; dx < b.width(); dx += 3) {
            const QPoint q = b.center() + QPoint(dx % 2 ? -dx / 2 : dx / 2, dy % 2 ? -dy / 2 : dy / 2);
            if (obj->Search(TRealPoint(q.x(), q.y()), k_noRock) == obj
                && !p.handler()->GripGrabs()->PtInGrab(q.x(), q.y()))
                return q;
        }
    return b.center();
}

} // namespace

TEST_F(EndToEndTest, MakeSaveQuitAndReopenABook)
{
    const QString file = root.filePath(QStringLiteral("はじめての授業.kvm2"));
    QList<QPair<QString, QJsonArray>> seen; // class and outline of every object, as on screen
    {
        TProgram program(inputs(), {QStringLiteral("--no-splash")}, &messages);
        program.start();
        TAuthorForm *window = program.window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        TBaseForm *surface = window->Surface();
        TMetaPage *page = program.context().AuthorBook().WorkPage();
        ASSERT_NE(page, nullptr);

        // A rectangle dragged out, a triangle by a click, a line dragged out.
        choose(program, QStringLiteral("図形"), QStringLiteral("長方形"));
        drag(surface, {100, 100}, {220, 180});
        ASSERT_EQ(page->Count(), 1);
        TCommonObj *rect = named(page, QStringLiteral("長方形"));
        ASSERT_NE(rect, nullptr);
        choose(program, QStringLiteral("図形"), QStringLiteral("三角形"));
        click(surface, {420, 160});
        ASSERT_EQ(page->Count(), 2);
        TCommonObj *tri = named(page, QStringLiteral("三角形"));
        ASSERT_NE(tri, nullptr);
        choose(program, QStringLiteral("図形"), QStringLiteral("直線"));
        drag(surface, {120, 400}, {320, 460});
        ASSERT_EQ(page->Count(), 3);

        // The triangle moved by (40, 30); the rectangle's corner dragged out.
        const QRect triBefore = tri->BoundsRect();
        click(surface, inside(program, tri));
        const QPoint grip = inside(program, tri);
        drag(surface, grip, grip + QPoint(40, 30));
        EXPECT_EQ(tri->BoundsRect(), triBefore.translated(40, 30));
        click(surface, inside(program, rect));
        const TRealPoint corner = rect->Points()[2];
        const QPoint c(qRound(corner.rx), qRound(corner.ry));
        drag(surface, c, c + QPoint(30, 20));
        EXPECT_NE(rect->Points()[2], corner);

        // An action linked to the rectangle.
        choose(program, QStringLiteral("機能"), QStringLiteral("アクション"));
        click(surface, {600, 300});
        ASSERT_EQ(page->Count(), 4);
        TCommonObj *action = named(page, QStringLiteral("アクション"));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(program.handler()->ActiveObj(), action);
        program.actions().Trigger(cmd::ObjLink);
        ASSERT_EQ(program.handler()->ObjMode(), omLink);
        click(surface, inside(program, rect));
        EXPECT_EQ(action->LinkedObj(), rect);

        // A second page; then saved under a name.
        program.actions().Trigger(cmd::AddPage);
        EXPECT_EQ(program.context().AuthorBook().PageCount(), 3);
        program.commands().AskFileName = [&](TAuthorCommands::TFileAsk, const QString &, const QString &) {
            return file;
        };
        program.actions().Trigger(cmd::FileSaveAs1);
        ASSERT_TRUE(QFileInfo::exists(file));
        EXPECT_FALSE(program.actions().CloseDlgRequest());
        for (TCommonObj *o : page->Objs()) {
            QJsonArray pts;
            for (const TRealPoint &p : o->Points())
                pts.append(QJsonArray{p.rx, p.ry});
            seen.append({o->Param.ObjName, pts});
        }

        // Quit: nothing changed since the save, so nothing is asked.
        program.actions().AskClose = [](const QString &) -> int {
            ADD_FAILURE() << "asked";
            return TUserAction::caCancel;
        };
        program.actions().Trigger(cmd::Quit);
        EXPECT_TRUE(program.quitting());
    }

    // Started again with the file: the same pages and objects.
    {
        TProgram program(inputs(), {QStringLiteral("--no-splash"), file}, &messages);
        program.start();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window()));
        const TAuthorBook &book = program.context().AuthorBook();
        ASSERT_EQ(book.PageCount(), 3);
        TMetaPage *page = book.Pages(1);
        ASSERT_EQ(page->Count(), int(seen.size()));
        int i = 0;
        TCommonObj *rect = nullptr, *action = nullptr;
        for (TCommonObj *o : page->Objs()) {
            EXPECT_EQ(o->Param.ObjName, seen[i].first);
            EXPECT_EQ(o->Points().size(), std::size_t(seen[i].second.size()));
            if (o->Param.ObjName == QStringLiteral("長方形"))
                rect = o;
            if (o->Param.ObjName == QStringLiteral("アクション"))
                action = o;
            ++i;
        }
        ASSERT_TRUE(rect && action);
        EXPECT_EQ(action->LinkedObj(), rect);
    }

    // The command line lists the same objects with the same outlines.
    QProcess info;
    info.start(QStringLiteral(MIRTAS_BIN), {QStringLiteral("info"), QStringLiteral("--json"), file});
    ASSERT_TRUE(info.waitForFinished(30000));
    ASSERT_EQ(info.exitCode(), 0) << info.readAllStandardError().toStdString();
    const QJsonObject doc = QJsonDocument::fromJson(info.readAllStandardOutput()).object();
    const QJsonArray pages = doc.value(QStringLiteral("pages")).toArray();
    ASSERT_EQ(pages.size(), 3);
    const QJsonArray objects = pages[1].toObject().value(QStringLiteral("objects")).toArray();
    ASSERT_EQ(objects.size(), seen.size());
    for (int i = 0; i < objects.size(); ++i) {
        const QJsonObject o = objects[i].toObject();
        EXPECT_TRUE(o.value(QStringLiteral("name")).toString().startsWith(seen[i].first));
        EXPECT_EQ(o.value(QStringLiteral("points")).toArray(), seen[i].second) << seen[i].first.toStdString();
    }
}

namespace {

// The whole screen, menus and dialogs included.
void screenShot(const QString &aFile)
{
    QGuiApplication::primaryScreen()->grabWindow(0).save(aFile);
}

// Opens a menu of the window's menu bar and clicks an entry, with the mouse.
void menuClick(TAuthorForm *aWindow, const QString &aMenu, const QString &aEntry)
{
    QMenuBar *bar = aWindow->menuBar();
    QAction *title = nullptr;
    for (QAction *a : bar->actions())
        if (a->text().startsWith(aMenu))
            title = a;
    ASSERT_NE(title, nullptr) << aMenu.toStdString();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
    QMenu *menu = title->menu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 3000));
    QAction *entry = nullptr;
    for (QAction *a : menu->actions())
        if (a->text().startsWith(aEntry))
            entry = a;
    ASSERT_NE(entry, nullptr) << aEntry.toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
}

// When the next modal dialog is up: its labels, a screenshot, then a click on aButton.
void answerDialog(const QString &aButton, QStringList *aLabels, const QString &aShot = QString())
{
    QTimer::singleShot(200, [=] {
        QWidget *dlg = QApplication::activeModalWidget();
        if (!dlg) {
            ADD_FAILURE() << "no dialog for " << aButton.toStdString();
            return;
        }
        for (QLabel *l : dlg->findChildren<QLabel *>())
            if (l->isVisible() && !l->text().isEmpty())
                *aLabels << l->text();
        if (!aShot.isEmpty())
            screenShot(aShot);
        for (QPushButton *b : dlg->findChildren<QPushButton *>())
            if (b->text() == aButton) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no button " << aButton.toStdString();
    });
}

int visibleMenus()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMenu *>(w) && w->isVisible())
            ++n;
    return n;
}

void closeMenus()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMenu *>(w) && w->isVisible())
            w->close();
}

} // namespace

// The menus, the page and the questions, clicked as a teacher would.
TEST_F(EndToEndTest, MenusRightClicksAndTheQuestionBeforeQuitting)
{
    const QString shots = root.filePath(QStringLiteral("shots"));
    QDir().mkpath(shots);
    const QString keep = qEnvironmentVariable("MIRTAS_SCREENSHOTS");
    TProgram program(inputs(), {QStringLiteral("--no-splash")}, &messages);
    ASSERT_TRUE(startAuthoring(program));
    TAuthorForm *window = program.window();
    TBaseForm *surface = window->Surface();
    const TAuthorBook &book = program.context().AuthorBook();

    // One context menu for a right click on the page; none in link mode.
    QTest::mouseClick(surface, Qt::RightButton, {}, QPoint(300, 300));
    QTest::qWait(300);
    EXPECT_EQ(visibleMenus(), 1);
    if (!keep.isEmpty())
        screenShot(keep + QStringLiteral("/context-menu.png"));
    closeMenus();
    // An action placed from the palette, then link mode (Ctrl+L).
    choose(program, QStringLiteral("機能"), QStringLiteral("アクション"));
    click(surface, {600, 300});
    ASSERT_NE(program.handler()->ActiveObj(), nullptr);
    QTest::keyClick(surface, Qt::Key_L, Qt::ControlModifier);
    ASSERT_EQ(program.handler()->ObjMode(), omLink);
    QTest::mouseClick(surface, Qt::RightButton, {}, QPoint(300, 300));
    QTest::qWait(300);
    EXPECT_EQ(visibleMenus(), 0);
    closeMenus();
    menuClick(window, QStringLiteral("編集"), QStringLiteral("選択解除"));
    ASSERT_NE(program.handler()->ObjMode(), omLink);

    // ページ > 追加, then ページ > 削除 with its question: the book is changed.
    menuClick(window, QStringLiteral("ページ"), QStringLiteral("追加"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return book.PageCount() == 3; }, 3000));
    QStringList deleteQuestion;
    answerDialog(QStringLiteral("はい"), &deleteQuestion);
    menuClick(window, QStringLiteral("ページ"), QStringLiteral("削除"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return book.PageCount() == 2; }, 3000));
    EXPECT_EQ(deleteQuestion, QStringList{QStringLiteral("2頁を削除します。")});
    if (!keep.isEmpty()) {
        QTest::qWait(300); // the screen repainted without the question
        screenShot(keep + QStringLiteral("/after-delete.png"));
    }

    // ファイル > 終わる: the save question comes; "いいえ" gives the book up and quits.
    QStringList quitQuestion;
    answerDialog(QStringLiteral("いいえ"), &quitQuestion, keep.isEmpty() ? QString() : keep + QStringLiteral("/save-question.png"));
    menuClick(window, QStringLiteral("ファイル"), QStringLiteral("終わる"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.quitting(); }, 3000));
    EXPECT_EQ(quitQuestion, (QStringList{QStringLiteral("New File.kvm2 は変更されています。"), QStringLiteral("保存しますか。")}));
}

// The property box on the real windows: opened by Alt-click on a rectangle
// and on an action, entries typed and ticked, a refused entry put back, the
// book saved and read by the command line, and every change undone in turn.
TEST_F(EndToEndTest, ThePropertyBoxEditsARectangleAndAnAction)
{
    const QString keep = qEnvironmentVariable("MIRTAS_SCREENSHOTS");
    const QString file = root.filePath(QStringLiteral("プロパティ.kvm2"));
    TProgram program(inputs(), {QStringLiteral("--no-splash")}, &messages);
    program.start();
    TAuthorForm *window = program.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    TBaseForm *surface = window->Surface();
    TMetaPage *page = program.context().AuthorBook().WorkPage();
    TPropertyForm *box = program.propertyBox();
    ASSERT_NE(box, nullptr);

    choose(program, QStringLiteral("図形"), QStringLiteral("長方形"));
    drag(surface, {100, 100}, {220, 180});
    TCommonObj *rect = named(page, QStringLiteral("長方形"));
    ASSERT_NE(rect, nullptr);
    choose(program, QStringLiteral("機能"), QStringLiteral("アクション"));
    click(surface, {600, 300});
    TCommonObj *action = named(page, QStringLiteral("アクション"));
    ASSERT_NE(action, nullptr);
    const std::int64_t rectId = rect->Id(), actionId = action->Id();
    const TColor faceBefore = rect->Param.FaceColor;
    QVariant valueBefore;
    rect->Value(QStringLiteral("固有値"), valueBefore);

    auto altClick = [&](QPoint at) {
        mouse(surface, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::AltModifier);
        mouse(surface, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::AltModifier);
        QTest::qWait(50);
    };
    auto type = [&](const QString &aPage, const QString &aCaption, const QString &aText, const QString &aGroup = {}) {
        auto *edit = qobject_cast<QLineEdit *>(box->Editor(aPage, aCaption, aGroup));
        if (!edit) {
            ADD_FAILURE() << "no entry " << aCaption.toStdString();
            return;
        }
        edit->selectAll();
        // Keys for what a keyboard types; Japanese comes whole, as from the input method.
        bool ascii = true;
        for (const QChar c : aText)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii)
            QTest::keyClicks(edit, aText);
        else
            edit->insert(aText);
        QTest::keyClick(edit, Qt::Key_Return);
    };

    // The rectangle: face colour and own value stored; a word for the width refused.
    altClick(inside(program, rect));
    ASSERT_TRUE(box->Showing());
    EXPECT_EQ(program.handler()->ActiveObj(), rect);
    type(QStringLiteral("線と面"), QStringLiteral("面の色"), QStringLiteral("#FF0000"));
    EXPECT_EQ(rect->Param.FaceColor, rgbToColor(255, 0, 0));
    EXPECT_TRUE(program.actions().CloseDlgRequest());
    type(QStringLiteral("オブジェクト"), QStringLiteral("固有値"), QStringLiteral("12"));
    QVariant value;
    ASSERT_TRUE(rect->Value(QStringLiteral("固有値"), value));
    EXPECT_NEAR(value.toDouble(), 12.0, 0.05);
    const int widthBefore = rect->Param.Width;
    const int shown = int(messages.shown().size());
    type(QStringLiteral("線と面"), QStringLiteral("線の太さ"), QStringLiteral("太く"));
    EXPECT_EQ(rect->Param.Width, widthBefore);
    ASSERT_EQ(int(messages.shown().size()), shown + 1);
    EXPECT_EQ(messages.shown().back().text, QStringLiteral("数値を入力して下さい。"));
    EXPECT_EQ(qobject_cast<QLineEdit *>(box->Editor(QStringLiteral("線と面"), QStringLiteral("線の太さ")))->text(),
              QString::number(widthBefore));

    // The action: move X = 100 with 移 動 / 適用.
    altClick(action->BoundsRect().center());
    ASSERT_TRUE(box->Showing());
    ASSERT_EQ(box->Edit()->Objects().front(), action);
    type(QStringLiteral("アクション"), QStringLiteral("X"), QStringLiteral("100"), QStringLiteral("移 動"));
    auto *apply = qobject_cast<QCheckBox *>(box->Editor(QStringLiteral("アクション"), QStringLiteral("適用"), QStringLiteral("移 動")));
    ASSERT_NE(apply, nullptr);
    QTest::mouseClick(apply, Qt::LeftButton, {}, QPoint(8, apply->height() / 2));
    EXPECT_TRUE(apply->isChecked());
    if (auto *tabs = box->findChild<QTabWidget *>())
        tabs->setCurrentIndex(tabs->count() - 1);
    QTest::qWait(200);
    if (!keep.isEmpty())
        screenShot(keep + QStringLiteral("/property-box-action.png"));
    // Esc closes the box; what was typed and not entered is not stored.
    auto *y = qobject_cast<QLineEdit *>(box->Editor(QStringLiteral("アクション"), QStringLiteral("Y"), QStringLiteral("移 動")));
    ASSERT_NE(y, nullptr);
    y->selectAll();
    QTest::keyClicks(y, QStringLiteral("55"));
    QTest::keyClick(y, Qt::Key_Escape);
    EXPECT_FALSE(box->Showing());

    // Linked to the rectangle.
    click(surface, action->BoundsRect().center());
    ASSERT_EQ(program.handler()->ActiveObj(), action);
    program.actions().Trigger(cmd::ObjLink);
    click(surface, inside(program, rect));
    ASSERT_EQ(action->LinkedObj(), rect);

    // Undo takes back the link, 適用, X, the own value and the colour, in turn.
    auto actionParam = [&] { return static_cast<const IActionParam *>(dynamic_cast<IActionParam *>(page->GetObjs(actionId)))->ActValue(); };
    program.actions().Trigger(cmd::EditUndo);
    EXPECT_EQ(page->GetObjs(actionId)->LinkedObj(), nullptr);
    program.actions().Trigger(cmd::EditUndo);
    EXPECT_EQ(actionParam().ExeType, 0);
    EXPECT_EQ(actionParam().MovePosX, 100.0);
    program.actions().Trigger(cmd::EditUndo);
    EXPECT_EQ(actionParam().MovePosX, 0.0);
    program.actions().Trigger(cmd::EditUndo);
    page->GetObjs(rectId)->Value(QStringLiteral("固有値"), value);
    EXPECT_EQ(value.toString(), valueBefore.toString());
    EXPECT_EQ(page->GetObjs(rectId)->Param.FaceColor, rgbToColor(255, 0, 0));
    program.actions().Trigger(cmd::EditUndo);
    EXPECT_EQ(page->GetObjs(rectId)->Param.FaceColor, faceBefore);
    rect = page->GetObjs(rectId);
    action = page->GetObjs(actionId);

    // Saving empties the history (as it must): the same changes again, then saved,
    // and the command line reads them all back.
    altClick(inside(program, rect));
    type(QStringLiteral("線と面"), QStringLiteral("面の色"), QStringLiteral("#FF0000"));
    type(QStringLiteral("オブジェクト"), QStringLiteral("固有値"), QStringLiteral("12"));
    altClick(action->BoundsRect().center());
    ASSERT_EQ(box->Edit()->Objects().front(), action);
    type(QStringLiteral("アクション"), QStringLiteral("X"), QStringLiteral("100"), QStringLiteral("移 動"));
    apply = qobject_cast<QCheckBox *>(box->Editor(QStringLiteral("アクション"), QStringLiteral("適用"), QStringLiteral("移 動")));
    ASSERT_NE(apply, nullptr);
    QTest::mouseClick(apply, Qt::LeftButton, {}, QPoint(8, apply->height() / 2));
    QTest::keyClick(box, Qt::Key_Escape);
    ASSERT_FALSE(box->Showing());
    click(surface, action->BoundsRect().center());
    ASSERT_EQ(program.handler()->ActiveObj(), action);
    program.actions().Trigger(cmd::ObjLink);
    click(surface, inside(program, rect));
    ASSERT_EQ(action->LinkedObj(), rect);
    program.commands().AskFileName = [&](TAuthorCommands::TFileAsk, const QString &, const QString &) { return file; };
    program.actions().Trigger(cmd::FileSaveAs1);
    QProcess info;
    info.start(QStringLiteral(MIRTAS_BIN), {QStringLiteral("info"), QStringLiteral("--json"), file});
    ASSERT_TRUE(info.waitForFinished(30000));
    ASSERT_EQ(info.exitCode(), 0) << info.readAllStandardError().toStdString();
    const QJsonArray objects = QJsonDocument::fromJson(info.readAllStandardOutput())
                                   .object()
                                   .value(QStringLiteral("pages"))
                                   .toArray()[1]
                                   .toObject()
                                   .value(QStringLiteral("objects"))
                                   .toArray();
    QJsonObject savedRect, savedAction;
    for (const QJsonValue &v : objects) {
        const QJsonObject o = v.toObject();
        if (o.value(QStringLiteral("class")).toString() == QStringLiteral("長方形"))
            savedRect = o;
        if (o.value(QStringLiteral("class")).toString() == QStringLiteral("アクション"))
            savedAction = o;
    }
    EXPECT_EQ(savedRect.value(QStringLiteral("faceColor")).toInt(), int(rgbToColor(255, 0, 0)));
    EXPECT_NEAR(savedRect.value(QStringLiteral("value")).toString().toDouble(), 12.0, 0.05);
    const QJsonObject effect = savedAction.value(QStringLiteral("action")).toObject();
    EXPECT_EQ(effect.value(QStringLiteral("effects")).toArray(), QJsonArray{QStringLiteral("move")});
    EXPECT_EQ(effect.value(QStringLiteral("move")).toArray(), (QJsonArray{100.0, 0.0}));
    EXPECT_EQ(effect.value(QStringLiteral("scaling")).toDouble(), 1.0);
}

// The teacher's lesson: a rectangle and an action that moves it, set in the
// property box and linked; 実行; a pupil clicks the rectangle and it moves;
// a pen stroke drawn and taken back with Ctrl+Z; the page saved, shown and
// left; Alt+Enter back to authoring, and the saved book is the book as
// authored.
TEST_F(EndToEndTest, RunALessonAndComeBackToTheBookAsAuthored)
{
    const QString keep = qEnvironmentVariable("MIRTAS_SCREENSHOTS");
    const QString file = root.filePath(QStringLiteral("授業.kvm2"));
    TProgram program(inputs(), {QStringLiteral("--no-splash")}, &messages);
    ASSERT_TRUE(startAuthoring(program));
    TAuthorForm *window = program.window();
    TBaseForm *surface = window->Surface();
    TMetaPage *page = program.context().AuthorBook().WorkPage();
    TPropertyForm *box = program.propertyBox();

    choose(program, QStringLiteral("図形"), QStringLiteral("長方形"));
    drag(surface, {100, 100}, {220, 180});
    TCommonObj *rect = named(page, QStringLiteral("長方形"));
    ASSERT_NE(rect, nullptr);
    choose(program, QStringLiteral("機能"), QStringLiteral("アクション"));
    click(surface, {600, 400});
    TCommonObj *action = named(page, QStringLiteral("アクション"));
    ASSERT_NE(action, nullptr);
    const TGrabRect authored = rect->Points();

    // The action moves its target 100 to the right (property box).
    mouse(surface, QEvent::MouseButtonPress, action->BoundsRect().center(), Qt::LeftButton, Qt::LeftButton, Qt::AltModifier);
    mouse(surface, QEvent::MouseButtonRelease, action->BoundsRect().center(), Qt::LeftButton, Qt::NoButton, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->Showing(); }, 3000));
    auto *x = qobject_cast<QLineEdit *>(box->Editor(QStringLiteral("アクション"), QStringLiteral("X"), QStringLiteral("移 動")));
    ASSERT_NE(x, nullptr);
    x->selectAll();
    QTest::keyClicks(x, QStringLiteral("100"));
    QTest::keyClick(x, Qt::Key_Return);
    auto *apply = qobject_cast<QCheckBox *>(box->Editor(QStringLiteral("アクション"), QStringLiteral("適用"), QStringLiteral("移 動")));
    ASSERT_NE(apply, nullptr);
    QTest::mouseClick(apply, Qt::LeftButton, {}, QPoint(8, apply->height() / 2));
    QTest::keyClick(box, Qt::Key_Escape);
    ASSERT_FALSE(box->Showing());
    // The action drives the rectangle; a click on the rectangle runs the action.
    click(surface, action->BoundsRect().center());
    QTest::keyClick(surface, Qt::Key_L, Qt::ControlModifier);
    click(surface, inside(program, rect));
    ASSERT_EQ(action->LinkedObj(), rect);
    QTest::keyClick(surface, Qt::Key_L, Qt::ControlModifier); // link mode off
    click(surface, inside(program, rect));
    ASSERT_EQ(program.handler()->ActiveObj(), rect);
    QTest::keyClick(surface, Qt::Key_L, Qt::ControlModifier);
    click(surface, action->BoundsRect().center());
    ASSERT_EQ(rect->LinkedObj(), action);
    QTest::keyClick(surface, Qt::Key_L, Qt::ControlModifier);
    QTest::keyClick(surface, Qt::Key_Escape);

    // 実行 on the tool panel.
    TGxPicButton *execButton = window->Button(QStringLiteral("ExecButton"));
    ASSERT_NE(execButton, nullptr);
    QTest::mouseClick(execButton, Qt::LeftButton, {}, execButton->rect().center());
    ASSERT_TRUE(program.inLesson());
    TExecForm *lesson = program.lessonWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(lesson));
    TBaseForm *stage = lesson->Surface();
    const double zoom = program.context().SysInfo().Zoom();
    auto at = [zoom](double x, double y) { return QPoint(int(x * zoom), int(y * zoom)); };
    auto pixel = [&](QPoint p) { return stage->grab().toImage().pixelColor(p); };
    QTest::qWait(100);
    const QColor background = pixel(at(350, 140));
    const QColor face = pixel(at(160, 140));

    // A pupil clicks the rectangle: it moves 100 to the right.
    click(stage, at(160, 140));
    QTest::qWait(100);
    EXPECT_EQ(pixel(at(330, 140)), face);
    EXPECT_EQ(pixel(at(130, 140)), background);
    EXPECT_EQ(rect->Points(), authored); // the book is untouched

    // The free pen: a green stroke across the empty part of the page.
    TGxPicButton *penButton = lesson->Button(QStringLiteral("PenButton"));
    QTest::mouseClick(penButton, Qt::LeftButton, {}, penButton->rect().center());
    TPenSelctor *pens = program.penSelector();
    ASSERT_NE(pens, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pens));
    // The thick green pen of the second row.
    QTest::mouseClick(pens, Qt::LeftButton, {}, TPenSelctor::Cells()[8].Rect().center());
    EXPECT_EQ(pens->PenSpec().Color, TPenSelctor::Cells()[8].Color);
    const QPoint from = at(150, 450), to = at(650, 470);
    mouse(stage, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 20; ++i)
        mouse(stage, QEvent::MouseMove, from + (to - from) * i / 20, Qt::NoButton, Qt::LeftButton);
    mouse(stage, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    QTest::qWait(100);
    const QPoint middle = from + (to - from) / 2;
    EXPECT_NE(pixel(middle), background);
    if (!keep.isEmpty())
        screenShot(keep + QStringLiteral("/lesson-pens.png"));
    // The teacher's keys go to the lesson window (the pens were clicked last).
    auto focusLesson = [&] {
        lesson->activateWindow();
        return QTest::qWaitForWindowActive(lesson);
    };
    ASSERT_TRUE(focusLesson());
    QTest::keyClick(lesson, Qt::Key_Z, Qt::ControlModifier);
    QTest::qWait(100);
    EXPECT_EQ(pixel(middle), background);

    // Another tool puts the pen away; the colour button then opens the picker,
    // and a colour clicked there becomes the sample.
    TGxPicButton *colours = lesson->Button(QStringLiteral("Colorbtn"));
    QTest::mouseClick(colours, Qt::LeftButton, {}, colours->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.penSelector() == nullptr; }, 3000));
    EXPECT_EQ(program.colorPicker(), nullptr); // that click did nothing else
    QTest::mouseClick(colours, Qt::LeftButton, {}, colours->rect().center());
    TColorPicker *picker = program.colorPicker();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picker));
    const QPoint hue(180, 100);
    const QColor picked = picker->Picture().pixelColor(hue);
    QTest::mouseClick(picker, Qt::LeftButton, {}, hue);
    EXPECT_EQ(program.lessonWindow()->SampleColor(), picked);
    QTest::qWait(200);
    EXPECT_TRUE(picker->isVisible());
    if (!keep.isEmpty())
        screenShot(keep + QStringLiteral("/lesson-colour-picker.png"));
    QTest::mouseClick(colours, Qt::LeftButton, {}, colours->rect().center());

    // The page saved, shown, and left again.
    TGxPicButton *save = lesson->Button(QStringLiteral("SavePageBtn"));
    QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
    TGxPicButton *saved1 = lesson->SavedPageButton(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved1->isVisible(); }, 3000));
    QTest::mouseClick(saved1, Qt::LeftButton, {}, saved1->rect().center());
    EXPECT_EQ(program.lessonBook(), &program.context().SaveBook());
    QTest::qWait(100);
    EXPECT_EQ(pixel(at(330, 140)), face);
    TGxPicButton *back = lesson->SavedPageButton(0);
    QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
    EXPECT_EQ(program.lessonBook(), &program.context().ExecBook());

    // Alt+Enter: authoring again, the book as it was authored.
    ASSERT_TRUE(focusLesson());
    QTest::keyClick(lesson, Qt::Key_Return, Qt::AltModifier);
    ASSERT_FALSE(program.inLesson());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(rect->Points(), authored);
    program.commands().AskFileName = [&](TAuthorCommands::TFileAsk, const QString &, const QString &) { return file; };
    program.actions().Trigger(cmd::FileSaveAs1);
    QProcess info;
    info.start(QStringLiteral(MIRTAS_BIN), {QStringLiteral("info"), QStringLiteral("--json"), file});
    ASSERT_TRUE(info.waitForFinished(30000));
    ASSERT_EQ(info.exitCode(), 0) << info.readAllStandardError().toStdString();
    const QJsonArray objects = QJsonDocument::fromJson(info.readAllStandardOutput())
                                   .object()
                                   .value(QStringLiteral("pages"))
                                   .toArray()[1]
                                   .toObject()
                                   .value(QStringLiteral("objects"))
                                   .toArray();
    QStringList classes;
    for (const QJsonValue &v : objects) {
        const QJsonObject o = v.toObject();
        classes << o.value(QStringLiteral("class")).toString();
        if (o.value(QStringLiteral("class")).toString() != QStringLiteral("長方形"))
            continue;
        const QJsonArray outline = o.value(QStringLiteral("points")).toArray();
        ASSERT_FALSE(outline.isEmpty());
        EXPECT_EQ(outline[0].toArray()[0].toDouble(), authored[0].rx);
        EXPECT_EQ(outline[0].toArray()[1].toDouble(), authored[0].ry);
    }
    classes.sort();
    EXPECT_EQ(classes, (QStringList{QStringLiteral("アクション"), QStringLiteral("長方形")}));
}

// The media of a lesson: a picture file dropped on the authoring window
// becomes a still picture; a sound button from the palette is given its
// sound in the property box; in the lesson a click on it plays the sound.
TEST_F(EndToEndTest, APictureDroppedAndASoundButtonThatPlaysInTheLesson)
{
    const QString keep = qEnvironmentVariable("MIRTAS_SCREENSHOTS");
    // The sound lies in the program's folder, where a bare name is looked up.
    QDir().mkpath(root.filePath(QStringLiteral("bin")));
    {
        QFile wav(root.filePath(QStringLiteral("bin/chime.wav")));
        ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
        wav.write("RIFF....WAVE");
    }
    const QString photo = root.filePath(QStringLiteral("写真.png"));
    {
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(QColor(0, 160, 0));
        ASSERT_TRUE(image.save(photo));
    }
    // The program's stamp library beside it.
    {
        const QDir library(QStringLiteral(MIRTAS_STAMPS));
        for (const QString &sub : library.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString &f : QDir(library.filePath(sub)).entryList(QDir::Files)) {
                QDir().mkpath(root.filePath(QStringLiteral("bin/Stamp/") + sub));
                QFile::copy(library.filePath(sub + QLatin1Char('/') + f), root.filePath(QStringLiteral("bin/Stamp/") + sub + QLatin1Char('/') + f));
            }
        QFile::copy(library.filePath(QStringLiteral("question.svg")), root.filePath(QStringLiteral("bin/Stamp/question.svg")));
    }
    TProgram program(inputs(), {QStringLiteral("--no-splash")}, &messages);
    auto device = std::make_unique<TFakeSoundDevice>();
    TFakeSoundDevice *sounds = device.get();
    program.setSoundDevice(std::move(device));
    ASSERT_TRUE(startAuthoring(program));
    TAuthorForm *window = program.window();
    TBaseForm *surface = window->Surface();
    TMetaPage *page = program.context().AuthorBook().WorkPage();

    // The picture file dropped on the page.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(photo)});
    const QPoint dropAt = surface->mapTo(window, QPoint(200, 150));
    QDragEnterEvent enter(dropAt, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QDropEvent drop(QPointF(dropAt), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    TCommonObj *still = named(page, QStringLiteral("静止画"));
    ASSERT_NE(still, nullptr) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(still->Param.Text, QStringLiteral("写真.png"));
    EXPECT_EQ(still->BoundsRect().size(), QSize(121, 81));

    // A coin from the stamp menu's お金, placed by a click.
    menuClick(window, QStringLiteral("スタンプ"), QStringLiteral("お金"));
    QListWidget *list = program.palette()->List();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->count() == 3; }, 3000)) << list->count();
    QListWidgetItem *coin = list->item(0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(coin).center());
    click(surface, {650, 150});
    TCommonObj *stamp = named(page, QStringLiteral("スタンプ"));
    ASSERT_NE(stamp, nullptr);
    EXPECT_EQ(stamp->Param.Text, QStringLiteral("coin_1.svg"));
    QTest::qWait(100);
    EXPECT_NE(surface->grab().toImage().pixelColor(stamp->BoundsRect().center()), QColor(Qt::white));

    // A sound button, its sound typed into the property box.
    choose(program, QStringLiteral("機能"), QStringLiteral("ボタンサウンド"));
    click(surface, {500, 350});
    TCommonObj *button = named(page, QStringLiteral("ボタンサウンド"));
    ASSERT_NE(button, nullptr);
    TPropertyForm *box = program.propertyBox();
    mouse(surface, QEvent::MouseButtonPress, button->BoundsRect().center(), Qt::LeftButton, Qt::LeftButton, Qt::AltModifier);
    mouse(surface, QEvent::MouseButtonRelease, button->BoundsRect().center(), Qt::LeftButton, Qt::NoButton, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->Showing(); }, 3000));
    auto *fileEntry = qobject_cast<QLineEdit *>(box->Editor(QStringLiteral("音声"), QStringLiteral("ファイル名")));
    ASSERT_NE(fileEntry, nullptr);
    fileEntry->selectAll();
    QTest::keyClicks(fileEntry, QStringLiteral("chime.wav"));
    QTest::keyClick(fileEntry, Qt::Key_Return);
    QVariant name;
    ASSERT_TRUE(button->Value(QStringLiteral("固有値"), name));
    EXPECT_EQ(name.toString(), QStringLiteral("chime.wav"));
    QTest::keyClick(box, Qt::Key_Escape);

    // 実行: the picture is shown; a click on the button plays its sound.
    program.actions().Trigger(cmd::Execute);
    ASSERT_TRUE(program.inLesson());
    TExecForm *lesson = program.lessonWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(lesson));
    TBaseForm *stage = lesson->Surface();
    const double zoom = program.context().SysInfo().Zoom();
    auto at = [zoom](QPointF p) { return QPoint(int(p.x() * zoom), int(p.y() * zoom)); };
    QTest::qWait(100);
    const QColor shown = stage->grab().toImage().pixelColor(at(still->BoundsRect().center()));
    EXPECT_EQ(shown, QColor(0, 160, 0));
    if (!keep.isEmpty())
        screenShot(keep + QStringLiteral("/lesson-media.png"));
    click(stage, at(button->BoundsRect().center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sounds->Played.isEmpty(); }, 3000)) << sounds->Calls.join(u' ').toStdString();
    EXPECT_TRUE(sounds->Played.last().endsWith(QStringLiteral("chime.wav")));
    program.actions().Trigger(cmd::Authoring);

    // Saved, the book carries its picture and sound; the command line draws
    // the picture and converts the book with every picture unchanged.
    const QString file = root.filePath(QStringLiteral("絵と音.kvm2"));
    const QString converted = root.filePath(QStringLiteral("絵と音2.kvm2"));
    const QString drawn = root.filePath(QStringLiteral("page.png"));
    program.commands().AskFileName = [&](TAuthorCommands::TFileAsk, const QString &, const QString &) { return file; };
    program.actions().Trigger(cmd::FileSaveAs1);
    auto cli = [](const QStringList &aArgs) {
        QProcess p;
        p.start(QStringLiteral(MIRTAS_BIN), aArgs);
        p.waitForFinished(30000);
        return p.exitCode();
    };
    ASSERT_EQ(cli({QStringLiteral("render"), file, QStringLiteral("--page"), QStringLiteral("1"), QStringLiteral("--out"), drawn}), 0);
    EXPECT_EQ(QImage(drawn).pixelColor(still->BoundsRect().center()), QColor(0, 160, 0));
    ASSERT_EQ(cli({QStringLiteral("convert"), file, converted}), 0);
    auto picturesOf = [](const QString &aFile) {
        TManualClock clock{0};
        TScriptedMessages quiet;
        TAppContext context(clock, quiet);
        registerAllClasses(context.ObjClassList());
        TLoadSave files(TBookFileServices{quiet});
        files.LoadFromFile(context.AuthorBook(), aFile);
        TBookPictures pictures = context.AuthorBook().StoredPictures;
        context.AuthorBook().CloseBook();
        return pictures;
    };
    const TBookPictures saved = picturesOf(file);
    ASSERT_EQ(saved.stills.size(), 1u);
    EXPECT_EQ(saved.stills[0].name, QStringLiteral("写真.png"));
    EXPECT_EQ(saved, picturesOf(converted));
}

namespace {

// The runs of a text: each line entry's text and font face.
QStringList runsOf(const TCustomEditor &aObj)
{
    QStringList runs;
    for (const TTextLine &line : aObj.Box().Text().Lines())
        runs << line.Text + QLatin1Char('|') + line.Attr.Font.Name();
    return runs;
}

// Whether the picture holds a horizontal dark line at least aLength long
// inside aRect.
bool hasBar(const QImage &aImage, const QRect &aRect, int aLength)
{
    for (int y = aRect.top(); y <= aRect.bottom(); ++y) {
        int run = 0;
        for (int x = aRect.left(); x <= aRect.right(); ++x) {
            run = aImage.pixelColor(x, y).lightness() < 100 ? run + 1 : 0;
            if (run >= aLength)
                return true;
        }
    }
    return false;
}

} // namespace

// A text box typed into with the keyboard and the input method, a label
// with a fraction, and the page's note in the bottom memo panel; saved and
// opened again, the texts and their runs are as typed.
TEST_F(EndToEndTest, TypeATextBoxALabelWithAFractionAndThePageNote)
{
    const QString keep = qEnvironmentVariable("MIRTAS_SCREENSHOTS");
    QDir().mkpath(root.filePath(QStringLiteral("bin")));
    {
        // Typed digits go into the arithmetic font.
        QFile ini(root.filePath(QStringLiteral("bin/mirtas.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(cp932::encode(QStringLiteral("[文字入力]\r\n優先数字フォント=算数フォント\r\n")));
    }
    const QString file = root.filePath(QStringLiteral("文字.kvm2"));
    QStringList boxRuns;
    {
        TProgram program(inputs(), {QStringLiteral("--no-splash")}, &messages);
        ASSERT_TRUE(startAuthoring(program));
        TAuthorForm *window = program.window();
        TBaseForm *surface = window->Surface();
        TMetaPage *page = program.context().AuthorBook().WorkPage();

        // A text box dragged out, then double-clicked: its edit window
        // opens over it.
        choose(program, QStringLiteral("文字"), QStringLiteral("文字編集"));
        drag(surface, {100, 100}, {340, 180});
        auto *box = dynamic_cast<TEditorObj *>(named(page, QStringLiteral("文字編集")));
        ASSERT_NE(box, nullptr);
        const QPoint in = box->BoundsRect().center();
        click(surface, in);
        // Selected, it shows its eight handles (a side middle among them).
        const QRectF frame = box->FrameRect();
        EXPECT_TRUE(program.handler()->GripGrabs()->PtInGrab(qRound(frame.right()), qRound(frame.center().y())));
        QTest::mouseDClick(surface, Qt::LeftButton, {}, in);
        TKvEditorWin *editor = program.textEdit().Window();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
        EXPECT_TRUE(box->Editing());
        EXPECT_EQ(editor->mapTo(surface, editor->TextArea().topLeft()), box->FrameRect().topLeft().toPoint());
        EXPECT_FALSE(window->menuBar()->isEnabled());
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasFocus(); }, 3000));

        // Typed on the keyboard, then composed through the input method:
        // the pre-edit shows at the caret, the commit goes in as typed.
        QTest::keyClicks(editor, QStringLiteral("3+4=7"));
        QInputMethodEvent compose(QStringLiteral("さんすう"), {});
        QApplication::sendEvent(editor, &compose);
        EXPECT_EQ(editor->Preedit(), QStringLiteral("さんすう"));
        const QRect caret = editor->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        EXPECT_TRUE(editor->TextArea().contains(caret.center())) << caret.x() << "," << caret.y();
        if (!keep.isEmpty()) {
            QTest::qWait(200);
            screenShot(keep + QStringLiteral("/text-composing.png"));
        }
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("算数"));
        QApplication::sendEvent(editor, &commit);
        EXPECT_TRUE(editor->Preedit().isEmpty());
        EXPECT_EQ(box->PlainText(), QStringLiteral("3+4=7算数"));

        // A click elsewhere on the page ends the edit.
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(600, 500));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !program.textEdit().Window(); }, 3000));
        EXPECT_FALSE(box->Editing());
        EXPECT_TRUE(window->menuBar()->isEnabled());
        EXPECT_TRUE(program.actions().CloseDlgRequest());
        boxRuns = runsOf(*box);
        EXPECT_TRUE(boxRuns.contains(QStringLiteral("3|ms mirtas2.0"))) << boxRuns.join(u' ').toStdString();
        EXPECT_TRUE(boxRuns.contains(QStringLiteral("+|ＭＳ ゴシック"))) << boxRuns.join(u' ').toStdString();

        // A label given a fraction: numerator over a bar over denominator.
        choose(program, QStringLiteral("文字"), QStringLiteral("ラベル"));
        drag(surface, {100, 260}, {260, 360});
        auto *label = dynamic_cast<TLabelObj *>(named(page, QStringLiteral("ラベル")));
        ASSERT_NE(label, nullptr);
        const QPoint onLabel = label->BoundsRect().center();
        click(surface, onLabel);
        QTest::mouseDClick(surface, Qt::LeftButton, {}, onLabel);
        ASSERT_NE(program.textEdit().Window(), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return program.textEdit().Window()->hasFocus(); }, 3000));
        QTest::keyClicks(program.textEdit().Window(), QStringLiteral("@frac(1,3)"));
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(600, 500));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !program.textEdit().Window(); }, 3000));
        const auto places = label->ItemPlaces();
        ASSERT_EQ(places.size(), 1u);
        EXPECT_TRUE(places[0].Fraction);
        QTest::qWait(50);
        const QImage shown = surface->grab().toImage();
        EXPECT_TRUE(hasBar(shown, label->BoundsRect().adjusted(3, 3, -3, -3), 8));
        if (!keep.isEmpty())
            shown.save(keep + QStringLiteral("/text-page.png"));

        // The page's note, typed in the bottom memo panel.
        QWidget *memo = window->findChild<QWidget *>(QStringLiteral("Memo2Panel"));
        ASSERT_NE(memo, nullptr);
        ASSERT_TRUE(memo->isVisible() && memo->height() > 20);
        QTest::mouseDClick(memo, Qt::LeftButton, {}, QPoint(10, 10));
        TKvEditorWin *noteEditor = program.textEdit().Window();
        ASSERT_NE(noteEditor, nullptr);
        EXPECT_EQ(noteEditor->parentWidget(), window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return noteEditor->hasFocus(); }, 3000));
        QInputMethodEvent note;
        note.setCommitString(QStringLiteral("めあて：分数"));
        QApplication::sendEvent(noteEditor, &note);
        if (!keep.isEmpty()) {
            QTest::qWait(200);
            screenShot(keep + QStringLiteral("/text-note.png"));
        }
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(600, 500));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !program.textEdit().Window(); }, 3000));
        auto *noteObj = dynamic_cast<TCustomEditor *>(program.context().AuthorBook().GetSysObj(1));
        ASSERT_NE(noteObj, nullptr);
        EXPECT_EQ(noteObj->PlainText(), QStringLiteral("めあて：分数"));

        // Typed into again and taken back with the authoring undo.
        click(surface, in);
        QTest::mouseDClick(surface, Qt::LeftButton, {}, in);
        ASSERT_NE(program.textEdit().Window(), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return program.textEdit().Window()->hasFocus(); }, 3000));
        QTest::keyClick(program.textEdit().Window(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(program.textEdit().Window(), QStringLiteral("x"));
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(600, 500));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !program.textEdit().Window(); }, 3000));
        EXPECT_EQ(dynamic_cast<TEditorObj *>(named(page, QStringLiteral("文字編集")))->PlainText(), QStringLiteral("3+4=7算数x"));
        program.actions().Trigger(cmd::EditUndo);
        box = dynamic_cast<TEditorObj *>(named(page, QStringLiteral("文字編集")));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->PlainText(), QStringLiteral("3+4=7算数"));
        EXPECT_EQ(runsOf(*box), boxRuns);

        program.commands().AskFileName = [&](TAuthorCommands::TFileAsk, const QString &, const QString &) { return file; };
        program.actions().Trigger(cmd::FileSaveAs1);
        ASSERT_TRUE(QFileInfo::exists(file));

        // Run while typing: the text typed so far goes into the lesson.
        click(surface, in);
        QTest::mouseDClick(surface, Qt::LeftButton, {}, in);
        ASSERT_NE(program.textEdit().Window(), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return program.textEdit().Window()->hasFocus(); }, 3000));
        QTest::keyClick(program.textEdit().Window(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(program.textEdit().Window(), QStringLiteral("!"));
        program.actions().Trigger(cmd::Execute);
        ASSERT_TRUE(program.inLesson());
        EXPECT_EQ(program.textEdit().Window(), nullptr);
        auto *run = dynamic_cast<TCustomEditor *>(named(program.lessonBook()->WorkPage(), QStringLiteral("文字編集")));
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->PlainText(), QStringLiteral("3+4=7算数!"));
        program.actions().Trigger(cmd::Authoring);
    }

    // Opened again: the same text in the same runs, the fraction, the note.
    TProgram program(inputs(), {QStringLiteral("--no-splash"), file}, &messages);
    program.start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window()));
    TMetaPage *page = program.context().AuthorBook().WorkPage();
    auto *box = dynamic_cast<TEditorObj *>(named(page, QStringLiteral("文字編集")));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->PlainText(), QStringLiteral("3+4=7算数"));
    EXPECT_EQ(runsOf(*box), boxRuns);
    auto *label = dynamic_cast<TLabelObj *>(named(page, QStringLiteral("ラベル")));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->PlainText(), QStringLiteral("@frac(1,3)"));
    auto *noteObj = dynamic_cast<TCustomEditor *>(program.context().AuthorBook().GetSysObj(1));
    ASSERT_NE(noteObj, nullptr);
    EXPECT_EQ(noteObj->PlainText(), QStringLiteral("めあて：分数"));
}

// The first classroom tools placed from the 教具 palette: the ruler made
// longer by its end handle reads more millimetres, the protractor and the
// clock are placed, the clock is set running in its property box, and in
// the lesson window it moves.
TEST_F(EndToEndTest, PlaceTheRulerProtractorAndClockAndTheClockRunsInTheLesson)
{
    const QString keep = qEnvironmentVariable("MIRTAS_SCREENSHOTS");
    TProgram program(inputs(), {QStringLiteral("--no-splash")}, &messages);
    ASSERT_TRUE(startAuthoring(program));
    TAuthorForm *window = program.window();
    TBaseForm *surface = window->Surface();
    TMetaPage *page = program.context().AuthorBook().WorkPage();
    auto reading = [](TCommonObj *aObj) {
        QVariant v;
        aObj->Value(QStringLiteral("固有値"), v);
        return v.toString();
    };

    // The ruler, dragged out; then made longer by its right end.
    choose(program, QStringLiteral("教具"), QStringLiteral("定規"));
    drag(surface, {60, 60}, {460, 124});
    TCommonObj *ruler = named(page, QStringLiteral("定規"));
    ASSERT_NE(ruler, nullptr);
    const int before = reading(ruler).toInt();
    EXPECT_GT(before, 50);
    click(surface, inside(program, ruler));
    ASSERT_EQ(program.handler()->ActiveObj(), ruler);
    TGrabRect grabs;
    static_cast<TDrawObj *>(ruler)->PolygonToGrab(grabs);
    ASSERT_GE(grabs.size(), 6u);
    const QPoint end(qRound(grabs[5].rx), qRound(grabs[5].ry));
    drag(surface, end, end + QPoint(76, 0), 8);
    EXPECT_NEAR(reading(ruler).toInt(), before + 20, 1) << reading(ruler).toStdString();

    // The protractor by a click, the clock dragged out.
    choose(program, QStringLiteral("教具"), QStringLiteral("分度器"));
    click(surface, {300, 420});
    ASSERT_NE(named(page, QStringLiteral("分度器")), nullptr);
    choose(program, QStringLiteral("教具"), QStringLiteral("時計"));
    drag(surface, {560, 240}, {740, 420});
    TCommonObj *clock = named(page, QStringLiteral("時計"));
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(reading(clock), QStringLiteral("03:00:00"));

    // Set running in the property box: 時計 / 有効, 500 times as fast.
    TPropertyForm *box = program.propertyBox();
    const QPoint onClock = clock->BoundsRect().center() + QPoint(0, 40);
    mouse(surface, QEvent::MouseButtonPress, onClock, Qt::LeftButton, Qt::LeftButton, Qt::AltModifier);
    mouse(surface, QEvent::MouseButtonRelease, onClock, Qt::LeftButton, Qt::NoButton, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->Showing(); }, 3000));
    auto *running = qobject_cast<QCheckBox *>(box->Editor(QStringLiteral("時計"), QStringLiteral("有効"), QStringLiteral("-実時間動作-")));
    ASSERT_NE(running, nullptr);
    QTest::mouseClick(running, Qt::LeftButton, {}, QPoint(8, running->height() / 2));
    auto *speed = qobject_cast<QLineEdit *>(box->Editor(QStringLiteral("時計"), QStringLiteral("倍速(最大500)"), QStringLiteral("-実時間動作-")));
    ASSERT_NE(speed, nullptr);
    speed->selectAll();
    QTest::keyClicks(speed, QStringLiteral("500"));
    QTest::keyClick(speed, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Escape);
    QTest::qWait(100);
    if (!keep.isEmpty())
        surface->grab().save(keep + QStringLiteral("/tools-page.png"));

    // 実行: the lesson's clock moves on its own.
    program.actions().Trigger(cmd::Execute);
    ASSERT_TRUE(program.inLesson());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(program.lessonWindow()));
    TCommonObj *running1 = nullptr;
    for (TCommonObj *o : program.lessonBook()->WorkPage()->Objs())
        if (o->Param.ObjName == QStringLiteral("時計"))
            running1 = o;
    ASSERT_NE(running1, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return reading(running1) != QStringLiteral("03:00:00"); }, 5000))
        << reading(running1).toStdString();
    if (!keep.isEmpty()) {
        QTest::qWait(300);
        screenShot(keep + QStringLiteral("/tools-lesson.png"));
    }
    program.actions().Trigger(cmd::Authoring);
    EXPECT_EQ(reading(clock), QStringLiteral("03:00:00"));
}

// A next-page button placed from the palette turns the lesson to the next
// page when a pupil clicks it.
TEST_F(EndToEndTest, APageButtonTurnsTheLessonPage)
{
    const QString keep = qEnvironmentVariable("MIRTAS_SCREENSHOTS");
    copyStampLibrary(); // the button's picture
    TProgram program(inputs(), {QStringLiteral("--no-splash")}, &messages);
    ASSERT_TRUE(startAuthoring(program));
    TAuthorForm *window = program.window();
    TBaseForm *surface = window->Surface();
    TAuthorBook &book = program.context().AuthorBook();

    // A second page; back on the first, the button.
    program.actions().Trigger(cmd::AddPage);
    ASSERT_EQ(book.PageCount(), 3);
    program.actions().GotoPage(1);
    ASSERT_EQ(book.GetPage(), 1);
    choose(program, QStringLiteral("機能"), QStringLiteral("次ページボタン"));
    click(surface, {400, 300});
    TCommonObj *button = named(book.WorkPage(), QStringLiteral("次ページボタン"));
    ASSERT_NE(button, nullptr);

    program.actions().Trigger(cmd::Execute);
    ASSERT_TRUE(program.inLesson());
    TExecForm *lesson = program.lessonWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(lesson));
    ASSERT_EQ(program.lessonBook()->GetPage(), 1);
    const double zoom = program.context().SysInfo().Zoom();
    const QPoint at(int(button->BoundsRect().center().x() * zoom), int(button->BoundsRect().center().y() * zoom));
    if (!keep.isEmpty()) {
        QTest::qWait(200);
        lesson->Surface()->grab().save(keep + QStringLiteral("/page-button-page1.png"));
    }
    click(lesson->Surface(), at);
    EXPECT_TRUE(QTest::qWaitFor([&] { return program.lessonBook()->GetPage() == 2; }, 3000))
        << program.lessonBook()->GetPage();
    if (!keep.isEmpty()) {
        QTest::qWait(200);
        screenShot(keep + QStringLiteral("/page-button-lesson.png"));
    }
    program.actions().Trigger(cmd::Authoring);
}

// An animation authored with the mouse (a rectangle along three keys added
// in link mode) plays in the lesson when the rectangle is clicked; a next
// page button on the same page then turns the page.
TEST_F(EndToEndTest, AnAnimationAlongThreeKeysPlaysInTheLesson)
{
    const QString keep = qEnvironmentVariable("MIRTAS_SCREENSHOTS");
    copyStampLibrary();
    TProgram program(inputs(), {QStringLiteral("--no-splash")}, &messages);
    ASSERT_TRUE(startAuthoring(program));
    TAuthorForm *window = program.window();
    TBaseForm *surface = window->Surface();
    TAuthorBook &book = program.context().AuthorBook();
    program.actions().Trigger(cmd::AddPage);
    program.actions().GotoPage(1);
    TMetaPage *page = book.WorkPage();

    choose(program, QStringLiteral("図形"), QStringLiteral("長方形"));
    drag(surface, {100, 100}, {220, 180});
    TCommonObj *rect = named(page, QStringLiteral("長方形"));
    ASSERT_NE(rect, nullptr);
    choose(program, QStringLiteral("機能"), QStringLiteral("アニメ編集"));
    click(surface, {600, 420});
    auto *anim = dynamic_cast<TAnimator *>(named(page, QStringLiteral("アニメ編集")));
    ASSERT_NE(anim, nullptr);
    const QPoint box = anim->BoundsRect().center();

    // Link mode: the rectangle is the target; again: three keys, Ctrl held for the first two.
    QTest::keyClick(surface, Qt::Key_L, Qt::ControlModifier);
    click(surface, inside(program, rect));
    ASSERT_EQ(anim->Target(), rect);
    QTest::keyClick(surface, Qt::Key_L, Qt::ControlModifier);
    ASSERT_EQ(program.handler()->ObjMode(), omLink);
    QTest::mouseClick(surface, Qt::LeftButton, Qt::ControlModifier, QPoint(420, 140));
    QTest::mouseClick(surface, Qt::LeftButton, Qt::ControlModifier, QPoint(420, 360));
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(160, 360));
    ASSERT_EQ(anim->KeyCount(), 3);
    EXPECT_NE(program.handler()->ObjMode(), omLink);
    EXPECT_EQ(anim->Times(), (std::vector<int>{1000, 1000, 1000}));
    // The first step made shorter in the property box's key list.
    mouse(surface, QEvent::MouseButtonPress, box, Qt::LeftButton, Qt::LeftButton, Qt::AltModifier);
    mouse(surface, QEvent::MouseButtonRelease, box, Qt::LeftButton, Qt::NoButton, Qt::AltModifier);
    TPropertyForm *props = program.propertyBox();
    ASSERT_TRUE(QTest::qWaitFor([&] { return props->Showing(); }, 3000));
    auto *tabs = props->findChild<QTabWidget *>();
    ASSERT_NE(tabs, nullptr);
    int keyTab = -1;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == QStringLiteral("時間"))
            keyTab = i;
    ASSERT_GE(keyTab, 0);
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(keyTab).center());
    auto *table = qobject_cast<QTableWidget *>(props->Editor(QStringLiteral("時間"), QStringLiteral("キー")));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 4); // the target, then the three keys
    QTableWidgetItem *cell = table->item(1, 2);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(), QStringLiteral("1000"));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(cell).center());
    QTest::keyClick(table, Qt::Key_F2);
    auto *typing = table->findChild<QLineEdit *>();
    ASSERT_NE(typing, nullptr) << "no cell editor";
    QTest::keyClick(typing, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(typing, QStringLiteral("500"));
    QTest::keyClick(typing, Qt::Key_Return);
    // The cell is stored once the editor has closed (queued by the table).
    EXPECT_TRUE(QTest::qWaitFor([&] { return anim->GetTime(0) == 500; }, 3000));
    EXPECT_EQ(anim->Times(), (std::vector<int>{500, 1000, 1000}));
    if (!keep.isEmpty()) {
        QTest::qWait(200);
        props->grab().save(keep + QStringLiteral("/animation-key-times.png"));
    }
    QTest::keyClick(props, Qt::Key_Escape);
    ASSERT_FALSE(props->Showing());
    // The last key is shown where it was put.
    ASSERT_NE(anim->ShownKey(), nullptr);
    EXPECT_EQ(anim->KeyIndexOf(anim->ShownKey()), 2);
    QTest::qWait(200);
    {
        const QImage shown = surface->grab().toImage();
        const QRect k = anim->ShownKey()->BoundsRect();
        int dark = 0;
        for (int x = k.left() - 1; x <= k.left() + 1; ++x)
            dark += qGray(shown.pixel(x, k.center().y())) < 128;
        EXPECT_GT(dark, 0) << "the key copy's outline is not drawn";
    }
    if (!keep.isEmpty())
        surface->grab().save(keep + QStringLiteral("/animation-keys.png"));
    // Clicking the box steps to the first key.
    click(surface, box);
    EXPECT_EQ(anim->KeyIndexOf(anim->ShownKey()), 0);

    // A click on a triangle runs the animator (a click on the rectangle
    // itself would start it again at each end); a next page button beside.
    choose(program, QStringLiteral("図形"), QStringLiteral("三角形"));
    click(surface, {300, 520});
    EXPECT_EQ(anim->ShownKey(), nullptr);
    TCommonObj *tri = named(page, QStringLiteral("三角形"));
    ASSERT_NE(tri, nullptr);
    click(surface, inside(program, tri));
    ASSERT_EQ(program.handler()->ActiveObj(), tri);
    QTest::keyClick(surface, Qt::Key_L, Qt::ControlModifier);
    click(surface, box);
    ASSERT_EQ(tri->LinkedObj(), anim);
    QTest::keyClick(surface, Qt::Key_L, Qt::ControlModifier);
    QTest::keyClick(surface, Qt::Key_Escape);
    choose(program, QStringLiteral("機能"), QStringLiteral("次ページボタン"));
    click(surface, {700, 150});
    TCommonObj *button = named(page, QStringLiteral("次ページボタン"));
    ASSERT_NE(button, nullptr);

    program.actions().Trigger(cmd::Execute);
    ASSERT_TRUE(program.inLesson());
    TExecForm *lesson = program.lessonWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(lesson));
    TBaseForm *stage = lesson->Surface();
    const double zoom = program.context().SysInfo().Zoom();
    auto scaled = [&](QPoint p) { return QPoint(int(p.x() * zoom), int(p.y() * zoom)); };
    // The part of the stage the rectangle travels over: two pictures taken
    // at different times of the run differ there.
    const QRect travel(scaled({90, 90}), scaled({440, 380}));
    QTest::qWait(200);
    const QImage before = stage->grab().toImage().copy(travel);
    click(stage, scaled(inside(program, tri)));
    QTest::qWait(500);
    const QImage early = stage->grab().toImage().copy(travel);
    QTest::qWait(1000);
    const QImage later = stage->grab().toImage().copy(travel);
    EXPECT_NE(early, before);
    EXPECT_NE(later, early);
    if (!keep.isEmpty())
        stage->grab().save(keep + QStringLiteral("/animation-playing.png"));
    // At the end the last key's copy rests where the last key is; the
    // rectangle's own place is empty.
    QTest::qWait(2000);
    const QImage after = stage->grab().toImage();
    auto darkIn = [&](const QRect &r) {
        int n = 0;
        const QRect s(scaled(r.topLeft()), scaled(r.bottomRight()));
        for (int y = s.top(); y <= s.bottom(); ++y)
            for (int x = s.left(); x <= s.right(); ++x)
                n += qGray(after.pixel(x, y)) < 128;
        return n;
    };
    EXPECT_EQ(darkIn(rect->BoundsRect().adjusted(-2, -2, 2, 2)), 0);
    EXPECT_GT(darkIn(anim->KeyCopy(2)->BoundsRect().adjusted(-2, -2, 2, 2)), 100);
    if (!keep.isEmpty())
        stage->grab().save(keep + QStringLiteral("/animation-ended.png"));

    click(stage, scaled(button->BoundsRect().center()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return program.lessonBook()->GetPage() == 2; }, 3000))
        << program.lessonBook()->GetPage();
    program.actions().Trigger(cmd::Authoring);
    // The authoring book kept its keys, all hidden again.
    EXPECT_EQ(anim->KeyCount(), 3);
}

// A timer linked from a button runs its action only once its time is up:
// the rectangle the action moves stays until then.
TEST_F(EndToEndTest, ATimerRunsItsActionAfterItsTime)
{
    const QString keep = qEnvironmentVariable("MIRTAS_SCREENSHOTS");
    TProgram program(inputs(), {QStringLiteral("--no-splash")}, &messages);
    ASSERT_TRUE(startAuthoring(program));
    TAuthorForm *window = program.window();
    TBaseForm *surface = window->Surface();
    TMetaPage *page = program.context().AuthorBook().WorkPage();

    choose(program, QStringLiteral("図形"), QStringLiteral("長方形"));
    drag(surface, {100, 100}, {220, 180});
    TCommonObj *rect = named(page, QStringLiteral("長方形"));
    choose(program, QStringLiteral("図形"), QStringLiteral("三角形"));
    click(surface, {300, 480});
    TCommonObj *button = named(page, QStringLiteral("三角形"));
    choose(program, QStringLiteral("機能"), QStringLiteral("アクション"));
    click(surface, {600, 300});
    TCommonObj *action = named(page, QStringLiteral("アクション"));
    choose(program, QStringLiteral("機能"), QStringLiteral("タイマーイベント"));
    click(surface, {600, 450});
    TCommonObj *timer = named(page, QStringLiteral("タイマーイベント"));
    ASSERT_TRUE(rect && button && action && timer);

    // The action moves its target 300 to the right; the timer waits 1 second.
    TPropertyForm *box = openBox(program, surface, action->BoundsRect().center());
    typeInto(box, QStringLiteral("アクション"), QStringLiteral("X"), QStringLiteral("移 動"), QStringLiteral("300"));
    tick(box, QStringLiteral("アクション"), QStringLiteral("適用"), QStringLiteral("移 動"));
    QTest::keyClick(box, Qt::Key_Escape);
    box = openBox(program, surface, timer->BoundsRect().center());
    typeInto(box, QStringLiteral("実行"), QStringLiteral("タイマー"), {}, QStringLiteral("1"));
    EXPECT_EQ(timer->Param.objValue(), 1000);
    QTest::keyClick(box, Qt::Key_Escape);
    ASSERT_FALSE(box->Showing());

    // button → timer → action → rectangle.
    linkWithMouse(surface, action->BoundsRect().center(), inside(program, rect));
    ASSERT_EQ(action->LinkedObj(), rect);
    linkWithMouse(surface, timer->BoundsRect().center(), action->BoundsRect().center());
    ASSERT_EQ(timer->GetLink()->GetLink(0), action);
    linkWithMouse(surface, inside(program, button), timer->BoundsRect().center());
    ASSERT_EQ(button->LinkedObj(), timer);

    program.actions().Trigger(cmd::Execute);
    ASSERT_TRUE(program.inLesson());
    TExecForm *lesson = program.lessonWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(lesson));
    TBaseForm *stage = lesson->Surface();
    const double zoom = program.context().SysInfo().Zoom();
    auto scaled = [&](QRect r) {
        return QRect(QPoint(int(r.left() * zoom), int(r.top() * zoom)), QPoint(int(r.right() * zoom), int(r.bottom() * zoom)));
    };
    const QRect home = scaled(rect->BoundsRect());
    const QRect moved = scaled(rect->BoundsRect().translated(300, 0));
    const QPoint press = inside(program, button);
    QTest::qWait(200);
    click(stage, QPoint(int(press.x() * zoom), int(press.y() * zoom)));
    QTest::qWait(400);
    QImage shot = stage->grab().toImage();
    EXPECT_GT(darkPixels(shot, home), 50) << "moved before the time was up";
    EXPECT_EQ(darkPixels(shot, moved), 0);
    if (!keep.isEmpty())
        shot.save(keep + QStringLiteral("/timer-waiting.png"));
    QTest::qWait(1100);
    shot = stage->grab().toImage();
    EXPECT_EQ(darkPixels(shot, home), 0) << "not moved after the time";
    EXPECT_GT(darkPixels(shot, moved), 50);
    if (!keep.isEmpty())
        shot.save(keep + QStringLiteral("/timer-done.png"));
    program.actions().Trigger(cmd::Authoring);
}

// A trace placed in authoring and linked to a rectangle the class may drag:
// in the lesson, dragging the rectangle leaves its path on the page.
TEST_F(EndToEndTest, DraggingAnObjectWithATraceLeavesItsPath)
{
    const QString keep = qEnvironmentVariable("MIRTAS_SCREENSHOTS");
    TProgram program(inputs(), {QStringLiteral("--no-splash")}, &messages);
    ASSERT_TRUE(startAuthoring(program));
    TAuthorForm *window = program.window();
    TBaseForm *surface = window->Surface();
    TMetaPage *page = program.context().AuthorBook().WorkPage();

    choose(program, QStringLiteral("図形"), QStringLiteral("長方形"));
    drag(surface, {100, 100}, {220, 180});
    TCommonObj *rect = named(page, QStringLiteral("長方形"));
    ASSERT_NE(rect, nullptr);
    TPropertyForm *box = openBox(program, surface, inside(program, rect));
    tick(box, QStringLiteral("授業での操作"), QStringLiteral("ドラッグ"));
    QTest::keyClick(box, Qt::Key_Escape);
    ASSERT_TRUE(rect->ICan(atDrag));
    choose(program, QStringLiteral("機能"), QStringLiteral("トレース"));
    click(surface, {600, 400});
    TCommonObj *trace = named(page, QStringLiteral("トレース"));
    ASSERT_NE(trace, nullptr);
    linkWithMouse(surface, trace->BoundsRect().center(), inside(program, rect));
    ASSERT_EQ(trace->LinkedObj(), rect);
    if (!keep.isEmpty()) {
        QTest::qWait(200);
        surface->grab().save(keep + QStringLiteral("/trace-authoring.png"));
    }

    program.actions().Trigger(cmd::Execute);
    ASSERT_TRUE(program.inLesson());
    TExecForm *lesson = program.lessonWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(lesson));
    TBaseForm *stage = lesson->Surface();
    const double zoom = program.context().SysInfo().Zoom();
    auto at = [&](QPoint p) { return QPoint(int(p.x() * zoom), int(p.y() * zoom)); };
    // Half-way along the drag, away from where the rectangle starts and ends.
    const QPoint centre = rect->BoundsRect().center();
    const QRect middle(at(centre + QPoint(100, 70)) - QPoint(6, 6), QSize(13, 13));
    QTest::qWait(200);
    EXPECT_EQ(darkPixels(stage->grab().toImage(), middle), 0);
    drag(stage, at(centre), at(centre + QPoint(200, 140)), 12);
    QTest::qWait(200);
    const QImage after = stage->grab().toImage();
    if (!keep.isEmpty())
        after.save(keep + QStringLiteral("/trace-lesson.png"));
    EXPECT_GT(darkPixels(after, middle), 0) << "no path where the rectangle went";
    int paths = 0;
    for (TCommonObj *o : program.lessonBook()->WorkPage()->Objs())
        paths += o->Param.ObjName == QStringLiteral("フリー軌跡");
    EXPECT_EQ(paths, 1);
    program.actions().Trigger(cmd::Authoring);
}
