#include <QGuiApplication>

#include <gtest/gtest.h>

// A logic test program runs with a QGuiApplication (fonts measure text widths, Qt SQL
// needs an application object) and no widgets.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
