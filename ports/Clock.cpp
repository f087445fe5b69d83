#include "ports/Clock.h"

namespace {

class SystemClock final : public ClockPort {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

SystemClock gSystemClock;
ClockPort* gClock = nullptr;

} // namespace

ClockPort& clockPort()
{
    return gClock ? *gClock : static_cast<ClockPort&>(gSystemClock);
}

ClockPort* setClockPort(ClockPort* port)
{
    ClockPort* previous = gClock;
    gClock = port;
    return previous;
}
