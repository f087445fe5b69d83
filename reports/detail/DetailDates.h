#pragma once

#include "db/Query.h"

#include <QDate>
#include <QString>

namespace kestrune {

// The period condition the detail reports share.

// Appends the date condition of the VAT invoicing detail: the bill was issued between the
// two days, or collected between them after an earlier issue day (both ends inclusive, the
// time of day ignored). Each test is a range on the stored date-time with bound day starts
// (QueryBuilder::dayRange), so that the indexes on department and date serve it; the
// condition is enclosed in parentheses.
void DATECOND(QueryBuilder& query, const QDate& start, const QDate& end);

} // namespace kestrune
