#pragma once

// A double-click on a day of a date picker's open calendar, as the window system delivers it.

#include "reports/common/windows/DatePicker.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace kestrune {

// Double-clicks the day `dayOfMonth` (8 to 22, so that no day of the month before or after
// bears the number) of the month the open calendar of `picker` shows. The first press and
// release go to the calendar; the calendar is gone then, and the second press (which Qt makes
// a double-click) and its release go to the top-level window under the pointer, as the window
// system sends them. Call with ASSERT_NO_FATAL_FAILURE.
inline void DoubleClickADayOfTheCalendar(DatePicker* picker, int dayOfMonth)
{
    auto* days = picker->calendarWidget()->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(days, nullptr);
    ASSERT_TRUE(days->isVisible());
    QModelIndex day;
    for (int row = 1; row < days->model()->rowCount() && !day.isValid(); ++row)
        for (int column = 1; column < days->model()->columnCount() && !day.isValid(); ++column)
            if (days->model()->index(row, column).data().toInt() == dayOfMonth)
                day = days->model()->index(row, column);
    ASSERT_TRUE(day.isValid());
    const QPoint global = days->viewport()->mapToGlobal(days->visualRect(day).center());
    QWindow* calendar = days->window()->windowHandle();
    ASSERT_NE(calendar, nullptr);

    // Close in time, as the user's two clicks: Qt makes the second press a double-click.
    int time = QTest::lastMouseTimestamp + 1000;
    const auto send = [&time, global](QWindow* to, QEvent::Type type, Qt::MouseButtons buttons) {
        qt_handleMouseEvent(to, to->mapFromGlobal(QPointF(global)), QPointF(global), buttons, Qt::LeftButton, type,
                            Qt::NoModifier, time += 40);
        QCoreApplication::processEvents();
    };
    send(calendar, QEvent::MouseButtonPress, Qt::LeftButton);
    send(calendar, QEvent::MouseButtonRelease, Qt::NoButton);
    ASSERT_FALSE(days->isVisible()) << "the first click picks the day and closes the calendar";
    QWidget* under = QApplication::topLevelAt(global);
    ASSERT_NE(under, nullptr) << "no window under the calendar";
    send(under->windowHandle(), QEvent::MouseButtonPress, Qt::LeftButton);
    send(under->windowHandle(), QEvent::MouseButtonRelease, Qt::NoButton);
    QTest::lastMouseTimestamp = time + QTest::mouseDoubleClickInterval;
}

} // namespace kestrune
