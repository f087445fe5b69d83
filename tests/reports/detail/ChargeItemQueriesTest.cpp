#include "db/Query.h"
#include "reports/detail/ChargeItemQueries.h"
#include "support/SqliteFixture.h"
#include "support/TsqlCheck.h"

#include <gtest/gtest.h>

namespace kestrune {

namespace {

// A department "10" with bills around March 2024 (the period 2024-03-01 to 2024-03-31);
// each bill carries one charge item, so the extracted codes show which bills counted.
class ChargeItemFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QStringList typeColumns{QStringLiteral("票据类型代号"), QStringLiteral("票据类型"), QStringLiteral("定额")};
        db.insert(QStringLiteral("票据类型"), typeColumns, {QStringLiteral("01"), QStringLiteral("增值税专用发票"), 0});
        db.insert(QStringLiteral("票据类型"), typeColumns, {QStringLiteral("05"), QStringLiteral("增值税普通发票"), 0});
        db.insert(QStringLiteral("票据类型"), typeColumns, {QStringLiteral("99"), QStringLiteral("定额收据"), 1});
        const QStringList slipColumns{QStringLiteral("入库单编号"), QStringLiteral("票据类型编号")};
        db.insert(QStringLiteral("票据入库单"), slipColumns, {QStringLiteral("S1"), QStringLiteral("01")});
        db.insert(QStringLiteral("票据入库单"), slipColumns, {QStringLiteral("S2"), QStringLiteral("05")});
        db.insert(QStringLiteral("票据入库单"), slipColumns, {QStringLiteral("S9"), QStringLiteral("99")});

        item("001", u"物业管理费（住宅）", 0.06, u"物业费");
        item("002", u"车位费(地上)", 0.09, u"停车费");
        item("003", u"维修资金", QVariant(), u"代收");
        item("004", u"水费", 0.03, u"水费");
        item("005", u"临时停车", 0.05, u"临时停车收费");
        item("006", nullptr, 0.065, u"其他");
        item("007", u"绿化费", 0.06, u"其他");
        item("008", u"车位租金", 0.09, u"停车费");
        item("009", u"月卡停车", 0.09, u"停车费");
        item("010", u"电费", 0.13, u"电费");

        bill("B1", "S1", "10", "2024-02-29 18:00:00", "2024-03-01 09:00:00", nullptr, "001"); // issued before, collected on the start day
        bill("B2", "S2", "10", "2024-03-05 10:00:00", nullptr, "2024-03-06 10:00:00", "004"); // voided
        bill("B3", "S1", "10", "2024-04-01 00:00:00", "2024-04-01 10:00:00", nullptr, "003"); // issued the day after the end
        bill("B4", "S2", "10", "2024-03-10 10:00:00", "2024-03-31 23:00:00", nullptr, "002"); // collected on the end day
        bill("B5", "S1", "10", "2024-03-20 10:00:00", "2024-04-01 08:00:00", nullptr, "005"); // collected the day after the end
        bill("B6", "S2", "10", "2024-03-25 10:00:00", nullptr, nullptr, "006");               // never collected
        bill("B7", "S9", "10", "2024-03-12 10:00:00", nullptr, nullptr, "007");               // a bill type with a fixed amount
        bill("B8", "S1", "20", "2024-03-15 10:00:00", nullptr, nullptr, "008");               // another department
        bill("B9", "S1", "10", "2024-03-15 10:00:00", nullptr, "2024-03-16 10:00:00", "009"); // voided parking bill
        bill("B10", "S1", "10", "2024-03-11 10:00:00", "2024-03-11 11:00:00", nullptr, "002"); // a second line of 002
        // A line of B6 filed under another slip belongs to no bill of the department.
        line("B6", "S1", "010");
    }

    void item(const char* code, const char16_t* name, const QVariant& rate, const char16_t* category)
    {
        db.insert(QStringLiteral("setupsfxm"),
                  {QStringLiteral("dh"), QStringLiteral("XM"), QStringLiteral("税率"), QStringLiteral("收费类别"), QStringLiteral("显示名称")},
                  {QString::fromLatin1(code), name ? QVariant(QString::fromUtf16(name)) : QVariant(), rate, QString::fromUtf16(category),
                   QString::fromLatin1(code)});
    }
    void bill(const char* number, const char* slip, const char* dept, const char* issued, const char* collected,
              const char* voided, const char* itemCode)
    {
        auto text = [](const char* s) { return s ? QVariant(QString::fromLatin1(s)) : QVariant(); };
        db.insert(QStringLiteral("票据"),
                  {QStringLiteral("票据编号"), QStringLiteral("入库单编号"), QStringLiteral("开票部门编号"), QStringLiteral("开票日期"),
                   QStringLiteral("收款日期"), QStringLiteral("作废日期"), QStringLiteral("金额")},
                  {text(number), text(slip), text(dept), text(issued), text(collected), text(voided), 100.0});
        line(number, slip, itemCode);
    }
    void line(const char* number, const char* slip, const char* itemCode)
    {
        db.insert(QStringLiteral("票据开票数据"),
                  {QStringLiteral("票据编号"), QStringLiteral("入库单编号"), QStringLiteral("收费项目代号"), QStringLiteral("金额"),
                   QStringLiteral("税额")},
                  {QString::fromLatin1(number), QString::fromLatin1(slip), QString::fromLatin1(itemCode), 100.0, 6.0});
    }

    ChargeItemList read(const Query& query)
    {
        const Result<ChargeItemList> items = ReadChargeItems(db.connection(), query);
        EXPECT_TRUE(items.ok()) << (items ? std::string() : items.error().description.toStdString());
        return items ? *items : ChargeItemList();
    }
    static QStringList codes(const ChargeItemList& items)
    {
        QStringList all;
        for (const ChargeItem& item : items)
            all << item.Code;
        return all;
    }

    const QDate start{2024, 3, 1};
    const QDate end{2024, 3, 31};
    const QString dept = QStringLiteral("10");
    const QStringList types{QStringLiteral("01"), QStringLiteral("05")};
    SqliteFixture db;
};

TEST_F(ChargeItemFixture, VatItemsFollowTheDateConditionAndIncludeVoidedBills)
{
    const ChargeItemList items = read(VatChargeItemQuery(SqlDialect::sqlite(), dept, start, end));
    // 001 issued before and collected on the start day; 002 on two bills, one item; 004
    // voided; 005, 006 and 007 issued inside; 009 voided parking. Not 003 (issued after the
    // end), 008 (other department) or 010 (a line of no bill).
    EXPECT_EQ(codes(items), (QStringList{QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("004"), QStringLiteral("005"),
                                         QStringLiteral("006"), QStringLiteral("007"), QStringLiteral("009")}));
}

TEST_F(ChargeItemFixture, PreIssuedItemsAreThoseNotCollectedByTheEndDay)
{
    // 005 collected the day after the end and 006 never collected count; 002 collected on the
    // end day, 004 voided, 007 of a type outside the list and 001 issued before do not.
    EXPECT_EQ(codes(read(PreIssuedChargeItemQuery(SqlDialect::sqlite(), dept, start, end, types))),
              (QStringList{QStringLiteral("005"), QStringLiteral("006")}));
    EXPECT_TRUE(read(PreIssuedChargeItemQuery(SqlDialect::sqlite(), dept, start, end, {})).isEmpty());
}

TEST_F(ChargeItemFixture, ParkingItemsAreThoseOfTheValidBillsCollectedInThePeriod)
{
    item("011", u"车位费(地下)", 0.09, u"停车费");
    item("012", u"车位管理费", 0.06, u"停车管理");
    bill("B11", "S2", "10", "2024-01-20 10:00:00", "2024-03-05 10:00:00", nullptr, "011"); // issued before, collected inside
    bill("B12", "S2", "10", "2024-03-02 10:00:00", "2024-03-03 10:00:00", nullptr, "012"); // internally exchanged
    db.exec(QStringLiteral("Update 票据 Set 内换日期 = '2024-03-04 10:00:00' Where 票据编号 = 'B12'"));
    bill("B13", "S2", "10", "2024-03-05 10:00:00", "2024-03-06 10:00:00", "2024-03-07 10:00:00", "009"); // voided
    bill("B14", "S2", "20", "2024-03-05 10:00:00", "2024-03-06 10:00:00", nullptr, "008");               // another department

    // 002 (B4 collected on the end day, B10) and 011; not 005 (B5 issued inside, collected
    // the day after the end), 012, 009, 008, nor 001 (collected on the start day, not
    // parking).
    EXPECT_EQ(codes(read(ParkingChargeItemQuery(SqlDialect::sqlite(), dept, start, end))),
              (QStringList{QStringLiteral("002"), QStringLiteral("011")}));
    // B5 counts in the month it was collected in, and B4 (issued on 03-10) in a period from
    // 03-21 that holds its collection day.
    EXPECT_EQ(codes(read(ParkingChargeItemQuery(SqlDialect::sqlite(), dept, QDate(2024, 4, 1), QDate(2024, 4, 30)))),
              QStringList{QStringLiteral("005")});
    EXPECT_EQ(codes(read(ParkingChargeItemQuery(SqlDialect::sqlite(), dept, QDate(2024, 3, 21), QDate(2024, 3, 31)))),
              QStringList{QStringLiteral("002")});
}

TEST_F(ChargeItemFixture, ItemFieldsAreCleanedRoundedAndNullSafe)
{
    const ChargeItemList items = read(VatChargeItemQuery(SqlDialect::sqlite(), dept, start, end));
    ASSERT_EQ(items.size(), 7);
    const ChargeItem& fee = items[0];
    EXPECT_EQ(fee.Name, QStringLiteral("物业管理费住宅"));
    EXPECT_EQ(fee.TaxColumnName, QStringLiteral("物业管理费住宅税额"));
    EXPECT_EQ(fee.TaxRate, Rate::parse(u"0.06"));
    EXPECT_EQ(fee.Category, QStringLiteral("物业费"));
    EXPECT_FALSE(IsParkingItem(fee));
    const ChargeItem& parking = items[1];
    EXPECT_EQ(parking.Name, QStringLiteral("车位费地上"));
    EXPECT_TRUE(IsParkingItem(parking));
    // A NULL name gives empty texts; 0.065 rounds half away from zero to 0.07.
    const ChargeItem& unnamed = items[4];
    EXPECT_EQ(unnamed.Code, QStringLiteral("006"));
    EXPECT_EQ(unnamed.Name, QString());
    EXPECT_EQ(unnamed.TaxColumnName, QString());
    EXPECT_EQ(unnamed.TaxRate, Rate::parse(u"0.07"));
}

TEST_F(ChargeItemFixture, NullRateReadsAsZeroAndTheMaintenanceFundIsFoundAfterCleaning)
{
    db.exec(QStringLiteral("Update setupsfxm Set XM = '（维修资金）' Where dh = '004'"));
    const ChargeItemList items = read(VatChargeItemQuery(SqlDialect::sqlite(), dept, QDate(2024, 4, 1), QDate(2024, 4, 1)));
    // 003 issued on the day; 005 collected on it after an earlier issue.
    ASSERT_EQ(codes(items), (QStringList{QStringLiteral("003"), QStringLiteral("005")}));
    EXPECT_EQ(items[0].TaxRate, Rate());
    EXPECT_TRUE(IncludesMaintenanceFund(items));
    const ChargeItemList march = read(VatChargeItemQuery(SqlDialect::sqlite(), dept, start, end));
    EXPECT_TRUE(IncludesMaintenanceFund(march)); // 004 cleaned to 维修资金
}

TEST(MaintenanceFund, OnlyTheTwoExactNames)
{
    struct Case {
        const char16_t* name;
        bool found;
    } const cases[] = {{u"维修资金", true}, {u"维修基金", true}, {u"维修资金2", false}, {u"维修", false}, {u"", false}};
    for (const Case& c : cases) {
        ChargeItemList items{ChargeItem{QStringLiteral("1"), QStringLiteral("物业费"), {}, {}, {}},
                             ChargeItem{QStringLiteral("2"), QString::fromUtf16(c.name), {}, {}, {}}};
        EXPECT_EQ(IncludesMaintenanceFund(items), c.found) << QString::fromUtf16(c.name).toStdString();
    }
}

TEST_F(ChargeItemFixture, AFailedQueryReturnsItsError)
{
    db.exec(QStringLiteral("Drop Table setupsfxm"));
    const Result<ChargeItemList> items = ReadChargeItems(db.connection(), VatChargeItemQuery(SqlDialect::sqlite(), dept, start, end));
    ASSERT_FALSE(items.ok());
    EXPECT_FALSE(items.error().description.isEmpty());
}

TEST(ChargeItemQueries, EveryValueIsBoundAndTheServerTextParses)
{
    QStringList manyTypes;
    for (int i = 0; i < 50; ++i)
        manyTypes << QStringLiteral("T%1").arg(i);
    const QDate start(2024, 3, 1);
    const QDate end(2024, 3, 31);
    const QString dept = QStringLiteral("10'; Drop Table 票据;--");
    for (SqlDialect dialect : {SqlDialect::sqlServer(), SqlDialect::sqlite()}) {
        const Query queries[] = {VatChargeItemQuery(dialect, dept, start, end),
                                 PreIssuedChargeItemQuery(dialect, dept, start, end, manyTypes),
                                 PreIssuedChargeItemQuery(dialect, dept, start, end, {}),
                                 ParkingChargeItemQuery(dialect, dept, start, end)};
        for (const Query& q : queries) {
            EXPECT_EQ(countParameterMarkers(q.text), q.values.size()) << q.text.toStdString();
            EXPECT_FALSE(q.text.contains(QStringLiteral("Drop")));
            EXPECT_TRUE(q.values.contains(dept));
            if (dialect.isSqlServer()) {
                EXPECT_EQ(tsqlParseError(q.text), QString()) << q.text.toStdString();
            }
        }
    }
}

} // namespace

} // namespace kestrune
