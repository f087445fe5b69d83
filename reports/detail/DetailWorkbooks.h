#pragma once

#include "reports/common/WorkbookLayout.h"
#include "reports/detail/DetailRows.h"

#include <QList>

// The workbook layouts of the three detail reports. Each takes the rows of a run and the
// facts kept with them (title, department, period, the grid header and the charge items
// of that run) and lays the report out on the export frame: the header merges (leading
// single columns, the invoice group, one group per charge item, trailing single columns),
// the body cells of each row kind, the amount block, the filled and wrapped rows and the
// footer. The returned layout reads `rows` while the sheet is built: keep them alive.

WorkbookLayout VatDetailWorkbookLayout(const QList<DetailRow>& rows, const ReportRunInfo& run);
WorkbookLayout PreIssuedWorkbookLayout(const QList<PreIssuedRow>& rows, const ReportRunInfo& run);
WorkbookLayout ParkingWorkbookLayout(const QList<ParkingRow>& rows, const ReportRunInfo& run);

// The information lines of the three reports: " 统计部门 : " and the department's item
// label; " 开票日期 : " and the period as "yyyy-mm-dd 至 yyyy-mm-dd".
QStringList DetailInfoLines(const ReportRunInfo& run);
