#include "reports/detail/VatDetail.h"

#include "support/SqliteFixture.h"
#include "support/ChargeItems.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kestrune {

// How each bill of a VAT invoicing detail run is classified: the order of the tests, the
// sign test on the bill's own amount (a NULL amount is not "0 or more"), the month and day
// limits of the pre-issue test, and the bills internal exchanges name, matched on number and
// slip, in both runs.

namespace {

// Department D1 from `start` to 2024-03-31, one accepted type, item 01 物业费.
VatDetailInput marchRun(const QDate& start, const QString& type)
{
    VatDetailInput in;
    in.DeptCode = QStringLiteral("D1");
    in.StartDate = start;
    in.EndDate = QDate(2024, 3, 31);
    in.InvoiceTypes = {type};
    in.Items = {MakeChargeItem(QStringLiteral("01"), QStringLiteral("物业费"), QStringLiteral("物业"))};
    return in;
}

// Period 2024-03-10 .. 2024-03-31, department D1, one ordinary item 01, type T5 (收据).
// Every bill of D1 has one line of 10.00 without tax, so a normal row totals 10.00.
struct BillCase {
    const char* no;
    const char* issued;
    const char* collected; // nullptr: not collected
    const char* voided;    // nullptr: valid
    const char* replaced;  // 被换票票据编号, nullptr: none
    QVariant amount;       // 票据.金额
    const char* expected;  // status word, or the total of a normal row, in both runs
};

const QVariant kNull;

const BillCase kBills[] = {
    // Void: "作废" from 0 on, "负票" below 0 and for a missing amount.
    {"A01", "2024-03-12 10:00:00", "2024-03-12 10:00:00", "2024-03-13 10:00:00", nullptr, kNull, "负票"},
    {"A02", "2024-03-12 10:00:00", "2024-03-12 10:00:00", "2024-03-13 10:00:00", nullptr, 0, "作废"},
    {"A03", "2024-03-12 10:00:00", "2024-03-12 10:00:00", "2024-03-13 10:00:00", nullptr, -0.01, "负票"},
    // Replacing another bill.
    {"A04", "2024-03-12 10:00:00", "2024-03-12 10:00:00", nullptr, "X1", kNull, "换负"},
    {"A05", "2024-03-12 10:00:00", "2024-03-12 10:00:00", nullptr, "X2", 0, "换票"},
    // Named by an internal exchange (E1 in SetUp).
    {"A06", "2024-03-12 10:00:00", "2024-03-12 10:00:00", nullptr, nullptr, kNull, "换负"},
    // Collected on the end day: not pre-issued.
    {"A07", "2024-03-05 10:00:00", "2024-03-31 23:00:00", nullptr, nullptr, 10, "10.00"},
    // Collected the day after the end day.
    {"A08", "2024-03-10 00:00:00", "2024-04-01 00:00:00", nullptr, nullptr, 10, "预开"},
    {"A09", "2024-03-31 23:59:00", nullptr, nullptr, nullptr, 10, "预开"},
    // Issued in an earlier month, collected in the period.
    {"A10", "2024-02-29 10:00:00", "2024-03-10 10:00:00", nullptr, nullptr, 10, "10.00"},
    // Issued in the start month before the start day, collected in the period.
    {"A11", "2024-03-01 10:00:00", "2024-03-10 10:00:00", nullptr, nullptr, 10, "10.00"},
    // Void and exchanged: void comes first.
    {"A12", "2024-03-12 10:00:00", "2024-03-12 10:00:00", "2024-03-12 11:00:00", nullptr, 5, "作废"},
    // Replacing another bill and not collected: the replacement comes before the pre-issue.
    {"A13", "2024-03-12 10:00:00", nullptr, nullptr, "X3", 5, "换票"},
    // Named by an exchange and not collected: the exchange comes before the pre-issue.
    {"A14", "2024-03-12 10:00:00", nullptr, nullptr, nullptr, 5, "换票"},
    // Only part of a named number: not exchanged.
    {"A1", "2024-03-12 10:00:00", "2024-03-12 10:00:00", nullptr, nullptr, 5, "10.00"},
    // The named number in another slip (E4 names A15 of slip S5; this one is in S5b).
    {"A15", "2024-03-12 10:00:00", "2024-03-12 10:00:00", nullptr, nullptr, 5, "10.00"},
};

class VatDetailClassification : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.exec(QStringLiteral(
            "INSERT INTO 票据类型 (票据类型代号,票据类型,定额) VALUES ('T5','收据',0);"
            "INSERT INTO 票据入库单 (入库单编号,票据类型编号) VALUES ('S5','T5'),('S5b','T5');"
            "INSERT INTO 收款方式列表 (收款方式) VALUES ('现金');"
            // The bills of D2 that took part in internal exchanges, each naming a bill of D1.
            "INSERT INTO 票据 (票据编号,入库单编号,开票部门编号,开票日期,收款日期,内换日期,内换票据编号,"
            "对应调换票据入库单,金额) VALUES "
            "('E1','S5','D2','2024-03-12 10:00:00','2024-03-12 10:00:00','2024-03-12 10:00:00','A06','S5',1),"
            "('E2','S5','D2','2024-03-12 10:00:00','2024-03-12 10:00:00','2024-03-12 10:00:00','A12','S5',1),"
            "('E3','S5','D2','2024-03-12 10:00:00','2024-03-12 10:00:00','2024-03-12 10:00:00','A14','S5',1),"
            "('E4','S5','D2','2024-03-12 10:00:00','2024-03-12 10:00:00','2024-03-12 10:00:00','A15','S5',1);"));
        const QStringList billColumns = {QStringLiteral("票据编号"), QStringLiteral("入库单编号"),
                                         QStringLiteral("开票部门编号"), QStringLiteral("开票日期"),
                                         QStringLiteral("收款日期"), QStringLiteral("作废日期"),
                                         QStringLiteral("被换票票据编号"), QStringLiteral("金额"),
                                         QStringLiteral("收款方式")};
        const QStringList lineColumns = {QStringLiteral("票据编号"), QStringLiteral("入库单编号"),
                                         QStringLiteral("收费项目代号"), QStringLiteral("金额"),
                                         QStringLiteral("税额")};
        auto text = [](const char* s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); };
        for (const BillCase& b : kBills) {
            const QString slip = QString::fromUtf8(b.no) == QStringLiteral("A15") ? QStringLiteral("S5b")
                                                                                   : QStringLiteral("S5");
            db.insert(QStringLiteral("票据"), billColumns,
                      {text(b.no), slip, QStringLiteral("D1"), text(b.issued), text(b.collected), text(b.voided),
                       text(b.replaced), b.amount, QStringLiteral("现金")});
            db.insert(QStringLiteral("票据开票数据"), lineColumns,
                      {text(b.no), slip, QStringLiteral("01"), 10, QVariant()});
        }
    }

    static VatDetailInput input() { return marchRun(QDate(2024, 3, 10), QStringLiteral("T5")); }

    SqliteFixture db;
};

// What a bill row shows in its payment-method column: the status word of a classified row
// (whose amounts and total are all 0), or the total of a normal row.
QString outcome(const DetailRow& row)
{
    if (row.Status != BillStatus::None) {
        for (const Money& amount : row.Amounts) {
            if (!amount.isZero())
                return QStringLiteral("classified row with an amount");
        }
        if (!row.Total.isZero())
            return QStringLiteral("classified row with a total");
        if (!row.PayMethod.isEmpty())
            return QStringLiteral("classified row with a method");
        return row.methodText();
    }
    return row.Total.toString();
}

TEST_F(VatDetailClassification, EachBillGetsItsStatusWordOrItsAmounts)
{
    struct Run {
        const char* name;
        Result<VatDetailResult> (*run)(Connection&, const VatDetailInput&);
    };
    for (const Run& r : {Run{"detail", &QueryVatDetailRows}, Run{"by batch", &QueryVatDetailRowsByBatch}}) {
        const Result<VatDetailResult> result = r.run(db.connection(), input());
        ASSERT_TRUE(result.ok()) << result.error().description.toStdString();
        const qsizetype bills = std::size(kBills);
        ASSERT_GE(result->Rows.size(), bills + 1) << r.name;
        QHash<QString, QString> got;
        Money normalSum;
        for (qsizetype i = 0; i < bills; ++i) {
            const DetailRow& row = result->Rows[i];
            got.insert(row.BillNo, outcome(row));
            normalSum += row.Total;
        }
        Money wantSum;
        for (const BillCase& b : kBills) {
            const QString want = QString::fromUtf8(b.expected);
            EXPECT_EQ(got.value(QString::fromUtf8(b.no)), want) << r.name << " " << b.no;
            if (want == QStringLiteral("10.00"))
                wantSum += Money::fromUnits(1000);
        }
        EXPECT_EQ(normalSum, wantSum) << r.name;
        EXPECT_EQ(result->Rows[bills].DateText, QStringLiteral("合  计")) << r.name;
        EXPECT_EQ(result->Rows[bills].Total, wantSum) << r.name;
    }
}

} // namespace

namespace {

// The amounts of one bill with lines of an ordinary item 01 and a parking item 02 (property
// share 30 %): each column is the bill's sum taken to two decimals, halves away from zero,
// the developer share the net less the rounded property share.
struct AmountCase {
    const char* what;
    QVariantList lines; // per line: item code, amount, tax
    const char* expected; // 01 net, tax; 02 developer, property, tax | total
};

void PrintTo(const AmountCase& c, std::ostream* out)
{
    *out << c.what;
}

class VatDetailItemAmounts : public ::testing::TestWithParam<AmountCase> {};

TEST_P(VatDetailItemAmounts, ColumnsAreTheBillsSumsRoundedHalfAwayFromZero)
{
    const AmountCase& c = GetParam();
    SqliteFixture db;
    db.exec(QStringLiteral(
        "INSERT INTO 票据类型 (票据类型代号,票据类型,定额) VALUES ('T1','增值税专用发票',0);"
        "INSERT INTO 票据入库单 (入库单编号,票据类型编号) VALUES ('S1','T1');"
        "INSERT INTO 收款方式列表 (收款方式) VALUES ('现金');"
        "INSERT INTO 票据 (票据编号,入库单编号,开票部门编号,开票日期,收款日期,金额,收款方式) VALUES "
        "('B1','S1','D1','2024-03-15 10:00:00','2024-03-15 10:00:00',1,'现金')"));
    for (qsizetype i = 0; i + 2 < c.lines.size(); i += 3)
        db.insert(QStringLiteral("票据开票数据"),
                  {QStringLiteral("票据编号"), QStringLiteral("入库单编号"), QStringLiteral("收费项目代号"),
                   QStringLiteral("金额"), QStringLiteral("税额")},
                  {QStringLiteral("B1"), QStringLiteral("S1"), c.lines[i], c.lines[i + 1], c.lines[i + 2]});
    VatDetailInput in = marchRun(QDate(2024, 3, 1), QStringLiteral("T1"));
    in.Items << MakeChargeItem(QStringLiteral("02"), QStringLiteral("停车费"), QStringLiteral("停车收费"));
    in.PropertyShares.insert(QStringLiteral("02"), Rate::fromUnits(300000));
    for (auto run : {&QueryVatDetailRows, &QueryVatDetailRowsByBatch}) {
        const Result<VatDetailResult> result = run(db.connection(), in);
        ASSERT_TRUE(result.ok()) << result.error().description.toStdString();
        ASSERT_EQ(result->Rows.size(), 3) << c.what; // the bill, 合  计, 其中 现金
        QStringList amounts;
        for (const Money& m : result->Rows[0].Amounts)
            amounts << m.toString();
        EXPECT_EQ(amounts.join(u' ') + QStringLiteral(" | ") + result->Rows[0].Total.toString(),
                  QString::fromUtf8(c.expected))
            << c.what;
        EXPECT_EQ(result->Rows[2].Total, result->Rows[0].Total) << c.what;
    }
}

const QVariant kNoTax;

INSTANTIATE_TEST_SUITE_P(
    Cases, VatDetailItemAmounts,
    ::testing::Values(
        AmountCase{"negative half cents round away from zero", {QStringLiteral("01"), -10.005, -0.125},
                   "-9.88 -0.13 0.00 0.00 0.00 | -10.01"},
        AmountCase{"lines are summed before rounding", {QStringLiteral("01"), 0.004, kNoTax, QStringLiteral("01"), 0.004, kNoTax},
                   "0.01 0.00 0.00 0.00 0.00 | 0.01"},
        AmountCase{"100.05 at 30 %: property 30.015 rounds up", {QStringLiteral("02"), 100.05, kNoTax},
                   "0.00 0.00 70.03 30.02 0.00 | 100.05"},
        AmountCase{"negative parking half cent", {QStringLiteral("02"), -0.05, kNoTax},
                   "0.00 0.00 -0.03 -0.02 0.00 | -0.05"},
        AmountCase{"a NULL tax beside a tax counts 0 in the net, the tax sums the rest",
                   {QStringLiteral("01"), 50, kNoTax, QStringLiteral("01"), 53, 3},
                   "100.00 3.00 0.00 0.00 0.00 | 103.00"}),
    [](const ::testing::TestParamInfo<AmountCase>& info) { return CaseName(info.index, info.param.what); });

} // namespace

} // namespace kestrune
