/*
 * Exercises the authoring window and the object palette by sending them synthetic Qt events and
 * checking their geometry, button wiring and callbacks. The pure layout function is checked first
 * against a table of sizes, and the live window is then compared with what that same function
 * predicts for it. AuthorFormTest builds a TUserAction, a TBaseForm surface and a window built
 * from both; showAt shows, resizes and then flushes the event queue, so geometry is settled before
 * any child is measured. ObjectPaletteTest builds an application context on a manual clock and
 * scripted messages, then registers classes and loads the palette index before the palette is made
 * from the context's make info, and that order has to hold.
 */
#include "app/AuthorForm.h"
#include "app/BaseForm.h"
#include "app/ButtonMediator.h"
#include "app/ClassRegistry.h"
#include "app/CommandNames.h"
#include "app/ObjectPalette.h"
#include "app/PicButton.h"
#include "app/ToolPictures.h"
#include "app/UserAction.h"
#include "figures/RegisterFigures.h"
#include "model/AClassList.h"
#include "model/AppContext.h"
#include "model/MakeInfo.h"
#include "model/RegisterModel.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QLabel>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

using namespace mirtas;

namespace {

// Sends one mouse event of the given type straight to the widget. A release reports no buttons
// held, while a press or double click reports the left button held, which is how a real click
// arrives.
void click(QWidget *w, QPoint at, QEvent::Type type = QEvent::MouseButtonPress,
           Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    // The global position is mapped from the widget's own point, so handlers that read either
    // position see the same spot.
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, held, mods);
    QCoreApplication::sendEvent(w, &e);
}

// A press followed by a release at the same point with the same modifiers, so widgets that act on
// release see a whole click.
void clickThrough(QWidget *w, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    click(w, at, QEvent::MouseButtonPress, mods);
    click(w, at, QEvent::MouseButtonRelease, mods);
}

// Whether a picture holds a drawn pixel (not transparent, not white).
bool hasInk(const QImage &aImage)
{
    // Scans row by row and returns on the first match, so an empty or fully transparent image
    // gives false.
    for (int y = 0; y < aImage.height(); ++y)
        for (int x = 0; x < aImage.width(); ++x) {
            const QColor c = aImage.pixelColor(x, y);
            // rgb() drops alpha, so a half-transparent white pixel still counts as blank.
            if (c.alpha() > 0 && c.rgb() != QColor(Qt::white).rgb())
                return true;
        }
    return false;
}

} // namespace

// ---- the layout of the base panel ----

TEST(AuthorLayout, MemoPanelsTakeWhatThePageLeaves)
{
    // One row of the table: base panel size, page size and frame width in, then the expected
    // rectangles of both memo panels and the scroll area, and whether each scroll bar shows.
    struct Case {
        QSize base, page;
        int border;
        QRect memo1, memo2, scroll;
        bool hBar, vBar;
    };
    // Worked numbers for the roomier rows: 946 is 800 plus 146 and 684 is 600 plus 84, so the
    // first row fits exactly. In the second row, 154 spare pixels across and 116 down centre the
    // page at 146 + 77 = 223 and 116 / 2 = 58. In the lower row, the page plus a 17 pixel bar is
    // 817 wide, giving 146 + (1000 - 146 - 817) / 2 = 164 after integer division.
    const Case cases[] = {
        // Exactly the page plus both memo panels.
        {{946, 684}, {800, 600}, 0, {0, 0, 146, 684}, {145, 600, 802, 84}, {146, 0, 800, 600}, false, false},
        // More room: the panels keep their full size, the page is centred in the rest.
        {{1100, 800}, {800, 600}, 0, {0, 0, 146, 800}, {145, 716, 956, 84}, {223, 58, 800, 600}, false, false},
        // Less room: the panels shrink, the page keeps its size.
        {{900, 650}, {800, 600}, 0, {0, 0, 100, 650}, {99, 600, 802, 50}, {100, 0, 800, 600}, false, false},
        // Narrower than the page: a horizontal bar under it, the bottom panel
        // takes what is left below the bar.
        {{700, 650}, {800, 600}, 0, {0, 0, 0, 650}, {-1, 617, 702, 33}, {0, 0, 700, 617}, true, false},
        // Lower than the page: a vertical bar, the left panel takes what is left.
        {{1000, 590}, {800, 600}, 0, {0, 0, 146, 590}, {145, 590, 856, 0}, {164, 0, 817, 590}, false, true},
        // Smaller both ways: both bars, no memo panels.
        {{700, 500}, {800, 600}, 0, {0, 0, 0, 500}, {-1, 500, 702, 0}, {0, 0, 700, 500}, true, true},
        // A framed box counts its frame.
        {{1000, 700}, {800, 600}, 2, {0, 0, 146, 700}, {145, 616, 856, 84}, {172, 7, 802, 602}, false, false},
        // A bar that only appears because the other one took room.
        {{810, 590}, {800, 600}, 0, {0, 0, 0, 590}, {-1, 590, 812, 0}, {0, 0, 810, 590}, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("base %1x%2").arg(c.base.width()).arg(c.base.height()).toStdString());
        // Every row uses 17 as the scroll bar extent, which is why the narrow row's scroll area is
        // 600 + 17 = 617 high.
        const TAuthorForm::TLayout l = TAuthorForm::Layout(c.base, c.page, c.border, 17);
        EXPECT_EQ(l.Memo1, c.memo1);
        EXPECT_EQ(l.Memo2, c.memo2);
        EXPECT_EQ(l.Scroll, c.scroll);
        EXPECT_EQ(l.HBar, c.hBar);
        EXPECT_EQ(l.VBar, c.vBar);
    }
}

// ---- the window ----

namespace {

// Members are built in declaration order, so actions and surface exist before the window is made
// from them. They are also destroyed in reverse, so the window goes before actions. The window
// sits in a unique_ptr so a test can destroy it early.
struct AuthorFormTest : ::testing::Test {
    TUserAction actions;
    TBaseForm *surface = new TBaseForm;
    std::unique_ptr<TAuthorForm> form = std::make_unique<TAuthorForm>(actions, surface);

    // Finds a descendant by object name and gives null when none matches, so the tests depend on
    // these names.
    QWidget *child(const char *aName) const { return form->findChild<QWidget *>(QString::fromLatin1(aName)); }
    void showAt(QSize aClient)
    {
        form->show();
        form->resize(aClient);
        // Lets the pending show, resize and layout events run before anything is measured.
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(AuthorFormTest, StartsAtItsDesignedSizeAndKeepsItsMinimum)
{
    // Keeps the mediator that was in force before the window shows, so its return can be checked
    // once the window is gone.
    TButtonMediator *before = actions.BtnMediator();
    form->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->size(), QSize(1016, 740));
    EXPECT_EQ(form->minimumSize(), QSize(450, 680));
    EXPECT_EQ(child("OpePanel")->width(), 70);
    // The window puts its mediator in force while it shows, and takes it
    // back when it goes.
    EXPECT_EQ(actions.BtnMediator(), &form->Mediator());
    // Destroying the window has to put the earlier mediator back into actions.
    form.reset();
    EXPECT_EQ(actions.BtnMediator(), before);
}

TEST_F(AuthorFormTest, LaysThePageOutBetweenTheMemoPanels)
{
    for (QSize page : {QSize(800, 600), QSize(960, 720), QSize(1152, 720)}) {
        SCOPED_TRACE(page.width());
        surface->setPageSize(page);
        // The window getClient asks for shows the page and both full panels.
        const QRect client = form->getClient(page.width(), page.height());
        // getClient gives the outer window rectangle, so the frame's extra size (frame geometry
        // minus client size) is taken off before resizing.
        showAt(client.size() - (form->frameGeometry().size() - form->size()));
        QWidget *base = child("BasePanel");
        // The base panel is the page plus the 146 pixel left memo panel across and the 84 pixel
        // bottom memo panel down.
        EXPECT_EQ(base->size(), page + QSize(146, 84));
        EXPECT_EQ(child("Memo1Panel")->geometry(), QRect(0, 0, 146, page.height() + 84));
        EXPECT_EQ(child("Memo2Panel")->geometry(), QRect(145, page.height(), page.width() + 2, 84));
        EXPECT_EQ(child("ScrollPanel")->geometry(), QRect(QPoint(146, 0), page));

        // At the smallest window the page scrolls and the panels give way.
        showAt(QSize(450, 680));
        // Uses the real style's scroll bar extent instead of 17, so the expected layout matches
        // the platform the test runs on.
        const int bar = child("ScrollPanel")->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const TAuthorForm::TLayout expected = TAuthorForm::Layout(base->size(), page, 0, bar);
        EXPECT_EQ(child("Memo1Panel")->geometry(), expected.Memo1);
        EXPECT_EQ(child("Memo2Panel")->geometry(), expected.Memo2);
        EXPECT_EQ(child("ScrollPanel")->geometry(), expected.Scroll);
        // At 450 wide the base panel is narrower than every page tried, so a horizontal bar is
        // expected each time.
        EXPECT_TRUE(expected.HBar);
    }
}

TEST_F(AuthorFormTest, ToolButtonsCarryTheirCommandsGroupsAndKinds)
{
    // One expected button: its object name, its command name (null for none), mediator group, tool
    // mode, whether it is registered as a force button, and whether it stays down after a click.
    struct Row {
        const char *name, *command;
        int group;
        TObjMode mode;
        bool force, staysDown;
    };
    const Row rows[] = {
        {"BookMenuButton", "BookMenu", -1, omNon, false, false},
        {"ExecButton", "Execute", -1, omNon, false, false},
        {"Colorbtn", "ColorPick", 0, omNon, false, false},
        {"ClearButton", "ClearSelect", 0, omNon, true, false},
        {"ReferLineButton", nullptr, -1, omNon, false, false},
        {"AdsorbButton", "AdsorbMode", 0, omNon, true, true},
        {"ObjRotateBtn", "GrabRotate", 1, omRotate, false, true},
        {"MirrorButton", "Revesing", 0, omNon, false, false},
        {"TurnUpButton", "TurnUpside", 0, omNon, false, false},
        {"SpoitBtn", "Spoit", 1, omSpoit, false, true},
        {"BrushButton", "Coating", 1, omCoating, false, true},
        {"PropButton", "ShowProperty", 1, omProperty, false, false},
        {"ObjLinkBtn", "ObjLink", 1, omLink, false, true},
        {"DeleteButton", "ObjDelete", 0, omNon, false, false},
        {"PartsWinBtn", "CompositWindow", 0, omNon, false, false},
        {"MathToolBtn", "MathTools", 5, omNon, false, false},
        {"StampBtn", "Stamp1", 5, omNon, false, false},
        {"FigureButton", "FigureObjs", 5, omNon, false, false},
        {"TextBtn", "TextObjs", 5, omNon, false, false},
        {"FuncButton", "FunctionObjs", 5, omNon, false, false},
        {"PageListBtn", "PageList", 5, omNon, false, false},
        {"UserObjBtn", "UserObj", 5, omNon, false, false},
        {"SaveButton", "FileSave", 0, omNon, false, false},
        {"QuitBtn", "Quit", 0, omNon, false, false},
        {"PrePageBtn", "PrePage", 0, omNon, false, false},
        {"NextPageBtn", "NextPage", 0, omNon, false, false},
    };
    TButtonMediator &mediator = form->Mediator();
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        TGxPicButton *button = form->Button(QString::fromLatin1(r.name));
        ASSERT_NE(button, nullptr);
        // The command is looked up only when the row names one, so the guide-line row expects a
        // button with no command.
        QAction *command = r.command ? actions.Action(QString::fromLatin1(r.command)) : nullptr;
        if (r.command) {
            EXPECT_NE(command, nullptr);
        }
        EXPECT_EQ(button->command(), command);
        EXPECT_EQ(button->tag(), r.group);
        EXPECT_EQ(button->staysDown(), r.staysDown);
        // Only the delete button reports on release; every other button reports on press.
        EXPECT_EQ(button->reportOnRelease(), QByteArray(r.name) == "DeleteButton");
        EXPECT_FALSE(ToolPicture(QString::fromLatin1(r.name)).isNull());
        // The tool mode is the one the mediator reports while the button is down.
        if (r.mode != omNon) {
            // The state is set directly, and the mediator's reported mode has to follow the button
            // up and down.
            button->setState(TGxPicButton::bsDown);
            EXPECT_TRUE(mediator.IsMode(r.mode));
            button->setState(TGxPicButton::bsUp);
            EXPECT_FALSE(mediator.IsMode(r.mode));
        }
    }
    // The guide-line button has no command, yet it still carries its own tooltip.
    EXPECT_EQ(form->Button(QStringLiteral("ReferLineButton"))->toolTip(), QStringLiteral("ガイドライン"));

    // A plain release leaves the force buttons down; a forced one takes them too.
    for (const Row &r : rows)
        form->Button(QString::fromLatin1(r.name))->setState(TGxPicButton::bsDown);
    // A plain release puts every button down first and then expects only the rows marked force to
    // stay down; a forced release must then lift all of them.
    mediator.ClearState(false);
    for (const Row &r : rows)
        EXPECT_EQ(form->Button(QString::fromLatin1(r.name))->isDown(), r.force) << r.name;
    mediator.ClearState(true);
    for (const Row &r : rows)
        EXPECT_FALSE(form->Button(QString::fromLatin1(r.name))->isDown()) << r.name;
}

TEST_F(AuthorFormTest, ToolButtonsNeverOverlapAndTheLastOnesSitAtTheBottom)
{
    // Covers the minimum size, the designed size and a larger one, so placement holds as the panel
    // grows.
    for (QSize client : {QSize(450, 680), QSize(1016, 740), QSize(1200, 1000)}) {
        SCOPED_TRACE(client.height());
        showAt(client);
        QWidget *panel = child("OpePanel");
        // The colour sample is seeded into the taken list, so no button may cover it either.
        QList<QRect> taken{child("FaceCl")->geometry()};
        // Each button is checked against every rectangle taken before it, which makes the overlap
        // check pairwise over all buttons.
        for (TGxPicButton *b : panel->findChildren<TGxPicButton *>()) {
            const QRect r = b->geometry();
            EXPECT_TRUE(panel->rect().contains(r)) << b->objectName().toStdString();
            for (const QRect &other : taken)
                EXPECT_FALSE(r.intersects(other)) << b->objectName().toStdString();
            taken << r;
        }
        // The last four buttons must end within 100 pixels of the panel's bottom edge at every
        // size.
        for (const char *name : {"SaveButton", "QuitBtn", "PrePageBtn", "NextPageBtn"})
            EXPECT_GT(form->Button(QString::fromLatin1(name))->geometry().bottom(), panel->height() - 100) << name;
    }
}

TEST_F(AuthorFormTest, ToolButtonClicksGoThroughTheMediator)
{
    showAt(QSize(1016, 740));
    int fired = 0;
    for (const char *command : {"GrabRotate", "Spoit", "Coating"})
        actions.SetHandler(QString::fromLatin1(command), [&] { ++fired; });
    TGxPicButton *rotate = form->Button(QStringLiteral("ObjRotateBtn"));
    TGxPicButton *dropper = form->Button(QStringLiteral("SpoitBtn"));
    // The rotate and dropper buttons are both in group 1.
    clickThrough(rotate, {5, 5});
    EXPECT_TRUE(rotate->isDown());
    // Another tool of the same group takes over.
    clickThrough(dropper, {5, 5});
    EXPECT_TRUE(dropper->isDown());
    EXPECT_FALSE(rotate->isDown());
    // Two, one for each click; releasing the rotate button when the dropper takes over runs
    // nothing extra.
    EXPECT_EQ(fired, 2);
    // After a tool click the keyboard focus goes to the base panel.
    EXPECT_EQ(QApplication::focusWidget(), child("BasePanel"));

    // The guide-line button has no command: the window runs it.
    int guides = 0;
    // With no command to run, the click falls to the window's guide-line callback.
    form->OnReferLine = [&] { ++guides; };
    clickThrough(form->Button(QStringLiteral("ReferLineButton")), {5, 5});
    EXPECT_EQ(guides, 1);
}

TEST_F(AuthorFormTest, PagePaintWritesTheCaptionAndTheStatusLine)
{
    // A status text is set first, so the test can show that PagePaint clears panel 2.
    form->SetStatusText(2, QStringLiteral("前の知らせ"));
    form->PagePaint(QStringLiteral("ミルタス"), QStringLiteral("算数.kvm2"), QStringLiteral("2/5"));
    // The caption, two spaces, the file name inside the double angle brackets, one space, then the
    // page text.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ミルタス  《算数.kvm2》 2/5"));
    // The page text also goes to status panel 0.
    EXPECT_EQ(form->StatusText(0), QStringLiteral("2/5"));
    EXPECT_EQ(form->StatusText(2), QString());
    EXPECT_EQ(child("StatusPanel0")->width(), 70);
    EXPECT_EQ(child("StatusPanel1")->width(), 410);
    EXPECT_EQ(child("StatusPanel2")->width(), 230);
}

TEST_F(AuthorFormTest, ADroppedFileArrivesWithItsWholePathAndPagePosition)
{
    showAt(QSize(1016, 740));
    QString got;
    // Starts at (-1, -1), so a callback that never sets it shows up.
    QPoint at(-1, -1);
    int calls = 0;
    form->OnFileDropped = [&](const QString &aPath, const QPoint &aPos) {
        got = aPath;
        at = aPos;
        ++calls;
    };
    auto drop = [&](const QList<QUrl> &aUrls) {
        QMimeData mime;
        mime.setUrls(aUrls);
        // As the system delivers a drop: the drag enters, then it is let go.
        const QPoint at = surface->mapTo(form.get(), QPoint(30, 40));
        // The enter event comes first, as the system sends it, and the drop follows with the same
        // mime data.
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form.get(), &enter);
        QDropEvent e(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form.get(), &e);
    };

    // Longer than the 255 characters of old: nothing is cut. Only the first file counts.
    QString path = QStringLiteral("/tmp/教材/") + QString(300, QLatin1Char('a')) + QStringLiteral(".kvm2");
    // Two files are dropped at once, and only the first one reaches the callback.
    drop({QUrl::fromLocalFile(path), QUrl::fromLocalFile(QStringLiteral("/tmp/other.kvm2"))});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, path);
    EXPECT_GT(got.size(), 300);
    EXPECT_EQ(at, QPoint(30, 40));

    // Something that is not a file is not taken.
    drop({QUrl(QStringLiteral("https://example.org/a.kvm2"))});
    EXPECT_EQ(calls, 1);
}

TEST_F(AuthorFormTest, ClosingAsksWhetherTheProgramMayQuit)
{
    showAt(QSize(1016, 740));
    std::vector<bool> asked;
    bool answer = false;
    // The callback gets the window's CanQuit flag, and its return value decides whether the close
    // goes ahead.
    form->OnCloseQuery = [&](bool aCanQuit) {
        asked.push_back(aCanQuit);
        return answer;
    };
    // CanQuit starts true, and the callback refuses, so the window stays open.
    form->close();
    EXPECT_TRUE(form->isVisible());
    form->CanQuit = false; // closed for a mode switch
    answer = true;
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
}

TEST_F(AuthorFormTest, MemoPanelsStatusLineAndColourSampleAnswerTheMouse)
{
    showAt(QSize(1100, 800));
    std::vector<int> edited;
    form->OnMemoEdit = [&](int aPanel) { edited.push_back(aPanel); };
    // A double click on each memo panel reports that panel's index, 0 for the left and 1 for the
    // bottom.
    click(child("Memo1Panel"), {10, 10}, QEvent::MouseButtonDblClick);
    click(child("Memo2Panel"), {10, 10}, QEvent::MouseButtonDblClick);
    EXPECT_EQ(edited, (std::vector<int>{0, 1}));

    // Only Ctrl and Alt together write the palette list.
    int saved = 0;
    form->OnSavePaletteList = [&] { ++saved; };
    QWidget *status = child("StatusPanel1");
    // Ctrl alone is not enough to save the palette list.
    clickThrough(status, {5, 5}, Qt::ControlModifier);
    EXPECT_EQ(saved, 0);
    clickThrough(status, {5, 5}, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(saved, 1);

    // Releases over the colour sample alternate: arm, then open the picker.
    int picked = 0;
    actions.SetHandler(cmd::ColorPick, [&] { ++picked; });
    // Four full clicks give two picks, because odd releases only arm and even ones open the
    // picker.
    for (int i = 0; i < 4; ++i)
        clickThrough(child("FaceCl"), {5, 5});
    EXPECT_EQ(picked, 2);
}

// ---- the object palette ----

namespace {

struct ObjectPaletteTest : ::testing::Test {
    // A manual clock with a fixed start, so nothing in the palette depends on the real time.
    TManualClock clock{1704067200000};
    TScriptedMessages messages;
    // A lambda run at once, so every class is registered and the palette index loaded before the
    // palette member, declared after it, is built.
    std::unique_ptr<TAppContext> ctx = [this] {
        auto c = std::make_unique<TAppContext>(clock, messages);
        registerAllClasses(c->ObjClassList());
        c->ObjClassList().LoadPaletteIdx();
        return c;
    }();
    TObjectPalette palette{ctx->MakeInfo()};
};

} // namespace

TEST_F(ObjectPaletteTest, ListsTheFiguresInPaletteOrderWithTheirPictures)
{
    palette.ObjectClass(QStringLiteral("図形"));
    EXPECT_EQ(palette.CurrentCategory(), QStringLiteral("図形"));
    const QStringList names = palette.ItemNames();
    // Only a lower bound on the count; the named figures are then checked one by one.
    ASSERT_GT(names.size(), 10);
    for (const char *name : {"直線", "折れ線", "正三角形", "正方形", "真円", "扇形"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name;
    // Never offered (no palette number; no picture of its own), and one
    // entry per display name.
    EXPECT_FALSE(names.contains(QStringLiteral("実折れ線")));
    EXPECT_FALSE(names.contains(QStringLiteral("実直線")));
    EXPECT_EQ(names.count(QStringLiteral("等積三角形")), 1);

    // Starts at -1 so the first index always passes, and each later IndexNo must not fall, which
    // is the palette order.
    int last = -1;
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const TObjInfo info = ctx->ObjClassList().GetInfo(name, smAuthor);
        EXPECT_EQ(info.ClassName, QStringLiteral("図形"));
        EXPECT_GE(info.IndexNo, last);
        last = info.IndexNo;
        const QImage picture = palette.Picture(name);
        // Every picture is 48 by 48 and has at least one drawn pixel.
        EXPECT_EQ(picture.size(), QSize(48, 48));
        EXPECT_TRUE(hasInk(picture));
        EXPECT_FALSE(palette.FindItem(name)->icon().isNull());
    }
    EXPECT_LT(names.indexOf(QStringLiteral("直線")), names.indexOf(QStringLiteral("正方形")));
    EXPECT_LT(names.indexOf(QStringLiteral("正方形")), names.indexOf(QStringLiteral("真円")));
    // The pictures are made once.
    EXPECT_EQ(palette.Picture(QStringLiteral("正方形")).cacheKey(), palette.Picture(QStringLiteral("正方形")).cacheKey());
}

TEST_F(ObjectPaletteTest, CategoriesFollowThePaletteTable)
{
    // The action and button classes, asked for with the command's filter text.
    palette.ObjectClass(QStringLiteral("機能 Filter=(Class='アクション' or Class='ボタン')"));
    EXPECT_EQ(palette.CurrentCategory(), QStringLiteral("機能"));
    const QStringList functions = palette.ItemNames();
    EXPECT_TRUE(functions.contains(QStringLiteral("アクション")));
    for (const QString &name : functions) {
        const QString category = ctx->ObjClassList().GetInfo(name, smAuthor).ClassName;
        EXPECT_TRUE(category == QStringLiteral("アクション") || category == QStringLiteral("ボタン")) << name.toStdString();
    }
    // The arrow is registered with the figures; the table puts it with the tools.
    palette.ObjectClass(QStringLiteral("教具"));
    EXPECT_TRUE(palette.ItemNames().contains(QStringLiteral("矢印")));
    palette.ObjectClass(QStringLiteral("図形"));
    EXPECT_FALSE(palette.ItemNames().contains(QStringLiteral("矢印")));
}

TEST(ObjectPalette, ACategoryWithoutClassesSaysSo)
{
    TManualClock clock{1704067200000};
    TScriptedMessages messages;
    TAppContext ctx(clock, messages);
    // Only the model and figure classes are registered here, so the text category has nothing to
    // list.
    registerModelClasses(ctx.ObjClassList());
    registerFigureClasses(ctx.ObjClassList());
    ctx.ObjClassList().LoadPaletteIdx();
    TObjectPalette palette(ctx.MakeInfo());
    // Shown so that the note label's visibility means something.
    palette.show();
    QLabel *note = nullptr;
    // Finds the note label by its text; if several matched, the last one would be kept.
    for (QLabel *l : palette.findChildren<QLabel *>())
        if (l->text() == QStringLiteral("まだありません"))
            note = l;
    ASSERT_NE(note, nullptr);

    palette.ObjectClass(QStringLiteral("文字"));
    EXPECT_TRUE(palette.ItemNames().isEmpty());
    EXPECT_TRUE(note->isVisible());
    palette.ObjectClass(QStringLiteral("図形"));
    EXPECT_FALSE(palette.ItemNames().isEmpty());
    EXPECT_FALSE(note->isVisible());
}

TEST_F(ObjectPaletteTest, ClickingAClassChoosesIt)
{
    palette.show();
    palette.ObjectClass(QStringLiteral("図形"));
    // Lets the list lay out its items so their rectangles are real before any click.
    QCoreApplication::processEvents();
    std::vector<std::pair<QString, QString>> chosen;
    palette.OnChoose = [&](const QString &aName, const QString &aFile) { chosen.emplace_back(aName, aFile); };

    QListWidget *list = palette.List();
    QListWidgetItem *item = palette.FindItem(QStringLiteral("正方形"));
    ASSERT_NE(item, nullptr);
    // Scrolls the item into view, so the centre of its rectangle lies inside the viewport.
    list->scrollToItem(item);
    clickThrough(list->viewport(), list->visualItemRect(item).center());
    ASSERT_EQ(chosen.size(), 1u);
    // The choice carries the class name together with its picture file name.
    EXPECT_EQ(chosen[0], std::make_pair(QStringLiteral("正方形"), QStringLiteral("fig_square.jpg")));
    EXPECT_TRUE(item->isSelected());

    // EraseActive clears the list's selection.
    palette.EraseActive();
    EXPECT_TRUE(list->selectedItems().isEmpty());
}

TEST_F(ObjectPaletteTest, GoesHomeBesideThePage)
{
    palette.show();
    // A rectangle of zero width: only its top-left corner and its height are checked against the
    // palette's frame.
    palette.GoHomePosition(QRect(QPoint(300, 120), QSize(0, 600)));
    QCoreApplication::processEvents();
    EXPECT_EQ(palette.frameGeometry().topLeft(), QPoint(300, 120));
    EXPECT_EQ(palette.frameGeometry().height(), 600);
}

