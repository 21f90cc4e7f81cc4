/*
 * Answers the version and help words first and returns 0 before any display is needed. A display
 * problem then ends the run with status 2. Only after that are the Qt application and the program
 * built, and the event loop's result becomes the exit status.
 */
#include "app/StartUp.h"

#include "app/Display.h"
#include "app/Program.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

namespace mirtas {
namespace {

void printUsage()
{
    std::printf("使い方: mirtas [教材ファイル]            デスクトップのプログラムを起動します\n"
                "        mirtas info 教材ファイル [--json] 教材の中身を表示します\n"
                "        mirtas convert 元 新 [--force]     教材を .kvm2 / .kvm3 で保存し直します\n"
                "        mirtas render 教材 --page N --out 画像.png [--zoom Z]  頁を画像にします\n"
                "        mirtas --version\n");
}

} // namespace

int runProgram(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("mirtas %s\n", MIRTAS_VERSION);
        return 0;
    }
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        printUsage();
        return 0;
    }
    if (const QString problem = displayProblem(); !problem.isEmpty()) {
        std::fprintf(stderr, "mirtas: %s\n", problem.toLocal8Bit().constData());
        return 2;
    }

    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("mirtas"));
    app.setApplicationVersion(QStringLiteral(MIRTAS_VERSION));

    // mid(1) drops the first word, the program's own path.
    TProgram program(TFolderInputs::fromEnvironment(), app.arguments().mid(1));
    program.start();
    return app.exec();
}

} // namespace mirtas
