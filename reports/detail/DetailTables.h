#pragma once

#include "reports/common/ReportTable.h"
#include "reports/common/WorkbookLayout.h"
#include "reports/detail/DetailRows.h"
#include "reports/detail/GridHeaders.h"

#include <QList>
#include <QStringList>

#include <memory>

namespace kestrune {

// The report tables of the three detail reports: the one place where a run's rows become
// what the grid shows and the workbook holds. Each table has the columns of the header plan
// the run was made for (captions, widths, body alignment, export kind) and one row per
// record, made on demand from the shared records: row k (0-based) shows report position
// k + 1 in its first column.

// Payer rows wider than their column are raised to this height, so the text wraps onto
// two lines.
constexpr int kTallPayerRowTwips = 600;

// A plan's header and no rows: what a window shows before a run and after one that found
// nothing.
ReportTable HeaderTable(const HeaderPlan& plan);

// Every table row takes the kind of its record.
// VAT invoicing detail: bill rows and "合  计" (kind Total) show dates, the four number
// columns, the item amounts, 合计, 收款方式 and 付款人; payment-method rows (kind
// PaymentMethod) only their label, 合计 and the method's name.
ReportTable VatDetailTable(const HeaderPlan& plan, std::shared_ptr<const QList<DetailRow>> rows);

// Pre-issued VAT invoice detail: every row shown alike, "合  计" (kind Total) included.
ReportTable PreIssuedTable(const HeaderPlan& plan, std::shared_ptr<const QList<PreIssuedRow>> rows);

// Parking-fee detail: a bill row puts its number range under 纸质或全电票 or 电子发票号 by
// medium; summary rows ("合计" of kind Total, the methods of kind PaymentMethod) show
// their label, the method's name at the right of the last item column, and the total.
ReportTable ParkingTable(const HeaderPlan& plan, std::shared_ptr<const QList<ParkingRow>> rows);


// The information lines of the three reports: " 统计部门 : " and the department's item
// label; " " + the date the report filters on (开票日期, or 收款日期 for the parking fees)
// + " : " and the period as "yyyy-mm-dd 至 yyyy-mm-dd".
QStringList DetailInfoLines(const ReportRunInfo& run, const QString& dateName = QStringLiteral("开票日期"));

// What each report adds to its table for the workbook: title, information lines, the
// light-blue totals and payment-method rows, the signature footer and the success text.
TableWorkbook VatDetailWorkbook(const ReportRunInfo& run);
TableWorkbook PreIssuedWorkbook(const ReportRunInfo& run);
TableWorkbook ParkingWorkbook(const ReportRunInfo& run);

} // namespace kestrune
