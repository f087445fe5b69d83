#pragma once

#include "db/Decimal.h"
#include "reports/check/CheckQueries.h"
#include "reports/common/ChargeItem.h"
#include "reports/common/ReportTable.h"
#include "reports/common/WorkbookLayout.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace kestrune {

// The invoice check table (增值税开票票据核对表): month by month and rate by rate, the
// invoices issued against the money handed to finance (财务交账) and the pre-issued
// invoices collected or still open, with the difference on each month's 小计 row.

// Where each column of the check table stands for n charge items (n + 14 columns).
struct CheckColumns {
    int ItemCount = 0;

    static constexpr int Serial = 0;       // 序
    static constexpr int Month = 1;        // 开票年月 (yyyymm, "合计")
    static constexpr int RateColumn = 2;   // 税率 ("小计" on a month's subtotal)
    static constexpr int FirstInvoice = 3; // special, ordinary and digital: net and tax
    static constexpr int LastInvoice = 8;
    static constexpr int FirstItem = 9;    // one handover column per item
    static constexpr int FixedCount = 14;  // the columns besides the items'

    // The columns of a table `columnCount` wide.
    static constexpr CheckColumns OfWidth(int columnCount) { return {columnCount - FixedCount}; }

    int item(int index) const { return FirstItem + index; } // 0-based item index
    int handoverTotal() const { return ItemCount + 9; }     // 财务交账 小计
    int collected() const { return ItemCount + 10; }        // 当月收预开票
    int uncollected() const { return ItemCount + 11; }      // 当月未收预开
    int difference() const { return ItemCount + 12; }       // 核对结果 差额
    int remark() const { return ItemCount + 13; }           // 备注
    int count() const { return ItemCount + FixedCount; }
};

// &HBBGGRR colours of the table: the month's 小计 row and the 合计 row.
inline constexpr std::uint32_t kSubtotalBgr = 0xC0E0FF;
inline constexpr std::uint32_t kTotalBgr = 0xFFC0C0;

// The table's columns and two-row header for the items, without body rows: 序, 开票年月 and
// 税率 (frozen), the three invoice kinds with 金额 and 税额, 财务交账 with one column per item
// and 小计, 当月收预开票, 当月未收预开, 核对结果 and 备注.
ReportTable CheckTableHeader(const ChargeItemList& items);

// One rate row of a month as the database gives it, each figure rounded once.
struct RateFigures {
    SetupRate Rate;
    std::array<Money, 6> Invoices{}; // special net, tax; ordinary net, tax; digital net, tax
    QList<Money> Handover;           // per item, in item order
};

// One month of the period.
struct MonthFigures {
    QString Month;            // yyyymm
    QList<RateFigures> Rates; // ascending by rate
    Money Collected;          // 当月收预开票
    Money Uncollected;        // 当月未收预开
};

// The rate row each line of an item stands on, from the office's set-up rows. An item
// stands on the rates it is set up at, a row without a rate counting as rate 0; a line
// stands on the one of them equal to its own rate, else on the lowest. A line standing on
// rate 100, or of an item not set up for the office, counts in no column of the check.
class CheckRateRows {
public:
    explicit CheckRateRows(const QList<SetupRow>& setup);

    // The rate row of lines of `code` at `linePercent`; nothing when they count nowhere.
    std::optional<SetupRate> rowOf(const QString& code, const std::optional<SetupRate>& linePercent) const;

private:
    std::unordered_map<QString, QList<SetupRate>, ItemCodeHash> mRates; // ascending, distinct
};

// The months of the period from the office's set-up rows and each month's lines:
// - only lines of the items count, each on its rate row (CheckRateRows), once, on both
//   sides of the check: its invoice, its handover and its pre-issued amount;
// - a month shows a row for every rate at which it has an invoice line of the three kinds
//   or a handover line;
// - an item's handover on a row is its money collected in the month from bills issued in
//   that month or earlier, of its lines standing on that row;
// - the pre-issued amounts ignore rates.
QList<MonthFigures> ComputeMonthFigures(const ChargeItemList& items, const CheckPeriod& period,
                                        const QList<SetupRow>& setup, const QList<MonthLineSums>& lines);

// Appends the month rows to a table made by CheckTableHeader for the same items: each
// month's rate rows, then its 小计 row when a month total or a pre-issued amount is not
// zero; then writes the difference of each 小计 row and appends the 合计 row when there
// is a 小计 row. Every sum is taken from the exact amounts the cells hold (each figure
// rounded once to cents, so the sums match the cells as shown); every amount cell,
// 差额 included, holds its Money in TableCell::Amount.
void FillCheckRows(ReportTable& table, const QList<MonthFigures>& months);

// The difference of a 小计 row: invoices with tax, less the handover, plus the pre-issued
// collected, less the pre-issued still open, from the exact amounts of the row's cells
// (a cell without an amount counts 0).
Money SubtotalDifference(const TableRow& row, const CheckColumns& columns);

// The facts of a run that its workbook states, kept when the run succeeds.
struct CheckRunInfo {
    QString Title;
    QString DepartmentLabel; // the department item's text before "【"
    QString Year;            // as the year list shows it
    QString FirstMonth;      // "01" to "12"
    QString LastMonth;
};

// The note under the table: the outcome, then the formula the check applies.
inline const QString kCheckNoteMatched =
    QStringLiteral(" 核对结果: 相符 ( 专用发票 + 普通发票 + 全电发票 = 财务交账 - 当月收预开票 + 当月未收预开票 )");
inline const QString kCheckNoteMismatched =
    QStringLiteral(" 核对结果: 不符 ( 专用发票 + 普通发票 + 全电发票 = 财务交账 - 当月收预开票 + 当月未收预开票 )");

// Whether every 差额 cell of the table holds exactly 0.00 (by its exact amount).
bool CheckMatches(const ReportTable& table);

// The workbook around a check table: title, department and period lines, the fills of the
// 小计 and 合计 rows over the non-empty amount cells, the font and amount format down to the
// note, and the note under the table: 相符 when the check matches, else 不符.
TableWorkbook CheckWorkbookParts(const CheckRunInfo& run, const ReportTable& table);

} // namespace kestrune
