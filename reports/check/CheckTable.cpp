/*
 * Turns the period's lines into month figures, and those figures into the rows of the check table.
 * ComputeMonthFigures adds each line to the rate row it stands on (CheckRateRows), keeping
 * unrounded per-month sums keyed by rate units; rateFigures then rounds each of those sums to
 * Money once. FillCheckRows writes the rate rows and 小计 rows from the figures, then takes every
 * difference and the 合计 from the amounts the cells hold. CheckTableHeader sets the column layout,
 * which CheckColumns::OfWidth later reads back from the table's width, so the table filled here
 * must come from that header for the same items. CheckMatches and CheckWorkbookParts read the
 * finished table for the export.
 */
#include "reports/check/CheckTable.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace kestrune {

namespace {

// Header groups: columns of one group with equal row-0 captions merge across.
enum HeaderGroup { kSpecialGroup = 1, kOrdinaryGroup, kDigitalGroup, kHandoverGroup, kCollectedGroup, kUncollectedGroup,
                   kDifferenceGroup };

const QString kSubtotal = QStringLiteral("小计");
const QString kTotal = QStringLiteral("合计");

TableColumn singleColumn(const QString& caption, int width, ExportCellKind kind)
{
    TableColumn column = TableColumnFrom(HeaderColumn::single(caption, width));
    column.Export = kind;
    return column;
}

TableColumn amountColumn(const QString& title, const QString& caption, int width, int group)
{
    TableColumn column = TableColumnFrom(HeaderColumn::member(title, caption, width, group));
    column.Export = ExportCellKind::Amount;
    return column;
}

// Rounds a finer amount to Money once: its units are divided by the ratio of the two scales, so
// perCent fine units make one Money unit, and roundedDivision settles the remainder.
Money toMoney(FineAmount amount)
{
    constexpr std::int64_t perCent = FineAmount::scale() / Money::scale();
    return Money::fromUnits(FineAmount::roundedDivision(amount.units(), perCent));
}

// What one month gathers from the lines, by rate row (its units).
using AmountsByCode = std::unordered_map<QString, FineAmount, ItemCodeHash>;

// Unrounded sums of one month. Invoices and Handover are keyed by the rate row's units; each
// invoice entry holds the special, ordinary and digital kinds in that order, and Handover splits
// further by item code. Collected and Uncollected are added over all rates.
struct MonthSums {
    QMap<std::int64_t, std::array<KindSums, 3>> Invoices;
    QMap<std::int64_t, AmountsByCode> Handover;
    FineAmount Collected;
    FineAmount Uncollected;
};

bool hasInvoiceLine(const std::array<KindSums, 3>& kinds)
{
    // The tax sum counts a NULL tax as 0, so it has a value exactly when there is a line.
    return std::any_of(kinds.begin(), kinds.end(), [](const KindSums& k) { return k.Tax.has_value(); });
}

// Builds one rate row's figures: net and tax of kind k at indexes 2k and 2k + 1, then one handover
// amount per item in item order, 0.00 where the item has none at this rate, so the list is as long
// as the items.
RateFigures rateFigures(const ChargeItemList& items, const MonthSums& sums, std::int64_t rate)
{
    RateFigures figures;
    figures.Rate = SetupRate::fromUnits(rate);
    // A rate seen only in handover lines has no invoice entry, so QMap::value yields a
    // default-constructed array here.
    const auto invoices = sums.Invoices.value(rate);
    for (int k = 0; k < 3; ++k) {
        const KindSums& kind = invoices[k];
        // A kind with an amount but no tax counts tax 0; e.g. an amount of 113.00 with tax 13.00
        // gives net 100.00 and tax 13.00.
        const FineAmount tax = kind.Tax.value_or(FineAmount());
        // The amount less its tax, rounded once; nothing invoiced with an amount shows 0.00.
        figures.Invoices[2 * k] = kind.Amount ? toMoney(*kind.Amount - tax) : Money();
        figures.Invoices[2 * k + 1] = toMoney(tax);
    }
    // Looked up once per rate; an item missing from this rate's map keeps a 0.00 handover.
    const auto atRate = sums.Handover.constFind(rate);
    for (const ChargeItem& item : items) {
        FineAmount handover;
        if (atRate != sums.Handover.cend()) {
            const auto found = atRate->find(item.Code);
            if (found != atRate->end())
                handover = found->second;
        }
        figures.Handover << toMoney(handover);
    }
    return figures;
}

void setCentred(TableRow& row, int col, const QString& text)
{
    row.set(col, text).Align = GridAlign::Centre;
}

void setColoured(TableRow& row, int col, Money amount, std::uint32_t bgr)
{
    row.setAmount(col, amount).Back = bgr;
}

// The exact amount a cell holds; a cell without one counts 0.
Money cellAmount(const TableRow& row, int col)
{
    const TableCell* cell = row.cell(col);
    return cell && cell->Amount ? *cell->Amount : Money();
}

QString rateText(const SetupRate& rate)
{
    // A zero rate shows as plain 0.
    return rate.isZero() ? QStringLiteral("0") : rate.toPlainString();
}

} // namespace

ReportTable CheckTableHeader(const ChargeItemList& items)
{
    ReportTable table;
    table.setHeaderRowCount(2);
    table.setFixedColumnCount(3);
    // The columns end up as 3 fixed + 6 invoice + one per item + 5 trailing = items + 14, the
    // FixedCount that CheckColumns and FillCheckRows rely on; changing this order means changing
    // CheckColumns with it.
    QList<TableColumn> columns;
    columns << singleColumn(QStringLiteral("序"), 500, ExportCellKind::Text)
            << singleColumn(QStringLiteral("开票年月"), 900, ExportCellKind::Text)
            << singleColumn(QStringLiteral("税率"), 600, ExportCellKind::Text);
    const QString kinds[3] = {QStringLiteral("增值税专用发票"), QStringLiteral("增值税普通发票"),
                              QStringLiteral("全电发票（含电子发票）")};
    for (int k = 0; k < 3; ++k) {
        // Each kind gets its own group, kSpecialGroup + k, so its 金额 and 税额 columns merge under
        // the kind's caption in row 0.
        columns << amountColumn(kinds[k], QStringLiteral("金额"), 1300, kSpecialGroup + k)
                << amountColumn(kinds[k], QStringLiteral("税额"), 1200, kSpecialGroup + k);
    }
    const QString handover = QStringLiteral("财务交账");
    for (const ChargeItem& item : items) {
        // Every item column is 1200 wide: a long item name is cut in the header (whole in its
        // tooltip); only an amount that would be cut widens it.
        TableColumn column = amountColumn(handover, item.Name, 1200, kHandoverGroup);
        column.CaptionWidens = false;
        columns << column;
    }
    // The 小计 column shares kHandoverGroup and the 财务交账 title with the item columns, so the whole
    // handover block merges in row 0.
    columns << amountColumn(handover, kSubtotal, 1200, kHandoverGroup)
            << amountColumn(QStringLiteral("当月收预开票"), QStringLiteral("金额"), 1200, kCollectedGroup)
            << amountColumn(QStringLiteral("当月未收预开"), QStringLiteral("金额"), 1200, kUncollectedGroup)
            << amountColumn(QStringLiteral("核对结果"), QStringLiteral("差额"), 1200, kDifferenceGroup)
            << singleColumn(QStringLiteral("备注"), 1600, ExportCellKind::Text);
    table.setColumns(columns);
    return table;
}

// Keeps each item code's set-up rates in ascending order without duplicates, and a row without a
// rate adds 0; e.g. rows of one code at 13, 6, 13 and none give [0, 6, 13].
CheckRateRows::CheckRateRows(const QList<SetupRow>& setup)
{
    for (const SetupRow& row : setup) {
        QList<SetupRate>& rates = mRates[row.Code];
        const SetupRate rate = row.Rate.value_or(SetupRate());
        // lower_bound finds the sorted position, and the rate is inserted only when it is not
        // already there, which keeps the list distinct.
        const auto at = std::lower_bound(rates.begin(), rates.end(), rate);
        if (at == rates.end() || *at != rate)
            rates.insert(at, rate);
    }
}

// Any list found here holds at least one rate, since the constructor creates each code's list with
// its first rate. With [0, 6, 13], a line at 13 stands on 13, while a line at 9 or with no rate
// stands on 0; with [100], every line counts nowhere.
std::optional<SetupRate> CheckRateRows::rowOf(const QString& code, const std::optional<SetupRate>& linePercent) const
{
    const auto found = mRates.find(code);
    if (found == mRates.end())
        return std::nullopt;
    const QList<SetupRate>& rates = found->second;
    SetupRate row = rates.first();
    if (linePercent && rates.contains(*linePercent))
        row = *linePercent;
    // Rate 100 is tested after the choice, so it drops a line whether the line matched it exactly
    // or fell back to it as the lowest.
    if (row == SetupRate::fromWhole(100))
        return std::nullopt;
    return row;
}

QList<MonthFigures> ComputeMonthFigures(const ChargeItemList& items, const CheckPeriod& period,
                                        const QList<SetupRow>& setup, const QList<MonthLineSums>& lines)
{
    std::unordered_set<QString, ItemCodeHash> itemCodes;
    for (const ChargeItem& item : items)
        itemCodes.insert(item.Code);
    const CheckRateRows rateRows(setup);

    // Every month of the period gets an entry up front, so a line of a month outside the period
    // finds none and is skipped, and each month yields a MonthFigures even when it has no lines.
    QHash<QString, MonthSums> months;
    for (int m = period.FirstMonth; m <= period.LastMonth; ++m)
        months.insert(period.monthKey(m), MonthSums());

    for (const MonthLineSums& line : lines) {
        if (!itemCodes.contains(line.Code))
            continue; // only the period's items count, also in the pre-issued amounts
        const auto month = months.find(line.Month);
        if (month == months.end())
            continue;
        // A line without a rate row adds nothing anywhere, not even to the month's collected or
        // uncollected amount.
        const std::optional<SetupRate> row = rateRows.rowOf(line.Code, line.LinePercent);
        if (!row)
            continue;
        MonthSums& sums = *month;
        // Only lines issued in the month add to the invoice kinds; handover and pre-issued amounts
        // are added whatever IssuedInMonth says.
        if (line.IssuedInMonth) {
            // operator[] creates the rate's entry even when no kind has a line, which is why the
            // rates below are tested with hasInvoiceLine rather than by key.
            auto& kinds = sums.Invoices[row->units()];
            kinds[0] += line.Special;
            kinds[1] += line.Ordinary;
            kinds[2] += line.Digital;
        }
        if (line.Handover)
            sums.Handover[row->units()][line.Code] += *line.Handover;
        sums.Uncollected += line.Uncollected;
        sums.Collected += line.Collected;
    }

    QList<MonthFigures> figures;
    for (int m = period.FirstMonth; m <= period.LastMonth; ++m) {
        const QString key = period.monthKey(m);
        const MonthSums& sums = months[key];
        QSet<std::int64_t> rates;
        for (auto it = sums.Invoices.begin(); it != sums.Invoices.end(); ++it) {
            if (hasInvoiceLine(*it))
                rates.insert(it.key());
        }
        for (auto it = sums.Handover.begin(); it != sums.Handover.end(); ++it)
            rates.insert(it.key());
        // A QSet has no order; sorting gives MonthFigures::Rates its ascending order.
        QList<std::int64_t> ordered(rates.begin(), rates.end());
        std::sort(ordered.begin(), ordered.end());

        MonthFigures month;
        month.Month = key;
        for (std::int64_t rate : ordered)
            month.Rates << rateFigures(items, sums, rate);
        month.Collected = toMoney(sums.Collected);
        month.Uncollected = toMoney(sums.Uncollected);
        figures << month;
    }
    return figures;
}

// Sums columns FirstInvoice to LastInvoice, the nets and taxes of all three kinds. E.g. invoices
// of 1130.00, handover of 1100.00, collected 20.00 and open 50.00 give 1130.00 − 1100.00 + 20.00 −
// 50.00 = 0.00, which is a match.
Money SubtotalDifference(const TableRow& row, const CheckColumns& columns)
{
    Money invoices;
    for (int c = CheckColumns::FirstInvoice; c <= CheckColumns::LastInvoice; ++c)
        invoices += cellAmount(row, c);
    return invoices - cellAmount(row, columns.handoverTotal()) + cellAmount(row, columns.collected())
         - cellAmount(row, columns.uncollected());
}

void FillCheckRows(ReportTable& table, const QList<MonthFigures>& months)
{
    // The item count is read back from the table's width, so the table must come from
    // CheckTableHeader for the same items.
    const CheckColumns columns = CheckColumns::OfWidth(table.columnCount());
    // Month totals cover the invoice, item and handover 小计 columns; collected and uncollected are
    // month figures that only the 小计 row shows.
    const int lastSummed = columns.handoverTotal();
    // Each new row's serial is one more than the rows already in the table, so rate, 小计 and 合计
    // rows share one running count.
    const auto serial = [&table] { return QString::number(table.rowCount() + 1); };

    for (const MonthFigures& month : months) {
        QList<Money> totals(columns.count());
        for (const RateFigures& figures : month.Rates) {
            TableRow row;
            setCentred(row, CheckColumns::Serial, serial());
            setCentred(row, CheckColumns::Month, month.Month);
            setCentred(row, CheckColumns::RateColumn, rateText(figures.Rate));
            for (int k = 0; k < 6; ++k)
                row.setAmount(CheckColumns::FirstInvoice + k, figures.Invoices[k]);
            Money handover;
            for (int i = 0; i < columns.ItemCount; ++i) {
                // QList::value gives a default Money, counted as 0, past the end of a shorter
                // list.
                const Money amount = figures.Handover.value(i);
                row.setAmount(columns.item(i), amount);
                handover += amount;
            }
            row.setAmount(columns.handoverTotal(), handover);
            // Totals are taken from the cells as written, so a 小计 equals the sum of the rate rows
            // as shown.
            for (int c = CheckColumns::FirstInvoice; c <= lastSummed; ++c)
                totals[c] += cellAmount(row, c);
            table.appendRow(row);
        }

        const bool anyTotal = std::any_of(totals.begin(), totals.end(), [](Money m) { return !m.isZero(); });
        // A month whose rate-row totals are all zero and which has no pre-issued amount keeps its
        // rate rows, if it has any, but gets no 小计 row.
        if (!anyTotal && month.Collected.isZero() && month.Uncollected.isZero())
            continue;
        TableRow subtotal;
        subtotal.Kind = RowKind::Subtotal;
        setCentred(subtotal, CheckColumns::Serial, serial());
        setCentred(subtotal, CheckColumns::Month, month.Month);
        setCentred(subtotal, CheckColumns::RateColumn, kSubtotal);
        for (int c = CheckColumns::FirstInvoice; c <= lastSummed; ++c)
            setColoured(subtotal, c, totals[c], kSubtotalBgr);
        setColoured(subtotal, columns.collected(), month.Collected, kSubtotalBgr);
        setColoured(subtotal, columns.uncollected(), month.Uncollected, kSubtotalBgr);
        table.appendRow(subtotal);
    }

    // The check of each 小计 row, then the 合计 of the 小计 rows.
    QList<Money> totals(columns.count());
    bool anySubtotal = false;
    // This pass runs after every month is appended, so each difference is written on a finished 小计
    // row; the 合计 sums every column up to uncollected, leaving out 差额 and 备注.
    for (int r = 0; r < table.rowCount(); ++r) {
        TableRow& row = table.rowAt(r);
        if (row.Kind != RowKind::Subtotal)
            continue;
        anySubtotal = true;
        setColoured(row, columns.difference(), SubtotalDifference(row, columns), kSubtotalBgr);
        for (int c = CheckColumns::FirstInvoice; c <= columns.uncollected(); ++c)
            totals[c] += cellAmount(row, c);
    }
    // With no 小计 row there is no 合计 row either, and CheckMatches then finds no 差额 cell.
    if (!anySubtotal)
        return;
    TableRow total;
    total.Kind = RowKind::Total;
    setCentred(total, CheckColumns::Serial, serial());
    // The 合计 caption stands in the month column; the rate cell and the 差额 cell stay empty.
    setCentred(total, CheckColumns::Month, kTotal);
    for (int c = CheckColumns::FirstInvoice; c <= columns.uncollected(); ++c)
        setColoured(total, c, totals[c], kTotalBgr);
    table.appendRow(total);
}

// Only 小计 rows get a 差额 cell, and a cell without an amount is skipped, so a table with no 小计 rows
// counts as matching.
bool CheckMatches(const ReportTable& table)
{
    const CheckColumns columns = CheckColumns::OfWidth(table.columnCount());
    for (int r = 0; r < table.rowCount(); ++r) {
        const TableRow row = table.row(r);
        const TableCell* difference = row.cell(columns.difference());
        if (difference && difference->Amount && !difference->Amount->isZero())
            return false;
    }
    return true;
}

TableWorkbook CheckWorkbookParts(const CheckRunInfo& run, const ReportTable& table)
{
    const int columnCount = table.columnCount();
    TableWorkbook parts;
    parts.Title = run.Title;
    parts.InfoLines << QStringLiteral(" 统计部门 : ") + run.DepartmentLabel
                    << QStringLiteral(" 核对年月 : ") + run.Year + QStringLiteral(" 年 ") + run.FirstMonth
                           + QStringLiteral(" 月 至 ") + run.LastMonth + QStringLiteral(" 月");
    // The info lines merge across the first four sheet columns.
    parts.InfoMergeColumns = 4;
    // Sheet columns 4 to C - 1: the amounts and the difference, not 备注.
    parts.Fills << RowFill{RowKind::Subtotal, kSubtotalBgr, 4, columnCount - 1, true}
                << RowFill{RowKind::Total, kTotalBgr, 4, columnCount - 1, true};
    FooterCell note;
    note.Column = 2;
    // The note follows CheckMatches on the same table the workbook exports, so it says 相符 only
    // when every 差额 is 0.00.
    note.Text = CheckMatches(table) ? kCheckNoteMatched : kCheckNoteMismatched;
    note.BodyFont = true;
    parts.FooterCells << note;
    parts.StyledFooterRow = true;
    parts.SuccessText = QStringLiteral("票据核对表导出成功！");
    return parts;
}

} // namespace kestrune
