#pragma once

#include <QObject>
#include <QPointer>

class QEvent;
class QWidget;

namespace kestrune {

// Keeps the user's input away from a report window while it runs a query or an export on
// the event thread. For its lifetime every mouse click, key, wheel turn, shortcut and
// context-menu request aimed at the window (its frame in the workspace included) is
// dropped, also when the run lets pending events through to repaint. When it ends, the
// input that was queued meanwhile is taken from the queue and dropped as well, so a click
// given during the run never acts once the run is over. Repaints, timers and the input of
// other windows (message boxes and dialogs the run opens included) pass as usual.
class BusyInputGuard final : public QObject {
public:
    explicit BusyInputGuard(QWidget* window);
    ~BusyInputGuard() override;
    BusyInputGuard(const BusyInputGuard&) = delete;
    BusyInputGuard& operator=(const BusyInputGuard&) = delete;

    // Whether `event` is input given by the user (as opposed to a repaint, a timer, ...).
    static bool IsUserInput(const QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Covers(const QObject* target) const;

    QPointer<QWidget> mScope; // the window, or its frame in the workspace
};

} // namespace kestrune
