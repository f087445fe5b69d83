#include "db/Query.h"
#include "reports/summary/PreInvoiceDetail.h"
#include "reports/summary/PreInvoiceSummary.h"
#include "reports/summary/SummaryData.h"
#include "support/TsqlCheck.h"

#include <QSqlDatabase>

#include <gtest/gtest.h>

namespace kestrune {

namespace {

using namespace summary_column;

const QDate kStart(2024, 3, 1);
const QDate kEnd(2024, 3, 31);

// 100 twips per character.
double measure(const QString& text)
{
    return 100.0 * text.size();
}

const SummaryOffice kG1{QStringLiteral("G1"), QStringLiteral("第一 管理处"), QStringLiteral("10")};
const SummaryOffice kG2{QStringLiteral("G2"), QStringLiteral("西区管理处"), QStringLiteral("20")};
const SummaryOffice kG3{QStringLiteral("G3"), QStringLiteral("小计"), QStringLiteral("30")};
// A second office of department 10 (added by the tests that tick it): it shows G1's bills.
const SummaryOffice kG10{QStringLiteral("G10"), QStringLiteral("东区二部管理处"), QStringLiteral("10")};

class SummaryRun : public ::testing::Test {
protected:
    void SetUp() override { summary_data::fill(db); }

    ReportTable run(const QList<SummaryOffice>& offices, QDate start = kStart, QDate end = kEnd)
    {
        ReportTable table = SummaryTableHeader(measure);
        const Status status = FillPreInvoiceSummary(db.connection(), {offices, start, end}, measure, table);
        EXPECT_TRUE(status.ok()) << (status ? std::string() : status.error().description.toStdString());
        return table;
    }

    SqliteFixture db;
};

// Columns 0 to 6 of every row, and its kind.
QStringList shown(const ReportTable& table)
{
    QStringList rows;
    for (int i = 0; i < table.rowCount(); ++i) {
        const TableRow row = table.row(i);
        QStringList cells;
        for (int c = Serial; c <= Link; ++c)
            cells << row.text(c);
        rows << QString::number(int(row.Kind)) + QLatin1Char('|') + cells.join(u'|');
    }
    return rows;
}

TEST_F(SummaryRun, OfficesGiveItemRowsNameOnlyRowsSubtotalsAndTheTotal)
{
    const ReportTable table = run({kG1, kG2, kG3});
    const QString longItem = summary_data::kLongItem;
    // Kinds: 0 data, 1 subtotal, 2 total, 3 name only.
    EXPECT_EQ(shown(table), (QStringList{
                                QStringLiteral("0|1|第一 管理处|物业费|116.01|6.57|109.44|明细"),
                                QStringLiteral("0|2|第一 管理处|") + longItem + QStringLiteral("|50.00|0.00|50.00|明细"),
                                QStringLiteral("1|2|小计||166.01|6.57|159.44|明细"),
                                QStringLiteral("0|4|西区管理处|物业费||||明细"),
                                QStringLiteral("0|5|西区管理处|||||明细"),
                                QStringLiteral("3|5|西区管理处|||||"),
                                QStringLiteral("1|6|小计||0.00|0.00|0.00|明细"),
                                QStringLiteral("0|8|小计|") + longItem + QStringLiteral("|30.00|30.00||明细"),
                                QStringLiteral("1|8|小计||30.00|30.00|0.00|明细"),
                                QStringLiteral("2|9|合计||196.01|36.57|159.44|"),
                            }));
    // Item rows carry the item and office codes; subtotals the office; the rest nothing.
    EXPECT_EQ(table.row(0).text(ItemCode), QStringLiteral("001"));
    EXPECT_EQ(table.row(0).text(OfficeCode), QStringLiteral("G1"));
    EXPECT_EQ(table.row(0).Keys, (QStringList{QStringLiteral("001"), QStringLiteral("G1"), QStringLiteral("第一 管理处")}));
    EXPECT_EQ(table.row(2).text(ItemCode), QString());
    EXPECT_EQ(table.row(2).Keys, (QStringList{QString(), QStringLiteral("G1"), QStringLiteral("第一 管理处")}));
    EXPECT_EQ(table.row(8).Keys.value(summary_key::OfficeName), QStringLiteral("小计"));
    EXPECT_TRUE(table.row(5).Keys.isEmpty());
    EXPECT_TRUE(table.row(9).Keys.isEmpty());
    EXPECT_EQ(table.row(9).text(OfficeCode), QString());
    // Exact cents behind the texts.
    EXPECT_EQ(table.row(9).cell(Amount)->Amount, Money::fromUnits(19601));
    EXPECT_FALSE(table.row(3).cell(Amount) && table.row(3).cell(Amount)->Amount);
}

TEST_F(SummaryRun, TheTotalCountsEachDepartmentsBillsOnce)
{
    db.insert(QStringLiteral("设置管理处"), {QStringLiteral("GYD_DH"), QStringLiteral("GYD_Name"), QStringLiteral("对应部门代号")},
              {kG10.code, kG10.name, kG10.deptCode});
    const QString longItem = summary_data::kLongItem;
    // Both offices of department 10 show its bills and its subtotal; the 合计 adds that
    // subtotal once, then G3's (department 30): 166.01 + 30.00, 6.57 + 30.00, 159.44 + 0.00.
    const ReportTable table = run({kG1, kG10, kG3});
    EXPECT_EQ(shown(table), (QStringList{
                                QStringLiteral("0|1|第一 管理处|物业费|116.01|6.57|109.44|明细"),
                                QStringLiteral("0|2|第一 管理处|") + longItem + QStringLiteral("|50.00|0.00|50.00|明细"),
                                QStringLiteral("1|2|小计||166.01|6.57|159.44|明细"),
                                QStringLiteral("0|4|东区二部管理处|物业费|116.01|6.57|109.44|明细"),
                                QStringLiteral("0|5|东区二部管理处|") + longItem + QStringLiteral("|50.00|0.00|50.00|明细"),
                                QStringLiteral("1|5|小计||166.01|6.57|159.44|明细"),
                                QStringLiteral("0|7|小计|") + longItem + QStringLiteral("|30.00|30.00||明细"),
                                QStringLiteral("1|7|小计||30.00|30.00|0.00|明细"),
                                QStringLiteral("2|8|合计||196.01|36.57|159.44|"),
                            }));
    EXPECT_EQ(table.row(5).Keys.value(summary_key::OfficeCode), QStringLiteral("G10"));

    // Whatever the order of the ticks, each department counts once.
    const struct {
        QList<SummaryOffice> offices;
        qint64 amount, tax, income; // cents
    } cases[] = {
        {{kG1, kG10}, 16601, 657, 15944},
        {{kG10, kG1}, 16601, 657, 15944},
        {{kG10, kG3, kG1}, 19601, 3657, 15944},
        {{kG1, kG2, kG10, kG3}, 19601, 3657, 15944},
    };
    for (const auto& c : cases) {
        const ReportTable t = run(c.offices);
        const TableRow total = t.row(t.rowCount() - 1);
        ASSERT_EQ(total.Kind, RowKind::Total);
        EXPECT_EQ(total.cell(Amount)->Amount, Money::fromUnits(c.amount)) << c.offices.size();
        EXPECT_EQ(total.cell(Tax)->Amount, Money::fromUnits(c.tax)) << c.offices.size();
        EXPECT_EQ(total.cell(Income)->Amount, Money::fromUnits(c.income)) << c.offices.size();
    }
}

TEST_F(SummaryRun, RowsCarryTheirColours)
{
    const ReportTable table = run({kG1});
    const TableRow item = table.row(0);
    EXPECT_EQ(item.cell(Link)->Fore, kLinkColour);
    EXPECT_FALSE(item.cell(Office)->Back);
    const TableRow subtotal = table.row(2);
    EXPECT_FALSE(subtotal.cell(Serial) && subtotal.cell(Serial)->Back);
    for (int c = Office; c <= Link; ++c)
        EXPECT_EQ(subtotal.cell(c)->Back, kSubtotalColour) << c;
    EXPECT_EQ(subtotal.cell(Link)->Fore, kLinkColour);
    const TableRow total = table.row(3);
    for (int c = Office; c <= Link; ++c)
        EXPECT_EQ(total.cell(c)->Back, kTotalColour) << c;
    EXPECT_FALSE(total.cell(Link)->Fore);
}

TEST_F(SummaryRun, AnOfficeWithoutLinesGivesItsNameAndAZeroSubtotal)
{
    // March 2023 has no bills at all.
    const ReportTable table = run({kG2, kG1}, QDate(2023, 3, 1), QDate(2023, 3, 31));
    EXPECT_EQ(shown(table), (QStringList{
                                QStringLiteral("3|0|西区管理处|||||"),
                                QStringLiteral("1|1|小计||0.00|0.00|0.00|明细"),
                                QStringLiteral("3|2|第一 管理处|||||"),
                                QStringLiteral("1|3|小计||0.00|0.00|0.00|明细"),
                                QStringLiteral("2|4|合计||0.00|0.00|0.00|"),
                            }));
}

TEST_F(SummaryRun, OnlyLinesOpenAtTheEndOfTheRangeCount)
{
    // One day at each end: 03-01 holds bill 1 (pre-issued, open), 03-31 bill 2 (collected
    // the day after).
    EXPECT_EQ(run({kG1}, kStart, kStart).row(0).text(Amount), QStringLiteral("106.00"));
    EXPECT_EQ(run({kG1}, kEnd, kEnd).row(0).text(Amount), QStringLiteral("10.01"));
    // On 03-15 bill 3 (collected 03-31) is still open; bill 4 is open but not pre-issued;
    // bills 7, 8 and 9 are voided, refunded and exchanged.
    EXPECT_EQ(run({kG1}, QDate(2024, 3, 15), QDate(2024, 3, 15)).row(0).text(Amount), QStringLiteral("1003.00"));
    // Ending 04-01: bill 2 (collected that day) no longer counts, bill 6 (issued that day) does.
    EXPECT_EQ(run({kG1}, kEnd, QDate(2024, 4, 1)).row(0).text(Amount), QStringLiteral("1006.00"));
}

TEST_F(SummaryRun, ColumnsGrowToTheirLongestTextAndNeverShrink)
{
    ReportTable table = SummaryTableHeader(measure);
    // Design widths: the caption with its blanks ("收费项目      ": 10 characters) plus 90.
    EXPECT_EQ(table.column(Item).Width, 1090);
    EXPECT_EQ(table.column(Serial).Width, 390);
    EXPECT_EQ(table.column(ItemCode).Width, 0);
    EXPECT_TRUE(table.column(OfficeCode).Hidden);
    ASSERT_TRUE(FillPreInvoiceSummary(db.connection(), {{kG1}, kStart, kEnd}, measure, table).ok());
    EXPECT_EQ(table.column(Item).Width, 13 * 100 + 90);
    // A later run with short texts only keeps the width.
    ASSERT_TRUE(FillPreInvoiceSummary(db.connection(), {{kG2}, kStart, kEnd}, measure, table).ok());
    EXPECT_EQ(table.column(Item).Width, 1390);
    EXPECT_EQ(table.column(ItemCode).Width, 0);
    EXPECT_EQ(table.column(OfficeCode).Width, 0);
}

TEST_F(SummaryRun, AFailedQueryReportsItsError)
{
    db.exec(QStringLiteral("DROP TABLE setupsfxm"));
    ReportTable table = SummaryTableHeader(measure);
    const Status status = FillPreInvoiceSummary(db.connection(), {{kG1}, kStart, kEnd}, measure, table);
    ASSERT_FALSE(status.ok());
    EXPECT_FALSE(status.error().description.isEmpty());
}

TEST(SummaryQueries, BindEveryValueAndParseAsTsql)
{
    const QList<Query (*)(SqlDialect)> composers = {
        [](SqlDialect d) { return OfficeListQuery(d); },
        [](SqlDialect d) { return SummaryQuery(d, QStringLiteral("G1'--"), kStart, kEnd); },
        [](SqlDialect d) { return DetailQuery(d, {QStringLiteral("G1"), QStringLiteral("001"), kStart, kEnd}); },
        [](SqlDialect d) { return DetailQuery(d, {QStringLiteral("G1"), std::nullopt, kStart, kEnd}); },
    };
    for (const auto& compose : composers) {
        for (const SqlDialect dialect : {SqlDialect::sqlServer(), SqlDialect::sqlite()}) {
            const Query q = compose(dialect);
            EXPECT_EQ(countParameterMarkers(q.text), q.values.size()) << q.text.toStdString();
            EXPECT_FALSE(q.text.contains(QStringLiteral("G1"))) << q.text.toStdString();
            if (dialect.isSqlServer()) {
                EXPECT_EQ(tsqlParseError(q.text), QString()) << q.text.toStdString();
            }
        }
    }
    // Office code, the first and the day after the last day, the day after again.
    const Query summary = SummaryQuery(SqlDialect::sqlite(), QStringLiteral("G1"), kStart, kEnd);
    EXPECT_EQ(summary.values, (QVariantList{QStringLiteral("G1"), QStringLiteral("2024-03-01"), QStringLiteral("2024-04-01"),
                                            QStringLiteral("2024-04-01")}));
    EXPECT_EQ(DetailQuery(SqlDialect::sqlite(), {QStringLiteral("G1"), QStringLiteral("001"), kStart, kEnd}).values.size(), 5);
}

TEST_F(SummaryRun, OfficeListHoldsActiveOfficesWithTheirDepartments)
{
    db.insert(QStringLiteral("设置管理处"), {QStringLiteral("GYD_DH"), QStringLiteral("GYD_Name"), QStringLiteral("对应部门代号")},
              {QStringLiteral("G10"), QVariant(), QStringLiteral("10")});
    const Result<QList<OfficeEntry>> offices = ReadOfficeList(db.connection());
    ASSERT_TRUE(offices.ok());
    QStringList texts;
    for (const OfficeEntry& o : *offices)
        texts << o.text();
    // By the length of the code, then the code; G9 has ended; a NULL name gives nothing.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("G1 第一 管理处【10 东区部】"), QStringLiteral("G2 西区管理处【20 西区部】"),
                                  QStringLiteral("G3 小计【30 北区部】"), QStringLiteral("G10 【10 东区部】")}));
    EXPECT_EQ(offices->first().name, QStringLiteral("第一 管理处"));
}

} // namespace

} // namespace kestrune
