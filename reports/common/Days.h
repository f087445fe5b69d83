#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace kestrune {

// The days every report reads from the database and writes as "yyyy-MM-dd".

// A date column as a day, whether the driver gives a date-time, a date or ISO text. A NULL
// is an invalid date; a value that is not a date gives nothing.
std::optional<QDate> ReadDay(const QVariant& value);

// A date column as "yyyy-MM-dd"; "" for NULL; a text that is not a date as it stands
// (trimmed).
QString ReadDayText(const QVariant& value);

// A day as "yyyy-MM-dd"; "" for an invalid date.
QString DayText(const QDate& day);

} // namespace kestrune
