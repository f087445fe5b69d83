#include <QApplication>

#include <gtest/gtest.h>

// Every test program runs with a QApplication, so that widget tests can create windows
// (offscreen) and logic tests can use Qt SQL.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
