#include "reports/check/CheckQueries.h"

#include "support/SqliteFixture.h"
#include "support/TsqlCheck.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestrune {

namespace {

// 50 bill types, the longest lists a query carries (item codes are never bound: the lines
// of every code are read once and the items picked from them).
struct BigInputs {
    CheckInvoiceTypes types;
    BigInputs()
    {
        for (int i = 0; i < 50; ++i) {
            const QString code = QStringLiteral("T%1").arg(i);
            types.All << code;
            (i % 3 == 0 ? types.Special : i % 3 == 1 ? types.Ordinary : types.Digital) << code;
        }
    }
};

struct ComposedQuery {
    const char* name;
    std::function<Query(SqlDialect, const BigInputs&)> compose;
};

const CheckPeriod kPeriod{2024, 3, 5};

const QList<ComposedQuery> kQueries = {
    {"bill types", [](SqlDialect d, const BigInputs&) { return CheckInvoiceTypesQuery(d); }},
    {"office items", [](SqlDialect d, const BigInputs&) { return OfficeItemsQuery(d, QStringLiteral("G1")); }},
    {"office set-up", [](SqlDialect d, const BigInputs&) { return OfficeSetupQuery(d, QStringLiteral("G1")); }},
    {"month lines",
     [](SqlDialect d, const BigInputs& in) { return MonthLinesQuery(d, MonthLinesInput{QStringLiteral("10"), 2024, 3, in.types}); }},
};

TEST(CheckQueries, EveryMarkerIsBoundAndTheServerTextParsesAsTsql)
{
    const BigInputs in;
    for (const ComposedQuery& composed : kQueries) {
        for (const SqlDialect dialect : {SqlDialect::sqlServer(), SqlDialect::sqlite()}) {
            const Query query = composed.compose(dialect, in);
            EXPECT_EQ(countParameterMarkers(query.text), query.values.size()) << composed.name;
            EXPECT_LE(query.values.size(), 2000) << composed.name;
        }
        const Query server = composed.compose(SqlDialect::sqlServer(), in);
        EXPECT_EQ(tsqlParseError(server.text), QString()) << composed.name << "\n" << server.text.toStdString();
    }
}

TEST(CheckQueries, DayAndMonthTestsAreRangesOnTheStoredColumns)
{
    const BigInputs in;
    const Query lines = kQueries[3].compose(SqlDialect::sqlite(), in);
    // March 2024, bound as the start of each day: no month is computed from a date.
    EXPECT_FALSE(lines.text.contains(QStringLiteral("strftime")));
    QStringList bounds;
    for (const QVariant& value : lines.values) {
        if (value.toString().startsWith(QStringLiteral("2024-")))
            bounds << value.toString();
    }
    // Issued in March: handover collected in March, open at its end (from April on), the
    // issue range; collected in March of bills issued before March.
    EXPECT_EQ(bounds, QString::fromUtf8("2024-03-01|2024-04-01|2024-04-01|2024-03-01|2024-04-01|2024-03-01|2024-04-01|2024-03-01")
                          .split(u'|'));
    EXPECT_TRUE(lines.text.contains(QStringLiteral("(票据.开票日期 >= ? And 票据.开票日期 < ?) Group By")));
    EXPECT_TRUE(lines.text.contains(QStringLiteral("(票据.收款日期 >= ? And 票据.收款日期 < ?) And 票据.开票日期 < ? Group By")));
}

TEST(CheckQueries, BillTypeListsSortTheTypesIntoKinds)
{
    SqliteFixture db;
    db.exec(QStringLiteral(
        "INSERT INTO 票据类型 (票据类型代号,票据类型,定额,类别) VALUES ('05','电子发票',0,'发票'),('01','增值税专用发票',0,'发票'),"
        " ('02','增值税普通发票',0,'发票'),('03','增值税电子普通发票',0,'发票'),('04','全电发票（专用）',0,'发票'),"
        " ('06','收据',0,'收据'),('07','全电发票',1,'发票'),('08','增值税专用发票增值税普通发票',0,'发票'),"
        " ('09',NULL,0,'发票'),('10','全电发票',0,'发票')"));
    const Result<CheckInvoiceTypes> types = ReadCheckInvoiceTypes(db.connection());
    ASSERT_TRUE(types.ok());
    // 06 is no invoice, 07 has a fixed amount; the rest in code order, each in one kind:
    // 08 (both VAT names) is special, the unnamed 09 ordinary, 03 and 04 digital by their words.
    EXPECT_EQ(types->All, QString::fromUtf8("01|02|03|04|05|08|09|10").split(u'|'));
    EXPECT_EQ(types->Special, QString::fromUtf8("01|08").split(u'|'));
    EXPECT_EQ(types->Ordinary, QString::fromUtf8("02|09").split(u'|'));
    EXPECT_EQ(types->Digital, QString::fromUtf8("03|04|05|10").split(u'|'));
}

TEST(CheckQueries, EveryBillTypeNameFallsIntoOneInvoiceColumn)
{
    const struct {
        const char* name;
        InvoiceKind kind;
    } cases[] = {
        // The names the VAT rules and the two digital names take keep their columns.
        {"增值税专用发票", InvoiceKind::Special},
        {"增值税普通发票", InvoiceKind::Ordinary},
        {"全电发票", InvoiceKind::Electronic},
        {"电子发票", InvoiceKind::Electronic},
        {"增值税普通发票（电子）", InvoiceKind::Ordinary},
        {"增值税专用发票（全电）", InvoiceKind::Special},
        // Both VAT rules take it: the first of special and ordinary.
        {"增值税专用发票增值税普通发票", InvoiceKind::Special},
        {"增值税普通发票/增值税专用发票", InvoiceKind::Special},
        // No rule takes these: their words decide, electronic before special.
        {"增值税电子普通发票", InvoiceKind::Electronic},
        {"增值税电子专用发票", InvoiceKind::Electronic},
        {"全电发票（专用）", InvoiceKind::Electronic},
        {"全电发票（普通）", InvoiceKind::Electronic},
        {" 全电发票", InvoiceKind::Electronic},
        {"电子票据", InvoiceKind::Electronic},
        {"专用票据", InvoiceKind::Special},
        {"机打发票", InvoiceKind::Ordinary},
        {"普通发票", InvoiceKind::Ordinary},
        {"", InvoiceKind::Ordinary},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckInvoiceKind(QString::fromUtf8(c.name)), c.kind) << c.name;
}

TEST(CheckQueries, AFailedReadReportsItsErrorAndNoPartialList)
{
    SqliteFixture db;
    db.exec(QStringLiteral("DROP TABLE 票据类型"));
    const Result<CheckInvoiceTypes> types = ReadCheckInvoiceTypes(db.connection());
    ASSERT_FALSE(types.ok());
    EXPECT_TRUE(types.error().description.contains(QStringLiteral("票据类型"))) << types.error().description.toStdString();
}

} // namespace

} // namespace kestrune
