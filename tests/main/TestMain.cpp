#ifdef KESTRUNE_WIDGET_TESTS
#include <QApplication>
// A widget test program runs with a QApplication, so that its tests can create windows
// (offscreen).
using TestApplication = QApplication;
#else
#include <QGuiApplication>
// A logic test program runs with a QGuiApplication (fonts measure text widths, Qt SQL
// needs an application object) and links no widgets.
using TestApplication = QGuiApplication;
#endif

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
