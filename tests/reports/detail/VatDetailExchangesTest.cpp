#include "reports/detail/VatDetail.h"

#include "support/CaseName.h"
#include "support/ChargeItems.h"
#include "support/DetailInputs.h"
#include "support/SqliteFixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kestrune {

// The bills internal exchanges name, in runs of a month and of the quarter around it, by
// bill and by slip: such a bill is 换票 whatever the days of the bill that names it, so each
// month shows the same bills as the quarter does and the quarter's 合计 is its months'.
// Every expected row is worked out by hand from the bills below.

namespace {

// Department D1, the first quarter of 2025, one item 01 物业费, one accepted type T2. Every
// bill has one line of its own amount, without tax, and is collected when it is issued.
//  - X1 (slip S2, January) and X2 (February) exchanged with each other, each naming the
//    other's number and slip; X1 of slip S2b is another bill, which no exchange names. U1,
//    a bill of D2 in May, names X2 a second time, without a slip: X2 is still one row.
//  - Y1 (March) is named by Z1, a bill of D2 exchanged in April, after the quarter.
//  - V1 (March) names W1 without a slip: both bills numbered W1 (slips S2 and S2b,
//    February) are named. No exchange names V1 itself, so it counts.
const char* const kBills = R"SQL(
INSERT INTO 票据类型 (票据类型代号,票据类型,定额) VALUES ('T2','增值税普通发票',0);
INSERT INTO 票据入库单 (入库单编号,票据类型编号) VALUES ('S2','T2'),('S2b','T2');
INSERT INTO 收款方式列表 (收款方式) VALUES ('现金');
INSERT INTO 票据 (票据编号,入库单编号,开票部门编号,开票日期,收款日期,内换日期,内换票据编号,对应调换票据入库单,金额,收款方式) VALUES
 ('N1','S2','D1','2025-01-15 10:00:00','2025-01-15 10:00:00',NULL,NULL,NULL,100,'现金'),
 ('X1','S2b','D1','2025-01-20 10:00:00','2025-01-20 10:00:00',NULL,NULL,NULL,60,'现金'),
 ('X1','S2','D1','2025-01-31 16:00:00','2025-01-31 16:00:00','2025-02-24 10:00:00','X2','S2',200,'现金'),
 ('W1','S2','D1','2025-02-05 10:00:00','2025-02-05 10:00:00',NULL,NULL,NULL,70,'现金'),
 ('W1','S2b','D1','2025-02-06 10:00:00','2025-02-06 10:00:00',NULL,NULL,NULL,30,'现金'),
 ('N2','S2','D1','2025-02-10 10:00:00','2025-02-10 10:00:00',NULL,NULL,NULL,50,'现金'),
 ('X2','S2','D1','2025-02-24 10:00:00','2025-02-24 10:00:00','2025-02-24 10:00:00','X1','S2',300,'现金'),
 ('Y1','S2','D1','2025-03-03 10:00:00','2025-03-03 10:00:00',NULL,NULL,NULL,400,'现金'),
 ('V1','S2','D1','2025-03-20 10:00:00','2025-03-20 10:00:00','2025-03-20 10:00:00','W1',NULL,90,'现金'),
 ('N3','S2','D1','2025-03-25 10:00:00','2025-03-25 10:00:00',NULL,NULL,NULL,25,'现金'),
 ('Z1','S2','D2','2025-04-05 10:00:00','2025-04-05 10:00:00','2025-04-05 10:00:00','Y1','S2',400,'现金'),
 ('U1','S2','D2','2025-05-01 10:00:00','2025-05-01 10:00:00','2025-05-01 10:00:00','X2',NULL,10,'现金');
INSERT INTO 票据开票数据 (票据编号,入库单编号,收费项目代号,金额,税额)
 SELECT 票据编号,入库单编号,'01',金额,0 FROM 票据;
)SQL";

using VatRun = Result<VatDetailResult> (*)(Connection&, const VatDetailInput&);

struct PeriodCase {
    const char* what;
    QDate first;
    QDate last;
    VatRun run;
    QStringList rows; // per bill: issue day, number, then its status word or its total
    const char* total; // 合  计
};

void PrintTo(const PeriodCase& c, std::ostream* out)
{
    *out << c.what;
}

VatDetailInput inputFor(const QDate& first, const QDate& last)
{
    return VatInputFor(QStringLiteral("D1"), first, last, {QStringLiteral("T2")},
                       {MakeChargeItem(QStringLiteral("01"), QStringLiteral("物业费"), QStringLiteral("物业"))});
}

Result<VatDetailResult> runOn(Connection& connection, VatRun run, const QDate& first, const QDate& last)
{
    return run(connection, inputFor(first, last));
}

QString billText(const DetailRow& row)
{
    return row.DateText + u' ' + row.BillNo + u' '
           + (row.Status == BillStatus::None ? row.Total.toString() : row.methodText());
}

const QDate kJanuary(2025, 1, 1);
const QDate kJanuaryEnd(2025, 1, 31);
const QDate kFebruary(2025, 2, 1);
const QDate kFebruaryEnd(2025, 2, 28);
const QDate kMarch(2025, 3, 1);
const QDate kMarchEnd(2025, 3, 31);

const QStringList kJanuaryRows = {QStringLiteral("2025-01-15 N1 100.00"), QStringLiteral("2025-01-20 X1 60.00"),
                                  QStringLiteral("2025-01-31 X1 换票")};
const QStringList kFebruaryRows = {QStringLiteral("2025-02-05 W1 换票"), QStringLiteral("2025-02-06 W1 换票"),
                                   QStringLiteral("2025-02-10 N2 50.00"), QStringLiteral("2025-02-24 X2 换票")};
const QStringList kMarchRows = {QStringLiteral("2025-03-03 Y1 换票"), QStringLiteral("2025-03-20 V1 90.00"),
                                QStringLiteral("2025-03-25 N3 25.00")};
const QStringList kQuarterRows = kJanuaryRows + kFebruaryRows + kMarchRows;

class VatDetailExchangedBills : public ::testing::TestWithParam<PeriodCase> {
protected:
    void SetUp() override { db.exec(QString::fromUtf8(kBills)); }
    SqliteFixture db;
};

TEST_P(VatDetailExchangedBills, AreExchangedInEveryPeriodAndLayout)
{
    const PeriodCase& c = GetParam();
    const Result<VatDetailResult> result = runOn(db.connection(), c.run, c.first, c.last);
    ASSERT_TRUE(result.ok()) << result.error().description.toStdString();
    QStringList bills;
    const DetailRow* totals = nullptr;
    const DetailRow* cash = nullptr;
    for (const DetailRow& row : result->Rows) {
        if (row.Kind == RowKind::Data)
            bills << billText(row);
        else if (row.Kind == RowKind::Total)
            totals = &row;
        else
            cash = &row;
    }
    EXPECT_EQ(bills.join(u'\n').toStdString(), c.rows.join(u'\n').toStdString());
    ASSERT_NE(totals, nullptr);
    EXPECT_EQ(totals->Total.toString().toStdString(), c.total);
    EXPECT_EQ(totals->Amounts.value(0).toString().toStdString(), c.total);
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->PayMethod, QStringLiteral("现金"));
    EXPECT_EQ(cash->Total.toString().toStdString(), c.total);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VatDetailExchangedBills,
    ::testing::Values(
        // X1 of S2 is named by X2, issued in February.
        PeriodCase{"January by bill", kJanuary, kJanuaryEnd, &QueryVatDetailRows, kJanuaryRows, "160.00"},
        PeriodCase{"January by slip", kJanuary, kJanuaryEnd, &QueryVatDetailRowsByBatch, kJanuaryRows, "160.00"},
        // X2 is named by X1, issued in January; both W1 by V1, issued in March.
        PeriodCase{"February by bill", kFebruary, kFebruaryEnd, &QueryVatDetailRows, kFebruaryRows, "50.00"},
        PeriodCase{"February by slip", kFebruary, kFebruaryEnd, &QueryVatDetailRowsByBatch, kFebruaryRows, "50.00"},
        // Y1 is named by Z1, issued in April.
        PeriodCase{"March by bill", kMarch, kMarchEnd, &QueryVatDetailRows, kMarchRows, "115.00"},
        PeriodCase{"March by slip", kMarch, kMarchEnd, &QueryVatDetailRowsByBatch, kMarchRows, "115.00"},
        // 160.00 + 50.00 + 115.00.
        PeriodCase{"quarter by bill", kJanuary, kMarchEnd, &QueryVatDetailRows, kQuarterRows, "325.00"},
        PeriodCase{"quarter by slip", kJanuary, kMarchEnd, &QueryVatDetailRowsByBatch, kQuarterRows, "325.00"}),
    [](const ::testing::TestParamInfo<PeriodCase>& info) { return CaseName(info.index, info.param.what); });

// The same check in the other shape: each column of the quarter's 合计 row and each of its
// payment-method rows against the sums of its three months', in both layouts.
TEST_F(VatDetailExchangedBills, TheQuartersTotalsAreTheSumsOfItsMonths)
{
    for (const VatRun run : {&QueryVatDetailRows, &QueryVatDetailRowsByBatch}) {
        const auto closingRows = [&](const QDate& first, const QDate& last) {
            QList<DetailRow> rows;
            const Result<VatDetailResult> result = runOn(db.connection(), run, first, last);
            EXPECT_TRUE(result.ok());
            for (const DetailRow& row : result->Rows) {
                if (row.Kind != RowKind::Data)
                    rows << row;
            }
            return rows;
        };
        const QList<DetailRow> quarter = closingRows(kJanuary, kMarchEnd);
        QList<Money> columns(quarter.value(0).Amounts.size());
        QList<Money> totals(quarter.size());
        for (const auto& [first, last] : {std::pair(kJanuary, kJanuaryEnd), std::pair(kFebruary, kFebruaryEnd),
                                          std::pair(kMarch, kMarchEnd)}) {
            const QList<DetailRow> month = closingRows(first, last);
            ASSERT_EQ(month.size(), quarter.size()); // 合  计 and 现金
            for (qsizetype j = 0; j < columns.size(); ++j)
                columns[j] += month[0].Amounts.value(j);
            for (qsizetype r = 0; r < month.size(); ++r)
                totals[r] += month[r].Total;
        }
        EXPECT_EQ(quarter[0].Amounts, columns);
        for (qsizetype r = 0; r < quarter.size(); ++r)
            EXPECT_EQ(quarter[r].Total, totals[r]) << quarter[r].PayMethod.toStdString();
    }
}

} // namespace

} // namespace kestrune
