// What every report window of the menu shares at the widget level: its date pickers take a
// typed date whole, made as small as it goes it still shows all its controls, and its
// report title never covers another control.
#include "app/ReportWindows.h"
#include "reports/common/windows/ReportWindow.h"
#include "support/RecordingMessages.h"
#include "support/SqliteFixture.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace kestrune {

namespace {

class ReportWindowsTest : public ::testing::Test {
protected:
    void SetUp() override { db.openGlobal(); }

    SqliteFixture db;
    RecordingMessages messages;
};

// Each date picker of each window, its whole text selected, takes "2025-01-01" whole.
TEST_F(ReportWindowsTest, EveryDatePickerTakesAWholeTypedDate)
{
    int pickers = 0;
    for (const ReportWindowEntry& entry : reportWindows()) {
        SCOPED_TRACE(entry.menuEntry.toStdString());
        std::unique_ptr<QWidget> window(entry.create());
        window->show();
        for (QDateEdit* picker : window->findChildren<QDateEdit*>()) {
            SCOPED_TRACE(picker->objectName().toStdString());
            ++pickers;
            picker->setDate(QDate(2026, 6, 15));
            picker->setFocus();
            picker->findChild<QLineEdit*>()->selectAll();
            QTest::keyClicks(picker, QStringLiteral("2025-01-01"));
            EXPECT_EQ(picker->date(), QDate(2025, 1, 1)) << picker->date().toString(Qt::ISODate).toStdString();
        }
    }
    // Two in each of the three detail windows, the totals and the pre-issued summary.
    EXPECT_EQ(pickers, 10);
}

// A control of the window's own: not a caption, nor a part of a composite widget (a grid's
// scroll bar, a picker's text, a status-bar panel).
bool isOwnControl(const QWidget* widget, const QWidget* window)
{
    if (qobject_cast<const QLabel*>(widget))
        return false;
    for (const QWidget* parent = widget->parentWidget(); parent && parent != window; parent = parent->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent)
            || qobject_cast<const QComboBox*>(parent) || qobject_cast<const QStatusBar*>(parent))
            return false;
    }
    return true;
}

// Made as small as it goes, each window still shows every control whole, inside each of
// its containers, its buttons apart, a few lines of its list and a few rows of its grid.
TEST_F(ReportWindowsTest, EveryWindowAtItsLeastSizeShowsAllItsControls)
{
    for (const ReportWindowEntry& entry : reportWindows()) {
        SCOPED_TRACE(entry.menuEntry.toStdString());
        std::unique_ptr<QWidget> window(entry.create());
        window->show();
        window->resize(1, 1);
        QCoreApplication::processEvents();
        ASSERT_EQ(window->size(), window->minimumSize());
        // Nothing smaller than what a 1,024 x 600 screen's workspace holds.
        EXPECT_LE(window->width(), 800);
        EXPECT_LE(window->height(), 460);

        QList<const QPushButton*> buttons;
        for (QWidget* control : window->findChildren<QWidget*>()) {
            if (!control->isVisible() || !isOwnControl(control, window.get()))
                continue;
            SCOPED_TRACE(control->objectName().toStdString());
            for (QWidget* parent = control->parentWidget(); parent; parent = parent->parentWidget()) {
                const QRect inParent(control->mapTo(parent, QPoint(0, 0)), control->size());
                EXPECT_TRUE(parent->rect().contains(inParent)) << "cut by " << parent->objectName().toStdString();
                if (parent == window.get())
                    break;
            }
            if (const auto* button = qobject_cast<const QPushButton*>(control))
                buttons << button;
            if (const auto* list = qobject_cast<const QAbstractItemView*>(control);
                list && !qobject_cast<const QTableWidget*>(control)) {
                EXPECT_GE(list->viewport()->height(), 3 * list->fontMetrics().height());
            }
        }
        for (int i = 0; i < buttons.size(); ++i) {
            for (int j = i + 1; j < buttons.size(); ++j) {
                const QRect a(buttons[i]->mapTo(window.get(), QPoint(0, 0)), buttons[i]->size());
                const QRect b(buttons[j]->mapTo(window.get(), QPoint(0, 0)), buttons[j]->size());
                EXPECT_FALSE(a.intersects(b)) << buttons[i]->text().toStdString() << " / " << buttons[j]->text().toStdString();
            }
        }
        auto* grid = window->findChild<QTableWidget*>(QStringLiteral("MSFlexGrid1"));
        ASSERT_NE(grid, nullptr);
        const int row = grid->verticalHeader()->defaultSectionSize();
        EXPECT_GE(grid->viewport()->height(), 7 * row) << "two header rows and five rows";
        auto* statusBar = window->findChild<QStatusBar*>(QStringLiteral("StatusBar1"));
        ASSERT_NE(statusBar, nullptr);
        EXPECT_EQ(statusBar->geometry().bottom(), window->height() - 1);
    }
}

// The report title of each window, with the title of an office whose name runs to 96
// characters where the window names the office: at the design size, as large as a window
// maximised in the main window's workspace, at the least size and back at the design size,
// it covers no other shown control beside it and stays inside its strip; where it is cut,
// its tooltip holds it whole.
TEST_F(ReportWindowsTest, NoTitleCoversAnotherControl)
{
    const QString longName = QStringLiteral("锦绣商业广场第二物业管理处") + QString(83, QChar(u'园'));
    ASSERT_EQ(longName.size(), 96);
    db.insert(QStringLiteral("职能部门new"), {QStringLiteral("职能部门编号")}, {QStringLiteral("10")});
    db.insert(QStringLiteral("设置管理处"), {QStringLiteral("GYD_DH"), QStringLiteral("GYD_Name"), QStringLiteral("对应部门代号")},
              {QStringLiteral("G1"), longName, QStringLiteral("10")});
    // The workspace of the main window at its design size of 1,280 x 800.
    const QSize maximised(1280, 700);

    for (const ReportWindowEntry& entry : reportWindows()) {
        SCOPED_TRACE(entry.menuEntry.toStdString());
        std::unique_ptr<ReportWindow> window(qobject_cast<ReportWindow*>(entry.create()));
        ASSERT_NE(window, nullptr);
        const QSize design = window->size();
        window->show();
        QCoreApplication::processEvents();
        auto* title = window->findChild<QLabel*>(window->params().names.title);
        ASSERT_NE(title, nullptr);

        const auto expectClear = [&](const char* when) {
            SCOPED_TRACE(when);
            const QWidget* strip = title->parentWidget();
            EXPECT_GT(title->width(), 0);
            EXPECT_GE(title->x(), 0);
            EXPECT_LE(title->geometry().right(), strip->width() - 1);
            for (const QWidget* other : strip->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (other != title && other->isVisible()) {
                    EXPECT_FALSE(title->geometry().intersects(other->geometry())) << other->objectName().toStdString();
                }
            }
            if (title->width() < title->sizeHint().width()) {
                EXPECT_EQ(title->toolTip(), title->text());
            } else {
                EXPECT_TRUE(title->toolTip().isEmpty());
            }
        };
        const auto resizeTo = [&](const QSize& size) {
            window->resize(size);
            QCoreApplication::processEvents();
            ASSERT_EQ(window->size(), size.expandedTo(window->minimumSize()));
        };
        expectClear("design title");
        if (auto* list = window->findChild<QListWidget*>(QStringLiteral("List1"))) {
            list->setCurrentRow(0);
            ASSERT_TRUE(title->text().contains(longName));
        }
        expectClear("at the design size");
        resizeTo(maximised);
        expectClear("maximised");
        resizeTo(QSize(1, 1));
        expectClear("at the least size");
        resizeTo(design);
        expectClear("at the design size again");
    }
}

} // namespace

} // namespace kestrune
