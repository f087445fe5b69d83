#include "reports/common/WorkbookLayout.h"
#include "reports/detail/DetailTables.h"
#include "reports/detail/GridHeaders.h"
#include "reports/detail/ParkingDetail.h"
#include "reports/detail/VatDetail.h"

#include "support/ChargeItems.h"
#include "support/DetailInputs.h"
#include "support/SqliteFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace kestrune {

// The payment-method rows of the VAT detail beside those of the parking-fee detail, on the
// same bills: both count a bill under its method without the blanks around it, and "微信"
// under "微信支付". Worked out by hand from the bills below.

namespace {

// Department D1, March 2025, one parking item P1 without a property share, one accepted
// type; each bill has one line of its own amount without tax, and its own collection time,
// so each is a row of its own in both reports. Listed: 现金, 微信支付, 转账.
//   现金      B1 " 现金 " 100.00 + B4 "现金" 10.00 = 110.00
//   微信支付  B2 "微信" 50.00 + B3 "微信支付 " 20.00 = 70.00
//   转账      no bill: no row ("转 账" has a blank inside)
//   no row    B5 "支付宝" 5.00, B6 NULL 3.00, B7 "  " 2.00, B8 "转 账" 1.00
//   合计      191.00
const char* const kBills = R"SQL(
INSERT INTO 票据类型 (票据类型代号,票据类型,定额) VALUES ('T2','增值税普通发票',0);
INSERT INTO 票据入库单 (入库单编号,票据类型编号) VALUES ('S2','T2');
INSERT INTO 收款方式列表 (收款方式) VALUES ('现金'),('微信支付'),('转账');
INSERT INTO 票据 (票据编号,入库单编号,开票部门编号,开票日期,收款日期,金额,收款方式) VALUES
 ('B1','S2','D1','2025-03-02 10:00:00','2025-03-02 10:00:00',100,' 现金 '),
 ('B2','S2','D1','2025-03-03 10:00:00','2025-03-03 10:00:00',50,'微信'),
 ('B3','S2','D1','2025-03-04 10:00:00','2025-03-04 10:00:00',20,'微信支付 '),
 ('B4','S2','D1','2025-03-05 10:00:00','2025-03-05 10:00:00',10,'现金'),
 ('B5','S2','D1','2025-03-06 10:00:00','2025-03-06 10:00:00',5,'支付宝'),
 ('B6','S2','D1','2025-03-07 10:00:00','2025-03-07 10:00:00',3,NULL),
 ('B7','S2','D1','2025-03-08 10:00:00','2025-03-08 10:00:00',2,'  '),
 ('B8','S2','D1','2025-03-09 10:00:00','2025-03-09 10:00:00',1,'转 账');
INSERT INTO 票据开票数据 (票据编号,入库单编号,收费项目代号,金额,税额)
 SELECT 票据编号,入库单编号,'P1',金额,0 FROM 票据;
)SQL";

const QDate kFirst(2025, 3, 1);
const QDate kLast(2025, 3, 31);

ChargeItemList parkingItems()
{
    return {MakeChargeItem(QStringLiteral("P1"), QStringLiteral("停车费"), QStringLiteral("停车收费"))};
}

// The closing rows, as "label method total".
template <class Row>
QStringList closingTexts(const QList<Row>& rows, QString (*label)(const Row&))
{
    QStringList texts;
    for (const Row& row : rows) {
        if (row.Kind != RowKind::Data)
            texts << label(row) + u' ' + row.PayMethod + u' ' + row.Total.toString();
    }
    return texts;
}

const QStringList kVatClosing = {QStringLiteral("合  计  191.00"), QStringLiteral("其中 现金 110.00"),
                                 QStringLiteral(" 微信支付 70.00")};

class PaymentMethodRows : public ::testing::Test {
protected:
    void SetUp() override { db.exec(QString::fromUtf8(kBills)); }

    QList<DetailRow> vatRows()
    {
        const Result<VatDetailResult> result = QueryVatDetailRows(
            db.connection(), VatInputFor(QStringLiteral("D1"), kFirst, kLast, {QStringLiteral("T2")}, parkingItems()));
        EXPECT_TRUE(result.ok());
        return result ? result->Rows : QList<DetailRow>();
    }

    SqliteFixture db;
};

TEST_F(PaymentMethodRows, TheVatDetailCountsMethodsAsTheParkingDetailDoes)
{
    const QList<DetailRow> vat = vatRows();
    ASSERT_EQ(vat.size(), 11);
    // Each bill's own cell shows its method as stored.
    QStringList methods;
    for (qsizetype i = 0; i < 8; ++i)
        methods << vat[i].methodText();
    EXPECT_EQ(methods, (QStringList{QStringLiteral(" 现金 "), QStringLiteral("微信"), QStringLiteral("微信支付 "),
                                    QStringLiteral("现金"), QStringLiteral("支付宝"), QString(), QStringLiteral("  "),
                                    QStringLiteral("转 账")}));
    EXPECT_EQ(closingTexts<DetailRow>(vat, [](const DetailRow& row) { return row.DateText; }), kVatClosing);

    const Result<QList<ParkingRow>> parking =
        QueryParkingRows(db.connection(), ParkingInputFor(QStringLiteral("D1"), kFirst, kLast, parkingItems()));
    ASSERT_TRUE(parking.ok()) << parking.error().description.toStdString();
    ASSERT_EQ(parking->size(), 11);
    EXPECT_EQ(closingTexts<ParkingRow>(*parking, [](const ParkingRow& row) { return row.NumberRange; }),
              (QStringList{QStringLiteral("合计  191.00"), QStringLiteral("其中 现金 110.00"),
                           QStringLiteral(" 微信支付 70.00")}));
}

// The grid's table and the workbook show the rows the run made: the method rows' label,
// method and total, in the columns of 收款方式 and 合计.
TEST_F(PaymentMethodRows, TheTableAndTheWorkbookShowTheSameMethodRows)
{
    const HeaderPlan plan = BuildGridHeaderPlan(DetailWindowKind::Vat, parkingItems(), {});
    const ReportTable table = VatDetailTable(plan, std::make_shared<const QList<DetailRow>>(vatRows()));
    int totalColumn = -1;
    int methodColumn = -1;
    for (int col = 0; col < table.columnCount(); ++col) {
        if (table.caption(0, col) == QStringLiteral("合计"))
            totalColumn = col;
        if (table.caption(0, col) == QStringLiteral("收款方式"))
            methodColumn = col;
    }
    ASSERT_GE(totalColumn, 0);
    ASSERT_GE(methodColumn, 0);
    ASSERT_EQ(table.rowCount(), 11);
    QStringList shown;
    for (int r = 8; r < 11; ++r)
        shown << table.row(r).text(1) + u' ' + table.row(r).text(methodColumn) + u' ' + table.row(r).text(totalColumn);
    EXPECT_EQ(shown, kVatClosing);

    ReportRunInfo run;
    run.Title = QStringLiteral("【一处】增值税开票明细表");
    run.StartDate = kFirst;
    run.EndDate = kLast;
    const SheetModel sheet = BuildWorkbookSheet(TableWorkbookLayout(table, VatDetailWorkbook(run)));
    // Title, two information rows and two header rows come first.
    constexpr int firstBodyRow = 5;
    QStringList written;
    for (int r = 8; r < 11; ++r) {
        const int sheetRow = firstBodyRow + r;
        written << sheet.text(sheetRow, 1) + u' ' + sheet.text(sheetRow, methodColumn) + u' '
                       + QString::number(sheet.number(sheetRow, totalColumn), 'f', 2);
    }
    EXPECT_EQ(written, kVatClosing);
}

} // namespace

} // namespace kestrune
