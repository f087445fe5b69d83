#include "reports/common/Days.h"

#include <QDateTime>

namespace kestrune {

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
        return DayText(*day);
    return value.toString().trimmed();
}

QString DayText(const QDate& day)
{
    // Written directly: QDate::toString formats through a printf of its own, and the reports
    // write a day per bill.
    const int year = day.year();
    if (!day.isValid() || year < 1 || year > 9999)
        return day.toString(QStringLiteral("yyyy-MM-dd"));
    const auto digit = [](int value) { return char16_t(u'0' + value % 10); };
    const char16_t text[] = {digit(year / 1000), digit(year / 100), digit(year / 10), digit(year),
                             u'-', digit(day.month() / 10), digit(day.month()),
                             u'-', digit(day.day() / 10), digit(day.day())};
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

} // namespace kestrune
