#include "reports/common/Days.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace kestrune {

namespace {

TEST(ReadDay, DateTimesDatesAndIsoTextAsTheirDay)
{
    EXPECT_EQ(ReadDay(QVariant(QDateTime(QDate(2024, 2, 29), QTime(23, 59)))), QDate(2024, 2, 29));
    EXPECT_EQ(ReadDay(QVariant(QDate(2024, 3, 1))), QDate(2024, 3, 1));
    EXPECT_EQ(ReadDay(QVariant(QStringLiteral(" 2024-03-01 08:00:00.000"))), QDate(2024, 3, 1));
    EXPECT_EQ(ReadDay(QVariant()), QDate()); // NULL: a day that is not there
    EXPECT_EQ(ReadDay(QVariant(QStringLiteral("2024-02-30"))), std::nullopt);
    EXPECT_EQ(ReadDay(QVariant(QStringLiteral("预开"))), std::nullopt);

    EXPECT_EQ(ReadDayText(QVariant(QDateTime(QDate(2024, 2, 29), QTime(23, 59)))), QStringLiteral("2024-02-29"));
    EXPECT_EQ(ReadDayText(QVariant(QStringLiteral("2024-03-01 08:00:00"))), QStringLiteral("2024-03-01"));
    EXPECT_EQ(ReadDayText(QVariant()), QString());
    EXPECT_EQ(ReadDayText(QVariant(QStringLiteral(" 待定 "))), QStringLiteral("待定"));
}

// Every digit in its place, the leading zeros of a short year, month and day kept; no
// text for a date that is not there.
TEST(DayText, FourDigitYearTwoDigitMonthAndDay)
{
    EXPECT_EQ(DayText(QDate(2024, 2, 29)), QStringLiteral("2024-02-29"));
    EXPECT_EQ(DayText(QDate(1999, 12, 31)), QStringLiteral("1999-12-31"));
    EXPECT_EQ(DayText(QDate(1, 1, 1)), QStringLiteral("0001-01-01"));
    EXPECT_EQ(DayText(QDate(9999, 10, 10)), QStringLiteral("9999-10-10"));
    EXPECT_EQ(DayText(QDate()), QString());
}

} // namespace

} // namespace kestrune
