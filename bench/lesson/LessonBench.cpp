// The lesson as the teacher starts it: the switch from authoring to a
// lesson and back for a book of 100 pages and 5,000 objects (figures,
// actions and figures whose click runs an action), and one point of a
// free-pen stroke from the mouse event to the repainted page of the real
// lesson window (offscreen), over a page of 200 figures.
#include "ProgramFixture.h"
#include "actions/ForAction.h"
#include "app/BaseForm.h"
#include "app/ClassRegistry.h"
#include "app/CommandNames.h"
#include "app/ExecForm.h"
#include "app/Program.h"
#include "app/UserAction.h"
#include "figures/Rectangles.h"
#include "lesson/ExecHandler.h"
#include "lesson/ModeSwitch.h"
#include "lesson/PenStates.h"
#include "model/AClassList.h"
#include "model/AppContext.h"
#include "model/AuthorBook.h"
#include "model/CustomMaker.h"
#include "model/Link.h"
#include "model/MakeInfo.h"
#include "model/MetaPage.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace mirtas;

namespace {

// The book has 100 pages; with 50 objects on each, the lesson switch handles 5,000 objects.
constexpr int kPages = 100;
constexpr int kFigures = 45; // and 5 actions: 50 objects a page
constexpr int kActions = 5;

// Lays out aFigures rectangles in rows of ten, 75 apart across and 55 apart down, so i = 23 lands
// at (225, 110). Action i points at figure i, and figure aFigures-1-i gets a link that runs action
// i. With 45 figures and 5 actions, figures 0–4 are targets and figures 40–44 are clicked.
// aActions must not exceed aFigures, because both indexes read from figures.
void fillPage(TMakeInfo2 &aInfo, TMetaPage &aPage, int aFigures, int aActions)
{
    std::vector<TCommonObj *> figures;
    for (int i = 0; i < aFigures; ++i) {
        auto r = MakeObj<TRectangle>(aInfo);
        r->Maker()->CreateName(false);
        r->Move({double(i % 10) * 75, double(i / 10) * 55});
        r->Maker()->SetCenter();
        r->Maker()->ReMake(nullptr);
        // The page takes the rectangle, and the pointer AddObj returns is kept so the actions can
        // link to it.
        figures.push_back(aPage.AddObj(std::move(r)));
    }
    for (int i = 0; i < aActions; ++i) {
        auto a = MakeObj<TFor_Action>(aInfo);
        a->Maker()->CreateName(false);
        a->ActParam.ExeType = TExeType(1u << exAlt);
        a->SetLinkedObj(figures[size_t(i)]);
        TCommonObj *action = aPage.AddObj(std::move(a));
        figures[size_t(aFigures - 1 - i)]->GetLink()->DoLink(action);
    }
}

// Members are built in declaration order, so clock and messages exist before context uses them,
// and context exists before modes uses it. Page 1 comes from NewPageCreate and AddPage adds pages
// 2 to 100, so the pages are numbered from 1.
struct TSwitchWorld {
    TSwitchWorld() : context(clock, messages), modes(context)
    {
        registerAllClasses(context.ObjClassList());
        installClassHooks(context.MakeInfo());
        TAuthorBook &book = context.AuthorBook();
        book.NewPageCreate();
        for (int p = 2; p <= kPages; ++p)
            book.AddPage();
        for (int p = 1; p <= kPages; ++p)
            fillPage(context.MakeInfo(), *book.Pages(p), kFigures, kActions);
        book.SetPage(1);
    }
    TManualClock clock{1704067200000};
    TScriptedMessages messages;
    TAppContext context;
    TModeSwitch modes;
};

void ModeSwitchToLesson(benchmark::State &state)
{
    TSwitchWorld world;
    for (auto _ : state) {
        // Only the switch into the lesson is timed. The paused switch back restores authoring, so
        // every round starts from the same state.
        world.modes.ToLesson(1);
        state.PauseTiming();
        world.modes.ToAuthoring();
        state.ResumeTiming();
    }
    state.counters["objects"] = kPages * (kFigures + kActions);
}
BENCHMARK(ModeSwitchToLesson)->Unit(benchmark::kMillisecond);

void ModeSwitchToAuthoring(benchmark::State &state)
{
    TSwitchWorld world;
    for (auto _ : state) {
        state.PauseTiming();
        // The mirror of ModeSwitchToLesson: entering the lesson is paused, and only leaving it is
        // timed.
        world.modes.ToLesson(1);
        state.ResumeTiming();
        world.modes.ToAuthoring();
    }
}
BENCHMARK(ModeSwitchToAuthoring)->Unit(benchmark::kMillisecond);

// One stroke point: the move event to the lesson surface, the event loop
// until the page is painted again.
void FreePenStrokePoint(benchmark::State &state)
{
    QTemporaryDir root;
    TScriptedMessages messages;
    TProgram program(test::folderInputs(root), {QStringLiteral("--no-splash")}, &messages);
    program.start();
    TAuthorBook &book = program.context().AuthorBook();
    // Fills the working page with 200 rectangles and no actions before the lesson starts.
    fillPage(program.context().MakeInfo(), *book.WorkPage(), 200, 0);
    if (!program.enterLesson()) {
        state.SkipWithError("the lesson did not start");
        return;
    }
    // Lets the lesson window settle and paint once before the pen is set up and timing starts.
    QApplication::processEvents();
    TPenSpec pen;
    pen.ObjNmae = TPenSpec::kFree;
    ConstructPen(*program.lessonHandler(), pen);
    QWidget *surface = program.lessonWindow()->Surface();
    // Builds a mouse event with both the local point and its global position on screen. Qt's
    // sendEvent delivers it at once, without going through the queue.
    auto send = [surface](QEvent::Type aType, QPoint aAt, Qt::MouseButton aButton, Qt::MouseButtons aHeld) {
        QMouseEvent e(aType, QPointF(aAt), surface->mapToGlobal(QPointF(aAt)), aButton, aHeld, Qt::NoModifier);
        QApplication::sendEvent(surface, &e);
    };
    // A press and two moves open the stroke before timing, so every timed move extends a stroke
    // already under way.
    send(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {101, 100}, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, {102, 101}, Qt::NoButton, Qt::LeftButton);
    QApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        // A wandering curve that stays on the page.
        ++i;
        // x stays in 100..599 and y in 100..400. For example, i = 1 gives (107, 103), and i = 50
        // gives (450, 251), the last 1 coming from (i / 50) % 2.
        const QPoint at(100 + (i * 7) % 500, 100 + (i * 3) % 300 + (i / 50) % 2);
        send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        // repaint paints the 40 x 40 square around the point right away, so its cost falls inside
        // the timed round.
        surface->repaint(QRect(at - QPoint(20, 20), QSize(40, 40)));
    }
    // The release ends the stroke outside timing.
    send(QEvent::MouseButtonRelease, {200, 200}, Qt::LeftButton, Qt::NoButton);
}
BENCHMARK(FreePenStrokePoint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform must be set before the application is built, since Qt picks the
    // platform when it starts. The window needs QApplication for its widgets.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
