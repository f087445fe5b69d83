#pragma once

#include "db/SqlDialect.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace kestrune {

// One statement: its text with `?` markers and the values bound to them, in order.
struct Query {
    QString text;
    QVariantList values;
};

// Composes a statement from fixed pieces. Every value goes in as a bound parameter; a list
// of values becomes one marker per element, and an empty list a condition that is false.
class QueryBuilder {
public:
    explicit QueryBuilder(SqlDialect dialect) : mDialect(dialect) {}

    const SqlDialect& dialect() const { return mDialect; }

    // Appends fixed SQL text (never text that came from outside the program).
    QueryBuilder& sql(const QString& piece);
    QueryBuilder& operator<<(const QString& piece) { return sql(piece); }

    // Appends one `?` and binds the value.
    QueryBuilder& value(const QVariant& v);
    // Appends one `?` bound to the start of a day, in the form the stored date-times
    // compare with: on SQL Server a date-time value; on SQLite, which keeps date-times as
    // ISO text, the text "yyyy-mm-dd" (a longer bound such as "yyyy-mm-dd 00:00:00.000"
    // would sort after a bill stored at "yyyy-mm-dd 00:00:00").
    QueryBuilder& dayStart(const QDate& date);
    // "(<column> >= ? And <column> < ?)": the column's date-time falls on one of the days
    // `first` to `last`, both included (the second bound is the start of the day after
    // `last`). An index on the column serves it.
    QueryBuilder& dayRange(const QString& column, const QDate& first, const QDate& last);
    // The same for whole months: from the first day of (firstYear, firstMonth) to the last
    // day of (lastYear, lastMonth).
    QueryBuilder& monthRange(const QString& column, int firstYear, int firstMonth, int lastYear, int lastMonth);
    // "<expression> In (?,?,…)" with one marker per element, or "1=0" for an empty list.
    QueryBuilder& inList(const QString& expression, const QStringList& values);

    const QString& text() const { return mQuery.text; }
    int valueCount() const { return int(mQuery.values.size()); }
    Query build() const { return mQuery; }

private:
    SqlDialect mDialect;
    Query mQuery;
};

} // namespace kestrune
