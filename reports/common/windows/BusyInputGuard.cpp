#include "reports/common/windows/BusyInputGuard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QWidget>

namespace kestrune {

BusyInputGuard::BusyInputGuard(QWidget* window)
{
    QWidget* scope = window;
    if (window) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            scope = frame;
    }
    mScope = scope;
    QCoreApplication::instance()->installEventFilter(this);
}

BusyInputGuard::~BusyInputGuard()
{
    // Input that reached the queue while the window was busy is delivered here, to the
    // filter, which drops it; only then is the window open to input again.
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(this);
}

bool BusyInputGuard::IsUserInput(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

bool BusyInputGuard::Covers(const QObject* target) const
{
    if (!mScope || !target || !target->isWidgetType())
        return false;
    const auto* widget = static_cast<const QWidget*>(target);
    // isAncestorOf stops at window boundaries: a message box or the save dialog the run
    // opens stays usable.
    return widget == mScope || mScope->isAncestorOf(widget);
}

bool BusyInputGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (!IsUserInput(event) || !Covers(watched))
        return false;
    // An accepted override keeps a shortcut from firing; the key press itself then comes
    // here and is dropped too.
    if (event->type() == QEvent::ShortcutOverride)
        event->accept();
    return true;
}

} // namespace kestrune
