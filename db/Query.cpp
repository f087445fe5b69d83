/*
 * Builds a statement's text and its bound values together: each call appends to the text in call
 * order, and each value call writes one marker while binding its value, so markers and values stay
 * paired in the same order. The day, month and list helpers are built from these calls, with the
 * date form chosen by the dialect.
 */
#include "db/Query.h"

#include <QDateTime>
#include <QTime>

namespace kestrune {

QueryBuilder& QueryBuilder::sql(const QString& piece)
{
    mQuery.text += piece;
    return *this;
}

QueryBuilder& QueryBuilder::value(const QVariant& v)
{
    mQuery.text += u'?';
    mQuery.values.append(v);
    return *this;
}

QueryBuilder& QueryBuilder::dayStart(const QDate& date)
{
    if (mDialect.isSqlServer())
        return value(QDateTime(date, QTime(0, 0)));
    return value(date.toString(QStringLiteral("yyyy-MM-dd")));
}

QueryBuilder& QueryBuilder::dayRange(const QString& column, const QDate& first, const QDate& last)
{
    sql(QStringLiteral("(") + column + QStringLiteral(" >= "));
    dayStart(first);
    sql(QStringLiteral(" And ") + column + QStringLiteral(" < "));
    dayStart(last.addDays(1));
    return sql(QStringLiteral(")"));
}

QueryBuilder& QueryBuilder::monthRange(const QString& column, int firstYear, int firstMonth, int lastYear, int lastMonth)
{
    const QDate first(firstYear, firstMonth, 1);
    // Month 2, for example, gives the first of month 3 less one day, which is the last day of
    // February in any year.
    const QDate last = QDate(lastYear, lastMonth, 1).addMonths(1).addDays(-1);
    return dayRange(column, first, last);
}

QueryBuilder& QueryBuilder::inList(const QString& expression, const QStringList& values)
{
    // An empty list binds no value and the condition matches no row.
    if (values.isEmpty())
        return sql(QStringLiteral("1=0"));
    sql(expression + QStringLiteral(" In ("));
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            sql(QStringLiteral(","));
        value(values[i]);
    }
    return sql(QStringLiteral(")"));
}

} // namespace kestrune
