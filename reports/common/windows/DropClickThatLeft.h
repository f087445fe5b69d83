#pragma once

#include <QObject>

namespace kestrune {

// Drops the click (or wheel turn) being delivered now: an editor that refuses its text when
// a click or a wheel turn takes the focus away from it (a date that does not exist, a
// percentage out of range) creates one in its focus-out handler, so that the click does not
// act as well (a run command would run on a value the user did not type). It drops the
// mouse presses, double clicks and wheel turns that arrive before the event loop takes over
// again, and the releases that reach widgets then (an item view would take a release
// without its press for a click on the cell it last pressed); then it is gone. It deletes itself: create it with new and keep no pointer.
class DropClickThatLeft final : public QObject {
public:
    DropClickThatLeft();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace kestrune
