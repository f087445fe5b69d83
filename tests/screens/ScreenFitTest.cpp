// The main window and the report windows on screens smaller than the main window's design
// size. The program runs once per screen size, the offscreen platform reading its screen
// from a file "screen-1366x768.json" named in QT_QPA_PLATFORM; every check holds for any
// screen.
#include "app/MDIForm1.h"
#include "app/ReportWindows.h"
#include "app/WindowOpener.h"
#include "support/RecordingMessages.h"
#include "support/SqliteFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace kestrune {

namespace {

void processDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class ScreenFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QRegularExpressionMatch named =
            QRegularExpression(QStringLiteral("configfile=.*screen-(\\d+x\\d+)\\.json")).match(qEnvironmentVariable("QT_QPA_PLATFORM"));
        if (!named.hasMatch())
            GTEST_SKIP() << "runs with a screen of its own (QT_QPA_PLATFORM=offscreen:configfile=.../screen-WxH.json)";
        screen = QGuiApplication::primaryScreen()->availableGeometry();
        ASSERT_EQ(QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()), named.captured(1));
        db.openGlobal();
        form = std::make_unique<MDIForm1>(dir.filePath(QStringLiteral("MDI.BMP")), nullptr);
        form->setEndProgram([] {});
        form->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        form.reset();
        processDeletions();
    }

    QRect space() const { return {QPoint(0, 0), form->workspace()->viewport()->size()}; }

    // Each open report window lies inside the workspace, its 导出Excel, 退出 and status bar
    // included.
    void expectWhollyInside(const char* when) const
    {
        const QRect inside = space();
        for (QMdiSubWindow* sub : form->workspace()->subWindowList()) {
            SCOPED_TRACE(sub->windowTitle().toStdString() + " " + when);
            EXPECT_TRUE(inside.contains(sub->geometry()));
            QWidget* window = sub->widget();
            for (QWidget* part : {static_cast<QWidget*>(window->findChild<QPushButton*>(QStringLiteral("Command1"))),
                                  static_cast<QWidget*>(window->findChild<QPushButton*>(QStringLiteral("Command2"))),
                                  static_cast<QWidget*>(window->findChild<QStatusBar*>(QStringLiteral("StatusBar1")))}) {
                if (!part)
                    continue;
                const QRect shown(part->mapTo(form->workspace()->viewport(), QPoint(0, 0)), part->size());
                EXPECT_TRUE(inside.contains(shown)) << part->objectName().toStdString();
            }
        }
    }

    QTemporaryDir dir;
    SqliteFixture db;
    RecordingMessages messages;
    std::unique_ptr<MDIForm1> form;
    QRect screen;
};

// The design size does not fit such a screen: the window, frame included, fills what fits of
// the screen's available area, and keeps the design size where that fits.
TEST_F(ScreenFit, TheMainWindowOpensWhollyOnTheScreen)
{
    EXPECT_TRUE(screen.contains(form->frameGeometry())) << form->frameGeometry().width() << "x"
                                                        << form->frameGeometry().height();
    const QMargins frame = form->windowHandle()->frameMargins();
    const QSize room = screen.size().shrunkBy(frame);
    const QSize design(1280, 800);
    EXPECT_EQ(form->size(), design.boundedTo(room));
    EXPECT_LT(form->height(), design.height());
}

// Every report window opens inside the workspace, with its buttons and status bar in sight,
// and a window fitted to it stays so as the main window is made smaller, maximised and
// restored.
TEST_F(ScreenFit, ReportWindowsFitTheWorkspaceAndKeepFittingIt)
{
    for (const ReportWindowEntry& entry : reportWindows()) {
        form->menuEntry(entry.permissionKey)->trigger();
        // The two that maximise themselves are shown normal, as a user can.
        if (QMdiSubWindow* sub = form->workspace()->activeSubWindow(); sub && entry.maximisedWhenActive)
            sub->showNormal();
    }
    ASSERT_EQ(form->workspace()->subWindowList().size(), reportWindows().size());
    expectWhollyInside("when opened");

    QMdiSubWindow* vat = form->windows().subWindow(QStringLiteral("增值税开票明细表"));
    ASSERT_NE(vat, nullptr);
    const QSize designFrame = QSize(1208, 730) + (vat->size() - vat->widget()->size()); // 18120 x 10950 twips
    ASSERT_LT(vat->height(), designFrame.height()) << "fitted to the workspace";

    form->resize(form->size() - QSize(120, 60));
    QCoreApplication::processEvents();
    expectWhollyInside("in a smaller main window");

    form->showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form->isMaximized());
    expectWhollyInside("maximised");
    // As large as its own size where the workspace now has room.
    EXPECT_EQ(vat->size(), designFrame.boundedTo(space().size()));

    form->showNormal();
    QCoreApplication::processEvents();
    expectWhollyInside("restored");
}

} // namespace

} // namespace kestrune
