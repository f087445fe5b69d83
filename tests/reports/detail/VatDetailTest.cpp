#include "reports/detail/VatDetail.h"

#include "support/SqliteFixture.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kestrune {

// The VAT invoicing detail run against a small charging database. Every expected row below
// is worked out by hand from the bills inserted here.

namespace {

// Department D1 over 2024-03-10 .. 2024-03-31. Items: 01 物业费 (ordinary, 6 %), 02 停车费
// (parking, 9 %); 03 水费 is not extracted. Types T1..T6 are accepted, T9 is not.
const char* const kCharging = R"SQL(
INSERT INTO 票据类型 (票据类型代号,票据类型,定额) VALUES
 ('T1','增值税专用发票',0),('T2','增值税普通发票',0),('T3','增值税电子普通发票',0),
 ('T4','全电发票',0),('T5','收据',0),('T6','电子发票',0),('T9','定额发票',0);
INSERT INTO 票据入库单 (入库单编号,票据类型编号) VALUES
 ('S1','T1'),('S1b','T1'),('S2','T2'),('S3','T3'),('S4','T4'),('S5','T5'),('S6','T6'),('S9','T9');
INSERT INTO setupsfxm (dh,XM,税率,收费类别) VALUES
 ('01','物业费',0.06,'物业'),('02','停车费',0.09,'停车收费'),('03','水费',0.03,'水电');
INSERT INTO 收款方式列表 (收款方式) VALUES ('现金'),('转账'),('微信支付'),(NULL),('支票');

INSERT INTO 票据 (票据编号,入库单编号,开票部门编号,开票日期,收款日期,作废日期,被换票票据编号,金额,收款方式,付款人,地址) VALUES
 ('1014','S2','D1','2024-02-20 09:00:00','2024-03-20 10:00:00',NULL,NULL,55,'微信支付','赵六',NULL),
 ('1013','S2','D1','2024-03-09 16:00:00','2024-03-10 08:00:00',NULL,NULL,80,'微信支付','孙七','5栋'),
 ('1001','S1','D1','2024-03-12 10:00:00','2024-03-12 10:00:00',NULL,NULL,106,'现金','张三','1栋101'),
 ('1019','S9','D1','2024-03-12 11:00:00','2024-03-12 11:00:00',NULL,NULL,9,'现金','不计类型',NULL),
 ('1020','S2','D1','2024-03-12 12:00:00','2024-03-12 12:00:00',NULL,NULL,8,'现金','只有水费',NULL),
 ('1002','S2','D1','2024-03-15 10:00:00','2024-03-15 10:00:00',NULL,NULL,110,'转账','李四'||char(13)||char(10),NULL),
 ('1003','S3','D1','2024-03-16 10:00:00','2024-03-16 10:00:00',NULL,NULL,43.43,'现金',NULL,'2栋'),
 ('1004','S5','D1','2024-03-18 10:00:00','2024-03-18 10:00:00','2024-03-20 10:00:00',NULL,50,'现金',NULL,'3栋'),
 ('1005','S1','D1','2024-03-19 10:00:00',NULL,'2024-03-19 11:00:00',NULL,-50,'现金','王五',NULL),
 ('1006','S2','D1','2024-03-20 10:00:00','2024-03-20 10:00:00',NULL,'0999',20,'现金','甲',NULL),
 ('1011','S2','D1','2024-03-20 10:00:00',NULL,NULL,NULL,60,'现金','乙',NULL),
 ('1007','S2','D1','2024-03-21 10:00:00','2024-03-21 10:00:00',NULL,'0998',-20,'现金','丙',NULL),
 ('1008','S1','D1','2024-03-22 10:00:00',NULL,'2024-03-22 11:00:00','0997',30,'现金','丁',NULL),
 ('1009','S1','D1','2024-03-23 10:00:00','2024-03-23 10:00:00',NULL,NULL,40,'现金','戊',NULL),
 ('1009','S1b','D1','2024-03-24 09:00:00','2024-03-24 09:00:00',NULL,NULL,15,'转账','己',NULL),
 ('1010','S1','D1','2024-03-24 09:00:00','2024-03-24 09:00:00',NULL,NULL,11,'现金','庚',NULL),
 ('1010','S1b','D1','2024-03-24 09:00:00','2024-03-24 09:00:00',NULL,NULL,22,'现金','辛',NULL),
 ('1012','S2','D1','2024-03-25 10:00:00','2024-04-02 10:00:00',NULL,NULL,70,'现金','壬',NULL),
 ('1015','S5','D1','2024-03-26 10:00:00','2024-03-26 10:00:00',NULL,NULL,10.10,'支票','甲一',NULL),
 ('1016','S5','D1','2024-03-26 10:00:00','2024-03-26 10:00:00',NULL,NULL,20.20,'支票','甲二',NULL),
 ('1017','S5','D1','2024-03-27 10:00:00','2024-03-27 10:00:00',NULL,NULL,-30.30,'支票','甲三',NULL),
 ('1022','S4','D1','2024-03-28 10:00:00','2024-03-28 10:00:00',NULL,NULL,12,'转账','全电',NULL),
 ('1021','S6','D1','2024-03-31 23:59:00','2024-03-31 23:59:30',NULL,NULL,5,'现金','电子',NULL),
 ('1018','S2','D1','2024-04-01 08:00:00','2024-04-01 08:00:00',NULL,NULL,7,'现金','期后',NULL),
 ('3001','S2','D2','2024-03-15 10:00:00','2024-03-15 10:00:00',NULL,NULL,77,'现金','别部门',NULL);

INSERT INTO 票据 (票据编号,入库单编号,开票部门编号,开票日期,收款日期,内换日期,内换票据编号,对应调换票据入库单,金额,收款方式,付款人) VALUES
 ('2001','S1','D2','2024-03-23 10:00:00','2024-03-23 10:00:00','2024-03-23 10:00:00','1009','S1',40,'现金','换出');

INSERT INTO 票据开票数据 (票据编号,入库单编号,收费项目代号,金额,税额) VALUES
 ('1014','S2','01',55,3.11),
 ('1013','S2','01',80,NULL),
 ('1001','S1','01',106,6),
 ('1019','S9','01',9,0),
 ('1020','S2','03',8,0),
 ('1002','S2','02',110,10),
 ('1003','S3','01',10.10,NULL),('1003','S3','02',33.33,NULL),
 ('1004','S5','01',50,0),
 ('1005','S1','01',-50,0),
 ('1006','S2','01',20,0),
 ('1011','S2','01',60,0),
 ('1007','S2','01',-20,0),
 ('1008','S1','01',30,0),
 ('1009','S1','01',40,0),
 ('1009','S1b','01',15,0),
 ('1010','S1','01',6,0.5),('1010','S1','01',5,0.5),
 ('1010','S1b','01',22,2),
 ('1012','S2','01',70,0),
 ('1015','S5','01',10.10,NULL),
 ('1016','S5','01',20.20,NULL),
 ('1017','S5','01',-30.30,NULL),
 ('1022','S4','01',12,0.68),
 ('1021','S6','01',5,0.28),
 ('1018','S2','01',7,0),
 ('3001','S2','01',77,0),
 ('2001','S1','01',40,0);
)SQL";

ChargeItem item(const char* code, const char* name, const char* category)
{
    ChargeItem i;
    i.Code = QString::fromUtf8(code);
    i.Name = QString::fromUtf8(name);
    i.Category = QString::fromUtf8(category);
    return i;
}

VatDetailInput marchInput(const QString& dept = QStringLiteral("D1"))
{
    VatDetailInput in;
    in.DeptCode = dept;
    in.StartDate = QDate(2024, 3, 10);
    in.EndDate = QDate(2024, 3, 31);
    in.InvoiceTypes = {QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3"),
                       QStringLiteral("T4"), QStringLiteral("T5"), QStringLiteral("T6")};
    in.Items = {item("01", "物业费", "物业"), item("02", "停车费", "停车收费")};
    in.PropertyShares.insert(QStringLiteral("02"), Rate::fromUnits(300000)); // 30 %
    return in;
}

// One row as text: date | special | ordinary | electronic | receipt | amounts | total |
// method | payer. Method rows show no amounts.
QString rowText(const DetailRow& row)
{
    QStringList amounts;
    for (const Money& m : row.Amounts)
        amounts << m.toString();
    return QStringList{row.DateText, row.SpecialNo, row.OrdinaryNo, row.ElectronicNo, row.ReceiptNo,
                       amounts.join(u' '), row.Total.toString(), row.methodText(), row.Payer}
        .join(QStringLiteral(" | "));
}

QStringList rowTexts(const QList<DetailRow>& rows)
{
    QStringList out;
    for (const DetailRow& row : rows)
        out << rowText(row);
    return out;
}

QStringList expected(std::initializer_list<const char*> lines)
{
    QStringList out;
    for (const char* line : lines)
        out << QString::fromUtf8(line);
    return out;
}

void expectRows(const QList<DetailRow>& rows, const QStringList& want)
{
    const QStringList got = rowTexts(rows);
    ASSERT_EQ(got.size(), want.size()) << got.join(u'\n').toStdString();
    for (qsizetype i = 0; i < want.size(); ++i)
        EXPECT_EQ(got[i], want[i]) << "row " << i + 1;
}

class VatDetailRun : public ::testing::Test {
protected:
    void SetUp() override { db.exec(QString::fromUtf8(kCharging)); }
    SqliteFixture db;
};

// Amount columns: 物业费 net, tax; 停车费 developer, property, tax.
TEST_F(VatDetailRun, BuildsEveryClassTotalsAndPaymentRows)
{
    const Result<VatDetailResult> result = QueryVatDetailRows(db.connection(), marchInput());
    ASSERT_TRUE(result.ok()) << result.error().description.toStdString();
    expectRows(result->Rows, expected({
        // Issued in February, collected in the period: a normal row.
        "2024-02-20 |  | 1014 |  |  | 51.89 3.11 0.00 0.00 0.00 | 55.00 | 微信支付 | 赵六",
        // Issued the day before the start, collected on it.
        "2024-03-09 |  | 1013 |  |  | 80.00 0.00 0.00 0.00 0.00 | 80.00 | 微信支付 | 孙七 5栋",
        "2024-03-12 | 1001 |  |  |  | 100.00 6.00 0.00 0.00 0.00 | 106.00 | 现金 | 张三 1栋101",
        // Parking 110 with tax 10 at 30 %: property 30, developer 70.
        "2024-03-15 |  | 1002 |  |  | 0.00 0.00 70.00 30.00 10.00 | 110.00 | 转账 | 李四",
        // NULL taxes; parking net 33.33 at 30 %: property 10.00, developer 23.33. No payer:
        // the normal form drops the address.
        "2024-03-16 |  | 1003 |  |  | 10.10 0.00 23.33 10.00 0.00 | 43.43 | 现金 | ",
        "2024-03-18 |  |  |  | 1004 | 0.00 0.00 0.00 0.00 0.00 | 0.00 | 作废 |  3栋",
        "2024-03-19 | 1005 |  |  |  | 0.00 0.00 0.00 0.00 0.00 | 0.00 | 负票 | 王五",
        "2024-03-20 |  | 1006 |  |  | 0.00 0.00 0.00 0.00 0.00 | 0.00 | 换票 | 甲",
        // Issued in the period and not collected.
        "2024-03-20 |  | 1011 |  |  | 0.00 0.00 0.00 0.00 0.00 | 0.00 | 预开 | 乙",
        "2024-03-21 |  | 1007 |  |  | 0.00 0.00 0.00 0.00 0.00 | 0.00 | 换负 | 丙",
        // Void and replacing another bill: void wins.
        "2024-03-22 | 1008 |  |  |  | 0.00 0.00 0.00 0.00 0.00 | 0.00 | 作废 | 丁",
        // Named by an internal exchange of another department (1009 in slip S1).
        "2024-03-23 | 1009 |  |  |  | 0.00 0.00 0.00 0.00 0.00 | 0.00 | 换票 | 戊",
        // The same number in slip S1b is another bill, not exchanged.
        "2024-03-24 | 1009 |  |  |  | 15.00 0.00 0.00 0.00 0.00 | 15.00 | 转账 | 己",
        // Two bills numbered 1010 in two slips keep their own sums.
        "2024-03-24 | 1010 |  |  |  | 10.00 1.00 0.00 0.00 0.00 | 11.00 | 现金 | 庚",
        "2024-03-24 | 1010 |  |  |  | 20.00 2.00 0.00 0.00 0.00 | 22.00 | 现金 | 辛",
        // Collected after the end day.
        "2024-03-25 |  | 1012 |  |  | 0.00 0.00 0.00 0.00 0.00 | 0.00 | 预开 | 壬",
        "2024-03-26 |  |  |  | 1015 | 10.10 0.00 0.00 0.00 0.00 | 10.10 | 支票 | 甲一",
        "2024-03-26 |  |  |  | 1016 | 20.20 0.00 0.00 0.00 0.00 | 20.20 | 支票 | 甲二",
        // A negative bill that is not void is a normal row.
        "2024-03-27 |  |  |  | 1017 | -30.30 0.00 0.00 0.00 0.00 | -30.30 | 支票 | 甲三",
        "2024-03-28 |  |  | 1022 |  | 11.32 0.68 0.00 0.00 0.00 | 12.00 | 转账 | 全电",
        // Issued late on the end day.
        "2024-03-31 |  |  | 1021 |  | 4.72 0.28 0.00 0.00 0.00 | 5.00 | 现金 | 电子",
        "合  计 |  |  |  |  | 303.03 13.07 93.33 40.00 10.00 | 459.43 |  | ",
        // 支票 sums to exactly 0 (10.10 + 20.20 - 30.30): no row.
        "其中 |  |  |  |  |  | 187.43 | 现金 | ",
        " |  |  |  |  |  | 137.00 | 转账 | ",
        " |  |  |  |  |  | 135.00 | 微信支付 | ",
    }));

    // The fields the page display does not show.
    EXPECT_EQ(result->Rows[0].BillNo, QStringLiteral("1014"));
    EXPECT_TRUE(result->Rows[5].IsVoid);
    EXPECT_FALSE(result->Rows[5].IsExchanged);
    EXPECT_TRUE(result->Rows[7].IsExchanged);
    EXPECT_TRUE(result->Rows[10].IsVoid && result->Rows[10].IsExchanged);
    EXPECT_FALSE(result->Rows[11].IsExchanged); // classified by the exchange that names it only
}

TEST_F(VatDetailRun, ByBatchMarksTheSameBillsAndDiffersInPayersAndTheElectronicColumn)
{
    const Result<VatDetailResult> detail = QueryVatDetailRows(db.connection(), marchInput());
    const Result<VatDetailResult> result = QueryVatDetailRowsByBatch(db.connection(), marchInput());
    ASSERT_TRUE(detail.ok() && result.ok());
    ASSERT_EQ(detail->Rows.size(), 25);

    // The same report but for these rows (1-based positions).
    QStringList want = rowTexts(detail->Rows);
    const QStringList changed = expected({
        // Every row takes the classified payer form.
        "2024-03-16 |  | 1003 |  |  | 10.10 0.00 23.33 10.00 0.00 | 43.43 | 现金 |  2栋",
        // 全电发票 goes to the receipt column in this run.
        "2024-03-28 |  |  |  | 1022 | 11.32 0.68 0.00 0.00 0.00 | 12.00 | 转账 | 全电",
    });
    const int positions[] = {5, 20};
    for (int i = 0; i < 2; ++i)
        want[positions[i] - 1] = changed[i];
    // Replacement bills (1006, 1007, 1008) and the bill an exchange names (1009 of S1) are
    // classified as in the other run, so the totals are the same.
    expectRows(result->Rows, want);
}

TEST_F(VatDetailRun, AnotherDepartmentSeesOnlyItsOwnBills)
{
    const Result<VatDetailResult> result = QueryVatDetailRows(db.connection(), marchInput(QStringLiteral("D2")));
    ASSERT_TRUE(result.ok());
    // 2001 took part in an internal exchange itself; only the bill handed out (1009 of S1)
    // is marked.
    expectRows(result->Rows, expected({
        "2024-03-15 |  | 3001 |  |  | 77.00 0.00 0.00 0.00 0.00 | 77.00 | 现金 | 别部门",
        "2024-03-23 | 2001 |  |  |  | 40.00 0.00 0.00 0.00 0.00 | 40.00 | 现金 | 换出",
        "合  计 |  |  |  |  | 117.00 0.00 0.00 0.00 0.00 | 117.00 |  | ",
        "其中 |  |  |  |  |  | 117.00 | 现金 | ",
    }));
}

TEST_F(VatDetailRun, NothingFoundGivesNoRowsAtAll)
{
    struct Case {
        const char* what;
        VatDetailInput input;
    };
    VatDetailInput noTypes = marchInput();
    noTypes.InvoiceTypes.clear();
    VatDetailInput unknownDept = marchInput(QStringLiteral("D9"));
    VatDetailInput onlyWater = marchInput();
    onlyWater.Items = {item("03", "水费", "水电")};
    onlyWater.StartDate = QDate(2024, 3, 13); // 1020 (the only water bill) was issued on the 12th
    for (const Case& c : {Case{"empty type list", noTypes}, Case{"unknown department", unknownDept},
                          Case{"items without bills", onlyWater}}) {
        for (auto run : {&QueryVatDetailRows, &QueryVatDetailRowsByBatch}) {
            const Result<VatDetailResult> result = run(db.connection(), c.input);
            EXPECT_TRUE(result.ok()) << c.what;
            EXPECT_TRUE(result->Rows.isEmpty()) << c.what;
        }
    }
}

TEST_F(VatDetailRun, AFailureReturnsTheErrorAndNoRows)
{
    // The bills are found, then the payment-method table cannot be read.
    db.exec(QStringLiteral("DROP TABLE 收款方式列表"));
    for (auto run : {&QueryVatDetailRows, &QueryVatDetailRowsByBatch}) {
        const Result<VatDetailResult> result = run(db.connection(), marchInput());
        ASSERT_FALSE(result.ok());
        EXPECT_FALSE(result.error().description.isEmpty());
    }
}

TEST_F(VatDetailRun, ItemCodesAreBoundNotWrittenIntoTheText)
{
    db.exec(QStringLiteral("INSERT INTO 票据开票数据 (票据编号,入库单编号,收费项目代号,金额,税额) VALUES "
                           "('1001','S1','0''1) Or (1=1',1,0)"));
    VatDetailInput in = marchInput();
    in.Items = {item("0'1) Or (1=1", "引号'项目", "物业")};
    const Result<VatDetailResult> result = QueryVatDetailRows(db.connection(), in);
    ASSERT_TRUE(result.ok()) << result.error().description.toStdString();
    expectRows(result->Rows, expected({
        "2024-03-12 | 1001 |  |  |  | 1.00 0.00 | 1.00 | 现金 | 张三 1栋101",
        "合  计 |  |  |  |  | 1.00 0.00 | 1.00 |  | ",
        "其中 |  |  |  |  |  | 1.00 | 现金 | ",
    }));
}

// ---- The parking split of one bill ----

struct SplitCase {
    const char* what;
    QVariant amount;
    QVariant tax;
    std::optional<qint64> shareMillionths; // property fraction; nothing = no split row
    const char* expected;                 // developer property tax | total
};

void PrintTo(const SplitCase& c, std::ostream* out)
{
    *out << c.what;
}

class VatDetailParkingSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(VatDetailParkingSplit, DeveloperGetsTheNetLessTheRoundedPropertyShare)
{
    const SplitCase& c = GetParam();
    SqliteFixture db;
    db.exec(QStringLiteral(
        "INSERT INTO 票据类型 (票据类型代号,票据类型,定额) VALUES ('T2','增值税普通发票',0);"
        "INSERT INTO 票据入库单 (入库单编号,票据类型编号) VALUES ('S2','T2');"
        "INSERT INTO 票据 (票据编号,入库单编号,开票部门编号,开票日期,收款日期,金额,收款方式) VALUES "
        "('P1','S2','D1','2024-03-15 10:00:00','2024-03-15 10:00:00',1,'现金')"));
    db.insert(QStringLiteral("票据开票数据"),
              {QStringLiteral("票据编号"), QStringLiteral("入库单编号"), QStringLiteral("收费项目代号"),
               QStringLiteral("金额"), QStringLiteral("税额")},
              {QStringLiteral("P1"), QStringLiteral("S2"), QStringLiteral("02"), c.amount, c.tax});
    VatDetailInput in = marchInput();
    in.Items = {item("02", "停车费", "停车收费")};
    in.PropertyShares.clear();
    if (c.shareMillionths)
        in.PropertyShares.insert(QStringLiteral("02"), Rate::fromUnits(*c.shareMillionths));
    for (auto run : {&QueryVatDetailRows, &QueryVatDetailRowsByBatch}) {
        const Result<VatDetailResult> result = run(db.connection(), in);
        ASSERT_TRUE(result.ok());
        ASSERT_GE(result->Rows.size(), 2);
        const DetailRow& row = result->Rows[0];
        QStringList amounts;
        for (const Money& m : row.Amounts)
            amounts << m.toString();
        EXPECT_EQ(amounts.join(u' ') + QStringLiteral(" | ") + row.Total.toString(), QString::fromUtf8(c.expected))
            << c.what;
        EXPECT_EQ(result->Rows[1].Total, row.Total) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VatDetailParkingSplit,
    ::testing::Values(
        SplitCase{"110 with tax 10 at 30 %", 110, 10, 300000, "70.00 30.00 10.00 | 110.00"},
        SplitCase{"106 with tax 6 at 30 %", 106, 6, 300000, "70.00 30.00 6.00 | 106.00"},
        SplitCase{"33.33 at 30 %: 9.999 rounds up", 33.33, QVariant(), 300000, "23.33 10.00 0.00 | 33.33"},
        SplitCase{"ratio changed to 60/40", 33.33, QVariant(), 400000, "20.00 13.33 0.00 | 33.33"},
        SplitCase{"half a cent rounds away from zero", 0.05, QVariant(), 300000, "0.03 0.02 0.00 | 0.05"},
        SplitCase{"negative net", -110, -10, 300000, "-70.00 -30.00 -10.00 | -110.00"},
        SplitCase{"no split row counts 0", 100, 0, std::nullopt, "100.00 0.00 0.00 | 100.00"},
        SplitCase{"all to the property company", 50, 0, 1000000, "0.00 50.00 0.00 | 50.00"}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return CaseName(info.index, info.param.what); });

// ---- Lines summed per bill and item ----

TEST(VatDetailLines, ABillsLinesOfAnItemAreSummedBeforeTheyAreSplitAndRounded)
{
    SqliteFixture db;
    db.exec(QStringLiteral(
        "INSERT INTO 票据类型 (票据类型代号,票据类型,定额) VALUES ('T2','增值税普通发票',0);"
        "INSERT INTO 票据入库单 (入库单编号,票据类型编号) VALUES ('S2','T2');"
        "INSERT INTO 票据 (票据编号,入库单编号,开票部门编号,开票日期,收款日期,金额,收款方式) VALUES "
        "('L1','S2','D1','2024-03-15 10:00:00','2024-03-15 10:00:00',0.10,'现金'),"
        "('L2','S2','D1','2024-03-15 11:00:00','2024-03-15 11:00:00',1,'现金'),"
        "('L3','S2','D1','2024-03-15 12:00:00','2024-03-15 12:00:00',11,'现金'),"
        "('L4','S2','D1','2024-03-15 13:00:00','2024-03-15 13:00:00',50000000,'现金');"
        "INSERT INTO 票据开票数据 (票据编号,入库单编号,收费项目代号,金额,税额) VALUES "
        // Two half-cent property shares: 0.03 of the summed 0.10, where rounding each line
        // would give 0.02 twice.
        "('L1','S2','02',0.05,NULL),('L1','S2','02',0.05,NULL),"
        // A line without an amount is no amount of the item: the bill is not shown.
        "('L2','S2','01',NULL,1),"
        // Beside a line with an amount, its tax still counts.
        "('L3','S2','01',NULL,1),('L3','S2','01',10,0.5),"
        // Fifty million at 30 %: the share is worked out beyond 64 bits of millionths.
        "('L4','S2','02',50000000,0)"));
    // Amount columns: 物业费 net, tax; 停车费 developer, property, tax.
    const VatDetailInput in = marchInput();
    for (auto run : {&QueryVatDetailRows, &QueryVatDetailRowsByBatch}) {
        const Result<VatDetailResult> result = run(db.connection(), in);
        ASSERT_TRUE(result.ok());
        QStringList got;
        for (const DetailRow& row : result->Rows) {
            if (row.isPaymentMethodRow())
                continue;
            QStringList amounts;
            for (const Money& m : row.Amounts)
                amounts << m.toString();
            got << (row.OrdinaryNo + u' ' + amounts.join(u' ') + QStringLiteral(" | ") + row.Total.toString());
        }
        EXPECT_EQ(got, expected({"L1 0.00 0.00 0.07 0.03 0.00 | 0.10",
                                 "L3 9.50 1.50 0.00 0.00 0.00 | 11.00",
                                 "L4 0.00 0.00 35000000.00 15000000.00 0.00 | 50000000.00",
                                 " 9.50 1.50 35000000.07 15000000.03 0.00 | 50000011.10"}));
    }
}

// ---- Pieces of the row builder ----

TEST(VatDetailRows, InvoiceKindByTypeName)
{
    struct Case {
        const char* name;
        InvoiceKind detail;
        InvoiceKind byBatch;
    };
    const Case cases[] = {
        {"增值税专用发票", InvoiceKind::Special, InvoiceKind::Special},
        {"增值税电子专用发票", InvoiceKind::Special, InvoiceKind::Special},
        {"增值税普通发票", InvoiceKind::Ordinary, InvoiceKind::Ordinary},
        {"增值税电子普通发票", InvoiceKind::Ordinary, InvoiceKind::Ordinary},
        {"电子发票", InvoiceKind::Electronic, InvoiceKind::Electronic},
        {"全电发票", InvoiceKind::Electronic, InvoiceKind::Receipt},
        {"收据", InvoiceKind::Receipt, InvoiceKind::Receipt},
        {"", InvoiceKind::Receipt, InvoiceKind::Receipt},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(DetailInvoiceKind(name, VatDetailVariant::Detail), c.detail) << c.name;
        EXPECT_EQ(DetailInvoiceKind(name, VatDetailVariant::ByBatch), c.byBatch) << c.name;
    }
}

TEST(VatDetailRows, PayerTextForms)
{
    const QVariant null;
    struct Case {
        QVariant payer;
        QVariant address;
        const char* normal;
        const char* classified;
    };
    const Case cases[] = {
        {QStringLiteral("张三"), QStringLiteral("1栋"), "张三 1栋", "张三 1栋"},
        {QStringLiteral("张三"), null, "张三", "张三"},
        {null, QStringLiteral("1栋"), "", " 1栋"},
        {null, null, "", ""},
        {QString(QStringLiteral("")), QStringLiteral("1栋"), " 1栋", " 1栋"},
        // Only CR LF pairs go; a lone CR or LF stays.
        {QStringLiteral("张\r\n三\n"), QStringLiteral("1\r\n栋\r"), "张三\n 1栋\r", "张三\n 1栋\r"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DetailPayerText(c.payer, c.address, PayerForm::Normal), QString::fromUtf8(c.normal));
        EXPECT_EQ(DetailPayerText(c.payer, c.address, PayerForm::Classified), QString::fromUtf8(c.classified));
    }
}

DetailRow billRow(const char* method, qint64 cents)
{
    DetailRow row;
    row.DateText = QStringLiteral("2024-03-12");
    row.PayMethod = QString::fromUtf8(method);
    row.Total = Money::fromUnits(cents);
    row.Amounts = {Money::fromUnits(cents)};
    return row;
}

TEST(VatDetailRows, PaymentMethodRowsKeepTableOrderAndDropExactZeros)
{
    const QList<DetailRow> bills = {billRow("微信支付", 5000), billRow("现金", 1010), billRow("转账", 8000),
                                    billRow("现金", 2020), billRow("现金", -3030), billRow("转账", -8000),
                                    billRow(" 现金", 700), billRow("现金", 10000), billRow("作废", 0)};
    const QList<DetailRow> rows =
        PaymentMethodRows(bills, {QStringLiteral("现金"), QStringLiteral("转账"), QStringLiteral("微信支付"),
                                  QStringLiteral("支票")});
    // 现金: 10.10 + 20.20 - 30.30 + 7.00 + 100.00; " 现金" counts as 现金, its blank ignored.
    expectRows(rows, expected({
        "其中 |  |  |  |  |  | 107.00 | 现金 | ",
        " |  |  |  |  |  | 50.00 | 微信支付 | ",
    }));
    EXPECT_EQ(rows[0].Kind, RowKind::PaymentMethod);
    EXPECT_EQ(rows[1].Kind, RowKind::PaymentMethod);

    // Methods listed twice give the same rows: each method once, at its first place, so
    // the method rows never add up to more than the bills.
    const QList<DetailRow> twice =
        PaymentMethodRows(bills, {QStringLiteral("现金"), QStringLiteral("转账"), QStringLiteral("现金"),
                                  QStringLiteral("微信支付"), QStringLiteral("微信支付"), QStringLiteral("支票")});
    EXPECT_EQ(rowTexts(twice), rowTexts(rows));

    const QList<DetailRow> cancelled = {billRow("现金", 1010), billRow("现金", 2020), billRow("现金", -3030)};
    EXPECT_TRUE(PaymentMethodRows(cancelled, {QStringLiteral("现金")}).isEmpty());
}

TEST(VatDetailRows, TotalsRowSumsEveryColumn)
{
    DetailRow a = billRow("现金", 1010);
    a.Amounts = {Money::fromUnits(1000), Money::fromUnits(10)};
    DetailRow b = billRow("转账", -505);
    b.Amounts = {Money::fromUnits(-500), Money::fromUnits(-5)};
    const DetailRow totals = DetailTotalsRow({a, b}, 2);
    EXPECT_EQ(rowText(totals), QStringLiteral("合  计 |  |  |  |  | 5.00 0.05 | 5.05 |  | "));
    EXPECT_FALSE(totals.isPaymentMethodRow());
    EXPECT_EQ(totals.Kind, RowKind::Total);
}

} // namespace

} // namespace kestrune
