// The lesson window as the program runs it: the switch from authoring and
// back, the page fitted to the window, the pens, the saved pages, the page
// reset and the page saved as a picture. Offscreen, through the program's
// own commands and buttons.
#include "app/BaseForm.h"
#include "app/CommandNames.h"
#include "app/ExecForm.h"
#include "app/ObjectPalette.h"
#include "app/PenSelector.h"
#include "app/PicButton.h"
#include "app/Program.h"
#include "app/ProgramFixture.h"
#include "app/UserAction.h"
#include "app/AuthorForm.h"
#include "actions/PageActions.h"
#include "actions/PageControl.h"
#include "lesson/ExecHandler.h"
#include "lesson/PenStates.h"
#include "model/AppContext.h"
#include "model/AuthorBook.h"
#include "model/CustomMaker.h"
#include "model/MakeInfo.h"
#include "model/MetaPage.h"
#include "model/SysInfo.h"
#include "persist/LoadSave.h"
#include "undo/AbUndo.h"
#include "undo/ExUndo.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace mirtas;

namespace {

// Each test gets its own temporary folder, message sink and program. The members are destroyed in
// reverse order, so the program goes before the message sink and the folder it runs in.
struct LessonWindowTest : ::testing::Test {
    QTemporaryDir root;
    TScriptedMessages messages;
    std::unique_ptr<TProgram> program;

    // The arguments given come after --no-splash. Assigning a new program destroys any earlier
    // one, so a second start() replaces the first.
    void start(QStringList aArgs = {})
    {
        aArgs.prepend(QStringLiteral("--no-splash"));
        program = std::make_unique<TProgram>(test::folderInputs(root), aArgs, &messages);
        program->start();
    }
    // Valid only after start(). This is the authoring book, not the lesson's copy.
    TAuthorBook &book() const { return program->context().AuthorBook(); }
    // A draggable rectangle on the current authoring page.
    TCommonObj *rectangle(QRect aBox)
    {
        // Only the box's top-left is used; the shape keeps the size it is created with. It is
        // shifted by the gap between that corner and its own bounds, e.g. bounds at (0,0) and a
        // box at (100,100) move it by (100,100).
        std::unique_ptr<TCommonObj> r = program->context().MakeInfo().CreateObject(QStringLiteral("長方形"));
        const QRect b = r->BoundsRect();
        r->Move(TRealPoint(aBox.left() - b.left(), aBox.top() - b.top()));
        // Drag and show are added to the existing action flags, so the lesson lets a pupil drag
        // the shape.
        r->Param.ActType = include(include(r->Param.ActType, atDrag), atShow);
        r->Maker()->ReMake(nullptr);
        // The page takes ownership; the returned pointer stays valid while the page holds the
        // object.
        return book().WorkPage()->AddObj(std::move(r));
    }
    TExecForm *lesson() const { return program->lessonWindow(); }
    TBaseForm *lessonSurface() const { return lesson()->Surface(); }
    TCommonObj *lessonCopy(const TCommonObj *aObj) const
    {
        // The lesson's copy of an object is found by the authored object's id on the lesson book's
        // current page. The result is null when there is no lesson book, no current page or no
        // such id.
        TMetaBook *shown = program->lessonBook();
        return shown && shown->WorkPage() ? shown->WorkPage()->GetObjs(aObj->Id()) : nullptr;
    }
    static void mouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        // sendEvent delivers synchronously, so the widget has handled the event when this returns.
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // The moves step in equal integer fractions and the last one lands exactly on the target. For
    // example, (160,140) to (220,180) in six moves first goes to (170,146), since 40*1/6 truncates
    // to 6.
    static void drag(QWidget *w, QPoint from, QPoint to, int moves = 6)
    {
        mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= moves; ++i)
            mouse(w, QEvent::MouseMove, from + (to - from) * i / moves, Qt::NoButton, Qt::LeftButton);
        mouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    void press(const QString &aButton)
    {
        TGxPicButton *b = lesson()->Button(aButton);
        // A failed ASSERT here returns from press() only; the calling test goes on running.
        ASSERT_NE(b, nullptr) << aButton.toStdString();
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }
    // A key as the teacher types it into the lesson window (shortcuts need
    // the window active).
    void key(Qt::Key aKey, Qt::KeyboardModifiers aMods)
    {
        lesson()->activateWindow();
        // Polls for up to three seconds. A key sent before the lesson window is active would not
        // reach its shortcuts.
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == lesson(); }, 3000));
        QTest::keyClick(lessonSurface(), aKey, aMods);
    }
    // The page point at a zoom on the lesson surface.
    QPoint onScreen(QPointF aPage) const
    {
        const double z = program->context().SysInfo().Zoom();
        // The result is truncated, not rounded. At zoom 1.5, page point (160,140) becomes
        // (240,210).
        return QPoint(int(aPage.x() * z), int(aPage.y() * z));
    }
};

TEST(LessonLayoutTest, TheLessonPageKeepsItsProportionsAndIsCentred)
{
    // Every expected rect is the page scaled by the smaller of the two width and height ratios and
    // centred. For 1200x600 the ratio is 1, leaving (1200-800)/2 = 200 across. For 946x709 the
    // height gives 709*800/600 = 945.3, kept as 945.
    struct TCase {
        QSize base, page;
        QRect expected;
    } cases[] = {
        {{1200, 600}, {800, 600}, {200, 0, 800, 600}},   // wide: full height, centred across
        {{800, 900}, {800, 600}, {0, 150, 800, 600}},    // tall: full width, centred down
        {{946, 709}, {800, 600}, {0, 0, 945, 709}},      // nearly the page's own shape
        {{1600, 1200}, {800, 600}, {0, 0, 1600, 1200}},  // twice the page
    };
    for (const TCase &c : cases)
        EXPECT_EQ(TExecForm::GraphicRect(c.base, c.page), c.expected) << c.base.width() << "x" << c.base.height();
}

TEST_F(LessonWindowTest, ALessonRunsOnItsOwnCopyAndAuthoringComesBackAsItWas)
{
    start();
    TCommonObj *rect = rectangle(QRect(100, 100, 120, 80));
    const TGrabRect authored = rect->Points();
    // Kept to show that nothing done in the lesson adds steps to the authoring undo.
    const int undoSteps = program->undo().Count();

    program->actions().Trigger(cmd::Execute);
    ASSERT_TRUE(program->inLesson());
    ASSERT_NE(lesson(), nullptr);
    EXPECT_TRUE(lesson()->isVisible());
    EXPECT_FALSE(program->window()->isVisible());
    // The lesson runs on the book returned by ExecBook, not on the authoring book.
    EXPECT_EQ(program->lessonBook(), &program->context().ExecBook());
    // Status field 0 shows the current page over the page count.
    EXPECT_EQ(lesson()->StatusText(0), QStringLiteral("1/1"));
    // The page fills the picture panel with its proportions.
    const QSize shown = lessonSurface()->size();
    // The tolerance of 0.01 allows for whole-pixel sizes of the fitted surface.
    EXPECT_NEAR(double(shown.width()) / shown.height(), 800.0 / 600.0, 0.01);

    // A pupil drags the rectangle: the lesson's copy moves, the book does not.
    TCommonObj *copy = lessonCopy(rect);
    ASSERT_NE(copy, nullptr);
    // The rectangle's centre (160,140) on the page, converted to surface pixels so the press lands
    // inside the copy.
    const QPoint from = onScreen(QPointF(160, 140));
    drag(lessonSurface(), from, from + QPoint(60, 40));
    EXPECT_NE(copy->Points(), authored);
    // One drag records exactly one step in the lesson's own undo.
    EXPECT_EQ(program->lessonUndo()->StepCount(), 1);
    // Ctrl+Z takes the drag back.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(program->lessonUndo()->StepCount(), 0);

    // The second drag is left in place when the lesson ends, so the checks below show that the
    // change does not reach the book.
    drag(lessonSurface(), from, from + QPoint(60, 40));
    key(Qt::Key_Return, Qt::AltModifier);
    EXPECT_FALSE(program->inLesson());
    EXPECT_TRUE(program->window()->isVisible());
    EXPECT_FALSE(lesson()->isVisible());
    // The authored object is still the same object on its page, not a replacement.
    EXPECT_EQ(book().WorkPage()->GetObjs(rect->Id()), rect);
    EXPECT_EQ(rect->Points(), authored);
    EXPECT_EQ(program->undo().Count(), undoSteps);
    EXPECT_EQ(program->context().SysInfo().SysMode(), smAuthor);

    // And again: a second lesson starts from the book as authored.
    program->actions().Trigger(cmd::Execute);
    ASSERT_TRUE(program->inLesson());
    ASSERT_NE(lessonCopy(rect), nullptr);
    // A fresh copy is taken from the book, scaled by the zoom; the first point's x equals the
    // authored x times the zoom exactly.
    EXPECT_EQ(lessonCopy(rect)->Points().front().rx,
              authored.front().rx * program->context().SysInfo().Zoom());
}

TEST_F(LessonWindowTest, ThePenPaletteOffersTheOpaqueRowsToStraightPensAndEveryPenToTheFreePen)
{
    start();
    program->actions().Trigger(cmd::Execute);
    ASSERT_TRUE(program->inLesson());
    press(QStringLiteral("LineButton"));
    ASSERT_NE(program->penSelector(), nullptr);
    // The straight-line pen gets the shorter board.
    EXPECT_EQ(program->penSelector()->BoardHeight(), TPenSelctor::kShortHeight);
    EXPECT_EQ(program->penSelector()->PenSpec().ObjNmae, QStringLiteral("直線"));
    EXPECT_NE(dynamic_cast<TStraightPenEvent *>(program->lessonHandler()->MouseEvent()), nullptr);
    // A cell of the marker rows is out of reach with the straight pen.
    EXPECT_EQ(program->penSelector()->CellAt(QPoint(20, 160)), -1);

    press(QStringLiteral("PenButton"));
    EXPECT_EQ(program->penSelector()->BoardHeight(), TPenSelctor::kFullHeight);
    // The same point on the full-height board is cell 15.
    EXPECT_EQ(program->penSelector()->CellAt(QPoint(20, 160)), 15);
    EXPECT_NE(dynamic_cast<TFreePenEvent *>(program->lessonHandler()->MouseEvent()), nullptr);

    // A straight stroke on the page, undone with Ctrl+Z.
    press(QStringLiteral("LineButton"));
    // The line button is pressed again before drawing, so the stroke below is a straight line.
    const int before = program->lessonBook()->WorkPage()->Count();
    drag(lessonSurface(), {100, 100}, {300, 200});
    // The finished stroke adds one object to the lesson page.
    EXPECT_EQ(program->lessonBook()->WorkPage()->Count(), before + 1);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(program->lessonBook()->WorkPage()->Count(), before);

    // A pen tablet draws like the mouse.
    auto tablet = [&](QEvent::Type aType, QPoint aAt, Qt::MouseButtons aHeld) {
        QTabletEvent e(aType, QPointingDevice::primaryPointingDevice(), QPointF(aAt), lessonSurface()->mapToGlobal(QPointF(aAt)),
                       0.5, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::LeftButton, aHeld);
        QApplication::sendEvent(lessonSurface(), &e);
    };
    tablet(QEvent::TabletPress, {120, 300}, Qt::LeftButton);
    for (int i = 1; i <= 5; ++i)
        tablet(QEvent::TabletMove, {120 + 30 * i, 300}, Qt::LeftButton);
    // The release carries no held button, which ends the stroke.
    tablet(QEvent::TabletRelease, {270, 300}, Qt::NoButton);
    ASSERT_EQ(program->lessonBook()->WorkPage()->Count(), before + 1);
    TCommonObj *drawn = program->lessonBook()->WorkPage()->Objs().GetParts(program->lessonBook()->WorkPage()->Count() - 1);
    // The object added last is the stroke; its last point is the release position.
    EXPECT_EQ(drawn->Points().back(), TRealPoint(270, 300));

    // A finger on a touch screen draws like the mouse too.
    static QPointingDevice *touchScreen = QTest::createTouchDevice();
    const int beforeTouch = program->lessonBook()->WorkPage()->Count();
    // All four touch events use touch point id 0, so they form one touch.
    QTest::touchEvent(lessonSurface(), touchScreen).press(0, {100, 400});
    QTest::touchEvent(lessonSurface(), touchScreen).move(0, {160, 420});
    QTest::touchEvent(lessonSurface(), touchScreen).move(0, {220, 440});
    QTest::touchEvent(lessonSurface(), touchScreen).release(0, {220, 440});
    ASSERT_EQ(program->lessonBook()->WorkPage()->Count(), beforeTouch + 1);
    TCommonObj *touched = program->lessonBook()->WorkPage()->Objs().GetParts(program->lessonBook()->WorkPage()->Count() - 1);
    EXPECT_EQ(touched->Points().front(), TRealPoint(100, 400));
    EXPECT_EQ(touched->Points().back(), TRealPoint(220, 440));

    // The clear button puts the pen away.
    press(QStringLiteral("ClearButton"));
    // Polled for up to three seconds rather than checked straight after the click.
    EXPECT_TRUE(QTest::qWaitFor([this] { return program->penSelector() == nullptr; }, 3000));
    // dynamic_cast of a null event is null too, so this passes both when there is no mouse event
    // and when it is not a pen event.
    EXPECT_EQ(dynamic_cast<TExPenEvent *>(program->lessonHandler()->MouseEvent()), nullptr);
}

TEST_F(LessonWindowTest, SavedPagesAreShownInsteadOfTheLessonPageUntilTheReturnButton)
{
    start();
    TCommonObj *rect = rectangle(QRect(100, 100, 120, 80));
    program->actions().Trigger(cmd::Execute);
    const QPoint from = onScreen(QPointF(160, 140));
    // Drags the copy 80 surface pixels to the right before the page is saved.
    drag(lessonSurface(), from, from + QPoint(80, 0));
    const TGrabRect moved = lessonCopy(rect)->Points();

    press(QStringLiteral("SavePageBtn"));
    ASSERT_EQ(program->context().SaveBook().SavedCount(), 1);
    // Button 1 shows the one saved page; button 2 stays hidden while nothing is saved in its slot.
    EXPECT_TRUE(lesson()->SavedPageButton(1)->isVisible());
    EXPECT_FALSE(lesson()->SavedPageButton(2)->isVisible());
    // Button 0 stands for the running lesson page and is held down while that page is shown.
    EXPECT_TRUE(lesson()->SavedPageButton(0)->isDown());

    // The lesson goes on; the saved page keeps the moment it was saved.
    drag(lessonSurface(), from + QPoint(80, 0), from + QPoint(80, 60));
    // This further move happens after the save, so the saved page must still show the earlier
    // position.
    QTest::mouseClick(lesson()->SavedPageButton(1), Qt::LeftButton);
    EXPECT_EQ(program->lessonBook(), &program->context().SaveBook());
    // Saving is disabled while a saved page is shown.
    EXPECT_FALSE(lesson()->Button(QStringLiteral("SavePageBtn"))->isEnabled());
    ASSERT_NE(lessonCopy(rect), nullptr);
    EXPECT_EQ(lessonCopy(rect)->Points(), moved);

    // Button 0 switches back to the lesson book, where the later drag is still in place.
    QTest::mouseClick(lesson()->SavedPageButton(0), Qt::LeftButton);
    EXPECT_EQ(program->lessonBook(), &program->context().ExecBook());
    EXPECT_TRUE(lesson()->Button(QStringLiteral("SavePageBtn"))->isEnabled());
    EXPECT_NE(lessonCopy(rect)->Points(), moved);

    // The kept pages go to a book of their own beside the lesson's file.
    TGxPicButton *toFile = lesson()->Button(QStringLiteral("SvToFlBtn"));
    ASSERT_TRUE(toFile->isVisible());
    QTest::mouseClick(toFile, Qt::LeftButton, {}, toFile->rect().center());
    // The kept pages are looked for beside the lesson's file, by the book's complete base name
    // followed by the marker below.
    const QFileInfo bookFile(program->context().SysInfo().FileName);
    QStringList written;
    for (const QString &name : bookFile.absoluteDir().entryList(QDir::Files))
        if (name.startsWith(bookFile.completeBaseName() + QStringLiteral("[保存")))
            written << name;
    // Exactly one such file must exist.
    ASSERT_EQ(written.size(), 1) << bookFile.absoluteFilePath().toStdString();
    EXPECT_TRUE(written.first().endsWith(QStringLiteral(".kvm2")));
    // Writing the file leaves the lesson on its own book.
    EXPECT_EQ(program->lessonBook(), &program->context().ExecBook());

    // The page reset brings the page back as the book has it.
    program->actions().Trigger(cmd::ResetPage);
    // The reset copy is compared with the authored point times the zoom, within half a pixel.
    const double z = program->context().SysInfo().Zoom();
    EXPECT_NEAR(lessonCopy(rect)->Points().front().rx, rect->Points().front().rx * z, 0.5);
    // The reset also empties the lesson's undo.
    EXPECT_EQ(program->lessonUndo()->StepCount(), 0);
}

TEST_F(LessonWindowTest, TheArrowKeysMoveThePickedUpObject)
{
    start();
    TCommonObj *rect = rectangle(QRect(100, 100, 120, 80));
    program->actions().Trigger(cmd::Execute);
    TCommonObj *copy = lessonCopy(rect);
    ASSERT_NE(copy, nullptr);
    const QPoint inside = onScreen(QPointF(160, 140));
    // A click inside the copy makes it the active object, which the arrow keys then move.
    QTest::mouseClick(lessonSurface(), Qt::LeftButton, {}, inside);
    ASSERT_EQ(program->lessonHandler()->ActiveObj(), copy);
    const TRealPoint at = copy->Points().front();
    // By the checks below, a plain arrow moves by 1 and Shift with an arrow moves by 10.
    key(Qt::Key_Right, Qt::NoModifier);
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_NEAR(copy->Points().front().rx - at.rx, 1, 1e-9);
    EXPECT_NEAR(copy->Points().front().ry - at.ry, 10, 1e-9);
    // Taken back with the lesson's undo.
    while (program->lessonUndo()->ExecuteUndo()) {
    }
    EXPECT_EQ(copy->Points().front(), at);
}

TEST_F(LessonWindowTest, ThePalettePlacesFiguresOnTheLessonPage)
{
    start();
    program->actions().Trigger(cmd::Execute);
    ASSERT_TRUE(program->inLesson());
    press(QStringLiteral("FigureButton"));
    TObjectPalette *palette = program->palette();
    ASSERT_TRUE(palette->isVisible());
    QListWidgetItem *item = palette->FindItem(QStringLiteral("長方形"));
    ASSERT_NE(item, nullptr);
    // The item is scrolled into view first, so its visual rect lies inside the viewport and the
    // click hits it.
    palette->List()->scrollToItem(item);
    QTest::mouseClick(palette->List()->viewport(), Qt::LeftButton, {}, palette->List()->visualItemRect(item).center());
    // Choosing a figure puts the lesson handler into create mode; the next click on the page
    // places it.
    EXPECT_EQ(program->lessonHandler()->ObjMode(), omCreate);
    const int before = program->lessonBook()->WorkPage()->Count();
    QTest::mouseClick(lessonSurface(), Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_EQ(program->lessonBook()->WorkPage()->Count(), before + 1);
    // This test adds nothing while authoring, so the authoring page's count stays 0.
    EXPECT_EQ(book().WorkPage()->Count(), 0); // the book itself gets nothing
    // The stamp button shows the stamp library's stamps.
    press(QStringLiteral("StampBtn"));
    EXPECT_TRUE(palette->isVisible());
    EXPECT_TRUE(palette->CurrentCategory().startsWith(QStringLiteral("すべて")));
}

TEST_F(LessonWindowTest, ThePageIsSavedAsAJpegPictureWhereTheTeacherChooses)
{
    start();
    rectangle(QRect(100, 100, 120, 80));
    program->actions().Trigger(cmd::Execute);
    QString suggested;
    const QString chosen = root.filePath(QStringLiteral("picked/page.jpg"));
    // The folder is made beforehand, so the picture can be written at the chosen path.
    QDir().mkpath(QFileInfo(chosen).absolutePath());
    // Stands in for the file dialog: it records the suggested path and answers with the chosen
    // one.
    program->AskJpegFile = [&](const QString &aStart) {
        suggested = aStart;
        return chosen;
    };
    lesson()->Command(TExecForm::kSavePageToJpeg)->trigger();
    // Suggested: the book's name, the page and a fresh id, in the still-picture folder.
    EXPECT_TRUE(QFileInfo(suggested).fileName().startsWith(QStringLiteral("New File_P1["))) << suggested.toStdString();
    EXPECT_TRUE(suggested.contains(QStringLiteral("静止画"))) << suggested.toStdString();
    EXPECT_TRUE(QFileInfo(suggested).absoluteDir().exists());
    const QImage written(chosen);
    ASSERT_FALSE(written.isNull());
    // The picture has the pixel size of the lesson surface.
    EXPECT_EQ(written.size(), lessonSurface()->size());
    // Declined: nothing written.
    QFile::remove(chosen);
    // An empty answer means the teacher declined, and no file must appear.
    program->AskJpegFile = [](const QString &) { return QString(); };
    lesson()->Command(TExecForm::kSavePageToJpeg)->trigger();
    EXPECT_FALSE(QFile::exists(chosen));
}

TEST_F(LessonWindowTest, TheLessonOptionStartsStraightInTheLessonWindow)
{
    // A book with two pages, written as the program writes books.
    const QString file = root.filePath(QStringLiteral("授業.kvm2"));
    {
        start();
        rectangle(QRect(50, 50, 100, 100));
        book().AddPage();
        ASSERT_TRUE(program->actions().HasHandler(cmd::FileSave));
        TScriptedMessages quiet;
        // The book is written with its own quiet message sink, so the fixture's messages record
        // nothing from the save.
        TLoadSave files(TBookFileServices{quiet});
        ASSERT_TRUE(files.SaveToFile(book(), file));
        program.reset();
    }
    // --lesson and the file come after --no-splash, which start() puts first.
    start({QStringLiteral("--lesson"), file});
    ASSERT_TRUE(program->inLesson());
    EXPECT_TRUE(lesson()->isVisible());
    EXPECT_FALSE(program->window()->isVisible());
    // The lesson opens on page 1, which holds the one rectangle; the added page is second.
    EXPECT_EQ(program->lessonBook()->GetPage(), 1);
    EXPECT_EQ(program->lessonBook()->WorkPage()->Count(), 1);
    EXPECT_EQ(lesson()->StatusText(0), QStringLiteral("1/2"));
    // The page buttons turn the lesson's pages.
    press(QStringLiteral("NextPageBtn"));
    EXPECT_EQ(program->lessonBook()->GetPage(), 2);
    press(QStringLiteral("BackPageBtn"));
    EXPECT_EQ(program->lessonBook()->GetPage(), 1);
}

TEST_F(LessonWindowTest, PagesThatOpenEachOtherStopAfterOneRoundAndSaySoInTheStatusLine)
{
    start();
    book().AddPage();
    // On each page: when it opens, go to the other page.
    for (const int p : {1, 2}) {
        // The page-control object is given the other page's number: 3 - p turns 1 into 2 and 2
        // into 1.
        program->actions().GotoPage(p);
        TMakeInfo2 &info = program->context().MakeInfo();
        auto *go = dynamic_cast<TFor_Page *>(book().WorkPage()->AddObj(info.CreateObject(QStringLiteral("ページ制御"))));
        ASSERT_NE(go, nullptr);
        go->ActParam.Value = 3 - p;
        go->ActParam.Text = QStringLiteral("頁%1").arg(3 - p);
        TCommonObj *onOpen = book().WorkPage()->AddObj(info.CreateObject(QStringLiteral("ONページ")));
        ASSERT_NE(onOpen, nullptr);
        // Linking the on-open object to the page control makes opening either page turn to the
        // other one.
        onOpen->GetLink()->AddLink(go);
    }
    // Back on page 1 so the lesson starts there.
    program->actions().GotoPage(1);

    program->actions().Trigger(cmd::Execute);
    ASSERT_TRUE(program->inLesson());
    // Waits up to three seconds for status field 1 to contain the round's marker text.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lesson()->StatusText(1).contains(QStringLiteral("一巡")); }, 3000))
        << lesson()->StatusText(1).toStdString();
    // It stays where the round ended; the pupil can still turn pages.
    const int at = program->lessonBook()->GetPage();
    // The page the round would have gone to next is named.
    EXPECT_EQ(lesson()->StatusText(1), TPageControl::CycleMessage(3 - at));
    // After a short wait the page is unchanged, so the turning has stopped.
    QTest::qWait(100);
    EXPECT_EQ(program->lessonBook()->GetPage(), at);
    // Authoring ends the lesson even after the round was cut short.
    program->actions().Trigger(cmd::Authoring);
    EXPECT_FALSE(program->inLesson());
}

} // namespace
