/*
 * Chooses between the command line and the desktop program by the first argument.
 */
#include "app/StartUp.h"
#include "cli/CommandLine.h"

#include <QGuiApplication>

int main(int argc, char **argv)
{
    if (argc > 1 && mirtas::isCommandLineWord(QString::fromLocal8Bit(argv[1]))) {
        // The command line never needs a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return *mirtas::runCommandLine(app.arguments().mid(1));
    }
    return mirtas::runProgram(argc, argv);
}
