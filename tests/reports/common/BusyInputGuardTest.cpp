/*
 * Checks that a BusyInputGuard held over one window keeps mouse and key input from acting on that
 * window's controls while the guard lives, and that a separate top-level window still takes its
 * clicks. Each test makes the guard in an inner block, so the checks after the block show whether
 * input left queued is dropped and whether the window answers again. The fixture gives every test
 * a fresh, active window with the focus in the text box, and counts clicks on both buttons.
 */
#include "reports/common/windows/BusyInputGuard.h"
#include "support/PostedClick.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace kestrune {

namespace {

// A window with a button and a text box, and a second window with a button of its own.
class BusyInputGuardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        button = new QPushButton(QStringLiteral("提取收费项目"), window.get());
        box = new QLineEdit(window.get());
        layout->addWidget(button);
        layout->addWidget(box);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        other = std::make_unique<QPushButton>(QStringLiteral("确定"));
        QObject::connect(other.get(), &QPushButton::clicked, [this] { ++otherClicks; });
        window->show();
        other->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        box->setFocus();
    }

    // The two top-level widgets are owned here; button and box belong to window as their parent.
    std::unique_ptr<QWidget> window;
    std::unique_ptr<QPushButton> other;
    QPushButton* button = nullptr;
    QLineEdit* box = nullptr;
    int clicks = 0;
    int otherClicks = 0;
};

TEST_F(BusyInputGuardTest, QueuedClicksAreDroppedWhenTheRunEndsAndTheWindowAnswersAgainAfterIt)
{
    {
        const BusyInputGuard busy(window.get());
        PostClick(button);
        // A run that lets pending events through to repaint does not let the click act.
        QCoreApplication::processEvents();
        EXPECT_EQ(clicks, 0);
        // This click is still queued when the guard is destroyed, so the processEvents below shows
        // it being dropped rather than delivered late.
        PostClick(button); // still queued when the run ends
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 0);

    // A fresh click after the run counts once, showing that the earlier drops came from the guard.
    PostClick(button);
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
}

TEST_F(BusyInputGuardTest, DirectMouseAndKeyInputIsDroppedWhileBusy)
{
    {
        const BusyInputGuard busy(window.get());
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClicks(box, QStringLiteral("12"));
        QTest::keyClick(button, Qt::Key_Space);
    }
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(box->text(), QString());
    QTest::keyClicks(box, QStringLiteral("3"));
    EXPECT_EQ(box->text(), QStringLiteral("3"));
}

TEST_F(BusyInputGuardTest, OtherWindowsKeepTheirInput)
{
    {
        const BusyInputGuard busy(window.get());
        PostClick(other.get());
        QCoreApplication::processEvents();
        // The other window was not given to the guard, so its click acts during the run.
        EXPECT_EQ(otherClicks, 1);
    }
    EXPECT_EQ(otherClicks, 1);
}

} // namespace

} // namespace kestrune
