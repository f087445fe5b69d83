/*
 * Installs an application-wide filter that swallows mouse presses, double clicks, wheel turns and
 * widget releases until a zero-delay timer fires and deletes it.
 */
#include "reports/common/windows/DropClickThatLeft.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace kestrune {

DropClickThatLeft::DropClickThatLeft()
{
    QCoreApplication::instance()->installEventFilter(this);
    QTimer::singleShot(0, this, [this] { delete this; });
}

bool DropClickThatLeft::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    case QEvent::MouseButtonRelease:
        return watched->isWidgetType();
    default:
        return false;
    }
}

} // namespace kestrune
