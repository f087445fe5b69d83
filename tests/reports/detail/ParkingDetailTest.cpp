/*
 * Tests the parking detail report. fillMarch loads a SQLite fixture with bills of department D1
 * and a payment-method list, and marchInputs supplies two parking items and their property-company
 * shares. QueryParkingRows then merges bills into rows, and expectRows checks each row in order.
 * Other tests build rows by hand to pin how AppendParkingSummaryRows adds the 合计 and per-method
 * rows. The last test composes the query for both dialects to check bound values and that item
 * names stay out of the text.
 */
#include "reports/detail/ParkingDetail.h"

#include "reports/detail/PreIssuedParkingData.h"
#include "support/SqliteFixture.h"
#include "support/TsqlCheck.h"
#include "support/ChargeItems.h"

#include <gtest/gtest.h>

namespace kestrune {

namespace {

using namespace preissued_parking_data;

// Every item made here carries the same third argument, so the two items differ only in code and
// name.
ChargeItem parkingItem(const QString& code, const QString& name)
{
    return MakeChargeItem(code, name, QStringLiteral("停车费"));
}

// Items: 201 at 30 %, 202 at 40 % to the property company.
ParkingInputs marchInputs()
{
    ParkingInputs in;
    in.DeptCode = QStringLiteral("D1");
    in.Start = QDate(2024, 3, 1);
    in.End = QDate(2024, 3, 31);
    in.Items = {parkingItem(QStringLiteral("201"), QStringLiteral("临时停车")),
                parkingItem(QStringLiteral("202"), QStringLiteral("月租停车"))};
    // Worked example for 201 at 0.3: K001 is 110.00 with 10.00 tax, so net 100.00 gives property
    // 30.00 and developer 70.00.
    in.Shares.insert(QStringLiteral("201"), Rate::parse(u"0.3").value());
    in.Shares.insert(QStringLiteral("202"), Rate::parse(u"0.4").value());
    return in;
}

// A bill of D1 issued on 2024-03-01, with one line; `changes` adjusts the bill.
template <class Change>
void addBill(SqliteFixture& db, const QString& number, const QString& slip, const QString& collected, const QString& item,
             double amount, const QVariant& tax, Change changes)
{
    // Every bill here is issued on 2024-03-01. Which bills fall in the range therefore rests on
    // `collected`: X03 and X04 are collected just outside it and stay out.
    Bill b{number, slip};
    b.issued = QStringLiteral("2024-03-01 08:00:00");
    b.collected = collected;
    b.amount = amount;
    // Runs after the defaults, so a lambda can still override `issued` before the bill is
    // inserted, as K020 does.
    changes(b);
    insertBill(db, b);
    // Each bill gets exactly one line, for the bill's whole amount. A null tax, as on K002, is
    // shown as 0.00 tax in the expected row.
    insertLine(db, {number, slip, item, amount, tax});
}

// Used for bills that should differ from the defaults only in their collection time or item.
void noChange(Bill&) {}

void fillMarch(SqliteFixture& db)
{
    insertType(db, QStringLiteral("01"), QStringLiteral("收据"));
    insertSlip(db, QStringLiteral("S1"), QStringLiteral("01"));
    insertSlip(db, QStringLiteral("S2"), QStringLiteral("01"));
    // The row key is slip plus exact collection time. K001 to K003 share both and merge; K004, on
    // the same slip at `late`, does not.
    const QString early = QStringLiteral("2024-03-02 09:00:00");
    const QString late = QStringLiteral("2024-03-02 15:30:00");

    // One row: S1 at 09:00, K001 - K003; method of the first bill (blanks trimmed), medium of
    // the last (it has a transaction number).
    addBill(db, QStringLiteral("K002"), QStringLiteral("S1"), early, QStringLiteral("202"), 2.51, QVariant(),
            [](Bill& b) { b.payMethod = QStringLiteral("微信"); });
    // Inserted after K002, yet the row reads K001 - K003 and takes its trimmed method 现金. So the
    // range and method follow the bill numbers, not the insertion order.
    addBill(db, QStringLiteral("K001"), QStringLiteral("S1"), early, QStringLiteral("201"), 110.0, 10.0,
            [](Bill& b) { b.payMethod = QStringLiteral(" 现金 "); });
    // Only this bill has an order number, and that alone makes the merged row Electronic.
    addBill(db, QStringLiteral("K003"), QStringLiteral("S1"), early, QStringLiteral("202"), 2.51, 0.0,
            [](Bill& b) {
                b.payMethod = QStringLiteral("现金");
                b.orderNo = QStringLiteral("T123");
            });
    // Same slip, same day, another time: a row of its own.
    addBill(db, QStringLiteral("K004"), QStringLiteral("S1"), late, QStringLiteral("201"), 21.2, 1.2,
            [](Bill& b) { b.payMethod = QStringLiteral("微信"); });
    // Another slip at the same time: a row of its own, after S1's; its method is not listed.
    addBill(db, QStringLiteral("M001"), QStringLiteral("S2"), early, QStringLiteral("201"), 5.3, 0.3,
            [](Bill& b) { b.payMethod = QStringLiteral("支票"); });
    // A negative bill whose method sums to a negative total.
    addBill(db, QStringLiteral("K010"), QStringLiteral("S1"), QStringLiteral("2024-03-05 10:00:00"), QStringLiteral("201"),
            -53.0, -3.0, [](Bill& b) { b.payMethod = QStringLiteral("转账"); });
    // Issued before the range, collected on its end day.
    addBill(db, QStringLiteral("K020"), QStringLiteral("S2"), QStringLiteral("2024-03-31 23:00:00"), QStringLiteral("201"),
            10.6, 0.6, [](Bill& b) {
                // K004 records 微信. In the summary both are counted under the listed 微信支付: 21.20 +
                // 10.60 = 31.80.
                b.payMethod = QStringLiteral("微信支付");
                // Issued in February but collected at 23:00 on End's day, so it is kept: the
                // collection date decides.
                b.issued = QStringLiteral("2024-02-20 08:00:00");
            });

    // Bills that stay out.
    addBill(db, QStringLiteral("X01"), QStringLiteral("S1"), QStringLiteral("2024-03-10 09:00:00"), QStringLiteral("201"),
            7.0, 0.0, [](Bill& b) { b.voided = QStringLiteral("2024-03-11 09:00:00"); });
    // Exchanged bills stay out even though they were collected in range, as do voided ones like
    // X01.
    addBill(db, QStringLiteral("X02"), QStringLiteral("S1"), QStringLiteral("2024-03-10 09:00:00"), QStringLiteral("201"),
            7.0, 0.0, [](Bill& b) { b.exchanged = QStringLiteral("2024-03-12 09:00:00"); });
    // Collected at midnight on 04-01, the first instant after End, so it is excluded.
    addBill(db, QStringLiteral("X03"), QStringLiteral("S1"), QStringLiteral("2024-04-01 00:00:00"), QStringLiteral("201"),
            7.0, 0.0, noChange);
    // Collected one minute before Start, so it is excluded.
    addBill(db, QStringLiteral("X04"), QStringLiteral("S1"), QStringLiteral("2024-02-29 23:59:00"), QStringLiteral("201"),
            7.0, 0.0, noChange);
    addBill(db, QStringLiteral("X05"), QStringLiteral("S1"), QStringLiteral("2024-03-10 09:00:00"), QStringLiteral("201"),
            7.0, 0.0, [](Bill& b) { b.dept = QStringLiteral("D2"); });
    // Item 999 is not in Items, so this bill has nothing to report.
    addBill(db, QStringLiteral("X06"), QStringLiteral("S1"), QStringLiteral("2024-03-10 09:00:00"), QStringLiteral("999"),
            7.0, 0.0, noChange);
    // X07 is inserted directly so `collected` stays unset. It still has a line, so only the
    // missing collection keeps it out.
    Bill open{QStringLiteral("X07"), QStringLiteral("S1")}; // never collected
    open.issued = QStringLiteral("2024-03-10 09:00:00");
    insertBill(db, open);
    insertLine(db, {QStringLiteral("X07"), QStringLiteral("S1"), QStringLiteral("201"), 7.0, 0.0});

    // The payment methods, in this order; the NULL name is skipped, 支付宝 sums to 0.
    for (const QVariant& name : {QVariant(QStringLiteral("支付宝")), QVariant(QStringLiteral("现金")), QVariant(),
                                 QVariant(QStringLiteral("微信支付")), QVariant(QStringLiteral("转账"))})
        db.insert(QStringLiteral("收款方式列表"), {QStringLiteral("收款方式")}, {name});
}

// One expected row. Summary rows leave `amounts` empty and keep the Paper default for medium.
struct ExpectedRow {
    const char* range;
    const char* payMethod;
    // Three values per item, in the order of Items, so six entries for the two parking items.
    QStringList amounts; // per item: developer, property, tax
    const char* total;
    BillMedium medium = BillMedium::Paper;
};

void expectRows(const QList<ParkingRow>& rows, const QList<ExpectedRow>& expected)
{
    // A fatal assert, so the loop below never indexes past the shorter list.
    ASSERT_EQ(rows.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const ExpectedRow& e = expected[i];
        EXPECT_EQ(rows[i].NumberRange, QString::fromUtf8(e.range));
        EXPECT_EQ(rows[i].PayMethod, QString::fromUtf8(e.payMethod));
        EXPECT_EQ(texts(rows[i].Amounts), e.amounts);
        // Totals are compared as text, so the sign and the two decimals are both checked.
        EXPECT_EQ(rows[i].Total.toString(), QString::fromUtf8(e.total));
        EXPECT_EQ(rows[i].Medium, e.medium);
    }
}

TEST(ParkingDetail, MarchReportMergesBillsAndAddsTotals)
{
    SqliteFixture db;
    fillMarch(db);
    // fillMarch must run first: the query reads the bills and the method list from the same
    // connection.
    const Result<QList<ParkingRow>> result = QueryParkingRows(db.connection(), marchInputs());
    ASSERT_TRUE(result.ok()) << result.error().description.toStdString();

    // K001: 110.00/10.00 at 30 %: net 100.00, property 30.00, developer 70.00, tax 10.00.
    // K002, K003: 2.51 at 40 % = 1.004 -> 1.00 each (2.00, not 2.01), developer 1.51 each.
    const QList<ExpectedRow> expected = {
        {"K001 - K003", "现金", L({"70.00", "30.00", "10.00", "3.02", "2.00", "0.00"}), "115.02", BillMedium::Electronic},
        {"M001", "支票", L({"3.50", "1.50", "0.30", "0.00", "0.00", "0.00"}), "5.30", BillMedium::Paper},
        {"K004", "微信", L({"14.00", "6.00", "1.20", "0.00", "0.00", "0.00"}), "21.20", BillMedium::Paper},
        {"K010", "转账", L({"-35.00", "-15.00", "-3.00", "0.00", "0.00", "0.00"}), "-53.00", BillMedium::Paper},
        {"K020", "微信支付", L({"7.00", "3.00", "0.60", "0.00", "0.00", "0.00"}), "10.60", BillMedium::Paper},
        // 115.02 + 5.30 + 21.20 - 53.00 + 10.60
        {"合计", "", {}, "99.12"},
        {"其中", "现金", {}, "115.02"},
        {"", "微信支付", {}, "31.80"}, // 微信 21.20 + 微信支付 10.60
        {"", "转账", {}, "-53.00"},
    };
    expectRows((*result), expected);
}

TEST(ParkingDetail, MethodRowsCountBillRowsOnly)
{
    // An empty method name counts the bill rows without a method, never the "合计" row.
    QList<ParkingRow> rows(3);
    rows[0].NumberRange = QStringLiteral("A1");
    // fromUnits(1000) prints as 10.00, so a unit is one hundredth.
    rows[0].Total = Money::fromUnits(1000);
    rows[1].NumberRange = QStringLiteral("A2");
    rows[1].PayMethod = QStringLiteral("现金");
    rows[1].Total = Money::fromUnits(250);
    rows[2].NumberRange = QStringLiteral("A3");
    rows[2].PayMethod = QStringLiteral("微信");
    rows[2].Total = Money::fromUnits(-250);
    // 银行卡 has no bills, so it yields no row. 微信 on A3 counts under 微信支付 as -2.50.
    AppendParkingSummaryRows(rows, {QStringLiteral("现金"), QString(), QStringLiteral("微信支付"), QStringLiteral("银行卡")});
    expectRows(rows.mid(3), {
                                {"合计", "", {}, "10.00"},
                                {"其中", "现金", {}, "2.50"},
                                {"", "", {}, "10.00"},
                                {"", "微信支付", {}, "-2.50"},
                            });
    const RowKind kinds[] = {RowKind::Data, RowKind::Data, RowKind::Data, RowKind::Total, RowKind::PaymentMethod,
                             RowKind::PaymentMethod, RowKind::PaymentMethod};
    ASSERT_EQ(rows.size(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(rows[i].Kind, kinds[i]) << i;
}

TEST(ParkingDetail, AMethodListedTwiceGivesOneRow)
{
    QList<ParkingRow> rows(2);
    rows[0].NumberRange = QStringLiteral("A1");
    rows[0].PayMethod = QStringLiteral("现金");
    rows[0].Total = Money::fromUnits(1200);
    rows[1].NumberRange = QStringLiteral("A2");
    rows[1].PayMethod = QStringLiteral("微信支付");
    rows[1].Total = Money::fromUnits(300);
    // The repeated 微信支付 yields one row, placed where it is first listed.
    AppendParkingSummaryRows(rows, {QStringLiteral("微信支付"), QStringLiteral("现金"), QStringLiteral("微信支付")});
    expectRows(rows.mid(2), {
                                {"合计", "", {}, "15.00"},
                                {"其中", "微信支付", {}, "3.00"},
                                {"", "现金", {}, "12.00"},
                            });
}

TEST(ParkingDetail, NoBillGivesNoRowsAtAll)
{
    SqliteFixture db;
    fillMarch(db);
    ParkingInputs in = marchInputs();
    in.Start = QDate(2024, 5, 1);
    in.End = QDate(2024, 5, 31);
    const Result<QList<ParkingRow>> result = QueryParkingRows(db.connection(), in);
    EXPECT_TRUE(result.ok());
    // With no bill in range, not even a 合计 row is added.
    EXPECT_TRUE((*result).isEmpty());
}

TEST(ParkingDetail, FailedMethodQueryReturnsTheErrorAndNoRows)
{
    SqliteFixture db;
    fillMarch(db);
    // Without the method list the whole query fails, instead of returning rows without a summary.
    db.exec(QStringLiteral("DROP TABLE 收款方式列表"));
    const Result<QList<ParkingRow>> result = QueryParkingRows(db.connection(), marchInputs());
    ASSERT_FALSE(result.ok());
}

TEST(ParkingDetail, LargeQueryStaysUnderTheParameterLimitAndParses)
{
    ParkingInputs in = marchInputs();
    in.Items.clear();
    for (int i = 0; i < 200; ++i) {
        // Each name contains a quote; the text must hold none of them, so names travel only as
        // bound values.
        in.Items << parkingItem(QStringLiteral("P%1").arg(i), QStringLiteral("车位'%1").arg(i));
        in.Shares.insert(QStringLiteral("P%1").arg(i), Rate::parse(u"0.3").value());
    }
    for (SqlDialect dialect : {SqlDialect::sqlServer(), SqlDialect::sqlite()}) {
        const Query q = ComposeParkingQuery(dialect, in);
        // Every marker must match a bound value, and the total must stay under 2000 for both
        // dialects.
        EXPECT_EQ(countParameterMarkers(q.text), q.values.size());
        EXPECT_LT(q.values.size(), 2000);
        EXPECT_FALSE(q.text.contains(QStringLiteral("车位")));
    }
    EXPECT_EQ(tsqlParseError(ComposeParkingQuery(SqlDialect::sqlServer(), in).text), QString());
}

} // namespace

} // namespace kestrune
