#include "db/Query.h"
#include "db/Schema.h"
#include "reports/detail/DetailDates.h"
#include "support/SqliteFixture.h"
#include "support/TsqlCheck.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace kestrune {

namespace {

// The bills of a March 2024 report: which ones DATECOND keeps.
struct DateCase {
    const char16_t* bill;
    const char* issued;
    const char* collected; // nullptr: never collected
    bool counts;
};

const DateCase kDateCases[] = {
    {u"A", "2024-02-29 23:59:00", "2024-03-01 08:00:00", true},  // issued the day before, collected on the start day
    {u"B", "2024-03-31 23:00:00", nullptr, true},                // issued on the end day, never collected
    {u"C", "2024-03-01 00:00:00", nullptr, true},                // issued at the very start
    {u"D", "2024-03-10 09:00:00", "2024-03-10 10:00:00", true},  // issued and collected the same day inside
    {u"E", "2024-02-15 10:00:00", "2024-03-31 23:59:59", true},  // collected on the end day after an earlier issue
    {u"F", "2024-04-01 00:00:00", "2024-04-02 00:00:00", false}, // issued the day after the end
    {u"G", "2024-04-01 00:00:00", "2024-03-20 00:00:00", false}, // issued after the end, "collected" inside before it
    {u"H", "2024-02-28 10:00:00", "2024-04-01 00:00:00", false}, // collected the day after the end
    {u"I", "2024-02-10 10:00:00", "2024-02-29 10:00:00", false}, // issued and collected before the start
    {u"J", "2024-02-29 10:00:00", nullptr, false},               // issued before, never collected
};

TEST(DATECOND, KeepsBillsIssuedInThePeriodOrCollectedInItAfterAnEarlierIssue)
{
    SqliteFixture db;
    for (const DateCase& c : kDateCases) {
        db.insert(QStringLiteral("票据"), {QStringLiteral("票据编号"), QStringLiteral("开票日期"), QStringLiteral("收款日期")},
                  {QString::fromUtf16(c.bill), QString::fromLatin1(c.issued),
                   c.collected ? QVariant(QString::fromLatin1(c.collected)) : QVariant()});
    }
    QueryBuilder q(SqlDialect::sqlite());
    q << QStringLiteral("Select ") << schema::票据::票据编号 << QStringLiteral(" From ") << schema::票据::表
      << QStringLiteral(" Where ");
    DATECOND(q, QDate(2024, 3, 1), QDate(2024, 3, 31));
    q << QStringLiteral(" Order By ") << schema::票据::票据编号;
    ResultSet rows(db.connection(), q.build(), kListQueryTimeout);
    QStringList found;
    while (rows.next())
        found << rows.value(0).toString();
    ASSERT_TRUE(rows.ok()) << rows.error().description.toStdString();

    QStringList expected;
    for (const DateCase& c : kDateCases) {
        if (c.counts)
            expected << QString::fromUtf16(c.bill);
    }
    EXPECT_EQ(found, expected);
}

TEST(DATECOND, BindsTheStartsOfTheFirstDayAndOfTheDayAfterTheLast)
{
    // Issue range, collection range, then "issued before the first day".
    const struct {
        SqlDialect dialect;
        QVariant first;
        QVariant after;
    } dialects[] = {
        {SqlDialect::sqlServer(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QDateTime(QDate(2024, 4, 1), QTime(0, 0))},
        {SqlDialect::sqlite(), QStringLiteral("2024-03-01"), QStringLiteral("2024-04-01")},
    };
    for (const auto& d : dialects) {
        QueryBuilder q(d.dialect);
        DATECOND(q, QDate(2024, 3, 1), QDate(2024, 3, 31));
        const Query query = q.build();
        EXPECT_EQ(countParameterMarkers(query.text), query.values.size());
        EXPECT_EQ(query.values, (QVariantList{d.first, d.after, d.first, d.after, d.first}));
        EXPECT_FALSE(query.text.contains(QStringLiteral("strftime")));
        EXPECT_FALSE(query.text.contains(QStringLiteral("Convert(")));
    }
    QueryBuilder q(SqlDialect::sqlServer());
    q << QStringLiteral("Select 1 From 票据 Where ");
    DATECOND(q, QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_EQ(tsqlParseError(q.text()), QString());
}

} // namespace

} // namespace kestrune
