// What every report window of the menu shares at the widget level: its date pickers take a
// typed date whole and refuse one that does not exist, and made as small as it goes it still
// shows all its controls.
#include "app/QStringPrinter.h"
#include "app/ReportWindows.h"
#include "support/RecordingMessages.h"
#include "support/SqliteFixture.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCoreApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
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

// Each entry of the menu makes the window of its report; the two summaries fill the
// workspace whenever they are active.
TEST_F(ReportWindowsTest, EachEntryMakesTheWindowOfItsReport)
{
    EXPECT_EQ(ReportWindowsFault(reportWindows()).toStdString(), "");
    const QList<std::pair<QString, bool>> expected = {
        {QStringLiteral("frm停车费明细表New"), false},     {QStringLiteral("frm票据开票明细表New"), false},
        {QStringLiteral("frm票据预开明细表New"), false},   {QStringLiteral("frm票据核对表"), false},
        {QStringLiteral("frm部门开票分税率统计表"), true}, {QStringLiteral("frm预开票汇总表"), true},
    };
    QList<std::pair<QString, bool>> made;
    for (const ReportWindowEntry& entry : reportWindows()) {
        std::unique_ptr<QWidget> window(entry.create());
        made.append({window->objectName(), entry.maximisedWhenActive});
    }
    EXPECT_EQ(made, expected);
}

// Each date picker of each window, its whole text selected, takes "2025-01-01" whole.
TEST_F(ReportWindowsTest, EveryDatePickerTakesAWholeTypedDate)
{
    int pickers = 0;
    for (const ReportWindowEntry& entry : reportWindows()) {
        SCOPED_TRACE(entry.permissionKey.toStdString());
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

// Each date picker of each window, a date that does not exist typed over it and the picker
// left with Tab, is put back to its date and names what was typed.
TEST_F(ReportWindowsTest, EveryDatePickerRefusesATypedDateThatDoesNotExist)
{
    int pickers = 0;
    for (const ReportWindowEntry& entry : reportWindows()) {
        SCOPED_TRACE(entry.permissionKey.toStdString());
        std::unique_ptr<QWidget> window(entry.create());
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.get(); }));
        for (QDateEdit* picker : window->findChildren<QDateEdit*>()) {
            SCOPED_TRACE(picker->objectName().toStdString());
            ++pickers;
            messages.boxes.clear();
            picker->setDate(QDate(2026, 6, 15));
            picker->setFocus();
            ASSERT_TRUE(picker->hasFocus());
            picker->findChild<QLineEdit*>()->selectAll();
            QTest::keyClicks(picker, QStringLiteral("2025-02-29"));
            QTest::keyClick(picker, Qt::Key_Tab);
            EXPECT_FALSE(picker->hasFocus());
            EXPECT_EQ(picker->date(), QDate(2026, 6, 15)) << picker->date().toString(Qt::ISODate).toStdString();
            EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("输入的日期“2025-02-29”不存在，请重新输入!")});
        }
    }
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
        SCOPED_TRACE(entry.permissionKey.toStdString());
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

} // namespace

} // namespace kestrune
