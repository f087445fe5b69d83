#include "reports/detail/PreIssuedDetail.h"

#include "reports/detail/ChargeItemQueries.h"
#include "reports/detail/PreIssuedParkingData.h"
#include "support/SqliteFixture.h"
#include "support/TsqlCheck.h"
#include "support/ChargeItems.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

namespace kestrune {

namespace {

using namespace preissued_parking_data;

// Items: 101 management fee (net, tax), 201 parking (developer, property, tax) at 30 %.
PreIssuedInputs marchInputs()
{
    PreIssuedInputs in;
    in.DeptCode = QStringLiteral("D1");
    in.Start = QDate(2024, 3, 1);
    in.End = QDate(2024, 3, 31);
    in.InvoiceTypes = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04")};
    in.Items = {MakeChargeItem(QStringLiteral("101"), QStringLiteral("物业费"), QStringLiteral("物业")),
                MakeChargeItem(QStringLiteral("201"), QStringLiteral("停车费"), QStringLiteral("停车收费"))};
    in.Shares.insert(QStringLiteral("201"), Rate::parse(u"0.3").value());
    return in;
}

void addTypesAndSlips(SqliteFixture& db)
{
    insertType(db, QStringLiteral("01"), QStringLiteral("增值税专用发票"));
    insertType(db, QStringLiteral("02"), QStringLiteral("增值税普通发票"));
    insertType(db, QStringLiteral("03"), QStringLiteral("全电发票"));
    insertType(db, QStringLiteral("04"), QStringLiteral("收据"));
    insertType(db, QStringLiteral("05"), QStringLiteral("定额发票")); // not in the accepted list
    insertSlip(db, QStringLiteral("S1"), QStringLiteral("01"));
    insertSlip(db, QStringLiteral("S2"), QStringLiteral("02"));
    insertSlip(db, QStringLiteral("S3"), QStringLiteral("03"));
    insertSlip(db, QStringLiteral("S4"), QStringLiteral("04"));
    insertSlip(db, QStringLiteral("S5"), QStringLiteral("05"));
}

// A bill of D1 with one line of item 101 of 10.00; `changes` adjusts it.
template <class Change>
void addBill(SqliteFixture& db, const QString& number, const QString& slip, Change changes)
{
    Bill b{number, slip};
    b.issued = QStringLiteral("2024-03-20 10:00:00");
    changes(b);
    insertBill(db, b);
    insertLine(db, {number, slip, QStringLiteral("101"), 10.0, 0.0});
}

// Every bill of the March report, with its lines; the expected rows are worked out in the
// test below.
void fillMarch(SqliteFixture& db)
{
    addTypesAndSlips(db);
    Bill b07{QStringLiteral("B07"), QStringLiteral("S4")}; // receipt type: no number column
    b07.issued = QStringLiteral("2024-03-01 00:00:00");
    insertBill(db, b07);
    insertLine(db, {QStringLiteral("B07"), QStringLiteral("S4"), QStringLiteral("101"), 21.2, QVariant()});

    Bill b01{QStringLiteral("B01"), QStringLiteral("S1")}; // special, with the parking split
    b01.issued = QStringLiteral("2024-03-05 10:00:00");
    b01.payer = QStringLiteral("甲\r\n乙");
    insertBill(db, b01);
    insertLine(db, {QStringLiteral("B01"), QStringLiteral("S1"), QStringLiteral("101"), 100.0, 6.0});
    insertLine(db, {QStringLiteral("B01"), QStringLiteral("S1"), QStringLiteral("101"), 6.0, 0.0});
    insertLine(db, {QStringLiteral("B01"), QStringLiteral("S1"), QStringLiteral("201"), 10.6, 0.6});
    insertLine(db, {QStringLiteral("B01"), QStringLiteral("S1"), QStringLiteral("999"), 99.0, 0.0}); // not extracted

    Bill b01b{QStringLiteral("B01"), QStringLiteral("S2")}; // same number, another slip: its own amounts
    b01b.issued = QStringLiteral("2024-03-05 11:00:00");
    insertBill(db, b01b);
    insertLine(db, {QStringLiteral("B01"), QStringLiteral("S2"), QStringLiteral("101"), 20.0, 0.0});

    Bill b08{QStringLiteral("B08"), QStringLiteral("S3")}; // fully digital, replaced nothing
    b08.issued = QStringLiteral("2024-03-15 09:00:00");
    insertBill(db, b08);
    insertLine(db, {QStringLiteral("B08"), QStringLiteral("S3"), QStringLiteral("201"), 33.33, QVariant()});

    // Fully digital invoices that replaced another bill: R1/S1 has code 01 (special), R2/S2
    // has 04 (ordinary), R9/S1 does not exist (ordinary).
    struct Replacement {
        const char* number;
        const char* issued;
        const char* replacedNo;
        const char* replacedSlip;
        double amount;
        double tax;
    };
    for (const Replacement& r : {Replacement{"B09", "2024-03-16 09:00:00", "R1", "S1", 10.0, 1.0},
                                 Replacement{"B10", "2024-03-17 09:00:00", "R2", "S2", 5.0, 0.0},
                                 Replacement{"B11", "2024-03-18 09:00:00", "R9", "S1", 1.0, 0.0}}) {
        Bill b{QString::fromUtf8(r.number), QStringLiteral("S3")};
        b.issued = QString::fromUtf8(r.issued);
        b.replacedNo = QString::fromUtf8(r.replacedNo);
        b.replacedSlip = QString::fromUtf8(r.replacedSlip);
        insertBill(db, b);
        insertLine(db, {b.number, b.slip, QStringLiteral("101"), r.amount, r.tax});
    }

    Bill b02{QStringLiteral("B02"), QStringLiteral("S2")}; // issued on the end day, collected the day after
    b02.issued = QStringLiteral("2024-03-31 23:59:00");
    b02.collected = QStringLiteral("2024-04-01 00:01:00");
    b02.address = QStringLiteral("一号楼");
    insertBill(db, b02);
    insertLine(db, {QStringLiteral("B02"), QStringLiteral("S2"), QStringLiteral("101"), 53.0, 3.0});

    // The replaced bills, issued long before: R2 of S2 has code 04, R2 of S1 (same number,
    // another slip) has 01 and must not decide B10's column.
    for (const auto& [no, slip, code] : {std::tuple{"R1", "S1", "01"}, std::tuple{"R2", "S2", "04"}, std::tuple{"R2", "S1", "01"}}) {
        Bill r{QString::fromUtf8(no), QString::fromUtf8(slip)};
        r.issued = QStringLiteral("2023-12-01 09:00:00");
        r.invoiceCode = QString::fromUtf8(code);
        insertBill(db, r);
    }

    // Bills that stay out.
    addBill(db, QStringLiteral("X01"), QStringLiteral("S2"), [](Bill& b) { b.collected = QStringLiteral("2024-03-31 08:00:00"); });
    addBill(db, QStringLiteral("X02"), QStringLiteral("S1"), [](Bill& b) { b.voided = QStringLiteral("2024-03-21 00:00:00"); });
    addBill(db, QStringLiteral("X03"), QStringLiteral("S2"), [](Bill& b) { b.exchanged = QStringLiteral("2024-03-22 00:00:00"); });
    addBill(db, QStringLiteral("X04"), QStringLiteral("S5"), [](Bill&) {});
    addBill(db, QStringLiteral("X05"), QStringLiteral("S1"), [](Bill& b) { b.dept = QStringLiteral("D2"); });
    addBill(db, QStringLiteral("X06"), QStringLiteral("S1"), [](Bill& b) { b.issued = QStringLiteral("2024-02-29 23:59:00"); });
    addBill(db, QStringLiteral("X07"), QStringLiteral("S1"), [](Bill& b) { b.issued = QStringLiteral("2024-04-01 00:00:00"); });
    Bill x08{QStringLiteral("X08"), QStringLiteral("S1")}; // only an item that was not extracted
    x08.issued = QStringLiteral("2024-03-20 10:00:00");
    insertBill(db, x08);
    insertLine(db, {QStringLiteral("X08"), QStringLiteral("S1"), QStringLiteral("999"), 8.0, 0.0});
}

struct ExpectedRow {
    const char* date;
    const char* special;
    const char* ordinary;
    QStringList amounts; // 物业费 net, tax; 停车费 developer, property, tax
    const char* total;
    BillStatus status;
    const char* payer;
};

// The rows as expected, the last one the totals row. Call with ASSERT_NO_FATAL_FAILURE.
void expectRows(const QList<PreIssuedRow>& rows, const QList<ExpectedRow>& expected)
{
    ASSERT_EQ(rows.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const PreIssuedRow& row = rows[i];
        const ExpectedRow& e = expected[i];
        EXPECT_EQ(row.DateText, QString::fromUtf8(e.date));
        EXPECT_EQ(row.SpecialNo, QString::fromUtf8(e.special));
        EXPECT_EQ(row.OrdinaryNo, QString::fromUtf8(e.ordinary));
        EXPECT_EQ(texts(row.Amounts), e.amounts);
        EXPECT_EQ(row.Total.toString(), QString::fromUtf8(e.total));
        EXPECT_EQ(row.Status, e.status);
        EXPECT_EQ(row.Payer, QString::fromUtf8(e.payer));
        EXPECT_EQ(row.Kind, i + 1 == expected.size() ? RowKind::Total : RowKind::Data);
    }
}

TEST(PreIssuedDetail, MarchReportRowsAndTotals)
{
    SqliteFixture db;
    fillMarch(db);
    const Result<QList<PreIssuedRow>> result = QueryPreIssuedRows(db.connection(), marchInputs());
    ASSERT_TRUE(result.ok()) << result.error().description.toStdString();

    constexpr BillStatus kPre = BillStatus::PreIssued;
    // 10.60 with 0.60 tax at 30 %: net 10.00, property 3.00, developer 7.00.
    // B08: 33.33 without tax: property 9.999 -> 10.00, developer 33.33 - 10.00 = 23.33.
    const QList<ExpectedRow> expected = {
        {"2024-03-01", "", "", L({"21.20", "0.00", "0.00", "0.00", "0.00"}), "21.20", kPre, ""},
        {"2024-03-05", "B01", "", L({"100.00", "6.00", "7.00", "3.00", "0.60"}), "116.60", kPre, "甲乙"},
        {"2024-03-05", "", "B01", L({"20.00", "0.00", "0.00", "0.00", "0.00"}), "20.00", kPre, ""},
        {"2024-03-15", "", "B08", L({"0.00", "0.00", "23.33", "10.00", "0.00"}), "33.33", kPre, ""},
        {"2024-03-16", "B09", "", L({"9.00", "1.00", "0.00", "0.00", "0.00"}), "10.00", kPre, ""},
        {"2024-03-17", "", "B10", L({"5.00", "0.00", "0.00", "0.00", "0.00"}), "5.00", kPre, ""},
        {"2024-03-18", "", "B11", L({"1.00", "0.00", "0.00", "0.00", "0.00"}), "1.00", kPre, ""},
        {"2024-03-31", "", "B02", L({"50.00", "3.00", "0.00", "0.00", "0.00"}), "53.00", kPre, " 一号楼"},
        // 21.20+100+20+9+5+1+50 = 206.20; 6+1+3 = 10.00; 7+23.33; 3+10; 0.60
        {"合  计", "", "", L({"206.20", "10.00", "30.33", "13.00", "0.60"}), "260.13", BillStatus::None, ""},
    };
    ASSERT_NO_FATAL_FAILURE(expectRows(*result, expected));
}

// A pre-issued bill refunded and replaced by a new one for the same amount: the refunded
// bill is open no more, and only its replacement stands in the report and its items.
// January 2025, department D1:
// - B1, ordinary (S2), issued 01-10, collected 02-03: 101 1,000.00 (tax 56.60), parking 201
//   218.00 (tax 18.00) at 30 %: net 200.00, property 60.00, developer 140.00; 1,218.00.
// - P1, special (S1, invoice code 01), issued 01-05, never collected, refunded 01-20:
//   101 3,289.66 (tax 186.21).
// - P2, fully digital (S3), issued 01-20, never collected, replaces P1 (code 01: under
//   专用发票): 101 3,289.66 (tax 186.21), net 3,103.45.
// - P3, special (S1), issued 01-08, never collected, refunded 01-09, never replaced: the
//   only bill carrying 301.
void fillRefundAndReplacement(SqliteFixture& db)
{
    addTypesAndSlips(db);
    const QStringList itemColumns{QStringLiteral("dh"), QStringLiteral("XM"), QStringLiteral("税率"), QStringLiteral("收费类别")};
    db.insert(QStringLiteral("setupsfxm"), itemColumns, {QStringLiteral("101"), QStringLiteral("物业费"), 0.06, QStringLiteral("物业")});
    db.insert(QStringLiteral("setupsfxm"), itemColumns, {QStringLiteral("201"), QStringLiteral("停车费"), 0.09, QStringLiteral("停车收费")});
    db.insert(QStringLiteral("setupsfxm"), itemColumns, {QStringLiteral("301"), QStringLiteral("水费"), 0.03, QStringLiteral("水费")});

    // A bill of D1 issued on `issued` with one line per (item, amount, tax); `change`
    // adjusts it.
    struct LineOf {
        const char* item;
        double amount;
        double tax;
    };
    const auto add = [&db](const char* number, const char* slip, const char* issued, std::initializer_list<LineOf> lines,
                           const std::function<void(Bill&)>& change) {
        Bill b{QString::fromUtf8(number), QString::fromUtf8(slip)};
        b.issued = QString::fromUtf8(issued);
        change(b);
        insertBill(db, b);
        for (const LineOf& l : lines)
            insertLine(db, {b.number, b.slip, QString::fromUtf8(l.item), l.amount, l.tax});
    };
    add("B1", "S2", "2025-01-10 09:00:00", {{"101", 1000.0, 56.6}, {"201", 218.0, 18.0}},
        [](Bill& b) { b.collected = QStringLiteral("2025-02-03 10:00:00"); });
    add("P1", "S1", "2025-01-05 09:00:00", {{"101", 3289.66, 186.21}}, [](Bill& b) {
        b.refunded = QStringLiteral("2025-01-20 09:00:00");
        b.invoiceCode = QStringLiteral("01");
    });
    add("P2", "S3", "2025-01-20 09:30:00", {{"101", 3289.66, 186.21}}, [](Bill& b) {
        b.replacedNo = QStringLiteral("P1");
        b.replacedSlip = QStringLiteral("S1");
    });
    add("P3", "S1", "2025-01-08 09:00:00", {{"301", 40.0, 1.17}},
        [](Bill& b) { b.refunded = QStringLiteral("2025-01-09 09:00:00"); });
}

TEST(PreIssuedDetail, ARefundedBillIsLeftOutAndItsReplacementStands)
{
    SqliteFixture db;
    fillRefundAndReplacement(db);
    const QStringList types = marchInputs().InvoiceTypes;
    struct Case {
        const char* name;
        QDate start;
        QDate end;
        QList<ExpectedRow> rows; // amounts: 物业费 net, tax; 停车费 developer, property, tax
    };
    constexpr BillStatus kPre = BillStatus::PreIssued;
    const Case cases[] = {
        // P1 (refunded on 01-20) and P3 stay out: 943.40 + 3,103.45 = 4,046.85;
        // 56.60 + 186.21 = 242.81; 1,218.00 + 3,289.66 = 4,507.66.
        {"January",
         QDate(2025, 1, 1),
         QDate(2025, 1, 31),
         {{"2025-01-10", "", "B1", L({"943.40", "56.60", "140.00", "60.00", "18.00"}), "1218.00", kPre, ""},
          {"2025-01-20", "P2", "", L({"3103.45", "186.21", "0.00", "0.00", "0.00"}), "3289.66", kPre, ""},
          {"合  计", "", "", L({"4046.85", "242.81", "140.00", "60.00", "18.00"}), "4507.66", BillStatus::None, ""}}},
        // Ending before P1's refund and P2's issue: P1 is refunded all the same, as in the
        // pre-issued summary; B1 alone.
        {"January 1 to 15",
         QDate(2025, 1, 1),
         QDate(2025, 1, 15),
         {{"2025-01-10", "", "B1", L({"943.40", "56.60", "140.00", "60.00", "18.00"}), "1218.00", kPre, ""},
          {"合  计", "", "", L({"943.40", "56.60", "140.00", "60.00", "18.00"}), "1218.00", BillStatus::None, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The extraction reads the same bills: 301, on the refunded P3 alone, is no column.
        const Result<ChargeItemList> items =
            ReadChargeItems(db.connection(), PreIssuedChargeItemQuery(SqlDialect::sqlite(), QStringLiteral("D1"), c.start, c.end, types));
        ASSERT_TRUE(items.ok()) << items.error().description.toStdString();
        QStringList codes;
        for (const ChargeItem& item : *items)
            codes << item.Code;
        EXPECT_EQ(codes, (QStringList{QStringLiteral("101"), QStringLiteral("201")}));

        PreIssuedInputs in = marchInputs();
        in.Start = c.start;
        in.End = c.end;
        const Result<QList<PreIssuedRow>> result = QueryPreIssuedRows(db.connection(), in);
        ASSERT_TRUE(result.ok()) << result.error().description.toStdString();
        ASSERT_NO_FATAL_FAILURE(expectRows(*result, c.rows));
    }
}

TEST(PreIssuedDetail, ReplacedBillIsLookedUpByNumberAndSlip)
{
    SqliteFixture db;
    Bill r{QStringLiteral("R2"), QStringLiteral("S1")};
    r.invoiceCode = QStringLiteral("01");
    insertBill(db, r);
    Bill other{QStringLiteral("R2"), QStringLiteral("S2")};
    other.invoiceCode = QStringLiteral("04");
    insertBill(db, other);
    Bill nullCode{QStringLiteral("R3"), QStringLiteral("S1")};
    insertBill(db, nullCode);
    Bill elsewhere{QStringLiteral("R4"), QStringLiteral("S1")};
    elsewhere.dept = QStringLiteral("D2");
    elsewhere.invoiceCode = QStringLiteral("01");
    insertBill(db, elsewhere);

    struct Case {
        const char* number;
        const char* slip;
        bool ordinary;
    };
    const Case cases[] = {{"R2", "S1", false}, {"R2", "S2", true}, {"R3", "S1", true},
                          {"R4", "S1", true} /* another department's bill */, {"R5", "S1", true} /* none */,
                          {"R2", "S1", false} /* the same bill twice */};
    QList<BillKey> keys;
    for (const Case& c : cases)
        keys.append({QString::fromUtf8(c.number), QString::fromUtf8(c.slip)});
    const Result<QList<bool>> ordinary = AreOrdinaryInvoiceCodes(db.connection(), QStringLiteral("D1"), keys);
    ASSERT_TRUE(ordinary.ok()) << ordinary.error().description.toStdString();
    ASSERT_EQ(ordinary->size(), keys.size());
    for (qsizetype k = 0; k < keys.size(); ++k)
        EXPECT_EQ((*ordinary)[k], cases[k].ordinary) << cases[k].number << "/" << cases[k].slip;

    const Result<QList<bool>> none = AreOrdinaryInvoiceCodes(db.connection(), QStringLiteral("D1"), {});
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->isEmpty());
}

TEST(PreIssuedDetail, ManyReplacedBillsAreLookedUpInFewQueriesEachAnswerInItsPlace)
{
    // Two full queries and a short third one of replaced bills R0, R1, … of slip S1, every
    // third one a special invoice ("01").
    const int count = 2 * kReplacedBillsPerQuery + 201;
    SqliteFixture db;
    db.exec(QStringLiteral("With Recursive n(i) As (Select 0 Union All Select i + 1 From n Where i < %1) "
                           "Insert Into 票据 (票据编号, 入库单编号, 开票部门编号, 发票代码) "
                           "Select 'R' || i, 'S1', 'D1', Case When i % 3 = 0 Then '01' Else '04' End From n")
                .arg(count - 1));
    QList<BillKey> keys;
    for (int k = count - 1; k >= 0; --k) // asked in the reverse order of the table
        keys.append({QStringLiteral("R%1").arg(k), QStringLiteral("S1")});
    const Result<QList<bool>> ordinary = AreOrdinaryInvoiceCodes(db.connection(), QStringLiteral("D1"), keys);
    ASSERT_TRUE(ordinary.ok()) << ordinary.error().description.toStdString();
    ASSERT_EQ(ordinary->size(), count);
    for (int k = 0; k < count; ++k) {
        const int number = count - 1 - k;
        ASSERT_EQ((*ordinary)[k], number % 3 != 0) << "R" << number;
    }
    const Query one = ComposeReplacedInvoiceCodesQuery(QStringLiteral("D1"), keys.mid(0, kReplacedBillsPerQuery));
    EXPECT_EQ(countParameterMarkers(one.text), one.values.size());
    EXPECT_LT(one.values.size(), 2000);
}

TEST(PreIssuedDetail, EmptyTypeListFindsNothingWithoutError)
{
    SqliteFixture db;
    fillMarch(db);
    PreIssuedInputs in = marchInputs();
    in.InvoiceTypes.clear();
    const Result<QList<PreIssuedRow>> result = QueryPreIssuedRows(db.connection(), in);
    EXPECT_TRUE(result.ok());
    EXPECT_TRUE((*result).isEmpty());
}

TEST(PreIssuedDetail, FailedQueryOrLookupReturnsTheErrorAndNoRows)
{
    // The main query fails without 票据类型; the invoice-code lookups alone fail without
    // 发票代码 (the main query reads rows, then the first lookup stops the run).
    for (const char* change : {"DROP TABLE 票据类型", "ALTER TABLE 票据 DROP COLUMN 发票代码"}) {
        SCOPED_TRACE(change);
        SqliteFixture db;
        fillMarch(db);
        db.exec(QString::fromUtf8(change));
        const Result<QList<PreIssuedRow>> result = QueryPreIssuedRows(db.connection(), marchInputs());
        ASSERT_FALSE(result.ok());
        EXPECT_FALSE(result.error().description.isEmpty());
    }
}

TEST(PreIssuedDetail, ItemNamesNeverEnterTheTextAndValuesAreBound)
{
    PreIssuedInputs in = marchInputs();
    in.Items[0].Name = QStringLiteral("物业费'); Drop Table 票据;--");
    in.Items[0].Code = QStringLiteral("x'y");
    in.DeptCode = QStringLiteral("D'1");
    for (SqlDialect dialect : {SqlDialect::sqlServer(), SqlDialect::sqlite()}) {
        const Query q = ComposePreIssuedQuery(dialect, in);
        EXPECT_FALSE(q.text.contains(QStringLiteral("物业费")));
        EXPECT_FALSE(q.text.contains(QStringLiteral("x'y")));
        EXPECT_FALSE(q.text.contains(QStringLiteral("D'1")));
        EXPECT_EQ(countParameterMarkers(q.text), q.values.size());
    }
}

TEST(PreIssuedDetail, LargeQueryStaysUnderTheParameterLimitAndParses)
{
    PreIssuedInputs in = marchInputs();
    in.Items.clear();
    in.InvoiceTypes.clear();
    for (int i = 0; i < 200; ++i) {
        // Every item a parking item: the most values a query can need.
        in.Items << MakeChargeItem(QStringLiteral("P%1").arg(i), QStringLiteral("项目%1").arg(i), QStringLiteral("停车"));
        in.Shares.insert(QStringLiteral("P%1").arg(i), Rate::parse(u"0.3").value());
    }
    for (int t = 0; t < 50; ++t)
        in.InvoiceTypes << QStringLiteral("T%1").arg(t);
    for (SqlDialect dialect : {SqlDialect::sqlServer(), SqlDialect::sqlite()}) {
        const Query q = ComposePreIssuedQuery(dialect, in);
        EXPECT_EQ(countParameterMarkers(q.text), q.values.size());
        EXPECT_LT(q.values.size(), 2000);
    }
    EXPECT_EQ(tsqlParseError(ComposePreIssuedQuery(SqlDialect::sqlServer(), in).text), QString());
    const QList<BillKey> replaced = {{QStringLiteral("R1"), QStringLiteral("S1")}, {QStringLiteral("R2"), QStringLiteral("S2")}};
    EXPECT_EQ(tsqlParseError(ComposeReplacedInvoiceCodesQuery(QStringLiteral("D1"), replaced).text), QString());
    EXPECT_EQ(tsqlParseError(ComposeReplacedInvoiceCodesQuery(QStringLiteral("D1"), {}).text), QString());
}

} // namespace

} // namespace kestrune
