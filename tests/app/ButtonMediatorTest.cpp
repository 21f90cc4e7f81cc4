/*
 * Checks the button mediator's group rules using real picture buttons wired to TUserAction
 * commands the way the authoring window wires them. The fixture gives every action a recording
 * handler, so each command that runs adds its name to ran. It then swaps the ObjLink handler for
 * one that also switches the fake tool mode, installs a context that reads that mode, and gives
 * the mediator page callbacks. Every button press reaches the mediator through pressedForMediator,
 * so the tests drive buttons only with synthetic mouse events. The PicButton tests at the end use
 * lone buttons to check release reporting, caption text and the drawn look.
 */
#include "app/ButtonMediator.h"
#include "app/CommandNames.h"
#include "app/PicButton.h"
#include "app/UserAction.h"

#include <QAction>
#include <QCoreApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

using namespace mirtas;

namespace {

void Mouse(TGxPicButton *b, QEvent::Type type, QPoint at)
{
    // A release reports no buttons held, while a press reports the left button, as a real click
    // does.
    QMouseEvent e(type, QPointF(at), b->mapToGlobal(QPointF(at)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(b, &e);
}

// Press and release inside the button, as the teacher's click.
void Click(TGxPicButton *b)
{
    Mouse(b, QEvent::MouseButtonPress, {5, 5});
    Mouse(b, QEvent::MouseButtonRelease, {5, 5});
}

// The authoring window's tool buttons that the rules are about, registered
// as the window registers them, and wired to the mediator as it wires them.
struct MediatorTest : ::testing::Test {
    TUserAction actions;
    TButtonMediator mediator;
    QWidget panel;
    QHash<QString, TGxPicButton *> buttons;
    QStringList ran;
    TObjMode mode = omNon;   // the handler's tool mode
    int page = 1, count = 4; // pages 1..3 and the common page

    struct Row {
        const char *name, *command;
        int group;
        TObjMode mode;
        bool force, staysDown;
    };

    MediatorTest()
    {
        // Every action gets a handler that only records its name, so the tests can see exactly
        // which commands ran.
        for (QAction *a : actions.Actions()) {
            const QString name = a->objectName();
            actions.SetHandler(name, [this, name] { ran << name; });
        }
        // Set after the loop so it replaces the recorder for ObjLink; the fake mode turns to link
        // only when the command was switched on.
        actions.SetHandler(cmd::ObjLink, [this] {
            ran << cmd::ObjLink;
            mode = actions.ToolCommandOn(A("ObjLink")) ? omLink : omNon;
        });
        // The context lets the actions read the fake tool mode and put it back to normal.
        TUserAction::TContext c;
        c.ToolMode = [this] { return mode; };
        c.ReturnToNormal = [this] { mode = omNon; };
        actions.SetContext(c);
        actions.SetBtnMediator(&mediator);
        // The mediator asks these callbacks when it decides which page buttons are enabled.
        mediator.CurrentPage = [this] { return page; };
        mediator.PageCount = [this] { return count; };

        const Row rows[] = {
            {"ClearButton", "ClearSelect", 0, omNon, true, false},
            {"AdsorbButton", "AdsorbMode", 0, omNon, true, true},
            {"ObjRotateBtn", "GrabRotate", 1, omRotate, false, true},
            {"MirrorButton", "Revesing", 0, omNon, false, false},
            {"SpoitBtn", "Spoit", 1, omSpoit, false, true},
            {"BrushButton", "Coating", 1, omCoating, false, true},
            {"ObjLinkBtn", "ObjLink", 1, omLink, false, true},
            {"FigureButton", "FigureObjs", 5, omNon, false, false},
            {"PrePageBtn", "PrePage", 0, omNon, false, false},
            {"NextPageBtn", "NextPage", 0, omNon, false, false},
        };
        for (const Row &r : rows) {
            // Parented to the panel, which owns and deletes them; the hash only looks them up.
            auto *b = new TGxPicButton(&panel);
            // At 60 by 52, the point (5, 5) is inside a button and (500, 5) is outside it.
            b->resize(60, 52);
            b->setStaysDown(r.staysDown);
            QAction *a = actions.Action(QString::fromLatin1(r.command));
            // Force buttons are kept apart from normal ones, so only a forced release lifts them.
            if (r.force)
                mediator.AddForce(b, a, r.mode, r.group);
            else
                mediator.AddNormal(b, a, r.mode, r.group);
            // The button is the connection's context, so the connection ends when the button is
            // deleted.
            QObject::connect(b, &TGxPicButton::pressedForMediator, b, [this](TGxPicButton *x) { mediator.Click(x); });
            buttons.insert(QString::fromLatin1(r.name), b);
        }
    }
    // Detaches the mediator from actions before the members are destroyed, because the mediator
    // goes before actions and actions must not keep a pointer to it.
    ~MediatorTest() override { actions.ForgetMediator(&mediator); }

    // value gives null for a name that is not in the table.
    TGxPicButton *B(const char *name) const { return buttons.value(QString::fromLatin1(name)); }
    QAction *A(const char *name) const { return actions.Action(QString::fromLatin1(name)); }
};

} // namespace

TEST_F(MediatorTest, RegisteringSetsTagAndCommand)
{
    EXPECT_EQ(B("SpoitBtn")->tag(), 1);
    EXPECT_EQ(B("SpoitBtn")->command(), A("Spoit"));
    // The button's caption is taken from its command's text.
    EXPECT_EQ(B("SpoitBtn")->text(), QStringLiteral("スポイト"));
    EXPECT_EQ(mediator.ButtonOf(A("Coating")), B("BrushButton"));
}

TEST_F(MediatorTest, ButtonsOfOneGroupReleaseEachOtherAndTheirCommands)
{
    Click(B("SpoitBtn"));
    EXPECT_TRUE(B("SpoitBtn")->isDown());
    EXPECT_TRUE(A("Spoit")->isChecked());
    EXPECT_EQ(mediator.Mode(), omSpoit);

    Click(B("BrushButton"));
    EXPECT_FALSE(B("SpoitBtn")->isDown());
    EXPECT_FALSE(A("Spoit")->isChecked());
    EXPECT_TRUE(B("BrushButton")->isDown());
    EXPECT_EQ(mediator.Mode(), omCoating);

    // Another group leaves group 1 alone; a normal button goes back up.
    Click(B("FigureButton"));
    EXPECT_TRUE(B("BrushButton")->isDown());
    EXPECT_FALSE(B("FigureButton")->isDown());

    // A second click on a button that stays down puts it up.
    Click(B("BrushButton"));
    EXPECT_FALSE(B("BrushButton")->isDown());
    EXPECT_EQ(mediator.Mode(), omNon);
}

TEST_F(MediatorTest, ForceButtonsAreReleasedOnlyByForce)
{
    Click(B("AdsorbButton"));
    ASSERT_TRUE(B("AdsorbButton")->isDown());
    // Neither a normal click in group 1 nor one in group 0 lifts the force button.
    Click(B("SpoitBtn"));    // a normal button in group 1
    Click(B("MirrorButton")); // a normal button in group 0
    EXPECT_TRUE(B("AdsorbButton")->isDown());
    mediator.ClearState(false);
    EXPECT_TRUE(B("AdsorbButton")->isDown());
    EXPECT_FALSE(B("SpoitBtn")->isDown());
    mediator.ClearState(true);
    EXPECT_FALSE(B("AdsorbButton")->isDown());
    EXPECT_FALSE(A("AdsorbMode")->isChecked());
}

TEST_F(MediatorTest, LinkModeLetsOnlyForceButtonsThrough)
{
    Click(B("AdsorbButton"));
    Click(B("ObjLinkBtn"));
    // The replaced ObjLink handler has switched the fake mode to link.
    ASSERT_EQ(mode, omLink);
    ASSERT_TRUE(mediator.IsMode(omLink));
    EXPECT_TRUE(A("AdsorbMode")->isChecked()); // its button is still down
    // Cleared so that only the runs after this point count.
    ran.clear();

    // Snapping is switched off, and its command does not run.
    Click(B("AdsorbButton"));
    EXPECT_FALSE(B("AdsorbButton")->isDown());
    EXPECT_FALSE(A("AdsorbMode")->isChecked());
    EXPECT_TRUE(ran.isEmpty());

    // Paint goes straight back up and nothing runs.
    Click(B("BrushButton"));
    EXPECT_FALSE(B("BrushButton")->isDown());
    EXPECT_FALSE(A("Coating")->isChecked());
    EXPECT_TRUE(ran.isEmpty());

    // The clear button still works; link mode stays.
    Click(B("ClearButton"));
    EXPECT_EQ(ran, QStringList{cmd::ClearSelect});
    EXPECT_TRUE(B("ObjLinkBtn")->isDown());
    EXPECT_EQ(mediator.Mode(), omLink);

    // The link button again: the handler returns to normal, link mode ends.
    Click(B("ObjLinkBtn"));
    EXPECT_EQ(mode, omNon);
    EXPECT_FALSE(B("ObjLinkBtn")->isDown());
    EXPECT_FALSE(A("ObjLink")->isChecked());
    EXPECT_EQ(ran, QStringList{cmd::ClearSelect});
}

TEST_F(MediatorTest, PageButtonsFollowThePageAfterARelease)
{
    struct Case {
        int page;
        bool pre, next;
    };
    // With a count of 4 the last real page is 3, so page 1 disables PrePage, page 3 disables
    // NextPage, and page 2 enables both.
    for (const Case c : {Case{1, false, true}, Case{3, true, false}, Case{2, true, true}}) {
        SCOPED_TRACE(c.page);
        page = c.page;
        // A plain release is what brings the page buttons up to date with the current page.
        mediator.ClearState(false);
        EXPECT_EQ(A("PrePage")->isEnabled(), c.pre);
        EXPECT_EQ(A("NextPage")->isEnabled(), c.next);
        EXPECT_EQ(B("PrePageBtn")->state(), c.pre ? TGxPicButton::bsUp : TGxPicButton::bsDisabled);
        EXPECT_EQ(B("NextPageBtn")->state(), c.next ? TGxPicButton::bsUp : TGxPicButton::bsDisabled);
    }
}

TEST_F(MediatorTest, StatesByCommand)
{
    mediator.SetState(A("GrabRotate"), true);
    EXPECT_TRUE(B("ObjRotateBtn")->isDown());
    EXPECT_TRUE(A("GrabRotate")->isChecked());
    EXPECT_TRUE(mediator.RotateDown());
    EXPECT_EQ(mediator.GetButtonState(A("GrabRotate")), TGxPicButton::bsDown);
    // No button holds the page number command, so its state reads as disabled.
    EXPECT_EQ(mediator.GetButtonState(A("PageNo")), TGxPicButton::bsDisabled); // no button holds it
    mediator.SetButtonState(A("GrabRotate"), TGxPicButton::bsUp);
    EXPECT_FALSE(mediator.RotateDown());

    mediator.PressLink();
    EXPECT_TRUE(B("ObjLinkBtn")->isDown());
    EXPECT_TRUE(A("ObjLink")->isChecked());
    EXPECT_EQ(mediator.Mode(), omLink);

    // SetSelectAllChecked acts on this action, so it has to be set first.
    mediator.SelectAllAction = A("SelectAll");
    mediator.SetSelectAllChecked(true);
    EXPECT_TRUE(A("SelectAll")->isChecked());
}

TEST_F(MediatorTest, ACommandFiredFromItsButtonKnowsItAndUnchecksTheOthers)
{
    bool onFromButton = false;
    QObject *firedFrom = nullptr;
    actions.SetHandler(cmd::Spoit, [&] {
        firedFrom = actions.FiringButton();
        onFromButton = actions.ToolCommandOn(A("Spoit"));
    });
    // Checked beforehand so the test can show that firing Spoit from its button unchecks it.
    A("GrabRotate")->setChecked(true);
    Click(B("SpoitBtn"));
    EXPECT_EQ(firedFrom, B("SpoitBtn"));
    EXPECT_TRUE(onFromButton);
    EXPECT_FALSE(A("GrabRotate")->isChecked());
    // The firing button is known only while the handler runs and is cleared afterwards.
    EXPECT_EQ(actions.FiringButton(), nullptr);

    // From the menu the check mark decides, and the button follows it.
    actions.Trigger(cmd::Spoit);
    EXPECT_EQ(firedFrom, nullptr);
    EXPECT_FALSE(onFromButton);
    EXPECT_FALSE(B("SpoitBtn")->isDown());
}

TEST_F(MediatorTest, APressThatEndsOutsideFiresNothing)
{
    TGxPicButton *b = B("MirrorButton");
    Mouse(b, QEvent::MouseButtonPress, {5, 5});
    EXPECT_TRUE(b->isDown()); // the pressed look
    // The release lands outside the 60 pixel wide button, so the press is cancelled.
    Mouse(b, QEvent::MouseButtonRelease, {500, 5});
    EXPECT_FALSE(b->isDown());
    EXPECT_TRUE(ran.isEmpty());

    // A disabled button takes no clicks.
    page = 1;
    mediator.ClearState(false);
    Click(B("PrePageBtn"));
    EXPECT_TRUE(ran.isEmpty());
}

TEST(PicButton, ReportsOnReleaseWhenAskedTo)
{
    TGxPicButton b;
    b.resize(60, 52);
    // With reporting on release, a full click emits only the released signal and not the pressed
    // one.
    b.setReportOnRelease(true);
    int pressed = 0, released = 0;
    QObject::connect(&b, &TGxPicButton::pressedForMediator, [&] { ++pressed; });
    QObject::connect(&b, &TGxPicButton::releasedForMediator, [&] { ++released; });
    Click(&b);
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(released, 1);
}

TEST(PicButton, CaptionIsTheCommandTextWithoutHotKeys)
{
    // Each pair is a command text and the caption expected from it. A trailing lone ampersand or a
    // bracketed hot key is dropped, a doubled ampersand becomes one, and plain text is kept as it
    // is.
    const std::pair<const char16_t *, const char16_t *> cases[] = {
        {u"保存 &", u"保存"},
        {u"挿入...  &", u"挿入..."},
        {u"ファイルメニュー(&Y)", u"ファイルメニュー"},
        {u"A&&B", u"A&B"},
        {u"実行", u"実行"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(TGxPicButton::CaptionOf(QString::fromUtf16(in)), QString::fromUtf16(out));
}

TEST(PicButton, UpDownAndDisabledLookDifferent)
{
    QAction command(QStringLiteral("保存 &"));
    TGxPicButton b;
    b.resize(60, 52);
    b.setCommand(&command);
    QPixmap picture(24, 24);
    picture.fill(Qt::blue);
    b.setPicture(QIcon(picture));
    // grab renders the button into a pixmap, so each state's look can be compared as an image.
    const QImage up = b.grab().toImage();
    b.setState(TGxPicButton::bsDown);
    const QImage down = b.grab().toImage();
    // Disabling the command alone moves the button to its disabled state, and enabling it again
    // brings the button back up.
    command.setEnabled(false); // the button follows its command
    EXPECT_EQ(b.state(), TGxPicButton::bsDisabled);
    const QImage disabled = b.grab().toImage();
    EXPECT_NE(up, down);
    EXPECT_NE(up, disabled);
    EXPECT_NE(up.pixelColor(30, 20), disabled.pixelColor(30, 20)); // the picture is greyed
    command.setEnabled(true);
    EXPECT_EQ(b.state(), TGxPicButton::bsUp);
}
