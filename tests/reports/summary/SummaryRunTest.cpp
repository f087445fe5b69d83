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

// An office of the fixture with the department its row names.
struct FixtureOffice : SummaryOffice {
    QString deptCode;
};

const FixtureOffice kG1{{QStringLiteral("G1"), QStringLiteral("第一 管理处")}, QStringLiteral("10")};
const FixtureOffice kG2{{QStringLiteral("G2"), QStringLiteral("西区管理处")}, QStringLiteral("20")};
const FixtureOffice kG3{{QStringLiteral("G3"), QStringLiteral("小计")}, QStringLiteral("30")};
// A second office of department 10 (added by the tests that tick it): it shows G1's bills.
const FixtureOffice kG10{{QStringLiteral("G10"), QStringLiteral("东区二部管理处")}, QStringLiteral("10")};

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
    // Kinds: 0 data, 1 subtotal, 2 total, 3 name only. Item 009 has no set-up row: its own
    // row, without a name, in code order.
    EXPECT_EQ(shown(table), (QStringList{
                                QStringLiteral("0|1|第一 管理处|物业费|116.01|6.57|109.44|明细"),
                                QStringLiteral("0|2|第一 管理处|") + longItem + QStringLiteral("|50.00|0.00|50.00|明细"),
                                QStringLiteral("0|3|第一 管理处||77.00|7.00|70.00|明细"),
                                QStringLiteral("1|3|小计||243.01|13.57|229.44|明细"),
                                QStringLiteral("0|5|西区管理处|物业费||||明细"),
                                QStringLiteral("0|6|西区管理处|||||明细"),
                                QStringLiteral("3|6|西区管理处|||||"),
                                QStringLiteral("1|7|小计||0.00|0.00|0.00|明细"),
                                QStringLiteral("0|9|小计|") + longItem + QStringLiteral("|30.00|30.00||明细"),
                                QStringLiteral("1|9|小计||30.00|30.00|0.00|明细"),
                                QStringLiteral("2|10|合计||273.01|43.57|229.44|"),
                            }));
    // Item rows carry the item and office codes; subtotals the office; the rest nothing.
    EXPECT_EQ(table.row(0).text(ItemCode), QStringLiteral("001"));
    EXPECT_EQ(table.row(0).text(OfficeCode), QStringLiteral("G1"));
    EXPECT_EQ(table.row(0).Keys, (QStringList{QStringLiteral("001"), QStringLiteral("G1"), QStringLiteral("第一 管理处")}));
    EXPECT_EQ(table.row(2).Keys, (QStringList{QStringLiteral("009"), QStringLiteral("G1"), QStringLiteral("第一 管理处")}));
    EXPECT_EQ(table.row(2).text(ItemCode), QStringLiteral("009"));
    EXPECT_EQ(table.row(3).text(ItemCode), QString());
    EXPECT_EQ(table.row(3).Keys, (QStringList{QString(), QStringLiteral("G1"), QStringLiteral("第一 管理处")}));
    EXPECT_EQ(table.row(9).Keys.value(summary_key::OfficeName), QStringLiteral("小计"));
    EXPECT_TRUE(table.row(6).Keys.isEmpty());
    EXPECT_TRUE(table.row(10).Keys.isEmpty());
    EXPECT_EQ(table.row(10).text(OfficeCode), QString());
    // Exact cents behind the texts.
    EXPECT_EQ(table.row(10).cell(Amount)->Amount, Money::fromUnits(27301));
    EXPECT_FALSE(table.row(4).cell(Amount) && table.row(4).cell(Amount)->Amount);
}

// Each 小计 and each item row counts what its drill-down lists, an item without a set-up
// row included; with the offices of different departments the 合计 is the sum of the
// drill-downs of their 小计 rows.
TEST_F(SummaryRun, EveryRowEqualsItsDrillDown)
{
    const ReportTable table = run({kG1, kG2, kG3});
    Money drilledTotals[3];
    for (int i = 0; i < table.rowCount(); ++i) {
        const TableRow row = table.row(i);
        if (row.Kind != RowKind::Data && row.Kind != RowKind::Subtotal)
            continue;
        DetailInput in{row.Keys.value(summary_key::OfficeCode), std::nullopt, kStart, kEnd};
        if (row.Kind == RowKind::Data)
            in.itemCode = row.Keys.value(summary_key::ItemCode);
        ReportTable detail = DetailTableHeader(measure);
        ASSERT_TRUE(FillPreInvoiceDetail(db.connection(), in, measure, detail).ok());
        Money drilled[3];
        if (detail.rowCount() > 0) {
            const TableRow detailTotal = detail.row(detail.rowCount() - 1);
            for (int k = 0; k < 3; ++k)
                drilled[k] = detailTotal.cell(detail_column::Amount + k)->Amount.value_or(Money());
        }
        for (int k = 0; k < 3; ++k) {
            const TableCell* cell = row.cell(Amount + k);
            EXPECT_EQ(cell && cell->Amount ? *cell->Amount : Money(), drilled[k]) << i << " column " << Amount + k;
            if (row.Kind == RowKind::Subtotal)
                drilledTotals[k] += drilled[k];
        }
    }
    const TableRow total = table.row(table.rowCount() - 1);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(total.cell(Amount + k)->Amount, drilledTotals[k]) << k;
    // By hand: G1's 小计 and its drill-down 106.00 + 10.01 + 50.00 + 77.00 = 243.01, tax
    // 6.00 + 0.57 + 0.00 + 7.00 = 13.57; the 合计 adds G3's 30.00 and 30.00.
    EXPECT_EQ(drilledTotals[0], Money::fromUnits(27301));
    EXPECT_EQ(drilledTotals[1], Money::fromUnits(4357));
}

// An item without a set-up row stands among the others by its code: 0015 between 001 and 002.
TEST_F(SummaryRun, AnItemWithoutASetUpRowStandsInCodeOrder)
{
    const summary_data::Bill bill = summary_data::makeBill(14, QStringLiteral("S1"), QStringLiteral("0014"), QStringLiteral("10"),
                                                           QStringLiteral("2024-03-12 09:00:00"), QVariant(), 1);
    summary_data::insertBill(db, bill);
    summary_data::insertLine(db, bill, QStringLiteral("0015"), 5.0, QVariant());
    const ReportTable table = run({kG1});
    QStringList codes;
    for (int i = 0; i < table.rowCount(); ++i)
        codes << table.row(i).text(ItemCode);
    EXPECT_EQ(codes, (QStringList{QStringLiteral("001"), QStringLiteral("0015"), QStringLiteral("002"), QStringLiteral("009"),
                                  QString(), QString()}));
    EXPECT_EQ(shown(table).mid(1, 1), QStringList{QStringLiteral("0|2|第一 管理处||5.00|0.00|5.00|明细")});
    // 243.01 + 5.00, 13.57 + 0.00, 229.44 + 5.00.
    EXPECT_EQ(shown(table).mid(4), (QStringList{QStringLiteral("1|4|小计||248.01|13.57|234.44|明细"),
                                                QStringLiteral("2|5|合计||248.01|13.57|234.44|")}));
}

TEST_F(SummaryRun, TheTotalCountsEachDepartmentsBillsOnce)
{
    db.insert(QStringLiteral("设置管理处"), {QStringLiteral("GYD_DH"), QStringLiteral("GYD_Name"), QStringLiteral("对应部门代号")},
              {kG10.code, kG10.name, kG10.deptCode});
    const QString longItem = summary_data::kLongItem;
    // Both offices of department 10 show its bills and its subtotal; the 合计 adds that
    // subtotal once, then G3's (department 30): 243.01 + 30.00, 13.57 + 30.00, 229.44 + 0.00.
    const ReportTable table = run({kG1, kG10, kG3});
    EXPECT_EQ(shown(table), (QStringList{
                                QStringLiteral("0|1|第一 管理处|物业费|116.01|6.57|109.44|明细"),
                                QStringLiteral("0|2|第一 管理处|") + longItem + QStringLiteral("|50.00|0.00|50.00|明细"),
                                QStringLiteral("0|3|第一 管理处||77.00|7.00|70.00|明细"),
                                QStringLiteral("1|3|小计||243.01|13.57|229.44|明细"),
                                QStringLiteral("0|5|东区二部管理处|物业费|116.01|6.57|109.44|明细"),
                                QStringLiteral("0|6|东区二部管理处|") + longItem + QStringLiteral("|50.00|0.00|50.00|明细"),
                                QStringLiteral("0|7|东区二部管理处||77.00|7.00|70.00|明细"),
                                QStringLiteral("1|7|小计||243.01|13.57|229.44|明细"),
                                QStringLiteral("0|9|小计|") + longItem + QStringLiteral("|30.00|30.00||明细"),
                                QStringLiteral("1|9|小计||30.00|30.00|0.00|明细"),
                                QStringLiteral("2|10|合计||273.01|43.57|229.44|"),
                            }));
    EXPECT_EQ(table.row(7).Keys.value(summary_key::OfficeCode), QStringLiteral("G10"));

    // Whatever the order of the ticks, each department counts once.
    const struct {
        QList<SummaryOffice> offices;
        qint64 amount, tax, income; // cents
    } cases[] = {
        {{kG1, kG10}, 24301, 1357, 22944},
        {{kG10, kG1}, 24301, 1357, 22944},
        {{kG10, kG3, kG1}, 27301, 4357, 22944},
        {{kG1, kG2, kG10, kG3}, 27301, 4357, 22944},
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

// The office table keys no office code: an office that moved to another department keeps
// its ended row there. Its rows and 小计 show the bills of every department its rows name;
// the 合计 counts each such department once, whichever ticked offices name it.
TEST_F(SummaryRun, AnOfficeWithAnEndedRowUnderAnotherDepartment)
{
    summary_data::dropOfficeKey(db);
    // G1 belonged to department 30 (G3's) until the end of 2023; G10, a second office of
    // department 10, belonged to department 40, which no office belongs to now.
    summary_data::insertOfficeRow(db, kG1.code, kG1.name, QStringLiteral("30"), QStringLiteral("2023-12-31 00:00:00"));
    summary_data::insertOfficeRow(db, kG10.code, kG10.name, kG10.deptCode);
    summary_data::insertOfficeRow(db, kG10.code, kG10.name, QStringLiteral("40"), QStringLiteral("2023-06-30 00:00:00"));
    const summary_data::Bill bill = summary_data::makeBill(15, QStringLiteral("S4"), QStringLiteral("0015"), QStringLiteral("40"),
                                                           QStringLiteral("2024-03-08 09:00:00"), QVariant(), 1);
    summary_data::insertBill(db, bill);
    summary_data::insertLine(db, bill, QStringLiteral("001"), 25.0, 1.0);

    // G1 alone: department 10's lines and G3's bill 12 (002, 30.00 with tax 30.00) in the
    // row of item 002: 50.00 + 30.00, tax 0.00 + 30.00, income 50.00 + 0.00.
    const QString longItem = summary_data::kLongItem;
    EXPECT_EQ(shown(run({kG1})), (QStringList{
                                     QStringLiteral("0|1|第一 管理处|物业费|116.01|6.57|109.44|明细"),
                                     QStringLiteral("0|2|第一 管理处|") + longItem + QStringLiteral("|80.00|30.00|50.00|明细"),
                                     QStringLiteral("0|3|第一 管理处||77.00|7.00|70.00|明细"),
                                     QStringLiteral("1|3|小计||273.01|43.57|229.44|明细"),
                                     QStringLiteral("2|4|合计||273.01|43.57|229.44|"),
                                 }));

    // Department 10: 243.01 / 13.57 / 229.44; 20: 0.00; 30: 30.00 / 30.00 / 0.00; 40: 25.00 /
    // 1.00 / 24.00. G1 shows 10 and 30, G10 10 and 40.
    const struct {
        QList<SummaryOffice> offices;
        QStringList subtotals;      // the amount of each 小计
        qint64 amount, tax, income; // cents of the 合计
    } cases[] = {
        // With the other department's office: G3's 小计 shows bill 12 again, the 合计 once.
        {{kG1, kG3}, {QStringLiteral("273.01"), QStringLiteral("30.00")}, 27301, 4357, 22944},
        {{kG3, kG1}, {QStringLiteral("30.00"), QStringLiteral("273.01")}, 27301, 4357, 22944},
        // 全选: every office of the list (G10 is not in it here).
        {{kG1, kG2, kG3}, {QStringLiteral("273.01"), QStringLiteral("0.00"), QStringLiteral("30.00")}, 27301, 4357, 22944},
        // Department 40 counts though G1 has counted G10's own department, 10; and 30 though
        // G10 has.
        {{kG1, kG10}, {QStringLiteral("273.01"), QStringLiteral("268.01")}, 29801, 4457, 25344},
        {{kG10, kG1}, {QStringLiteral("268.01"), QStringLiteral("273.01")}, 29801, 4457, 25344},
        {{kG10}, {QStringLiteral("268.01")}, 26801, 1457, 25344},
        {{kG3}, {QStringLiteral("30.00")}, 3000, 3000, 0},
    };
    for (const auto& c : cases) {
        const ReportTable t = run(c.offices);
        const std::string name = c.subtotals.join(u' ').toStdString();
        QStringList subtotals;
        for (int i = 0; i < t.rowCount(); ++i) {
            if (t.row(i).Kind == RowKind::Subtotal)
                subtotals << t.row(i).text(Amount);
        }
        EXPECT_EQ(subtotals.join(u' ').toStdString(), name);
        const TableRow total = t.row(t.rowCount() - 1);
        ASSERT_EQ(total.Kind, RowKind::Total);
        EXPECT_EQ(total.cell(Amount)->Amount, Money::fromUnits(c.amount)) << name;
        EXPECT_EQ(total.cell(Tax)->Amount, Money::fromUnits(c.tax)) << name;
        EXPECT_EQ(total.cell(Income)->Amount, Money::fromUnits(c.income)) << name;
    }
}

// Two rows of one office under one department: its rows and 小计 count the department's
// lines once per row, as the office's rows are joined; the 合计 counts them once.
TEST_F(SummaryRun, AnOfficeNamingItsDepartmentTwiceCountsItOnceInTheTotal)
{
    summary_data::dropOfficeKey(db);
    summary_data::insertOfficeRow(db, kG3.code, kG3.name, kG3.deptCode, QStringLiteral("2023-12-31 00:00:00"));
    const QString longItem = summary_data::kLongItem;
    EXPECT_EQ(shown(run({kG3})), (QStringList{
                                     QStringLiteral("0|1|小计|") + longItem + QStringLiteral("|60.00|60.00||明细"),
                                     QStringLiteral("1|1|小计||60.00|60.00|0.00|明细"),
                                     QStringLiteral("2|2|合计||30.00|30.00|0.00|"),
                                 }));
}

TEST_F(SummaryRun, RowsCarryTheirColours)
{
    const ReportTable table = run({kG1});
    const TableRow item = table.row(0);
    EXPECT_EQ(item.cell(Link)->Fore, kLinkColour);
    EXPECT_FALSE(item.cell(Office)->Back);
    const TableRow subtotal = table.row(3);
    EXPECT_FALSE(subtotal.cell(Serial) && subtotal.cell(Serial)->Back);
    for (int c = Office; c <= Link; ++c)
        EXPECT_EQ(subtotal.cell(c)->Back, kSubtotalColour) << c;
    EXPECT_EQ(subtotal.cell(Link)->Fore, kLinkColour);
    const TableRow total = table.row(4);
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
        [](SqlDialect d) { return OfficeDepartmentsQuery(d, {QStringLiteral("G1'--"), QStringLiteral("G1")}); },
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
