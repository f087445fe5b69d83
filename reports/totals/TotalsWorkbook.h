#pragma once

#include "reports/common/WorkbookLayout.h"

#include <QDate>
#include <QString>

namespace kestrune {

// The workbook of the totals by department and tax rate: what the report adds to its table
// (title, date line, fills, fonts, success text), and the name the save dialog proposes.
// Both describe the run whose rows the workbook holds, whatever the pickers show now.

// " 开票日期：yyyy-mm-dd 至 yyyy-mm-dd", on the sheet's third row.
QString TotalsDateLine(const QDate& start, const QDate& end);

// "增值税开票统计汇总_yyyymmdd-yyyymmdd", without extension.
QString TotalsExportName(const QDate& start, const QDate& end);

// Title "增值税开票统计汇总表" (楷体_GB2312, bold), the date line on row 3 over columns 1 to 4,
// the body in 微软雅黑 10, the 合计 row filled light blue, "汇总表导出成功！".
TableWorkbook TotalsWorkbook(const QDate& start, const QDate& end);

} // namespace kestrune
