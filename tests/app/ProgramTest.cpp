/*
 * Starts the whole program against a temporary folder set and checks it the way a teacher meets
 * it: the folders and window title at start, the message about a missing shared folder, a book
 * named on the command line, mouse and key editing on the authoring page, the quit question and
 * page commands. Each test builds its own TProgram from the fixture's folder inputs, and the
 * scripted message sink records whatever would have been shown. Dialogs are replaced by lambdas
 * assigned to AskClose and AskFileName, so each answer is chosen by the test and counted.
 */
#include "app/BaseForm.h"
#include "app/AuthorCommands.h"
#include "app/AuthorForm.h"
#include "app/ButtonMediator.h"
#include "app/CommandNames.h"
#include "app/PicButton.h"
#include "model/CustomMaker.h"
#include "model/MakeInfo.h"
#include "app/UserAction.h"
#include "app/Program.h"
#include "app/ProgramFixture.h"
#include "interact/AuthorHandler.h"
#include "interact/GripGrabs.h"
#include "model/MetaPage.h"
#include "model/SysInfo.h"
#include "model/AppContext.h"
#include "model/AuthorBook.h"
#include "persist/BookSamples.h"
#include "persist/LoadSave.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirtas;

namespace {

struct ProgramTest : ::testing::Test {
    QTemporaryDir root;
    TScriptedMessages messages;

    // With false, sharedDirOverride is left empty, so the program has no shared folder given to
    // it.
    TFolderInputs inputs(bool sharedOverride = true) const { return test::folderInputs(root, sharedOverride); }
};

} // namespace

TEST_F(ProgramTest, StartsWithAnEmptyPageAndMakesTheBookFolder)
{
    TProgram program(inputs(), {}, &messages);
    program.start();
    // Starting creates this folder under the shared folder, and shows no message when all goes
    // well.
    EXPECT_TRUE(QDir(root.filePath(QStringLiteral("shared/ミルタス算数/教材"))).exists());
    EXPECT_TRUE(messages.shown().empty());
    ASSERT_NE(program.window(), nullptr);
    // A fresh book's page is 800x600.
    EXPECT_EQ(program.window()->Surface()->pageSize(), QSize(800, 600));
    EXPECT_TRUE(program.window()->windowTitle().startsWith(QStringLiteral("ミルタス 小学校算数  《New File.kvm2》")))
        << program.window()->windowTitle().toStdString();
}

TEST_F(ProgramTest, WithoutASharedFolderFromTheSystemTheTeacherIsTold)
{
    TProgram program(inputs(false), {}, &messages);
    program.start();
    // Exactly one message is shown; its start and end are checked below.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.texts().first().startsWith(QStringLiteral("共有フォルダー\"")));
    EXPECT_TRUE(messages.texts().first().endsWith(QStringLiteral("\"が見つかりません。")));
}

TEST_F(ProgramTest, OpensTheBookNamedOnTheCommandLine)
{
    const QString file = root.filePath(QStringLiteral("算数.kvm2"));
    {
        // The sample book is written by a separate world inside this scope, which is gone before
        // the program reads the file.
        test::TSampleWorld world;
        test::fillSampleBook(world.ctx->AuthorBook(), 2, 3);
        // The saved window size becomes the surface's page size once the program opens the file.
        world.ctx->AuthorBook().WinWidth = 640;
        world.ctx->AuthorBook().WinHeight = 480;
        TLoadSave files({world.messages, nullptr, nullptr, &world.ctx->SysInfo()});
        ASSERT_TRUE(files.SaveToFile(world.ctx->AuthorBook(), file));
    }
    TProgram program(inputs(), {file}, &messages);
    program.start();
    const TAuthorBook &book = program.context().AuthorBook();
    EXPECT_EQ(book.PageCount(), 3);
    EXPECT_EQ(book.GetPage(), 1);
    EXPECT_EQ(program.window()->Surface()->pageSize(), QSize(640, 480));
    EXPECT_TRUE(program.window()->windowTitle().contains(QStringLiteral("《算数.kvm2》")));

    // A file that is not there: the teacher is told, the book stays.
    EXPECT_FALSE(program.openBook(root.filePath(QStringLiteral("none.kvm2"))));
    EXPECT_TRUE(messages.texts().last().startsWith(QStringLiteral("ファイルがありません：")));
    EXPECT_EQ(program.context().AuthorBook().PageCount(), 3);
}

namespace {

// Sends one mouse event synchronously, with the global position mapped from the widget point.
void send(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
          Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, mods);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

TEST_F(ProgramTest, ThePageTakesTheMouse)
{
    const QString file = root.filePath(QStringLiteral("図形.kvm2"));
    {
        test::TSampleWorld world;
        test::fillSampleBook(world.ctx->AuthorBook(), 2, 0);
        TLoadSave files({world.messages, nullptr, nullptr, &world.ctx->SysInfo()});
        ASSERT_TRUE(files.SaveToFile(world.ctx->AuthorBook(), file));
    }
    TProgram program(inputs(), {file}, &messages);
    program.start();
    TBaseForm *surface = program.window()->Surface();
    TMetaPage *page = program.context().AuthorBook().WorkPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Count(), 0);

    // A triangle from the palette, placed by a click.
    program.context().SysInfo().SelectObj = QStringLiteral("三角形");
    program.context().SysInfo().SelectedFile = QStringLiteral("fig_triangle.jpg");
    program.handler()->CreateEvent(nullptr, omCreate);
    send(surface, QEvent::MouseButtonPress, {200, 150}, Qt::LeftButton, Qt::LeftButton);
    send(surface, QEvent::MouseButtonRelease, {200, 150}, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(page->Count(), 1);
    TCommonObj *tri = page->Objs().GetParts(0);
    EXPECT_EQ(program.handler()->ActiveObj(), tri);
    // The click point becomes the triangle's centre, within one pixel.
    EXPECT_LE(std::abs(tri->BoundsRect().center().x() - 200), 1);

    // Dragged by (30, 20) over four moves; then one arrow key to the right.
    const QRect before = tri->BoundsRect();
    // A point of the triangle that is not one of its handles.
    QPoint at = before.center();
    // Searches down from the centre for a point that hits the triangle and is not on a grab
    // handle, so the press moves it rather than reshaping it. If none is found, the centre is
    // used.
    for (int dy = 0; dy < before.height() / 2; ++dy) {
        const QPoint p = before.center() + QPoint(0, dy);
        if (tri->Search(TRealPoint(p.x(), p.y()), k_noRock) && !program.handler()->GripGrabs()->PtInGrab(p.x(), p.y())) {
            at = p;
            break;
        }
    }
    send(surface, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    // The integer steps are (7,5), (15,10), (22,15) and (30,20), so the last move matches the
    // release point.
    for (int i = 1; i <= 4; ++i)
        send(surface, QEvent::MouseMove, at + QPoint(30 * i / 4, 20 * i / 4), Qt::NoButton, Qt::LeftButton);
    send(surface, QEvent::MouseButtonRelease, at + QPoint(30, 20), Qt::LeftButton, Qt::NoButton);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &right);
    // 30 pixels from the drag plus 1 from the arrow key give 31 across; 20 down from the drag
    // alone.
    EXPECT_EQ(tri->BoundsRect(), before.translated(31, 20));
    EXPECT_TRUE(messages.shown().empty());

    // The handles are drawn over the page, and the dropper reads the page.
    surface->resize(surface->pageSize());
    const QImage shot = surface->grab().toImage();
    EXPECT_NE(shot.pixelColor(tri->BoundsRect().center()), QColor(Qt::white));
}

// The question before the book is given up, answered every way.
TEST_F(ProgramTest, QuittingAsksOnlyWhenSomethingChangedAndNeverLosesTheBook)
{
    struct Case {
        const char *name;
        bool change;
        // The answers are the TUserAction codes; -1 means no question is expected.
        int answer;          // the close question's answer (none asked: -1)
        const char *saveTo;  // where the save-as dialog points ("" = cancelled)
        bool quits;
        bool saved;
    };
    const Case cases[] = {
        {"nothing changed", false, -1, "", true, false},
        {"yes saves", true, TUserAction::caYes, "saved.kvm2", true, true},
        {"yes, save cancelled", true, TUserAction::caYes, "", false, false},
        {"yes, save fails", true, TUserAction::caYes, "no-such-folder/x.kvm2", false, false},
        {"no discards", true, TUserAction::caNo, "", true, false},
        {"cancel stays", true, TUserAction::caCancel, "", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts a fresh program; the message sink is shared across cases.
        TProgram program(inputs(), {QStringLiteral("--no-splash")}, &messages);
        program.start();
        if (c.change)
            program.actions().Trigger(cmd::AddPage);
        const int pages = program.context().AuthorBook().PageCount();
        int asked = 0;
        program.actions().AskClose = [&](const QString &) {
            ++asked;
            return c.answer;
        };
        // An empty target stands for a cancelled save-as dialog. The no-such-folder path is never
        // created, so saving there fails.
        const QString target = *c.saveTo ? root.filePath(QString::fromUtf8(c.saveTo)) : QString();
        program.commands().AskFileName = [&](TAuthorCommands::TFileAsk, const QString &, const QString &) {
            return target;
        };
        program.actions().Trigger(cmd::Quit);
        // The question is asked once exactly when a change was made.
        EXPECT_EQ(asked, c.answer < 0 ? 0 : 1);
        EXPECT_EQ(program.quitting(), c.quits);
        // The case counts as saved only if the target file exists.
        EXPECT_EQ(!target.isEmpty() && QFileInfo::exists(target), c.saved);
        // The book in memory keeps its pages whatever the answer.
        EXPECT_EQ(program.context().AuthorBook().PageCount(), pages);
        if (!c.quits) {
            // Still modified: the next quit asks again.
            EXPECT_TRUE(program.actions().CloseDlgRequest());
            program.actions().Trigger(cmd::Quit);
            EXPECT_EQ(asked, 2);
        }
    }
}

// Pages are added, visited and deleted with their question; sizes of 0 are refused.
TEST_F(ProgramTest, PageCommands)
{
    TProgram program(inputs(), {QStringLiteral("--no-splash")}, &messages);
    program.start();
    TAuthorBook &book = program.context().AuthorBook();
    program.actions().Trigger(cmd::AddPage);
    program.actions().Trigger(cmd::AddPage);
    // Two additions give four pages, with the third current.
    EXPECT_EQ(book.PageCount(), 4);
    EXPECT_EQ(book.GetPage(), 3);
    program.actions().Trigger(cmd::NextPage); // the last: nothing
    EXPECT_EQ(book.GetPage(), 3);
    program.actions().Trigger(cmd::PrePage);
    EXPECT_EQ(book.GetPage(), 2);
    program.actions().Trigger(cmd::CommonPage);
    EXPECT_EQ(book.GetPage(), 0);
    program.commands().GotoPage(2);

    // The first deletion is answered No and the second Yes, so only the second removes a page.
    QStringList questions;
    program.actions().AskClose = [&](const QString &q) {
        questions << q;
        return questions.size() == 1 ? int(TUserAction::caNo) : int(TUserAction::caYes);
    };
    program.actions().Trigger(cmd::DeletePage);
    EXPECT_EQ(book.PageCount(), 4);
    program.actions().Trigger(cmd::DeletePage);
    EXPECT_EQ(book.PageCount(), 3);
    // Both questions name page 2, since the refused deletion left the same page current.
    EXPECT_EQ(questions, (QStringList{QStringLiteral("2頁を削除します。"), QStringLiteral("2頁を削除します。")}));

    // A width of 0 and a height of 5001 are refused; 960x720 is accepted and reaches the surface.
    EXPECT_FALSE(program.commands().SetPageSize(0, 600));
    EXPECT_FALSE(program.commands().SetPageSize(800, 5001));
    EXPECT_TRUE(program.commands().SetPageSize(960, 720));
    EXPECT_EQ(program.window()->Surface()->pageSize(), QSize(960, 720));
}

// Rotate, dropper and paint are refused while several objects are selected:
// their commands and buttons go back up.
TEST_F(ProgramTest, ToolModesRefusedDuringAMultipleSelectionLeaveTheirButtonsUp)
{
    TProgram program(inputs(), {QStringLiteral("--no-splash")}, &messages);
    program.start();
    TMetaPage *page = program.context().AuthorBook().WorkPage();
    for (int i = 0; i < 2; ++i) {
        auto obj = program.context().MakeInfo().CreateObject(QStringLiteral("長方形"));
        // The two rectangles are placed 200 apart, at x 100 and 300.
        obj->Move(TRealPoint(100 + 200 * i, 100));
        obj->Maker()->ReMake(nullptr);
        page->AddObj(std::move(obj));
    }
    program.handler()->SelectAll();
    ASSERT_TRUE(program.handler()->MultiSelecting());
    for (const char *name : {"GrabRotate", "Spoit", "Coating"}) {
        SCOPED_TRACE(name);
        QAction *action = program.actions().Action(QString::fromLatin1(name));
        program.actions().Trigger(QString::fromLatin1(name));
        // The refused mode leaves its action unchecked and its button up.
        EXPECT_FALSE(action->isChecked());
        TGxPicButton *button = program.window()->Mediator().ButtonOf(action);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isDown());
        // The refusal keeps the multiple selection as it was.
        EXPECT_TRUE(program.handler()->MultiSelecting());
    }
}
