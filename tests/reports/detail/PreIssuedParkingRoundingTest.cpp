#include "reports/detail/ParkingDetail.h"
#include "reports/detail/PreIssuedDetail.h"

#include "reports/detail/PreIssuedParkingData.h"
#include "support/SqliteFixture.h"
#include "support/ChargeItems.h"

#include <gtest/gtest.h>

namespace kestrune {

// Further cases of the pre-issued and parking-fee details: the number column when a type
// name carries more than one of the words, halves of the property share in both signs, and
// the method rows when the method list names "微信" but not "微信支付".

namespace {

using namespace preissued_parking_data;

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

TEST(PreIssuedNumbersAndShares, NumberColumnByTheFirstWordOfTheTypeName)
{
    SqliteFixture db;
    const struct {
        const char* code;
        const char* name;
    } types[] = {{"11", "全电发票(增值税专用发票)"}, {"12", "全电发票(普通发票)"}, {"13", "增值税电子普通发票"},
                 {"14", "电子发票"}, {"15", "全电发票"}};
    for (const auto& t : types) {
        insertType(db, utf8(t.code), utf8(t.name));
        insertSlip(db, QStringLiteral("S") + utf8(t.code), utf8(t.code));
    }
    // The replaced bills: R1 of S11 has code 04 (ordinary), R2 of S15 has 01 (special).
    for (const auto& [no, slip, code] : {std::tuple{"R1", "S11", "04"}, std::tuple{"R2", "S15", "01"}}) {
        Bill r{utf8(no), utf8(slip)};
        r.issued = QStringLiteral("2023-01-01 09:00:00");
        r.invoiceCode = utf8(code);
        insertBill(db, r);
    }
    // One bill per type, issued on consecutive days, each 10.00 of item 101; A1, A2 and A5
    // replaced R1, R1 and R2.
    const struct {
        const char* number;
        const char* slip;
        const char* replacedNo;
        const char* replacedSlip;
    } bills[] = {{"A1", "S11", "R1", "S11"}, {"A2", "S12", "R2", "S15"}, {"A3", "S13", nullptr, nullptr},
                 {"A4", "S14", nullptr, nullptr}, {"A5", "S15", "R2", "S15"}};
    int day = 1;
    for (const auto& b : bills) {
        Bill bill{utf8(b.number), utf8(b.slip)};
        bill.issued = QStringLiteral("2024-03-%1 10:00:00").arg(day++, 2, 10, QLatin1Char('0'));
        if (b.replacedNo) {
            bill.replacedNo = utf8(b.replacedNo);
            bill.replacedSlip = utf8(b.replacedSlip);
        }
        insertBill(db, bill);
        insertLine(db, {bill.number, bill.slip, QStringLiteral("101"), 10.0, 0.0});
    }

    PreIssuedInputs in;
    in.DeptCode = QStringLiteral("D1");
    in.Start = QDate(2024, 3, 1);
    in.End = QDate(2024, 3, 31);
    in.InvoiceTypes = {QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14"), QStringLiteral("15")};
    in.Items = {MakeChargeItem(QStringLiteral("101"), QStringLiteral("物业费"), QStringLiteral("物业"))};
    const Result<QList<PreIssuedRow>> result = QueryPreIssuedRows(db.connection(), in);
    ASSERT_TRUE(result.ok()) << result.error().description.toStdString();

    // A1: "专用发票" decides before the replaced bill; A2: "普通发票" before it; A3 ordinary;
    // A4 neither; A5: the replaced bill's code 01 gives special.
    const struct {
        const char* special;
        const char* ordinary;
    } expected[] = {{"A1", ""}, {"", "A2"}, {"", "A3"}, {"", ""}, {"A5", ""}};
    ASSERT_EQ((*result).size(), 6);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((*result)[i].SpecialNo, utf8(expected[i].special));
        EXPECT_EQ((*result)[i].OrdinaryNo, utf8(expected[i].ordinary));
        EXPECT_EQ((*result)[i].Total.toString(), QStringLiteral("10.00"));
    }
    EXPECT_EQ((*result)[5].DateText, QStringLiteral("合  计"));
    EXPECT_EQ((*result)[5].Total.toString(), QStringLiteral("50.00"));
}

TEST(PreIssuedNumbersAndShares, PropertyShareOfTheSummedLinesRoundsHalvesAwayFromZero)
{
    SqliteFixture db;
    insertType(db, QStringLiteral("01"), QStringLiteral("增值税普通发票"));
    insertSlip(db, QStringLiteral("S1"), QStringLiteral("01"));
    // P1: two parking lines of 1.65 and 1.70 without tax: net 3.35, 30 % of it 1.005.
    // P2: the same negative.
    for (const auto& [no, sign, day] : {std::tuple{"P1", 1.0, "05"}, std::tuple{"P2", -1.0, "06"}}) {
        Bill b{utf8(no), QStringLiteral("S1")};
        b.issued = QStringLiteral("2024-03-%1 10:00:00").arg(utf8(day));
        insertBill(db, b);
        insertLine(db, {b.number, b.slip, QStringLiteral("201"), sign * 1.65, QVariant()});
        insertLine(db, {b.number, b.slip, QStringLiteral("201"), sign * 1.70, QVariant()});
    }
    PreIssuedInputs in;
    in.DeptCode = QStringLiteral("D1");
    in.Start = QDate(2024, 3, 1);
    in.End = QDate(2024, 3, 31);
    in.InvoiceTypes = {QStringLiteral("01")};
    in.Items = {MakeChargeItem(QStringLiteral("201"), QStringLiteral("停车费"), QStringLiteral("停车收费"))};
    in.Shares.insert(QStringLiteral("201"), Rate::parse(u"0.3").value());
    const Result<QList<PreIssuedRow>> result = QueryPreIssuedRows(db.connection(), in);
    ASSERT_TRUE(result.ok()) << result.error().description.toStdString();
    ASSERT_EQ((*result).size(), 3);
    // Property 1.005 -> 1.01, developer 3.35 - 1.01 = 2.34; the negative bill mirrors it.
    EXPECT_EQ(texts((*result)[0].Amounts), (QStringList{QStringLiteral("2.34"), QStringLiteral("1.01"), QStringLiteral("0.00")}));
    EXPECT_EQ(texts((*result)[1].Amounts), (QStringList{QStringLiteral("-2.34"), QStringLiteral("-1.01"), QStringLiteral("0.00")}));
    EXPECT_EQ(texts((*result)[2].Amounts), (QStringList{QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("0.00")}));
    EXPECT_EQ((*result)[2].Total.toString(), QStringLiteral("0.00"));
}

TEST(ParkingMethodsAndShares, WechatCountsOnlyUnderTheFullNameAndHalvesRoundAwayFromZero)
{
    SqliteFixture db;
    insertType(db, QStringLiteral("01"), QStringLiteral("收据"));
    insertSlip(db, QStringLiteral("S1"), QStringLiteral("01"));
    // One bill per collection time, each one parking line without tax.
    const struct {
        const char* number;
        const char* time;
        const char* method; // nullptr: NULL
        double amount;
    } bills[] = {{"K1", "09:00", " 微信 ", 3.35}, {"K2", "10:00", " 现金", -3.35}, {"K3", "11:00", nullptr, 1.00},
                 {"K4", "12:00", "现金 ", 20.00}};
    for (const auto& b : bills) {
        Bill bill{utf8(b.number), QStringLiteral("S1")};
        bill.issued = QStringLiteral("2024-03-01 08:00:00");
        bill.collected = QStringLiteral("2024-03-02 %1:00").arg(utf8(b.time));
        bill.payMethod = b.method ? QVariant(utf8(b.method)) : QVariant();
        bill.amount = b.amount;
        insertBill(db, bill);
        insertLine(db, {bill.number, bill.slip, QStringLiteral("201"), b.amount, QVariant()});
    }
    // The list names "微信" but not "微信支付": a "微信" row counts in no method row.
    for (const char* name : {"微信", "现金"})
        db.insert(QStringLiteral("收款方式列表"), {QStringLiteral("收款方式")}, {utf8(name)});

    ParkingInputs in;
    in.DeptCode = QStringLiteral("D1");
    in.Start = QDate(2024, 3, 2);
    in.End = QDate(2024, 3, 2);
    in.Items = {MakeChargeItem(QStringLiteral("201"), QStringLiteral("临时停车"), QStringLiteral("停车费"))};
    in.Shares.insert(QStringLiteral("201"), Rate::parse(u"0.3").value());
    const Result<QList<ParkingRow>> result = QueryParkingRows(db.connection(), in);
    ASSERT_TRUE(result.ok()) << result.error().description.toStdString();

    // 3.35 at 30 %: property 1.005 -> 1.01, developer 2.34; -3.35 mirrors it; 1.00 gives
    // 0.30/0.70; 20.00 gives 6.00/14.00.
    const struct {
        const char* range;
        const char* method;
        QStringList amounts;
        const char* total;
    } expected[] = {
        {"K1", "微信", {QStringLiteral("2.34"), QStringLiteral("1.01"), QStringLiteral("0.00")}, "3.35"},
        {"K2", "现金", {QStringLiteral("-2.34"), QStringLiteral("-1.01"), QStringLiteral("0.00")}, "-3.35"},
        {"K3", "", {QStringLiteral("0.70"), QStringLiteral("0.30"), QStringLiteral("0.00")}, "1.00"},
        {"K4", "现金", {QStringLiteral("14.00"), QStringLiteral("6.00"), QStringLiteral("0.00")}, "20.00"},
        {"合计", "", {}, "21.00"},
        {"其中", "现金", {}, "16.65"}, // -3.35 + 20.00; 微信 has no row
    };
    ASSERT_EQ((*result).size(), std::size(expected));
    for (qsizetype i = 0; i < (*result).size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((*result)[i].NumberRange, utf8(expected[i].range));
        EXPECT_EQ((*result)[i].PayMethod, utf8(expected[i].method));
        EXPECT_EQ(texts((*result)[i].Amounts), expected[i].amounts);
        EXPECT_EQ((*result)[i].Total.toString(), utf8(expected[i].total));
    }
}

} // namespace

} // namespace kestrune
