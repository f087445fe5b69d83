#pragma once

// A double-click on a day of a date picker's open calendar, as the window system delivers it,
// and the clicks that reach the controls under the calendar.

#include "reports/common/windows/DatePicker.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <vector>

namespace kestrune {

// Where and when the second click of two on a day comes, from the first press.
struct SecondClick {
    const char* name;
    QPoint moved;     // from the first press, in pixels
    int after = 80;   // milliseconds from the first press, by the events' timestamps
    bool doubleClick; // Qt makes the two a double-click
};

// Both sides of Qt's rule for a double-click, with its default hints: at most 5 pixels on
// each axis from the first press, less than 400 ms after it.
inline const std::vector<SecondClick>& SecondClicks()
{
    static const std::vector<SecondClick> clicks = {
        {"OnTheSpot", {0, 0}, 80, true},
        {"ThreeRightThreeDown", {3, 3}, 80, true},
        {"FiveRightFiveUp", {5, -5}, 80, true},
        {"FiveLeftFiveDownJustInTime", {-5, 5}, 399, true},
        {"SixRight", {6, 0}, 80, false},
        {"SixUp", {0, -6}, 80, false},
        {"OnTheSpotTooLate", {0, 0}, 400, false},
    };
    return clicks;
}

// The hints SecondClicks() is worked out for. Call with ASSERT_NO_FATAL_FAILURE.
inline void ExpectDefaultDoubleClickHints()
{
    ASSERT_EQ(QGuiApplication::styleHints()->mouseDoubleClickDistance(), 5);
    ASSERT_EQ(QGuiApplication::styleHints()->mouseDoubleClickInterval(), 400);
}

// Clicks twice on the day `dayOfMonth` (8 to 22, so that no day of the month before or
// after bears the number) of the month the open calendar of `picker` shows, the second
// click as `second` says. The first press and release go to the calendar; the calendar is
// gone then, and the second press and release go to the top-level window under the
// pointer, as the window system sends them, each with its timestamp; Qt makes the second
// press a double-click by its own rule. Call with ASSERT_NO_FATAL_FAILURE.
inline void DoubleClickADayOfTheCalendar(DatePicker* picker, int dayOfMonth, const SecondClick& second = SecondClicks()[0])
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
    const QPoint first = days->viewport()->mapToGlobal(days->visualRect(day).center());
    const QPoint then = first + second.moved;
    QWindow* calendar = days->window()->windowHandle();
    ASSERT_NE(calendar, nullptr);

    const int start = QTest::lastMouseTimestamp + 1000;
    const auto send = [](QWindow* to, QPoint at, QEvent::Type type, Qt::MouseButtons buttons, int time) {
        qt_handleMouseEvent(to, to->mapFromGlobal(QPointF(at)), QPointF(at), buttons, Qt::LeftButton, type,
                            Qt::NoModifier, time);
        QCoreApplication::processEvents();
    };
    send(calendar, first, QEvent::MouseButtonPress, Qt::LeftButton, start);
    send(calendar, first, QEvent::MouseButtonRelease, Qt::NoButton, start + second.after / 2);
    ASSERT_FALSE(days->isVisible()) << "the first click picks the day and closes the calendar";
    QWidget* under = QApplication::topLevelAt(then);
    ASSERT_NE(under, nullptr) << "no window under the calendar";
    const int end = start + second.after;
    send(under->windowHandle(), then, QEvent::MouseButtonPress, Qt::LeftButton, end);
    send(under->windowHandle(), then, QEvent::MouseButtonRelease, Qt::NoButton, end + 40);
    QTest::lastMouseTimestamp = end + 40 + QTest::mouseDoubleClickInterval;
}

// Counts the mouse presses, double-clicks and releases that reach a widget or any widget
// inside it, from any window.
class ClicksReaching : public QObject {
public:
    explicit ClicksReaching(QWidget* widget) : mWidget(widget) { QCoreApplication::instance()->installEventFilter(this); }
    int events = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        auto* widget = qobject_cast<QWidget*>(watched);
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::MouseButtonRelease)
            && widget && (widget == mWidget || mWidget->isAncestorOf(widget)))
            ++events;
        return false;
    }

private:
    QWidget* mWidget;
};

} // namespace kestrune
