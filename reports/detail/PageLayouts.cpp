/*
 * Writes one page of a detail report into a report grid. WritePage does the shared work: it cuts
 * the grid back to its two header rows, hides it while writing, and works out which records fall
 * on the page. It writes each position in column 0 before handing the record to a per-report
 * layout lambda. The three public functions set column alignments first and place their cells by
 * offsets from the item column count n, with grid columns counted from 0.
 */
#include "reports/detail/PageLayouts.h"

#include "ports/TextWidth.h"
#include "reports/common/ReportGrid.h"

#include <algorithm>

namespace {

constexpr int kHeaderRows = 2;

// Hides the grid while a page is written; shows it again however the writing ends.
class HiddenWhileWriting {
public:
    explicit HiddenWhileWriting(ReportGrid& grid)
        : mGrid(grid)
    {
        mGrid.hide();
    }
    ~HiddenWhileWriting() { mGrid.show(); }
    HiddenWhileWriting(const HiddenWhileWriting&) = delete;
    HiddenWhileWriting& operator=(const HiddenWhileWriting&) = delete;

private:
    ReportGrid& mGrid;
};

// Writes the rows of one page; `layout(gridRow, record)` lays out each record after its
// position is written in column 0.
template <typename Row, typename Layout>
int WritePage(ReportGrid& grid, const QList<Row>& rows, int page, int pageSize, Layout layout)
{
    // Clears the body before anything else, so an invalid page still leaves the grid holding just
    // its header rows.
    grid.setRowCount(kHeaderRows);
    HiddenWhileWriting hidden(grid);
    grid.setWordWrap(true);
    grid.setColAlignment(0, GridAlign::Centre);
    // A page or page size below 1 writes nothing and returns 0; the guard then shows the grid
    // again.
    if (page < 1 || pageSize < 1)
        return 0;
    // Computed in 64 bits so that a large page times pageSize cannot overflow int. Example: with
    // 25 records and pageSize 10, page 3 gives first 21 and count 5, while page 4 gives first 31
    // and count 0.
    const qint64 first = qint64(page - 1) * pageSize + 1;
    const int count = int(std::clamp<qint64>(qint64(rows.size()) - first + 1, 0, pageSize));
    grid.setRowCount(kHeaderRows + count);
    for (int k = 0; k < count; ++k) {
        const int gridRow = kHeaderRows + k;
        const qint64 i = first + k;
        grid.setText(gridRow, 0, QString::number(i));
        layout(gridRow, rows[qsizetype(i - 1)]);
    }
    return count;
}

// Amounts in the charge-item columns from `firstColumn`; a short list leaves cells empty.
void WriteAmounts(ReportGrid& grid, int gridRow, int firstColumn, const QList<Money>& amounts, int itemColumnCount)
{
    // Writes at most itemColumnCount cells, so a longer amount list cannot spill into the 合计
    // column.
    const int count = qMin(int(amounts.size()), itemColumnCount);
    for (int k = 0; k < count; ++k)
        grid.setText(gridRow, firstColumn + k, amounts[k].toString());
}

// The payer in its column; a payer wider than the column raises the row.
void WritePayer(ReportGrid& grid, int gridRow, int payerColumn, const QString& payer, const TextWidthPort& widths)
{
    grid.setText(gridRow, payerColumn, payer);
    // Compares the payer's width in the grid's font against the column width; only rows that
    // overflow are raised.
    if (widths.widthTwips(payer, grid.font()) > grid.colWidth(payerColumn))
        grid.setRowHeight(gridRow, kTallPayerRowTwips);
}

void SetAlignments(ReportGrid& grid, std::initializer_list<int> centred, int left = -1)
{
    for (int col : centred)
        grid.setColAlignment(col, GridAlign::Centre);
    if (left >= 0)
        grid.setColAlignment(left, GridAlign::Left);
}

} // namespace

int WriteDetailPage(ReportGrid& grid, const QList<DetailRow>& rows, int page, int pageSize, int itemColumnCount,
    const TextWidthPort& widths)
{
    const int n = itemColumnCount;
    // Columns 1 to 5 (the date and the four number columns) are centred, and the payer column n +
    // 8 is left-aligned. Items run from column 6 to n + 5, followed by 合计 at n + 6 and 收款方式 at n +
    // 7.
    SetAlignments(grid, {1, 2, 3, 4, 5}, n + 8);
    return WritePage(grid, rows, page, pageSize, [&](int r, const DetailRow& row) {
        grid.setText(r, 1, row.DateText);
        grid.setText(r, n + 6, row.Total.toString());
        grid.setText(r, n + 7, row.PayMethod);
        // Payment-method rows stop after the label, total and method; their number, amount and
        // payer cells stay empty.
        if (row.isPaymentMethodRow())
            return;
        grid.setText(r, 2, row.SpecialNo);
        grid.setText(r, 3, row.OrdinaryNo);
        grid.setText(r, 4, row.ElectronicNo);
        grid.setText(r, 5, row.ReceiptNo);
        WriteAmounts(grid, r, 6, row.Amounts, n);
        WritePayer(grid, r, n + 8, row.Payer, widths);
    });
}

int WritePreIssuedPage(ReportGrid& grid, const QList<PreIssuedRow>& rows, int page, int pageSize, int itemColumnCount,
    const TextWidthPort& widths)
{
    const int n = itemColumnCount;
    // Here the item columns run from 4 to n + 3, so 合计, 收款方式 and 付款人 sit at n + 4, n + 5 and n +
    // 6.
    SetAlignments(grid, {1, 2, 3}, n + 6);
    return WritePage(grid, rows, page, pageSize, [&](int r, const PreIssuedRow& row) {
        grid.setText(r, 1, row.DateText);
        grid.setText(r, 2, row.SpecialNo);
        grid.setText(r, 3, row.OrdinaryNo);
        WriteAmounts(grid, r, 4, row.Amounts, n);
        grid.setText(r, n + 4, row.Total.toString());
        grid.setText(r, n + 5, row.PayMethod);
        WritePayer(grid, r, n + 6, row.Payer, widths);
    });
}

int WriteParkingPage(ReportGrid& grid, const QList<ParkingRow>& rows, int page, int pageSize, int itemColumnCount)
{
    const int n = itemColumnCount;
    // Only the two number columns are centred; items run from column 3 to n + 2, and 合计 at n + 3
    // is the last column.
    SetAlignments(grid, {1, 2});
    return WritePage(grid, rows, page, pageSize, [&](int r, const ParkingRow& row) {
        grid.setText(r, n + 3, row.Total.toString());
        // Summary rows put their label under 纸质或全电票 and the method name, right-aligned per cell,
        // in the last item column n + 2.
        if (row.isSummaryRow()) {
            grid.setText(r, 1, row.NumberRange);
            grid.setText(r, n + 2, row.PayMethod);
            grid.setCellAlignment(r, n + 2, GridAlign::Right);
            return;
        }
        // Any medium other than exactly 纸质或全电票 puts the range under 电子发票号.
        grid.setText(r, row.Medium == QStringLiteral("纸质或全电票") ? 1 : 2, row.NumberRange);
        WriteAmounts(grid, r, 3, row.Amounts, n);
    });
}
