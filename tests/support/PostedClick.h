#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace kestrune {

// Queues a left click (press and release) in the middle of `target`, as the window system
// queues the user's input: it reaches the widget only when events are next processed.
inline void PostClick(QWidget* target)
{
    const QPointF local = QRectF(target->rect()).center();
    const QPointF global = target->mapToGlobal(local);
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

} // namespace kestrune
