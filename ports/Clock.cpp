/*
 * Serves the program's clock: the system's current local time, unless a test has installed another
 * clock in the slot that setClockPort swaps.
 */
#include "ports/Clock.h"
#include "ports/PortSlot.h"

namespace kestrune {

namespace {

class SystemClock final : public ClockPort {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

SystemClock gSystemClock;
PortSlot<ClockPort> gSlot(gSystemClock);

} // namespace

ClockPort& clockPort()
{
    return gSlot.get();
}

ClockPort* setClockPort(ClockPort* port)
{
    return gSlot.install(port);
}

} // namespace kestrune
