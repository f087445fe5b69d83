#pragma once

#include "reports/common/ReportTable.h"
#include "reports/common/WorkbookLayout.h"

#include <QDate>
#include <QString>

namespace kestrune {

// The two workbooks of the pre-issued summary window, made from its tables: the summary
// and the drill-down detail. Both describe the dates of the summary run they show.

// " 开票日期: 2024-03-01 至 2024-03-31".
QString InvoiceDateLine(const QDate& start, const QDate& end);

// Title "预 开 票 汇 总 表", an empty row 2, the date line in row 3; office 小计 rows filled
// light cyan and the 合计 row light blue across every exported column.
TableWorkbook SummaryWorkbookParts(const QDate& start, const QDate& end);
// Title "预开票汇总明细表", the office line in row 2, the date line in row 3; the 合计 row
// filled light blue.
TableWorkbook DetailWorkbookParts(const QString& officeName, const QDate& start, const QDate& end);

// The layouts of both: the parts above over the table; a failure is reported with
// ErrorCodeMessage. The layout reads `table` while the sheet is built: keep it alive.
WorkbookLayout SummaryWorkbookLayout(const ReportTable& table, const QDate& start, const QDate& end);
WorkbookLayout DetailWorkbookLayout(const ReportTable& table, const QString& officeName, const QDate& start,
                                    const QDate& end);

// Proposed file names (no extension), made safe for a file name: "预开票汇总表_" + today, and
// "预开票明细_" + the office (and "_" + the charge item, for an item row) + "_" + today.
QString SummaryExportName(const QDate& today);
QString DetailExportName(const QString& officeName, const QString& itemName, bool subtotal, const QDate& today);

} // namespace kestrune
