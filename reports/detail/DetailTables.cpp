#include "reports/detail/DetailTables.h"

#include "reports/common/Days.h"

#include <algorithm>

namespace kestrune {

namespace {

constexpr std::uint32_t kFilledRowBgr = 0xFFC0C0; // light blue

QList<TableColumn> columnsOf(const HeaderPlan& plan)
{
    QList<TableColumn> columns;
    columns.reserve(plan.Columns.size());
    for (const HeaderColumn& column : plan.Columns)
        columns.append(TableColumnFrom(column));
    return columns;
}

void describe(QList<TableColumn>& columns, int col, GridAlign align, ExportCellKind kind)
{
    if (col < 0 || col >= columns.size())
        return;
    columns[col].Align = align;
    columns[col].Export = kind;
}

// The columns every detail report shares: the serial, the amount block (the item columns
// and 合计 after them), the payer at `payer` (none: -1) raising rows its text overflows.
void describeShared(QList<TableColumn>& columns, const HeaderPlan& plan, int payer)
{
    describe(columns, 0, GridAlign::Centre, ExportCellKind::Serial);
    for (int k = 0; k <= plan.ItemColumnCount; ++k)
        describe(columns, plan.FirstItemColumn + k, GridAlign::General, ExportCellKind::Amount);
    if (payer >= 0 && payer < columns.size()) {
        describe(columns, payer, GridAlign::Left, ExportCellKind::Text);
        columns[payer].TallRowHeight = kTallPayerRowTwips;
    }
}

ReportTable tableOf(const HeaderPlan& plan, QList<TableColumn> columns)
{
    ReportTable table;
    table.setHeaderRowCount(2);
    table.setColumns(std::move(columns));
    table.setFixedColumnCount(plan.FixedCols);
    // The detail grids wrap what does not fit, rows raised for the payer or not.
    table.setWordWrap(true);
    return table;
}

// Report position k + 1 in the serial column.
TableRow numbered(int index)
{
    TableRow row;
    row.set(0, QString::number(index + 1));
    return row;
}

// The item amounts from `first`; a short list leaves cells empty, a long one is cut.
void setAmounts(TableRow& row, int first, const QList<Money>& amounts, int itemColumnCount)
{
    const int count = std::min(int(amounts.size()), itemColumnCount);
    for (int k = 0; k < count; ++k)
        row.setAmount(first + k, amounts[k]);
}

// Where the bill reports (VAT and pre-issued) keep their amounts and payment: the item
// columns from `first`, then 合计, 收款方式 and 付款人.
struct BillColumns {
    explicit BillColumns(const HeaderPlan& plan)
        : first(plan.FirstItemColumn)
        , items(plan.ItemColumnCount)
        , total(first + items)
        , method(total + 1)
        , payer(total + 2)
    {
    }
    int first, items, total, method, payer;
};

// 序, 开票日期 as dates, the number columns up to the first item column kept as typed,
// the amount block, 收款方式, and 付款人 raising the rows it overflows.
QList<TableColumn> billColumns(const HeaderPlan& plan)
{
    const BillColumns at(plan);
    QList<TableColumn> columns = columnsOf(plan);
    describeShared(columns, plan, at.payer);
    describe(columns, 1, GridAlign::Centre, ExportCellKind::Date);
    for (int col = 2; col < at.first; ++col)
        describe(columns, col, GridAlign::Centre, ExportCellKind::ForcedText);
    describe(columns, at.method, GridAlign::General, ExportCellKind::Text);
    return columns;
}

// The end of a bill row: its item amounts, 合计, `method` under 收款方式 and 付款人; it
// wraps.
template <class Row>
void setBillEnd(TableRow& row, const Row& r, const QString& method, const BillColumns& at)
{
    setAmounts(row, at.first, r.Amounts, at.items);
    row.setAmount(at.total, r.Total);
    row.set(at.method, method);
    row.set(at.payer, r.Payer);
    row.Wrap = true;
}

TableWorkbook detailWorkbook(const ReportRunInfo& run, const QString& dateName = QStringLiteral("开票日期"))
{
    TableWorkbook parts;
    parts.Title = run.Title;
    parts.InfoLines = DetailInfoLines(run, dateName);
    parts.InfoMergeColumns = 4;
    return parts;
}

QList<FooterCell> billFooter()
{
    return {{2, QStringLiteral("收款人:"), std::nullopt},
            {7, QStringLiteral("经理:"), std::nullopt},
            {13, QStringLiteral("缴款人:"), std::nullopt}};
}

} // namespace

ReportTable HeaderTable(const HeaderPlan& plan)
{
    return tableOf(plan, columnsOf(plan));
}

ReportTable VatDetailTable(const HeaderPlan& plan, std::shared_ptr<const QList<DetailRow>> rows)
{
    const BillColumns at(plan);
    ReportTable table = tableOf(plan, billColumns(plan));
    table.setRowSource(ReportTable::mappedRows<DetailRow>(std::move(rows), [at](int index, const DetailRow& r) {
        TableRow row = numbered(index);
        if (r.isPaymentMethodRow()) {
            row.Kind = RowKind::PaymentMethod;
            // "其中" or nothing: a label, centred, never a date.
            TableCell& label = row.set(1, r.DateText);
            label.Export = ExportCellKind::Text;
            label.Align = GridAlign::Centre;
            row.setAmount(at.total, r.Total);
            row.set(at.method, r.PayMethod);
            return row;
        }
        row.Kind = r.Kind;
        row.set(1, r.DateText);
        row.set(2, r.SpecialNo);
        row.set(3, r.OrdinaryNo);
        row.set(4, r.ElectronicNo);
        row.set(5, r.ReceiptNo);
        setBillEnd(row, r, r.methodText(), at);
        return row;
    }));
    return table;
}

ReportTable PreIssuedTable(const HeaderPlan& plan, std::shared_ptr<const QList<PreIssuedRow>> rows)
{
    const BillColumns at(plan);
    ReportTable table = tableOf(plan, billColumns(plan));
    table.setRowSource(ReportTable::mappedRows<PreIssuedRow>(std::move(rows), [at](int index, const PreIssuedRow& r) {
        TableRow row = numbered(index);
        row.Kind = r.Kind;
        row.set(1, r.DateText);
        row.set(2, r.SpecialNo);
        row.set(3, r.OrdinaryNo);
        setBillEnd(row, r, r.methodText(), at);
        return row;
    }));
    return table;
}

ReportTable ParkingTable(const HeaderPlan& plan, std::shared_ptr<const QList<ParkingRow>> rows)
{
    const int n = plan.ItemColumnCount;
    const int first = plan.FirstItemColumn;
    const int total = first + n;
    QList<TableColumn> columns = columnsOf(plan);
    describeShared(columns, plan, -1);
    describe(columns, 1, GridAlign::Centre, ExportCellKind::ForcedText); // 纸质或全电票
    describe(columns, 2, GridAlign::Centre, ExportCellKind::ForcedText); // 电子发票号

    ReportTable table = tableOf(plan, std::move(columns));
    table.setRowSource(ReportTable::mappedRows<ParkingRow>(std::move(rows), [=](int index, const ParkingRow& r) {
        TableRow row = numbered(index);
        if (r.isSummaryRow()) {
            row.Kind = r.Kind;
            row.set(1, r.NumberRange);
            // The method's name stands right-aligned in the last item column.
            TableCell& name = row.set(total - 1, r.PayMethod);
            name.Align = GridAlign::Right;
            name.Export = ExportCellKind::Text;
            row.setAmount(total, r.Total);
            return row;
        }
        row.set(r.Medium == BillMedium::Electronic ? 2 : 1, r.NumberRange);
        setAmounts(row, first, r.Amounts, n);
        row.setAmount(total, r.Total);
        return row;
    }));
    return table;
}

QStringList DetailInfoLines(const ReportRunInfo& run, const QString& dateName)
{
    return {QStringLiteral(" 统计部门 : ") + run.DepartmentLabel,
            QLatin1Char(' ') + dateName + QStringLiteral(" : ") + DayText(run.StartDate) + QStringLiteral(" 至 ") + DayText(run.EndDate)};
}

TableWorkbook VatDetailWorkbook(const ReportRunInfo& run)
{
    TableWorkbook parts = detailWorkbook(run);
    parts.Fills = {{RowKind::Total, kFilledRowBgr}, {RowKind::PaymentMethod, kFilledRowBgr}};
    parts.FooterCells = billFooter();
    parts.SuccessText = QStringLiteral("增值税开票明细表导出成功！");
    return parts;
}

TableWorkbook PreIssuedWorkbook(const ReportRunInfo& run)
{
    TableWorkbook parts = detailWorkbook(run);
    parts.Fills = {{RowKind::Total, kFilledRowBgr}};
    parts.FooterCells = billFooter();
    parts.SuccessText = QStringLiteral("增值税预开票明细表导出成功！");
    return parts;
}

TableWorkbook ParkingWorkbook(const ReportRunInfo& run)
{
    // The parking report filters on the day the money was collected.
    TableWorkbook parts = detailWorkbook(run, QStringLiteral("收款日期"));
    parts.Fills = {{RowKind::Total, kFilledRowBgr}, {RowKind::PaymentMethod, kFilledRowBgr}};
    parts.FooterCells = {{1, QStringLiteral("收款人:"), std::nullopt},
                         {2, QStringLiteral("经理:"), SheetAlign::Centre},
                         {3, QStringLiteral("缴款人:"), SheetAlign::Left},
                         {5, QStringLiteral("总仓管理员:"), SheetAlign::Left}};
    parts.SuccessText = QStringLiteral("停车费明细表导出成功！");
    return parts;
}

} // namespace kestrune
