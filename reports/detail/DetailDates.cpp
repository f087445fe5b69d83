#include "reports/detail/DetailDates.h"

#include "db/Schema.h"

#include <QDateTime>

namespace kestrune {

void DATECOND(QueryBuilder& q, const QDate& start, const QDate& end)
{
    DATECOND(q, start, end, QString());
}

void DATECOND(QueryBuilder& q, const QDate& start, const QDate& end, const QString& eachBranch)
{
    namespace 票据 = schema::票据;
    const bool repeated = !eachBranch.isEmpty();
    // Collected in the period after an earlier issue day: a bill issued inside the period
    // already counts by the first test, so "issued on an earlier day" comes down to "issued
    // before the first day" (a range on the column, which the department and collection
    // index covers).
    q << QStringLiteral("(");
    if (repeated)
        q << QStringLiteral("(") << eachBranch << QStringLiteral(" And ");
    q.dayRange(票据::开票日期, start, end);
    if (repeated)
        q << QStringLiteral(")");
    q << QStringLiteral(" Or (");
    if (repeated)
        q << eachBranch << QStringLiteral(" And ");
    q.dayRange(票据::收款日期, start, end);
    q << QStringLiteral(" And ") << 票据::开票日期 << QStringLiteral(" < ");
    q.dayStart(start);
    q << QStringLiteral("))");
}

namespace {

// The day of a text that starts "yyyy-MM-dd" in plain digits, read directly: QDate::fromString
// builds a format parser on every call, and the reports read two days per bill. Any other
// text gives an invalid date, for the general parse to decide.
QDate isoDayPrefix(QStringView text)
{
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-')
        return {};
    const auto digits = [&](qsizetype from, qsizetype count) {
        int number = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return -1;
            number = number * 10 + (c - u'0');
        }
        return number;
    };
    const int year = digits(0, 4);
    const int month = digits(5, 2);
    const int day = digits(8, 2);
    if (year < 0 || month < 0 || day < 0)
        return {};
    return QDate(year, month, day);
}

} // namespace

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
        const QString text = value.toString().trimmed();
        if (const QDate day = isoDayPrefix(text); day.isValid())
            return day;
        const QDate day = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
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
