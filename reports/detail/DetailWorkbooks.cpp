/*
 * Lays out the three detail reports on the workbook frame. Each layout function starts from
 * frame() with the run's title, information lines and header. It then adds the two-row header
 * merges, the amount block, the footer, the success text and a BodyRow callback that fills one
 * sheet row per record. Sheet columns are counted from 1, and the header occupies sheet rows 4 and
 * 5.
 */
#include "reports/detail/DetailWorkbooks.h"

namespace {

constexpr int kHeaderTop = 4;    // first sheet row of the two header rows
constexpr int kHeaderBottom = 5;

// Merges one column across both header rows, for a caption that has no sub-caption beneath it.
SheetBlock down(int column)
{
    return {kHeaderTop, column, kHeaderBottom, column};
}

// Merges a group caption across columns first to last on the upper header row only, leaving row 5
// for the members' own captions.
SheetBlock across(int first, int last)
{
    return {kHeaderTop, first, kHeaderTop, last};
}

// One group per charge item across row 4, starting after column `before`: three columns
// for a parking item (every item of the parking report is drawn as one), two for any other.
void addItemGroups(QList<SheetBlock>& merges, const ChargeItemList& items, int before, bool allParking = false)
{
    // Example: with before = 6, a plain item and then a parking item merge columns 7 to 8, then 9
    // to 11.
    int column = before;
    for (const ChargeItem& item : items) {
        const int width = allParking || IsParkingItem(item) ? 3 : 2;
        merges.append(across(column + 1, column + width));
        column += width;
    }
}

// Holds the parts all three layouts share: the title, the information lines, the header columns
// and the record count. InfoMergeColumns is set to 4 for every report.
WorkbookLayout frame(const ReportRunInfo& run, int rowCount)
{
    WorkbookLayout layout;
    layout.Title = run.Title;
    layout.InfoLines = DetailInfoLines(run);
    layout.InfoMergeColumns = 4;
    layout.Header = run.Header;
    layout.RowCount = rowCount;
    return layout;
}

// Places the footer labels of the VAT and pre-issued sheets in sheet columns 2, 7 and 13, with no
// alignment of their own.
QList<FooterCell> billFooter()
{
    return {{2, QStringLiteral("收款人:"), std::nullopt},
            {7, QStringLiteral("经理:"), std::nullopt},
            {13, QStringLiteral("缴款人:"), std::nullopt}};
}

// Stops at whichever of count and the list's length is smaller, so a short amount list leaves the
// remaining item cells unwritten rather than reading past its end.
void addAmounts(ExportBodyRow& row, const QList<Money>& amounts, int firstColumn, int count)
{
    for (int j = 0; j < count && j < amounts.size(); ++j)
        row.addAmount(firstColumn + j, amounts[j]);
}

// The end of a bill row of the VAT and pre-issued reports: the m item amounts from
// `firstAmount`, then 合计, 收款方式 and 付款人 in the grid's last three columns; it wraps.
template <typename Row>
void addBillAmountsAndPayment(ExportBodyRow& row, const Row& r, int firstAmount, int m, int cols)
{
    addAmounts(row, r.Amounts, firstAmount, m);
    row.addAmount(cols - 2, r.Total);
    row.add(cols - 1, ExportCellKind::Text, r.PayMethod);
    row.add(cols, ExportCellKind::Text, r.Payer);
    row.Wrap = true;
}

} // namespace

QStringList DetailInfoLines(const ReportRunInfo& run)
{
    const QString day = QStringLiteral("yyyy-MM-dd");
    return {QStringLiteral(" 统计部门 : ") + run.DepartmentLabel,
            QStringLiteral(" 开票日期 : ") + run.StartDate.toString(day) + QStringLiteral(" 至 ") + run.EndDate.toString(day)};
}

WorkbookLayout VatDetailWorkbookLayout(const QList<DetailRow>& rows, const ReportRunInfo& run)
{
    WorkbookLayout layout = frame(run, int(rows.size()));
    const int cols = layout.columnCount();
    // The VAT grid has six leading columns (序, 开票日期, the three invoice kinds, 收据) and three
    // trailing ones (合计, 收款方式, 付款人); whatever remains are item columns.
    const int m = cols - 9; // the grid's item columns

    // 序, 开票日期 and 收据 span both header rows; columns 3 to 5 carry the 增值税发票 caption above its three
    // invoice kinds.
    layout.HeaderMerges = {down(1), down(2), down(6), across(3, 5)};
    addItemGroups(layout.HeaderMerges, run.Items, 6);
    layout.HeaderMerges << down(cols - 2) << down(cols - 1) << down(cols);

    layout.FirstAmountColumn = 7;
    // The amount block ends at m + 7, which equals cols - 2, so it takes in the 合计 column after
    // the items.
    layout.LastAmountColumn = m + 7;
    layout.FooterCells = billFooter();
    layout.SuccessText = QStringLiteral("增值税开票明细表导出成功！");

    // i is the 1-based report position, hence rows[i - 1]; rows is captured by reference, cols and
    // m by value.
    layout.BodyRow = [&rows, cols, m](int i, ExportBodyRow& row) {
        const DetailRow& r = rows[i - 1];
        row.add(1, ExportCellKind::Serial, QString());
        // A payment-method row shows only its label (centred, in the date column), the total and
        // the method, and is always filled; it skips the invoice numbers, item amounts and payer.
        if (r.isPaymentMethodRow()) {
            row.add(2, ExportCellKind::Text, r.DateText, SheetAlign::Centre);
            row.addAmount(cols - 2, r.Total);
            row.add(cols - 1, ExportCellKind::Text, r.PayMethod);
            row.Fill = kExportFillRgb;
            return;
        }
        // Invoice and receipt numbers use ForcedText and the date column uses Date; the item
        // amounts start at column 7, right after 收据.
        row.add(2, ExportCellKind::Date, r.DateText);
        row.add(3, ExportCellKind::ForcedText, r.SpecialNo);
        row.add(4, ExportCellKind::ForcedText, r.OrdinaryNo);
        row.add(5, ExportCellKind::ForcedText, r.ElectronicNo);
        row.add(6, ExportCellKind::ForcedText, r.ReceiptNo);
        addBillAmountsAndPayment(row, r, 7, m, cols);
        // The totals row is told apart from bill rows only by this label, two spaces included, and
        // gets the same fill as the payment-method rows.
        if (r.DateText == QStringLiteral("合  计"))
            row.Fill = kExportFillRgb;
    };
    return layout;
}

WorkbookLayout PreIssuedWorkbookLayout(const QList<PreIssuedRow>& rows, const ReportRunInfo& run)
{
    WorkbookLayout layout = frame(run, int(rows.size()));
    const int cols = layout.columnCount();
    // Four leading columns (序, 开票日期, two invoice kinds) and the same three trailing ones leave m
    // item columns; the block again ends at the 合计 column, m + 5 = cols - 2.
    const int m = cols - 7;
    const int n = int(rows.size());

    layout.HeaderMerges = {down(1), down(2), across(3, 4)};
    addItemGroups(layout.HeaderMerges, run.Items, 4);
    layout.HeaderMerges << down(cols - 2) << down(cols - 1) << down(cols);

    layout.FirstAmountColumn = 5;
    layout.LastAmountColumn = m + 5;
    layout.FooterCells = billFooter();
    layout.SuccessText = QStringLiteral("增值税预开票明细表导出成功！");

    layout.BodyRow = [&rows, cols, m, n](int i, ExportBodyRow& row) {
        const PreIssuedRow& r = rows[i - 1];
        row.add(1, ExportCellKind::Serial, QString());
        row.add(2, ExportCellKind::Date, r.DateText);
        row.add(3, ExportCellKind::ForcedText, r.SpecialNo);
        row.add(4, ExportCellKind::ForcedText, r.OrdinaryNo);
        addBillAmountsAndPayment(row, r, 5, m, cols);
        // Only the last record is filled; unlike the VAT layout, no label is tested.
        if (i == n)
            row.Fill = kExportFillRgb;
    };
    return layout;
}

WorkbookLayout ParkingWorkbookLayout(const QList<ParkingRow>& rows, const ReportRunInfo& run)
{
    WorkbookLayout layout = frame(run, int(rows.size()));
    const int cols = layout.columnCount();
    // Three leading columns and only 合计 trailing: items run from column 4 to cols - 1, and the
    // amount block ends at the total itself.
    const int m = cols - 4;

    layout.HeaderMerges = {down(1), down(2), down(3)};
    // allParking draws every item as a three-column group, whatever IsParkingItem says of it.
    addItemGroups(layout.HeaderMerges, run.Items, 3, true);
    layout.HeaderMerges << down(cols);

    layout.FirstAmountColumn = 4;
    layout.LastAmountColumn = cols;
    // The parking footer has its own four labels in columns 1, 2, 3 and 5; three of them carry an
    // explicit alignment.
    layout.FooterCells = {{1, QStringLiteral("收款人:"), std::nullopt},
                          {2, QStringLiteral("经理:"), SheetAlign::Centre},
                          {3, QStringLiteral("缴款人:"), SheetAlign::Left},
                          {5, QStringLiteral("总仓管理员:"), SheetAlign::Left}};
    layout.SuccessText = QStringLiteral("停车费明细表导出成功！");

    layout.BodyRow = [&rows, cols, m](int i, ExportBodyRow& row) {
        const ParkingRow& r = rows[i - 1];
        row.add(1, ExportCellKind::Serial, QString());
        // Summary rows put their label in column 2, the method's name right-aligned in the last
        // item column (cols - 1), then the total; no number range or item amount is written.
        if (r.isSummaryRow()) {
            row.add(2, ExportCellKind::Text, r.NumberRange, SheetAlign::Centre);
            row.add(cols - 1, ExportCellKind::Text, r.PayMethod, SheetAlign::Right);
            row.addAmount(cols, r.Total, SheetAlign::Right);
            row.Fill = kExportFillRgb;
            return;
        }
        // A bill row's number range goes under 纸质或全电票 (column 2) only when its medium is exactly
        // that text; any other medium puts it under 电子发票号 (column 3).
        const int numberColumn = r.Medium == QStringLiteral("纸质或全电票") ? 2 : 3;
        row.add(numberColumn, ExportCellKind::ForcedText, r.NumberRange, SheetAlign::Centre);
        addAmounts(row, r.Amounts, 4, m);
        row.addAmount(cols, r.Total);
    };
    return layout;
}
