// The main window's frame under a window manager: the program runs on an X display of its
// own with openbox (tests/screens/with-window-manager), one run per screen size, so that the
// window gets a real frame and title bar, known only after the window manager took it.
#include "app/MDIForm1.h"
#include "support/RecordingMessages.h"
#include "support/SqliteFixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kestrune {

namespace {

std::string describe(const QRect& r)
{
    return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()).toStdString();
}

class WindowFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "runs on an X display with a window manager (tests/screens/with-window-manager)";
        screen = QGuiApplication::primaryScreen()->availableGeometry();
        db.openGlobal();
        form = std::make_unique<MDIForm1>(dir.filePath(QStringLiteral("MDI.BMP")), nullptr);
        form->setEndProgram([] {});
    }

    // Waits until the window manager has framed the window and the frame lies inside the
    // screen's available area; true if it does. The window manager is a process of its own:
    // on a busy machine it may take a while.
    bool frameSettlesInside()
    {
        return QTest::qWaitFor(
            [this] { return !form->windowHandle()->frameMargins().isNull() && screen.contains(form->frameGeometry()); },
            kWait);
    }

    static constexpr int kWait = 20000;

    QTemporaryDir dir;
    SqliteFixture db;
    RecordingMessages messages;
    std::unique_ptr<MDIForm1> form;
    QRect screen;
};

// The design size does not fit these screens: the whole frame, title bar included, lies on
// the screen when the window opens, after it is maximised and after it is restored.
TEST_F(WindowFrame, TheWholeFrameLiesOnTheScreen)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_TRUE(frameSettlesInside()) << "opened: frame " << describe(form->frameGeometry()) << ", screen "
                                      << describe(screen);
    EXPECT_GT(form->windowHandle()->frameMargins().top(), 0) << "a title bar";
    const QRect opened = form->frameGeometry();
    // As large as the screen holds in the dimension that does not fit.
    EXPECT_EQ(opened.height(), screen.height());

    form->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->isMaximized(); }, kWait));
    EXPECT_TRUE(frameSettlesInside()) << "maximised: frame " << describe(form->frameGeometry());

    form->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !form->isMaximized(); }, kWait));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->frameGeometry() == opened; }, kWait))
        << "restored: frame " << describe(form->frameGeometry()) << ", opened " << describe(opened);
    EXPECT_TRUE(screen.contains(form->frameGeometry()));
}

} // namespace

} // namespace kestrune
