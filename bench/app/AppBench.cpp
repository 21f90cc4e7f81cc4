// The desktop program as the teacher meets it: a whole start-up of the real
// executable until the authoring window is shown, and opening a 100-page
// book of figures into the window until its first page is painted.
#include "app/AuthorForm.h"
#include "app/BaseForm.h"
#include "app/ClassRegistry.h"
#include "app/Program.h"
#include "ProgramFixture.h"
#include "model/AClassList.h"
#include "model/AppContext.h"
#include "model/AuthorBook.h"
#include "model/CustomMaker.h"
#include "model/MakeInfo.h"
#include "model/MetaObj.h"
#include "model/MetaPage.h"
#include "model/SysInfo.h"
#include "persist/LoadSave.h"
#include "platform/Clock.h"
#include "platform/Color.h"
#include "platform/MessageService.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>

using namespace mirtas;

namespace {

constexpr int kPages = 100;
constexpr int kObjectsPerPage = 30;

const char *const kNames[] = {"四角形", "平行四辺形", "台形", "正方形", "菱形", "長方形", "三角形",
                              "直角三角形", "直角2等辺3角形", "正三角形", "二等辺三角形", "楕円", "真円",
                              "円弧", "扇形", "多角形", "正五角形", "正六角形", "正多角形"};

// The program runs in its own process, offscreen, with the shared documents
// folder, the settings file and the home folder in a temporary folder.
void runProgramProcesses(benchmark::State &state, const QStringList &arguments)
{
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("home"));
    QDir(root.path()).mkpath(QStringLiteral("shared"));
    QDir(root.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("MIRTAS_SHARED_DIR"), root.filePath(QStringLiteral("shared")));
    env.insert(QStringLiteral("MIRTAS_INI"), root.filePath(QStringLiteral("mirtas.ini")));
    env.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("home/.config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("home/.cache")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("home/.local/share")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));

    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        process.start(QStringLiteral(MIRTAS_EXECUTABLE), arguments);
        const bool finished = process.waitForFinished(30000);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            process.kill();
            process.waitForFinished();
            std::fprintf(stderr, "%s\n", process.readAllStandardError().constData());
            state.SkipWithError("the program did not start and end by itself");
            break;
        }
    }
}

// A whole start-up: the process made, the program started without the
// opening picture, and ended by itself right after its window was first
// shown.
void BM_StartUpToWindow(benchmark::State &state)
{
    runProgramProcesses(state, {QStringLiteral("--no-splash"), QStringLiteral("--exit-when-shown")});
}

// The floor under it: the same process asked only for its version (the
// libraries loaded, no application object, no window).
void BM_StartUpVersionOnly(benchmark::State &state)
{
    runProgramProcesses(state, {QStringLiteral("--version")});
}

// A book of kPages pages, each with kObjectsPerPage figures of every kind,
// written once with the program's own classes.
bool writeFigureBook(const QString &aFile)
{
    TSystemClock clock;
    TScriptedMessages messages;
    TAppContext ctx(clock, messages);
    registerAllClasses(ctx.ObjClassList());
    installClassHooks(ctx.MakeInfo());
    TAuthorBook &book = ctx.AuthorBook();
    book.NewPageCreate();
    for (int p = 2; p <= kPages; ++p)
        book.AddPage();
    int seed = 0;
    for (int p = 1; p <= kPages; ++p) {
        TMetaPage *page = book.Pages(p);
        for (int i = 0; i < kObjectsPerPage; ++i, ++seed) {
            std::unique_ptr<TCommonObj> made =
                ctx.MakeInfo().CreateObject(QString::fromUtf8(kNames[seed % std::size(kNames)]));
            if (!made)
                return false;
            made->Param.FaceColor = rgbToColor(40 + seed % 200, 120, 255 - seed % 200);
            made->Param.Coating = seed % 4 != 0;
            made->Move({60.0 + (seed * 37) % 680, 60.0 + (seed * 53) % 480});
            made->Maker()->SetCenter();
            made->Maker()->Update();
            page->AddObj(std::move(made));
        }
    }
    TLoadSave files({messages, nullptr, nullptr, &ctx.SysInfo()});
    return files.SaveToFile(book, aFile);
}

struct TOpenWorld {
    QTemporaryDir root;
    QString book;
    TScriptedMessages messages;
    std::unique_ptr<TProgram> program;

    TOpenWorld()
    {
        book = root.filePath(QStringLiteral("図形100頁.kvm2"));
        if (!writeFigureBook(book))
            book.clear();
        program = std::make_unique<TProgram>(test::folderInputs(root), QStringList{QStringLiteral("--no-splash")},
                                             &messages);
        program->start();
        QCoreApplication::processEvents();
    }
};

// The book opened (read, the first page made current, the window following
// it) and the first page painted.
void BM_OpenBookIntoWindow(benchmark::State &state, TOpenWorld &w)
{
    if (w.book.isEmpty()) {
        state.SkipWithError("the book could not be written");
        return;
    }
    TProgram &program = *w.program;
    for (auto _ : state) {
        if (!program.openBook(w.book)) {
            state.SkipWithError("the book did not open");
            break;
        }
        QCoreApplication::processEvents();
        const QPixmap painted = program.window()->Surface()->grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
    state.counters["pages"] = program.context().AuthorBook().PageCount() - 1;
    state.counters["objects on page 1"] = program.context().AuthorBook().WorkPage()
                                              ? program.context().AuthorBook().WorkPage()->Count()
                                              : 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_StartUpToWindow", BM_StartUpToWindow)
        ->UseManualTime()
        ->MinTime(2.0)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_StartUpVersionOnly", BM_StartUpVersionOnly)
        ->UseManualTime()
        ->MinTime(1.0)
        ->Unit(benchmark::kMillisecond);
    TOpenWorld world;
    benchmark::RegisterBenchmark("BM_OpenBookIntoWindow", BM_OpenBookIntoWindow, std::ref(world))
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
