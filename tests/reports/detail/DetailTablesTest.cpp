// The detail reports' tables as the grid shows them, page by page.
#include "reports/detail/DetailTables.h"

#include "ports/TextWidth.h"
#include "reports/detail/GridHeaders.h"
#include "reports/common/windows/ReportGrid.h"
#include "support/ChargeItems.h"
#include "support/FixedTextWidths.h"

#include <gtest/gtest.h>

namespace kestrune {

namespace {

// Wraps a copy of the rows in the shared const list that the table builders take.
template <class Row>
std::shared_ptr<const QList<Row>> shared(const QList<Row>& rows)
{
    return std::make_shared<const QList<Row>>(rows);
}

// Page `page` of `pageSize` rows, as the windows show it.
int showPage(ReportGrid& grid, ReportTable table, int page, int pageSize)
{
    // Shows up to pageSize rows starting at row (page - 1) * pageSize; page 3 of 20 starts at row
    // 40. The result is the number of rows shown, as the checks below read it.
    return grid.showTable(table, (page - 1) * pageSize, pageSize);
}

Money M(const char16_t* text)
{
    // Parses an exact amount from text; each string passed in these tests is a valid amount.
    return Money::parse(QStringView(text)).value();
}

// The VAT window's header with one ordinary item: columns 6, 7 are its amount and tax.
ReportTable vatTable(const QList<DetailRow>& rows)
{
    // The other columns the tests read are 0 serial, 1 date, 3 ordinary number, 8 total, 9 payment
    // method and 10 payer.
    return VatDetailTable(BuildGridHeaderPlan(DetailWindowKind::Vat, {MakeChargeItem(QStringLiteral("01"), QStringLiteral("物业费"))}, {}),
                          shared(rows));
}

// Row i gets the day i % 28 + 1, zero-padded (1 gives 2023-05-02, 27 gives 05-28, 28 wraps to
// 05-01). It also gets the number N followed by i, the amounts i and 0.06, and a total of i +
// 0.06.
QList<DetailRow> BillRows(int count)
{
    QList<DetailRow> rows;
    for (int i = 1; i <= count; ++i) {
        DetailRow row;
        row.DateText = QStringLiteral("2023-05-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
        row.OrdinaryNo = QStringLiteral("N%1").arg(i);
        row.Amounts = {Money::fromWhole(i), M(u"0.06")};
        row.Total = Money::fromWhole(i) + M(u"0.06");
        row.PayMethod = QStringLiteral("现金");
        row.Payer = QStringLiteral("张三");
        rows.append(row);
    }
    return rows;
}

// A bill with a status shows the status's word under 收款方式 in place of a method; a
// normal bill shows its method.
TEST(DetailTableTest, BillStatusesShowTheirWordUnderThePaymentMethod)
{
    // Each status is paired with the word expected in column 9; None keeps the cash method that
    // BillRows set.
    const QList<std::pair<BillStatus, QString>> cases = {
        {BillStatus::None, QStringLiteral("现金")},
        {BillStatus::Void, QStringLiteral("作废")},
        {BillStatus::VoidNegative, QStringLiteral("负票")},
        {BillStatus::Exchanged, QStringLiteral("换票")},
        {BillStatus::ExchangedNegative, QStringLiteral("换负")},
        {BillStatus::PreIssued, QStringLiteral("预开")},
    };
    QList<DetailRow> rows = BillRows(int(cases.size()));
    for (qsizetype i = 0; i < cases.size(); ++i) {
        rows[i].Status = cases[i].first;
        // The method is cleared for every status but None, so any word in column 9 can only come
        // from the status.
        if (cases[i].first != BillStatus::None)
            rows[i].PayMethod.clear();
    }
    const ReportTable table = vatTable(rows);
    for (qsizetype i = 0; i < cases.size(); ++i)
        EXPECT_EQ(table.row(int(i)).text(9).toStdString(), cases[i].second.toStdString()) << i;
}

TEST(DetailTableTest, ThirdPageOfFortyFiveRowsShowsRowsFortyOneToFortyFive)
{
    ReportGrid grid;
    grid.show();
    // Text is measured at 100 twips a character, which the width and height checks in these tests
    // rely on.
    FixedTextWidths widths;
    const QList<DetailRow> rows = BillRows(45);
    // Rows 40 to 44 are all that exist of 45, so page 3 shows 5.
    EXPECT_EQ(showPage(grid, vatTable(rows), 3, 20), 5);
    // Two header rows plus the five rows shown.
    ASSERT_EQ(grid.rowCount(), 7);
    for (int k = 0; k < 5; ++k) {
        // Serials continue across pages: 41 to 45 in grid rows 2 to 6.
        EXPECT_EQ(grid.text(2 + k, 0), QString::number(41 + k));
        EXPECT_EQ(grid.text(2 + k, 3), QStringLiteral("N%1").arg(41 + k));
    }
    EXPECT_EQ(grid.text(2, 6), QStringLiteral("41.00"));
    EXPECT_EQ(grid.text(2, 7), QStringLiteral("0.06"));
    EXPECT_EQ(grid.text(2, 8), QStringLiteral("41.06"));
    EXPECT_EQ(grid.text(2, 9), QStringLiteral("现金"));
    EXPECT_EQ(grid.text(2, 10), QStringLiteral("张三"));
    EXPECT_EQ(grid.effectiveAlignment(2, 0), Qt::AlignCenter);
    EXPECT_EQ(grid.effectiveAlignment(2, 10), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_TRUE(grid.wordWrap());
    EXPECT_FALSE(grid.isHidden()); // shown again after writing

    // Page 1 replaces page 3's rows.
    EXPECT_EQ(showPage(grid, vatTable(rows), 1, 20), 20);
    EXPECT_EQ(grid.rowCount(), 22);
    EXPECT_EQ(grid.text(21, 0), QStringLiteral("20"));
    // A page past the end shows the header only.
    EXPECT_EQ(showPage(grid, vatTable(rows), 4, 20), 0);
    // Page 4 would start at row 60, past the 45 rows, so only the two header rows remain.
    EXPECT_EQ(grid.rowCount(), 2);
}

TEST(DetailTableTest, TotalsAndPaymentMethodRows)
{
    ReportGrid grid;
    FixedTextWidths widths;
    QList<DetailRow> rows = BillRows(1);
    rows[0].IsVoid = true;
    DetailRow totals;
    totals.Kind = RowKind::Total;
    totals.DateText = QStringLiteral("合  计");
    totals.Amounts = {M(u"-12.50"), M(u"0.00")};
    totals.Total = M(u"-12.50");
    DetailRow cash;
    cash.Kind = RowKind::PaymentMethod;
    cash.DateText = QStringLiteral("其中");
    cash.PayMethod = QStringLiteral("现金");
    cash.Total = M(u"100.00");
    cash.Payer = QStringLiteral("不显示");
    DetailRow card;
    card.Kind = RowKind::PaymentMethod;
    card.PayMethod = QStringLiteral("刷卡");
    card.Total = M(u"-112.50");
    rows << totals << cash << card;

    showPage(grid, vatTable(rows), 1, 20);
    // Two header rows plus the bill, the totals row and two method rows.
    ASSERT_EQ(grid.rowCount(), 6);
    EXPECT_EQ(grid.text(3, 1), QStringLiteral("合  计"));
    EXPECT_EQ(grid.text(3, 6), QStringLiteral("-12.50"));
    EXPECT_EQ(grid.text(3, 7), QStringLiteral("0.00"));
    // The serial counts the totals row, so the first method row gets 3.
    EXPECT_EQ(grid.text(4, 0), QStringLiteral("3"));
    EXPECT_EQ(grid.text(4, 1), QStringLiteral("其中"));
    EXPECT_EQ(grid.text(4, 6), QString()); // method rows carry no amounts
    EXPECT_EQ(grid.text(4, 8), QStringLiteral("100.00"));
    EXPECT_EQ(grid.text(4, 9), QStringLiteral("现金"));
    // A method row's payer is not shown, even when one is set.
    EXPECT_EQ(grid.text(4, 10), QString());
    // The card row has no label, so its label cell is empty.
    EXPECT_EQ(grid.text(5, 1), QString());
    EXPECT_EQ(grid.text(5, 8), QStringLiteral("-112.50"));
    EXPECT_EQ(grid.text(5, 9), QStringLiteral("刷卡"));
}

TEST(DetailTableTest, WidePayerRaisesItsRow)
{
    ReportGrid grid;
    FixedTextWidths widths; // 付款人 is 3800 twips wide
    QList<DetailRow> rows = BillRows(3);
    rows[0].Payer = QString(38, u'王'); // exactly as wide as the column
    rows[1].Payer = QString(39, u'王'); // wider
    rows[2].Payer = QString();
    showPage(grid, vatTable(rows), 1, 20);
    EXPECT_EQ(grid.rowHeight(2), grid.defaultRowHeight());
    // Only the row whose payer is wider than the column grows, to kTallPayerRowTwips.
    EXPECT_EQ(grid.rowHeight(3), kTallPayerRowTwips);
    EXPECT_EQ(grid.rowHeight(4), grid.defaultRowHeight());
    // The next page starts from rows of default height.
    showPage(grid, vatTable(rows), 1, 1);
    // With one-row pages, page 3 puts rows[2] in grid row 2 at default height; the tall row from
    // the 20-row page does not carry over.
    showPage(grid, vatTable(rows), 3, 1);
    EXPECT_EQ(grid.rowHeight(2), grid.defaultRowHeight());
}

TEST(DetailTableTest, PreIssuedRowsAreAllWrittenAlike)
{
    ReportGrid grid;
    FixedTextWidths widths;
    // An item in category 停车 takes three amount columns here, even though no split rows are given.
    const HeaderPlan plan = BuildGridHeaderPlan(DetailWindowKind::PreIssued,
        {MakeChargeItem(QStringLiteral("07"), QStringLiteral("车位费"), QStringLiteral("停车"))}, {});
    PreIssuedRow bill;
    bill.DateText = QStringLiteral("2023-05-31");
    bill.SpecialNo = QStringLiteral("S1");
    bill.Amounts = {M(u"70.00"), M(u"30.00"), M(u"5.66")};
    bill.Total = M(u"105.66");
    bill.Status = BillStatus::PreIssued;
    bill.Payer = QString(39, u'李');
    // The totals row copies the bill, then changes its kind and label and drops its status,
    // special number and payer.
    PreIssuedRow totals = bill;
    totals.Kind = RowKind::Total;
    totals.Status = BillStatus::None;
    totals.DateText = QStringLiteral("合  计");
    totals.SpecialNo.clear();
    totals.Payer.clear();
    showPage(grid, PreIssuedTable(plan, shared(QList<PreIssuedRow>{bill, totals})), 1, 20);
    ASSERT_EQ(grid.rowCount(), 4);
    // The expected columns: serial, date, special and ordinary numbers, three amounts, total,
    // status word and payer.
    const QStringList first = {QStringLiteral("1"), QStringLiteral("2023-05-31"), QStringLiteral("S1"), QString(),
        QStringLiteral("70.00"), QStringLiteral("30.00"), QStringLiteral("5.66"), QStringLiteral("105.66"),
        QStringLiteral("预开"), QString(39, u'李')};
    for (int c = 0; c < first.size(); ++c)
        EXPECT_EQ(grid.text(2, c), first[c]) << c;
    // A 39-character payer is wider than its 3800-twip column, so the row grows.
    EXPECT_EQ(grid.rowHeight(2), kTallPayerRowTwips);
    EXPECT_EQ(grid.text(3, 1), QStringLiteral("合  计"));
    EXPECT_EQ(grid.text(3, 4), QStringLiteral("70.00"));
    EXPECT_EQ(grid.text(3, 8), QString()); // the totals row has no status
    EXPECT_EQ(grid.effectiveAlignment(3, 9), Qt::AlignLeft | Qt::AlignVCenter);
}

TEST(DetailTableTest, ParkingRowsByMediumAndSummaryRows)
{
    ReportGrid grid;
    const HeaderPlan plan = BuildGridHeaderPlan(DetailWindowKind::Parking,
        {MakeChargeItem(QStringLiteral("07"), QStringLiteral("车位费"), QStringLiteral("停车"))}, {});
    // The fields in order: number range, method, amounts, total, medium.
    ParkingRow paper{QStringLiteral("0001 - 0003"), QStringLiteral("现金"), {M(u"70.00"), M(u"30.00"), M(u"5.66")},
        M(u"105.66"), BillMedium::Paper};
    ParkingRow electronic{QStringLiteral("E9"), QStringLiteral("现金"), {M(u"7.00"), M(u"3.00"), M(u"0.57")},
        M(u"10.57"), BillMedium::Electronic};
    // The summary rows are given no medium and no amounts.
    ParkingRow totals{QStringLiteral("合计"), QString(), {}, M(u"116.23")};
    ParkingRow cash{QStringLiteral("其中"), QStringLiteral("现金"), {}, M(u"116.23")};
    totals.Kind = RowKind::Total;
    cash.Kind = RowKind::PaymentMethod;
    showPage(grid, ParkingTable(plan, shared(QList<ParkingRow>{paper, electronic, totals, cash})), 1, 20);
    ASSERT_EQ(grid.rowCount(), 6);
    // A paper range goes in column 1 and an electronic number in column 2.
    EXPECT_EQ(grid.text(2, 1), QStringLiteral("0001 - 0003"));
    EXPECT_EQ(grid.text(2, 2), QString());
    EXPECT_EQ(grid.text(2, 3), QStringLiteral("70.00"));
    EXPECT_EQ(grid.text(2, 6), QStringLiteral("105.66"));
    EXPECT_EQ(grid.text(3, 1), QString());
    EXPECT_EQ(grid.text(3, 2), QStringLiteral("E9"));
    // 合计 shows the grand total only.
    EXPECT_EQ(grid.text(4, 1), QStringLiteral("合计"));
    EXPECT_EQ(grid.text(4, 3), QString());
    EXPECT_EQ(grid.text(4, 5), QString());
    EXPECT_EQ(grid.text(4, 6), QStringLiteral("116.23"));
    // A method row: its name at the right of the last item column.
    EXPECT_EQ(grid.text(5, 1), QStringLiteral("其中"));
    EXPECT_EQ(grid.text(5, 5), QStringLiteral("现金"));
    EXPECT_EQ(grid.effectiveAlignment(5, 5), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(grid.text(5, 6), QStringLiteral("116.23"));
}

// The kind a row was made with decides how it is shown, whatever its label reads: a bill
// without a number, or numbered like a label, is still a bill with its amounts.
TEST(DetailTableTest, RowsAreShownByTheirKindNotByTheirLabel)
{
    QList<DetailRow> vat = BillRows(2);
    vat[0].DateText.clear();
    vat[1].DateText = QStringLiteral("其中");
    // total copies the first bill, amounts included, and changes only its kind and label.
    DetailRow total = vat[0];
    total.Kind = RowKind::Total;
    total.DateText = QStringLiteral("总计");
    DetailRow method;
    method.Kind = RowKind::PaymentMethod;
    method.DateText = QStringLiteral("合  计");
    method.PayMethod = QStringLiteral("现金");
    method.Total = M(u"3.12");
    vat << total << method;
    const ReportTable vatRows = vatTable(vat);
    ASSERT_EQ(vatRows.rowCount(), 4);
    const RowKind vatKinds[] = {RowKind::Data, RowKind::Data, RowKind::Total, RowKind::PaymentMethod};
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(vatRows.row(r).Kind, vatKinds[r]) << r;
    // Rows labelled with nothing or with 其中 still show their amounts as bills.
    EXPECT_EQ(vatRows.row(0).text(6), QStringLiteral("1.00"));
    EXPECT_EQ(vatRows.row(1).text(6), QStringLiteral("2.00"));
    // The total row shows the amounts it carries.
    EXPECT_EQ(vatRows.row(2).text(6), QStringLiteral("1.00"));
    EXPECT_EQ(vatRows.row(3).text(6), QString()); // a method row shows no item amounts
    EXPECT_EQ(vatRows.row(3).text(8), QStringLiteral("3.12"));

    PreIssuedRow bill;
    // A bill labelled 合  计 and a total row dated like a bill: each keeps the kind it was made
    // with.
    bill.DateText = QStringLiteral("合  计");
    bill.Amounts = {M(u"1.00")};
    PreIssuedRow totals;
    totals.Kind = RowKind::Total;
    totals.DateText = QStringLiteral("2023-05-31");
    PreIssuedRow after = bill;
    const HeaderPlan preIssued = BuildGridHeaderPlan(DetailWindowKind::PreIssued,
        {MakeChargeItem(QStringLiteral("01"), QStringLiteral("物业费"))}, {});
    const ReportTable preIssuedRows = PreIssuedTable(preIssued, shared(QList<PreIssuedRow>{bill, totals, after}));
    EXPECT_EQ(preIssuedRows.row(0).Kind, RowKind::Data);
    EXPECT_EQ(preIssuedRows.row(1).Kind, RowKind::Total);
    EXPECT_EQ(preIssuedRows.row(2).Kind, RowKind::Data);

    const HeaderPlan parking = BuildGridHeaderPlan(DetailWindowKind::Parking,
        {MakeChargeItem(QStringLiteral("07"), QStringLiteral("车位费"), QStringLiteral("停车"))}, {});
    ParkingRow unnumbered{QString(), QStringLiteral("现金"), {M(u"7.00"), M(u"3.00"), M(u"0.57")}, M(u"10.57"),
        BillMedium::Electronic};
    // A paper bill labelled 合计 is still a bill and shows its amounts.
    ParkingRow labelled{QStringLiteral("合计"), QStringLiteral("现金"), {M(u"1.00"), M(u"0.00"), M(u"0.00")}, M(u"1.00"),
        BillMedium::Paper};
    ParkingRow grand{QStringLiteral("总计"), QString(), {}, M(u"11.57")};
    grand.Kind = RowKind::Total;
    const ReportTable parkingRows = ParkingTable(parking, shared(QList<ParkingRow>{unnumbered, labelled, grand}));
    ASSERT_EQ(parkingRows.rowCount(), 3);
    EXPECT_EQ(parkingRows.row(0).Kind, RowKind::Data);
    EXPECT_EQ(parkingRows.row(0).text(3), QStringLiteral("7.00"));
    EXPECT_EQ(parkingRows.row(0).text(6), QStringLiteral("10.57"));
    EXPECT_EQ(parkingRows.row(1).Kind, RowKind::Data);
    EXPECT_EQ(parkingRows.row(1).text(1), QStringLiteral("合计"));
    EXPECT_EQ(parkingRows.row(1).text(3), QStringLiteral("1.00"));
    EXPECT_EQ(parkingRows.row(2).Kind, RowKind::Total);
    // The total row shows only its grand total, in column 6.
    EXPECT_EQ(parkingRows.row(2).text(3), QString());
    EXPECT_EQ(parkingRows.row(2).text(6), QStringLiteral("11.57"));
}

TEST(DetailTableTest, ShortAmountListsLeaveCellsEmpty)
{
    ReportGrid grid;
    FixedTextWidths widths;
    QList<DetailRow> rows = BillRows(1);
    rows[0].Amounts = {M(u"1.00")};
    showPage(grid, vatTable(rows), 1, 20);
    EXPECT_EQ(grid.text(2, 6), QStringLiteral("1.00"));
    EXPECT_EQ(grid.text(2, 7), QString());
    // Column 8 shows the row's Total, 1 + 0.06 from BillRows, not a sum of the one amount left.
    EXPECT_EQ(grid.text(2, 8), QStringLiteral("1.06"));
}

// A charge item's name far wider than the grid: its caption over the item's amount and tax
// columns grows them by no more than half the grid's visible width together and shows whole
// in its tooltip, while every figure under it shows whole; the workbook's columns are as
// wide as the grid's.
TEST(DetailTableTest, ALongItemNameGrowsItsColumnsByNoMoreThanHalfTheVisibleWidth)
{
    const FixedTextWidths widths; // 100 twips a character
    // 240 characters at 100 twips give a caption of 24000 twips, far wider than the grid.
    const QString name(240, QChar(u'费'));
    QList<DetailRow> rows = BillRows(1);
    rows[0].Amounts = {M(u"1234567890123.45"), M(u"0.06")}; // 1600 + 120 twips: wider than 1200
    rows[0].Total = M(u"1234567890123.51");
    ReportTable table = VatDetailTable(
        BuildGridHeaderPlan(DetailWindowKind::Vat, {MakeChargeItem(QStringLiteral("01"), name)}, {}), shared(rows));
    const int amount = 6;
    const int tax = 7;
    // The item's name is the row-0 caption over the tax column as well as the amount column.
    ASSERT_EQ(table.caption(0, tax), name);

    ReportGrid grid;
    grid.resize(1000, 300);
    grid.show();
    // Half the grid's visible width, converted from pixels to twips at its DPI.
    const double half = PixelsToTwips(grid.width(), grid.logicalDpiX()) / 2;
    grid.showTable(table);

    // The amount column fits its widest figure plus the cell margin and takes none of the
    // caption's growth.
    EXPECT_EQ(grid.colWidth(amount), 1600 + kCellTextMarginTwips);
    // The tax column holds the growth: 1200 and at most half the visible width.
    EXPECT_LE(grid.colWidth(tax), 1200 + half);
    EXPECT_GT(grid.colWidth(tax), 1200 + half - 4 * 15) << "grows as far as the limit allows";
    // The caption cell's tooltip holds the whole name.
    EXPECT_EQ(grid.item(0, amount)->toolTip(), name);
    EXPECT_EQ(grid.text(2, amount), QStringLiteral("1234567890123.45"));

    ReportRunInfo run;
    run.Title = QStringLiteral("【一处】增值税开票明细表");
    const WorkbookLayout layout = TableWorkbookLayout(table, VatDetailWorkbook(run));
    const SheetModel sheet = BuildWorkbookSheet(layout);
    // The layout carries the grid's widths column for column.
    ASSERT_EQ(layout.Header.Widths.size(), grid.columnCount());
    for (int c = 0; c < grid.columnCount(); ++c)
        EXPECT_EQ(layout.Header.Widths[c], grid.colWidth(c)) << c;
    // In the sheet, the tax column is at most the bounded twips divided by kTwipsPerCharacter, and
    // the amount column holds the 16 characters of its figure.
    EXPECT_LE(sheet.columnWidth(tax), (1200 + half) / kTwipsPerCharacter);
    EXPECT_GE(sheet.columnWidth(amount), 16); // "1234567890123.45" whole
}

// The last page of a long VAT report: a six-digit serial and the total "12292102.82" show
// whole at the grid's font, and the workbook's columns are at least as wide as the grid's.
TEST(DetailTableTest, TheLastPageShowsLongSerialsAndTheTotalWhole)
{
    // 100000 bills plus a totals row give 100001 rows, so the last serial has six digits.
    QList<DetailRow> rows = BillRows(100000);
    DetailRow total;
    total.Kind = RowKind::Total;
    total.DateText = QStringLiteral("合  计");
    total.Amounts = {M(u"12000000.00"), M(u"292102.82")};
    total.Total = M(u"12292102.82");
    rows.append(total);
    ReportTable table = vatTable(rows);
    ASSERT_EQ(table.rowCount(), 100001);

    ReportGrid grid;
    QFont font = grid.font();
    // A larger font, so the texts on the last page need more than the columns' design widths.
    font.setPointSize(20);
    grid.setFont(font);
    const int totalColumn = 8; // 合计, after the item's two columns
    ASSERT_EQ(table.caption(0, totalColumn), QStringLiteral("合计"));
    // Starting at row 99990 with 20 asked, only rows 99990 to 100000 remain: 11.
    EXPECT_EQ(grid.showTable(table, 99990, 20), 11);
    // Grid row 12 is the two header rows plus the eleventh row shown, the totals row, whose serial
    // is 100001.
    EXPECT_EQ(grid.text(12, 0), QStringLiteral("100001"));
    EXPECT_EQ(grid.text(12, totalColumn), QStringLiteral("12292102.82"));
    // Widths are checked against textWidth() at the grid's own font, measured in twips.
    EXPECT_GE(grid.colWidth(0), textWidth().widthTwips(QStringLiteral("100001"), grid.font()));
    EXPECT_GE(grid.colWidth(totalColumn), textWidth().widthTwips(QStringLiteral("12292102.82"), grid.font()));
    EXPECT_GT(grid.colWidth(totalColumn), 1400); // it did grow

    ReportRunInfo run;
    run.Title = QStringLiteral("【一处】增值税开票明细表");
    const WorkbookLayout layout = TableWorkbookLayout(table, VatDetailWorkbook(run));
    ASSERT_EQ(layout.Header.Widths.size(), grid.columnCount());
    // Workbook widths may exceed the grid's but never fall short of them.
    for (int c = 0; c < grid.columnCount(); ++c)
        EXPECT_GE(layout.Header.Widths[c], grid.colWidth(c)) << c;
}

} // namespace

} // namespace kestrune
