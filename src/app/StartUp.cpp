#include "app/StartUp.h"

#include <QApplication>
#include <QLabel>
#include <cstdio>
#include <cstring>

namespace mirtas {

int runProgram(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("mirtas %s\n", MIRTAS_VERSION);
        return 0;
    }
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("ミルタス"));
    label.show();
    return app.exec();
}

} // namespace mirtas
