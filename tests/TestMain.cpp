#ifdef MIRTAS_TEST_WIDGETS
#include <QApplication>
using TTestApp = QApplication;
#else
#include <QGuiApplication>
using TTestApp = QGuiApplication;
#endif
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Offscreen unless the test asks for a real display (the window tests
    // run under Xvfb with "xcb").
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TTestApp app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
