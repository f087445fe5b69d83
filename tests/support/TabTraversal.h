#pragma once

// Walks a window's controls with Tab or Shift+Tab as a user does, from the control that has
// the focus until the focus comes round to it again.

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace kestrune {

// The name of the control that holds `focus`: the widget itself or, for a part of a
// composite control (a date picker's text), the nearest ancestor named by the window.
inline QString FocusedControlName(const QWidget* focus)
{
    for (const QWidget* w = focus; w; w = w->parentWidget()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            return name;
    }
    return QString();
}

// The controls Tab is meant to reach in `window`: those visible and enabled that take the
// focus by Tab, by name. Parts of composite controls are named by their control.
inline QStringList TabFocusableControls(const QWidget* window)
{
    QStringList names;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        const QWidget* target = w->focusProxy() ? w->focusProxy() : w;
        if ((target->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisibleTo(window) && w->isEnabled()) {
            const QString name = FocusedControlName(w);
            if (!names.contains(name))
                names << name;
        }
    }
    return names;
}

struct TabWalk {
    QStringList stops;   // the control the focus stood on after each press, the start first
    bool cameRound = false;
    QString fault;       // where the focus vanished or left `window`; empty when it never did
};

// Presses Tab (Shift+Tab when `forward` is false) at most `limit` times, from the control
// that has the focus until the focus is back on it.
inline TabWalk WalkTabOrder(const QWidget* window, bool forward, int limit = 100)
{
    TabWalk walk;
    QWidget* start = QApplication::focusWidget();
    if (!start || !window->isAncestorOf(start)) {
        walk.fault = QStringLiteral("no focus in the window at the start");
        return walk;
    }
    walk.stops << FocusedControlName(start);
    for (int i = 0; i < limit; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !window->isAncestorOf(focus)) {
            walk.fault = QStringLiteral("after %1: %2").arg(walk.stops.last(), focus ? focus->objectName() : QStringLiteral("none"));
            return walk;
        }
        if (focus == start) {
            walk.cameRound = true;
            return walk;
        }
        // Every press counts: a control that keeps Tab for itself shows as a repeated stop.
        walk.stops << FocusedControlName(focus);
    }
    return walk;
}

} // namespace kestrune
