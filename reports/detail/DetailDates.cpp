#include "reports/detail/DetailDates.h"

#include "db/Schema.h"

#include <QDateTime>

namespace kestrune {

void DATECOND(QueryBuilder& q, const QDate& start, const QDate& end)
{
    namespace 票据 = schema::票据;
    // Collected in the period after an earlier issue day: a bill issued inside the period
    // already counts by the first test, so "issued on an earlier day" comes down to "issued
    // before the first day" (a range on the column, which the department and collection
    // index covers).
    q << QStringLiteral("(");
    q.dayRange(票据::开票日期, start, end);
    q << QStringLiteral(" Or (");
    q.dayRange(票据::收款日期, start, end);
    q << QStringLiteral(" And ") << 票据::开票日期 << QStringLiteral(" < ");
    q.dayStart(start);
    q << QStringLiteral("))");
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
