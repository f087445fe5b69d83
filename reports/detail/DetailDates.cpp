#include "reports/detail/DetailDates.h"

#include "db/Schema.h"

#include <QDateTime>

namespace kestrune {

void DATECOND(QueryBuilder& q, const QDate& start, const QDate& end)
{
    namespace 票据 = schema::票据;
    q << QStringLiteral("((");
    q.dayOf(票据::开票日期) << QStringLiteral(" Between ");
    q.day(start) << QStringLiteral(" And ");
    q.day(end) << QStringLiteral(") Or (");
    q.dayOf(票据::收款日期) << QStringLiteral(" Between ");
    q.day(start) << QStringLiteral(" And ");
    q.day(end) << QStringLiteral(" And ");
    q.dayOf(票据::开票日期) << QStringLiteral(" < ");
    q.dayOf(票据::收款日期) << QStringLiteral("))");
}

std::optional<QDate> ReadDay(const QVariant& value)
{
    if (value.isNull())
        return QDate();
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    case QMetaType::QDate:
        return value.toDate();
    default: {
        const QDate day = QDate::fromString(value.toString().trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
        if (day.isValid())
            return day;
        return std::nullopt;
    }
    }
}

QString ReadDayText(const QVariant& value)
{
    if (value.isNull())
        return QString();
    const std::optional<QDate> day = ReadDay(value);
    if (day && day->isValid())
        return day->toString(QStringLiteral("yyyy-MM-dd"));
    return value.toString().trimmed();
}

} // namespace kestrune
