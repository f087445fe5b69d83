#include "reports/detail/VatDetail.h"

#include "support/SqliteFixture.h"
#include "support/TsqlCheck.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace kestrune {

// The composed queries of the VAT invoicing detail: every value bound, the marker count in
// both dialects, SQL Server syntax, and the size limit for large departments.

namespace {

// n items (every `parkingEvery`-th a parking item; 0 = none, 1 = all) and k bill types,
// with names and codes that would break the text if they entered it.
VatDetailInput largeInput(int n, int parkingEvery, int k)
{
    VatDetailInput in;
    in.DeptCode = QStringLiteral("D'1");
    in.StartDate = QDate(2024, 1, 1);
    in.EndDate = QDate(2024, 3, 31);
    for (int t = 0; t < k; ++t)
        in.InvoiceTypes << QStringLiteral("T'%1").arg(t);
    for (int i = 0; i < n; ++i) {
        ChargeItem item;
        item.Code = QStringLiteral("C'%1?").arg(i);
        item.Name = QStringLiteral("停车费名 ?'[%1]").arg(i);
        const bool parking = parkingEvery > 0 && i % parkingEvery == 0;
        item.Category = parking ? QStringLiteral("停车费") : QStringLiteral("物业");
        if (parking)
            in.PropertyShares.insert(item.Code, Rate::fromUnits(300000));
        in.Items << item;
    }
    return in;
}

struct Shape {
    const char* what;
    int items;
    int parkingEvery;
    int types;
};

const Shape kShapes[] = {
    {"one ordinary item, one type", 1, 0, 1},
    {"one parking item, no type", 1, 1, 0},
    {"200 items, every third parking, 50 types", 200, 3, 50},
    {"200 parking items, 50 types", 200, 1, 50},
    {"200 ordinary items, 50 types", 200, 0, 50},
};

TEST(VatDetailQuery, MarkersMatchBoundValuesAndStayUnderTheLimit)
{
    for (const Shape& s : kShapes) {
        const VatDetailInput in = largeInput(s.items, s.parkingEvery, s.types);
        for (const SqlDialect dialect : {SqlDialect::sqlServer(), SqlDialect::sqlite()}) {
            {
                const Query q = ComposeDetailQuery(dialect, in);
                EXPECT_EQ(countParameterMarkers(q.text), q.values.size()) << s.what;
                EXPECT_LT(q.values.size(), 2000) << s.what;
                // Neither names nor codes reach the text.
                EXPECT_FALSE(q.text.contains(QStringLiteral("费名"))) << s.what;
                EXPECT_FALSE(q.text.contains(QStringLiteral("C'"))) << s.what;
                EXPECT_FALSE(q.text.contains(QStringLiteral("T'"))) << s.what;
            }
        }
    }
}

TEST(VatDetailQuery, SqlServerTextParses)
{
    for (const Shape& s : kShapes) {
        const VatDetailInput in = largeInput(s.items, s.parkingEvery, s.types);
        EXPECT_EQ(tsqlParseError(ComposeDetailQuery(SqlDialect::sqlServer(), in).text).toStdString(), "") << s.what;
    }
    EXPECT_EQ(tsqlParseError(ComposePaymentMethodQuery().text).toStdString(), "");
}

TEST(VatDetailQuery, LargeQueriesRunOnSqlite)
{
    SqliteFixture db;
    for (const Shape& s : kShapes) {
        const VatDetailInput in = largeInput(s.items, s.parkingEvery, s.types);
        for (auto run : {&QueryVatDetailRows, &QueryVatDetailRowsByBatch}) {
            const Result<VatDetailResult> result = run(db.connection(), in);
            EXPECT_TRUE(result.ok()) << s.what << ": " << (result.ok() ? "" : result.error().description.toStdString());
            EXPECT_TRUE(result->Rows.isEmpty()) << s.what;
        }
    }
}

TEST(VatDetailQuery, ParametersFollowTheirPlacesInTheText)
{
    VatDetailInput in;
    in.DeptCode = QStringLiteral("D1");
    in.StartDate = QDate(2024, 3, 10);
    in.EndDate = QDate(2024, 3, 31);
    in.InvoiceTypes = {QStringLiteral("T1")};
    ChargeItem parking;
    parking.Code = QStringLiteral("02");
    parking.Category = QStringLiteral("停车");
    in.Items = {parking};
    in.PropertyShares.insert(QStringLiteral("02"), Rate::fromUnits(400000));

    // The period: starts of the first day and of the day after the last (issue range,
    // collection range, "issued before the first day"), then the item, the department and
    // the bill type. The property fraction is applied to the sums, not bound.
    const auto values = [](const QVariant& s, const QVariant& e) {
        return QVariantList{s, e, s, e, s, QStringLiteral("02"), QStringLiteral("D1"), QStringLiteral("T1")};
    };
    EXPECT_EQ(ComposeDetailQuery(SqlDialect::sqlServer(), in).values,
              values(QDateTime(QDate(2024, 3, 10), QTime(0, 0)), QDateTime(QDate(2024, 4, 1), QTime(0, 0))));
    EXPECT_EQ(ComposeDetailQuery(SqlDialect::sqlite(), in).values,
              values(QStringLiteral("2024-03-10"), QStringLiteral("2024-04-01")));
}

} // namespace

} // namespace kestrune
