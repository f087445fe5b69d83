#pragma once

#include "db/Query.h"

#include <QDate>
#include <QString>

namespace kestrune::bench {

// The queries as first laid out compared days and months as text: the column's date
// turned into yyyymmdd (or yyyymm) text, against bound texts of the same form. No index
// serves such a test; the reports test a period with ranges on the column itself. The
// benchmarks keep the old form to measure the reports against it.

// The day of a date column as eight characters yyyymmdd.
inline QString dayText(SqlDialect dialect, const QString& column)
{
    return dialect.isSqlServer() ? QStringLiteral("Convert(Char(8),%1,112)").arg(column)
                                 : QStringLiteral("strftime('%Y%m%d',%1)").arg(column);
}

// The month of a date column as six characters yyyymm.
inline QString monthText(SqlDialect dialect, const QString& column)
{
    return dialect.isSqlServer() ? QStringLiteral("Convert(Char(6),%1,112)").arg(column)
                                 : QStringLiteral("strftime('%Y%m',%1)").arg(column);
}

// Appends the day text of `column`.
inline QueryBuilder& dayOf(QueryBuilder& q, const QString& column)
{
    return q.sql(dayText(q.dialect(), column));
}

// Appends one `?` bound to the date as eight characters yyyymmdd.
inline QueryBuilder& day(QueryBuilder& q, const QDate& date)
{
    return q.value(date.toString(QStringLiteral("yyyyMMdd")));
}

} // namespace kestrune::bench
