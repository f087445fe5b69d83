#include "db/Decimal.h"
#include "reports/check/CheckQueries.h"
#include "reports/summary/PreInvoiceSummary.h"
#include "reports/totals/DepartmentTotals.h"
#include "support/SqliteFixture.h"

#include <gtest/gtest.h>

namespace kestrune {

namespace {

// The check, summary and totals reports over March 2024 on bills at the edges of the month
// to the millisecond. Each bill has one line whose amount is its own power of two, so a
// sum tells which bills it took.
struct EdgeBill {
    const char* number;
    const char* issued;
    const char* collected; // nullptr: not collected (all are marked pre-issued)
    int amount;
};

const EdgeBill kEdgeBills[] = {
    {"I1", "2024-03-01 00:00:00", nullptr, 1},                        // issued at the start of the first day
    {"I2", "2024-02-29 23:59:59.999", nullptr, 2},                    // issued just before it
    {"I3", "2024-03-31 23:59:59.999", nullptr, 4},                    // issued at the end of the last day
    {"I4", "2024-04-01 00:00:00.000", nullptr, 8},                    // issued just after it
    {"C1", "2024-01-10 10:00:00", "2024-03-01 00:00:00", 16},         // collected at the start
    {"C2", "2024-01-10 10:00:00", "2024-02-29 23:59:59.999", 32},     // collected just before it
    {"C3", "2024-01-10 10:00:00", "2024-03-31 23:59:59.999", 64},     // collected at the end
    {"C4", "2024-01-10 10:00:00", "2024-04-01 00:00:00.000", 128},    // collected just after it
    {"O1", "2024-03-10 10:00:00", "2024-03-31 23:59:59.999", 256},    // issued inside, collected by the end
    {"O2", "2024-03-10 10:00:00", "2024-04-01 00:00:00.000", 512},    // issued inside, collected just after
    {"E1", "2024-02-29 23:59:59.999", "2024-03-05 10:00:00", 1024},   // issued just before, collected inside
};

const QDate kFirst(2024, 3, 1);
const QDate kLast(2024, 3, 31);

class PeriodEdges : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.exec(QStringLiteral(
            "Insert Into 票据类型 (票据类型代号, 票据类型, 定额, 类别) Values ('01', '增值税专用发票', 0, '发票');"
            "Insert Into 票据入库单 (入库单编号, 票据类型编号) Values ('S1', '01');"
            "Insert Into setupsfxm (dh, XM, 税率, 收费类别, 显示名称) Values ('I0', '物业费', 0.06, '物业', 'I0');"
            "Insert Into 设置管理处 (GYD_DH, GYD_Name, 对应部门代号) Values ('O1', '一处', 'D1');"));
        for (const EdgeBill& b : kEdgeBills) {
            db.insert(QStringLiteral("票据"),
                      {QStringLiteral("票据编号"), QStringLiteral("入库单编号"), QStringLiteral("开票部门编号"),
                       QStringLiteral("开票日期"), QStringLiteral("收款日期"), QStringLiteral("预开")},
                      {QString::fromLatin1(b.number), QStringLiteral("S1"), QStringLiteral("D1"),
                       QString::fromLatin1(b.issued), b.collected ? QVariant(QString::fromLatin1(b.collected)) : QVariant(),
                       1});
            db.exec(QStringLiteral("Insert Into 票据开票数据 (票据编号, 入库单编号, 票据id, 收费项目代号, 金额, 税额, 税率) "
                                   "Select 票据编号, 入库单编号, ID, 'I0', ?, 0, 0.06 From 票据 Where 票据编号 = ?"),
                    {b.amount, QString::fromLatin1(b.number)});
        }
    }

    // One column of every row of a query's result, summed.
    Money sumOfColumn(const Query& query, int column)
    {
        ResultSet rows(db.connection(), query, kListQueryTimeout);
        Money sum;
        while (rows.next())
            sum += Money::fromVariant(rows.value(column));
        EXPECT_TRUE(rows.ok()) << rows.error().description.toStdString();
        return sum;
    }

    SqliteFixture db;
};

TEST_F(PeriodEdges, TotalsSumTheBillsIssuedInThePeriod)
{
    TotalsInput in;
    in.Departments = {{QStringLiteral("D1"), QStringLiteral("一部")}};
    in.StartDate = kFirst;
    in.EndDate = kLast;
    Money sum;
    for (const Query& q : ComposeTotalsQueries(SqlDialect::sqlite(), in))
        sum += sumOfColumn(q, 2); // Sum(金额)
    EXPECT_EQ(sum, Money::fromWhole(1 + 4 + 256 + 512)); // I1, I3, O1, O2
}

TEST_F(PeriodEdges, SummaryTakesTheBillsIssuedInThePeriodAndOpenAtItsEnd)
{
    // JE, the fourth column: I1 and I3 (never collected), O2 (collected the day after).
    EXPECT_EQ(sumOfColumn(SummaryQuery(SqlDialect::sqlite(), QStringLiteral("O1"), kFirst, kLast), 3),
              Money::fromWhole(1 + 4 + 512));
}

TEST_F(PeriodEdges, CheckSplitsTheMonthsBillsFromEarlierOnesCollectedInIt)
{
    MonthLinesInput in;
    in.DeptCode = QStringLiteral("D1");
    in.Year = 2024;
    in.Month = 3;
    in.Types.All = in.Types.Special = {QStringLiteral("01")};
    const Result<QList<MonthLineSums>> lines =
        ReadMonthLines(db.connection(), MonthLinesQuery(SqlDialect::sqlite(), in), QStringLiteral("202403"));
    ASSERT_TRUE(lines.ok()) << lines.error().description.toStdString();
    ASSERT_EQ(lines->size(), 2);
    const MonthLineSums& issued = (*lines)[0].IssuedInMonth ? (*lines)[0] : (*lines)[1];
    const MonthLineSums& earlier = (*lines)[0].IssuedInMonth ? (*lines)[1] : (*lines)[0];
    ASSERT_TRUE(issued.IssuedInMonth);
    ASSERT_FALSE(earlier.IssuedInMonth);

    // Issued in March: I1, I3, O1, O2; of them O1 was handed over in March, and I1, I3 and
    // O2 were still open at its end.
    EXPECT_EQ(issued.Special.Amount, FineAmount::fromWhole(1 + 4 + 256 + 512));
    EXPECT_EQ(issued.Handover, FineAmount::fromWhole(256));
    EXPECT_EQ(issued.Uncollected, FineAmount::fromWhole(1 + 4 + 512));
    // Issued before March and collected in it: C1, C3 and E1.
    EXPECT_EQ(earlier.Handover, FineAmount::fromWhole(16 + 64 + 1024));
    EXPECT_EQ(earlier.Collected, FineAmount::fromWhole(16 + 64 + 1024));
}

} // namespace

} // namespace kestrune
