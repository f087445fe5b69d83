#include "reports/check/CheckQueries.h"
#include "reports/check/CheckRun.h"
#include "reports/check/CheckTable.h"

#include "CheckFixture.h"

#include <gtest/gtest.h>

namespace kestrune {

// The check's rows on the shared fixture, worked out by hand from the bills listed in
// CheckFixture.h, and the rows of small cases that each show one rule.

namespace {

QStringList rowTexts(const ReportTable& table, int r)
{
    QStringList texts;
    const TableRow row = table.row(r);
    for (int c = 0; c < table.columnCount(); ++c)
        texts << row.text(c);
    return texts;
}

QStringList split(const char* texts)
{
    return QString::fromUtf8(texts).split(u'|');
}

struct CheckRun {
    ChargeItemList items;
    Result<ReportTable> table = DbError{};
};

CheckRun runCheck(SqliteFixture& db, const QString& dept, const QString& office, int first, int last)
{
    Connection& connection = db.connection();
    const Result<CheckInvoiceTypes> types = ReadCheckInvoiceTypes(connection);
    EXPECT_TRUE(types.ok());
    const CheckPeriod period{2024, first, last};
    CheckRun run;
    const Result<CheckData> data = ReadCheckData(connection, dept, office, period, *types);
    if (!data) {
        run.table = data.error();
        return run;
    }
    run.items = data->Items;
    run.table = BuildCheckTable(*data, period);
    return run;
}

TEST(CheckRows, ThreeMonthsOfTheFixtureAsWorkedOutByHand)
{
    SqliteFixture db;
    FillCheckDatabase(db);
    const CheckRun run = runCheck(db, QStringLiteral("10"), QStringLiteral("G1"), 3, 5);
    ASSERT_TRUE(run.table.ok()) << run.table.error().description.toStdString();
    const ReportTable& table = *run.table;

    // Items 001 物业费, 002 停车费月租, 003 水费, 004 代收款 (006 is set up at 100 and counts
    // nowhere): columns 9 to 12, 小计 13, 当月收预开票 14, 当月未收预开 15, 差额 16, 备注 17.
    ASSERT_EQ(table.columnCount(), 18);
    EXPECT_EQ(table.caption(1, 10), QStringLiteral("停车费月租"));
    EXPECT_EQ(table.caption(1, 12), QStringLiteral("代收款"));

    const QList<QStringList> expected = {
        // March: 003 has no rate, so its lines stand on the rate-0 row: its digital invoice
        // B3 and its handover B4 (issued in February).
        split("1|202403|0|0.00|0.00|0.00|0.00|20.00|0.00|0.00|0.00|30.00|0.00|30.00||||"),
        split("2|202403|6|100.00|6.00|50.00|3.00|0.00|0.00|106.00|0.00|0.00|0.00|106.00||||"),
        split("3|202403|9|100.00|9.00|0.00|0.00|0.00|0.00|0.00|109.00|0.00|0.00|109.00||||"),
        // (200 + 15 + 50 + 3 + 20) - 245 + 30 (B4) - 73 (B2, B3) = 0.
        split("4|202403|小计|200.00|15.00|50.00|3.00|20.00|0.00|106.00|109.00|30.00|0.00|245.00|30.00|73.00|0.00|"),
        // April: B6 was collected before it was issued, B7 (增值税电子普通发票) is a digital
        // invoice and hands over, B10 is open at the month's end (exchanged internally, it
        // counts as any bill), B8 is a receipt.
        // (220.00 + 13.80 + 9.40 + 0.60) - 10.00 + 0 - 21.80 = 212.00: B6 alone.
        split("5|202404|6|200.00|12.00|0.00|0.00|9.40|0.60|10.00|0.00|0.00|0.00|10.00||||"),
        split("6|202404|9|20.00|1.80|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00||||"),
        split("7|202404|小计|220.00|13.80|0.00|0.00|9.40|0.60|10.00|0.00|0.00|0.00|10.00|0.00|21.80|212.00|"),
        // May: the line of B11 set up at 100 counts nowhere; B2 is collected.
        split("8|202405|0|0.00|0.00|40.00|0.00|0.00|0.00|0.00|0.00|0.00|40.00|40.00||||"),
        split("9|202405|6|-10.00|-0.60|0.00|0.00|0.00|0.00|42.40|0.00|0.00|0.00|42.40||||"),
        split("10|202405|小计|-10.00|-0.60|40.00|0.00|0.00|0.00|42.40|0.00|0.00|40.00|82.40|53.00|0.00|0.00|"),
        split("11|合计||410.00|28.20|90.00|3.00|29.40|0.60|158.40|109.00|30.00|40.00|337.40|83.00|94.80||"),
    };
    ASSERT_EQ(table.rowCount(), expected.size());
    for (int r = 0; r < table.rowCount(); ++r)
        EXPECT_EQ(rowTexts(table, r), expected[r]) << "row " << r + 1;

    // Kinds, exact amounts and colours: the 小计 rows from column 3, the 合计 row but its 差额.
    EXPECT_EQ(table.row(3).Kind, RowKind::Subtotal);
    EXPECT_EQ(table.row(10).Kind, RowKind::Total);
    EXPECT_EQ(table.row(6).cell(16)->Amount, Money::fromUnits(21200));
    EXPECT_EQ(table.row(3).cell(16)->Back, kSubtotalBgr);
    EXPECT_EQ(table.row(3).cell(14)->Back, kSubtotalBgr);
    EXPECT_FALSE(table.row(3).cell(2)->Back.has_value());
    EXPECT_EQ(table.row(10).cell(15)->Back, kTotalBgr);
    EXPECT_EQ(table.row(10).cell(16), nullptr);
    EXPECT_FALSE(table.row(0).cell(3)->Back.has_value());
}

TEST(CheckRows, ChargeItemsOfThePeriodForTheOffice)
{
    SqliteFixture db;
    FillCheckDatabase(db);
    const CheckRun run = runCheck(db, QStringLiteral("10"), QStringLiteral("G1"), 3, 5);
    QStringList codes, names, rates;
    for (const ChargeItem& item : run.items) {
        codes << item.Code;
        names << item.Name;
        rates << item.TaxRate.toPlainString();
    }
    // 004 is invoiced in May only; 005 is not set up for G1; 006 is set up at 100; B5 is void.
    EXPECT_EQ(codes, split("001|002|003|004"));
    EXPECT_EQ(names, split("物业费|停车费月租|水费|代收款"));
    EXPECT_EQ(rates, split("0.06|0.09|0|0"));

    const CheckRun march = runCheck(db, QStringLiteral("10"), QStringLiteral("G1"), 3, 3);
    EXPECT_EQ(march.items.size(), 3); // 001, 002 and 003 (B3)
    const CheckRun other = runCheck(db, QStringLiteral("10"), QStringLiteral("G2"), 3, 5);
    ASSERT_EQ(other.items.size(), 1); // only 001 is set up for G2 among the items invoiced
    EXPECT_EQ(other.items[0].Code, QStringLiteral("001"));
}

// A small database of one department and office, items 01 (6 %) and 02 (13 %), one special
// invoice type; each case adds its own bills.
class CheckCases : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.exec(QStringLiteral(
            "INSERT INTO 票据类型 (票据类型代号,票据类型,定额,类别) VALUES ('01','增值税专用发票',0,'发票');"
            "INSERT INTO 票据入库单 (入库单编号,票据类型编号) VALUES ('S1','01');"
            "INSERT INTO setupsfxm (dh,XM) VALUES ('01','物业费'),('02','租金');"
            "INSERT INTO 税控盘收费项目设置 (DH,管理处,税率) VALUES ('01','G1',6),('02','G1',13)"));
    }
    void bill(const QString& number, const QString& issued, const QVariant& collected, const QString& code, double amount,
              const QVariant& tax, const QString& slip = QStringLiteral("S1"))
    {
        db.exec(QStringLiteral("INSERT INTO 票据 (票据编号,入库单编号,开票部门编号,开票日期,收款日期) VALUES (?,?,'10',?,?)"),
                {number, slip, issued, collected});
        db.exec(QStringLiteral("INSERT INTO 票据开票数据 (票据编号,入库单编号,收费项目代号,金额,税额) VALUES (?,?,?,?,?)"),
                {number, slip, code, amount, tax});
    }
    ReportTable run(int first, int last)
    {
        CheckRun r = runCheck(db, QStringLiteral("10"), QStringLiteral("G1"), first, last);
        EXPECT_TRUE(r.table.ok());
        return r.table.ok() ? *r.table : ReportTable();
    }
    SqliteFixture db;
};

TEST_F(CheckCases, InvoicesThatCancelKeepTheirRowsAndGetNoSubtotal)
{
    bill(QStringLiteral("A"), QStringLiteral("2024-03-01 08:00:00"), QVariant(), QStringLiteral("01"), 106, 6);
    bill(QStringLiteral("B"), QStringLiteral("2024-03-02 08:00:00"), QVariant(), QStringLiteral("01"), -106, -6);
    const ReportTable table = run(3, 3);
    // Nothing collected, nothing open (both bills open in March, but they cancel): the
    // rate row shows its zero figures and no 小计 or 合计 follows.
    ASSERT_EQ(table.rowCount(), 1);
    EXPECT_EQ(rowTexts(table, 0), split("1|202403|6|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00||||"));
}

TEST_F(CheckCases, HandoverOfBillsIssuedEarlierAndTheirPreIssuedAmounts)
{
    // A: issued in February, collected in April; B: issued in April, still open.
    bill(QStringLiteral("A"), QStringLiteral("2024-02-10 08:00:00"), QStringLiteral("2024-04-10 08:00:00"),
         QStringLiteral("02"), 113, 13);
    bill(QStringLiteral("B"), QStringLiteral("2024-04-11 08:00:00"), QVariant(), QStringLiteral("02"), 11.3, 1.3);
    const ReportTable table = run(4, 4);
    // B is invoiced in April and open; A is handed over in April at 13 % and collected from
    // an earlier month.
    ASSERT_EQ(table.rowCount(), 3);
    EXPECT_EQ(rowTexts(table, 0), split("1|202404|13|10.00|1.30|0.00|0.00|0.00|0.00|113.00|113.00||||"));
    // 11.30 - 113.00 + 113.00 - 11.30 = 0.
    EXPECT_EQ(rowTexts(table, 1), split("2|202404|小计|10.00|1.30|0.00|0.00|0.00|0.00|113.00|113.00|113.00|11.30|0.00|"));

}

TEST_F(CheckCases, AnOpenInvoiceOfAnItemWithoutARateStandsOnTheRateZeroRow)
{
    // 03 is set up for the office without a rate: its invoice, issued in March and open,
    // stands on the rate-0 row and is open pre-issued money.
    db.exec(QStringLiteral("INSERT INTO setupsfxm (dh,XM) VALUES ('03','水费');"
                           "INSERT INTO 税控盘收费项目设置 (DH,管理处,税率) VALUES ('03','G1',NULL)"));
    bill(QStringLiteral("E"), QStringLiteral("2024-03-05 08:00:00"), QVariant(), QStringLiteral("03"), 53, 3);
    const ReportTable table = run(3, 3);
    ASSERT_EQ(table.rowCount(), 3);
    EXPECT_EQ(rowTexts(table, 0), split("1|202403|0|50.00|3.00|0.00|0.00|0.00|0.00|0.00|0.00||||"));
    // 53.00 - 0 + 0 - 53.00.
    EXPECT_EQ(rowTexts(table, 1), split("2|202403|小计|50.00|3.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|53.00|0.00|"));
    EXPECT_EQ(rowTexts(table, 2), split("3|合计||50.00|3.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|53.00||"));
}

// 01 (set up at 6 %) collected in April from a bill issued in February; 02 invoiced in
// April. A run of April alone has both items, as the year's run does, and April's rows are
// the same in both: 02's handover and the pre-issued money collected are all there.
TEST_F(CheckCases, AMonthAloneHandsOverWhatItHandsOverWithinTheYear)
{
    bill(QStringLiteral("A"), QStringLiteral("2024-02-10 08:00:00"), QStringLiteral("2024-04-10 08:00:00"),
         QStringLiteral("01"), 106, 6);
    bill(QStringLiteral("B"), QStringLiteral("2024-04-11 08:00:00"), QStringLiteral("2024-04-11 08:00:00"),
         QStringLiteral("02"), 113, 13);
    // Items 01 and 02: 16 columns. 6 %: A's handover; 13 %: B invoiced and handed over.
    // 113.00 - 219.00 + 106.00 - 0 = 0.
    const QList<QStringList> april = {
        split("202404|6|0.00|0.00|0.00|0.00|0.00|0.00|106.00|0.00|106.00||||"),
        split("202404|13|100.00|13.00|0.00|0.00|0.00|0.00|0.00|113.00|113.00||||"),
        split("202404|小计|100.00|13.00|0.00|0.00|0.00|0.00|106.00|113.00|219.00|106.00|0.00|0.00|"),
    };
    const auto monthRows = [](const ReportTable& table, const QString& month) {
        QList<QStringList> rows;
        for (int r = 0; r < table.rowCount(); ++r) {
            if (table.row(r).text(1) == month)
                rows << rowTexts(table, r).mid(1);
        }
        return rows;
    };
    const ReportTable alone = run(4, 4);
    const ReportTable year = run(1, 12);
    ASSERT_EQ(alone.columnCount(), 16);
    ASSERT_EQ(year.columnCount(), 16);
    EXPECT_EQ(monthRows(alone, QStringLiteral("202404")), april);
    EXPECT_EQ(monthRows(year, QStringLiteral("202404")), april);
    // February in the year: A invoiced and open at the month's end.
    EXPECT_EQ(monthRows(year, QStringLiteral("202402")).value(1),
              split("202402|小计|100.00|6.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|106.00|0.00|"));
    EXPECT_TRUE(CheckMatches(alone));
    EXPECT_TRUE(CheckMatches(year));
}

// The office's set-up of 01 edited the ways a real set-up table may hold it. March: P, Q and
// U of 01 (P and U handed over, Q open), R of 01 issued in February and collected in March,
// T of 02. Each line's own rate is 6 %, but U's, which is 9 %.
TEST_F(CheckCases, EachLineStandsOnOneRateRowOfItsItemsSetUp)
{
    const struct {
        const char* number;
        const char* issued;
        const char* collected;
        const char* code;
        double amount;
        double tax;
        double rate;
    } lines[] = {
        {"P", "2024-03-01", "2024-03-01", "01", 106.00, 6.00, 0.06},
        {"Q", "2024-03-02", nullptr, "01", 53.00, 3.00, 0.06},
        {"U", "2024-03-04", "2024-03-04", "01", 109.00, 9.00, 0.09},
        {"R", "2024-02-10", "2024-03-05", "01", 21.20, 1.20, 0.06},
        {"T", "2024-03-03", "2024-03-03", "02", 113.00, 13.00, 0.13},
    };
    for (const auto& l : lines) {
        const QString number = QString::fromLatin1(l.number);
        bill(number, QString::fromLatin1(l.issued) + QStringLiteral(" 08:00:00"),
             l.collected ? QVariant(QString::fromLatin1(l.collected) + QStringLiteral(" 08:00:00")) : QVariant(),
             QString::fromLatin1(l.code), l.amount, l.tax);
        db.exec(QStringLiteral("UPDATE 票据开票数据 SET 税率 = ? WHERE 票据编号 = ?"), {l.rate, number});
    }
    // 13 %: T; the 小计 of every set-up that keeps 01: invoices 381.00 (350.00 + 31.00),
    // handover 349.20, collected R 21.20, open Q 53.00: 381.00 - 349.20 + 21.20 - 53.00 = 0.
    const QStringList thirteen = split("202403|13|100.00|13.00|0.00|0.00|0.00|0.00|0.00|113.00|113.00||||");
    const QStringList subtotal =
        split("202403|小计|350.00|31.00|0.00|0.00|0.00|0.00|236.20|113.00|349.20|21.20|53.00|0.00|");
    // 01 at 6 % alone: every line of 01 on the 6 % row, U's too (no set-up rate of 9 %).
    const QStringList allAtSix = split("202403|6|250.00|18.00|0.00|0.00|0.00|0.00|236.20|0.00|236.20||||");
    const auto uAtItsRow = [](int rate) {
        return split("202403|%1|100.00|9.00|0.00|0.00|0.00|0.00|109.00|0.00|109.00||||").replaceInStrings(u"%1", QString::number(rate));
    };
    const struct {
        const char* name;
        const char* edit;
        QList<QStringList> rows; // March's rows without their serial numbers
    } cases[] = {
        {"as set up", "", {allAtSix, thirteen, subtotal}},
        {"twice at 6", "INSERT INTO 税控盘收费项目设置 (DH,管理处,税率) VALUES ('01','G1',6)", {allAtSix, thirteen, subtotal}},
        // U at its own 9 %, the others at 6 %.
        {"at 6 and at 9",
         "INSERT INTO 税控盘收费项目设置 (DH,管理处,税率) VALUES ('01','G1',9)",
         {split("202403|6|150.00|9.00|0.00|0.00|0.00|0.00|127.20|0.00|127.20||||"), uAtItsRow(9), thirteen, subtotal}},
        // A row without a rate is rate 0, the lowest: U, whose 9 % is not set up, stands on it.
        {"once more without a rate",
         "INSERT INTO 税控盘收费项目设置 (DH,管理处,税率) VALUES ('01','G1',NULL)",
         {uAtItsRow(0), split("202403|6|150.00|9.00|0.00|0.00|0.00|0.00|127.20|0.00|127.20||||"), thirteen, subtotal}},
        {"without a rate",
         "UPDATE 税控盘收费项目设置 SET 税率 = NULL WHERE DH = '01'",
         {split("202403|0|250.00|18.00|0.00|0.00|0.00|0.00|236.20|0.00|236.20||||"), thirteen, subtotal}},
        // 01 counts nowhere: no column, nothing collected or open; 02 alone, 15 columns.
        {"at 100",
         "UPDATE 税控盘收费项目设置 SET 税率 = 100 WHERE DH = '01'",
         {split("202403|13|100.00|13.00|0.00|0.00|0.00|0.00|113.00|113.00||||"),
          split("202403|小计|100.00|13.00|0.00|0.00|0.00|0.00|113.00|113.00|0.00|0.00|0.00|")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM 税控盘收费项目设置 WHERE DH = '01';"
                               "INSERT INTO 税控盘收费项目设置 (DH,管理处,税率) VALUES ('01','G1',6)"));
        if (*c.edit)
            db.exec(QString::fromUtf8(c.edit));
        const ReportTable table = run(3, 3);
        ASSERT_EQ(table.rowCount(), c.rows.size() + 1);
        for (int r = 0; r < c.rows.size(); ++r)
            EXPECT_EQ(rowTexts(table, r).mid(1), c.rows[r]) << "row " << r + 1;
        EXPECT_EQ(table.row(c.rows.size()).Kind, RowKind::Total);
        EXPECT_TRUE(CheckMatches(table));
    }
}

TEST_F(CheckCases, AHandoverLineWithoutAnAmountStillGivesItsRateRow)
{
    // E, a digital invoice issued in April and open, makes 01 an item of the period. A,
    // issued in February and collected in March, has no amount: its handover line still
    // puts the 6 % row in March, at 0.00, with nothing to add up to a 小计. N, collected in
    // March but never issued, is no handover.
    db.exec(QStringLiteral("INSERT INTO 票据类型 (票据类型代号,票据类型,定额,类别) VALUES ('05','增值税电子普通发票',0,'发票');"
                           "INSERT INTO 票据入库单 (入库单编号,票据类型编号) VALUES ('S5','05')"));
    bill(QStringLiteral("E"), QStringLiteral("2024-04-05 08:00:00"), QVariant(), QStringLiteral("01"), 53, 3,
         QStringLiteral("S5"));
    db.exec(QStringLiteral("INSERT INTO 票据 (票据编号,入库单编号,开票部门编号,开票日期,收款日期) VALUES "
                           " ('A','S1','10','2024-02-10 08:00:00','2024-03-10 08:00:00'),"
                           " ('N','S1','10',NULL,'2024-03-11 08:00:00');"
                           "INSERT INTO 票据开票数据 (票据编号,入库单编号,收费项目代号,金额,税额) VALUES "
                           " ('A','S1','01',NULL,NULL),('N','S1','01',100,6)"));
    const ReportTable table = run(3, 4);
    ASSERT_EQ(table.rowCount(), 4);
    EXPECT_EQ(rowTexts(table, 0), split("1|202403|6|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00||||"));
    // April: E's 50.00 and 3.00 as a digital invoice, all of it open: 53.00 - 0 + 0 - 53.00.
    EXPECT_EQ(rowTexts(table, 1), split("2|202404|6|0.00|0.00|0.00|0.00|50.00|3.00|0.00|0.00||||"));
    EXPECT_EQ(rowTexts(table, 2), split("3|202404|小计|0.00|0.00|0.00|0.00|50.00|3.00|0.00|0.00|0.00|53.00|0.00|"));
}

// Bills of every bill-type name the check meets, each issued and collected on one day, so
// that the money handed over is exactly the invoices: each type stands in one invoice
// column, and every month's 差额 is 0.00.
TEST_F(CheckCases, WhenTheHandoverIsTheInvoicesEveryMonthChecksOut)
{
    db.exec(QStringLiteral(
        "INSERT INTO 票据类型 (票据类型代号,票据类型,定额,类别) VALUES ('02','增值税普通发票',0,'发票'),"
        " ('03','全电发票',0,'发票'),('04','电子发票',0,'发票'),('05','增值税电子普通发票',0,'发票'),"
        " ('06','增值税电子专用发票',0,'发票'),('07','全电发票（专用）',0,'发票'),"
        " ('08','增值税专用发票增值税普通发票',0,'发票'),('09','机打发票',0,'发票'),('10','专用票据',0,'发票');"
        "INSERT INTO 票据入库单 (入库单编号,票据类型编号) VALUES ('S2','02'),('S3','03'),('S4','04'),('S5','05'),"
        " ('S6','06'),('S7','07'),('S8','08'),('S9','09'),('S10','10')"));
    const struct {
        const char* number;
        const char* slip;
        const char* day;
        const char* item;
        double amount;
        double tax;
    } bills[] = {
        // March, 物业费 at 6 %: special A and D (both VAT names), ordinary B and E (机打发票),
        // digital C (增值税电子普通发票).
        {"A", "S1", "2024-03-01", "01", 106.00, 6.00},
        {"B", "S2", "2024-03-02", "01", 53.00, 3.00},
        {"C", "S5", "2024-03-03", "01", 21.20, 1.20},
        {"D", "S8", "2024-03-04", "01", 212.00, 12.00},
        {"E", "S9", "2024-03-05", "01", 10.60, 0.60},
        // March, 租金 at 13 %: digital F (增值税电子专用发票) and G (全电发票（专用）).
        {"F", "S6", "2024-03-06", "02", 113.00, 13.00},
        {"G", "S7", "2024-03-07", "02", 56.50, 6.50},
        // April, 物业费: digital H (全电发票) and I (电子发票), special J (专用票据).
        {"H", "S3", "2024-04-01", "01", 31.80, 1.80},
        {"I", "S4", "2024-04-02", "01", 42.40, 2.40},
        {"J", "S10", "2024-04-03", "01", 63.60, 3.60},
    };
    for (const auto& b : bills) {
        const QString day = QString::fromLatin1(b.day) + QStringLiteral(" 10:00:00");
        bill(QString::fromLatin1(b.number), day, day, QString::fromLatin1(b.item), b.amount, b.tax, QString::fromLatin1(b.slip));
    }
    const ReportTable table = run(3, 4);
    const QList<QStringList> expected = {
        // 6 %: special 318.00 - 18.00, ordinary 63.60 - 3.60, digital 21.20 - 1.20; handed
        // over 106.00 + 53.00 + 21.20 + 212.00 + 10.60 = 402.80.
        split("1|202403|6|300.00|18.00|60.00|3.60|20.00|1.20|402.80|0.00|402.80||||"),
        // 13 %: digital 169.50 - 19.50.
        split("2|202403|13|0.00|0.00|0.00|0.00|150.00|19.50|0.00|169.50|169.50||||"),
        // 300.00 + 18.00 + 60.00 + 3.60 + 170.00 + 20.70 = 572.30, all handed over.
        split("3|202403|小计|300.00|18.00|60.00|3.60|170.00|20.70|402.80|169.50|572.30|0.00|0.00|0.00|"),
        // Special 63.60 - 3.60; digital 74.20 - 4.20; handed over 137.80.
        split("4|202404|6|60.00|3.60|0.00|0.00|70.00|4.20|137.80|0.00|137.80||||"),
        split("5|202404|小计|60.00|3.60|0.00|0.00|70.00|4.20|137.80|0.00|137.80|0.00|0.00|0.00|"),
        split("6|合计||360.00|21.60|60.00|3.60|240.00|24.90|540.60|169.50|710.10|0.00|0.00||"),
    };
    ASSERT_EQ(table.rowCount(), expected.size());
    for (int r = 0; r < table.rowCount(); ++r)
        EXPECT_EQ(rowTexts(table, r), expected[r]) << "row " << r + 1;
    EXPECT_TRUE(CheckMatches(table));
    const TableWorkbook parts = CheckWorkbookParts(CheckRunInfo{}, table);
    ASSERT_EQ(parts.FooterCells.size(), 1);
    EXPECT_EQ(parts.FooterCells[0].Text, kCheckNoteMatched);
}

TEST_F(CheckCases, FiguresAreRoundedOnceAndNeverShowMinusZero)
{
    // Two lines of 0.005 each at 6 %: each would round to 0.01, together they are 0.01.
    // A net of 0.004 - 0.008 = -0.004 rounds to 0.00, never -0.00.
    bill(QStringLiteral("A"), QStringLiteral("2024-03-01 08:00:00"), QStringLiteral("2024-03-01 08:00:00"),
         QStringLiteral("01"), 0.005, 0.002);
    bill(QStringLiteral("B"), QStringLiteral("2024-03-01 09:00:00"), QStringLiteral("2024-03-01 09:00:00"),
         QStringLiteral("01"), 0.005, 0.002);
    bill(QStringLiteral("C"), QStringLiteral("2024-03-01 10:00:00"), QStringLiteral("2024-03-01 10:00:00"),
         QStringLiteral("02"), 0.004, 0.008);
    const ReportTable table = run(3, 3);
    ASSERT_EQ(table.rowCount(), 4);
    // 6 %: amount 0.010, tax 0.004: net 0.006 -> 0.01, tax 0.00; handover 0.010 -> 0.01.
    EXPECT_EQ(rowTexts(table, 0), split("1|202403|6|0.01|0.00|0.00|0.00|0.00|0.00|0.01|0.00|0.01||||"));
    // 13 %: net -0.004 -> 0.00, tax 0.008 -> 0.01, handover 0.004 -> 0.00.
    EXPECT_EQ(rowTexts(table, 1), split("2|202403|13|0.00|0.01|0.00|0.00|0.00|0.00|0.00|0.00|0.00||||"));
    EXPECT_EQ(rowTexts(table, 2), split("3|202403|小计|0.01|0.01|0.00|0.00|0.00|0.00|0.01|0.00|0.01|0.00|0.00|0.01|"));
    EXPECT_EQ(table.row(3).text(1), QStringLiteral("合计"));
}

Money money(const char* text)
{
    return Money::parse(QString::fromUtf8(text)).value();
}

TEST(CheckRows, SubtotalDifferenceTakesTheExactAmountsOfTheCells)
{
    // 专用发票 100.00 / 13.00, collected 10.00, open 3.00 (n = 0); the handover 小计 varies.
    // Every text is one no amount reads as: only the amounts count.
    const CheckColumns columns{0};
    TableRow row;
    row.setAmount(3, money("100.00")).Text = QStringLiteral("一百");
    row.setAmount(4, money("13.00")).Text = QStringLiteral("13.00元");
    row.setAmount(columns.collected(), money("10.00")).Text = QStringLiteral("1,0.00");
    row.setAmount(columns.uncollected(), money("3.00")).Text = QString();
    struct Case {
        const char* handover;
        qint64 cents;
    };
    for (const Case& c : {Case{"120.00", 0}, Case{"115.00", 500}, Case{"125.00", -500}, Case{"-0.01", 12001}}) {
        row.setAmount(columns.handoverTotal(), money(c.handover)).Text = QStringLiteral("合计");
        EXPECT_EQ(SubtotalDifference(row, columns), Money::fromUnits(c.cents)) << c.handover;
    }
    // A cell without an amount counts 0, whatever its text.
    row.Cells[columns.collected()].Amount.reset();
    row.Cells[columns.collected()].Text = QStringLiteral("10.00");
    row.setAmount(columns.handoverTotal(), money("110.00"));
    EXPECT_EQ(SubtotalDifference(row, columns), Money());
}

// Month rows put together by hand (two items): cents that binary fractions cannot hold
// and an amount of a million sum exactly into the 小计 rows, their differences and the 合计.
TEST(CheckRows, SubtotalsDifferencesAndTheTotalAreExactSumsOfTheAmounts)
{
    const ChargeItemList items = {{QStringLiteral("01"), QStringLiteral("物业费"), {}, {}, {}},
                                  {QStringLiteral("02"), QStringLiteral("水费"), {}, {}, {}}};
    RateFigures six;
    six.Rate = SetupRate::fromWhole(6);
    six.Invoices = {money("0.10"), money("0.01"), money("0.20"), Money(), money("1000000.01"), money("0.06")};
    six.Handover = {money("0.30"), money("1000000.00")};
    RateFigures thirteen;
    thirteen.Rate = SetupRate::fromWhole(13);
    thirteen.Invoices = {money("0.20"), money("0.03"), Money(), Money(), Money(), Money()};
    thirteen.Handover = {Money(), money("0.23")};
    MonthFigures march{QStringLiteral("202403"), {six, thirteen}, money("0.10"), money("0.30")};
    MonthFigures april{QStringLiteral("202404"), {}, Money(), Money()};
    MonthFigures may{QStringLiteral("202405"), {}, Money(), money("0.70")};

    ReportTable table = CheckTableHeader(items);
    FillCheckRows(table, {march, april, may});
    ASSERT_EQ(table.rowCount(), 5);
    EXPECT_EQ(rowTexts(table, 0), split("1|202403|6|0.10|0.01|0.20|0.00|1000000.01|0.06|0.30|1000000.00|1000000.30||||"));
    EXPECT_EQ(rowTexts(table, 1), split("2|202403|13|0.20|0.03|0.00|0.00|0.00|0.00|0.00|0.23|0.23||||"));
    // 0.30 + 0.04 + 0.20 + 1000000.01 + 0.06 - 1000000.53 + 0.10 - 0.30 = -0.12.
    EXPECT_EQ(rowTexts(table, 2),
              split("3|202403|小计|0.30|0.04|0.20|0.00|1000000.01|0.06|0.30|1000000.23|1000000.53|0.10|0.30|-0.12|"));
    // April has nothing; May only its open amount.
    EXPECT_EQ(rowTexts(table, 3), split("4|202405|小计|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.70|-0.70|"));
    EXPECT_EQ(rowTexts(table, 4), split("5|合计||0.30|0.04|0.20|0.00|1000000.01|0.06|0.30|1000000.23|1000000.53|0.10|1.00||"));
    // The amounts are held exactly beside the texts.
    const CheckColumns columns{2};
    EXPECT_EQ(table.row(2).cell(columns.difference())->Amount, Money::fromUnits(-12));
    EXPECT_EQ(table.row(3).cell(columns.difference())->Amount, Money::fromUnits(-70));
    EXPECT_EQ(table.row(4).cell(columns.handoverTotal())->Amount, Money::fromUnits(100000053));
}

} // namespace

} // namespace kestrune
