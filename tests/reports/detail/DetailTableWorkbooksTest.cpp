/*
 * Builds each detail report's ReportTable from rows made by hand, turns it into a WorkbookLayout
 * with TableWorkbookLayout and then into a SheetModel with BuildWorkbookSheet. Cells, merges and
 * styles are then checked by their sheet names through SheetView. The VAT plan and rows are shared
 * by several tests, each rebuilding the table from scratch, while the pre-issued and parking tests
 * make their own rows. Every sheet has its title on row 1, info lines on rows 2 and 3, a two-row
 * header on rows 4 and 5, data from row 6 and the footer right after the data. The last test also
 * writes the VAT sheet with WriteXlsx and reads the file back with ReadBackXlsx.
 */
#include "reports/detail/DetailTables.h"

#include "support/XlsxReadBack.h"
#include "ports/XlsxWriter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kestrune {

namespace {

// Reads a sheet by cell names ("G6"), as the workbook shows it.
class SheetView {
public:
    // Keeps a reference only, so the SheetModel must outlive the view; each test holds the sheet
    // in a local before making the view.
    explicit SheetView(const SheetModel& sheet)
        : mSheet(sheet)
    {
    }
    SheetModel::CellType type(const char* name) const { return mSheet.type(row(name), col(name)); }
    QString text(const char* name) const { return mSheet.text(row(name), col(name)); }
    double number(const char* name) const { return mSheet.number(row(name), col(name)); }
    QDate date(const char* name) const { return mSheet.date(row(name), col(name)); }
    // styleOf gives the cell's index into the sheet's style table, and style looks that index up.
    const CellStyle& style(const char* name) const { return mSheet.style(mSheet.styleOf(row(name), col(name))); }
    bool empty(const char* name) const { return type(name) == SheetModel::CellType::Empty; }
    // A cell counts as filled only when its Fill is exactly 0xC0C0FF; no fill, or any other fill,
    // is false.
    bool filled(const char* name) const { return style(name).Fill == std::optional<std::uint32_t>(0xC0C0FF); }

    // "A4:A5" for each merge, in the order made.
    QStringList merges() const
    {
        QStringList all;
        // Each merge prints as its first and last corner names joined by a colon, in the order the
        // sheet stores them.
        for (const SheetRange& m : mSheet.merges())
            all << name(m.FirstRow, m.FirstCol) + QLatin1Char(':') + name(m.LastRow, m.LastCol);
        return all;
    }

private:
    // Reads the letters in base 26 with A = 1, then shifts to 0-based: "G6" gives 7 - 1 = 6, and
    // "AA1" gives 27 - 1 = 26.
    static int col(const char* name)
    {
        int c = 0;
        for (; *name >= 'A' && *name <= 'Z'; ++name)
            c = c * 26 + (*name - 'A' + 1);
        return c - 1;
    }
    // Skips the letters and converts the digits to a 0-based row: "G6" gives 6 - 1 = 5.
    static int row(const char* name)
    {
        while (*name >= 'A' && *name <= 'Z')
            ++name;
        return std::atoi(name) - 1;
    }
    // The inverse of col and row, for a single column letter only, which covers the at most 14
    // columns of these sheets: (5, 6) gives "G6".
    static QString name(int row, int col) { return QChar(u'A' + col) + QString::number(row + 1); }

    const SheetModel& mSheet;
};

Money yuan(double value)
{
    return Money::fromDouble(value);
}

// Every item gets the code '01', quotes included, which is the same text as the last field of
// kRatios.
ChargeItem item(const char16_t* name, const char16_t* category, double rate)
{
    ChargeItem i;
    i.Code = QStringLiteral("'01'");
    i.Name = QString::fromUtf16(name);
    i.Category = QString::fromUtf16(category);
    i.TaxRate = Rate::fromDouble(rate);
    return i;
}

// The run every workbook here describes: January 2024 for department 0101 一处.
ReportRunInfo run()
{
    ReportRunInfo r;
    r.Title = QStringLiteral("【一处】增值税开票明细表");
    r.DepartmentLabel = QStringLiteral("0101 一处");
    r.StartDate = QDate(2024, 1, 1);
    r.EndDate = QDate(2024, 1, 31);
    return r;
}

template <class Row>
std::shared_ptr<const QList<Row>> shared(const QList<Row>& rows)
{
    // The table builders take their rows through a shared pointer to a const list; this wraps a
    // copy of the given rows.
    return std::make_shared<const QList<Row>>(rows);
}

// One split row for 停车费, 70 and 30. With it a parking item takes three columns, as the merge I4:K4
// and the caption 物业30% in J5 show below.
const QList<SplitRatioRow> kRatios = {{QStringLiteral("停车费"), QStringLiteral("70"), QStringLiteral("30"), QStringLiteral("'01'")}};

// VAT invoicing detail with an ordinary item (2 columns) and a parking item (3 columns):
// m = 5, 14 columns (序 500, 开票日期 1200, the invoice group 1200 1200 2200, 收据 3300,
// items 1200 each, 合计 1400, 收款方式 900, 付款人 3800); two bills, the totals row and
// two payment-method rows.
HeaderPlan vatPlan()
{
    return BuildGridHeaderPlan(DetailWindowKind::Vat, {item(u"物业费", u"物业", 0.06), item(u"停车费", u"停车收费", 0.03)},
                               kRatios);
}

QList<DetailRow> vatRows()
{
    // Bill 1 has a special invoice number and fills all five amounts: 100 + 6 + 70 + 30 + 3 = 209.
    DetailRow bill1;
    bill1.DateText = QStringLiteral("2024-01-05");
    bill1.SpecialNo = QStringLiteral("00001234");
    bill1.Amounts = {yuan(100), yuan(6), yuan(70), yuan(30), yuan(3)};
    bill1.Total = yuan(209);
    bill1.PayMethod = QStringLiteral("现金");
    bill1.Payer = QStringLiteral("张三");
    DetailRow bill2;
    bill2.DateText = QStringLiteral("2024-01-06");
    bill2.OrdinaryNo = QStringLiteral("00005678");
    // Bill 2 has an ordinary number and only the ordinary item's amount and tax: 50 + 3 = 53.
    bill2.Amounts = {yuan(50), yuan(3), yuan(0), yuan(0), yuan(0)};
    bill2.Total = yuan(53);
    bill2.PayMethod = QStringLiteral("转账");
    // A payer made only of digits, which the sheet stores as a number.
    bill2.Payer = QStringLiteral("12345");
    DetailRow totals;
    totals.Kind = RowKind::Total;
    totals.DateText = QStringLiteral("合  计");
    // The totals are the column sums of the two bills: 150, 9, 70, 30 and 3, with 209 + 53 = 262
    // overall.
    totals.Amounts = {yuan(150), yuan(9), yuan(70), yuan(30), yuan(3)};
    totals.Total = yuan(262);
    DetailRow cash;
    cash.Kind = RowKind::PaymentMethod;
    cash.DateText = QStringLiteral("其中");
    cash.PayMethod = QStringLiteral("现金");
    // The method rows split the 262: 209 cash plus 53 transfer. Only the first carries the 其中
    // label.
    cash.Total = yuan(209);
    DetailRow transfer;
    transfer.Kind = RowKind::PaymentMethod;
    transfer.PayMethod = QStringLiteral("转账");
    transfer.Total = yuan(53);
    return {bill1, bill2, totals, cash, transfer};
}

TEST(VatDetailWorkbook, FrameRowsFromTheRun)
{
    const ReportTable table = VatDetailTable(vatPlan(), shared(vatRows()));
    const WorkbookLayout layout = TableWorkbookLayout(table, VatDetailWorkbook(run()));
    EXPECT_EQ(layout.Title, QStringLiteral("【一处】增值税开票明细表"));
    EXPECT_EQ(layout.InfoLines, (QStringList{QStringLiteral(" 统计部门 : 0101 一处"),
                                             QStringLiteral(" 开票日期 : 2024-01-01 至 2024-01-31")}));
    // RowCount counts bills, totals and method rows alike: 5.
    EXPECT_EQ(layout.RowCount, 5);
    EXPECT_EQ(layout.SuccessText, QStringLiteral("增值税开票明细表导出成功！"));
}

TEST(VatDetailWorkbook, HeaderMergesFollowTheItems)
{
    const ReportTable table = VatDetailTable(vatPlan(), shared(vatRows()));
    const SheetModel sheet = BuildWorkbookSheet(TableWorkbookLayout(table, VatDetailWorkbook(run())));
    const SheetView v(sheet);
    // The title spans all 14 columns and the two info lines span A to D. In rows 4 and 5, each
    // single column gets a vertical merge, and each group gets a horizontal one: the three invoice
    // columns, 物业费's two and 停车费's three.
    EXPECT_EQ(v.merges(), (QStringList{QStringLiteral("A1:N1"), QStringLiteral("A2:D2"), QStringLiteral("A3:D3"),
                                       QStringLiteral("A4:A5"), QStringLiteral("B4:B5"), QStringLiteral("C4:E4"),
                                       QStringLiteral("F4:F5"), QStringLiteral("G4:H4"), QStringLiteral("I4:K4"),
                                       QStringLiteral("L4:L5"), QStringLiteral("M4:M5"), QStringLiteral("N4:N5")}));
    EXPECT_EQ(v.text("I4"), QStringLiteral("停车费"));
    EXPECT_EQ(v.text("J5"), QStringLiteral("物业30%"));
}

TEST(VatDetailWorkbook, BillRows)
{
    const ReportTable table = VatDetailTable(vatPlan(), shared(vatRows()));
    const SheetModel sheet = BuildWorkbookSheet(TableWorkbookLayout(table, VatDetailWorkbook(run())));
    const SheetView v(sheet);
    // The first data row is sheet row 6, and its serial is 1.
    EXPECT_EQ(v.number("A6"), 1);
    EXPECT_EQ(v.date("B6"), QDate(2024, 1, 5));
    EXPECT_EQ(v.text("C6"), QStringLiteral("00001234"));
    // Bill 1 has no ordinary number and no receipt number in F, so those cells stay empty rather
    // than holding empty text.
    EXPECT_TRUE(v.empty("D6"));
    EXPECT_TRUE(v.empty("F6"));
    const double amounts[] = {100, 6, 70, 30, 3, 209};
    const char* cells[] = {"G6", "H6", "I6", "J6", "K6", "L6"};
    // G to K are the item amounts and L is the row's total; all are numbers with two decimals,
    // right-aligned.
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(v.type(cells[k]), SheetModel::CellType::Number) << cells[k];
        EXPECT_DOUBLE_EQ(v.number(cells[k]), amounts[k]) << cells[k];
        EXPECT_EQ(v.style(cells[k]).NumberFormat, QStringLiteral("#0.00"));
        EXPECT_EQ(v.style(cells[k]).Align, SheetAlign::Right);
    }
    EXPECT_EQ(v.text("M6"), QStringLiteral("现金"));
    EXPECT_EQ(v.style("M6").NumberFormat, QString()); // 收款方式 is past the amount block
    EXPECT_EQ(v.text("N6"), QStringLiteral("张三"));
    EXPECT_EQ(v.text("D7"), QStringLiteral("00005678"));
    EXPECT_EQ(v.type("N7"), SheetModel::CellType::Number); // a payer typed as digits
    EXPECT_EQ(v.number("N7"), 12345);
    // Bill rows wrap and carry no fill.
    for (const char* c : {"A6", "B6", "G6", "N6", "A7", "N7"}) {
        EXPECT_TRUE(v.style(c).Wrap) << c;
        EXPECT_FALSE(v.filled(c)) << c;
    }
}

TEST(VatDetailWorkbook, TotalsAndPaymentMethodRows)
{
    const ReportTable table = VatDetailTable(vatPlan(), shared(vatRows()));
    const SheetModel sheet = BuildWorkbookSheet(TableWorkbookLayout(table, VatDetailWorkbook(run())));
    const SheetView v(sheet);
    // The totals row is a bill-like row: its label stays text in the date column.
    EXPECT_EQ(v.text("B8"), QStringLiteral("合  计"));
    EXPECT_DOUBLE_EQ(v.number("G8"), 150);
    EXPECT_DOUBLE_EQ(v.number("L8"), 262);
    EXPECT_TRUE(v.filled("A8") && v.filled("N8"));
    EXPECT_TRUE(v.style("N8").Wrap);
    // Payment-method rows: label, total and method only; filled, not wrapped.
    EXPECT_EQ(v.number("A9"), 4);
    // The serial counts the totals row too, so the first method row gets 4.
    EXPECT_EQ(v.text("B9"), QStringLiteral("其中"));
    EXPECT_EQ(v.style("B9").Align, SheetAlign::Centre);
    EXPECT_DOUBLE_EQ(v.number("L9"), 209);
    EXPECT_EQ(v.text("M9"), QStringLiteral("现金"));
    for (const char* c : {"C9", "G9", "K9", "N9"})
        EXPECT_TRUE(v.empty(c)) << c;
    EXPECT_EQ(v.number("A10"), 5);
    // The second method row has no label, so B10 is empty.
    EXPECT_TRUE(v.empty("B10"));
    EXPECT_DOUBLE_EQ(v.number("L10"), 53);
    EXPECT_EQ(v.text("M10"), QStringLiteral("转账"));
    for (const char* c : {"A9", "G9", "N9", "A10", "N10"}) {
        EXPECT_TRUE(v.filled(c)) << c;
        EXPECT_FALSE(v.style(c).Wrap) << c;
        EXPECT_TRUE(v.style(c).Border) << c;
    }
    // Footer on row n + 6 = 11 at fixed columns, default font, no border.
    EXPECT_EQ(v.text("B11"), QStringLiteral("收款人:"));
    // The footer labels sit in columns B, G and M.
    EXPECT_EQ(v.text("G11"), QStringLiteral("经理:"));
    EXPECT_EQ(v.text("M11"), QStringLiteral("缴款人:"));
    // The footer cell's style equals a default-constructed CellStyle.
    EXPECT_EQ(v.style("G11"), CellStyle());
    // Five frame rows, five data rows and the footer make 11.
    EXPECT_EQ(sheet.rowCount(), 11);
}

// Pre-issued detail with one ordinary item: m = 2, 9 columns (序 500, 开票日期 1200, the
// invoice group 2200 2200, the item 1200 1200, 合计 1400, 收款方式 900, 付款人 3800).
HeaderPlan preIssuedPlan()
{
    // No split rows are passed, and the one ordinary item takes two columns.
    return BuildGridHeaderPlan(DetailWindowKind::PreIssued, {item(u"物业费", u"物业", 0.06)}, {});
}

TEST(PreIssuedWorkbook, OnlyTheLastRowIsFilledAndEveryRowWraps)
{
    PreIssuedRow a;
    a.DateText = QStringLiteral("2024-01-10");
    a.SpecialNo = QStringLiteral("0001");
    a.Amounts = {yuan(100), yuan(6)};
    a.Total = yuan(106);
    a.Status = BillStatus::PreIssued;
    a.Payer = QStringLiteral("李四");
    // b copies a but moves the invoice number from the special column to the ordinary one.
    PreIssuedRow b = a;
    b.DateText = QStringLiteral("2024-01-11");
    b.SpecialNo.clear();
    b.OrdinaryNo = QStringLiteral("0002");
    PreIssuedRow totals;
    totals.Kind = RowKind::Total;
    totals.DateText = QStringLiteral("合  计");
    totals.Amounts = {yuan(200), yuan(12)};
    totals.Total = yuan(212);
    const QList<PreIssuedRow> rows = {a, b, totals};

    const ReportTable table = PreIssuedTable(preIssuedPlan(), shared(rows));
    const WorkbookLayout layout = TableWorkbookLayout(table, PreIssuedWorkbook(run()));
    EXPECT_EQ(layout.SuccessText, QStringLiteral("增值税预开票明细表导出成功！"));
    const SheetModel sheet = BuildWorkbookSheet(layout);
    const SheetView v(sheet);
    EXPECT_EQ(v.merges(), (QStringList{QStringLiteral("A1:I1"), QStringLiteral("A2:D2"), QStringLiteral("A3:D3"),
                                       QStringLiteral("A4:A5"), QStringLiteral("B4:B5"), QStringLiteral("C4:D4"),
                                       QStringLiteral("E4:F4"), QStringLiteral("G4:G5"), QStringLiteral("H4:H5"),
                                       QStringLiteral("I4:I5")}));
    EXPECT_EQ(v.date("B6"), QDate(2024, 1, 10));
    EXPECT_EQ(v.text("C6"), QStringLiteral("0001"));
    EXPECT_EQ(v.text("D7"), QStringLiteral("0002"));
    EXPECT_DOUBLE_EQ(v.number("E6"), 100);
    EXPECT_DOUBLE_EQ(v.number("F6"), 6);
    EXPECT_DOUBLE_EQ(v.number("G6"), 106);
    EXPECT_EQ(v.style("G6").NumberFormat, QStringLiteral("#0.00"));
    // The status word 预开 stands in H as text without a number format.
    EXPECT_EQ(v.text("H6"), QStringLiteral("预开"));
    EXPECT_EQ(v.style("H6").NumberFormat, QString());
    EXPECT_EQ(v.text("I6"), QStringLiteral("李四"));
    EXPECT_EQ(v.text("B8"), QStringLiteral("合  计"));
    EXPECT_DOUBLE_EQ(v.number("G8"), 212);
    // The totals row shows no status.
    EXPECT_EQ(v.text("H8"), QString());
    for (const char* c : {"A6", "I7"})
        EXPECT_FALSE(v.filled(c)) << c;
    for (const char* c : {"A8", "I8"})
        EXPECT_TRUE(v.filled(c)) << c;
    for (const char* c : {"A6", "A7", "A8"})
        EXPECT_TRUE(v.style(c).Wrap) << c;
    // The footer lands on row 3 + 6 = 9, in columns B, G and M as in the VAT sheet, with M lying
    // past the nine header columns.
    EXPECT_EQ(v.text("B9"), QStringLiteral("收款人:"));
    EXPECT_EQ(v.text("G9"), QStringLiteral("经理:"));
    EXPECT_EQ(v.text("M9"), QStringLiteral("缴款人:"));
}

// Parking-fee detail with two parking items: m = 6, 10 columns (序 800, 纸质或全电票 3200,
// 电子发票号 3200, items 1400 each, 合计 1400).
HeaderPlan parkingPlan()
{
    // Both items are in 停车收费 and, with the split row, take three columns each.
    return BuildGridHeaderPlan(DetailWindowKind::Parking,
                               {item(u"停车费A", u"停车收费", 0.03), item(u"停车费B", u"停车收费", 0.03)}, kRatios);
}

TEST(ParkingWorkbook, BillNumbersByMediumAndFilledSummaryRows)
{
    ParkingRow paper;
    paper.NumberRange = QStringLiteral("00001 - 00009");
    paper.Medium = BillMedium::Paper;
    // Six amounts, three per item: the paper bill uses the first item's columns and the electronic
    // bill the second's.
    paper.Amounts = {yuan(70), yuan(30), yuan(3), yuan(0), yuan(0), yuan(0)};
    paper.Total = yuan(103);
    ParkingRow electronic;
    electronic.NumberRange = QStringLiteral("0012");
    electronic.Medium = BillMedium::Electronic;
    electronic.Amounts = {yuan(0), yuan(0), yuan(0), yuan(7), yuan(3), yuan(0.3)};
    electronic.Total = yuan(10.3);
    ParkingRow totals;
    totals.Kind = RowKind::Total;
    totals.NumberRange = QStringLiteral("合计");
    // The grand total is 103 + 10.3 = 113.3, and the two method rows split it the same way.
    totals.Total = yuan(113.3);
    ParkingRow cash;
    cash.Kind = RowKind::PaymentMethod;
    cash.NumberRange = QStringLiteral("其中");
    cash.PayMethod = QStringLiteral("现金");
    cash.Total = yuan(103);
    ParkingRow wechat;
    wechat.Kind = RowKind::PaymentMethod;
    wechat.PayMethod = QStringLiteral("微信");
    wechat.Total = yuan(10.3);
    const QList<ParkingRow> rows = {paper, electronic, totals, cash, wechat};

    const ReportTable table = ParkingTable(parkingPlan(), shared(rows));
    const WorkbookLayout layout = TableWorkbookLayout(table, ParkingWorkbook(run()));
    EXPECT_EQ(layout.SuccessText, QStringLiteral("停车费明细表导出成功！"));
    // The parking report filters on the collection date, and its date line says so.
    EXPECT_EQ(layout.InfoLines, (QStringList{QStringLiteral(" 统计部门 : 0101 一处"),
                                             QStringLiteral(" 收款日期 : 2024-01-01 至 2024-01-31")}));
    const SheetModel sheet = BuildWorkbookSheet(layout);
    const SheetView v(sheet);
    EXPECT_EQ(v.merges(), (QStringList{QStringLiteral("A1:J1"), QStringLiteral("A2:D2"), QStringLiteral("A3:D3"),
                                       QStringLiteral("A4:A5"), QStringLiteral("B4:B5"), QStringLiteral("C4:C5"),
                                       QStringLiteral("D4:F4"), QStringLiteral("G4:I4"), QStringLiteral("J4:J5")}));
    // Bill rows: the number in column B for paper, C otherwise, kept as text; never
    // filled or wrapped.
    EXPECT_EQ(v.text("B6"), QStringLiteral("00001 - 00009"));
    EXPECT_TRUE(v.empty("C6"));
    EXPECT_TRUE(v.empty("B7"));
    // An electronic number made of digits stays text, unlike the digit-only payer in the VAT
    // sheet.
    EXPECT_EQ(v.type("C7"), SheetModel::CellType::Text);
    EXPECT_EQ(v.text("C7"), QStringLiteral("0012"));
    EXPECT_EQ(v.style("C7").Align, SheetAlign::Centre);
    EXPECT_DOUBLE_EQ(v.number("D6"), 70);
    EXPECT_DOUBLE_EQ(v.number("I7"), 0.3);
    EXPECT_DOUBLE_EQ(v.number("J7"), 10.3);
    // Summary rows: label in B, method in I, total in J, right-aligned, filled.
    EXPECT_EQ(v.text("B8"), QStringLiteral("合计"));
    EXPECT_EQ(v.style("B8").Align, SheetAlign::Centre);
    EXPECT_DOUBLE_EQ(v.number("J8"), 113.3);
    EXPECT_EQ(v.text("B9"), QStringLiteral("其中"));
    EXPECT_EQ(v.text("I9"), QStringLiteral("现金"));
    EXPECT_EQ(v.style("I9").Align, SheetAlign::Right);
    EXPECT_DOUBLE_EQ(v.number("J9"), 103);
    EXPECT_EQ(v.text("I10"), QStringLiteral("微信"));
    // Method rows carry no item amounts.
    EXPECT_TRUE(v.empty("D9"));
    for (const char* c : {"A6", "J7"})
        EXPECT_FALSE(v.filled(c)) << c;
    for (const char* c : {"A8", "J8", "A10", "J10"})
        EXPECT_TRUE(v.filled(c)) << c;
    for (const char* c : {"A6", "A8", "A10"})
        EXPECT_FALSE(v.style(c).Wrap) << c;
    // Footer: 收款人 A, 经理 B centred, 缴款人 C left, 总仓管理员 E left.
    EXPECT_EQ(v.text("A11"), QStringLiteral("收款人:"));
    EXPECT_EQ(v.text("B11"), QStringLiteral("经理:"));
    EXPECT_EQ(v.style("B11").Align, SheetAlign::Centre);
    EXPECT_EQ(v.text("C11"), QStringLiteral("缴款人:"));
    EXPECT_EQ(v.style("C11").Align, SheetAlign::Left);
    EXPECT_EQ(v.text("E11"), QStringLiteral("总仓管理员:"));
    EXPECT_EQ(v.style("E11").Align, SheetAlign::Left);
}

// The whole road from rows to a file: what a spreadsheet application reads.
TEST(VatDetailWorkbook, ReadBackWithOpenpyxl)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vat.xlsx"));
    const ReportTable table = VatDetailTable(vatPlan(), shared(vatRows()));
    // An empty result from WriteXlsx is expected once the file has been written.
    ASSERT_FALSE(WriteXlsx(BuildWorkbookSheet(TableWorkbookLayout(table, VatDetailWorkbook(run()))), path).has_value());
    const XlsxReadBack book = ReadBackXlsx(path);
    ASSERT_TRUE(book.ok()) << book.error.toStdString();

    EXPECT_EQ(book.merges, (QStringList{QStringLiteral("A1:N1"), QStringLiteral("A2:D2"), QStringLiteral("A3:D3"),
                                        QStringLiteral("A4:A5"), QStringLiteral("B4:B5"), QStringLiteral("C4:E4"),
                                        QStringLiteral("F4:F5"), QStringLiteral("G4:H4"), QStringLiteral("I4:K4"),
                                        QStringLiteral("L4:L5"), QStringLiteral("M4:M5"), QStringLiteral("N4:N5")}));
    EXPECT_EQ(book.text(QStringLiteral("A1")), QStringLiteral("【一处】增值税开票明细表"));
    EXPECT_TRUE(book.bold(QStringLiteral("A1")));
    EXPECT_EQ(book.text(QStringLiteral("A2")), QStringLiteral(" 统计部门 : 0101 一处"));
    EXPECT_EQ(book.align(QStringLiteral("A3")), QStringLiteral("left"));
    EXPECT_EQ(book.text(QStringLiteral("C4")), QStringLiteral("增值税发票"));
    EXPECT_EQ(book.fill(QStringLiteral("K5")), QStringLiteral("FFC0C0FF"));
    // The date reads back as 2024-01-05 with a yyyy-mm-dd format, while C6 is a string cell, so
    // the invoice number keeps its leading zeros.
    EXPECT_EQ(book.text(QStringLiteral("B6")), QStringLiteral("2024-01-05"));
    EXPECT_EQ(book.format(QStringLiteral("B6")), QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(book.type(QStringLiteral("C6")), QStringLiteral("s"));
    EXPECT_EQ(book.text(QStringLiteral("C6")), QStringLiteral("00001234"));
    EXPECT_DOUBLE_EQ(book.number(QStringLiteral("L6")), 209);
    EXPECT_EQ(book.format(QStringLiteral("L6")), QStringLiteral("#0.00"));
    EXPECT_EQ(book.align(QStringLiteral("L6")), QStringLiteral("right"));
    EXPECT_EQ(book.font(QStringLiteral("N6")), QStringLiteral("微软雅黑"));
    EXPECT_EQ(book.size(QStringLiteral("N6")), 9);
    EXPECT_TRUE(book.wrap(QStringLiteral("N6")));
    // Method rows read back with a thin border and the summary fill; the footer in M11 has no
    // border.
    EXPECT_EQ(book.border(QStringLiteral("N10")), QStringLiteral("thin"));
    EXPECT_EQ(book.fill(QStringLiteral("N10")), QStringLiteral("FFC0C0FF"));
    EXPECT_EQ(book.text(QStringLiteral("M11")), QStringLiteral("缴款人:"));
    EXPECT_EQ(book.border(QStringLiteral("M11")), QString());
    // The first and last columns are compared with their grid twips, 500 and 3800, divided by 110
    // and passed through StoredWidthOf, within kOnePixelWidth.
    EXPECT_NEAR(book.width(QStringLiteral("A")), StoredWidthOf(500 / 110.0), kOnePixelWidth);
    EXPECT_NEAR(book.width(QStringLiteral("N")), StoredWidthOf(3800 / 110.0), kOnePixelWidth);
    // Five frame rows, five data rows and the footer make 11.
    EXPECT_EQ(book.maxRow, 11);
}

} // namespace

} // namespace kestrune
