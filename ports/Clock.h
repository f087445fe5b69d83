#pragma once

#include <QDate>
#include <QDateTime>

namespace kestrune {

// "Now" for the program; tests fix it.
class ClockPort {
public:
    virtual ~ClockPort() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

ClockPort& clockPort();
// Installs a clock (nullptr restores the system clock); returns the previous one.
ClockPort* setClockPort(ClockPort* port);

} // namespace kestrune
